// Colours as the app and the page name them.
#pragma once

#include <cstdint>

namespace resumaro {

// 24-bit RGB colour.
struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
constexpr Color rgb(uint32_t hex) {
  return Color{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)};
}

}  // namespace resumaro
