// Rectangles in canvas units (RectF) and in pixels (RectI).
#pragma once


namespace resumaro {

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const RectF&, const RectF&) = default;
};
struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const RectI&, const RectI&) = default;
};

}  // namespace resumaro
