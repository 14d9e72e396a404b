/*
 * Walks the paragraph's code points by their ICU direction class and returns at the first strong
 * one outside every isolate.
 */
#include "text/text_direction.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace resumaro {

bool starts_right_to_left(std::string_view paragraph) {
  const auto* s = reinterpret_cast<const uint8_t*>(paragraph.data());
  const int32_t n = int32_t(paragraph.size());
  int isolates = 0;
  for (int32_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      // ASCII letters are the only strong characters below U+0080.
      char c = char(s[i++]);
      if (isolates == 0 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
      continue;
    }
    UChar32 c;
    U8_NEXT(s, i, n, c);
    // A broken sequence decodes as negative and decides nothing; U8_NEXT has already moved `i`
    // past it.
    if (c < 0) continue;
    switch (u_charDirection(c)) {
      case U_LEFT_TO_RIGHT_ISOLATE:
      case U_RIGHT_TO_LEFT_ISOLATE:
      case U_FIRST_STRONG_ISOLATE:
        ++isolates;
        break;
      case U_POP_DIRECTIONAL_ISOLATE:
        // A closer without an opener must not take the count below zero, or the letters after it
        // would no longer count as outside.
        if (isolates > 0) --isolates;
        break;
      case U_LEFT_TO_RIGHT:
        if (isolates == 0) return false;
        break;
      case U_RIGHT_TO_LEFT:
      case U_RIGHT_TO_LEFT_ARABIC:
        if (isolates == 0) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace resumaro
