// The CV page on the preview world's top 2480 x 3508 units, drawn by the page renderer's three
// layers (background `Tamplate`, photo `Pic`, texts `Text`) exactly as the export draws it. The
// layers are made when the screen starts, from the CV record and the template of that moment.
//
// Nothing on the preview changes the page while the screen stays, so the page is drawn once, at
// full size, into a picture that every frame then shows (one copy instead of hundreds of draws);
// a half-size copy, reduced with an area filter, serves views that show more than about half the
// page's width, where a full-size source would alias. Without render targets the page is drawn
// item by item each frame. When the system drops the targets' pixels, the pictures are made anew.
#pragma once

#include <optional>

#include "engine/engine.h"
#include "render/page_renderer.h"
#include "screens/app_context.h"

namespace resumaro {

class PreviewPage final : public Component {
 public:
  explicit PreviewPage(AppContext& ctx) : ctx_(ctx) { depth = 300; }
  void on_create() override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  const PageRenderer* renderer() const { return renderer_ ? &*renderer_ : nullptr; }
  // The page as drawn once at full size (null when it could not be made).
  const ImagePtr& full_page() const { return full_; }

 private:
  void draw_page(Canvas& canvas) const;
  void make_pictures();

  AppContext& ctx_;
  std::optional<PageRenderer> renderer_;
  ImagePtr full_, half_;
  uint64_t drawn_at_ = 0;  // the graphics' targets generation when full_ was drawn
};

}  // namespace resumaro
