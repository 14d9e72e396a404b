#include "screens/preview/pan_control.h"

#include <cmath>
#include <utility>

#include "screens/preview/language_list.h"

namespace resumaro {

namespace {

const Touch* held(const Engine& engine, int id) {
  for (const Touch& t : engine.touches())
    if (t.id == id) return &t;
  return nullptr;
}

}  // namespace

void PanControl::on_press(const Touch& t) {
  if (t.id != kFirstTouch) return;
  pressed_ = true;
  ctrl_zoom_ = t.ctrl;
}

void PanControl::on_step() {
  const Touch* first = held(ctx_.engine, kFirstTouch);
  bool pressed = std::exchange(pressed_, false);
  // While frozen nothing moves; a finger still held afterwards grabs afresh, so the view does
  // not jump to a point grabbed before the freeze.
  if (!first || state_.Pause) {
    grabbed_ = false;
    return;
  }
  RectF& v = state_.view;
  if (pressed || !grabbed_) {
    state_.grab_x = world_x(v, first->canvas_x);
    state_.grab_y = world_y(v, first->canvas_y);
    grabbed_ = true;
    ctrl_start_scale_ = state_.v_scale;
    ctrl_x_ = first->canvas_x;
    ctrl_y_ = first->canvas_y;
  }
  if (ctrl_zoom_) {
    double scale = ctrl_start_scale_ * std::exp2((first->canvas_y - ctrl_y_) / kCtrlZoomUnits);
    zoom_about(state_, scale, ctrl_x_, ctrl_y_);
    return;
  }
  // Keep the grabbed point under the finger: its offset from the view's corner, in world units
  // at the view's current size.
  v.x = state_.grab_x - first->canvas_x * v.w / 720.f;
  v.y = state_.grab_y - first->canvas_y * v.h / 1280.f;
  clamp_view(state_);
}

void PanControl::on_key(const InputEvent& e) {
  if (state_.Pause == 1 || e.ctrl) return;
  if (screen && language_list_open(*screen)) return;  // the open list takes the keys
  RectF& v = state_.view;
  switch (e.key) {
    case KeyCode::Down:
      v.y += v.h * kKeyStep;
      break;
    case KeyCode::Up:
      v.y -= v.h * kKeyStep;
      break;
    case KeyCode::Home:
      v.y = 0;
      break;
    case KeyCode::End:
      v.y = state_.world_h - v.h;
      break;
    default:
      return;
  }
  clamp_view(state_);
  grabbed_ = false;  // a finger held meanwhile grabs afresh where the view now is
  if (screen) screen->view = v;
}

}  // namespace resumaro
