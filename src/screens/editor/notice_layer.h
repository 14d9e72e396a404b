// The notice layer of an editor page: where the template hides a field, the orange notice "Not
// available for this template" stands in its place, on a dim strip.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

class NoticeLayer final : public Component {
 public:
  NoticeLayer(AppContext& ctx, int page) : ctx_(ctx), page_(page) { depth = 950; }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
  int page_;
};

}  // namespace resumaro
