/*
 * Assembles the preview screen: one PreviewState, kept in the screen, is shared by the components
 * that pan, zoom and draw over it.
 */
#include "screens/preview/preview_screen.h"

#include "screens/preview/fit_notice.h"
#include "screens/preview/pages_mark.h"
#include "screens/preview/pan_control.h"
#include "screens/preview/preview_controller.h"
#include "screens/preview/preview_page.h"
#include "screens/preview/toolbar.h"
#include "screens/preview/toolbar_band.h"

namespace resumaro {

PreviewScreen::PreviewScreen()
    : Screen(int(ScreenId::Rm_Tamplate), kPreviewWorldWidth, kPreviewWorldHeight) {
  // The controller's on_create copies this view back into the state and takes full_w and full_h,
  // the size at v_scale 1, from it.
  view = state_.view;
  background = kPreviewGround;
}

std::unique_ptr<PreviewScreen> make_preview_screen(AppContext& ctx) {
  auto s = std::make_unique<PreviewScreen>();
  PreviewState& state = s->state();
  // Each frame: the pan first, then the controller's follower and pinch.
  s->add<PanControl>(ctx, state);
  s->add<PreviewController>(ctx, state);
  // Page 1 only; it adds page 2's component itself when the laid-out CV needs one.
  s->add<PreviewPage>(ctx);
  s->add<ToolbarBand>(state);
  add_toolbar(*s, ctx);
  s->add<FitNotice>(ctx, *s);
  s->add<PagesMark>(ctx, *s);
  return s;
}

}  // namespace resumaro
