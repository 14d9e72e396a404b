// Where a line may break inside a run of text that has no space: Unicode line breaking (UAX #14,
// ICU's rules and dictionaries) tailored so that scripts written with spaces between words still
// break only at spaces.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace resumaro {

// True for a code point of a script written without spaces between words: Han, Hiragana,
// Katakana, Bopomofo and Yi; the scripts that need a dictionary to find words (Thai, Lao,
// Khmer, Myanmar and the like); and the wide punctuation and symbols that go with them ("。",
// "、", "「", full-width forms), emoji excepted. Hangul is not among them: Korean puts spaces
// between words and breaks there.
bool written_without_spaces(char32_t cp);

// Byte offsets in valid UTF-8 `paragraph` (one line of text, no "\n") where a line may begin
// although no space comes before it: where the Unicode rules allow a break and a character on
// either side is written without spaces. Chinese and Japanese thus break between characters
// (never before "。" or "、", nor after "「"), Thai between words, and a Latin word next to an
// ideograph parts from it; between two characters of spaced scripts there is none, so "e-mail"
// or "www.example.com" never part. Ascending; neither 0 nor the paragraph's size.
//
// Each thread breaks with its own iterator, made on its first call from one rule set built for
// the process.
std::vector<size_t> breaks_between_characters(std::string_view paragraph);

}  // namespace resumaro
