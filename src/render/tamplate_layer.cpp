/*
 * Turns the clamped template number into an offset from Tamp01, so 3 reads Tamp01 + 2; an absent
 * image draws nothing.
 */
#include "render/tamplate_layer.h"

#include "render/template_number.h"

namespace resumaro {

Tamplate::Tamplate(int tamplate, PageImages images)
    : tamplate_(clamp_template(tamplate)), images_(std::move(images)) {}

void Tamplate::draw(Canvas& canvas) const {
  auto id = ImageAsset(size_t(ImageAsset::Tamp01) + size_t(tamplate_ - 1));
  if (const Image* background = images_.get(id)) canvas.draw_image(*background, ImageDraw{});
}

}  // namespace resumaro
