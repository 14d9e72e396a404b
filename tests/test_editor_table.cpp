// The editor pages against a table typed out here by hand (never read from the editor's own
// table, so a wrong entry there shows): for every one of the sixty text fields its code,
// record field, page, prompt, the templates that show it, where it and its notice stand and its
// width limit; the thirteen level bars and the ten hobby toggles. The dialog's answers are
// posted as replies rather than typed, so that the whole table runs in a few seconds.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace resumaro::testing {
namespace {

using R = CvRecord;
using Templates = std::set<int>;

// Template numbers run from 1 to 10, and the loops over templates in both text field tests use the
// same range. Another template needs this set and those loops changed together.
Templates all() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }
// Begins with the full set and removes the hidden numbers, so all_but({1, 4, 7}) leaves 2, 3, 5,
// 6, 8, 9 and 10. Erasing a number that is not in the set does nothing. A number added to all()
// also joins every row written this way, but not the rows written with only().
Templates all_but(std::initializer_list<int> hidden) {
  Templates s = all();
  for (int t : hidden) s.erase(t);
  return s;
}
Templates only(std::initializer_list<int> shown) { return Templates(shown); }

// The expectations for one text field. The code must be unique, since it also makes the field's
// marker text and its test answer, and it is the value expected in Mtype while the field's dialog
// is open.
struct Row {
  int code;
  // A pointer to member, so that one loop can read and write whichever record field the row names,
  // as cv().*r.field.
  std::string R::*field;
  int page;
  // The prompt: exact, or (where the example is ours to choose) its start and its end.
  const char* prompt;
  const char* prompt_end;  // null: `prompt` is the whole prompt
  // Must not be empty: the dialog test opens the page with the first template in this set.
  Templates shown;
  // x and y are where the text is drawn. The limit is a width in pixels in the page font, and a
  // text of exactly that width still fits. A hidden field's notice keeps x but has its own y,
  // which can differ slightly from the field's (745 against 740 for code 4). Rows shown by all
  // templates hold 0 there, and it is never read for them.
  float x, y, limit, notice_y;
};

constexpr const char* kExact = nullptr;

