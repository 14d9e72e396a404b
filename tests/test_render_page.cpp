// The text layer's rules on a recording canvas: hobby flow, levels, width fallbacks, wraps,
// fields a template leaves out, and records that no editor would produce.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "recording_canvas.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

using testing::fake_page_images;
using testing::RecordingCanvas;
using testing::TextCall;

// Draws CV records onto a canvas that stores its calls instead of painting, then checks the stored
// images and texts by position, frame, font and colour. Most tests fill a CvRecord, pass it to
// draw with a template number and search the returned RecordingCanvas. A few build PageRenderer,
// Text or Tamplate themselves, when they need their own images or a single layer. A measure
// function can be handed in to force text widths, and it has to be in place before the page is
// drawn. Pointers that tests keep to entries of canvas.texts are valid only while that canvas
// lives.
RecordingCanvas draw(const CvRecord& cv, int tamplate,
                     std::function<float(FontId, std::string_view)> measure = {}) {
  RecordingCanvas canvas;
  if (measure) canvas.measure = std::move(measure);
  PageRenderer(cv, tamplate, fake_page_images()).draw(canvas);
  return canvas;
}

// A measure that gives `text` exactly `width` in `font` and the default to everything else.
std::function<float(FontId, std::string_view)> width_of(std::string text, FontId font,
                                                        float width) {
  // Captures by copy because the returned function outlives the parameters text, font and width.
  return [=](FontId f, std::string_view s) {
    if (f == font && s == text) return width;
    // Half the pixel size per byte: ten bytes in a font of pixel size 36 measure 180.
    return float(s.size()) * float(font_spec(f).pixel_size) / 2;
  };
}

// Replaces the whole choice: the flags are cleared first, so a second call on the same record
// keeps nothing of the first. The numbers in chosen run from 1 to 10 and are not checked, so any
// other number would write outside the flag table.
void set_hobbies(CvRecord& cv, std::vector<int> chosen) {
  int* flags[10] = {&cv.hob1, &cv.hob2, &cv.hob3, &cv.hob4, &cv.hob5,
                    &cv.hob6, &cv.hob7, &cv.hob8, &cv.hob9, &cv.hob10};
  for (int* f : flags) *f = 0;
  // Hobby numbers start at 1 and the table at 0: hobby 7 sets flags[6], which is hob7.
  for (int k : chosen) *flags[k - 1] = 1;
}

// ---- hobby icons ----

struct HobbyCase {
  const char* name;
  int tamplate;
  // One-based hobby numbers, ascending and without duplicates. The flags do not remember the order
  // of this list, yet the test compares icon i with chosen[i].
  std::vector<int> chosen;
  std::vector<std::pair<float, float>> places;  // in hobby order
};

class HobbyFlow : public ::testing::TestWithParam<HobbyCase> {};

// Checks that unchosen hobbies leave no gaps: the i-th icon drawn belongs to the i-th chosen hobby
// and stands at the i-th place.
TEST_P(HobbyFlow, ChosenHobbiesFillConsecutivePlaces) {
  const HobbyCase& c = GetParam();
  CvRecord cv;
  set_hobbies(cv, c.chosen);
  RecordingCanvas canvas = draw(cv, c.tamplate);
  std::vector<testing::ImageCall> icons = canvas.images_named("H_White");
  // Must stop the test on a mismatch, since the loop below indexes chosen and places by icon
  // number.
  ASSERT_EQ(icons.size(), c.places.size());
  for (size_t i = 0; i < icons.size(); ++i) {
    // The frame is the hobby number less one, whatever place the icon lands on: camera, hobby 7,
    // is frame 6 even when it stands first.
    EXPECT_EQ(icons[i].how.frame, c.chosen[i] - 1) << "icon " << i;
    EXPECT_FLOAT_EQ(icons[i].how.x, c.places[i].first) << "icon " << i;
    EXPECT_FLOAT_EQ(icons[i].how.y, c.places[i].second) << "icon " << i;
  }
}

