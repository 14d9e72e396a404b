// The images the page draws besides the photo: the ten backgrounds, the level indicators and the
// hobby icons. Held by value (shared pointers), so a renderer keeps them alive while it lives.
#pragma once

#include <array>

#include "platform/asset_table.h"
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

// The images one template's page needs: its own background (a full page each, so the other nine
// are not loaded), every level indicator and the hobby icons.
PageImages page_images_from(Graphics& graphics, int tamplate);

}  // namespace resumaro
