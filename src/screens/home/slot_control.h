// `goto_CV01` ... `goto_CV04`: the touch area of one slot. A press arms the slot and starts a
// possible drag; the picture follows the finger, and once it moved more than 50 units on one axis
// the press is a drag (drawn as a copy fading in) and can no longer open anything. A release over
// the armed slot opens it: its saved CV on the preview, or a new CV in the template chooser.
#pragma once

#include <memory>
#include <string>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/home/home_state.h"

namespace resumaro {

class SlotControl final : public Component {
 public:
  SlotControl(AppContext& ctx, std::shared_ptr<HomeState> home, int slot)
      : ctx_(ctx), home_(std::move(home)), slot_(slot) {
    depth = 0;  // the dragged copy is drawn over the rest of the screen
  }

  std::optional<RectF> hit_area() const override { return slot_area(slot_); }
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;

  int slot() const { return slot_; }
  std::string name() const { return "goto_CV0" + std::to_string(slot_); }
  // Opacity of the dragged copy this frame; 0 when none is drawn.
  float drag_alpha() const;

 private:
  bool dragged(float& dx, float& dy) const;
  void open();

  AppContext& ctx_;
  std::shared_ptr<HomeState> home_;
  int slot_;
};

}  // namespace resumaro
