/*
 * Turns the outcome of a page layout into lookups and into wording for notices. The report itself
 * comes from lay_out_page(), which is handed the canvas, while add_hidden_fields() appends to a
 * report the filled fields its template has no item for. The remaining functions only read a
 * report, an entry or a record name and build text from it, so they keep no state.
 */
#include "render/fit_report.h"

#include <cmath>
#include <cstdio>

#include "document/save_schema.h"
#include "render/page_layout.h"
#include "render/template_layouts.h"

namespace resumaro {

const FitEntry* FitReport::find(std::string_view field) const {
  // Labels are passed over because their `field` holds printed text, which could equal a record
  // name. The returned pointer leads into `fitted`, so it lasts only until that vector changes.
  for (const FitEntry& e : fitted)
    if (!e.label && e.field == field) return &e;
  return nullptr;
}

bool FitReport::hides(std::string_view field) const {
  for (const std::string& h : hidden)
    if (h == field) return true;
  return false;
}

bool template_shows_field(int tamplate, std::string_view field) {
  for (const DrawItem& item : template_layout(tamplate))
    if ((item.field && record_name(item.field) == field) ||
        (item.field2 && record_name(item.field2) == field))
      return true;
  return false;
}

FitReport fit_report(Canvas& canvas, const CvRecord& cv, int tamplate) {
  return lay_out_page(canvas, cv, tamplate).report;
}

// Walking kSaveKeys gives the names in save-file order. Nothing checks for duplicates, so a second
// call on the same report would list the hidden names again.
void add_hidden_fields(FitReport& report, const CvRecord& cv, int tamplate) {
  for (const SaveKey& k : kSaveKeys) {
    // A key whose field is not a string gives null here and is skipped; for the rest, `cv.**f`
    // reads the member pointer first, then the field.
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f || (cv.**f).empty()) continue;
    if (!template_shows_field(tamplate, k.key)) report.hidden.emplace_back(k.key);
  }
}

namespace {

struct Word {
  std::string_view key;
  const char* title;
};
constexpr Word kWords[] = {
    {"Date", "Year"},         {"Position", "Position"},   {"Place", "Place"},
    {"Achievement", "Achievement"}, {"University", "University"}, {"Degree", "Degree"},
    {"Specialization", "Specialization"}, {"Name", "Name"}, {"Phone", "Phone"},
    {"Mail", "Mail"},
};

}  // namespace

std::string field_title(std::string_view field) {
  // Numbered fields of a section: EX_<word>_n (job n), ED_<word>_n (school n), R_<word>_n
  // (referee n), S_Skill_n.
  auto numbered = [&](std::string_view prefix, const char* whose) -> std::string {
    // Splitting at the last underscore turns "EX_Date_2" into "Date" and "2", which gives "Year
    // (job 2)".
    std::string_view rest = field.substr(prefix.size());
    size_t us = rest.rfind('_');
    if (us == std::string_view::npos) return {};
    std::string_view word = rest.substr(0, us), n = rest.substr(us + 1);
    for (const Word& w : kWords)
      if (w.key == word) return std::string(w.title) + " (" + whose + " " + std::string(n) + ")";
    return {};
  };
  std::string t;
  if (field.starts_with("EX_")) t = numbered("EX_", "job");
  else if (field.starts_with("ED_")) t = numbered("ED_", "school");
  else if (field.starts_with("R_")) t = numbered("R_", "referee");
  else if (field.starts_with("S_Skill_")) t = "Skill " + std::string(field.substr(8));
  else if (field == "P_Adress") t = "Address";
  else if (field.starts_with("P_") || field.starts_with("L_")) t = std::string(field.substr(2));
  // Still empty for a word not in kWords or a missing number, so "EX_Other_1" comes back
  // unchanged.
  if (!t.empty()) return t;
  return std::string(field);
}

std::string field_title(const FitEntry& entry) {
  return entry.label ? entry.field : field_title(std::string_view(entry.field));
}

std::string describe(const FitEntry& entry) {
  std::string s = entry.label ? "label \"" + entry.field + "\"" : entry.field;
  char pct[32];
  std::snprintf(pct, sizeof pct, "%d %%", int(std::lround(entry.share * 100)));
  switch (entry.action) {
    case FitAction::Shrunk:
      return s + ": shrunk to " + pct;
    case FitAction::Cut:
      s += entry.lines_drawn > 0 ? ": cut after " + std::to_string(entry.lines_drawn) +
                                       (entry.lines_drawn == 1 ? " line" : " lines")
                                 : std::string(": cut at an ellipsis");
      // A text both cut and shrunk tells both: 3 lines at share 0.87 read "cut after 3 lines (at
      // 87 %)".
      if (entry.share < 1) s += std::string(" (at ") + pct + ")";
      return s;
    case FitAction::LeftOut:
      return s + ": left out (no room)";
  }
  return s;
}

std::string describe_hidden(std::string_view field) {
  return std::string(field) + ": not shown by this template";
}

}  // namespace resumaro

namespace resumaro {

std::string describe_moved(std::string_view field) {
  return std::string(field) + ": continues on page 2";
}

std::string describe_pages(const FitReport& report) {
  // Tested before the page count, which would otherwise say only how many pages the CV runs to.
  if (report.past_last_page)
    return "needs more than 2 pages: page 2 ends with what fits, the rest is left out";
  if (report.pages > 1) return "runs to " + std::to_string(report.pages) + " pages";
  return {};
}

}  // namespace resumaro
