/*
 * Turns a language into its tag and own name, and a tag back into a language, through one table
 * indexed by the enum's value. Parsing cuts a tag into lower-cased subtags and matches the first
 * against the table; Chinese is settled before that, by script or region.
 */
#include "document/cv_language.h"

#include <cctype>
#include <string>

namespace resumaro {

namespace {

struct LanguageNames {
  std::string_view tag;
  std::string_view own_name;
};

// In CvLanguage order.
constexpr LanguageNames kNames[] = {
    {"en", "English"},   {"de", "Deutsch"},  {"fr", "Français"},   {"es", "Español"},
    {"pt", "Português"}, {"it", "Italiano"}, {"nl", "Nederlands"}, {"pl", "Polski"},
    {"tr", "Türkçe"},    {"ru", "Русский"},  {"ar", "العربية"},    {"zh-Hans", "中文（简体）"},
};
// Catches a missing row, but not rows out of order.
static_assert(std::size(kNames) == kCvLanguages.size());

const LanguageNames& names_of(CvLanguage language) {
  size_t i = size_t(language);
  // A value past the table reads as row 0, English.
  return kNames[i < std::size(kNames) ? i : 0];
}

// The tag's subtags, lower-cased, split at '-' or '_'.
std::array<std::string, 3> subtags(std::string_view tag) {
  std::array<std::string, 3> parts;
  size_t n = 0;
  for (char c : tag) {
    if (c == '-' || c == '_') {
      // Only three subtags fit, so a third separator ends the scan.
      if (++n == parts.size()) break;
      continue;
    }
    parts[n] += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return parts;
}

}  // namespace

std::string_view language_tag(CvLanguage language) { return names_of(language).tag; }

std::string_view native_name(CvLanguage language) { return names_of(language).own_name; }

bool right_to_left(CvLanguage language) { return language == CvLanguage::Arabic; }

std::optional<CvLanguage> language_from_tag(std::string_view tag) {
  const std::array<std::string, 3> p = subtags(tag);
  if (p[0] == "zh") {
    // Traditional characters: by script, or by the regions that write them.
    if (p[1] == "hans") return CvLanguage::ChineseSimplified;
    // An explicit "hans" has already won: "zh-Hans-HK" is simplified, "zh-HK" gives nothing.
    for (size_t i = 1; i < p.size(); ++i)
      if (p[i] == "hant" || p[i] == "tw" || p[i] == "hk" || p[i] == "mo") return std::nullopt;
    return CvLanguage::ChineseSimplified;
  }
  // "pt_BR" matches by its "pt"; an empty tag matches no row.
  for (CvLanguage l : kCvLanguages)
    if (l != CvLanguage::ChineseSimplified && p[0] == language_tag(l)) return l;
  return std::nullopt;
}

}  // namespace resumaro
