// Sliding screen transitions: the snapshot of the old screen (tran_end), the direction flags, and
// the overlay that slides and fades the snapshot on the new screen.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

// Cubic ease-out: b at t = 0, b + c at t = d, fast at first and slowing to a stop.
constexpr double easy_out(double t, double b, double c, double d) {
  double u = t / d - 1;
  return c * (u * u * u + 1) + b;
}

// Takes the frame last drawn as the transition snapshot, replacing any held. Every pixel of the
// bottom-left pixel's colour becomes fully transparent (hard edges, no smoothing).
void tran_end(Graphics& gfx, AppState& state);

// Keys out the colour of the bottom-left pixel (used by tran_end; exposed for tests).
void key_out_bottom_left(Bitmap& bitmap);

// The overlay `Transition`: drawn over everything on its screen.
class Transition final : public Component {
 public:
  static constexpr int kCleanupTimer = 0;
  static constexpr int kCleanupFrames = 25;

  explicit Transition(AppContext& ctx) : ctx_(ctx) { depth = -1'000'000; }

  void on_create() override;
  void on_draw(Canvas& canvas) override;
  void on_timer(int timer) override;

  // Values of the slide, for tests.
  double offset() const { return offset_; }
  double destination() const { return destination_; }
  double duration() const { return duration_; }
  int frame_counter() const { return counter_; }
  double last_alpha() const { return last_alpha_; }

 private:
  AppContext& ctx_;
  double offset_ = 0, destination_ = 0, scale_ = 1, distance_ = 360;
  double duration_ = 0;
  int counter_ = 0;
  double last_alpha_ = 0;
};

}  // namespace resumaro
