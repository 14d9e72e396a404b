/*
 * Collects the image ids a template's layout needs, then loads just those into a PageImages table
 * indexed by id.
 */
#include "render/page_images.h"

#include <algorithm>

#include "render/template_layouts.h"
#include "render/template_number.h"

namespace resumaro {

std::vector<ImageAsset> page_art(int tamplate) {
  // The backgrounds must stay consecutive in ImageAsset: template 3 takes Tamp01 + 2.
  std::vector<ImageAsset> out{
      ImageAsset(size_t(ImageAsset::Tamp01) + size_t(clamp_template(tamplate) - 1))};
  auto add = [&](ImageAsset id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  for (const DrawItem& item : template_layout(tamplate)) {
    if (item.kind == ItemKind::LevelIndicator) add(item.image);
    if (item.kind == ItemKind::Furniture && item.shape == FurnitureShape::Art) add(item.image);
    if (item.kind == ItemKind::HobbyIcons) add(ImageAsset::H_White);
  }
  return out;
}

PageImages page_images_from(Graphics& graphics, int tamplate) {
  PageImages out;
  // Slots not listed stay null; the index is unchecked, so every id must be below kPageImageCount.
  for (ImageAsset id : page_art(tamplate)) out.images[size_t(id)] = graphics.asset(id);
  return out;
}

}  // namespace resumaro
