// The language a CV is printed in: its headings and labels, and, for a right-to-left language,
// which way its page runs. One value per slot, kept in the slot's save file and its JSON export.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace resumaro {

enum class CvLanguage : unsigned char {
  English,
  German,
  French,
  Spanish,
  Portuguese,
  Italian,
  Dutch,
  Polish,
  Turkish,
  Russian,
  Arabic,
  ChineseSimplified,
};

inline constexpr std::array<CvLanguage, 12> kCvLanguages = {
    CvLanguage::English,    CvLanguage::German,  CvLanguage::French, CvLanguage::Spanish,
    CvLanguage::Portuguese, CvLanguage::Italian, CvLanguage::Dutch,  CvLanguage::Polish,
    CvLanguage::Turkish,    CvLanguage::Russian, CvLanguage::Arabic, CvLanguage::ChineseSimplified};

// The language's BCP 47 tag ("en", "de", "zh-Hans"): what the save file, the JSON export and the
// PDF's document language hold.
std::string_view language_tag(CvLanguage language);
// The language a tag names: the exact tags above, and any tag whose primary language is one of
// the twelve ("de-AT", "pt_BR", "EN"); Chinese only when it is not written in traditional
// characters ("zh", "zh-CN", "zh-Hans-SG", not "zh-TW" or "zh-Hant"). Nothing for others.
std::optional<CvLanguage> language_from_tag(std::string_view tag);
// The language's own name for itself ("Deutsch", "العربية"), as the language list shows it.
std::string_view native_name(CvLanguage language);
// Whether its pages run right to left (mirrored).
bool right_to_left(CvLanguage language);

// The language a new CV starts in: the first of the system's preferred locales (best first, as
// tags like "de_DE" or "pt-BR") that is one of the twelve, else English.
template <class Locales>
CvLanguage language_for_locales(const Locales& locales) {
  for (const auto& locale : locales)
    if (std::optional<CvLanguage> l = language_from_tag(locale)) return *l;
  return CvLanguage::English;
}

}  // namespace resumaro
