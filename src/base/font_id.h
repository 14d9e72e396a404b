// The names of the app's fonts and of a text's alignment, shared by the text code, the
// drawing seam and the page layouts.
#pragma once

#include <cstdint>

namespace resumaro {

// Every font asset the app uses. The typeface and pixel size of each is one table in
// text/font_table.h.
enum class FontId : uint8_t {
  font_23,
  font_26,
  font_26_B,
  font_30,
  font_30_B,
  font_36,
  font_36_B,
  font_39,
  font_39_B,
  font_40_B,
  font_50_B,
  font_60,
  font_60_B,
  font_80_B,
  font_100_B,
  Colibri30,
  hacon_bold,
  hacen_20,
  kCount
};

enum class Align : uint8_t { Left, Center, Right };

}  // namespace resumaro
