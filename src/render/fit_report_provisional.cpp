// A stand-in for the fit report until the flowing layout computes it: hidden fields are the
// typed ones no item of the template's layout draws; a text is reported cut when no page could
// hold it (longer than kLongBytes, or wider than kWideWidth on one line in its item's font).
// Good enough for the notices that speak of the report; replaced by the layout's own.
#include <cmath>
#include <cstdio>
#include <variant>

#include "document/save_schema.h"
#include "render/fit_report.h"
#include "render/template_layouts.h"

namespace resumaro {

namespace {

// Counted in bytes, not characters: a text of 600 still passes, one of 601 is reported.
constexpr size_t kLongBytes = 600;
// In the units of canvas.text_width(), and compared only for items that do not wrap.
constexpr float kWideWidth = 4000;

// Finds the save key by comparing member pointers, so a layout item and a key match when both
// point at the same CvRecord member. The result is empty when no string key does.
std::string_view record_name(TextField f) {
  for (const SaveKey& k : kSaveKeys)
    if (const auto* m = std::get_if<std::string CvRecord::*>(&k.field); m && *m == f) return k.key;
  return {};
}

}  // namespace

const FitEntry* FitReport::find(std::string_view field) const {
  // A label's `field` is its printed text, not a record name, so it must not match here.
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
  // Both fields of an item are tried, as a joined item draws two; the null checks keep an unused
  // one from being looked up.
  for (const DrawItem& item : template_layout(clamp_template(tamplate)))
    if ((item.field && record_name(item.field) == field) ||
        (item.field2 && record_name(item.field2) == field))
      return true;
  return false;
}

// Works in two passes: the layout's items give the cut texts, then the save keys give the hidden
// ones. `pages`, `moved` and `past_last_page` keep their defaults, since no columns are laid out
// here.
FitReport fit_report(Canvas& canvas, const CvRecord& cv, int tamplate) {
  tamplate = clamp_template(tamplate);
  FitReport report;
  for (const DrawItem& item : template_layout(tamplate)) {
    for (TextField f : {item.field, item.field2}) {
      if (!f) continue;
      const std::string& text = cv.*f;
      if (text.empty()) continue;
      std::string_view name = record_name(f);
      // A field drawn by several items gets one entry; until one of them reports it, each further
      // item still tests it in its own font.
      if (report.names(name)) continue;
      // The byte test comes first, so an overlong text is not measured at all.
      bool cut = text.size() > kLongBytes ||
                 (item.wrap_width == 0 && canvas.text_width(item.font, text) > kWideWidth);
      // Share 1 and 0 lines make describe() say "cut at an ellipsis".
      if (cut) report.fitted.push_back(FitEntry{std::string(name), false, FitAction::Cut, 1, 0});
    }
  }
  for (const SaveKey& k : kSaveKeys) {
    // Null for keys that hold something other than a string, which therefore never count as
    // hidden.
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f || (cv.**f).empty()) continue;
    if (!template_shows_field(tamplate, k.key)) report.hidden.emplace_back(k.key);
  }
  return report;
}

std::string field_title(std::string_view field) {
  struct Word {
    std::string_view key, title;
  };
  static constexpr Word kWords[] = {
      {"Date", "Year"},     {"Position", "Position"},   {"Place", "Place"},
      {"Achievement", "Achievement"}, {"University", "University"}, {"Degree", "Degree"},
      {"Specialization", "Specialization"}, {"Name", "Name"}, {"Phone", "Phone"},
      {"Mail", "Mail"}};
  // Expects `field` to start with `prefix`, as the callers below have tested. "R_Mail_2" leaves
  // "Mail_2", split at the last underscore into "Mail" and "2", giving "Mail (referee 2)".
  auto numbered = [&](std::string_view prefix, std::string_view whose) -> std::string {
    std::string_view rest = field.substr(prefix.size());
    size_t us = rest.rfind('_');
    if (us == std::string_view::npos) return {};
    for (const Word& w : kWords)
      if (w.key == rest.substr(0, us))
        return std::string(w.title) + " (" + std::string(whose) + " " +
               std::string(rest.substr(us + 1)) + ")";
    return {};
  };
  // The order of the tests matters: "P_Adress" has to come before the general "P_" case, which
  // would only strip the prefix. "S_Skill_4" loses its first eight characters and becomes "Skill
  // 4".
  std::string t;
  if (field.starts_with("EX_")) t = numbered("EX_", "job");
  else if (field.starts_with("ED_")) t = numbered("ED_", "school");
  else if (field.starts_with("R_")) t = numbered("R_", "referee");
  else if (field.starts_with("S_Skill_")) t = "Skill " + std::string(field.substr(8));
  else if (field == "P_Adress") t = "Address";
  else if (field.starts_with("P_") || field.starts_with("L_")) t = std::string(field.substr(2));
  return t.empty() ? std::string(field) : t;
}

std::string field_title(const FitEntry& entry) {
  return entry.label ? entry.field : field_title(std::string_view(entry.field));
}

std::string describe(const FitEntry& entry) {
  std::string s = entry.label ? "label \"" + entry.field + "\"" : entry.field;
  char pct[16];
  // Rounds to a whole percentage, so a share of 0.874 prints as "87 %".
  std::snprintf(pct, sizeof pct, "%d %%", int(std::lround(entry.share * 100)));
  switch (entry.action) {
    case FitAction::Shrunk:
      return s + ": shrunk to " + pct;
    case FitAction::Cut:
      return s + (entry.lines_drawn > 0
                      ? ": cut after " + std::to_string(entry.lines_drawn) +
                            (entry.lines_drawn == 1 ? " line" : " lines")
                      : std::string(": cut at an ellipsis"));
    case FitAction::LeftOut:
      return s + ": left out (no room)";
  }
  return s;
}

std::string describe_hidden(std::string_view field) {
  return std::string(field) + ": not shown by this template";
}

}  // namespace resumaro
