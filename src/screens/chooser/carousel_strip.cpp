#include "screens/chooser/carousel_strip.h"

#include <algorithm>

namespace resumaro {

namespace {

ImageAsset thumbnail_image(int n) {
  return ImageAsset(size_t(ImageAsset::spr_item_1) + size_t(n - 1));
}

// A soft drop shadow: layers of faint black, each a little larger, offset down and right. Only
// the parts outside `r` are drawn (the framed picture covers the rest), which keeps the blended
// area small.
void draw_shadow(Canvas& canvas, const RectF& r) {
  for (int i = 1; i <= 6; ++i) {
    float grow = 2.f * float(i);
    RectF g{r.x - grow + 6, r.y - grow + 12, r.w + 2 * grow, r.h + 2 * grow};
    float top = r.y - g.y, bottom = (g.y + g.h) - (r.y + r.h);
    float left = r.x - g.x, right = (g.x + g.w) - (r.x + r.w);
    if (top > 0) canvas.fill_rect(RectF{g.x, g.y, g.w, top}, kBlack, 0.05f);
    if (bottom > 0) canvas.fill_rect(RectF{g.x, r.y + r.h, g.w, bottom}, kBlack, 0.05f);
    float band_y = std::max(g.y, r.y), band_h = std::min(g.y + g.h, r.y + r.h) - band_y;
    if (left > 0) canvas.fill_rect(RectF{g.x, band_y, left, band_h}, kBlack, 0.05f);
    if (right > 0) canvas.fill_rect(RectF{r.x + r.w, band_y, right, band_h}, kBlack, 0.05f);
  }
}

}  // namespace

void TemplateThumbnail::on_draw(Canvas& canvas) {
  constexpr float kFrame = 8;
  float left = x - kThumbnailHalfWidth;
  // Off-screen thumbnails cost nothing.
  if (left > 720 + 40 || left + kCarouselPictureWidth < -40) return;
  RectF framed{left - kFrame, kCarouselPictureTop - kFrame, kCarouselPictureWidth + 2 * kFrame,
               kCarouselPictureHeight + 2 * kFrame};
  draw_shadow(canvas, framed);
  canvas.fill_rect(framed, kWhite);
  const Image& image = *ctx_.gfx.asset(thumbnail_image(number_));
  ImageDraw how;
  how.x = left;
  how.y = kCarouselPictureTop;
  how.xscale = kCarouselPictureWidth / float(std::max(1, image.width()));
  how.yscale = kCarouselPictureHeight / float(std::max(1, image.height()));
  canvas.draw_image(image, how);
}

void CarouselStrip::on_create() {
  x_ = opening_strip_x(ctx_.cv.Sxx);
  ctx_.cv.Sxx = x_;
  for (int n = 1; n <= kTemplateCount; ++n)
    thumbnails_[size_t(n - 1)] = &screen->add<TemplateThumbnail>(ctx_, n);
  place();
}

void CarouselStrip::on_step() {
  CarouselValues& v = values_;
  if (v.stop == 0) x_ += v.movePixels;
  // End stops, judged on where thumbnails 1 and 10 stood in the previous frame.
  if (thumbnail_x(1) >= kCarouselCentre && v.movePixels > 0) {
    v.stop = 1;
    x_ = kStripRightEnd;
  } else if (thumbnail_x(kTemplateCount) <= kCarouselCentre && v.movePixels < 0) {
    v.stop = 1;
    x_ = kStripLeftEnd;
  } else {
    v.stop = 0;
  }
  place();
}

void CarouselStrip::place() {
  for (int n = 1; n <= kTemplateCount; ++n)
    thumbnails_[size_t(n - 1)]->x = float(x_ + carousel_offset(n));
}

}  // namespace resumaro