// clang-format off
const std::vector<Row>& rows() {
  // Built once, on the first call, and shared by reference between the tests. The order of the
  // rows carries no meaning, because each is picked by its own page and code; that is why 58, 59
  // and 60 can stand among the education entries.
  static const std::vector<Row> table = {
      // ---- page 1, x 300 ----
      {1, &R::P_Name, 1, "Name  (e.g. Orvan Telick)", kExact, all(), 300, 560, 349, 0},
      {2, &R::P_Specialty, 1, "Specialty  (e.g. Graphic Designer)", kExact, all(), 300, 620, 386, 0},
      {3, &R::P_Birthday, 1, "Birthday  (e.g. 12th January 1997)", kExact, all(), 300, 680, 306, 0},
      {4, &R::P_Relationship, 1, "Relationship  (e.g. Single)", kExact, all_but({1, 4, 7}), 300, 740, 204, 745},
      {5, &R::P_Nationality, 1, "Nationality  (e.g. American)", kExact, all_but({7}), 300, 800, 204, 805},
      {6, &R::P_Languages, 1, "Languages  (e.g. English,Germany)", kExact, all_but({4, 7}), 300, 860, 306, 865},
      {7, &R::P_Adress, 1, "Address  (e.g. ", ")", all_but({6}), 300, 920, 425, 925},
      {8, &R::P_Mobile, 1, "Mobile  (+e.g. ", ")", all(), 300, 980, 306, 0},
      {9, &R::P_Email, 1, "Email  (e.g. ", ")", all(), 300, 1040, 437, 0},
      // ---- page 2, x 260 ----
      {10, &R::L_Facebook, 2, "Facebook  (e.g. ", ")", all_but({2}), 260, 150, 424, 150},
      {11, &R::L_Skype, 2, "Skype  (e.g. OrvanTelick)", kExact, only({7, 8, 9, 10}), 260, 210, 424, 210},
      {12, &R::L_Twitter, 2, "Twitter  (e.g. ", ")", only({7, 8, 9, 10}), 260, 270, 424, 270},
      {13, &R::L_Linkedin, 2, "Linkedin  (e.g. ", ")", only({8, 9, 10}), 260, 330, 424, 330},
      {14, &R::L_Behance, 2, "Behance  (e.g. ", ")", only({8, 9, 10}), 260, 390, 424, 390},
      {15, &R::L_Website, 2, "Website  (e.g. ", " )", only({8, 9, 10}), 260, 450, 424, 450},
      {16, &R::R_Name_1, 2, "Name  (e.g. Desmor Kallet)", kExact, all_but({1, 2, 10}), 260, 642, 386, 642},
      {17, &R::R_Position_1, 2, "Position  (e.g. Director, Matrix media)", kExact, all_but({1, 2, 10}), 260, 702, 452, 702},
      {18, &R::R_Phone_1, 2, "Phone  (e.g. +555 123 5566)", kExact, all_but({1, 2, 10}), 260, 762, 407, 761},
      // The referees' e-mails are offered where the page draws them (templates 3 to 6, from the
      // page's field matrix), not on 7, 8 and 9 as the editor's own table first had it.
      {19, &R::R_Mail_1, 2, "Mail  (e.g. ", ")", only({3, 4, 5, 6}), 260, 822, 489, 821},
      {20, &R::R_Name_2, 2, "Name  (e.g. Desmor Kallet)", kExact, all_but({1, 2, 8, 10}), 260, 942, 386, 941},
      {21, &R::R_Position_2, 2, "Position  (e.g. Director, Matrix media)", kExact, all_but({1, 2, 8, 10}), 260, 1002, 452, 1000},
      {22, &R::R_Phone_2, 2, "Phone  (e.g. +555 123 5566)", kExact, all_but({1, 2, 8, 10}), 260, 1062, 407, 1060},
      {23, &R::R_Mail_2, 2, "Mail  (e.g. ", ")", only({3, 4, 5, 6}), 260, 1122, 489, 1120},
      // ---- page 3, x 300 but the profile ----
      {58, &R::ED_University_1, 3, "University  (e.g. NORTH CAROLINA UNIVERSITY)", kExact, all(), 300, 110, 425, 0},
      {24, &R::ED_Date_1, 3, "Year  (e.g. Dec 2002 - Nov 2006)", kExact, all(), 300, 170, 295, 0},
      {25, &R::ED_Degree_1, 3, "Degree  (e.g. M.Sc. Electric)", kExact, all(), 300, 230, 407, 0},
      {26, &R::ED_Specialization_1, 3, "Specialization  (What you learned)", kExact, all(), 300, 290, 2190, 0},
      {59, &R::ED_University_2, 3, "University  (e.g. NORTH CAROLINA UNIVERSITY)", kExact, all(), 300, 370, 425, 0},
      {27, &R::ED_Date_2, 3, "Year  (e.g. Dec 2002 - Nov 2006)", kExact, all(), 300, 430, 295, 0},
      {28, &R::ED_Degree_2, 3, "Degree  (e.g. M.Sc. Electric)", kExact, all(), 300, 490, 407, 0},
      {29, &R::ED_Specialization_2, 3, "Specialization  (What you learned)", kExact, all(), 300, 550, 2190, 0},
      {60, &R::ED_University_3, 3, "University  (e.g. NORTH CAROLINA UNIVERSITY)", kExact, all_but({1, 2, 3, 7, 9}), 300, 630, 425, 630},
      {30, &R::ED_Date_3, 3, "Year  (e.g. Dec 2002 - Nov 2006)", kExact, all_but({1, 2, 3, 7, 9}), 300, 690, 295, 690},
      {31, &R::ED_Degree_3, 3, "Degree  (e.g. M.Sc. Electric)", kExact, all_but({1, 2, 3, 7, 9}), 300, 750, 407, 750},
      {32, &R::ED_Specialization_3, 3, "Specialization  (What you learned)", kExact, all_but({1, 2, 3, 7, 9}), 300, 810, 2190, 810},
      {33, &R::Profile, 3, "Profile  (e.g. I am a good communicator with proven inter personal skills and ...", kExact, all(), 60, 950, 5091, 0},
      // ---- page 4, x 300 ----
      {34, &R::EX_Position_1, 4, "Position  (e.g. Supervising Designer)", kExact, all(), 300, 110, 425, 0},
      {35, &R::EX_Date_1, 4, "Year  (e.g. Jun 2010 - Feb 2017)", kExact, all(), 300, 170, 295, 0},
      {36, &R::EX_Place_1, 4, "Place  (e.g. MEDIA DESIGN STUDIOS)", kExact, all(), 300, 230, 489, 0},
      {37, &R::EX_Achievement_1, 4, "Achievement  (What you achieved)", kExact, all(), 300, 290, 2190, 0},
      {38, &R::EX_Position_2, 4, "Position  (e.g. Supervising Designer)", kExact, all(), 300, 385, 425, 0},
      {39, &R::EX_Date_2, 4, "Year  (e.g. Jun 2010 - Feb 2017)", kExact, all(), 300, 445, 295, 0},
      {40, &R::EX_Place_2, 4, "Place  (e.g. MEDIA DESIGN STUDIOS)", kExact, all(), 300, 505, 489, 0},
      {41, &R::EX_Achievement_2, 4, "Achievement  (What you achieved)", kExact, all(), 300, 565, 2190, 0},
      {42, &R::EX_Position_3, 4, "Position  (e.g. Supervising Designer)", kExact, all_but({1, 2, 5, 7}), 300, 660, 425, 660},
      {43, &R::EX_Date_3, 4, "Year  (e.g. Jun 2010 - Feb 2017)", kExact, all_but({1, 2, 5, 7}), 300, 720, 295, 720},
      {44, &R::EX_Place_3, 4, "Place  (e.g. MEDIA DESIGN STUDIOS)", kExact, all_but({1, 2, 5, 7}), 300, 780, 489, 780},
      {45, &R::EX_Achievement_3, 4, "Achievement  (What you achieved)", kExact, all_but({1, 2, 5, 7}), 300, 840, 2190, 840},
      {46, &R::EX_Position_4, 4, "Position  (e.g. Supervising Designer)", kExact, only({6, 9}), 300, 935, 425, 935},
      {47, &R::EX_Date_4, 4, "Year  (e.g. Jun 2010 - Feb 2017)", kExact, only({6, 9}), 300, 995, 295, 995},
      {48, &R::EX_Place_4, 4, "Place  (e.g. MEDIA DESIGN STUDIOS)", kExact, only({6, 9}), 300, 1055, 489, 1055},
      {49, &R::EX_Achievement_4, 4, "Achievement  (What you achieved)", kExact, only({6, 9}), 300, 1115, 2190, 1115},
      // ---- page 5, x 60 ----
      {50, &R::S_Skill_1, 5, "Skill_1  (e.g. Photoshop)", kExact, all(), 60, 110, 221, 0},
      {51, &R::S_Skill_2, 5, "Skill_2  (e.g. Photoshop)", kExact, all(), 60, 170, 221, 0},
      {52, &R::S_Skill_3, 5, "Skill_3  (e.g. Photoshop)", kExact, all(), 60, 230, 221, 0},
      {53, &R::S_Skill_4, 5, "Skill_4  (e.g. Photoshop)", kExact, all(), 60, 290, 221, 0},
      {54, &R::S_Skill_5, 5, "Skill_5  (e.g. Photoshop)", kExact, all(), 60, 350, 221, 0},
      {55, &R::S_Skill_6, 5, "Skill_6  (e.g. Photoshop)", kExact, all_but({5, 7}), 60, 410, 221, 410},
      {56, &R::S_Skill_7, 5, "Skill_7  (e.g. Photoshop)", kExact, only({2, 8, 9, 10}), 60, 470, 221, 470},
      {57, &R::S_Skill_8, 5, "Skill_8  (e.g. Photoshop)", kExact, only({2, 8, 9, 10}), 60, 530, 221, 530},
  };
  return table;
}
// clang-format on

