// The world band below the page, where the preview toolbar stands. On a one-page CV it is the
// world's foot; on a two-page CV the view can pan past page 1, and the band stays at the bottom of
// the view (where it stands at zoom 1), under the toolbar, whatever the pan.
#pragma once

#include "engine/engine.h"
#include "screens/preview/preview_state.h"

namespace resumaro {

inline constexpr Color kPreviewGround = rgb(0x1B2230);  // around and between the pages
inline constexpr Color kToolbarBand = rgb(0x222B3A);

class ToolbarBand final : public Component {
 public:
  // In front of the pages (page 2 passes under it), behind the toolbar.
  explicit ToolbarBand(const PreviewState& state) : state_(state) { depth = 280; }
  void on_draw(Canvas& canvas) override {
    if (state_.pages == 1) {
      canvas.fill_rect(RectF{0, kPageBottom, kPreviewWorldWidth, kBandHeight}, kToolbarBand);
      return;
    }
    const RectF& v = state_.view;
    float k = float(state_.v_scale);
    canvas.fill_rect(RectF{v.x, v.y + kPageBottom * k, v.w, kBandHeight * k}, kToolbarBand);
  }

 private:
  const PreviewState& state_;
};

}  // namespace resumaro
