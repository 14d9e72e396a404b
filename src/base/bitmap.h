// Pictures as plain RGBA pixels in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace resumaro {

// A CPU-side RGBA picture, rows top to bottom, 4 bytes per pixel in R, G, B, A order.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* at(int x, int y) const {
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  }
};

// RGBA pixels in memory seen without a copy: row y starts `pitch` bytes after row y - 1.
struct RgbaView {
  const uint8_t* pixels = nullptr;
  size_t pitch = 0;
  int width = 0;
  int height = 0;
  const uint8_t* row(int y) const { return pixels + size_t(y) * pitch; }
};
inline RgbaView view_of(const Bitmap& b) {
  return RgbaView{b.rgba.data(), size_t(b.width) * 4, b.width, b.height};
}

}  // namespace resumaro
