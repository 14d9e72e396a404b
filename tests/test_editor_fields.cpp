// Text fields of the editor pages: which field a release opens for which template, where an
// answer lands, what a cancel, a refusal or another reply leaves, and Tab to the next field.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "screens/editor/answer_handler.h"
#include "screens/editor/editor_session.h"
#include "screens/editor/field_control.h"
#include "render/text_fit.h"

namespace resumaro::testing {
namespace {

using EditorFields = EditorTest;

// Whether the dialog on top is field `code`'s, opened again on a refused `text` with the reason.
::testing::AssertionResult refused_again(AppDriver& d, int code, const std::string& text) {
  const AppDialogs& dialogs = d.app().dialogs();
  if (!dialogs.is_open() || !dialogs.top().entry) return ::testing::AssertionFailure() << "no dialog";
  const auto& entry = *dialogs.top().entry;
  if (d.state().Mtype != code) return ::testing::AssertionFailure() << "Mtype " << d.state().Mtype;
  if (entry.line.text() != text) return ::testing::AssertionFailure() << "text " << entry.line.text();
  if (entry.prompt.reason != "Too long, please try again.")
    return ::testing::AssertionFailure() << "reason " << entry.prompt.reason;
  return ::testing::AssertionSuccess();
}

TEST_F(EditorFields, NameAnsweredLandsInTheRecordAndEndsTheRequest) {
  open(1);
  tap_field(1);
  EXPECT_EQ(d->state().Mtype, 1);
  answer("Zo\xC3\xAB \xC3\x98rsted");
  EXPECT_EQ(d->cv().P_Name, "Zo\xC3\xAB \xC3\x98rsted");
  EXPECT_EQ(d->state().Mtype, 0);
  EXPECT_EQ(d->state().SaveChang, 1);
  // The page shows it at once, where the field stands.
  auto rec = record();
  const TextCall* shown = rec->find_text("Zo\xC3\xAB \xC3\x98rsted");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->x, 300);
  EXPECT_EQ(shown->y, 560);
  EXPECT_EQ(shown->style.font, FontId::hacon_bold);
  EXPECT_EQ(shown->style.color, kWhite);
}

// A release opens a field's dialog (setting Mtype to its code) only for the templates that show
// the field; for the others Mtype stays as it was.
TEST_F(EditorFields, AReleaseOpensTheDialogOnlyForTheTemplatesThatShowTheField) {
  struct Case {
    int code;
    std::vector<int> opens_for;
  } cases[] = {
      {4, {2, 3, 5, 6, 8, 9, 10}},  // relationship: not 1, 4, 7
      {46, {6, 9}},                 // the fourth experience entry
      {47, {6, 9}},
      {48, {6, 9}},
      {49, {6, 9}},
      {13, {8, 9, 10}},
  };
  for (const Case& c : cases) {
    for (int t = 1; t <= 10; ++t) {
      SCOPED_TRACE("code " + std::to_string(c.code) + ", template " + std::to_string(t));
      open(field(c.code).page, t);
      d->state().Mtype = 0;
      tap_field(c.code);
      bool opens = std::find(c.opens_for.begin(), c.opens_for.end(), t) != c.opens_for.end();
      EXPECT_EQ(d->state().Mtype, opens ? c.code : 0);
      close_dialogs();
    }
  }
}

TEST_F(EditorFields, EveryPromptOfTheExamplesTableIsQuotedExactly) {
  struct Case {
    int code;
    const char* prompt;
  } cases[] = {
      {1, "Name  (e.g. Orvan Telick)"},
      {4, "Relationship  (e.g. Single)"},
      {6, "Languages  (e.g. English,Germany)"},
      {11, "Skype  (e.g. OrvanTelick)"},
      {17, "Position  (e.g. Director, Matrix media)"},
      {24, "Year  (e.g. Dec 2002 - Nov 2006)"},
      {33, "Profile  (e.g. I am a good communicator with proven inter personal skills and ..."},
      {37, "Achievement  (What you achieved)"},
      {57, "Skill_8  (e.g. Photoshop)"},
      {60, "University  (e.g. NORTH CAROLINA UNIVERSITY)"},
  };
  for (const Case& c : cases) EXPECT_STREQ(field(c.code).prompt, c.prompt) << c.code;
  // Our own examples keep the shape: label, two blanks, "(e.g. ", the example, ")".
  for (int code : {7, 9, 10, 12, 13, 14, 19, 23}) {
    std::string p = field(code).prompt;
    EXPECT_NE(p.find("  (e.g. "), std::string::npos) << p;
    EXPECT_EQ(p.back(), ')') << p;
  }
  EXPECT_EQ(std::string(field(8).prompt).rfind("Mobile  (+e.g. ", 0), 0u);
  std::string website = field(15).prompt;
  EXPECT_EQ(website.substr(website.size() - 2), " )");
}

TEST_F(EditorFields, UniversityAndYearCodesLandInTheirOwnFields) {
  open(3);
  type_into(58, "NORTH CAROLINA UNIVERSITY");
  type_into(24, "Dec 2002 - Nov 2006");
  EXPECT_EQ(d->cv().ED_University_1, "NORTH CAROLINA UNIVERSITY");
  EXPECT_EQ(d->cv().ED_Date_1, "Dec 2002 - Nov 2006");
  EXPECT_TRUE(d->cv().ED_Degree_1.empty());
}

TEST_F(EditorFields, ASecondReplyChangesNoFieldButMarksAChange) {
  open(1);
  tap_field(2);
  answer("Graphic Designer");
  close_dialogs();
  d->state().SaveChang = 0;
  answer("Something else");
  EXPECT_EQ(d->cv().P_Specialty, "Graphic Designer");
  EXPECT_EQ(d->state().Mtype, 0);
  EXPECT_EQ(d->state().SaveChang, 1);
}

TEST_F(EditorFields, AnswerForAnotherPagesCodeChangesNothingOnThisPage) {
  open(1);
  d->state().Mtype = 24;  // left from page 3
  answer("Dec 2002 - Nov 2006");
  EXPECT_TRUE(d->cv().ED_Date_1.empty());
  EXPECT_EQ(d->state().Mtype, 0);
}

TEST_F(EditorFields, SlidingOffAFieldAndReleasingOutsideOpensNothingAndLeavesNoHighlight) {
  open(1);
  const EditorField& name = field(1);
  d->press(500, row_y(name));
  d->run();
  FieldControl* control = nullptr;
  for (auto& c : d->app().engine().screen().components())
    if (auto* f = dynamic_cast<FieldControl*>(c.get()); f && f->field().code == 1) control = f;
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->hold(), 1);
  d->move(500, 1170);  // between the gender pair and the menu: no control there
  d->run();
  EXPECT_EQ(control->hold(), 0);
  d->move(500, row_y(name));  // back onto it: lit again
  d->run();
  EXPECT_EQ(control->hold(), 1);
  d->move(500, 1170);
  d->run();
  d->release(500, 1170);
  d->run(2);
  EXPECT_EQ(control->hold(), 0);
  EXPECT_EQ(d->state().Mtype, 0);
  EXPECT_FALSE(dialog_open());
}