constexpr char kNotice[] = "Not available for this template";

// A text exactly `width` wide in the page font: a run of "m" and three letters found by search,
// a few letters first (long texts are slow to measure), all of them when those do not reach.
// Limits repeat across fields: each width is searched once.
std::string text_of_width(Graphics& g, float width) {
  // Keyed by float, which works because the widths asked for are whole numbers and compare
  // exactly. Only successful searches are stored, so a width that cannot be reached is searched
  // again on each call.
  static std::map<float, std::string> found;
  if (auto it = found.find(width); it != found.end()) return it->second;
  // Grows until two more "m" would bring it within 30 pixels of the target. For width 349 it stops
  // once base plus "mm" measures 319 or more, which leaves a small gap for the three searched
  // letters to fill. The base stays empty when the target is already that close.
  std::string base;
  while (g.text_width(FontId::hacon_bold, base + "mm") < width - 30) base += "m";
  // The short list costs at most 7 * 7 * 7 = 343 measurements. The full one has 57 characters and
  // can take 185,193, so it must come second.
  for (std::string letters : {"ilmW .,", "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ .,-'"})
    for (char a : letters)
      for (char b : letters)
        for (char c : letters) {
          std::string s = base + a + b + c;
          // The match has to be exact. A text that is merely close would not show on which side of
          // the limit the editor changes its answer.
          if (g.text_width(FontId::hacon_bold, s) == width) return found[width] = s;
        }
  // An empty string means that no combination gave the width; the caller asserts against it before
  // using the text.
  return {};
}

// A different short text for each field, so that a text found on the page tells which record field
// it was drawn from.
std::string marker(const Row& r) { return "F" + std::to_string(r.code); }

