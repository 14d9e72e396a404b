#include "screens/preview/preview_page.h"

#include "render/page_images.h"
#include "render/photo_placement.h"

namespace resumaro {

void PreviewPage::on_create() {
  int tamplate = ctx_.state.CV_Tamplate;
  renderer_.emplace(ctx_.cv, tamplate, page_images_from(ctx_.gfx, tamplate));
}

void PreviewPage::on_draw(Canvas& canvas) {
  // White paper under the art, as the exported page has.
  canvas.fill_rect(RectF{0, 0, kPageWidth, kPageHeight}, kWhite);
  if (renderer_) renderer_->draw(canvas);
}

}  // namespace resumaro
