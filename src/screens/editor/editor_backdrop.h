// The ground of an editor page: its background art, the labels of its fields and sections, and
// on page 5 the unchosen look of the hobbies.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

class EditorBackdrop final : public Component {
 public:
  EditorBackdrop(AppContext& ctx, int page) : ctx_(ctx), page_(page) { depth = 1000; }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
  int page_;
};

}  // namespace resumaro