using EditorTable = EditorTest;

// Draws all 50 pairs of page and template. Each row of the page must appear either as its marker
// at the field's place or as a notice at the notice's place, never both.
TEST_F(EditorTable, EveryPageShowsItsFieldsOrTheirNoticesForEveryTemplate) {
  // A row lost from the table would otherwise only make the loops check less, without failing.
  ASSERT_EQ(rows().size(), 60u);
  // Written straight into the record, past the dialogs and their width limits. It is done once, so
  // opening a page must leave these values alone.
  for (const Row& r : rows()) d->cv().*r.field = marker(r);
  for (int page = 1; page <= 5; ++page) {
    for (int t = 1; t <= 10; ++t) {
      SCOPED_TRACE("page " + std::to_string(page) + ", template " + std::to_string(t));
      open(page, t);
      auto rec = record();
      // Counts the rows that should give a notice, to compare with the page's total. Page 2 with
      // template 2 hides six links and eight reference fields, so 14 are expected; a notice drawn
      // for a shown field would make it 15.
      int hidden = 0;
      for (const Row& r : rows()) {
        if (r.page != page) continue;
        SCOPED_TRACE("code " + std::to_string(r.code));
        const TextCall* text = rec->find_text(marker(r));
        if (r.shown.count(t)) {
          EXPECT_NE(text, nullptr) << "not drawn";
          // EXPECT_NE does not end the test, so without this the next line would read through a
          // null pointer. The remaining rows are still checked.
          if (!text) continue;
          EXPECT_EQ(text->x, r.x);
          EXPECT_EQ(text->y, r.y);
          EXPECT_EQ(text->style.font, FontId::hacon_bold);
          EXPECT_EQ(text->style.color, kWhite);
          continue;
        }
        ++hidden;
        EXPECT_EQ(text, nullptr) << "drawn though hidden";
        // Several notices with the same text can stand on one page, so finding the text once
        // proves nothing about this field. All the texts are searched for a notice at this row's
        // own position.
        bool notice = false;
        for (const TextCall& c : rec->texts)
          notice = notice || (c.text == kNotice && c.x == r.x && c.y == r.notice_y);
        EXPECT_TRUE(notice) << "no notice at " << r.x << ", " << r.notice_y;
      }
      EXPECT_EQ(count_text(*rec, kNotice), hidden);
    }
  }
}

// Takes each field through three stages: a tap where it is hidden, a plain answer where it is
// shown, and then two answers on either side of its width limit.
TEST_F(EditorTable, EveryFieldOpensItsPromptTakesItsAnswerAndKeepsItsLimit) {
  for (const Row& r : rows()) {
    SCOPED_TRACE("code " + std::to_string(r.code));
    // A template that hides the field: a release opens nothing.
    for (int t = 1; t <= 10; ++t) {
      // Only the first template that hides the field is tried: template 1 for code 4, template 7
      // for code 5. For a field shown everywhere the loop ends without a tap.
      if (r.shown.count(t)) continue;
      open(r.page, t);
      // Cleared first, so that a nonzero value afterwards can only come from this tap.
      d->state().Mtype = 0;
      tap_field(r.code);
      EXPECT_EQ(d->state().Mtype, 0) << "opened on template " << t;
      EXPECT_FALSE(dialog_open());
      break;
    }
    // The set is ordered, so this is the lowest template that shows the field, such as 8 for code
    // 13.
    open(r.page, *r.shown.begin());
    d->cv().*r.field = "";
    tap_field(r.code);
    // The prompt can only be read from an open dialog, so a failure here ends the whole test,
    // including the rows still to come.
    ASSERT_TRUE(dialog_open());
    EXPECT_EQ(d->state().Mtype, r.code);
    const std::string prompt = dialog_text();
    // Compares pointers, not text: kExact is null and marks a row whose prompt is known in full.
    if (r.prompt_end == kExact) {
      EXPECT_EQ(prompt, r.prompt);
    } else {
      // The length check makes sure that an example stands between the two ends. "Address  (e.g. "
      // has 15 characters, so the prompt needs at least 19, which leaves three or more before the
      // closing bracket.
      EXPECT_TRUE(prompt.starts_with(r.prompt) && prompt.ends_with(r.prompt_end) &&
                  prompt.size() > std::string(r.prompt).size() + 3)
          << prompt;
    }
    answer("A" + std::to_string(r.code));
    close_dialogs();
    EXPECT_EQ(d->cv().*r.field, "A" + std::to_string(r.code)) << "answer landed elsewhere";
    EXPECT_EQ(d->state().Mtype, 0);

    // The width limit: a text exactly as wide is taken, one a pixel wider refused.
    const std::string at_limit = text_of_width(d->gfx(), r.limit);
    // Together the two texts pin the limit to the pixel: for code 1, 349 must be taken and 350
    // refused.
    const std::string too_wide = text_of_width(d->gfx(), r.limit + 1);
    ASSERT_FALSE(at_limit.empty());
    ASSERT_FALSE(too_wide.empty());
    tap_field(r.code);
    answer(at_limit);
    close_dialogs();
    EXPECT_EQ(d->cv().*r.field, at_limit) << "refused at the limit";
    tap_field(r.code);
    answer(too_wide);
    close_dialogs();
    // The field still holds the previous answer, so a refusal must neither clear it nor store a
    // shortened text.
    EXPECT_EQ(d->cv().*r.field, at_limit) << "taken past the limit";
  }
}