TEST_F(EditorFields, RepliesOfOtherKindsAndCancelsChangeNothing) {
  for (const char* kind : {"Gallery", kInputCancelReplyType}) {
    SCOPED_TRACE(kind);
    open(1);
    d->cv().P_Name = "Kept";
    d->state().SaveChang = 0;
    tap_field(1);
    close_dialogs();
    ReplyRecord r;
    r.values[kReplyType] = kind;
    r.values[kReplyData] = "/pictures/photo.jpg";
    d->reply(r);
    d->run(3);
    EXPECT_EQ(d->cv().P_Name, "Kept");
    EXPECT_EQ(d->state().Mtype, 1);  // still the pending request
    EXPECT_EQ(d->state().SaveChang, 0);
  }
}

// Texts whose width in the page font is exactly `width`, found by search over a few letters.
std::string text_of_width(Graphics& g, float width) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ .,-'";
  std::string base;
  while (g.text_width(FontId::hacon_bold, base + "mm") < width - 40) base += "m";
  for (char a : letters)
    for (char b : letters)
      for (char c : letters) {
        std::string s = base + a + b + c;
        if (g.text_width(FontId::hacon_bold, s) == width) return s;
      }
  return {};
}

TEST_F(EditorFields, ATextAtTheLimitIsShownAndOnePixelWiderIsRefusedKeepingTheOldText) {
  open(1);
  const EditorField& name = field(1);
  const std::string at_limit = text_of_width(d->gfx(), name.limit);
  const std::string too_wide = text_of_width(d->gfx(), name.limit + 1);
  ASSERT_FALSE(at_limit.empty());
  ASSERT_FALSE(too_wide.empty());

  type_into(1, at_limit);
  EXPECT_EQ(d->cv().P_Name, at_limit);
  auto rec = record();
  EXPECT_NE(rec->find_text(at_limit), nullptr) << "drawn whole, not cut";

  tap_field(1);
  answer(too_wide);
  EXPECT_TRUE(refused_again(*d, 1, too_wide));
  close_dialogs();
  EXPECT_EQ(d->cv().P_Name, at_limit);
  // The refused text is what the field's dialog opens with next time.
  auto* handler = d->find<AnswerHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->session().refused.at(1), too_wide);
  // Accepting a text that fits ends that.
  type_into(1, "Ann");
  EXPECT_EQ(d->cv().P_Name, "Ann");
  EXPECT_EQ(handler->session().refused.count(1), 0u);
}

