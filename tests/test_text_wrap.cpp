// The line breaker of wrapped texts, with one unit of width per byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "text/text_wrap.h"

namespace resumaro {
namespace {

float bytes(std::string_view s) { return float(s.size()); }

struct WrapCase {
  const char* name;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

class WrapLines : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLines, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrap_lines(c.text, c.width, bytes), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WrapLines,
    ::testing::Values(
        WrapCase{"empty_text_has_no_lines", "", 10, {}},
        WrapCase{"fitting_text_is_one_line_as_typed", "  two  words ", 100, {"  two  words "}},
        WrapCase{"greedy_fill", "aa bb cc dd", 5, {"aa bb", "cc dd"}},
        WrapCase{"exactly_the_width_fits", "aaa bb", 6, {"aaa bb"}},
        WrapCase{"one_past_the_width_breaks", "aaa bbb", 6, {"aaa", "bbb"}},
        WrapCase{"break_drops_one_space_of_a_run", "aa   bb", 4, {"aa", "  bb"}},
        WrapCase{"long_word_stands_alone", "a verylongword b", 5, {"a", "verylongword", "b"}},
        WrapCase{"long_first_word_stands_alone", "verylongword a b", 5, {"verylongword", "a b"}},
        WrapCase{"single_long_word", "supercalifragilistic", 3, {"supercalifragilistic"}},
        WrapCase{"line_break_ends_a_line", "ab\ncd ef", 100, {"ab", "cd ef"}},
        WrapCase{"empty_line_between_breaks", "ab\n\ncd", 100, {"ab", "", "cd"}},
        WrapCase{"never_cuts_inside_a_character",
                 "h\xc3\xa9llo w\xc3\xb6rld",
                 6,
                 {"h\xc3\xa9llo", "w\xc3\xb6rld"}},
        WrapCase{"zero_width_puts_each_word_alone", "a b c", 0, {"a", "b", "c"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One unit of width per code point, so the widths below count characters.
float code_points(std::string_view s) {
  float n = 0;
  for (char c : s) n += (uint8_t(c) & 0xC0) != 0x80;
  return n;
}

class WrapScripts : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapScripts, BreaksAsAReaderExpects) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(wrap_lines(c.text, c.width, code_points), c.lines);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapScripts,
    ::testing::Values(
        // Chinese fills each line to the width, one ideograph at a time; the full stop never
        // starts a line, so the ideograph before it goes down with it.
        WrapCase{"chinese_fills_lines", "我爱北京天安门", 3, {"我爱北", "京天安", "门"}},
        WrapCase{"chinese_full_stop_stays", "你好世界。", 4, {"你好世", "界。"}},
        // Japanese alike; the long-vowel mark never starts a line.
        WrapCase{"japanese", "東京タワーに行きました", 4, {"東京タ", "ワーに行", "きました"}},
        // Thai between its words, each whole.
        WrapCase{"thai_two_words", "สวัสดีครับ", 7, {"สวัสดี", "ครับ"}},
        WrapCase{"thai_sentence", "ผมชอบกินข้าว", 6, {"ผมชอบ", "กิน", "ข้าว"}},
        // A space still breaks (and is dropped) between ideographs.
        WrapCase{"space_between_han", "東京 大阪", 3, {"東京", "大阪"}},
        // Latin and Chinese on one line: the Latin word is kept whole, the ideographs fill up.
        WrapCase{"latin_then_chinese", "Hello 世界你好", 8, {"Hello 世界", "你好"}},
        WrapCase{"chinese_then_latin", "東京Tokyo", 4, {"東京", "Tokyo"}},
        // Spaced scripts break at spaces only, a long word whole on its own line.
        WrapCase{"arabic_at_spaces", "محمد علي حسن", 8, {"محمد علي", "حسن"}},
        WrapCase{"latin_long_word_whole", "see www.example.com/cv now", 6,
                 {"see", "www.example.com/cv", "now"}},
        WrapCase{"korean_at_spaces", "김민준 이서연", 4, {"김민준", "이서연"}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// For single-spaced prose: the lines give back the text, each is within the width or one word,
// and none could have taken the next line's first word.
TEST(WrapLines, GreedyLinesReassembleTheText) {
  const std::string text =
      "Led the redesign of a booking app used by two million travellers and cut support calls "
      "by a third while mentoring four junior designers";
  for (float width : {12.f, 20.f, 33.f, 57.f, 80.f}) {
    std::vector<std::string> lines = wrap_lines(text, width, bytes);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (i) joined += ' ';
      joined += lines[i];
      bool one_word = lines[i].find(' ') == std::string::npos;
      EXPECT_TRUE(bytes(lines[i]) <= width || one_word) << width << ": " << lines[i];
      if (i + 1 < lines.size()) {
        std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
        EXPECT_GT(bytes(lines[i] + " " + next_word), width) << width << ": " << lines[i];
      }
    }
    EXPECT_EQ(joined, text) << width;
  }
}

// Asked for the first lines only, the breaker gives exactly those of the whole text's lines and
// measures nothing past them (a text far longer than its room is not broken whole).
TEST(WrapLines, TheFirstLinesOnlyAreTheWholeTextsFirstLines) {
  const std::string text = "one two three four\nfive six seven eight nine ten eleven twelve";
  const std::vector<std::string> all = wrap_lines(text, 10, bytes);
  ASSERT_EQ(all, (std::vector<std::string>{"one two", "three four", "five six", "seven",
                                           "eight nine", "ten eleven", "twelve"}));
  struct Case {
    size_t most;
    const char* never_measured;  // a word past the lines asked for; null: all are
  };
  for (const Case& c : {Case{1, "four"}, Case{2, "five"}, Case{4, "nine"}, Case{7, nullptr},
                        Case{50, nullptr}}) {
    std::vector<std::string> measured;
    auto measure = [&](std::string_view s) {
      measured.emplace_back(s);
      return bytes(s);
    };
    std::vector<std::string> expected(all.begin(), all.begin() + long(std::min(c.most, all.size())));
    EXPECT_EQ(wrap_lines(text, 10, measure, c.most), expected) << c.most;
    if (!c.never_measured) continue;
    for (const std::string& m : measured)
      EXPECT_EQ(m.find(c.never_measured), std::string::npos) << c.most << ": " << m;
  }
}

}  // namespace
}  // namespace resumaro
