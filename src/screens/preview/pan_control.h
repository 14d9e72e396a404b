// One-finger pan of the preview: while the first touch is held anywhere, the view moves so that
// the world point grabbed at the press stays under the finger, clamped to the world. On desktop
// a first touch pressed with Ctrl held zooms instead (drag up to zoom in, down to zoom out),
// about the point where it was pressed. Keys pan as well: Up and Down by a tenth of the view,
// Home and End to the world's top and foot (on a two-page CV, page 2 above the toolbar).
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_state.h"

namespace resumaro {

class PanControl final : public Component {
 public:
  static constexpr int kFirstTouch = 0;
  // Ctrl+drag: this many canvas units up halve v_scale.
  static constexpr float kCtrlZoomUnits = 400;
  // Up / Down: this share of the view's height a press.
  static constexpr float kKeyStep = 0.1f;

  PanControl(AppContext& ctx, PreviewState& state) : ctx_(ctx), state_(state) {}
  void on_press(const Touch& t) override;
  void on_step() override;
  void on_key(const InputEvent& e) override;
  std::optional<RectF> hit_area() const override { return RectF{-1e7f, -1e7f, 2e7f, 2e7f}; }
  // Dragging pans; a click acts on nothing here.
  std::optional<RectF> pointer_area() const override { return std::nullopt; }

 private:
  AppContext& ctx_;
  PreviewState& state_;
  bool pressed_ = false;  // the first touch went down since the last step
  bool grabbed_ = false;  // the grab point belongs to the first touch now held
  bool ctrl_zoom_ = false;
  double ctrl_start_scale_ = 1;
  float ctrl_x_ = 0, ctrl_y_ = 0;  // canvas point of the Ctrl press
};

}  // namespace resumaro
