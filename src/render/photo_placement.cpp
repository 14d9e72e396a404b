#include "render/photo_placement.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/template_number.h"

namespace resumaro {

namespace {

// ---- photo boxes, templates 1-10 ----
constexpr std::array<RectF, kTemplateCount> kPhotoBoxes = {{
    {1840, 184, 490, 490},
    {1840, 260, 496, 496},
    {72, 264, 688, 688},
    {1656, 72, 736, 736},
    {48, 32, 800, 800},
    {-35, 16, 920, 920},
    {40, 48, 872, 872},
    {-150, 0, 1120, 1120},
    {136, 136, 608, 608},
    {0, 0, 2480, 2480},
}};

// ---- art over the photo, templates 1-10 ----
constexpr std::array<bool, kTemplateCount> kPhotoUnderArt = {
    false, false, false, false, false, false, false, true, false, true,
};

// ---- photo box fill without a photo, templates 1-10 ----
// The templates whose art lies over the photo show the page's black through their scrims when
// there is no photo; they fill the box with a colour of their own palette instead (the dark
// green of template 8's column, a slate teal between template 10's page and its cyan accents).
// The other templates' art draws its own empty frame.
constexpr std::array<std::optional<Color>, kTemplateCount> kNoPhotoFill = {{
    std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
    std::nullopt, std::nullopt, rgb(0x1C3A32), std::nullopt, rgb(0x23414B),
}};

// ---- anchor corner per mirror and turn state ----
// After mirroring and turning about the anchor, the crop square covers the box exactly when the
// anchor is this corner of the box: add the box width to x and/or its height to y.
struct AnchorRow {
  int y_flip, x_flip, rotate;
  bool add_width, add_height;
};
// clang-format off
constexpr AnchorRow kAnchorTable[] = {
    {1, 1, 0, false, false},     {1, 1, -90, true, false},
    {1, 1, -180, true, true},    {1, 1, -270, false, true},
    {-1, 1, 0, true, false},     {-1, 1, -90, true, true},
    {-1, 1, -180, false, true},  {-1, 1, -270, false, false},
    {1, -1, 0, false, true},     {1, -1, -90, false, false},
    {1, -1, -180, true, false},  {1, -1, -270, true, true},
    {-1, -1, 0, true, true},     {-1, -1, -90, false, true},
    {-1, -1, -180, false, false}, {-1, -1, -270, true, false},
};
// clang-format on

int sign_of(double v) { return v < 0 ? -1 : 1; }

// Nearest quarter turn, as 0, -90, -180 or -270.
int quarter_turn(double rotate) {
  if (!std::isfinite(rotate)) return 0;
  long q = std::lround(-rotate / 90.0) % 4;
  if (q < 0) q += 4;
  return int(-90 * q);
}

// Cosine and sine of a quarter turn, exactly.
void turn_terms(float angle, int& c, int& s) {
  int q = int(std::lround(-angle / 90.0f)) & 3;  // clockwise quarter turns
  static constexpr int kCos[4] = {1, 0, -1, 0};
  static constexpr int kSin[4] = {0, -1, 0, 1};  // sin of -90 * q
  c = kCos[q];
  s = kSin[q];
}

}  // namespace

bool photo_under_art(int tamplate) { return kPhotoUnderArt[size_t(clamp_template(tamplate) - 1)]; }

std::optional<Color> no_photo_fill(int tamplate) {
  return kNoPhotoFill[size_t(clamp_template(tamplate) - 1)];
}

RectF photo_box(int tamplate) { return kPhotoBoxes[size_t(clamp_template(tamplate) - 1)]; }

std::optional<PhotoPlacement> place_photo(const CvRecord& cv, int tamplate) {
  for (double v : {cv.left, cv.top, cv.outW, cv.outH, cv.xscale, cv.yscale})
    if (!std::isfinite(v)) return std::nullopt;
  if (cv.outW <= 0 || cv.outH <= 0 || cv.xscale == 0 || cv.yscale == 0) return std::nullopt;

  PhotoPlacement p;
  p.box = photo_box(tamplate);
  int y_flip = sign_of(cv.yFlip);
  int x_flip = sign_of(cv.xFlip);
  int rotate = quarter_turn(cv.Rotate);
  p.picx = p.box.x;
  p.picy = p.box.y;
  for (const AnchorRow& row : kAnchorTable) {
    if (row.y_flip != y_flip || row.x_flip != x_flip || row.rotate != rotate) continue;
    if (row.add_width) p.picx += p.box.w;
    if (row.add_height) p.picy += p.box.h;
  }
  p.left = cv.left;
  p.top = cv.top;
  p.out_w = cv.outW;
  p.out_h = cv.outH;
  p.xscale = double(p.box.w) / kCropBoxSide * cv.xscale * y_flip;
  p.yscale = double(p.box.h) / kCropBoxSide * cv.yscale * x_flip;
  p.angle = float(rotate);
  return p;
}

std::optional<ImageDraw> photo_draw(const PhotoPlacement& p, int image_width, int image_height) {
  int c, s;
  turn_terms(p.angle, c, s);
  // Page point of photo pixel (u, v): anchor + turn(scale * ((u, v) - source corner)), with
  // turn(x, y) = (c x + s y, -s x + c y). Its inverse maps the visible page area back to photo
  // pixels.
  auto to_photo = [&](double px, double py, double& u, double& v) {
    double dx = px - p.picx, dy = py - p.picy;
    double rx = c * dx - s * dy;  // inverse turn
    double ry = s * dx + c * dy;
    u = p.left + rx / p.xscale;
    v = p.top + ry / p.yscale;
  };
  double x0 = std::max<double>(p.box.x, 0), y0 = std::max<double>(p.box.y, 0);
  double x1 = std::min<double>(p.box.x + p.box.w, kPageWidth);
  double y1 = std::min<double>(p.box.y + p.box.h, kPageHeight);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  double ua, va, ub, vb;
  to_photo(x0, y0, ua, va);
  to_photo(x1, y1, ub, vb);
  // Whole photo pixels outward, so an unclipped edge keeps its exact value.
  double u_lo = std::floor(std::min(ua, ub) + 1e-6), u_hi = std::ceil(std::max(ua, ub) - 1e-6);
  double v_lo = std::floor(std::min(va, vb) + 1e-6), v_hi = std::ceil(std::max(va, vb) - 1e-6);

  double left = std::max({p.left, u_lo, 0.0});
  double top = std::max({p.top, v_lo, 0.0});
  double right = std::min({p.left + p.out_w, u_hi, double(image_width)});
  double bottom = std::min({p.top + p.out_h, v_hi, double(image_height)});
  if (right <= left || bottom <= top) return std::nullopt;

  double ox = p.xscale * (left - p.left), oy = p.yscale * (top - p.top);
  ImageDraw d;
  d.x = float(p.picx + c * ox + s * oy);
  d.y = float(p.picy - s * ox + c * oy);
  d.xscale = float(p.xscale);
  d.yscale = float(p.yscale);
  d.angle = p.angle;
  d.src = RectF{float(left), float(top), float(right - left), float(bottom - top)};
  return d;
}

}  // namespace resumaro
