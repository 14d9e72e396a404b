// The second page of each template: made from its own art. The template's background is drawn,
// then the parts that belong to page 1 only (the photo frame, the large title, the headings'
// bands) are covered by the art's own panel colours: rectangles that continue its side panel,
// dividers and page colour down the page, with a short header band and its accent rule. Over
// that stand the short header (the name, smaller, and "2 / 2") and the columns continued from
// page 1, from `body_top` down. (Rectangles rather than stretched strips of the art: a strip
// stretched over the page costs the software renderer ten times the page's own draw.)
#pragma once

#include <array>

#include "platform/graphics.h"
#include "render/photo_placement.h"

namespace resumaro {

// A rectangle of the page painted in one of the art's colours.
struct PanelFill {
  RectF rect;
  Color color;
};

struct ContinuationPage {
  std::array<PanelFill, 8> fills{};  // drawn in order; an empty rectangle is none
  float body_top = 0;                 // where the continued columns start
  // The short header: the name at (name_x, name_y), left-aligned, ending before the page mark;
  // the page mark right-aligned at (mark_x, mark_y).
  float name_x = 0, name_y = 0;
  Color name_color{};
  float mark_x = 0, mark_y = 0;
  Color mark_color{};
};

inline constexpr FontId kContinuationNameFont = FontId::font_60_B;
inline constexpr FontId kContinuationMarkFont = FontId::font_36;
inline constexpr const char* kContinuationMark = "2 / 2";

// Template `tamplate`'s second page (1-10; others clamped).
const ContinuationPage& continuation_page(int tamplate);

}  // namespace resumaro
