// The preview controller: sets up the preview state when the screen starts, runs the follower
// and the two-finger pinch zoom each frame, zooms about the pointer on the desktop wheel, and
// writes the view back to the screen, through which the engine maps touches and the app draws.
#pragma once

#include <array>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_state.h"

namespace resumaro {

class PreviewController final : public Component {
 public:
  static constexpr int kFirstTouch = 0;
  static constexpr int kSecondTouch = 1;
  static constexpr float kFollowerSpeed = 2;  // world units per frame
  static constexpr double kWheelStep = 0.85;  // v_scale factor per notch away from the user

  PreviewController(AppContext& ctx, PreviewState& state) : ctx_(ctx), state_(state) {}

  void on_create() override;
  void on_press(const Touch& t) override;
  void on_release_anywhere(const Touch& t) override;
  void on_step() override;
  void on_wheel(float notches, float x, float y) override;
  std::optional<RectF> hit_area() const override { return RectF{-1e7f, -1e7f, 2e7f, 2e7f}; }
  // Dragging pans; a click acts on nothing here.
  std::optional<RectF> pointer_area() const override { return std::nullopt; }

  // The follower's place; nothing in the app reads it.
  float follower_x() const { return follower_x_; }
  float follower_y() const { return follower_y_; }

 private:
  double touch_distance() const;
  void write_view();

  AppContext& ctx_;
  PreviewState& state_;
  bool second_pressed_ = false;
  bool pinching_ = false;  // the pinch reference belongs to the second touch now held
  // Last known device position of each of the two touches; a lifted touch keeps its last one.
  std::array<float, 2> raw_x_{}, raw_y_{};
  float follower_x_ = kPreviewWorldWidth / 2, follower_y_ = kPreviewWorldHeight / 2;
  float follower_dx_ = 0, follower_dy_ = 0;
};

}  // namespace resumaro
