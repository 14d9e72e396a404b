#include "render/page_images.h"

#include "render/template_number.h"

namespace resumaro {

PageImages page_images_from(Graphics& graphics, int tamplate) {
  PageImages out;
  const auto background = size_t(ImageAsset::Tamp01) + size_t(clamp_template(tamplate) - 1);
  for (size_t i = 0; i < kPageImageCount; ++i) {
    bool is_background = i >= size_t(ImageAsset::Tamp01) && i <= size_t(ImageAsset::Tamp10);
    if (is_background && i != background) continue;
    out.images[i] = graphics.asset(ImageAsset(i));
  }
  return out;
}

}  // namespace resumaro
