// What the screens tell the user about the fit report (render/fit_report.h): the preview's
// notice, the export prompt's warning and the message after a change of template, all made from
// one report; the reports themselves, kept per (text revision, template) so that a screen asking
// again does not lay the page out again; and what one screen hands the next (the template before
// a change, the field the editor opens at).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/fit_report.h"

namespace resumaro {

// Changes whenever any text field of the record or its language changes (a hash of them all):
// the report depends on what the page prints alone.
uint64_t text_revision(const CvRecord& cv);

// The reports of the record's latest texts, one per template asked for.
class FitReports {
 public:
  // The report of `cv` on `tamplate`, laid out with `canvas` unless already known.
  const FitReport& get(Canvas& canvas, const CvRecord& cv, int tamplate);
  // The report if known, else null.
  const FitReport* known(const CvRecord& cv, int tamplate) const;
  // Keeps `report`, made elsewhere from `cv`'s present texts on `tamplate` (a page renderer's
  // layout), so that no one lays the page out again for it.
  const FitReport& remember(const CvRecord& cv, int tamplate, FitReport report);

 private:
  struct Known {
    int tamplate;
    FitReport report;
  };
  uint64_t revision_ = 0;
  std::vector<Known> known_;  // all of revision_
};

// Named texts in a notice before the rest become "and N more".
inline constexpr size_t kNoticeNamed = 3;

// The titles the report's first part names, once each, in its order.
std::vector<std::string> fitted_titles(const FitReport& report);

// "2 texts do not fit this template: Year (job 3), University (school 1)"; past `named` titles,
// "…, Place (job 2) and 4 more". "" when the first part is empty.
std::string fit_notice_text(const FitReport& report, size_t named = kNoticeNamed);

// "Your CV runs to 2 pages" for a report of two pages (not a fault: nothing is cut by it); "" for
// one page.
std::string pages_notice_text(const FitReport& report);

// The message after the template changed to `tamplate`: which texts it cuts (first part), which
// typed fields it does not show (second part) and which templates show them. "" when the report
// has nothing to say in either part.
std::string template_change_text(int tamplate, const FitReport& report);

// "template 8", "templates 3-6, 8, 9"; "no template" for an empty list. Numbers in order.
std::string template_list(const std::vector<int>& templates);

// Where the editor opens for the report: the page (1-5) of the first field of the first part that
// an editor page holds, and that field's record name. None when no named field is on a page
// (only labels, or fields the template draws on its own).
struct EditorSpot {
  int page = 1;
  std::string field;
};
std::optional<EditorSpot> editor_spot(const FitReport& report);

// What one screen leaves for the next; owned by the app.
struct FitNotices {
  FitReports reports;
  // The template shown when the preview's Template button was used (0: none since): the preview
  // that opens next tells what the new template cuts and hides.
  int template_before_change = 0;
  // The field the next editor page lights when it opens ("": none).
  std::string spotlight;
};

}  // namespace resumaro
