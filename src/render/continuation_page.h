// The second page of each template: made from its own art. The template's background is drawn,
// then strips of it are laid over the parts that belong to page 1 only (the photo, the large
// name, the headings' bands): a plain row of the art stretched down the page keeps the side
// panel and the page's colours, a band row stretched gives a short header band, a rule row
// gives its accent line. Over that stand the short header (the name, smaller, and "2 / 2") and
// the columns continued from page 1, from `body_top` down.
#pragma once

#include <array>

#include "platform/graphics.h"
#include "render/photo_placement.h"

namespace resumaro {

// A part of the template's art (in art pixels) drawn stretched over a part of the page.
struct ArtPatch {
  RectF src, dst;
};

struct ContinuationPage {
  std::array<ArtPatch, 3> patches{};  // drawn in order; an empty dst is none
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
