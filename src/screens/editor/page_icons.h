// The page icons in the top bar of every editor page: one per page, the open one marked. A press
// (not a release) plays the click and opens the icon's page at once, without a slide.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

inline constexpr float kPageIconWidth = 144;

// Opens editor page `page` as its icon does: the click, then the page without a slide.
void open_editor_page(AppContext& ctx, int page);

class PageIcon final : public Component {
 public:
  PageIcon(AppContext& ctx, int page, int open_page) : ctx_(ctx), page_(page), open_(open_page) {
    depth = 600;
  }
  std::optional<RectF> hit_area() const override {
    return RectF{float(page_ - 1) * kPageIconWidth, 0, kPageIconWidth, 96};
  }
  void on_press(const Touch&) override { open_editor_page(ctx_, page_); }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
  int page_, open_;
};

}  // namespace resumaro
