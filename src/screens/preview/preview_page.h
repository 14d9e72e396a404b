// The CV page on the preview world's top 2480 x 3508 units, drawn by the page renderer's three
// layers (background `Tamplate`, photo `Pic`, texts `Text`) exactly as the export draws it. The
// layers are made when the screen starts, from the CV record and the template of that moment.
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
  void on_draw(Canvas& canvas) override;
  const PageRenderer* renderer() const { return renderer_ ? &*renderer_ : nullptr; }

 private:
  AppContext& ctx_;
  std::optional<PageRenderer> renderer_;
};

}  // namespace resumaro
