/*
 * Keeps fit reports per template and turns a report into the messages and the editor position
 * shown to the user. A kept report counts only while the hash of the CV's texts and language
 * matches: get and remember empty the cache when it does not, while known just returns null. The
 * message functions work from the report they are given, and an empty string from a notice means
 * there is nothing to tell.
 */
#include "screens/fit_notices.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <variant>

#include "document/save_schema.h"
#include "screens/editor/editor_fields.h"

namespace resumaro {

namespace {

// Templates are numbered 1 to this; template_change_text asks each of them whether it shows a
// hidden field.
constexpr int kTemplates = 10;
// Groups of hidden fields named in a template change message before "and N more".
constexpr size_t kHiddenGroups = 4;

// Takes the half-open range from..to, so the caller must keep `to` within parts.size().
std::string joined(const std::vector<std::string>& parts, size_t from, size_t to) {
  std::string s;
  for (size_t i = from; i < to; ++i) s += (i > from ? ", " : "") + parts[i];
  return s;
}

// "Year (job 1), Place (job 2)" or "…, Place (job 2) and 3 more".
std::string named_list(const std::vector<std::string>& titles, size_t named) {
  // At least one title is named even when 0 is asked for. With 5 titles and named 3, three are
  // listed and "and 2 more" follows.
  named = std::max<size_t>(1, named);
  if (titles.size() <= named) return joined(titles, 0, titles.size());
  return joined(titles, 0, named) + " and " + std::to_string(titles.size() - named) + " more";
}

std::string texts(size_t n) { return std::to_string(n) + (n == 1 ? " text" : " texts"); }

}  // namespace

uint64_t text_revision(const CvRecord& cv) {
  // FNV-1a over every text field, each ended by a byte no UTF-8 text holds.
  uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&](unsigned char c) { h = (h ^ c) * 0x100000001b3ull; };
  for (const SaveKey& k : kSaveKeys) {
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f) continue;
    for (char c : cv.**f) mix(static_cast<unsigned char>(c));
    // Without the end byte, "ab" followed by "c" would hash the same as "a" followed by "bc", and
    // moving text between neighbouring fields would go unnoticed.
    mix(0xFF);
  }
  // The labels' language changes what the page prints as much as a text does.
  mix(static_cast<unsigned char>(cv.language));
  return h;
}

const FitReport* FitReports::known(const CvRecord& cv, int tamplate) const {
  // Testing for an empty cache first saves hashing every text when there is nothing to find.
  if (known_.empty() || text_revision(cv) != revision_) return nullptr;
  for (const Known& k : known_)
    if (k.tamplate == tamplate) return &k.report;
  return nullptr;
}

const FitReport& FitReports::get(Canvas& canvas, const CvRecord& cv, int tamplate) {
  uint64_t revision = text_revision(cv);
  if (revision != revision_) {
    // All kept reports belong to one revision, so a single changed text drops those of every
    // template.
    known_.clear();
    revision_ = revision;
  }
  for (const Known& k : known_)
    if (k.tamplate == tamplate) return k.report;
  // Adding an entry can move the vector's storage, so a reference returned earlier must not be
  // used after a later get or remember.
  known_.push_back(Known{tamplate, fit_report(canvas, cv, tamplate)});
  return known_.back().report;
}

const FitReport& FitReports::remember(const CvRecord& cv, int tamplate, FitReport report) {
  uint64_t revision = text_revision(cv);
  if (revision != revision_) {
    known_.clear();
    revision_ = revision;
  }
  // A template already kept has its report replaced in place, so there is never a second entry for
  // it.
  for (Known& k : known_)
    if (k.tamplate == tamplate) return k.report = std::move(report);
  known_.push_back(Known{tamplate, std::move(report)});
  return known_.back().report;
}

std::vector<std::string> fitted_titles(const FitReport& report) {
  std::vector<std::string> titles;
  for (const FitEntry& e : report.fitted) {
    std::string t = field_title(e);
    // Several entries can yield the same title; only the first is kept, so the counts in the
    // messages are of distinct titles.
    if (std::find(titles.begin(), titles.end(), t) == titles.end()) titles.push_back(std::move(t));
  }
  return titles;
}

std::string fit_notice_text(const FitReport& report, size_t named) {
  std::vector<std::string> titles = fitted_titles(report);
  if (titles.empty()) return "";
  return texts(titles.size()) + (titles.size() == 1 ? " does" : " do") +
         " not fit this template: " + named_list(titles, named);
}

