// Closing the window (its title-bar button, the window manager) is a request the app answers:
// with unsaved changes it asks as Exit does, and only Yes ends the run; with none it ends at once.
#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace resumaro::testing {
namespace {

using WindowClose = EditorTest;

TEST_F(WindowClose, WithUnsavedChangesItAsksAndOnlyYesEndsTheRun) {
  open(1);
  type_into(1, "Ann");
  ASSERT_FALSE(dialog_open());
  ASSERT_EQ(d->state().SaveChang, 1);
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    d->app().request_close();
    d->run(2);
    d->app().request_close();  // a second close while it asks: still one question
    d->run(2);
    ASSERT_EQ(dialog_text(), "Are you sure EXIT without save ?");
    EXPECT_FALSE(d->app().quit_requested());
    d->key(yes ? KeyCode::Enter : KeyCode::Escape);
    d->run(3);
    EXPECT_EQ(d->app().quit_requested(), yes);
    EXPECT_FALSE(dialog_open()) << "one question only";
    EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
    EXPECT_EQ(d->cv().P_Name, "Ann");
  }
}

TEST_F(WindowClose, WithNothingUnsavedItEndsAtOnce) {
  struct Case {
    const char* what;
    bool editor;
  } cases[] = {{"home screen", false}, {"saved CV in the editor", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    if (c.editor) {
      open(2);
      key(KeyCode::S, true);
      d->run(2);
      ASSERT_EQ(d->state().SaveChang, 0);
    }
    d->app().request_close();
    d->run(2);
    EXPECT_TRUE(d->app().quit_requested());
    EXPECT_FALSE(dialog_open());
  }
}

// Asked over an open text dialog, No gives the dialog back with what was typed in it.
TEST_F(WindowClose, NoOverAnOpenTextDialogGivesItBack) {
  open(1);
  d->state().SaveChang = 1;
  tap_field(2);
  d->type_text("Paint");
  d->run();
  d->app().request_close();
  d->run(2);
  ASSERT_EQ(dialog_text(), "Are you sure EXIT without save ?");
  d->key(KeyCode::Escape);
  d->run(2);
  ASSERT_TRUE(dialog_open());
  ASSERT_TRUE(d->app().dialogs().top().entry);
  EXPECT_EQ(d->app().dialogs().top().entry->line.text(), "Paint");
  EXPECT_FALSE(d->app().quit_requested());
}

}  // namespace
}  // namespace resumaro::testing
