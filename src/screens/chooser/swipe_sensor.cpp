#include "screens/chooser/swipe_sensor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/slot_files.h"
#include "screens/chooser/carousel_chevron.h"
#include "screens/chooser/carousel_strip.h"

namespace resumaro {

void SwipeSensor::on_create() {
  values_ = CarouselValues{};
  ctx_.cv.movePixels = 0;
  finger_ = -1;
  confirmed_ = false;
  opened_with_ = ctx_.state.CV_Tamplate;
  leaving_rest_ = false;
  wheel_ = 0;
  queued_steps_ = 0;
}

void SwipeSensor::on_press(const Touch& t) {
  if (values_.isClicked) return;  // a second finger neither restarts nor steers the strip
  // A click on a chevron is the chevron's alone. Where a chevron has just disappeared (the
  // first or last template came to the centre) a press still swipes, but a click does not
  // confirm: it was meant for the chevron.
  beside_ = false;
  queued_steps_ = 0;  // the finger takes over from the wheel
  if (strip_) {
    for (int side : {-1, 1}) {
      if (!chevron_area(side).contains(t.x, t.y)) continue;
      if (chevron_shown(side, strip_->x())) return;
      beside_ = true;
    }
  }
  values_.isClicked = 1;
  values_.clickPosition = t.x;
  finger_ = t.id;
}

void SwipeSensor::on_release(const Touch& t) {
  if (!values_.isClicked || t.id != finger_) return;
  values_.isClicked = 0;
  finger_ = -1;
  // A drag (or an earlier drag not yet ended in a snap) only lets the strip glide on.
  if (values_.AA == 0 && !beside_) confirm();
}

void SwipeSensor::on_step() {
  if (!strip_) return;
  CarouselValues& v = values_;
  if (v.isClicked) {
    for (const Touch& t : ctx_.engine.touches())
      if (t.id == finger_) v.movePixels = strip_speed(t.x, v.clickPosition);
  }
  if (v.movePixels > kDragSpeed || v.movePixels < -kDragSpeed) v.AA = 1;
  if (v.movePixels != 0 && !v.isClicked && !std::exchange(leaving_rest_, false)) {
    if (std::optional<int> n = snap_window(strip_->x())) {
      strip_->set_x(rest_position(*n));
      v.movePixels = 0;
      v.AA = 0;
      ctx_.audio.play(SoundAsset::snd_tock);
      ctx_.state.CV_Tamplate = *n;
    }
    ctx_.cv.Sxx = strip_->x();
  }
  // Straight on from the snap, so quick notches glide through the templates without a halt.
  start_queued_step();
  // The record keeps the strip's speed too (it is saved with the CV).
  ctx_.cv.movePixels = v.movePixels;
}

std::optional<RectF> SwipeSensor::pointer_area() const {
  return RectF{kCarouselCentre - kCarouselPictureWidth / 2, kCarouselPictureTop,
               kCarouselPictureWidth, kCarouselPictureHeight};
}

void SwipeSensor::step(int direction) {
  CarouselValues& v = values_;
  if (!strip_ || confirmed_ || v.isClicked || v.movePixels != 0 || direction == 0) return;
  int x = strip_->x();
  // The strip moves against the direction of browsing: the next template comes from the right.
  if (direction > 0 ? x <= kStripLeftEnd : x >= kStripRightEnd) return;
  v.movePixels = direction > 0 ? -kMaxStripSpeed : kMaxStripSpeed;
  leaving_rest_ = true;
}

void SwipeSensor::on_key(const InputEvent& e) {
  if (e.repeat && e.key == KeyCode::Enter) return;
  switch (e.key) {
    case KeyCode::Left:
      step(-1);
      break;
    case KeyCode::Right:
      step(+1);
      break;
    case KeyCode::Enter:
      // As a tap: only when no drag is still waiting for its snap.
      if (!values_.isClicked && values_.AA == 0) confirm();
      break;
    case KeyCode::Escape:
      if (!e.repeat) go_back();
      break;
    default:
      break;
  }
}

// Every whole notch is one template: a notch that comes while the strip still glides waits for
// its snap instead of being lost. A notch the other way takes back one still waiting.
void SwipeSensor::on_wheel(float notches, float, float) {
  wheel_ += notches;
  while (std::fabs(wheel_) >= 1) {
    // Turning the wheel towards the user browses on, like scrolling down a list.
    int direction = wheel_ < 0 ? +1 : -1;
    wheel_ += float(direction);
    queued_steps_ = std::clamp(queued_steps_ + direction, 1 - kTemplateCount, kTemplateCount - 1);
  }
  start_queued_step();
}

void SwipeSensor::start_queued_step() {
  if (queued_steps_ == 0 || values_.movePixels != 0 || values_.isClicked || confirmed_) return;
  int direction = queued_steps_ > 0 ? +1 : -1;
  step(direction);
  // At the first or last template the rest of the queue has nowhere to go.
  queued_steps_ = values_.movePixels != 0 ? queued_steps_ - direction : 0;
}

void SwipeSensor::go_back() {
  if (confirmed_) return;
  confirmed_ = true;
  CvRecord& cv = ctx_.cv;
  // Nothing is chosen: the template and the strip stay as they were when the screen opened.
  values_.movePixels = 0;  // a gliding strip stops: no snap changes the template afterwards
  ctx_.state.CV_Tamplate = opened_with_;
  cv.Sxx = cv.SxxCVchoise;
  ctx_.nav.slide_to(cv.changTamp == 0 ? ScreenId::Rm_MainMenu : ScreenId::Rm_Tamplate,
                    Slide::fromright);
}

void SwipeSensor::confirm() {
  if (confirmed_) return;
  confirmed_ = true;
  CvRecord& cv = ctx_.cv;
  AppState& state = ctx_.state;
  if (cv.changTamp == 0) {
    // The new CV's slot picture is the carousel as it stands, drawn anew without the slide
    // overlay: a quick tap can come while the slide from the home screen still runs.
    ctx_.slots.Save_Icon(state,
                         ctx_.nav.screen_picture(RectI{0, 0, kThumbnailWidth, kThumbnailHeight}));
    cv.SxxCVchoise = cv.Sxx;
    ctx_.nav.slide_to(ScreenId::get_info_personality, Slide::fromleft);
  } else {
    state.SaveChang = 1;
    cv.SxxCVchoise = cv.Sxx;
    ctx_.nav.slide_to(ScreenId::Rm_Tamplate, Slide::fromright);
  }
}

}  // namespace resumaro
