// The home screen's ground: the background with the four slot frames, and the header with the
// app's mark and name.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

class HomeBackdrop final : public Component {
 public:
  explicit HomeBackdrop(AppContext& ctx) : ctx_(ctx) { depth = 100; }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
};

}  // namespace resumaro
