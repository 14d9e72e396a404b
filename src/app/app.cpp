#include "app/app.h"

#include "app/transition.h"

namespace resumaro {

App::App(AppConfig config, Graphics& gfx, Audio& audio, DeviceServices& device)
    : config_(std::move(config)),
      gfx_(gfx),
      slots_(config_.storage_dir, files_),
      template_map_(config_.storage_dir, files_),
      engine_([this](int id) { return build_screen(ScreenId(id), ctx_, hooks_); }, gfx),
      dialogs_(gfx, engine_.replies(), device),
      ctx_{cv_,     state_, config_,  gfx,    audio,  device,
           engine_, *this,  dialogs_, files_, slots_, template_map_} {
  engine_.before_draw = [this](Screen& s) {
    gfx_.set_target(nullptr);
    if (s.view) gfx_.set_view(*s.view);
  };
  // The dialogs are drawn over every screen in canvas units and take the input while open.
  engine_.after_draw = [this](Canvas& canvas) {
    gfx_.reset_view();
    dialogs_.draw(canvas);
  };
  engine_.input_filter = [this](const InputEvent& e) { return dialogs_.filter(e); };
  engine_.modal_open = [this] { return dialogs_.is_open(); };
  hooks_.initialise_storage = [this] { template_map_.initialise(); };
}

App::~App() = default;

void App::start() { engine_.start(int(ScreenId::logo)); }

void App::frame(const std::vector<InputEvent>& input) {
  engine_.frame(input);
  dialogs_.sync_text_entry();
}

void App::slide_to(ScreenId to, Slide direction) {
  tran_end(gfx_, state_);
  if (direction == Slide::fromleft)
    state_.fromleft = 1;
  else
    state_.fromright = 1;
  engine_.go_to(int(to));
}

void App::go_to(ScreenId to) { engine_.go_to(int(to)); }

}  // namespace resumaro
