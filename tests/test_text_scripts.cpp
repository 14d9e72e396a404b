// Text in every script a person writes a name in: the font chain has a glyph for every code point,
// right-to-left names are ordered and placed right, colour emoji keep their colours, and what is
// measured is what is drawn.
#include <gtest/gtest.h>

#include <algorithm>

#include "app_driver.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/text_shaper.h"
#include "render/text_fit.h"
#include "text/font_chain.h"

namespace resumaro::testing {
namespace {

struct Name {
  const char* script;
  const char* text;
};
// clang-format off
const Name kNames[] = {
    {"latin_diacritics", "Zoë Łukasiewicz-Ørsted, Nguyễn Thị Ánh"},
    {"greek", "Αλέξανδρος Παπαδόπουλος"},
    {"cyrillic", "Дмитрий Иванович Щербаков"},
    {"arabic", "محمد بن سلمان العتيبي"},
    {"hebrew", "שרה לוי־כהן"},
    {"chinese", "王小明 李华"},
    {"japanese", "山田 花子 やまだ はなこ カタカナ"},
    {"korean", "김민준 이서연"},
    {"devanagari", "अर्जुन क्षत्रिय"},
    {"thai", "สมชาย ใจดี"},
    {"emoji", "Ana 👩🏽‍💻 ✨"},
};
// clang-format on

// Ink columns of a target area: the first and last column with a pixel brighter than the ground.
std::pair<int, int> ink_span(const Bitmap& b) {
  int lo = b.width, hi = -1;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t* p = b.at(x, y);
      if (p[0] > 100 || p[1] > 100 || p[2] > 100) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
  return {lo, hi};
}

struct TextScripts : ::testing::Test {
  Graphics& g = shared_host().graphics();
  void SetUp() override {
    g.set_target(nullptr);
    g.clear(kBlack);
  }
};

TEST_F(TextScripts, TheChainHasAGlyphForEveryCodePointOfEveryName) {
  TextShaper shaper(default_asset_dir());
  std::string error;
  ASSERT_TRUE(shaper.init(error)) << error;
  for (FontId font : {FontId::font_36, FontId::font_100_B, FontId::hacon_bold}) {
    for (const Name& name : kNames) {
      SCOPED_TRACE(name.script);
      ShapedLine line = shaper.shape(font, name.text);
      EXPECT_EQ(line.missing, 0);
      EXPECT_GT(line.width, 0);
    }
  }
  // A code point nobody has (a private-use one) is reported, not hidden.
  EXPECT_EQ(shaper.face_for(FontId::font_36, 0xF0000), -1);
  EXPECT_EQ(shaper.shape(FontId::font_36, "a\xF3\xB0\x80\x80").missing, 1);
}

TEST_F(TextScripts, FacesOpenOnFirstUse) {
  TextShaper shaper(default_asset_dir());
  std::string error;
  ASSERT_TRUE(shaper.init(error)) << error;
  EXPECT_EQ(shaper.open_fonts(), 0u);
  shaper.shape(FontId::font_36, "Zoë Łukasiewicz");
  EXPECT_EQ(shaper.open_fonts(), 1u);  // the main face at one size, nothing else
  shaper.shape(FontId::font_36, "Zoë");
  EXPECT_EQ(shaper.open_fonts(), 1u);
  shaper.shape(FontId::font_30, "Zoë");
  EXPECT_EQ(shaper.open_fonts(), 2u);
}

TEST_F(TextScripts, RightToLeftTextRunsRightToLeft) {
  TextShaper shaper(default_asset_dir());
  std::string error;
  ASSERT_TRUE(shaper.init(error)) << error;
  // One Arabic run, shaped right to left.
  ShapedLine ar = shaper.shape(FontId::font_36, "محمد علي");
  ASSERT_EQ(ar.runs.size(), 1u);
  EXPECT_TRUE(ar.runs[0].rtl);
  EXPECT_TRUE(kFontChain[ar.runs[0].face].right_to_left);
  // An Arabic line with a Latin word: the line reads from the right, so the Latin word, written
  // last, stands at the left.
  ShapedLine mixed = shaper.shape(FontId::font_36, "ليلى Haddad");
  ASSERT_EQ(mixed.runs.size(), 2u);
  EXPECT_EQ(mixed.runs[0].text, "Haddad");
  EXPECT_FALSE(mixed.runs[0].rtl);
  EXPECT_EQ(mixed.runs[1].x, mixed.runs[0].width);
  // A Latin line with an Arabic word keeps its order.
  ShapedLine latin = shaper.shape(FontId::font_36, "Layla ليلى");
  ASSERT_EQ(latin.runs.size(), 2u);
  EXPECT_EQ(latin.runs[0].text, "Layla ");
  EXPECT_TRUE(latin.runs[1].rtl);

  // On the canvas: the first word of "محمد علي" is the right part of the drawn line.
  TextStyle s;
  s.font = FontId::font_36;
  s.color = kWhite;
  s.align = Align::Right;
  g.draw_text(600, 0, "محمد علي", s);
  g.draw_text(600, 100, "محمد", s);
  g.draw_text(600, 200, "علي", s);
  Bitmap both = g.read_pixels(RectI{0, 0, 720, 90});
  Bitmap first = g.read_pixels(RectI{0, 100, 720, 90});
  Bitmap second = g.read_pixels(RectI{0, 200, 720, 90});
  auto [f0, f1] = ink_span(first);
  auto [s0, s1] = ink_span(second);
  auto [b0, b1] = ink_span(both);
  ASSERT_GT(f1, f0);
  ASSERT_GT(s1, s0);
  EXPECT_NEAR(b1, f1, 2);             // the line ends where its first word ends
  EXPECT_LT(b0, f0 - (s1 - s0) / 2);  // and the second word stands to the left of it
}

TEST_F(TextScripts, EveryNameIsDrawnWithinItsMeasuredWidthFromItsX) {
  // Left-aligned at x, every name (a right-to-left one too) starts at x and ends by
  // x + measured width; right-aligned at x it ends at x.
  for (const Name& name : kNames) {
    SCOPED_TRACE(name.script);
    for (Align align : {Align::Left, Align::Right}) {
      g.clear(kBlack);
      TextStyle s;
      s.font = FontId::font_23;
      s.color = kWhite;
      s.align = align;
      float w = g.text_width(s.font, name.text);
      ASSERT_GT(w, 20);
      ASSERT_LT(w, 680);
      float x = align == Align::Left ? 20 : 700;
      g.draw_text(x, 10, name.text, s);
      auto [lo, hi] = ink_span(g.read_pixels(RectI{0, 0, 720, 100}));
      float left = align == Align::Left ? x : x - w;
      EXPECT_GE(lo, left - 3);
      EXPECT_LE(lo, left + 12);
      EXPECT_LE(hi, left + w + 3);
      EXPECT_GE(hi, left + w - 14);
    }
  }
}

// Ink columns of the band of rows [top, top + 60).
std::pair<int, int> ink_of_row(Graphics& g, int top) { return ink_span(g.read_pixels(RectI{0, top, 720, 60})); }

TEST_F(TextScripts, ARightToLeftParagraphStartsOnItsOwnSideOfItsRoom) {
  const char* arabic = "شارع الحمرا";
  TextStyle s;
  s.font = FontId::font_23;
  s.color = kWhite;
  const float x = 100, room = 500;
  const float w = g.text_width(s.font, arabic);
  ASSERT_GT(w, 60);
  ASSERT_LT(w, 300);

  struct Case {
    const char* name;
    const char* text;
    Align align;
    float room;
    float left;  // where the line's advance starts
  };
  const Case cases[] = {
      // Left-aligned with a room: the Arabic ends at the room's right end, Latin starts at x.
      {"arabic_in_room", arabic, Align::Left, room, x + room - w},
      {"latin_in_room", "Hamra Street", Align::Left, room, x},
      // No room known: it starts at x as before.
      {"arabic_without_room", arabic, Align::Left, 0, x},
      // Centred and right-aligned items place it as any text.
      {"arabic_centred", arabic, Align::Center, room, x - w / 2},
      {"arabic_right_aligned", arabic, Align::Right, room, x - w},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.clear(kBlack);
    s.align = c.align;
    s.room = c.room;
    float cx = c.align == Align::Left ? x : 400;
    float left = c.align == Align::Left ? c.left : c.left - x + 400;
    float cw = g.text_width(s.font, c.text);
    g.draw_text(cx, 10, c.text, s);
    auto [lo, hi] = ink_of_row(g, 0);
    EXPECT_GE(lo, left - 3);
    EXPECT_LE(lo, left + 12);
    EXPECT_LE(hi, left + cw + 3);
    EXPECT_GE(hi, left + cw - 14);
  }

  // Wrapped: every line of a right-to-left paragraph ends at the wrap width's right end (the
  // room when none is given); a left-to-right paragraph of the same text starts at x.
  g.clear(kBlack);
  s.align = Align::Left;
  s.room = 0;
  s.wrap_width = w + 20;
  s.line_pitch = 60;
  g.draw_text(x, 10, std::string("Beirut\n") + arabic + " " + arabic, s);
  auto [l0, h0] = ink_of_row(g, 0);
  auto [l1, h1] = ink_of_row(g, 60);
  auto [l2, h2] = ink_of_row(g, 120);
  EXPECT_LE(l0, x + 12);
  for (int hi : {h1, h2}) {
    EXPECT_LE(hi, x + s.wrap_width + 3);
    EXPECT_GE(hi, x + s.wrap_width - 14);
  }
  EXPECT_GT(l1, x + 15) << "the Arabic line is not pushed to the left";
}

TEST_F(TextScripts, ALaterLineOfARightToLeftParagraphReadsFromTheRight) {
  // An Arabic paragraph wrapped so that its second line starts with a Latin word: that line is
  // still laid out right to left, the Latin word (read first) at its right end.
  const std::string first = "شارع الحمرا، بيروت", second = "Google في دبي";
  TextShaper shaper(default_asset_dir());
  std::string error;
  ASSERT_TRUE(shaper.init(error)) << error;
  ShapedLine own = shaper.shape(FontId::font_23, second);
  ShapedLine rtl = shaper.shape(FontId::font_23, second, BaseDirection::RightToLeft);
  ASSERT_GE(rtl.runs.size(), 2u);
  EXPECT_EQ(own.runs.front().text, "Google ");
  EXPECT_EQ(rtl.runs.back().text, "Google");
  EXPECT_EQ(base_direction(second, true), BaseDirection::RightToLeft);
  EXPECT_EQ(base_direction(first, true), BaseDirection::Own);

  TextStyle s;
  s.font = FontId::font_23;
  s.color = kWhite;
  const float x = 100;
  s.wrap_width = g.text_width(s.font, first) + 5;
  ASSERT_LT(g.text_width(s.font, second), s.wrap_width);
  s.line_pitch = 60;
  g.clear(kBlack);
  g.draw_text(x, 10, first + " " + second, s);
  TextStyle alone = s;
  alone.wrap_width = 0;
  alone.align = Align::Right;
  g.draw_text(x + s.wrap_width, 210, "Google", alone);
  auto [g0, g1] = ink_of_row(g, 200);
  ASSERT_GT(g1, g0);
  Bitmap line = g.read_pixels(RectI{g0, 60, g1 - g0 + 1, 60});
  Bitmap word = g.read_pixels(RectI{g0, 200, g1 - g0 + 1, 60});
  int inked = 0, differ = 0;
  for (int y = 0; y < line.height; ++y)
    for (int px = 0; px < line.width; ++px) {
      bool a = line.at(px, y)[0] > 100, b = word.at(px, y)[0] > 100;
      inked += b;
      differ += a != b;
    }
  ASSERT_GT(inked, 50);
  EXPECT_LT(differ, inked / 10) << "the right end of the second line is the Latin word";
}

TEST_F(TextScripts, ACutRightToLeftTextKeepsItsBeginningAndEndsOnTheLeft) {
  // The cut keeps the logical beginning, which a right-to-left line draws at its right end; the
  // ellipsis, written last, stands at the left end.
  const std::string address = "شارع الحمرا، بناية الأرز، الطابق الثالث، بيروت";
  TextStyle s;
  s.font = FontId::font_23;
  s.color = kWhite;
  s.room = 300;
  const float x = 100;
  std::string cut = fit_with_ellipsis(g, s.font, address, s.room);
  ASSERT_TRUE(cut.ends_with(kEllipsis)) << cut;
  std::string kept = cut.substr(0, cut.size() - std::string(kEllipsis).size());
  ASSERT_TRUE(address.starts_with(kept));
  ASSERT_LT(kept.size(), address.size());

  g.clear(kBlack);
  g.draw_text(x, 10, cut, s);
  g.draw_text(x, 110, kept, s);
  auto [cut_lo, cut_hi] = ink_of_row(g, 0);
  auto [kept_lo, kept_hi] = ink_of_row(g, 100);
  EXPECT_NEAR(cut_hi, kept_hi, 2) << "the beginning stands at the right end, as without the cut";
  EXPECT_LE(cut_hi, x + s.room + 3);
  EXPECT_GE(cut_hi, x + s.room - 14);
  float dots = g.text_width(s.font, kEllipsis);
  EXPECT_LT(cut_lo, kept_lo - dots / 2) << "the ellipsis is at the left end";
  EXPECT_GE(cut_lo, x - 3);
}

TEST_F(TextScripts, ColourEmojiKeepTheirColoursInBlackText) {
  g.clear(kWhite);
  TextStyle s;
  s.font = FontId::font_60;
  s.color = kBlack;
  g.draw_text(10, 10, "A😀", s);
  Bitmap b = g.read_pixels(RectI{0, 0, 400, 140});
  int yellow = 0, dark = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      const uint8_t* p = b.at(x, y);
      if (p[0] > 200 && p[1] > 150 && p[2] < 90) ++yellow;
      if (p[0] < 40 && p[1] < 40 && p[2] < 40) ++dark;
    }
  EXPECT_GT(yellow, 300);  // the face is yellow, not tinted black
  EXPECT_GT(dark, 100);    // and the letter is black
  // The emoji is about as tall as the letters, not its face's fixed bitmap size.
  float w = g.text_width(s.font, "😀");
  EXPECT_GT(w, 50);
  EXPECT_LT(w, 110);
}

}  // namespace
}  // namespace resumaro::testing
