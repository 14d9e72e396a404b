// The five editor pages: which fields and notices each template shows, the page icons, the page
// last opened, the level bars, the gender pair and the hobby toggles.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "screens/editor/page_icons.h"
#include "screens/editor/skill_controls.h"

namespace resumaro::testing {
namespace {

using EditorPages = EditorTest;

void fill_every_field(CvRecord& cv) {
  for (const EditorField& f : editor_fields()) cv.*f.field = std::string("v") + f.name;
}

TEST_F(EditorPages, EachTemplateShowsItsFieldsAndANoticeForEveryHiddenOne) {
  struct Case {
    int page, tamplate;
    int fields, notices;
  } cases[] = {
      {2, 2, 0, 14},   // no link, no reference
      {4, 9, 16, 0},   // all four experience entries
      {4, 1, 8, 8},    // the first two
      {5, 7, 5, 3},    // skills 1 to 5
      {1, 7, 6, 3},
      {3, 1, 9, 4},    // two education entries and the profile
  };
  fill_every_field(d->cv());
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page) + ", template " + std::to_string(c.tamplate));
    open(c.page, c.tamplate);
    auto rec = record();
    int fields = 0;
    for (const EditorField& f : page_fields(c.page)) {
      const TextCall* t = rec->find_text(std::string("v") + f.name);
      if (!t) continue;
      ++fields;
      EXPECT_EQ(t->x, f.x);
      EXPECT_EQ(t->y, f.y);
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(count_text(*rec, "Not available for this template"), c.notices);
    for (const TextCall& t : rec->texts)
      if (t.text == "Not available for this template") {
        EXPECT_EQ(t.style.font, FontId::hacen_20);
        EXPECT_EQ(t.style.color, rgb(0xFFA040));
      }
  }
  // A notice stands at the field's x and its own y (the relationship's is 745).
  open(1, 1);
  auto rec = record();
  const TextCall* notice = rec->find_text("Not available for this template");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->x, 300);
  EXPECT_EQ(notice->y, 745);
}

TEST_F(EditorPages, TheProfileIsWrappedAndCutWhereThePageEnds) {
  open(3);
  d->cv().Profile =
      "I am a good communicator with proven inter personal skills and a steady hand in "
      "planning. I like to work in small teams, write clear notes and see a job through. In my "
      "spare time I restore old bicycles and teach evening classes in design for beginners.";
  auto rec = record();
  std::vector<const TextCall*> lines;
  for (const TextCall& t : rec->texts)
    if (t.x == 60 && t.y >= 950 && t.style.font == FontId::hacon_bold) lines.push_back(&t);
  ASSERT_EQ(lines.size(), size_t(kProfileVisibleLines));
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i]->y, 950 + 60 * float(i));
    EXPECT_LE(d->gfx().text_width(FontId::hacon_bold, lines[i]->text), 560);
  }
  EXPECT_TRUE(lines.back()->text.ends_with("\xE2\x80\xA6"));
  EXPECT_EQ(lines[0]->text.rfind("I am a good", 0), 0u);
}

TEST_F(EditorPages, OpeningAPageSetsPagenoAndThePreviewReturnsThere) {
  open(1);
  d->tap(3.5f * kPageIconWidth, 40);  // page 4's icon
  EXPECT_EQ(d->screen(), ScreenId::get_info_experiance);
  EXPECT_EQ(d->cv().pageno, 4);
  d->tap(255 + 100, 1235);  // Preview
  ASSERT_TRUE(d->run_until(ScreenId::Rm_Tamplate, 5));
  // The preview's Edit goes back to the page numbered pageno.
  d->app().slide_to(editor_page_screen(d->cv().pageno), Slide::fromright);
  d->run(2);
  EXPECT_EQ(d->screen(), ScreenId::get_info_experiance);
}

TEST_F(EditorPages, APageIconActsOnThePressWithTheClickAndNoSlide) {
  open(1);
  d->run(30);  // the slide that led here is over and cleaned up
  int clicks = d->audio().count(SoundAsset::klick_snd);
  d->press(2.5f * kPageIconWidth, 40);  // page 3
  d->run();
  d->move(360, 700);  // sliding off before the release changes nothing
  d->run();
  EXPECT_EQ(d->screen(), ScreenId::get_info_graduality);
  EXPECT_EQ(d->audio().count(SoundAsset::klick_snd), clicks + 1);
  EXPECT_EQ(d->state().fromleft, 0);
  EXPECT_EQ(d->state().fromright, 0);
  EXPECT_FALSE(d->state().transition_snapshot);
  d->release(360, 700);
  d->run();
  EXPECT_EQ(d->cv().pageno, 3);
}

std::vector<GenderMarker*> markers(AppDriver& d);

// ---- level bars ----

TEST_F(EditorPages, ALevelBarSetsTheSegmentUnderTheHeldTouch) {
  struct Case {
    float x;
    int level;  // -1: left as it was
  } cases[] = {{399, -1}, {400, 0}, {434, 0}, {435, 1}, {474, 1}, {475, 2},
               {519, 2},  {520, 3}, {559, 3}, {560, 4}, {605, 4}, {606, -1}};
  open(5);
  for (const LevelBarSpec& bar : level_bars()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(bar.name) + " at x " + std::to_string(c.x));
      d->cv().*bar.level = 2;
      d->state().SaveChang = 0;
      d->press(c.x, bar.y + 20);
      d->run();
      d->release(c.x, bar.y + 20);
      d->run();
      EXPECT_EQ(d->cv().*bar.level, c.level < 0 ? 2 : c.level);
      EXPECT_EQ(d->state().SaveChang, c.level < 0 ? 0 : 1);
    }
  }
}