// Gives n places from x0 rightwards, all at the same y: row(700, 120, 10, 3360) runs from x 700 to
// x 1780.
std::vector<std::pair<float, float>> row(float x0, float step, int n, float y) {
  std::vector<std::pair<float, float>> out;
  for (int i = 0; i < n; ++i) out.push_back({x0 + step * float(i), y});
  return out;
}

// Takes a by value so that it can be extended and returned without touching the caller's list.
std::vector<std::pair<float, float>> concat(std::vector<std::pair<float, float>> a,
                                            const std::vector<std::pair<float, float>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Template 1 keeps ten icons in one row, while 4, 5 and 10 start a new row after five. In six_t10
// the first five stand at x 160 to 560 on y 3270, and the sixth returns to x 160 on y 3350.
INSTANTIATE_TEST_SUITE_P(
    Cases, HobbyFlow,
    ::testing::Values(
        HobbyCase{"none", 1, {}, {}}, HobbyCase{"only_camera_t1", 1, {7}, {{700, 3360}}},
        HobbyCase{"only_camera_t4", 4, {7}, {{1820, 3200}}},
        HobbyCase{"all_t1_one_row", 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, row(700, 120, 10, 3360)},
        HobbyCase{"all_t4_two_rows",
                  4,
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                  concat(row(1820, 110, 5, 3200), row(1820, 110, 5, 3300))},
        HobbyCase{
            "six_t10", 10, {1, 3, 4, 6, 9, 10}, concat(row(160, 100, 5, 3270), {{160, 3350}})},
        HobbyCase{"all_t5_two_rows",
                  5,
                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                  concat(row(200, 110, 5, 3150), row(200, 110, 5, 3250))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HobbyIcons, UseTheTemplatesScaleTintAndOpacity) {
  struct Case {
    int tamplate;
    float sc;
    Color color;
    float alpha;
  };
  for (Case c :
       {Case{1, 0.4f, kBlack, 0.7f}, Case{3, 0.35f, kBlack, 0.5f}, Case{7, 0.4f, kWhite, 1.0f}}) {
    RecordingCanvas canvas = draw(sample_cv(), c.tamplate);
    std::vector<testing::ImageCall> icons = canvas.images_named("H_White");
    // Relies on sample_cv choosing all ten hobbies. The fixed count also keeps the loop below from
    // passing on an empty list.
    ASSERT_EQ(icons.size(), 10u);
    for (const auto& icon : icons) {
      EXPECT_FLOAT_EQ(icon.how.xscale, c.sc) << "template " << c.tamplate;
      EXPECT_FLOAT_EQ(icon.how.yscale, c.sc);
      EXPECT_EQ(icon.how.tint, c.color);
      EXPECT_FLOAT_EQ(icon.how.alpha, c.alpha);
      EXPECT_FLOAT_EQ(icon.how.angle, 0);
    }
  }
}

// The flags 2 and -1 are non-zero but choose nothing, so a plain truth test in the layer would
// fail here. Hobby 5 is then the first icon, frame 4 at x 700, with no room kept for hobbies 2 and
// 3.
TEST(HobbyIcons, OnlyAFlagOfExactlyOneChoosesAHobby) {
  CvRecord cv;
  cv.hob2 = 2;
  cv.hob3 = -1;
  cv.hob5 = 1;
  RecordingCanvas canvas = draw(cv, 1);
  std::vector<testing::ImageCall> icons = canvas.images_named("H_White");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].how.frame, 4);
  EXPECT_FLOAT_EQ(icons[0].how.x, 700);
}

// ---- levels ----

TEST(Levels, FrameAndPercentageFollowTheLevelAndStayInRange) {
  struct Case {
    int level;
    int frame;
    const char* percent;
  };
  // The percentage is (level + 1) * 20 after the level is held to 0..4: level 3 gives 80%, -3
  // counts as 0 and gives 20%, 9 counts as 4 and gives 100%. The two integer limits catch
  // arithmetic done before the clamp, where INT_MAX + 1 would overflow.
  for (Case c : {Case{0, 0, "20%"}, Case{1, 1, "40%"}, Case{3, 3, "80%"}, Case{4, 4, "100%"},
                 Case{-3, 0, "20%"}, Case{9, 4, "100%"}, Case{INT_MIN, 0, "20%"},
                 Case{INT_MAX, 4, "100%"}}) {
    CvRecord cv;
    cv.S_Skill_1 = "Figma";
    cv.SK01 = c.level;
    RecordingCanvas canvas = draw(cv, 2);
    // SK01: indicator at (930, 1160), percentage at (1310, 1150).
    bool found = false;
    // The image is picked by position, and found proves that the frame check ran at all; without
    // it a missing indicator would pass unnoticed.
    for (const auto& img : canvas.images_named("sprite47"))
      if (img.how.x == 930 && img.how.y == 1160) {
        found = true;
        EXPECT_EQ(img.how.frame, c.frame) << "level " << c.level;
      }
    EXPECT_TRUE(found);
    const TextCall* pct = nullptr;
    for (const TextCall& t : canvas.texts)
      if (t.x == 1310 && t.y == 1150) pct = &t;
    // Stops here when no text stood at that position, because the next check dereferences the
    // pointer.
    ASSERT_NE(pct, nullptr);
    EXPECT_EQ(pct->text, c.percent) << "level " << c.level;
  }
}

// An indicator image with fewer frames than levels never asks for a frame past its strip.
TEST(Levels, FrameIsClampedToTheImagesFrames) {
  // Builds the renderer directly because draw always uses the standard fake images. The
  // replacement strip has three frames, numbered 0 to 2, so level 4 must end on frame 2.
  PageImages images = fake_page_images();
  images.images[size_t(ImageAsset::blue_gray_box)] =
      std::make_shared<testing::FakeImage>("blue_gray_box", 100, 10, 3);
  CvRecord cv;
  cv.S_Skill_1 = "Figma";
  cv.SK01 = 4;
  RecordingCanvas canvas;
  PageRenderer(cv, 1, images).draw(canvas);
  std::vector<testing::ImageCall> bars = canvas.images_named("blue_gray_box");
  ASSERT_FALSE(bars.empty());
  EXPECT_EQ(bars[0].how.frame, 2);
}

TEST(Levels, Template7PercentageIsWhiteAboveLevelOneAndBlackOtherwise) {
  CvRecord cv;
  cv.S_Skill_1 = cv.S_Skill_2 = cv.S_Skill_3 = cv.S_Skill_4 = cv.S_Skill_5 = "Skill";
  cv.SK01 = 1;
  cv.SK02 = 2;
  cv.SK03 = 0;
  cv.SK04 = 4;
  cv.SK05 = 7;  // read from a file: drawn as level 4
  RecordingCanvas canvas = draw(cv, 7);
  struct Expect {
    float y;
    const char* text;
    Color color;
  };
  // The five rows lie 160 apart, from y 1620 to y 2260. Level 1 gives 40% in black and level 2
  // gives 60% in white, which pins the colour change between them; level 7 must look just like
  // level 4.
  for (Expect e :
       {Expect{1620, "40%", kBlack}, Expect{1780, "60%", kWhite}, Expect{1940, "20%", kBlack},
        Expect{2100, "100%", kWhite}, Expect{2260, "100%", kWhite}}) {
    const TextCall* t = nullptr;
    for (const TextCall& c : canvas.texts)
      if (c.x == 450 && c.y == e.y) t = &c;
    ASSERT_NE(t, nullptr) << e.y;
    EXPECT_EQ(t->text, e.text);
    EXPECT_EQ(t->style.color, e.color) << e.text << " at " << e.y;
    EXPECT_EQ(t->style.align, Align::Center);
  }
}

TEST(Levels, Template10DrawsNoLevels) {
  CvRecord cv = sample_cv();
  RecordingCanvas canvas = draw(cv, 10);
  // A list of what may appear, not of what may not: an indicator image of any other name fails the
  // test without having to be known here.
  for (const auto& img : canvas.images)
    EXPECT_TRUE(img.name == "Tamp10" || img.name == "H_White" || testing::is_furniture_art(img.name))
        << img.name;
  for (const TextCall& t : canvas.texts) EXPECT_EQ(t.text.find('%'), std::string::npos) << t.text;
}

TEST(Levels, Template1LeavesOutSkillsSevenAndEight) {
  CvRecord cv = sample_cv();
  // High levels on the two skills that are left out, so that a bar drawn without its skill's name
  // would still upset the count below.
  cv.SK07 = 4;
  cv.SK08 = 4;
  RecordingCanvas canvas = draw(cv, 1);
  EXPECT_EQ(canvas.find_text(cv.S_Skill_7), nullptr);
  EXPECT_EQ(canvas.find_text(cv.S_Skill_8), nullptr);
  // Shows that the skill list itself is drawn; the two checks above would also pass on a page
  // without skills.
  EXPECT_NE(canvas.find_text(cv.S_Skill_6), nullptr);
  // six professional and five personal bars, none more
  EXPECT_EQ(canvas.images_named("blue_gray_box").size(), 11u);
}

// ---- width fallbacks ----

struct FallbackCase {
  const char* name;
  int tamplate;
  // A pointer to member lets one test body probe different fields of the record.
  std::string CvRecord::*field;
  // The font tried first. The forced width applies in this font alone, not in the one used as
  // fallback.
  FontId font;
  float width;  // of the field's text in `font`
  // Where the probe must stand whichever font is chosen; falling back changes the size, not the
  // place.
  float x, y;
  // Equal to font when the text still fits, otherwise the smaller font.
  FontId drawn;
};

class WidthFallback : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(WidthFallback, SwitchesOnlyWhenWiderThanTheLimit) {
  const FallbackCase& c = GetParam();
  CvRecord cv = sample_cv();
  // One fixed probe text makes the field easy to find on the page and gives the measure function
  // something to recognise.
  cv.*c.field = "fallback probe";
  // The other texts narrow enough that none of them grows and pushes the probe down.
  RecordingCanvas canvas = draw(cv, c.tamplate, [&](FontId f, std::string_view s) {
    if (f == c.font && s == "fallback probe") return c.width;
    return float(s.size()) * float(font_spec(f).pixel_size) / 4;
  });
  const TextCall* t = canvas.find_text("fallback probe");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->style.font, c.drawn);
  EXPECT_FLOAT_EQ(t->x, c.x);
  EXPECT_FLOAT_EQ(t->y, c.y);
}