TEST_F(EditorFields, AnAnswerLongerThanAFieldHoldsIsRefused) {
  open(3);
  // Narrow characters: far within the profile's width limit, but past the byte limit.
  std::string huge(kMaxTextFieldBytes + 1, '.');
  ASSERT_LE(d->gfx().text_width(FontId::hacon_bold, huge), 5091 * 8);
  tap_field(33);
  answer(huge);
  EXPECT_TRUE(refused_again(*d, 33, huge.substr(0, kMaxTextFieldBytes)));
  close_dialogs();
  EXPECT_TRUE(d->cv().Profile.empty());
}

TEST_F(EditorFields, AnOverWideTextFromAFileIsKeptAndShownCut) {
  const std::string wide(80, 'W');
  d->cv().P_Email = wide;
  open(1);
  d->run(3);
  EXPECT_EQ(d->cv().P_Email, wide);
  EXPECT_FALSE(dialog_open());
  auto rec = record();
  bool cut = false;
  for (const TextCall& c : rec->texts)
    if (c.y == 1040 && c.x == 300) {
      cut = c.text.size() < wide.size() && c.text.ends_with("\xE2\x80\xA6");
      EXPECT_LE(d->gfx().text_width(FontId::hacon_bold, c.text), 400);
    }
  EXPECT_TRUE(cut);
}

TEST_F(EditorFields, HiddenFieldsKeepAnyTextUnmeasuredAndUndrawn) {
  const std::string wide(80, 'W');
  d->cv().P_Relationship = wide;
  d->cv().L_Skype = "skype.name";
  open(1, 1);  // template 1 hides the relationship
  open(2, 1);  // and Skype
  d->run(3);
  EXPECT_EQ(d->cv().P_Relationship, wide);
  EXPECT_EQ(d->cv().L_Skype, "skype.name");
  EXPECT_EQ(record()->find_text("skype.name"), nullptr);
  EXPECT_FALSE(dialog_open());
}

TEST_F(EditorFields, TabAcceptsAndOpensTheNextFieldTheTemplateShows) {
  open(1, 1);  // template 1 hides the relationship (code 4)
  tap_field(3);
  answer("12th January 1997", kAdvanceNext);
  EXPECT_EQ(d->cv().P_Birthday, "12th January 1997");
  EXPECT_EQ(d->state().Mtype, 5);  // the nationality's dialog, past the hidden field
  answer("American", kAdvancePrev);
  EXPECT_EQ(d->cv().P_Nationality, "American");
  EXPECT_EQ(d->state().Mtype, 3);
  close_dialogs();
  // Past the last field Tab only accepts.
  tap_field(9);
  answer("orvan@example.com", kAdvanceNext);
  EXPECT_EQ(d->cv().P_Email, "orvan@example.com");
  EXPECT_EQ(d->state().Mtype, 0);
  close_dialogs();
}

TEST_F(EditorFields, ARefusedAnswerDoesNotAdvance) {
  open(1);
  tap_field(3);
  answer(std::string(60, 'W'), kAdvanceNext);
  EXPECT_TRUE(refused_again(*d, 3, std::string(60, 'W')));  // the same field's, not the next
  close_dialogs();
}

