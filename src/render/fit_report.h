// What a page could not show as typed: the fit report. The layout returns it with the page, and
// every caller that tells the user (editor, preview, export, import, resumaro-render) asks the one
// function below, so they all speak of the same fields.
//
// Two parts:
//   fitted  - texts the page draws other than as typed: smaller than the template's size, cut
//             (ellipsis, lines dropped) or left out for want of room. Fields and the template's
//             own printed labels.
//   hidden  - fields holding text that this template has no place for at all (hidden by
//             design: another template shows them).
// Besides, the pages the CV runs to and the fields that continue on the second page (`moved`):
// a CV on two pages is drawn whole at the table's sizes, so moving is not a fault.
// A text drawn whole at the template's size, including a table's own width fallback (a long
// name in the smaller of its two fonts), is not in the report.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

enum class FitAction : uint8_t {
  Shrunk,   // drawn whole, in a smaller size than the table's (`share` says how much)
  Cut,      // drawn in part: the lines the place allows, the last ending in an ellipsis
  LeftOut,  // not drawn: its column had no room left for its entry (a later page may take it)
};

struct FitEntry {
  // The field's name as the record and the save file's keys name it ("EX_Achievement_1"); for a
  // template's own printed label (`label` set), the label's text.
  std::string field;
  bool label = false;
  FitAction action = FitAction::Cut;
  // Drawn size / table size (1 for a text left out). A cut text may also be shrunk: it is
  // reported once, as Cut, with its share.
  float share = 1;
  // Cut: lines drawn (0 when the text is one line cut at an ellipsis).
  int lines_drawn = 0;
};

struct FitReport {
  std::vector<FitEntry> fitted;     // in drawing order, one entry per field or label
  std::vector<std::string> hidden;  // record names, in save-file order
  // The pages the CV runs to in this template (1, or 2 when its columns continue on a second).
  int pages = 1;
  // Record names of the fields drawn on page 2, in drawing order.
  std::vector<std::string> moved;
  // Page 2 was full too: the CV would need a third page, and what did not fit is left out.
  bool past_last_page = false;
  // Part one only: the notices speak of hidden fields only where they say so.
  bool empty() const { return fitted.empty(); }
  const FitEntry* find(std::string_view field) const;
  bool names(std::string_view field) const { return find(field) != nullptr; }
  bool hides(std::string_view field) const;
};

// The report of `cv` on template `tamplate` (1-10; others clamped), measured with `canvas`'s
// fonts (any canvas: the report depends on text widths only, not on what the canvas shows).
// Equals what PageRenderer::fit_report() gives for the same record and template.
FitReport fit_report(Canvas& canvas, const CvRecord& cv, int tamplate);

// The record fields template `tamplate` can draw at all (whatever the CV holds), by record name.
// The editor's "Not available for this template" notice must agree with this.
bool template_shows_field(int tamplate, std::string_view field);

// A short name for the user: "Year (job 1)", "Mail (referee 2)", "Name", "Skill 4". For a label
// entry, its text. Unknown names come back as they are.
std::string field_title(const FitEntry& entry);
std::string field_title(std::string_view field);

// One line for a log or a tool: the record name first, then what happened, e.g.
// "EX_Achievement_1: cut after 3 lines", "ED_Date_1: shrunk to 87 %", "R_Name_2: left out (no
// room)", and for part two "R_Mail_1: not shown by this template".
std::string describe(const FitEntry& entry);
std::string describe_hidden(std::string_view field);
// For a CV on two pages: "EX_Position_3: continues on page 2".
std::string describe_moved(std::string_view field);
// One line on the pages, or "" for a CV on one page: "runs to 2 pages", and, when page 2 was
// full too, "needs more than 2 pages: page 2 ends with what fits, the rest is left out".
std::string describe_pages(const FitReport& report);

}  // namespace resumaro
