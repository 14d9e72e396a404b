#include "screens/preview/preview_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace resumaro {

void PreviewController::on_create() {
  state_.SDN = 0;
  state_.Y_static = 0;
  state_.Pause = 0;
  state_.GalleryB = 1;
  state_.SocialB = 1;
  state_.zoom_min = 0.25;
  state_.zoom_max = 1;
  if (screen && screen->view) state_.view = *screen->view;
  state_.full_w = state_.view.w;
  state_.full_h = state_.view.h;
  state_.v_scale = 1;
  state_.pinch_reference = 0;
}

void PreviewController::on_press(const Touch& t) {
  if (t.id == kSecondTouch) second_pressed_ = true;
}

void PreviewController::on_release_anywhere(const Touch& t) {
  if (t.id == kFirstTouch || t.id == kSecondTouch) {
    raw_x_[size_t(t.id)] = t.raw_x;
    raw_y_[size_t(t.id)] = t.raw_y;
  }
}

double PreviewController::touch_distance() const {
  return std::hypot(double(raw_x_[1]) - raw_x_[0], double(raw_y_[1]) - raw_y_[0]);
}

void PreviewController::on_step() {
  const Touch* first = nullptr;
  const Touch* second = nullptr;
  for (const Touch& t : ctx_.engine.touches()) {
    if (t.id == kFirstTouch) first = &t;
    if (t.id == kSecondTouch) second = &t;
    if (t.id == kFirstTouch || t.id == kSecondTouch) {
      raw_x_[size_t(t.id)] = t.raw_x;
      raw_y_[size_t(t.id)] = t.raw_y;
    }
  }
  bool second_pressed = std::exchange(second_pressed_, false);

  if (!state_.Pause) {
    // Follower: steers toward the first touch and keeps its last heading once it is lifted.
    if (first) {
      float dx = world_x(state_.view, first->canvas_x) - follower_x_;
      float dy = world_y(state_.view, first->canvas_y) - follower_y_;
      float d = std::hypot(dx, dy);
      if (d > 0) {
        follower_dx_ = kFollowerSpeed * dx / d;
        follower_dy_ = kFollowerSpeed * dy / d;
      }
    }
    // Pinch: the distance between the touches on the device screen against the distance when
    // the second one went down. The view's top-left corner stays; the pan re-anchors it to the
    // first finger in the next frame. A second finger that went down during a freeze takes its
    // reference in the first frame that counts, as the pan takes its grab point afresh.
    if (second) {
      if (second_pressed || !pinching_) state_.pinch_reference = touch_distance() * state_.v_scale;
      pinching_ = true;
      state_.v_scale = std::clamp(state_.pinch_reference / std::max(1.0, touch_distance()),
                                  state_.zoom_min, state_.zoom_max);
      state_.view.w = float(state_.full_w * state_.v_scale);
      state_.view.h = float(state_.full_h * state_.v_scale);
    } else {
      pinching_ = false;
    }
    follower_x_ += follower_dx_;
    follower_y_ += follower_dy_;
  } else {
    pinching_ = false;
  }
  write_view();
}

void PreviewController::on_wheel(float notches, float x, float y) {
  if (state_.Pause || !screen || !screen->view) return;
  // The pointer's canvas point, from the world point the engine mapped through the screen's view.
  const RectF& mapped = *screen->view;
  float cx = (x - mapped.x) * 720.f / mapped.w;
  float cy = (y - mapped.y) * 1280.f / mapped.h;
  zoom_about(state_, state_.v_scale * std::pow(kWheelStep, double(notches)), cx, cy);
  write_view();
}

void PreviewController::write_view() {
  if (screen) screen->view = state_.view;
}

}  // namespace resumaro
