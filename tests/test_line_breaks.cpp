// Where lines break in every script, and which way a paragraph runs. Expected breaks are written
// as a reader of each script would place them ("|" marks a place a line may start without a
// space before it).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "text/line_breaks.h"
#include "text/text_direction.h"

namespace resumaro {
namespace {

std::string marked(const std::string& text) {
  std::string out;
  size_t from = 0;
  for (size_t at : breaks_between_characters(text)) {
    out += text.substr(from, at - from) + "|";
    from = at;
  }
  return out + text.substr(from);
}

struct BreakCase {
  const char* name;
  const char* text;
  const char* breaks;
};

class BreaksBetweenCharacters : public ::testing::TestWithParam<BreakCase> {};

TEST_P(BreaksBetweenCharacters, AsAReaderExpects) {
  EXPECT_EQ(marked(GetParam().text), GetParam().breaks);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Scripts, BreaksBetweenCharacters,
    ::testing::Values(
        // Between any two ideographs, never before a full stop or an enumeration comma.
        BreakCase{"chinese", "我爱北京天安门。", "我|爱|北|京|天|安|门。"},
        BreakCase{"chinese_comma", "你好、世界", "你|好、|世|界"},
        // Brackets stay with what they enclose.
        BreakCase{"chinese_brackets", "中文（简体）字", "中|文|（简|体）|字"},
        BreakCase{"japanese_corner_brackets", "「東京」へ", "「東|京」|へ"},
        // Kana and kanji alike; the long-vowel mark stays with its syllable.
        BreakCase{"japanese", "東京タワーに行きました", "東|京|タ|ワー|に|行|き|ま|し|た"},
        // Thai and Khmer between words, found by their dictionaries.
        BreakCase{"thai_greeting", "สวัสดีครับ", "สวัสดี|ครับ"},
        BreakCase{"thai_sentence", "ผมชอบกินข้าว", "ผม|ชอบ|กิน|ข้าว"},
        BreakCase{"khmer", "ខ្ញុំស្រលាញ់អ្នក", "ខ្ញុំ|ស្រលាញ់|អ្នក"},
        // A Latin word next to ideographs parts from them on either side.
        BreakCase{"latin_then_han", "Tokyo東京", "Tokyo|東|京"},
        BreakCase{"han_then_latin", "東京Tokyo", "東|京|Tokyo"},
        // A break at a space is the wrapper's: none is reported after it.
        BreakCase{"space_between_han", "東京 大阪", "東|京 大|阪"},
        // Spaced scripts: nothing inside a word, hyphen, full stop or emoji included.
        BreakCase{"latin", "e-mail www.example.com", "e-mail www.example.com"},
        BreakCase{"latin_emoji", "great\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDok", "great\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDok"},
        BreakCase{"arabic", "محمد علي-حسن", "محمد علي-حسن"},
        BreakCase{"hebrew", "שרה לוי־כהן", "שרה לוי־כהן"},
        BreakCase{"korean_breaks_at_spaces_only", "김민준이서연", "김민준이서연"},
        BreakCase{"cyrillic", "Санкт-Петербург", "Санкт-Петербург"}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(BreaksBetweenCharacters, EveryThreadBreaksAlikeAtOnce) {
  // Each thread has its own iterator: breaking on several at once gives every one the answer
  // one thread alone gets.
  const std::vector<std::string> texts = {"我爱北京天安门。", "ผมชอบกินข้าว",
                                          "東京タワーに行きました"};
  std::vector<std::string> alone;
  for (const std::string& t : texts) alone.push_back(marked(t));
  std::vector<int> wrong(4, 0);
  std::vector<std::thread> threads;
  for (int k = 0; k < 4; ++k)
    threads.emplace_back([&, k] {
      for (int round = 0; round < 300; ++round)
        for (size_t i = 0; i < texts.size(); ++i) {
          size_t t = (i + size_t(k)) % texts.size();
          if (marked(texts[t]) != alone[t]) ++wrong[size_t(k)];
        }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(4, 0));
}

struct DirectionCase {
  const char* name;
  const char* text;
  bool right_to_left;
};

class ParagraphDirection : public ::testing::TestWithParam<DirectionCase> {};

TEST_P(ParagraphDirection, FollowsTheFirstStrongCharacter) {
  EXPECT_EQ(starts_right_to_left(GetParam().text), GetParam().right_to_left);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, ParagraphDirection,
    ::testing::Values(
        DirectionCase{"latin", "Beirut", false},
        DirectionCase{"arabic", "بيروت، لبنان", true},
        DirectionCase{"hebrew", "תל אביב", true},
        DirectionCase{"arabic_then_latin", "شارع الحمرا, Beirut", true},
        DirectionCase{"latin_then_arabic", "Adress : شارع الحمرا", false},
        // Digits and punctuation decide nothing: the first letter does.
        DirectionCase{"digits_then_arabic", "12 - شارع الحمرا", true},
        DirectionCase{"digits_then_latin", "+961 1 Beirut", false},
        DirectionCase{"chinese", "上海市 徐汇区", false},
        DirectionCase{"no_letter_at_all", "+961 1 555 012", false},
        DirectionCase{"empty", "", false},
        // An isolate's content is skipped: here the Arabic after it decides.
        DirectionCase{"isolate_skipped", "\xE2\x81\xA6" "Beirut" "\xE2\x81\xA9 شارع", true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace
}  // namespace resumaro
