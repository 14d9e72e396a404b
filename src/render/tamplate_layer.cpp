#include "render/tamplate_layer.h"

#include "render/continuation_page.h"
#include "render/photo_placement.h"
#include "render/template_number.h"

namespace resumaro {

Tamplate::Tamplate(int tamplate, PageImages images, int page)
    : tamplate_(clamp_template(tamplate)), page_(page == 2 ? 2 : 1), images_(std::move(images)) {}

void Tamplate::draw(Canvas& canvas) const {
  auto id = ImageAsset(size_t(ImageAsset::Tamp01) + size_t(tamplate_ - 1));
  const Image* background = images_.get(id);
  if (!background) return;
  canvas.draw_image(*background, ImageDraw{});
  if (page_ != 2) return;
  // The art's own strips laid over what belongs to page 1 (photo frame, title, bands).
  const float kx = float(background->width()) / kPageWidth;
  const float ky = float(background->height()) / kPageHeight;
  for (const ArtPatch& patch : continuation_page(tamplate_).patches) {
    if (!(patch.dst.w > 0 && patch.dst.h > 0)) continue;
    ImageDraw how;
    how.src = RectF{patch.src.x * kx, patch.src.y * ky, patch.src.w * kx, patch.src.h * ky};
    how.x = patch.dst.x;
    how.y = patch.dst.y;
    how.xscale = patch.dst.w / how.src->w;
    how.yscale = patch.dst.h / how.src->h;
    canvas.draw_image(*background, how);
  }
}

}  // namespace resumaro
