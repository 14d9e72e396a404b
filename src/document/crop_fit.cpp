#include "document/crop_fit.h"

#include <algorithm>
#include <cmath>

namespace resumaro {

void apply_fit_rule(CvRecord& cv) {
  const double w = cv.constantimgwidth, h = cv.constantimghigh;
  if (w >= h) {
    double s = cv.boxH / h;
    cv.xscale = cv.yscale = s;
    cv.imagewidth = w * s;
    cv.imagehigh = h * s;
    cv.outW = cv.boxW / s;
    cv.outH = cv.boxH / s;
    cv.left = (cv.imagewidth - cv.boxW) / 2 / s;
  } else {
    double s = cv.boxW / w;
    cv.xscale = cv.yscale = s;
    cv.imagewidth = w * s;
    cv.imagehigh = h * s;
    cv.outW = cv.outH = w;
    cv.top = (cv.imagehigh - cv.boxH) / 2 / s;
  }
}

void initial_fit(CvRecord& cv, double width, double height) {
  cv.Rotate = 0;
  cv.xFlip = cv.yFlip = 1;
  cv.left = cv.top = 0;
  cv.xx = 170;
  cv.yy = 135;
  cv.xscale = cv.yscale = 1;
  cv.boxW = cv.boxH = 340;
  cv.zoomscale = 1.05;
  cv.movespeed = 4;
  cv.movePixels = 0;
  cv.clickPositionx = cv.clickPositiony = 0;
  cv.anglex = cv.angley = 1;
  cv.flipx = cv.flipy = 1;
  cv.imagewidth = cv.constantimgwidth = width;
  cv.imagehigh = cv.constantimghigh = height;
  apply_fit_rule(cv);
}

void fit(CvRecord& cv) {
  cv.imagewidth = cv.constantimgwidth;
  cv.imagehigh = cv.constantimghigh;
  cv.xscale = cv.yscale = 1;
  cv.Rotate = 0;
  cv.xFlip = cv.yFlip = 1;
  cv.left = cv.top = 0;
  cv.xx = 170;
  cv.yy = 135;
  apply_fit_rule(cv);
}

namespace {

constexpr double kBox = 340;
constexpr double kZoomStep = 1.05;

// Equal up to the rounding of a photo reduced to whole pixels along each axis (a copy made to fit
// a file scales the crop with it), far below any hostile value.
bool same(double a, double b) {
  return std::abs(a - b) <= 1e-2 * std::max(std::abs(a), std::abs(b));
}
bool sign(double v) { return v == 1 || v == -1; }

}  // namespace

bool crop_is_sound(const CvRecord& cv) {
  const double fields[] = {cv.left,
                           cv.top,
                           cv.outW,
                           cv.outH,
                           cv.xx,
                           cv.yy,
                           cv.xscale,
                           cv.yscale,
                           cv.xFlip,
                           cv.yFlip,
                           cv.Rotate,
                           cv.constantimgwidth,
                           cv.constantimghigh,
                           cv.boxW,
                           cv.boxH,
                           cv.zoomscale};
  for (double v : fields)
    if (!std::isfinite(v)) return false;
  const double w = cv.constantimgwidth, h = cv.constantimghigh, shorter = std::min(w, h);
  if (w < 1 || h < 1 || cv.boxW != kBox || cv.boxH != kBox) return false;
  if (!(cv.zoomscale > 1 && cv.zoomscale <= 2)) return false;
  if (!sign(cv.xFlip) || !sign(cv.yFlip)) return false;
  if ((cv.xx != 170 && cv.xx != 510) || (cv.yy != 135 && cv.yy != 475)) return false;  // corners
  if (std::abs(cv.Rotate) > 270 || std::fmod(std::abs(cv.Rotate), 90) != 0) return false;
  if (!(cv.xscale > 0) || !same(cv.xscale, cv.yscale) || !same(cv.outW, cv.outH)) return false;
  if (!same(cv.outW * cv.xscale, kBox)) return false;
  // Zoom stops at a fifth of the shorter side and at the shorter side, each last step going at
  // most one zoom step beyond.
  const double step = cv.zoomscale * (1 + 1e-6);
  if (cv.outW < shorter / 5 / step || cv.outW > shorter * step) return false;
  // The square's start lies inside the photo, or (a square larger than it) where it ends at the
  // photo's far edge.
  auto start_ok = [](double start, double side, double extent) {
    const double slack = 1e-2 * extent;
    return start >= std::min(0.0, extent - side) - slack &&
           start <= std::max(0.0, extent - side) + slack;
  };
  return start_ok(cv.left, cv.outW, w) && start_ok(cv.top, cv.outH, h);
}

bool make_crop_sound(CvRecord& cv, double width, double height) {
  if (crop_is_sound(cv)) return false;
  if (std::isfinite(width) && std::isfinite(height) && width >= 1 && height >= 1) {
    cv.constantimgwidth = width;
    cv.constantimghigh = height;
  }
  if (!(cv.zoomscale > 1 && cv.zoomscale <= 2)) cv.zoomscale = kZoomStep;
  cv.boxW = cv.boxH = kBox;
  fit(cv);
  return true;
}

}  // namespace resumaro
