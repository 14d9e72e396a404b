// The template carousel's numbers: strip geometry, rest positions, snap windows, end stops and
// the speed rule, plus the gesture values the swipe sensor and the strip share. Pure logic, so
// the rules can be read (and tested) apart from the components that apply them.
#pragma once

#include <algorithm>
#include <cmath>
#include <optional>

#include "document/template_map.h"  // kTemplateCount

namespace resumaro {

// Strip x in screen units; thumbnail n stands (centred) at strip x + carousel_offset(n).
inline constexpr int kTemplateSpacing = 600;
inline constexpr int kThumbnailHalfWidth = 240;
inline constexpr int kCarouselCentre = 360;  // half the 720-unit screen width
// End positions: thumbnail 1 centred (right end) and thumbnail 10 centred (left end).
inline constexpr int kStripRightEnd = kCarouselCentre + kThumbnailHalfWidth;  // 600
inline constexpr int kStripLeftEnd = kStripRightEnd - 5400;                   // -4800
// A snap window is rest - 30 ... rest + 30, both ends excluded.
inline constexpr int kSnapHalfWindow = 30;
inline constexpr int kMaxStripSpeed = 50;
// A speed beyond +-5 marks the touch as a drag.
inline constexpr int kDragSpeed = 5;

constexpr int carousel_offset(int n) { return -kThumbnailHalfWidth + kTemplateSpacing * (n - 1); }

// Strip x at which template n stands in the centre: 600 for 1 ... -4800 for 10.
constexpr int rest_position(int n) { return kTemplateSpacing * (2 - n); }

// The template whose snap window holds strip x (at most one can).
constexpr std::optional<int> snap_window(int strip_x) {
  for (int n = 1; n <= kTemplateCount; ++n)
    if (strip_x > rest_position(n) - kSnapHalfWindow &&
        strip_x < rest_position(n) + kSnapHalfWindow)
      return n;
  return std::nullopt;
}

// Speed of the strip while held: a quarter of the finger's distance from its press point,
// rounded down, within -50 ... 50.
inline int strip_speed(double touch_x, double press_x) {
  double s = std::floor((touch_x - press_x) / 4);
  return int(std::clamp(s, double(-kMaxStripSpeed), double(kMaxStripSpeed)));
}

// The template nearest to the centre at strip x (what the page dots show).
inline int centred_template(int strip_x) {
  long n = std::lround(2.0 - double(strip_x) / kTemplateSpacing);
  return int(std::clamp(n, 1L, long(kTemplateCount)));
}

// Where the strip opens for a stored position: rounded to whole units and kept between the two
// ends (a damaged save file can hold anything); a value that is not a number opens at template 1.
inline int opening_strip_x(double Sxx) {
  if (!std::isfinite(Sxx)) return kStripRightEnd;
  return int(std::lround(std::clamp(Sxx, double(kStripLeftEnd), double(kStripRightEnd))));
}

// The gesture values shared by the swipe sensor and the strip; all start afresh with the screen.
struct CarouselValues {
  int movePixels = 0;        // strip speed, units per frame; positive moves right
  int stop = 0;              // end-stop flag: while 1 the speed does not move the strip
  double clickPosition = 0;  // touch x when the current touch was pressed
  int AA = 0;                // drag flag: speed beyond +-5 since the last snap
  int isClicked = 0;         // a touch pressed on the sensor is held
};

}  // namespace resumaro