// Pairs such as t2_name_260 and t2_name_261 sit on both sides of a limit: a width equal to the
// limit keeps the large font, and one unit more switches. The cases for templates 5 and 9 test the
// switched side alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WidthFallback,
    ::testing::Values(FallbackCase{"t2_name_260", 2, &CvRecord::P_Name, FontId::font_100_B, 260,
                                   1600, 350, FontId::font_100_B},
                      FallbackCase{"t2_name_261", 2, &CvRecord::P_Name, FontId::font_100_B, 261,
                                   1600, 350, FontId::font_60_B},
                      FallbackCase{"t1_email_680", 1, &CvRecord::P_Email, FontId::font_36, 680, 536,
                                   800, FontId::font_36},
                      FallbackCase{"t1_email_681", 1, &CvRecord::P_Email, FontId::font_36, 681, 536,
                                   800, FontId::font_30},
                      FallbackCase{"t5_name_701", 5, &CvRecord::P_Name, FontId::font_80_B, 701, 430,
                                   856, FontId::font_50_B},
                      FallbackCase{"t5_email_569", 5, &CvRecord::P_Email, FontId::font_30, 569, 260,
                                   2620, FontId::font_23},
                      FallbackCase{"t8_name_1167", 8, &CvRecord::P_Name, FontId::font_100_B, 1167,
                                   120, 870, FontId::font_100_B},
                      FallbackCase{"t8_name_1168", 8, &CvRecord::P_Name, FontId::font_100_B, 1168,
                                   120, 870, FontId::font_60_B},
                      FallbackCase{"t9_name_773", 9, &CvRecord::P_Name, FontId::font_80_B, 773,
                                   1150, 162, FontId::font_60_B},
                      FallbackCase{"t10_email_550", 10, &CvRecord::P_Email, FontId::font_30, 550,
                                   128, 3110, FontId::font_30},
                      FallbackCase{"t10_email_551", 10, &CvRecord::P_Email, FontId::font_30, 551,
                                   128, 3110, FontId::font_26}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WidthFallback, Template1KeepsTheOtherDetailsIn36WhenTheEmailFallsBack) {
  CvRecord cv = sample_cv();
  cv.P_Email = "a.very.long.address@example.com";
  // 700 is over template 1's limit of 680 for the email, while the other details keep their
  // default widths and so have no reason to shrink.
  RecordingCanvas canvas = draw(cv, 1, width_of(cv.P_Email, FontId::font_36, 700));
  EXPECT_EQ(canvas.find_text(cv.P_Email)->style.font, FontId::font_30);
  for (const std::string* other : {&cv.P_Name, &cv.P_Birthday, &cv.P_Mobile, &cv.P_Adress})
    EXPECT_EQ(canvas.find_text(*other)->style.font, FontId::font_36) << *other;
}

