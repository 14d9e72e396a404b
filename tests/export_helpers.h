// Helpers shared by the toolbar and export scenario tests: the sample CV open on the preview,
// touches on toolbar controls where they stand, and answers to the export's name prompt.
#pragma once

#include <chrono>
#include <thread>

#include "app_driver.h"
#include "render/sample_cv.h"
#include "screens/preview/export_button.h"
#include "screens/preview/preview_screen.h"
#include "screens/preview/toolbar.h"

namespace resumaro::testing {

inline PreviewScreen& preview(AppDriver& d) {
  return dynamic_cast<PreviewScreen&>(d.app().engine().screen());
}

// The sample CV in slot 1 on the preview (no save file unless `saved`), the slide over.
inline PreviewScreen& open_sample_preview(AppDriver& d, int tamplate = 3, bool saved = false) {
  d.to_home();
  d.cv() = sample_cv();
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = tamplate;
  if (saved) d.app().context().slots.Save(d.cv(), d.state());
  d.app().go_to(ScreenId::Rm_Tamplate);
  EXPECT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(30);
  return preview(d);
}

// The canvas rectangle where control `c` stands now.
inline RectF canvas_rect(AppDriver& d, ToolbarControl c) {
  return toolbar_canvas_rect(toolbar_row(c), preview(d).state());
}

inline void tap_control(AppDriver& d, ToolbarControl c) {
  RectF r = canvas_rect(d, c);
  d.tap(r.x + r.w / 2, r.y + r.h / 2);
}

// The export button of `c` while the panel is open, or null.
inline ExportButton* export_button(AppDriver& d, ToolbarControl c) {
  for (auto& comp : d.app().engine().screen().components())
    if (auto* b = dynamic_cast<ExportButton*>(comp.get()); b && b->control() == c) return b;
  return nullptr;
}

// The text-input dialog on top, or null.
inline const AppDialogs::TextEntry* open_prompt(AppDriver& d) {
  const AppDialogs& dialogs = d.app().dialogs();
  return dialogs.is_open() && dialogs.top().entry ? &*dialogs.top().entry : nullptr;
}

// Answers the open name prompt as a user would, with the next frame: the offered name erased,
// `text` typed, Enter; or Escape to cancel.
inline void type_name(AppDriver& d, const std::string& text) {
  const AppDialogs::TextEntry* entry = open_prompt(d);
  ASSERT_NE(entry, nullptr);
  for (size_t i = 0; i < entry->line.text().size(); ++i) d.key(KeyCode::Backspace);
  d.type_text(text);
  d.key(KeyCode::Enter);
}
inline void cancel_name(AppDriver& d) {
  ASSERT_NE(open_prompt(d), nullptr);
  d.key(KeyCode::Escape);
}

// Runs frames until the export has ended (Pause back to 0); the worker gets real time.
inline bool run_until_export_ends(AppDriver& d, int limit = 2000) {
  for (int i = 0; i < limit; ++i) {
    if (preview(d).state().Pause == 0) return true;
    d.run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return preview(d).state().Pause == 0;
}

// Closes every dialog left open (the message after an export).
inline void dismiss_dialogs(AppDriver& d) {
  for (int i = 0; i < 10 && d.app().dialogs().is_open(); ++i) {
    d.key(KeyCode::Escape);
    d.run();
  }
}

// A whole gallery export from the open panel, answered with `name`; true when it ended.
inline bool gallery_export(AppDriver& d, const std::string& name) {
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
  type_name(d, name);
  bool ended = run_until_export_ends(d);
  dismiss_dialogs(d);
  return ended;
}

}  // namespace resumaro::testing
