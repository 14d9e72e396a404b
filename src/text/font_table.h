// The one table that maps every font asset onto a packaged typeface and a pixel size.
// Sizes are the asset's point size at 4/3 pixel per point, so a 36-point font is 48 pixels high
// on the 300 dpi page; the UI fonts of the editor pages are sized for the 720-unit canvas.
#pragma once

#include <iterator>

#include "base/font_id.h"

namespace resumaro {

enum class Typeface : uint8_t { Regular, Bold };

struct FontSpec {
  FontId id;
  const char* name;  // asset name, as the layouts call it
  Typeface face;
  int pixel_size;
};

inline constexpr FontSpec kFontTable[] = {
    {FontId::font_23, "font_23", Typeface::Regular, 31},
    {FontId::font_26, "font_26", Typeface::Regular, 35},
    {FontId::font_26_B, "font_26_B", Typeface::Bold, 35},
    {FontId::font_30, "font_30", Typeface::Regular, 40},
    {FontId::font_30_B, "font_30_B", Typeface::Bold, 40},
    {FontId::font_36, "font_36", Typeface::Regular, 48},
    {FontId::font_36_B, "font_36_B", Typeface::Bold, 48},
    {FontId::font_39, "font_39", Typeface::Regular, 52},
    {FontId::font_39_B, "font_39_B", Typeface::Bold, 52},
    {FontId::font_40_B, "font_40_B", Typeface::Bold, 53},
    {FontId::font_50_B, "font_50_B", Typeface::Bold, 67},
    {FontId::font_60, "font_60", Typeface::Regular, 80},
    {FontId::font_60_B, "font_60_B", Typeface::Bold, 80},
    {FontId::font_80_B, "font_80_B", Typeface::Bold, 107},
    {FontId::font_100_B, "font_100_B", Typeface::Bold, 133},
    {FontId::Colibri30, "Colibri30", Typeface::Regular, 30},
    {FontId::hacon_bold, "hacon_bold", Typeface::Bold, 26},
    {FontId::hacen_20, "hacen_20", Typeface::Regular, 22},
};
static_assert(std::size(kFontTable) == size_t(FontId::kCount), "one row per font asset");

constexpr const FontSpec& font_spec(FontId id) { return kFontTable[size_t(id)]; }

// Rows must stand in enum order so that font_spec can index the table.
constexpr bool font_table_in_order() {
  for (size_t i = 0; i < std::size(kFontTable); ++i)
    if (size_t(kFontTable[i].id) != i) return false;
  return true;
}
static_assert(font_table_in_order());

}  // namespace resumaro
