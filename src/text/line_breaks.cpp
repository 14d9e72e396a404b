#include "text/line_breaks.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <memory>
#include <mutex>

namespace resumaro {

namespace {

// The rule set, built once: building reads ICU's data and compiles the rules; cloning it is cheap.
const icu::BreakIterator* line_rules() {
  static const std::unique_ptr<icu::BreakIterator> rules = [] {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(
        icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status)) it.reset();
    return it;
  }();
  return rules.get();
}

// This thread's iterator (null when ICU has no line rules: then only spaces break).
icu::BreakIterator* thread_iterator() {
  thread_local const std::unique_ptr<icu::BreakIterator> mine = [] {
    static std::mutex cloning;
    std::lock_guard lock(cloning);
    const icu::BreakIterator* rules = line_rules();
    return std::unique_ptr<icu::BreakIterator>(rules ? rules->clone() : nullptr);
  }();
  return mine.get();
}

UChar32 code_point_at(std::string_view s, size_t pos) {
  int32_t i = int32_t(pos);
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, int32_t(s.size()), c);
  return c;
}

UChar32 code_point_before(std::string_view s, size_t pos) {
  int32_t i = int32_t(pos);
  UChar32 c;
  U8_PREV(reinterpret_cast<const uint8_t*>(s.data()), 0, i, c);
  return c;
}

}  // namespace

bool written_without_spaces(char32_t cp) {
  const UChar32 c = UChar32(cp);
  if (u_getIntPropertyValue(c, UCHAR_LINE_BREAK) == U_LB_COMPLEX_CONTEXT) return true;
  UErrorCode status = U_ZERO_ERROR;
  switch (uscript_getScript(c, &status)) {
    case USCRIPT_HAN:
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
    case USCRIPT_BOPOMOFO:
    case USCRIPT_YI:
      return true;
    case USCRIPT_COMMON:
    case USCRIPT_INHERITED:
      break;
    default:
      return false;
  }
  // Punctuation and symbols shared by the scripts: the wide ones belong to East Asian text.
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  if (width != U_EA_WIDE && width != U_EA_FULLWIDTH) return false;
  return !u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) &&
         !u_hasBinaryProperty(c, UCHAR_EMOJI_COMPONENT);
}

std::vector<size_t> breaks_between_characters(std::string_view paragraph) {
  std::vector<size_t> out;
  // Text of spaced scripts alone has none: the common case asks nothing of ICU.
  bool any = false;
  for (size_t i = 0; i < paragraph.size() && !any;) {
    if (uint8_t(paragraph[i]) < 0x80) {
      ++i;
      continue;
    }
    int32_t at = int32_t(i);
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(paragraph.data()), at, int32_t(paragraph.size()), c);
    any = c >= 0 && written_without_spaces(char32_t(c));
    i = size_t(at);
  }
  if (!any) return out;

  icu::BreakIterator* it = thread_iterator();
  if (!it) return out;
  UErrorCode status = U_ZERO_ERROR;
  UText text = UTEXT_INITIALIZER;
  utext_openUTF8(&text, paragraph.data(), int64_t(paragraph.size()), &status);
  if (U_FAILURE(status)) return out;
  it->setText(&text, status);
  if (U_SUCCESS(status)) {
    for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
      size_t pos = size_t(b);
      if (pos == 0 || pos >= paragraph.size()) continue;
      if (paragraph[pos - 1] == ' ') continue;  // a break at spaces: the wrapper's own
      UChar32 before = code_point_before(paragraph, pos), after = code_point_at(paragraph, pos);
      if ((before >= 0 && written_without_spaces(char32_t(before))) ||
          (after >= 0 && written_without_spaces(char32_t(after))))
        out.push_back(pos);
    }
  }
  // The iterator holds a shallow copy of `text`: it is given a new one before it reads again.
  utext_close(&text);
  return out;
}

}  // namespace resumaro
