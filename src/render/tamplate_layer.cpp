#include "render/tamplate_layer.h"

#include "render/continuation_page.h"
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
  // The art's panel colours laid over what belongs to page 1 (photo frame, title, bands).
  for (const PanelFill& fill : continuation_page(tamplate_).fills)
    if (fill.rect.w > 0 && fill.rect.h > 0) canvas.fill_rect(fill.rect, fill.color);
}

}  // namespace resumaro