TEST_F(EditorTable, EveryLevelBarSetsItsOwnLevelAndDrawsItOnItsRow) {
  struct Bar {
    int R::*level;
    float y;
  } bars[] = {
      {&R::SK01, 110}, {&R::SK02, 170}, {&R::SK03, 230}, {&R::SK04, 290}, {&R::SK05, 350},
      {&R::SK06, 410}, {&R::SK07, 470}, {&R::SK08, 530}, {&R::SK_Leadership, 720},
      {&R::SK_Creative, 780}, {&R::SK_Teamwork, 840}, {&R::SK_Communication, 900},
      {&R::SK_Hardwork, 960},
  };
  open(5);
  for (const Bar& b : bars) {
    SCOPED_TRACE("bar at y " + std::to_string(int(b.y)));
    // All bars start at 0, so a press that reaches a neighbouring bar, or a bar tied to the wrong
    // record field, shows up as a wrong level below.
    for (const Bar& other : bars) d->cv().*other.level = 0;
    d->press(500, b.y + 20);  // 475 to 520: level 2
    d->run(2);
    d->release(500, b.y + 20);
    d->run();
    // Tells the pressed bar by its address, which works only because both loops take references
    // into the same array; copies would never match.
    for (const Bar& other : bars) EXPECT_EQ(d->cv().*other.level, &other == &b ? 2 : 0);
    auto rec = record();
    // The image's frame number is the level. With the other bars at 0, frame 2 at this height can
    // only be the bar just pressed. The image's name is not checked.
    bool drawn = false;
    for (const ImageCall& c : rec->images)
      drawn = drawn || (c.how.x == 390 && c.how.y == b.y && c.how.frame == 2);
    EXPECT_TRUE(drawn) << "no bar at level 2 drawn at (390, " << b.y << ")";
  }
}

TEST_F(EditorTable, EveryHobbyToggleFlipsItsOwnFlagAndShowsItsIconInItsPlace) {
  struct Hobby {
    int R::*flag;
    float x, y;
  } hobbies[] = {
      {&R::hob1, 256, 1026}, {&R::hob2, 347, 1026}, {&R::hob3, 441, 1026},
      {&R::hob4, 533, 1026}, {&R::hob5, 70, 1111},  {&R::hob6, 162, 1111},
      {&R::hob7, 254, 1111}, {&R::hob8, 347, 1111}, {&R::hob9, 439, 1111},
      {&R::hob10, 532, 1111},
  };
  open(5);
  for (const Hobby& h : hobbies) {
    SCOPED_TRACE("hobby at " + std::to_string(int(h.x)) + ", " + std::to_string(int(h.y)));
    // A toggle flips 0 to 1, so each flag needs a known start. It also leaves no hobby chosen when
    // the first picture is recorded.
    for (const Hobby& other : hobbies) d->cv().*other.flag = 0;
    auto before = record();
    d->tap(h.x + 30, h.y + 30);
    d->run();
    // As with the bars, the address picks out the tapped entry, and the other nine flags must
    // still be 0.
    for (const Hobby& other : hobbies) EXPECT_EQ(d->cv().*other.flag, &other == &h ? 1 : 0);
    // The chosen hobby's icon is the one image more than before, at the hobby's place.
    auto after = record();
    bool icon = false;
    for (const ImageCall& c : after->images) {
      // An image counts as already there only if its name and position both match, so a different
      // image drawn at an occupied place is still seen as new.
      bool was = false;
      for (const ImageCall& b : before->images)
        was = was || (b.name == c.name && b.how.x == c.how.x && b.how.y == c.how.y);
      icon = icon || (!was && c.how.x == h.x && c.how.y == h.y);
    }
    EXPECT_TRUE(icon) << "no icon drawn at its place";
  }
}

}  // namespace
}  // namespace resumaro::testing
