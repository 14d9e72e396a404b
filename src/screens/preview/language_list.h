// The CV's language on the preview toolbar: a button above Template that shows the language the
// page prints in, by its own name ("Deutsch"), and opens the list of all twelve over the page's
// foot. Choosing one sets the CV's language, marks the CV changed and opens the preview anew on
// the pages as they now print (at its first view); a tap
// outside the list or Escape closes it. With the list open the arrow keys move the choice and
// Enter takes it. Hidden while the export panel is open or an export runs.
#pragma once

#include <optional>

#include "document/cv_language.h"
#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_screen.h"

namespace resumaro {

class LanguageList final : public Component {
 public:
  // The list's layout: two columns of six, in the order of kCvLanguages, down each column.
  static constexpr int kRows = 6;

  LanguageList(AppContext& ctx, PreviewScreen& screen);
  std::optional<RectF> hit_area() const override;
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_key(const InputEvent& e) override;
  void on_draw(Canvas& canvas) override;

  bool open() const { return open_; }
  // World rectangles this frame: the button, the list, and the list's entry for `language`.
  RectF button_rect() const;
  RectF list_rect() const;
  RectF entry_rect(CvLanguage language) const;

 private:
  bool usable() const;
  void choose(CvLanguage language);
  void set_open(bool open);

  AppContext& ctx_;
  PreviewScreen& screen_;
  bool open_ = false;
  bool pressed_ = false;  // a touch went down on the button or the list
  CvLanguage marked_{};   // the entry the arrow keys have reached
};

// The list of `screen` when it has one that is open (the toolbar leaves Escape to it).
bool language_list_open(Screen& screen);

}  // namespace resumaro
