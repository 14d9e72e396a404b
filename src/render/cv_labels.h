// The templates' printed labels in the CV's language: headings, captions, the personal skills'
// names and the gender. Each label is looked up by the English text the template tables print
// (their key), exactly as printed there (case, spaces, colons); what a page draws for it comes
// from the language's table. The layout keeps working with the key (which heading heads which
// fields, what the fit report names), so a translation never changes what a heading means.
#pragma once

#include <optional>
#include <string_view>

#include "document/cv_language.h"

namespace resumaro {

// The label printed for `key` in `language`: its entry in the language's table; the key itself
// for English and for a text no table knows (a template's label added before its translations).
std::string_view cv_label(CvLanguage language, std::string_view key);
// The entry of `key` in `language`'s table, when it has one (English has none: it prints keys).
std::optional<std::string_view> find_cv_label(CvLanguage language, std::string_view key);

}  // namespace resumaro