// Template 5's two reference mails switch together when either is too wide.
TEST(WidthFallback, Template5ReferenceMailsSwitchTogether) {
  struct Case {
    float first, second;
    FontId drawn;
  };
  // The limit is 500 for either mail: 520 beside 200 shrinks both, 200 beside 501 shrinks both,
  // and 500 beside 500 shrinks neither. Each mail takes a turn as the wide one, so testing just
  // one of them would fail.
  for (Case c : {Case{520, 200, FontId::font_23}, Case{200, 501, FontId::font_23},
                 Case{500, 500, FontId::font_30}, Case{200, 200, FontId::font_30}}) {
    CvRecord cv = sample_cv();
    cv.R_Mail_1 = "first@mail";
    cv.R_Mail_2 = "second@mail";
    RecordingCanvas canvas = draw(cv, 5, [&](FontId f, std::string_view s) {
      if (f == FontId::font_30 && s == "first@mail") return c.first;
      if (f == FontId::font_30 && s == "second@mail") return c.second;
      // A flat 10 units per byte, in whatever font, for the other texts and for the mails once
      // they leave font_30.
      return float(s.size()) * 10;
    });
    const TextCall* first = canvas.find_text("first@mail");
    const TextCall* second = canvas.find_text("second@mail");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->style.font, c.drawn) << c.first << " / " << c.second;
    EXPECT_EQ(second->style.font, c.drawn) << c.first << " / " << c.second;
    EXPECT_FLOAT_EQ(first->x, 1190);
    EXPECT_FLOAT_EQ(second->x, 1820);
  }
}

