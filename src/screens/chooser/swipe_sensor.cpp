#include "screens/chooser/swipe_sensor.h"

#include "document/slot_files.h"
#include "screens/chooser/carousel_strip.h"

namespace resumaro {

void SwipeSensor::on_create() {
  values_ = CarouselValues{};
  ctx_.cv.movePixels = 0;
  finger_ = -1;
  confirmed_ = false;
}

void SwipeSensor::on_press(const Touch& t) {
  if (values_.isClicked) return;  // a second finger neither restarts nor steers the strip
  values_.isClicked = 1;
  values_.clickPosition = t.x;
  finger_ = t.id;
}

void SwipeSensor::on_release(const Touch& t) {
  if (!values_.isClicked || t.id != finger_) return;
  values_.isClicked = 0;
  finger_ = -1;
  // A drag (or an earlier drag not yet ended in a snap) only lets the strip glide on.
  if (values_.AA == 0) confirm();
}

void SwipeSensor::on_step() {
  if (!strip_) return;
  CarouselValues& v = values_;
  if (v.isClicked) {
    for (const Touch& t : ctx_.engine.touches())
      if (t.id == finger_) v.movePixels = strip_speed(t.x, v.clickPosition);
  }
  if (v.movePixels > kDragSpeed || v.movePixels < -kDragSpeed) v.AA = 1;
  if (v.movePixels != 0 && !v.isClicked) {
    if (std::optional<int> n = snap_window(strip_->x())) {
      strip_->set_x(rest_position(*n));
      v.movePixels = 0;
      v.AA = 0;
      ctx_.audio.play(SoundAsset::snd_tock);
      ctx_.state.CV_Tamplate = *n;
    }
    ctx_.cv.Sxx = strip_->x();
  }
  // The record keeps the strip's speed too (it is saved with the CV).
  ctx_.cv.movePixels = v.movePixels;
}

void SwipeSensor::confirm() {
  if (confirmed_) return;
  confirmed_ = true;
  CvRecord& cv = ctx_.cv;
  AppState& state = ctx_.state;
  if (cv.changTamp == 0) {
    // The new CV's slot picture is the carousel as it was last shown.
    ctx_.slots.Save_Icon(
        state, ctx_.gfx.capture_last_frame(RectI{0, 0, kThumbnailWidth, kThumbnailHeight}));
    cv.SxxCVchoise = cv.Sxx;
    ctx_.nav.slide_to(ScreenId::get_info_personality, Slide::fromleft);
  } else {
    state.SaveChang = 1;
    cv.SxxCVchoise = cv.Sxx;
    ctx_.nav.slide_to(ScreenId::Rm_Tamplate, Slide::fromright);
  }
}

}  // namespace resumaro
