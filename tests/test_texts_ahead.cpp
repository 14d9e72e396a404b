// Texts laid out ahead on other threads (SurfaceGraphics::lay_out_texts_ahead), as the render
// tool does (with texts drawn once): the page drawn after them is the page drawn without them,
// pixel for pixel, in every template, with the full sample CV, an empty one and one in several
// scripts; and a canvas dropped while they run, or asked to lay texts out again, neither crashes
// nor leaks a thread. The items are shared out over the threads by font, each item once. The
// same for art drawn ahead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app_driver.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"
#include "render/text_layer.h"
#include "text/text_ahead_plan.h"

namespace resumaro {
namespace {

std::unique_ptr<SurfaceGraphics> page_graphics(bool texts_once = false) {
  testing::shared_host();  // SDL started
  GraphicsOptions o;
  o.texts_drawn_once = texts_once;
  o.asset_dir = default_asset_dir();
  o.only_page_assets = true;
  std::string error;
  auto g = create_surface_graphics(o, 2480, 3508, error);
  EXPECT_TRUE(g) << error;
  return g;
}

std::vector<TextAheadItem> items_of(const Text& text) {
  std::vector<TextAheadItem> items;
  for (int i = 0; i < text.item_count(); ++i)
    items.push_back({text.item_font(i), text.item_text(i)});
  return items;
}

void ahead(SurfaceGraphics& g, const CvRecord& cv, int tamplate) {
  auto text = std::make_shared<const Text>(cv, tamplate, PageImages{});
  g.lay_out_texts_ahead(items_of(*text),
                        [text](Canvas& c, int item) { text->draw_item(c, item); });
}

std::vector<uint8_t> page(const CvRecord& cv, int tamplate, bool texts_ahead,
                          bool texts_once = false) {
  auto g = page_graphics(texts_once);
  if (!g) return {};
  if (texts_ahead) ahead(*g, cv, tamplate);
  PageRenderer(cv, tamplate, page_images_from(*g, tamplate)).draw(*g);
  RgbaView v = g->pixels();
  return std::vector<uint8_t>(v.pixels, v.pixels + v.pitch * size_t(v.height));
}

CvRecord many_scripts() {
  CvRecord cv = sample_cv();
  cv.P_Name = "Zoë Łukasiewicz-Ørsted";
  cv.P_Specialty = "مصممة تجربة المستخدم";
  cv.Profile = "设计师 with ten years of experience, שלום עולם, and a long line that must wrap "
               "over several lines of the profile box 😀 to show the breaks are the same.";
  return cv;
}

// Long texts in the fields of the body font: that font carries most of the page's text, and is
// drawn by several threads at once, each with a copy of it.
CvRecord one_font_heavy() {
  CvRecord cv = sample_cv();
  std::string para;
  for (int i = 0; i < 6; ++i)
    para += "Planned, tested and shipped quality work with many teams across the years; ";
  for (std::string* f : {&cv.Profile, &cv.EX_Achievement_1, &cv.EX_Achievement_2,
                         &cv.EX_Achievement_3, &cv.ED_Specialization_1, &cv.ED_Specialization_2,
                         &cv.ED_Specialization_3})
    *f = para;
  return cv;
}

TEST(TextsAhead, DrawTheSamePageAsTextsLaidOutInPlace) {
  const CvRecord cases[] = {sample_cv(), CvRecord{}, many_scripts(), one_font_heavy()};
  for (int t = 1; t <= 10; ++t)
    for (size_t c = 0; c < std::size(cases); ++c) {
      SCOPED_TRACE("template " + std::to_string(t) + ", case " + std::to_string(c));
      std::vector<uint8_t> in_place = page(cases[c], t, false);
      // As the render tool draws (every text drawn once, then dropped) and as a canvas that
      // keeps them.
      std::vector<uint8_t> laid_ahead = page(cases[c], t, true, t % 2 == 0);
      ASSERT_FALSE(in_place.empty());
      EXPECT_TRUE(in_place == laid_ahead);
    }
}

// Every item with text is laid out once, on one of at most three threads; a font is drawn by one
// thread, or, split, by several that each have their own copy of it.
TEST(TextsAhead, ShareOutGivesEachItemOnceAndEachFontOneThreadOrOneCopyEach) {
  std::vector<std::vector<TextAheadItem>> cases;
  for (int t = 1; t <= 10; ++t) {
    cases.push_back(items_of(Text(sample_cv(), t, PageImages{})));
    cases.push_back(items_of(Text(one_font_heavy(), t, PageImages{})));
  }
  // One font with nearly all the text: split.
  std::vector<TextAheadItem> heavy(8, {FontId::font_36, std::string(400, 'a') + "bcdefghij"});
  heavy.push_back({FontId::font_60_B, "Name"});
  heavy.push_back({FontId::font_30, ""});
  cases.push_back(heavy);
  int split_fonts = 0;
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const std::vector<TextAheadItem>& items = cases[c];
    std::vector<AheadShare> shares = share_out_texts(items, 3);
    EXPECT_LE(shares.size(), 3u);
    std::multiset<int> seen;
    std::map<FontId, std::set<int>> copies;  // font -> copies the threads drawing it use
    std::map<FontId, int> threads;           // font -> threads drawing it
    for (const AheadShare& share : shares) {
      EXPECT_FALSE(share.items.empty());
      std::set<FontId> fonts;
      for (int i : share.items) {
        seen.insert(i);
        fonts.insert(items[size_t(i)].font);
      }
      for (FontId f : fonts) {
        ++threads[f];
        copies[f].insert(share.copy > 0 && share.font == f ? share.copy : 0);
      }
    }
    for (size_t i = 0; i < items.size(); ++i)
      EXPECT_EQ(seen.count(int(i)), items[i].text.empty() ? 0u : 1u) << "item " << i;
    for (const auto& [font, n] : threads) {
      EXPECT_EQ(copies[font].size(), size_t(n)) << "font " << int(font);  // one copy each
      if (n > 1) ++split_fonts;
    }
  }
  EXPECT_EQ(share_out_texts(heavy, 3).size(), 3u);
  EXPECT_GT(split_fonts, 1);  // not only the made-up case
  EXPECT_TRUE(share_out_texts({{FontId::font_30, ""}}, 3).empty());
  EXPECT_EQ(share_out_texts(heavy, 1).size(), 1u);
  EXPECT_TRUE(share_out_texts(heavy, 0).empty());
}

TEST(TextsAhead, ACanvasDroppedOrAskedAgainWaitsForThem) {
  CvRecord cv = sample_cv();
  {
    auto g = page_graphics();
    ASSERT_TRUE(g);
    ahead(*g, cv, 3);
  }  // dropped while they run
  auto g = page_graphics();
  ASSERT_TRUE(g);
  ahead(*g, cv, 3);
  ahead(*g, cv, 7);  // the first are taken in before the second start
  EXPECT_GT(g->text_width(FontId::font_36, cv.P_Name), 0);
}

// The hobby icon strip drawn ahead on another thread is the strip drawn when asked for.
TEST(ArtAhead, TheIconStripIsTheStripDrawnInPlace) {
  auto in_place = page_graphics();
  auto ahead_g = page_graphics();
  ASSERT_TRUE(in_place && ahead_g);
  ahead_g->load_art_ahead({ImageAsset::Tamp01, ImageAsset::H_White});
  const Image& a = *in_place->asset(ImageAsset::H_White);
  const Image& b = *ahead_g->asset(ImageAsset::H_White);
  ASSERT_EQ(a.frame_count(), b.frame_count());
  for (int f = 0; f < a.frame_count(); ++f) {
    Bitmap pa = in_place->image_pixels(a, f), pb = ahead_g->image_pixels(b, f);
    ASSERT_GT(pa.width, 0);
    EXPECT_TRUE(pa.rgba == pb.rgba) << "frame " << f;
  }
  ahead_g->load_art_ahead({ImageAsset::H_White});  // loaded already: nothing to do
  auto dropped = page_graphics();
  dropped->load_art_ahead({ImageAsset::H_White});  // dropped while it draws
}

}  // namespace
}  // namespace resumaro
