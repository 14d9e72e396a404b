// The images the page draws besides the photo: the ten backgrounds, the level indicators and the
// hobby icons. Held by value (shared pointers), so a renderer keeps them alive while it lives.
#pragma once

#include <array>
#include <vector>

#include "base/asset_table.h"
#include "platform/graphics_service.h"

namespace resumaro {

inline constexpr size_t kPageImageCount = size_t(ImageAsset::H_White) + 1;

struct PageImages {
  std::array<ImagePtr, kPageImageCount> images{};

  // Null for an image not supplied (tests may leave some out); drawing then skips it.
  const Image* get(ImageAsset id) const {
    size_t i = size_t(id);
    return i < images.size() ? images[i].get() : nullptr;
  }
};

// The art one template's page draws: its own background, the level indicators its layout names
// and the hobby icons; nothing else is decoded for it.
std::vector<ImageAsset> page_art(int tamplate);

// Those images, from the graphics' assets (each decoded on its first use).
PageImages page_images_from(Graphics& graphics, int tamplate);

}  // namespace resumaro