// The text-input dialog itself: it opens on the field's prompt and current text, typing and
// Enter answer, Tab answers and opens the next field, a refused text comes back in it.
// A paste far over a field's limit (30 KB, of two- and three-byte characters, after a few
// typed ones) fills the field to its limit, cut on a whole character; a paste into a full field
// adds nothing, and with the whole text selected a paste replaces it, again up to the limit.
TEST_F(EditorFields, AHugePasteFillsTheFieldUpToItsLimitOnAWholeCharacter) {
  open(3);
  tap_field(33);  // the profile
  ASSERT_TRUE(dialog_open());
  std::string huge;
  while (huge.size() < 30000) huge += "\xC3\xB8\xE2\x82\xAC ";  // "ø€ ", 6 bytes
  d->type_text("abc");
  d->type_text(huge);
  d->run();
  const EditLine& line = d->app().dialogs().top().entry->line;
  // "abc", then 682 whole groups (4092 bytes); the next "ø" would pass 4096 by a byte.
  ASSERT_EQ(kMaxTextFieldBytes, 4096u);
  EXPECT_EQ(line.text(), "abc" + huge.substr(0, 4092));
  d->type_text("\xE2\x82\xAC");  // no room for three bytes
  d->run();
  EXPECT_EQ(line.text().size(), 4095u);
  d->type_text("x");
  d->run();
  EXPECT_EQ(line.text().size(), 4096u);
  EXPECT_EQ(line.caret(), 4096u);
  // Over a selection of the whole text the paste has the whole limit again.
  key(KeyCode::A, true);
  d->type_text("\xE2\x82\xAC" + huge);
  d->run();
  EXPECT_EQ(line.text(), ("\xE2\x82\xAC" + huge).substr(0, 4095));
}

TEST_F(EditorFields, TheDialogOpensWithTheFieldsTextAndTypingAnswersIt) {
  open(1);
  d->cv().P_Name = "Zo";
  tap_field(1);
  ASSERT_TRUE(dialog_open());
  const auto& entry = d->app().dialogs().top().entry;
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->prompt.prompt, "Name  (e.g. Orvan Telick)");
  EXPECT_EQ(entry->prompt.initial, "Zo");
  EXPECT_EQ(entry->prompt.max_bytes, kMaxTextFieldBytes);
  ASSERT_TRUE(entry->prompt.fits);
  EXPECT_TRUE(entry->prompt.fits("Orvan Telick"));
  EXPECT_FALSE(entry->prompt.fits(std::string(40, 'W')));
  d->type_text("\xC3\xAB \xC3\x98rsted");
  d->key(KeyCode::Tab);
  d->run(3);
  EXPECT_EQ(d->cv().P_Name, "Zo\xC3\xAB \xC3\x98rsted");
  // Tab went on to the specialty.
  ASSERT_TRUE(dialog_open());
  EXPECT_EQ(d->state().Mtype, 2);
  EXPECT_EQ(d->app().dialogs().top().entry->prompt.prompt, "Specialty  (e.g. Graphic Designer)");
  d->type_text(std::string(40, 'W'));
  d->key(KeyCode::Enter);
  d->run(3);
  EXPECT_TRUE(refused_again(*d, 2, std::string(40, 'W')));
  d->key(KeyCode::Escape);  // Cancel
  d->run(3);
  EXPECT_FALSE(dialog_open());
  EXPECT_TRUE(d->cv().P_Specialty.empty());
  tap_field(2);
  ASSERT_TRUE(dialog_open());
  EXPECT_EQ(d->app().dialogs().top().entry->prompt.initial, std::string(40, 'W'));
  d->key(KeyCode::Escape);  // Cancel writes nothing
  d->run(3);
  EXPECT_TRUE(d->cv().P_Specialty.empty());
  EXPECT_FALSE(dialog_open());
}

