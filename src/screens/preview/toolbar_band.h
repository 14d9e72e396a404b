// The world band below the page, where the preview toolbar stands.
#pragma once

#include "engine/engine.h"
#include "screens/preview/preview_state.h"

namespace resumaro {

inline constexpr Color kPreviewGround = rgb(0x1B2230);  // outside the world, if ever shown
inline constexpr Color kToolbarBand = rgb(0x222B3A);

class ToolbarBand final : public Component {
 public:
  ToolbarBand() { depth = 400; }
  void on_draw(Canvas& canvas) override {
    canvas.fill_rect(RectF{0, kPageBottom, kPreviewWorldWidth, kPreviewWorldHeight - kPageBottom},
                     kToolbarBand);
  }
};

}  // namespace resumaro