TEST_F(EditorPages, AClickWithinOneFrameActsOnBarsTogglesAndMarkers) {
  // A touchpad tap: press and release arrive in the same frame.
  auto click = [&](float x, float y) {
    d->press(x, y);
    d->release(x, y);
    d->run();
  };
  open(5);
  const LevelBarSpec& bar = level_bars()[8];
  d->cv().*bar.level = 0;
  d->state().SaveChang = 0;
  click(540, bar.y + 20);
  EXPECT_EQ(d->cv().*bar.level, 3);
  EXPECT_EQ(d->state().SaveChang, 1);
  const HobbySpec& hobby = hobby_toggles()[2];
  d->cv().*hobby.flag = 0;
  click(hobby.x + 40, hobby.y + 40);
  EXPECT_EQ(d->cv().*hobby.flag, 1);
  d->cv().male = 1;
  open(1);
  RectF female = *markers(*d)[1]->hit_area();
  click(female.x + 40, female.y + 20);
  EXPECT_EQ(d->cv().male, 2);
}

TEST_F(EditorPages, AHeldBarAtRestMarksAChangeAndADragMovesTheLevel) {
  open(5, 1);  // template 1 hides skill 7's name, not its bar
  const LevelBarSpec& bar = level_bars()[6];
  d->cv().*bar.level = 2;
  d->press(500, bar.y + 20);
  d->run(3);
  EXPECT_EQ(d->cv().*bar.level, 2);
  EXPECT_EQ(d->state().SaveChang, 1);
  // A press that began elsewhere and was dragged along the bar.
  d->move(300, bar.y + 20);
  d->run();
  for (float x : {420.f, 460.f, 500.f, 540.f, 590.f}) {
    d->move(x, bar.y + 20);
    d->run();
    EXPECT_EQ(d->cv().*bar.level, level_at(x));
  }
  d->release(590, bar.y + 20);
  d->run();
  EXPECT_EQ(d->cv().*bar.level, 4);
  auto rec = record();
  auto drawn = rec->images_named("input_box");
  ASSERT_EQ(drawn.size(), 13u);
  EXPECT_EQ(drawn[6].how.frame, 4);
  EXPECT_EQ(drawn[6].how.x, 390);
  EXPECT_EQ(drawn[6].how.y, bar.y);
}

// ---- gender ----

std::vector<GenderMarker*> markers(AppDriver& d) {
  std::vector<GenderMarker*> out;
  for (auto& c : d.app().engine().screen().components())
    if (auto* m = dynamic_cast<GenderMarker*>(c.get())) out.push_back(m);
  return out;
}

TEST_F(EditorPages, TheGenderMarkersAreARadioPairThatLeavesSaveChangAlone) {
  struct Case {
    int male;
    float alpha1, alpha2;
  } opening[] = {{1, 1, 0}, {2, 0, 1}, {7, 1, 1}};
  for (const Case& c : opening) {
    d->cv().male = c.male;
    open(1);
    auto m = markers(*d);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0]->alpha(), c.alpha1) << c.male;
    EXPECT_EQ(m[1]->alpha(), c.alpha2) << c.male;
  }
  d->cv().male = 1;
  open(1);
  d->state().SaveChang = 0;
  auto m = markers(*d);
  RectF female = *m[1]->hit_area();
  d->tap(female.x + 40, female.y + 20);
  EXPECT_EQ(d->cv().male, 2);
  EXPECT_EQ(m[0]->alpha(), 0);
  EXPECT_EQ(m[1]->alpha(), 1);
  // The transparent marker still answers.
  RectF male = *m[0]->hit_area();
  d->tap(male.x + 40, male.y + 20);
  EXPECT_EQ(d->cv().male, 1);
  EXPECT_EQ(m[0]->alpha(), 1);
  EXPECT_EQ(m[1]->alpha(), 0);
  EXPECT_EQ(d->state().SaveChang, 0);
  // Both stand outside the photo controls' band.
  EXPECT_GE(male.y, 540);
}

// ---- hobbies ----

TEST_F(EditorPages, AHobbyToggleFlipsZeroAndOneAndLeavesOtherValues) {
  open(5);
  int n = 0;
  for (const HobbySpec& h : hobby_toggles()) {
    SCOPED_TRACE(h.name);
    ++n;
    d->state().SaveChang = 0;
    d->tap(h.x + 40, h.y + 40);
    EXPECT_EQ(d->cv().*h.flag, 1);
    auto rec = record();
    EXPECT_EQ(rec->images_named("ed_hobby_on").size(), size_t(n));
    d->tap(h.x + 40, h.y + 40);  // two taps leave it as it was
    EXPECT_EQ(d->cv().*h.flag, 0);
    EXPECT_EQ(d->state().SaveChang, 1);
    d->cv().*h.flag = 1;  // keep it chosen for the count above
  }
  d->cv().hob3 = 5;
  d->state().SaveChang = 0;
  const HobbySpec& cycle = hobby_toggles()[2];
  d->tap(cycle.x + 40, cycle.y + 40);
  EXPECT_EQ(d->cv().hob3, 5);
  EXPECT_EQ(d->state().SaveChang, 1);
}

}  // namespace
}  // namespace resumaro::testing
