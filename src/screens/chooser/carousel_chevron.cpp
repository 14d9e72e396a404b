#include "screens/chooser/carousel_chevron.h"

#include "screens/chooser/carousel_strip.h"
#include "screens/chooser/swipe_sensor.h"

namespace resumaro {

namespace {
// The arrow image's size and its margin from the screen's edge.
constexpr float kArrowW = 28, kArrowH = 48, kMargin = 18;
// The touch area reaches this far around the arrow, so it is easy to hit.
constexpr float kPadX = 18, kPadY = 36;

float arrow_left(int side) { return side < 0 ? kMargin : 720 - kMargin - kArrowW; }
float arrow_top() { return kCarouselPictureTop + kCarouselPictureHeight / 2 - kArrowH / 2; }
}  // namespace

RectF chevron_area(int side) {
  return RectF{arrow_left(side) - kPadX, arrow_top() - kPadY, kArrowW + 2 * kPadX,
               kArrowH + 2 * kPadY};
}

bool chevron_shown(int side, int strip_x) {
  int centred = centred_template(strip_x);
  return side < 0 ? centred > 1 : centred < kTemplateCount;
}

std::optional<RectF> CarouselChevron::hit_area() const {
  if (!chevron_shown(side_, strip_.x())) return std::nullopt;
  return chevron_area(side_);
}

void CarouselChevron::on_press(const Touch& t) {
  if (finger_ < 0) finger_ = t.id;
}

void CarouselChevron::on_release(const Touch& t) {
  if (t.id != finger_) return;
  finger_ = -1;
  sensor_.step(side_);
}

void CarouselChevron::on_release_anywhere(const Touch& t) {
  if (t.id == finger_) finger_ = -1;
}

void CarouselChevron::on_draw(Canvas& canvas) {
  if (!chevron_shown(side_, strip_.x())) return;
  const Image& arrow = *ctx_.gfx.asset(ImageAsset::car_arrow);
  ImageDraw how;
  how.alpha = finger_ >= 0 ? 1.f : 0.55f;  // brighter while pressed
  how.y = arrow_top();
  how.x = arrow_left(side_);
  if (side_ < 0) {
    // Mirrored: drawn leftwards from its anchor.
    how.x += float(arrow.width());
    how.xscale = -1;
  }
  canvas.draw_image(arrow, how);
}

}  // namespace resumaro
