// How the 720 x 1280 canvas sits in a desktop window: the letterbox, the mapping of window points
// (mouse positions) to canvas units, the reductions before the final scale, and the size the
// window opens at. Pure arithmetic, so every window size can be checked without a display.
#pragma once

#include <optional>

namespace resumaro {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

struct WindowSize {
  int w = 0, h = 0;
};

// A window's size in points (the unit of mouse and window positions) and in drawable pixels
// (twice as many on a high-DPI screen, for example).
struct WindowMetrics {
  int points_w = 0, points_h = 0;
  int pixels_w = 0, pixels_h = 0;
};

// The largest 9:16 rectangle centred in a drawable of that many pixels; bars on two sides.
PixelRect canvas_letterbox(int pixels_w, int pixels_h);

// A window point in canvas units (outside 0 ... 720 x 0 ... 1280 over the bars).
struct CanvasPoint {
  float x = 0, y = 0;
};
CanvasPoint window_to_canvas(const WindowMetrics& m, float wx, float wy);

// How often the canvas is halved (each time a 2 x 2 box average) before its last, linear scale
// to `shown_w` pixels: enough that the last step never reduces below one half, where linear
// filtering starts to drop strokes. At most 3.
int canvas_halvings(int shown_w);

// The size the window opens at, in points: a remembered size if there is one (kept within the
// usable area of the screen), otherwise the largest 9:16 size that fits the usable area with room
// for the window's title bar.
WindowSize opening_window_size(int usable_w, int usable_h, std::optional<WindowSize> remembered);

// Smallest window that still shows every control at a size one can click.
inline constexpr WindowSize kMinWindowSize{180, 320};

}  // namespace resumaro
