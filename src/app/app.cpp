#include "app/app.h"

#include "app/transition.h"

namespace resumaro {

App::App(AppConfig config, Graphics& gfx, Audio& audio, DeviceServices& device)
    : config_(std::move(config)),
      gfx_(gfx),
      engine_([this](int id) { return build_screen(ScreenId(id), ctx_, hooks_); }, gfx),
      ctx_{cv_, state_, config_, gfx, audio, device, engine_, *this} {
  engine_.before_draw = [this](Screen& s) {
    gfx_.set_target(nullptr);
    if (s.view) gfx_.set_view(*s.view);
  };
  engine_.after_draw = [this](Canvas&) { gfx_.reset_view(); };
}

App::~App() = default;

void App::start() { engine_.start(int(ScreenId::logo)); }

void App::frame(const std::vector<InputEvent>& input) { engine_.frame(input); }

void App::slide_to(ScreenId to, Slide direction) {
  tran_end(gfx_, state_);
  if (direction == Slide::fromleft) state_.fromleft = 1;
  else state_.fromright = 1;
  engine_.go_to(int(to));
}

void App::go_to(ScreenId to) { engine_.go_to(int(to)); }

}  // namespace resumaro
