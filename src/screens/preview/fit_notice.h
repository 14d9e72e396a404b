// The preview's fit notice: a strip between the page and the toolbar saying which texts this
// template does not show as typed ("2 texts do not fit this template: ..."), in one or two lines;
// a click on it (or Ctrl+E) opens the editor page of the first named field, with that field lit.
// Ctrl+E with no notice is the Edit button. A CV that runs to two pages is said on the strip's
// first line ("Your CV runs to 2 pages"), calmly when nothing is cut: then the strip has no cue
// and a click on it does nothing. After a change of template the preview also says,
// once, in a message, what the new template cuts and which typed fields it does not show.
//
// The report is the one page 1's renderer made when it laid the page out to draw it (the notice
// never lays the page out itself), kept by the app per text revision and template. The
// strip stays out of the slot thumbnail (the screen's top 1010 rows) and is not shown while the
// export panel is open or an export runs.
#pragma once

#include <string>
#include <vector>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_screen.h"

namespace resumaro {

class FitNotice final : public Component {
 public:
  // The strip, in canvas units: under the page at zoom 1, above the toolbar's buttons.
  static constexpr RectF kStrip{10, 1012, 700, 74};
  static constexpr int kMaxLines = 2;

  FitNotice(AppContext& ctx, PreviewScreen& screen) : ctx_(ctx), screen_(screen) { depth = 150; }
  void on_create() override;
  void on_step() override;
  bool wants_frames() const override { return !reported_; }
  void on_draw(Canvas& canvas) override;
  std::optional<RectF> hit_area() const override;
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_release_anywhere(const Touch& t) override;
  void on_key(const InputEvent& e) override;

  // The notice as shown, line by line (none when there is nothing to say or the report is not
  // in yet); whether it shows now; and whether it speaks of texts that do not fit (a click then
  // opens the editor).
  const std::vector<std::string>& lines() const { return lines_; }
  bool shown() const;
  bool speaks_of_fit() const { return fault_; }
  // The report has been taken (the lines above are final).
  bool has_report() const { return reported_; }

 private:
  void take_report(const FitReport& report);
  void open_editor();

  AppContext& ctx_;
  PreviewScreen& screen_;
  bool reported_ = false;
  int template_before_ = 0;  // the template before a change made from this preview's toolbar
  std::vector<std::string> lines_;
  bool fault_ = false;
  std::optional<EditorSpot> spot_;
  int held_by_ = -1;
};

}  // namespace resumaro
