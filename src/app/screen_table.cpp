#include "app/screen_table.h"

#include "app/startup_screens.h"
#include "app/transition.h"
#include "screens/end_room_click.h"
#include "screens/placeholder.h"

namespace resumaro {

namespace {

std::unique_ptr<Screen> make(ScreenId id, float w, float h) {
  return std::make_unique<Screen>(int(id), w, h);
}

}  // namespace

std::unique_ptr<Screen> build_screen(ScreenId id, AppContext& ctx, const ScreenHooks& hooks) {
  std::unique_ptr<Screen> s;
  switch (id) {
    case ScreenId::logo:
      s = make(id, 720, 1280);
      s->add<Startup>(ctx, hooks.initialise_storage);
      s->add<LogoAnimation>(ctx);
      return s;
    case ScreenId::resumaro:
      s = make(id, 720, 1280);
      s->add<TitleScreen>(ctx);
      return s;
    case ScreenId::Rm_MainMenu:
      s = make(id, 720, 1280);
      s->add<Placeholder>("CV slots", rgb(0x1D3557));
      s->add<EndRoomClick>(ctx.audio);
      break;
    case ScreenId::Choise_Tamplate:
      s = make(id, 720, 1280);
      s->add<Placeholder>("Choose a template", rgb(0x264653));
      s->add<EndRoomClick>(ctx.audio);
      break;
    case ScreenId::get_info_personality:
    case ScreenId::get_info_links:
    case ScreenId::get_info_graduality:
    case ScreenId::get_info_experiance:
    case ScreenId::get_info_skills:
      s = make(id, 720, 1280);
      s->add<Placeholder>(screen_name(id), rgb(0x3A506B));
      break;
    case ScreenId::Rm_Tamplate:
      s = make(id, kPreviewWorldWidth, kPreviewWorldHeight);
      s->view = RectF{0, 0, kPreviewWorldWidth, kPreviewWorldHeight};
      s->add<Placeholder>("Preview", rgb(0x5C677D));
      s->add<EndRoomClick>(ctx.audio);
      break;
    case ScreenId::kCount:
      return make(ScreenId::Rm_MainMenu, 720, 1280);
  }
  // Every screen a slide can lead to runs the overlay, drawn over everything else.
  s->add<Transition>(ctx);
  return s;
}

}  // namespace resumaro
