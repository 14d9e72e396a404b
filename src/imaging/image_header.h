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

// True when every chunk of a PNG claims no more bytes than the file still holds. libpng sizes
// some buffers (text chunks) by the claimed length before reading, so a few hundred bytes that
// claim a 1.6 GB chunk would otherwise cost that much memory before the file is found cut short.
bool png_chunks_fit(std::string_view bytes);

}  // namespace resumaro
