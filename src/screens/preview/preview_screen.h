// The preview `Rm_Tamplate`: a 2480 x 4408 world seen through a zoomable view. The screen holds
// the preview state, so every component on it (viewport, page layers, and the toolbar and export
// controls) reaches the same values and they vanish with the screen.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_state.h"

namespace resumaro {

class PreviewScreen final : public Screen {
 public:
  PreviewScreen();
  PreviewState& state() { return state_; }
  const PreviewState& state() const { return state_; }
  // Sets the view in the state and on the screen at once, so that touches arriving before the
  // next frame map through it and the next frame draws through it (the export uses this).
  void set_view(const RectF& v) {
    state_.view = v;
    view = v;
  }

 private:
  PreviewState state_;
};

// The preview screen with its viewport (pan control, preview controller), the page (drawn by the
// renderer's three layers; a second page's once the CV turns out to run to two), the band below
// the page and the toolbar on it, the fit notice and the "2 pages" mark.
std::unique_ptr<PreviewScreen> make_preview_screen(AppContext& ctx);

}  // namespace resumaro
