// Reads the type and dimensions of a PNG or JPEG from its first bytes, before any decoding, so
// oversized or foreign files are refused without allocating for their pixels.
#pragma once

#include <optional>
#include <string_view>

namespace resumaro {

enum class ImageType { Png, Jpeg };

struct ImageHeader {
  ImageType type;
  int width;
  int height;
};

// Empty when the bytes are neither PNG nor JPEG or their header is broken.
std::optional<ImageHeader> read_image_header(std::string_view bytes);

}  // namespace resumaro
