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

// More scans than this and a JPEG is refused. Cameras and editors write about ten; a progressive
// file of a few hundred kilobytes can hold thousands of valid scans, and every decoder then takes
// tens of seconds over it.
inline constexpr int kMaxJpegScans = 100;

// Empty when the bytes are neither PNG nor JPEG, their header is broken, or a JPEG holds more than
// kMaxJpegScans scans. Every decoder reads the header through here, so the scan count is checked
// (one pass over the bytes, well under a millisecond) before any decoding starts.
std::optional<ImageHeader> read_image_header(std::string_view bytes);

// The number of start-of-scan markers of a JPEG, counted up to `stop_after` + 1: marker segments
// are skipped by their length and entropy-coded data byte by byte (a marker inside it is 0xFF
// followed by anything but 0x00, a fill byte or a restart marker), so a thumbnail inside an EXIF
// segment is not counted. Counting ends at the end of the image or where the structure breaks.
int count_jpeg_scans(std::string_view bytes, int stop_after);

// True when every chunk of a PNG claims no more bytes than the file still holds. libpng sizes
// some buffers (text chunks) by the claimed length before reading, so a few hundred bytes that
// claim a 1.6 GB chunk would otherwise cost that much memory before the file is found cut short.
bool png_chunks_fit(std::string_view bytes);

}  // namespace resumaro
