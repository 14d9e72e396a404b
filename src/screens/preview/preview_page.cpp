#include "screens/preview/preview_page.h"

#include "render/page_downscale.h"
#include "render/page_images.h"
#include "render/photo_placement.h"

namespace resumaro {

void PreviewPage::on_create() {
  int tamplate = ctx_.state.CV_Tamplate;
  renderer_.emplace(ctx_.cv, tamplate, page_images_from(ctx_.gfx, tamplate));
  make_pictures();
}

void PreviewPage::draw_page(Canvas& canvas) const {
  // White paper under the art, as the exported page has.
  canvas.fill_rect(RectF{0, 0, kPageWidth, kPageHeight}, kWhite);
  renderer_->draw(canvas);
}

void PreviewPage::make_pictures() {
  Graphics& gfx = ctx_.gfx;
  drawn_at_ = gfx.targets_generation();
  full_ = gfx.create_target(int(kPageWidth), int(kPageHeight), true);
  if (!full_) return;
  gfx.set_target(full_);
  draw_page(gfx);
  Bitmap page = gfx.read_pixels(RectI{0, 0, int(kPageWidth), int(kPageHeight)});
  gfx.set_target(nullptr);
  if (page.width == 0) return;
  Bitmap half = downscale_area(page, page.width / 2, page.height / 2);
  // The page is painted everywhere: keep it solid whatever alpha the blending left.
  for (size_t i = 3; i < half.rgba.size(); i += 4) half.rgba[i] = 255;
  half_ = gfx.image_from_bitmap(half, "preview page, half size");
}

void PreviewPage::on_step() {
  if (full_ && drawn_at_ != ctx_.gfx.targets_generation()) make_pictures();
}

void PreviewPage::on_draw(Canvas& canvas) {
  if (!renderer_) return;
  if (!full_) {
    draw_page(canvas);
    return;
  }
  // Canvas pixels per world unit of the current view.
  float zoom = screen && screen->view ? 720.f / screen->view->w : 1.f;
  ImageDraw how;
  if (half_ && zoom <= 0.6f) {
    how.xscale = how.yscale = 2;
    canvas.draw_image(*half_, how);
  } else {
    canvas.draw_image(*full_, how);
  }
}

}  // namespace resumaro
