// The carousel's swipe sensor: the touch area of the template chooser. It follows the touch
// that pressed it, turns the finger's distance from its press point into the strip speed, snaps
// a gliding strip into the first rest position it reaches, and confirms the current template
// when a touch is released without having dragged. On desktop it also steps the strip one
// template for the Left and Right keys and the mouse wheel (and for the chevrons; wheel notches
// that come while the strip still glides wait their turn, one template each), Enter
// confirms as a tap would, and Escape goes back without choosing: to the home screen for a new
// CV, to the preview (with the template it had) when the template was being changed.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/chooser/carousel.h"

namespace resumaro {

class CarouselStrip;

class SwipeSensor final : public Component {
 public:
  explicit SwipeSensor(AppContext& ctx) : ctx_(ctx) {}
  // The strip whose speed this sensor sets; created after the sensor so that each frame the
  // sensor's work comes first.
  void attach(CarouselStrip& strip) { strip_ = &strip; }

  void on_create() override;
  void on_step() override;
  bool wants_frames() const override { return values_.movePixels != 0; }
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_key(const InputEvent& e) override;
  void on_wheel(float notches, float x, float y) override;
  // Every press and release counts, wherever it lands (the letterbox included), so a touch
  // can never stay held after the finger is lifted.
  std::optional<RectF> hit_area() const override { return RectF{-1e6f, -1e6f, 2e6f, 2e6f}; }
  // A click anywhere confirms, but the pointer shows it over the centred picture only.
  std::optional<RectF> pointer_area() const override;

  // One template along (+1 the next, -1 the previous): the strip glides there at its top speed
  // and snaps at the next rest position, with the snap sound, as after a swipe. Only while the
  // strip is at rest and not held, and never past the first or last template.
  void step(int direction);

  CarouselValues& values() { return values_; }
  const CarouselValues& values() const { return values_; }

 private:
  void confirm();
  void go_back();
  // Starts the next queued wheel step once the strip is at rest.
  void start_queued_step();

  AppContext& ctx_;
  CarouselStrip* strip_ = nullptr;
  CarouselValues values_;
  int finger_ = -1;         // the touch that pressed the sensor; other fingers are ignored
  bool confirmed_ = false;  // the screen is being left: confirm once
  int opened_with_ = 1;     // CV_Tamplate when the screen started; Escape puts it back
  bool beside_ = false;        // the press began where a hidden chevron stands
  bool leaving_rest_ = false;  // a step started this frame: its own window must not catch it
  float wheel_ = 0;            // wheel notches not yet turned into a step (touchpads send parts)
  int queued_steps_ = 0;       // wheel steps waiting for the strip to rest; the sign is the way
};

}  // namespace resumaro
