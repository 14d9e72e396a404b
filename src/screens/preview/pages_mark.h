// The small "2 pages" mark of a CV that runs to a second page: a tab at the lower right of the
// view's page area with a chevron that points down while more of the CV lies below the view, and
// up once the view has reached the world's foot. Drawn in canvas units, whatever the zoom; not
// while an export runs.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_screen.h"

namespace resumaro {

class PagesMark final : public Component {
 public:
  static constexpr char kText[] = "2 pages";
  // The tab, in canvas units: at the right, just above the band where the page area ends.
  static constexpr RectF kTab{590, 966, 122, 44};

  PagesMark(AppContext& ctx, PreviewScreen& screen) : ctx_(ctx), screen_(screen) { depth = 160; }
  void on_draw(Canvas& canvas) override;

  bool shown() const;
  // More of the CV lies below what the view shows above the band.
  bool more_below() const;

 private:
  AppContext& ctx_;
  PreviewScreen& screen_;
};

}  // namespace resumaro
