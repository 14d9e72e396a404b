// The line breaker of wrapped texts, with one unit of width per byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "text/line_breaks.h"
#include "text/text_wrap.h"

namespace resumaro {
namespace {

// Makes widths countable by hand. An accented letter counts 2, so "h\xc3\xa9llo" is 6 wide and
// just fits a width of 6.
float bytes(std::string_view s) { return float(s.size()); }

struct WrapCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string text;
  float width;
  std::vector<std::string> lines;
};

class WrapLines : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapLines, BreaksAsExpected) {
  const WrapCase& c = GetParam();
  // Compares whole vectors, so spaces kept or dropped at a break count too. With width 4, "aa
  // bb" loses one space at the break and the other two start the next line, "  bb", which is
  // exactly 4 wide.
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
  // The longest word, "travellers", has 10 letters, so every word fits even the smallest width,
  // 12.
  const std::string text =
      "Led the redesign of a booking app used by two million travellers and cut support calls "
      "by a third while mentoring four junior designers";
  for (float width : {12.f, 20.f, 33.f, 57.f, 80.f}) {
    std::vector<std::string> lines = wrap_lines(text, width, bytes);
    std::string joined;
    for (size_t i = 0; i < lines.size(); ++i) {
      // Puts back the one space that each break drops, which restores the text because its words
      // are single-spaced.
      if (i) joined += ' ';
      joined += lines[i];
      bool one_word = lines[i].find(' ') == std::string::npos;
      EXPECT_TRUE(bytes(lines[i]) <= width || one_word) << width << ": " << lines[i];
      if (i + 1 < lines.size()) {
        // If the next line is a single word, find() gives npos and substr() takes the whole line.
        std::string next_word = lines[i + 1].substr(0, lines[i + 1].find(' '));
        // Strictly greater, because a line of exactly the width still fits and the word should
        // then have been taken.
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


// The greedy rule stated plainly: a line takes the next piece (a word with the spaces before it,
// or a part of a word where an unspaced script may break) while the line with it still fits; the
// space a line breaks at is dropped. Every candidate line is measured.
std::vector<std::string> greedy_lines(std::string_view text, float width,
                                      const std::function<float(std::string_view)>& measure,
                                      size_t most) {
  std::vector<std::string> lines;
  for (size_t start = 0;;) {
    const size_t nl = text.find('\n', start);
    const std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    std::vector<size_t> cuts = breaks_between_characters(para);
    for (size_t i = 1; i < para.size(); ++i)
      if (para[i] == ' ' && para[i - 1] != ' ') cuts.push_back(i);
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(para.size());
    std::string line;
    size_t from = 0;
    for (size_t k = 0; k < cuts.size(); ++k) {
      const std::string_view piece = para.substr(from, cuts[k] - from);
      if (k == 0) {
        line = piece;
      } else if (measure(line + std::string(piece)) <= width) {
        line += piece;
      } else {
        lines.push_back(line);
        if (lines.size() >= most) return lines;
        line = piece.starts_with(' ') ? piece.substr(1) : piece;
      }
      from = cuts[k];
    }
    lines.push_back(line);
    if (lines.size() >= most || nl == std::string_view::npos) return lines;
    start = nl + 1;
  }
}

// Widths that, like shaped text, are not the sum of their parts (each grows as text is added).
float kerned(std::string_view s) {  // pairs set closer, a last "f" reaching past its advance
  float w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    w += 10;
    if (i > 0 && std::string_view("TeAVy.").find(s.substr(i - 1, 2)) % 2 == 0) w -= 3;
  }
  return w + (!s.empty() && s.back() == 'f' ? 4 : 0);
}
float rounded(std::string_view s) { return std::floor(float(s.size()) * 1.37f); }
// Punctuation from another face costs a text holding any of it once: measured piece by piece it
// is paid again and again, so the pieces' sum says a line ends pieces before it does.
float wide_alone(std::string_view s) {
  const bool wide = s.find("\u3001") != std::string_view::npos ||
                    s.find("\u3002") != std::string_view::npos;
  return code_points(s) * 10 + (wide ? 40 : 0);
}
// Each "x" costs more the more of them a text holds: the pieces' sum says a line ends pieces
// after it does.
float crowded(std::string_view s) {
  const float x = float(std::count(s.begin(), s.end(), 'x'));
  return float(s.size()) * 10 + x * x;
}

TEST(WrapLines, EndsEveryLineWhereTheGreedyRuleDoes) {
  struct Measure {
    const char* name;
    float (*width)(std::string_view);
  };
  const Measure measures[] = {{"bytes", bytes},     {"kerned", kerned},
                              {"rounded", rounded}, {"wide_alone", wide_alone},
                              {"crowded", crowded}};
  const std::string texts[] = {
      "Led the Team of AV engineers, ran weekly usability sessions and cut support calls "
      "by a third; staff. of   four  and a half  ",
      "  leading spaces, a verylongwordthatfitsnowhere and\nnew lines\n\nand an empty one",
      "x xx xxx xxxx xxxxx x xx xxx xxxx xxxxx xxxxxx x xx xxx xxxx xxxxx xxxxxx xxxxxxx",
      "\u6211\u7231\u5317\u4eac\u3001\u4e0a\u6d77\u3002\u5e7f\u5dde\u3001\u6df1\u5733"
      "\u3002\u3001\u3001\u3002 Hello \u4e16\u754c\u3001 "
      "\u6771\u4eac\u30bf\u30ef\u30fc\u3002\u3001\u3002\u3001\u3002\u3001",
      "\u0645\u062d\u0645\u062f \u0639\u0644\u064a xx \u0e2a\u0e27\u0e31\u0e2a\u0e14"
      "\u0e35\u0e04\u0e23\u0e31\u0e1a Te AV f f f"};
  for (const Measure& m : measures)
    for (const std::string& text : texts)
      for (float width : {0.f, 25.f, 60.f, 95.f, 140.f, 230.f, 400.f})
        for (size_t most : {size_t(1), size_t(3), SIZE_MAX})
          EXPECT_EQ(wrap_lines(text, width, m.width, most),
                    greedy_lines(text, width, m.width, most))
              << m.name << " width " << width << " most " << most << ": " << text;
}

}  // namespace
}  // namespace resumaro