// The dialog opens with the field's text; accepting it untouched is no change at all. A text of
// several lines (a profile imported with a paragraph break) keeps its breaks, and the CV counts
// as unchanged; an edited one is stored as the one line the dialog shows.
TEST_F(EditorFields, AcceptingAnUntouchedTextChangesNothingAndKeepsItsLineBreaks) {
  const std::string profile = "First paragraph.\n\nSecond paragraph.";
  struct Case {
    const char* what;
    int page, code;
    std::string CvRecord::*field;
    std::string text;
    KeyCode accept;
  } cases[] = {
      {"profile with a paragraph break, Enter", 3, 33, &CvRecord::Profile, profile, KeyCode::Enter},
      {"one line, Enter", 1, 1, &CvRecord::P_Name, "Ann Lee", KeyCode::Enter},
      {"one line, Tab", 1, 1, &CvRecord::P_Name, "Ann Lee", KeyCode::Tab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    d->cv().*c.field = c.text;
    open(c.page);
    d->state().SaveChang = 0;
    tap_field(c.code);
    ASSERT_TRUE(dialog_open());
    d->key(c.accept);
    d->run(3);
    EXPECT_EQ(d->cv().*c.field, c.text);
    EXPECT_EQ(d->state().SaveChang, 0);
    if (c.accept == KeyCode::Tab) {
      EXPECT_EQ(d->state().Mtype, 2);  // Tab still goes on
    }
    close_dialogs();
  }
  open(3);
  tap_field(33);
  d->type_text(" Third.");
  d->key(KeyCode::Enter);
  d->run(3);
  EXPECT_EQ(d->cv().Profile, "First paragraph.  Second paragraph. Third.");
  EXPECT_EQ(d->state().SaveChang, 1);
}

// Typing goes on while the next field's dialog is on its way: what is typed between the Tab and
// that dialog goes into it, nothing is lost.
TEST_F(EditorFields, KeysTypedRightAfterTabGoIntoTheNextDialog) {
  open(1);
  tap_field(1);
  d->type_text("Ann");
  d->key(KeyCode::Tab);
  d->run(1);  // the answer is on its way; the next dialog opens when it arrives
  d->type_text("Gra");
  d->run(1);
  d->type_text("phic");
  d->key(KeyCode::Backspace);
  d->run(3);
  EXPECT_EQ(d->cv().P_Name, "Ann");
  ASSERT_TRUE(dialog_open());
  EXPECT_EQ(d->state().Mtype, 2);
  EXPECT_EQ(d->app().dialogs().top().entry->line.text(), "Graphi");
  d->key(KeyCode::Enter);
  d->run(3);
  EXPECT_EQ(d->cv().P_Specialty, "Graphi");
}

// A refused answer comes straight back in the same field's dialog, selected, with the reason in
// the dialog: what is typed next replaces it, in a Tab chain as after Enter.
TEST_F(EditorFields, ARefusedAnswerReopensItsDialogSelectedWithTheReason) {
  open(1);
  for (KeyCode accept : {KeyCode::Tab, KeyCode::Enter}) {
    SCOPED_TRACE(accept == KeyCode::Tab ? "Tab" : "Enter");
    d->cv().P_Specialty = "Designer";
    tap_field(2);
    key(KeyCode::A, true);
    d->type_text(std::string(40, 'W'));
    d->key(accept);
    d->run(3);
    EXPECT_EQ(d->cv().P_Specialty, "Designer");
    ASSERT_TRUE(dialog_open());
    ASSERT_TRUE(d->app().dialogs().top().entry);
    EXPECT_EQ(d->state().Mtype, 2);
    EXPECT_EQ(dialog_text(), "Specialty  (e.g. Graphic Designer)");
    const EditLine& line = d->app().dialogs().top().entry->line;
    EXPECT_EQ(line.text(), std::string(40, 'W'));
    EXPECT_TRUE(line.has_selection());
    RecordingCanvas rec;
    rec.measure = [this](FontId f, std::string_view s) { return d->gfx().text_width(f, s); };
    d->app().dialogs().draw(rec);
    EXPECT_NE(rec.find_text("Too long, please try again."), nullptr) << "the reason, in the dialog";
    d->type_text("Painter");
    d->key(KeyCode::Enter);
    d->run(3);
    EXPECT_EQ(d->cv().P_Specialty, "Painter");
    EXPECT_FALSE(dialog_open());
  }
}

// With the recording canvas's metrics (13 units per byte in the page font): whole code points
// only, trailing blanks dropped before the ellipsis (3 bytes, 39 units).
TEST(FitWithEllipsis, CutsAtCodePointsToTheWidth) {
  RecordingCanvas c;
  struct Case {
    std::string text;
    float width;
    std::string shown;
  } cases[] = {
      {"abcdef", 78, "abcdef"},                       // exactly as wide: whole
      {"abcdefg", 78, "abc\xE2\x80\xA6"},           // 3 + 3 bytes
      {"ab defg", 78, "ab\xE2\x80\xA6"},            // the blank before the cut goes
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 91, "\xC3\xA9\xC3\xA9\xE2\x80\xA6"},  // never half a code point
      {"abcdefg", 10, "\xE2\x80\xA6"},
  };
  for (const Case& k : cases)
    EXPECT_EQ(fit_with_ellipsis(c, FontId::hacon_bold, k.text, k.width), k.shown) << k.text;
}

TEST_F(EditorFields, OpeningAPageDropsALeftoverRequest) {
  d->state().Mtype = 9;
  open(1);
  EXPECT_EQ(d->state().Mtype, 0);
}

}  // namespace
}  // namespace resumaro::testing
