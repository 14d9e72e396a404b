/*
 * Builds one editor page by adding its components to the screen. The answer handler and the field
 * controls share one EditorSession, and the three menu buttons and the menu keeper share one
 * ExitWait. Pages 1 and 5 get extra controls of their own.
 */
#include "screens/editor/editor_screen.h"

#include <memory>

#include "screens/editor/answer_handler.h"
#include "screens/editor/editor_backdrop.h"
#include "screens/editor/editor_menu.h"
#include "screens/editor/field_control.h"
#include "screens/editor/notice_layer.h"
#include "screens/editor/page_icons.h"
#include "screens/editor/skill_controls.h"
#include "screens/photo/photo_controls.h"

namespace resumaro {

void add_editor_page(Screen& screen, AppContext& ctx, int page) {
  auto session = std::make_shared<EditorSession>(page);
  screen.background = rgb(0x1D3557);
  screen.add<EditorBackdrop>(ctx, page);
  screen.add<NoticeLayer>(ctx, page);
  screen.add<AnswerHandler>(ctx, session);
  // Each control keeps a reference to its field, not a copy, so the entries must outlive the
  // screen.
  for (const EditorField& f : page_fields(page)) screen.add<FieldControl>(ctx, session, f);
  if (page == 1) {
    auto& male = screen.add<GenderMarker>(ctx, 1);
    auto& female = screen.add<GenderMarker>(ctx, 2);
    male.other = &female;
    female.other = &male;
    add_photo_controls(screen, ctx);
  }
  if (page == 5) {
    for (const LevelBarSpec& bar : level_bars()) screen.add<LevelBar>(ctx, bar);
    // Toggles are numbered from 1 in table order, so reordering hobby_toggles() renumbers them.
    int hobby = 1;
    for (const HobbySpec& h : hobby_toggles()) screen.add<HobbyToggle>(ctx, h, hobby++);
  }
  for (int n = 1; n <= kEditorPages; ++n) screen.add<PageIcon>(ctx, n, page);
  auto exit_wait = std::make_shared<ExitWait>();
  screen.add<MenuButton>(ctx, MenuAction::Exit, exit_wait);
  screen.add<MenuButton>(ctx, MenuAction::Preview, exit_wait);
  screen.add<MenuButton>(ctx, MenuAction::Save, exit_wait);
  screen.add<EditorMenuKeeper>(ctx, exit_wait);
}

}  // namespace resumaro
