/*
 * Builds a new screen for an id by adding components to it in the order its case gives. The logo
 * and title cases return early and so go without the Transition overlay, while the cases that
 * break out of the switch get it as their last component.
 */
#include "app/screen_table.h"

#include "app/startup_screens.h"
#include "app/transition.h"
#include "screens/chooser/chooser_screen.h"
#include "screens/editor/editor_fields.h"
#include "screens/editor/editor_screen.h"
#include "screens/end_room_click.h"
#include "screens/home/home_screen.h"
#include "screens/preview/preview_screen.h"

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
      add_home_screen(*s, ctx);
      s->add<EndRoomClick>(ctx.audio);
      break;
    case ScreenId::Choise_Tamplate:
      s = make(id, 720, 1280);
      add_template_chooser(*s, ctx);
      s->add<EndRoomClick>(ctx.audio);
      break;
    case ScreenId::get_info_personality:
    case ScreenId::get_info_links:
    case ScreenId::get_info_graduality:
    case ScreenId::get_info_experiance:
    case ScreenId::get_info_skills:
      s = make(id, 720, 1280);
      // The result is dereferenced, so editor_page_of() has to know each of these five ids; a new
      // page id needs an entry there too.
      add_editor_page(*s, ctx, *editor_page_of(id));
      break;
    case ScreenId::Rm_Tamplate:
      s = make_preview_screen(ctx);  // 2480 x 4408 with the view {0, 0, 2480, 4408}
      s->add<EndRoomClick>(ctx.audio);
      break;
    // kCount is no real screen: it yields an empty home screen, without components or overlay.
    case ScreenId::kCount:
      return make(ScreenId::Rm_MainMenu, 720, 1280);
  }
  // Every screen a slide can lead to runs the overlay, drawn over everything else.
  s->add<Transition>(ctx);
  return s;
}

}  // namespace resumaro