// ---- wrapping ----

TEST(Wrapping, LongAchievementContinuesOnLinesOnePitchApartAtTheSameX) {
  CvRecord cv;
  cv.EX_Achievement_1 =
      "Grew the design team from two to nine people and introduced weekly "
      "critiques, a shared component library and a research repository that "
      "the whole company uses.";
  RecordingCanvas canvas = draw(cv, 2);
  // The search uses the full text, since a wrapped text is recorded as one call with its pieces
  // kept in lines.
  const TextCall* t = canvas.find_text(cv.EX_Achievement_1);
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 936);
  // The entry's empty position and place close up: the achievement takes the entry's first line.
  EXPECT_FLOAT_EQ(t->y, 1570);
  EXPECT_FLOAT_EQ(t->style.wrap_width, 1400);
  EXPECT_FLOAT_EQ(t->style.line_pitch, 40);
  EXPECT_EQ(t->style.align, Align::Left);
  EXPECT_GE(t->lines.size(), 2u);
  // Measures the pieces with the canvas's own function, in the achievement's font, so the limit is
  // checked against the same widths the page was drawn with.
  for (const std::string& line : t->lines)
    EXPECT_LE(canvas.measure(FontId::font_26, line), 1400) << line;
}

TEST(Wrapping, Template10NameWrapsAt700With120Pitch) {
  CvRecord cv;
  // Two words with one space: the break has to fall at the space, and neither line may keep it.
  cv.P_Name = "Maxima Oberhausen";
  RecordingCanvas canvas = draw(cv, 10);
  const TextCall* t = canvas.find_text(cv.P_Name);
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->x, 136);
  EXPECT_FLOAT_EQ(t->y, 130);
  EXPECT_EQ(t->style.font, FontId::font_100_B);
  EXPECT_FLOAT_EQ(t->style.wrap_width, 700);
  EXPECT_FLOAT_EQ(t->style.line_pitch, 120);
  ASSERT_EQ(t->lines.size(), 2u);
  EXPECT_EQ(t->lines[0], "Maxima");
  EXPECT_EQ(t->lines[1], "Oberhausen");
}

