// Texts far longer than their room (every text field at its 4,096-byte limit): the layout breaks
// and measures them only as far as it must, and what it lays out is what the page draws. A
// one-line text too long for its fixed place is cut where the whole text is cut; a text drawn in
// lines takes the height of the lines the page breaks it into.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app_driver.h"
#include "document/save_schema.h"
#include "render/page_images.h"
#include "render/page_layout.h"
#include "render/template_layouts.h"
#include "render/text_fit.h"
#include "text/text_wrap.h"

namespace resumaro {
namespace {

constexpr size_t kFieldLimit = 4096;

// `text` cut to the limit at a character.
std::string at_limit(std::string text) {
  size_t cut = std::min(kFieldLimit, text.size());
  while (cut > 0 && cut < text.size() && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text;
}

// Every text field of the save file holding `words` over and over, to the limit.
CvRecord at_the_limit(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; text.size() < kFieldLimit; i = i * 7 + 3) text += words[i % words.size()] + " ";
  CvRecord cv;
  for (const SaveKey& k : kSaveKeys)
    if (const auto* f = std::get_if<std::string CvRecord::*>(&k.field)) cv.**f = at_limit(text);
  return cv;
}

// Every text field of the save file at the limit, each its own run of `words` (picked by a
// generator from `seed`).
CvRecord each_at_the_limit(const std::vector<std::string>& words, unsigned seed) {
  CvRecord cv;
  std::minstd_rand pick(seed);
  for (const SaveKey& k : kSaveKeys) {
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f) continue;
    std::string text;
    while (text.size() < kFieldLimit) text += words[pick() % words.size()] + (pick() % 4 ? " " : "");
    cv.**f = at_limit(std::move(text));
  }
  return cv;
}

struct LongCv {
  const char* name;
  CvRecord cv;
};

// Without line breaks.
std::vector<LongCv> long_cvs() {
  return {
      {"prose", at_the_limit({"design", "research", "product", "careful", "planning", "teams",
                              "results", "customers", "quality", "systems", "delivered"})},
      {"long word", at_the_limit({"Supercalifragilisticexpialidociousnessandmore", "of", "a"})},
      {"scripts", at_the_limit({"\u05e9\u05dc\u05d5\u05dd", "\u041c\u043e\u0441\u043a\u0432\u0430",
                                "e-mail\u0645\u0631\u062d\u0628\u0627", "1984", "-",
                                "\u0628\u0627\u0644\u0639\u0627\u0644\u0645", "office"})},
  };
}

// Right-to-left and left-to-right words mixed, with line breaks, each field its own run of them:
// Arabic letters take another form where a word is cut, and the direction of what a beginning
// ends with may turn with what follows, so the widths of a text's beginnings do not grow
// steadily.
CvRecord mixed_directions(unsigned seed) {
  return each_at_the_limit({"\u05e9\u05dc\u05d5\u05dd", "\u041c\u043e\u0441\u043a\u0432\u0430",
                            "e-mail\u0645\u0631\u062d\u0628\u0627", "\u0645\u0631\u062d\u0628\u0627",
                            "-", "office", "\n", "\u0628\u0627\u0644\u0639\u0627\u0644\u0645", "1984",
                            "design"},
                           seed);
}

// The room a fixed one-line place has on the page when its table gives it none.
float page_room(const DrawItem& it) {
  switch (it.align) {
    case Align::Left: return kPageWidth - it.x;
    case Align::Right: return it.x;
    case Align::Center: return 2 * std::min(it.x, kPageWidth - it.x);
  }
  return kPageWidth;
}

// A one-line text far too long for its place is cut with an ellipsis where fit_with_ellipsis
// cuts the whole text (the layout shapes only a beginning of it).
TEST(LongTexts, AOneLineTextIsCutWhereItsWholeTextIs) {
  Graphics& g = testing::shared_host().graphics();
  int cut = 0;
  for (int t = 1; t <= 10; ++t) {
    const std::span<const DrawItem> items = template_layout(t);
    const PageImages images = page_images_from(g, t);
    for (const LongCv& c : {long_cvs().front(), LongCv{"mixed directions", mixed_directions(2)}}) {
      const PageLayout page = lay_out_page(g, c.cv, t, &images);
      for (size_t i = 0; i < items.size(); ++i) {
        const ItemPlace& p = page.places[i];
        if (!p.drawn || p.wrap_width > 0 || !p.text.ends_with(kEllipsis)) continue;
        const std::optional<std::string> text = item_text(c.cv, items[i]);
        ASSERT_TRUE(text.has_value());
        const float room = p.room > 0 ? p.room : page_room(items[i]);
        EXPECT_EQ(p.text, fit_with_ellipsis(g, p.font, *text, room))
            << c.name << ", template " << t << ", item " << i;
        ++cut;
      }
    }
  }
  EXPECT_GT(cut, 0) << "no long text cut";
}

class LongTexts : public ::testing::TestWithParam<int> {};

// Every text drawn in lines is as tall as the lines the page breaks it into, on both pages:
// the layout's lines (broken once and kept for every pass of its column) are the drawn ones.
TEST_P(LongTexts, ATextIsAsTallAsTheLinesItIsDrawnIn) {
  const int t = GetParam();
  Graphics& g = testing::shared_host().graphics();
  for (const LongCv& c : long_cvs()) {
    const PageImages images = page_images_from(g, t);
    const PageLayout page = lay_out_page(g, c.cv, t, &images);
    EXPECT_EQ(page.page_count(), 2) << c.name;
    EXPECT_TRUE(page.report.past_last_page) << c.name;
    for (int n : {1, 2}) {
      int wrapped = 0;
      for (const ItemPlace& p : page.places_of(n)) {
        if (!p.drawn || p.wrap_width <= 0 || p.line_pitch <= 0 || p.text.empty()) continue;
        const size_t lines = wrap_lines(p.text, p.wrap_width, [&](std::string_view s) {
                               return g.text_width(p.font, s);
                             }).size();
        EXPECT_FLOAT_EQ(p.box.h, float(lines - 1) * p.line_pitch + g.line_height(p.font))
            << c.name << ", template " << t << ", page " << n << ": " << lines << " lines";
        ++wrapped;
      }
      EXPECT_GT(wrapped, 0) << c.name << ", page " << n;
    }
  }
}

std::string template_name(const ::testing::TestParamInfo<int>& info) {
  std::string name = "t";
  name += std::to_string(info.param);
  return name;
}
INSTANTIATE_TEST_SUITE_P(Templates, LongTexts, ::testing::Range(1, 11), template_name);

}  // namespace
}  // namespace resumaro
