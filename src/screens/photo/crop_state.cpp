#include "screens/photo/crop_state.h"

#include <cmath>

namespace resumaro {

namespace {

constexpr Point kTopLeft{170, 135}, kTopRight{510, 135}, kBottomRight{510, 475},
    kBottomLeft{170, 475};

// ---- anchor corner: rows (yFlip, xFlip) = (1,1), (-1,1), (1,-1), (-1,-1); columns Rotate 0,
// -90, -180, -270 ----
constexpr Point kAnchors[4][4] = {
    {kTopLeft, kTopRight, kBottomRight, kBottomLeft},
    {kTopRight, kBottomRight, kBottomLeft, kTopLeft},
    {kBottomLeft, kTopLeft, kTopRight, kBottomRight},
    {kBottomRight, kBottomLeft, kTopLeft, kTopRight},
};

int turn_index(double rotate) { return -quarter_turn_of(rotate) / 90; }

void set_anchor(CvRecord& cv) {
  Point p = crop_anchor(cv.yFlip, cv.xFlip, cv.Rotate);
  cv.xx = p.x;
  cv.yy = p.y;
}

bool sideways(const CvRecord& cv) { return turn_index(cv.Rotate) % 2 == 1; }

// A moved start is held inside the photo: first at most the far bound, then at least 0, so a
// square larger than the photo starts at 0.
double clamp_start(double v, double far_bound) {
  if (v > far_bound) v = far_bound;
  if (v < 0) v = 0;
  return v;
}

}  // namespace

int quarter_turn_of(double rotate) {
  if (!std::isfinite(rotate)) return 0;
  long q = std::lround(-rotate / 90.0) % 4;
  if (q < 0) q += 4;
  return int(-90 * q);
}

Point crop_anchor(double yFlip, double xFlip, double Rotate) {
  int row = (yFlip < 0 ? 1 : 0) + (xFlip < 0 ? 2 : 0);
  return kAnchors[row][turn_index(Rotate)];
}

void mirror_left_right(CvRecord& cv) {
  if (sideways(cv))
    cv.xFlip = -cv.xFlip;
  else
    cv.yFlip = -cv.yFlip;
  set_anchor(cv);
}

void mirror_top_bottom(CvRecord& cv) {
  if (sideways(cv))
    cv.yFlip = -cv.yFlip;
  else
    cv.xFlip = -cv.xFlip;
  set_anchor(cv);
}

void turn_clockwise(CvRecord& cv) {
  cv.Rotate = -90.0 * ((turn_index(cv.Rotate) + 1) % 4);
  set_anchor(cv);
}

namespace {
// The square resized about its centre to the box at the current scale.
void resize_about_centre(CvRecord& cv) {
  cv.left += (cv.outW - cv.boxW / cv.xscale) / 2;
  cv.top += (cv.outH - cv.boxH / cv.yscale) / 2;
  cv.outW = cv.boxW / cv.xscale;
  cv.outH = cv.boxH / cv.yscale;
}

// Zooming in and back out by the same number of steps multiplies the side by 1.05 and divides it
// again; rounding must not make that look like "not there yet" and take one step more.
bool above(double side, double bound) { return side > bound * (1 + 1e-9); }
bool below(double side, double bound) { return side < bound * (1 - 1e-9); }

}  // namespace

bool zoom_in(CvRecord& cv) {
  // Stops once the side is a fifth of the photo's shorter side or less.
  if (!(above(cv.outW, cv.constantimgwidth / 5) || above(cv.outW, cv.constantimghigh / 5)))
    return false;
  cv.xscale *= cv.zoomscale;
  cv.yscale *= cv.zoomscale;
  resize_about_centre(cv);
  return true;
}

bool zoom_out(CvRecord& cv) {
  // Stops once the side reaches the photo's shorter side.
  if (!(below(cv.outW, cv.constantimgwidth) && below(cv.outW, cv.constantimghigh))) return false;
  cv.xscale /= cv.zoomscale;
  cv.yscale /= cv.zoomscale;
  resize_about_centre(cv);
  if (cv.top < 0) cv.top = 0;
  if (cv.left < 0) cv.left = 0;
  if (cv.top > cv.constantimghigh - cv.outH) cv.top = cv.constantimghigh - cv.outH;
  if (cv.left > cv.constantimgwidth - cv.outW) cv.left = cv.constantimgwidth - cv.outW;
  return true;
}

void pan_start(CvRecord& cv, double x, double y) {
  cv.clickPositionx = x;
  cv.clickPositiony = y;
}

void pan_step(CvRecord& cv, double x, double y) {
  // Sign factors from the turn, so the photo follows the finger in every state.
  switch (turn_index(cv.Rotate)) {
    case 0: cv.flipy = 1; break;
    case 1: cv.flipy = 1; cv.flipx = -1; break;
    case 2: cv.flipy = -1; break;
    case 3: cv.flipy = -1; cv.flipx = -1; break;
  }
  const double far_left = cv.constantimgwidth - cv.outW, far_top = cv.constantimghigh - cv.outH;
  if (!sideways(cv)) {
    cv.anglex = x;
    cv.angley = y;
    cv.left = clamp_start(cv.left + (cv.clickPositionx - cv.anglex) / cv.xscale * cv.flipy * cv.yFlip,
                          far_left);
    cv.top = clamp_start(cv.top + (cv.clickPositiony - cv.angley) / cv.yscale * cv.flipy * cv.xFlip,
                         far_top);
  } else {
    cv.anglex = y;
    cv.angley = x;
    cv.left = clamp_start(cv.left + (cv.clickPositiony - cv.anglex) / cv.xscale * cv.flipy * cv.yFlip,
                          far_left);
    cv.top = clamp_start(
        cv.top + (cv.clickPositionx - cv.angley) / cv.yscale * cv.flipy * cv.flipx * cv.xFlip,
        far_top);
  }
  cv.clickPositionx = x;
  cv.clickPositiony = y;
}

ImageDraw crop_preview_draw(const CvRecord& cv) {
  // The anchor is taken from the table rather than from `xx`, `yy`: the same in every state the
  // editor makes, and a hand-edited save file cannot move the photo out of the box.
  Point anchor = crop_anchor(cv.yFlip, cv.xFlip, cv.Rotate);
  ImageDraw d;
  d.x = float(anchor.x);
  d.y = float(anchor.y);
  d.xscale = float(cv.xscale * (cv.yFlip < 0 ? -1 : 1));
  d.yscale = float(cv.yscale * (cv.xFlip < 0 ? -1 : 1));
  d.angle = float(quarter_turn_of(cv.Rotate));
  d.src = RectF{float(cv.left), float(cv.top), float(cv.outW), float(cv.outH)};
  return d;
}

}  // namespace resumaro