// ---- fields and fixed texts ----

TEST(Fields, Template9GenderTextFollowsMale) {
  struct Case {
    int male;
    const char* text;  // nullptr: nothing drawn
  };
  // Just 1 and 2 have a text. 0, 3 and -1 must remove the whole row, caption and heading included,
  // instead of falling back to one of the two words.
  for (Case c : {Case{1, "Male"}, Case{2, "Female"}, Case{0, nullptr}, Case{3, nullptr},
                 Case{-1, nullptr}}) {
    CvRecord cv;
    cv.male = c.male;
    RecordingCanvas canvas = draw(cv, 9);
    // With the other details empty, the gender closes up to the section's first line.
    const TextCall* at = nullptr;
    // Looks up the place rather than the word, so that a wrong word standing there is also
    // noticed.
    for (const TextCall& t : canvas.texts)
      if (t.x == 400 && t.y == 1100) at = &t;
    // The gender row, alone, still stands under its section's heading.
    EXPECT_EQ(canvas.find_text("PERSONAL") != nullptr, c.text != nullptr) << "male " << c.male;
    if (!c.text) {
      EXPECT_EQ(at, nullptr) << "male " << c.male;
      EXPECT_EQ(canvas.find_text("Gender : "), nullptr) << "male " << c.male;
      continue;
    }
    ASSERT_NE(at, nullptr) << "male " << c.male;
    EXPECT_NE(canvas.find_text("Gender : "), nullptr);
    EXPECT_EQ(at->text, c.text);
    EXPECT_EQ(at->style.font, FontId::font_36);
    EXPECT_EQ(at->style.color, kWhite);
  }
}

// A caption and its colon go with their value: an empty phone leaves no "Phone" or ":" behind,
// and the mails keep theirs.
TEST(Fields, Template6ReferenceCaptionsAndColonsVanishWithTheirValues) {
  CvRecord cv = sample_cv();
  cv.R_Phone_1.clear();
  cv.R_Phone_2.clear();
  RecordingCanvas canvas = draw(cv, 6);
  EXPECT_EQ(canvas.find_text("Phone"), nullptr);
  // The y of each colon and each mail, in drawing order. Comparing the two lists shows that every
  // colon left over shares its row with a mail.
  std::vector<float> colon_rows, mail_rows;
  for (const TextCall& t : canvas.texts) {
    if (t.text == ":" && t.style.font == FontId::font_26_B) colon_rows.push_back(t.y);
    if (t.text == cv.R_Mail_1 || t.text == cv.R_Mail_2) mail_rows.push_back(t.y);
    // Fails on a text that starts with a space, and also on one that is empty or all spaces, where
    // the search returns npos. Indents have to come from x, not from padding.
    EXPECT_EQ(t.text.find_first_not_of(' '), 0u) << "\"" << t.text << "\" is set by spaces";
  }
  // The count comes first because two empty lists would also compare equal.
  EXPECT_EQ(colon_rows.size(), 2u);
  EXPECT_EQ(colon_rows, mail_rows);
  EXPECT_NE(canvas.find_text("Email"), nullptr);
}

TEST(Fields, Template8ShowsOnlyTheFirstReferenceWithoutItsMail) {
  CvRecord cv = sample_cv();
  RecordingCanvas canvas = draw(cv, 8);
  for (const std::string* shown : {&cv.R_Name_1, &cv.R_Position_1, &cv.R_Phone_1})
    EXPECT_NE(canvas.find_text(*shown), nullptr) << *shown;
  // The first reference's mail is hidden although its name, position and phone are shown; the
  // second reference is left out entirely.
  for (const std::string* hidden :
       {&cv.R_Mail_1, &cv.R_Name_2, &cv.R_Position_2, &cv.R_Phone_2, &cv.R_Mail_2})
    EXPECT_EQ(canvas.find_text(*hidden), nullptr) << *hidden;
}

