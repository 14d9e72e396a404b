/*
 * Tells PNG from JPEG by signature and reads the pixel size straight from the header bytes. A
 * JPEG's header is returned only once its scans have been counted too. Both JPEG walks go from
 * marker to marker, and bounds are checked before each read because the big-endian helpers check
 * nothing.
 */
#include "imaging/image_header.h"

#include <cstdint>

namespace resumaro {

namespace {

// Bytes pass through uint8_t first because char may be signed: 0x89 would widen to 0xFFFFFF89 and
// overwrite the higher bytes.
uint32_t be32(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}
uint32_t be16(std::string_view b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 8 | uint32_t(uint8_t(b[at + 1]));
}

std::optional<ImageHeader> png_header(std::string_view b) {
  // signature, then the IHDR chunk: length, "IHDR", width, height
  if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
  uint32_t w = be32(b, 16), h = be32(b, 20);
  // The upper bound keeps the casts to int from turning negative.
  if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) return std::nullopt;
  return ImageHeader{ImageType::Png, int(w), int(h)};
}

std::optional<ImageHeader> jpeg_header(std::string_view b) {
  size_t at = 2;
  while (at + 4 <= b.size()) {
    if (uint8_t(b[at]) != 0xFF) return std::nullopt;
    uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // These markers stand alone with no length field, so only their two bytes are skipped.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    uint32_t length = be16(b, at + 2);
    if (length < 2) return std::nullopt;
    // C4, C8 and CC lie in the same range but carry no frame dimensions.
    bool start_of_frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                          marker != 0xCC;
    if (start_of_frame) {
      if (at + 9 > b.size()) return std::nullopt;
      // Marker, length and a precision byte take five bytes; height then comes before width.
      uint32_t h = be16(b, at + 5), w = be16(b, at + 7);
      if (w == 0 || h == 0) return std::nullopt;
      return ImageHeader{ImageType::Jpeg, int(w), int(h)};
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // no frame before the scan
    // The length counts its own two bytes but not the marker: a length of 16 moves on 18.
    at += 2 + length;
  }
  return std::nullopt;
}

}  // namespace

int count_jpeg_scans(std::string_view b, int stop_after) {
  int scans = 0;
  size_t at = 2;
  // With `<=` the count can reach one past the limit, which is how the caller sees it exceeded.
  while (at + 2 <= b.size() && scans <= stop_after) {
    if (uint8_t(b[at]) != 0xFF) break;
    uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9) break;  // end of image
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    if (at + 4 > b.size()) break;
    uint32_t length = be16(b, at + 2);
    if (length < 2) break;
    at += 2 + length;
    if (marker != 0xDA) continue;
    ++scans;
    // entropy-coded data up to the next marker
    while (at + 1 < b.size()) {
      if (uint8_t(b[at]) != 0xFF) {
        ++at;
        continue;
      }
      uint8_t next = uint8_t(b[at + 1]);
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        at += 2;
      } else if (next == 0xFF) {
        // One byte only, as the second 0xFF may itself begin a marker.
        ++at;
      } else {
        break;
      }
    }
  }
  return scans;
}

std::optional<ImageHeader> read_image_header(std::string_view bytes) {
  static constexpr char kPng[] = "\x89PNG\r\n\x1a\n";
  if (bytes.size() >= 8 && bytes.substr(0, 8) == std::string_view(kPng, 8)) return png_header(bytes);
  if (bytes.size() >= 3 && uint8_t(bytes[0]) == 0xFF && uint8_t(bytes[1]) == 0xD8 &&
      uint8_t(bytes[2]) == 0xFF) {
    std::optional<ImageHeader> header = jpeg_header(bytes);
    if (header && count_jpeg_scans(bytes, kMaxJpegScans) > kMaxJpegScans) return std::nullopt;
    return header;
  }
  return std::nullopt;
}

bool png_chunks_fit(std::string_view bytes) {
  size_t at = 8;  // after the signature
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) return false;  // length, type and CRC at the least
    uint32_t length = be32(bytes, at);
    // Subtracting avoids a sum that could wrap; the check above keeps the difference from going
    // below zero.
    if (length > bytes.size() - at - 12) return false;
    at += 12 + size_t(length);
  }
  return true;
}

}  // namespace resumaro
