#include "platform/sdl/window_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics_service.h"

namespace resumaro {

namespace {
// Height left for a title bar and frame, which the usable area still includes.
constexpr int kDecorationAllowance = 40;
}  // namespace

PixelRect canvas_letterbox(int pixels_w, int pixels_h) {
  if (pixels_w <= 0 || pixels_h <= 0) return PixelRect{};
  // Whichever side limits the canvas fills the drawable exactly; the other is rounded.
  if (int64_t(pixels_w) * kCanvasHeight <= int64_t(pixels_h) * kCanvasWidth) {
    int h = int(std::lround(double(pixels_w) * kCanvasHeight / kCanvasWidth));
    return PixelRect{0, (pixels_h - h) / 2, pixels_w, h};
  }
  int w = int(std::lround(double(pixels_h) * kCanvasWidth / kCanvasHeight));
  return PixelRect{(pixels_w - w) / 2, 0, w, pixels_h};
}

CanvasPoint window_to_canvas(const WindowMetrics& m, float wx, float wy) {
  if (m.points_w <= 0 || m.points_h <= 0) return CanvasPoint{wx, wy};
  // Points to drawable pixels, then out of the letterbox.
  float px = wx * float(m.pixels_w) / float(m.points_w);
  float py = wy * float(m.pixels_h) / float(m.points_h);
  PixelRect box = canvas_letterbox(m.pixels_w, m.pixels_h);
  if (box.w <= 0 || box.h <= 0) return CanvasPoint{wx, wy};
  return CanvasPoint{(px - float(box.x)) * kCanvasWidth / float(box.w),
                     (py - float(box.y)) * kCanvasHeight / float(box.h)};
}

int canvas_halvings(int shown_w) {
  int n = 0;
  int w = kCanvasWidth;
  while (n < 3 && shown_w > 0 && shown_w * 2 < w) {
    w /= 2;
    ++n;
  }
  return n;
}

WindowSize opening_window_size(int usable_w, int usable_h, std::optional<WindowSize> remembered) {
  if (usable_w <= 0 || usable_h <= 0) return WindowSize{kCanvasWidth, kCanvasHeight};
  if (remembered && remembered->w > 0 && remembered->h > 0) {
    return WindowSize{std::clamp(remembered->w, kMinWindowSize.w, std::max(kMinWindowSize.w, usable_w)),
                      std::clamp(remembered->h, kMinWindowSize.h,
                                 std::max(kMinWindowSize.h, usable_h - kDecorationAllowance))};
  }
  // Whole multiples of 9 x 16, so the canvas fills the window without a bar.
  int unit = std::min((usable_h - kDecorationAllowance) / 16, usable_w / 9);
  unit = std::max(unit, kMinWindowSize.w / 9);
  return WindowSize{unit * 9, unit * 16};
}

}  // namespace resumaro