TEST(Fields, FieldTextsAreDrawnUnchanged) {
  CvRecord cv;
  // Outer spaces, lower case and the apostrophe must all survive: the text may not be trimmed,
  // capitalised or escaped on its way to the canvas.
  cv.P_Name = "  anna-lena o'brien  ";
  cv.P_Birthday = "1. 2. 1990 ";
  RecordingCanvas canvas = draw(cv, 2);
  EXPECT_NE(canvas.find_text("  anna-lena o'brien  "), nullptr);
  EXPECT_NE(canvas.find_text("1. 2. 1990 "), nullptr);
}

// A degree and a position each stand without their partner, and the record's other joined fields
// are empty on both sides. A separator anywhere would mean that it was drawn without two texts to
// join.
TEST(Fields, JoinedFieldsDrawOneSideAloneAndNothingWhenBothAreEmpty) {
  CvRecord cv;
  cv.ED_Degree_1 = "MSc";
  cv.EX_Position_1 = "Chef";
  RecordingCanvas canvas = draw(cv, 4);
  EXPECT_NE(canvas.find_text("MSc"), nullptr);
  EXPECT_NE(canvas.find_text("Chef"), nullptr);
  for (const TextCall& t : canvas.texts)
    EXPECT_EQ(t.text.find(" - "), std::string::npos) << t.text;
}

// ---- template numbers from outside ----

TEST(TemplateNumber, OutOfRangeNumbersDrawTheNearestTemplate) {
  struct Case {
    int given, drawn;
  };
  // Numbers below 1 draw template 1 and numbers above 10 draw template 10, so 0 gives 1 and 11
  // gives 10.
  for (Case c : {Case{0, 1}, Case{-7, 1}, Case{INT_MIN, 1}, Case{11, 10}, Case{INT_MAX, 10}}) {
    CvRecord cv = sample_cv();
    RecordingCanvas out = draw(cv, c.given);
    RecordingCanvas ref = draw(cv, c.drawn);
    // Guards the images[0] lookups that follow.
    ASSERT_FALSE(out.images.empty());
    EXPECT_EQ(out.images[0].name, ref.images[0].name) << c.given;
    EXPECT_EQ(out.texts.size(), ref.texts.size()) << c.given;
    EXPECT_EQ(out.images.size(), ref.images.size()) << c.given;
  }
}

// ---- the layers' own state ----

TEST(Layers, HobbyPlacesAreFixedWhenTheLayerIsCreated) {
  CvRecord cv;
  set_hobbies(cv, {2});
  // Creates the layer by hand because draw builds and draws in one go, leaving no moment to change
  // the record in between.
  Text text(cv, 1, fake_page_images());
  // This change comes after creation and must not show: the canvas still gets one icon, frame 1,
  // for hobby 2.
  set_hobbies(cv, {1, 2, 3});
  RecordingCanvas canvas;
  text.draw(canvas);
  std::vector<testing::ImageCall> icons = canvas.images_named("H_White");
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_EQ(icons[0].how.frame, 1);
}

TEST(Layers, BackgroundIsTheTemplatesImageAtTheOrigin) {
  for (int t = 1; t <= 10; ++t) {
    RecordingCanvas canvas;
    Tamplate(t, fake_page_images()).draw(canvas);
    ASSERT_EQ(canvas.images.size(), 1u);
    // Room for "Tamp10" and its terminator, seven bytes; the number is padded to two digits, so
    // template 1 gives "Tamp01".
    char name[8];
    std::snprintf(name, sizeof name, "Tamp%02d", t);
    EXPECT_EQ(canvas.images[0].name, name);
    EXPECT_EQ(canvas.images[0].how.x, 0);
    EXPECT_EQ(canvas.images[0].how.y, 0);
    EXPECT_EQ(canvas.images[0].how.tint, kWhite);
    EXPECT_EQ(canvas.images[0].how.alpha, 1);
  }
}

}  // namespace
}  // namespace resumaro