std::string pages_notice_text(const FitReport& report) {
  // Only a count of exactly 2 gives a notice.
  return report.pages == 2 ? "Your CV runs to 2 pages" : "";
}

std::string template_list(const std::vector<int>& templates) {
  if (templates.empty()) return "no template";
  std::string s = templates.size() == 1 ? "template " : "templates ";
  // Each pass consumes one run of consecutive numbers, i to j. For 3, 4, 5, 6, 8, 9 the first run
  // spans j - i = 3 and gives "3-6"; the second spans 1 and gives "8, 9". An unsorted list would
  // break the runs.
  for (size_t i = 0; i < templates.size();) {
    size_t j = i;
    while (j + 1 < templates.size() && templates[j + 1] == templates[j] + 1) ++j;
    if (i > 0) s += ", ";
    s += std::to_string(templates[i]);
    // Three or more in a row read as a range; two stay a pair.
    if (j > i) {
      s += j - i >= 2 ? "-" : ", ";
      s += std::to_string(templates[j]);
    }
    i = j + 1;
  }
  return s;
}

std::string template_change_text(int tamplate, const FitReport& report) {
  std::string name = "Template " + std::to_string(tamplate);
  std::vector<std::string> lines;
  std::vector<std::string> titles = fitted_titles(report);
  if (!titles.empty())
    lines.push_back(name + " cuts " + texts(titles.size()) + ": " + named_list(titles, kNoticeNamed) +
                    ".");
  if (!report.hidden.empty()) {
    // Fields shown by the same templates go together, in the order they first come.
    std::vector<std::pair<std::vector<int>, std::vector<std::string>>> groups;
    for (const std::string& field : report.hidden) {
      std::vector<int> showing;
      for (int t = 1; t <= kTemplates; ++t)
        if (t != tamplate && template_shows_field(t, field)) showing.push_back(t);
      // A linear search over a vector keeps the groups in the order they were first met, which a
      // map keyed by template list would not.
      auto g = std::find_if(groups.begin(), groups.end(),
                            [&](const auto& grp) { return grp.first == showing; });
      if (g == groups.end()) {
        groups.emplace_back(showing, std::vector<std::string>{});
        g = groups.end() - 1;
      }
      g->second.push_back(field_title(field));
    }
    size_t n = report.hidden.size();
    // "It" refers back to the template named in the line about cut texts; without that line the
    // name is given here.
    lines.push_back((titles.empty() ? name : std::string("It")) + " does not show " +
                    std::to_string(n) + (n == 1 ? " typed field:" : " typed fields:"));
    for (size_t i = 0; i < groups.size() && i < kHiddenGroups; ++i) {
      const auto& [showing, fields] = groups[i];
      std::string list = template_list(showing);
      // The list opens a clause after the colon, so "templates 3-6" becomes "Templates 3-6" and
      // "no template" becomes "No template". template_list never returns an empty string, so index
      // 0 exists.
      list[0] = char(std::toupper(static_cast<unsigned char>(list[0])));
      lines.push_back(named_list(fields, kNoticeNamed) + ": " + list +
                      (showing.empty() ? " shows" : showing.size() == 1 ? " shows" : " show") +
                      (fields.size() == 1 ? " it." : " them."));
    }
    if (groups.size() > kHiddenGroups) {
      // Counts the fields in the groups left out, not the groups: two such groups of 2 and 3
      // fields give "And 5 more."
      size_t rest = 0;
      for (size_t i = kHiddenGroups; i < groups.size(); ++i) rest += groups[i].second.size();
      lines.push_back("And " + std::to_string(rest) + " more.");
    }
  }
  std::string text;
  for (const std::string& l : lines) text += (text.empty() ? "" : "\n") + l;
  return text;
}

std::optional<EditorSpot> editor_spot(const FitReport& report) {
  for (const FitEntry& e : report.fitted) {
    // Labels are not typed by the user, so there is no field to open for them.
    if (e.label) continue;
    for (const EditorField& f : editor_fields())
      if (e.field == f.name) return EditorSpot{f.page, e.field};
  }
  // Reached when the report cuts nothing, or when none of the cut entries is a field in
  // editor_fields().
  return std::nullopt;
}

}  // namespace resumaro
