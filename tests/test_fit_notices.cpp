// What the user is told when a page cannot show what was typed: the preview's notice and where a
// click on it leads, the export prompt's warning, the message after a change of template; and the
// wording itself, from reports made by hand. The CVs are ones every layout reports alike: a
// 4,000-character achievement no page holds, a referee's mail that template 7 has no place for,
// a Skype name that templates 1-6 have no place for.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cv_shapes.h"
#include "export_helpers.h"
#include "screens/editor/field_control.h"
#include "screens/fit_notices.h"
#include "screens/preview/fit_notice.h"
#include "screens/preview/preview_page.h"

namespace resumaro::testing {
namespace {

// Longer than two pages hold: a text alone taller than its column goes on overleaf.
const std::string kLongAchievement = [] {
  std::string s;
  while (s.size() < 16000) s += "Shipped a release. ";
  return s;
}();

CvRecord cv_with(std::initializer_list<std::pair<std::string CvRecord::*, std::string>> texts) {
  CvRecord cv;
  cv.P_Name = "Ada Long";
  for (const auto& [field, text] : texts) cv.*field = text;
  return cv;
}

// `cv` in slot 1 on the preview in `tamplate`, the notice's report in.
PreviewScreen& open_preview(AppDriver& d, const CvRecord& cv, int tamplate) {
  d.to_home();
  d.cv() = cv;
  d.cv().SxxCVchoise = d.cv().Sxx = 600.0 * (2 - tamplate);
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = tamplate;
  d.app().go_to(ScreenId::Rm_Tamplate);
  EXPECT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(30);
  return preview(d);
}

std::string notice_of(AppDriver& d) {
  FitNotice* n = d.find<FitNotice>();
  if (!n || !n->shown()) return "";
  std::string text;
  for (const std::string& l : n->lines()) text += (text.empty() ? "" : " ") + l;
  return text;
}

void tap_notice(AppDriver& d) {
  d.tap(FitNotice::kStrip.x + FitNotice::kStrip.w / 2, FitNotice::kStrip.y + FitNotice::kStrip.h / 2);
}

// The field controls of the running editor page that are lit for having been sent to.
std::vector<std::string> lit_fields(AppDriver& d) {
  std::vector<std::string> lit;
  for (auto& c : d.app().engine().screen().components())
    if (auto* f = dynamic_cast<FieldControl*>(c.get()); f && f->spotlight() > 0)
      lit.push_back(f->field().name);
  return lit;
}

TEST(FitNotice, NamesTheTextThatDoesNotFitAndAClickOpensTheEditorThereWithTheFieldLit) {
  AppDriver d;
  open_preview(d, cv_with({{&CvRecord::EX_Achievement_1, kLongAchievement}}), 3);
  EXPECT_EQ(notice_of(d),
            "Your CV runs to 2 pages 1 text does not fit this template: Achievement (job 1)");
  // Out of the slot thumbnail, which the Save takes from the screen's top rows.
  EXPECT_GE(FitNotice::kStrip.y, float(kThumbnailHeight));
  d.cv().pageno = 1;  // the Edit button would open page 1
  tap_notice(d);
  ASSERT_TRUE(d.run_until(ScreenId::get_info_experiance));
  EXPECT_EQ(lit_fields(d), (std::vector<std::string>{"EX_Achievement_1"}));
  d.run(FieldControl::kSpotlightFrames);
  EXPECT_TRUE(lit_fields(d).empty()) << "the light goes after a moment";
}

// The notice speaks from the page's own layout: while page 1 waits for its photo (not laid out),
// the notice has nothing, however long that takes; once the page is laid out to be drawn, the
// notice and the app's kept report are that layout's report, so no frame lays the page out twice.
TEST(FitNotice, TakesThePagesOwnLayoutAndNeverLaysThePageOutItself) {
  const struct {
    const char* what;
    CvRecord cv;
    std::vector<std::string> fitted;  // the report's first part, by field
    int pages;
  } cases[] = {
      {"a text longer than two pages", cv_with({{&CvRecord::EX_Achievement_1, kLongAchievement}}),
       {"EX_Achievement_1"}, 2},
      {"a CV on two pages", runs_over(), {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    d.to_home();
    d.cv() = c.cv;
    d.cv().SxxCVchoise = d.cv().Sxx = 600.0 * (2 - 3);
    d.cv().photo_pending = 4242;  // a decode that has not come back
    d.state().CVchoise = 1;
    d.state().CV_Tamplate = 3;
    d.app().go_to(ScreenId::Rm_Tamplate);
    ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
    d.run(120);
    FitNotice* n = d.find<FitNotice>();
    ASSERT_NE(n, nullptr);
    EXPECT_FALSE(n->has_report()) << "the notice laid the page out on its own";
    EXPECT_EQ(d.app().context().fit.reports.known(d.cv(), 3), nullptr);
    d.cv().photo_pending = 0;
    const PreviewPage* page = nullptr;
    for (int i = 0; i < 600 && !n->has_report(); ++i) {
      d.run(1);
      page = nullptr;
      for (auto& comp : d.app().engine().screen().components())
        if (auto* p = dynamic_cast<const PreviewPage*>(comp.get()); p && p->page() == 1) page = p;
      ASSERT_NE(page, nullptr);
      if (n->has_report()) {
        ASSERT_TRUE(page->renderer() && page->renderer()->text().laid_out());
      }
    }
    ASSERT_TRUE(n->has_report());
    const FitReport* kept = d.app().context().fit.reports.known(d.cv(), 3);
    ASSERT_NE(kept, nullptr);
    std::vector<std::string> fitted;
    for (const FitEntry& e : kept->fitted) fitted.push_back(e.field);
    EXPECT_EQ(fitted, c.fitted);
    EXPECT_EQ(kept->pages, c.pages);
    EXPECT_EQ(kept->moved, page->renderer()->text().laid_out()->report.moved);
    EXPECT_EQ(n->lines().empty(), c.fitted.empty() && c.pages == 1);
  }
}

TEST(FitNotice, CtrlEOpensTheEditorAtTheFieldAndIsTheEditButtonWithoutANotice) {
  AppDriver d;
  open_preview(d, cv_with({{&CvRecord::ED_Specialization_2, kLongAchievement}}), 4);
  EXPECT_EQ(notice_of(d),
            "Your CV runs to 2 pages 1 text does not fit this template: Specialization (school 2)");
  d.key(KeyCode::E, true);
  ASSERT_TRUE(d.run_until(ScreenId::get_info_graduality));
  EXPECT_EQ(lit_fields(d), (std::vector<std::string>{"ED_Specialization_2"}));

  AppDriver fits;
  open_preview(fits, cv_with({{&CvRecord::EX_Achievement_1, "Shipped a release."}}), 4);
  EXPECT_EQ(notice_of(fits), "");
  fits.cv().pageno = 2;
  fits.key(KeyCode::E, false);  // E alone does nothing
  fits.run(3);
  EXPECT_EQ(fits.screen(), ScreenId::Rm_Tamplate);
  fits.key(KeyCode::E, true);
  ASSERT_TRUE(fits.run_until(ScreenId::get_info_links));
  EXPECT_TRUE(lit_fields(fits).empty());
}

TEST(FitNotice, StandsAsideWhileTheExportPanelIsOpenAndThePromptWarnsBeforeWriting) {
  AppDriver d;
  PreviewState& s = open_preview(d, cv_with({{&CvRecord::EX_Achievement_1, kLongAchievement}}), 3).state();
  ASSERT_NE(notice_of(d), "");
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  EXPECT_EQ(notice_of(d), "") << "the panel rises where the notice stands";
  ASSERT_EQ(s.SDN, 1);
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
  const AppDialogs::TextEntry* prompt = open_prompt(d);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->prompt.prompt,
            "Your CV runs to 2 pages: two pictures and a two-page PDF.\n"
            "1 text does not fit this template: Achievement (job 1)\nName your CV & GOOD LUCK ");
  EXPECT_EQ(prompt->line.text(), "CV1");
  type_name(d, "Long");
  ASSERT_TRUE(run_until_export_ends(d));
  EXPECT_TRUE(std::filesystem::exists(d.storage() + "pictures/Resumaro/Long.png"));
  EXPECT_TRUE(std::filesystem::exists(d.storage() + "pictures/Resumaro/Long.pdf"));
}

TEST(FitNotice, APageThatFitsExportsWithThePlainPrompt) {
  AppDriver d;
  open_preview(d, cv_with({{&CvRecord::EX_Achievement_1, "Shipped a release."}}), 3);
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
  ASSERT_NE(open_prompt(d), nullptr);
  EXPECT_EQ(open_prompt(d)->prompt.prompt, "Name your CV & GOOD LUCK ");
}

// From the preview: Template, then `steps` templates on in the chooser (back when negative) and
// Enter (or Escape when `choose` is false), back on the preview with its report in.
void change_template(AppDriver& d, int steps, bool choose = true) {
  tap_control(d, ToolbarControl::static_changTamp);
  ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
  for (int i = 0; i < std::abs(steps); ++i) {
    d.key(steps > 0 ? KeyCode::Right : KeyCode::Left);
    d.run(60);
  }
  d.key(choose ? KeyCode::Enter : KeyCode::Escape);
  ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(5);
}

TEST(FitNotice, ChangingTemplateSaysWhatTheNewOneCutsAndHidesAndWhichTemplatesShowIt) {
  struct Case {
    const char* what;
    CvRecord cv;
    int from, steps;
    const char* message;
  };
  const Case cases[] = {
      {"a referee's mail that template 7 has no place for",
       cv_with({{&CvRecord::R_Mail_1, "mo@example.org"}}), 3, 4,
       "Template 7 does not show 1 typed field:\nMail (referee 1): Templates 3-6 show it."},
      {"both parts",
       cv_with({{&CvRecord::R_Mail_1, "mo@example.org"},
                {&CvRecord::EX_Achievement_1, kLongAchievement}}),
       6, 1,
       "Template 7 cuts 1 text: Achievement (job 1).\nIt does not show 1 typed field:\n"
       "Mail (referee 1): Templates 3-6 show it."},
      {"a Skype name that template 1 has no place for",
       cv_with({{&CvRecord::L_Skype, "ada.long"}}), 7, -6,
       "Template 1 does not show 1 typed field:\nSkype: Templates 7-10 show it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    open_preview(d, c.cv, c.from);
    ASSERT_FALSE(d.app().dialogs().is_open()) << "no message before a change";
    change_template(d, c.steps);
    EXPECT_EQ(d.state().CV_Tamplate, c.from + c.steps);
    ASSERT_TRUE(d.app().dialogs().is_open());
    EXPECT_EQ(d.app().dialogs().top().text, c.message);
  }
}

TEST(FitNotice, NoMessageWhenTheChooserIsLeftWithoutAChangeOrTheNewTemplateShowsAll) {
  CvRecord cv = cv_with({{&CvRecord::R_Mail_1, "mo@example.org"}});
  AppDriver back;
  open_preview(back, cv, 7);
  change_template(back, 2, false);
  EXPECT_EQ(back.state().CV_Tamplate, 7);
  EXPECT_FALSE(back.app().dialogs().is_open());

  AppDriver shows;
  open_preview(shows, cv, 3);
  change_template(shows, 1);
  EXPECT_EQ(shows.state().CV_Tamplate, 4);
  EXPECT_FALSE(shows.app().dialogs().is_open());
}

// ---- the wording, from reports made by hand ----

FitReport report_of(std::initializer_list<const char*> fitted,
                    std::initializer_list<const char*> hidden = {}) {
  FitReport r;
  for (const char* f : fitted) r.fitted.push_back(FitEntry{f, false, FitAction::Cut, 1, 2});
  for (const char* h : hidden) r.hidden.emplace_back(h);
  return r;
}

TEST(FitNoticeText, CountsNamesAFewAndSaysHowManyMore) {
  struct Case {
    FitReport report;
    size_t named;
    const char* text;
  };
  FitReport with_label = report_of({"EX_Date_3"});
  with_label.fitted.push_back(FitEntry{"PROFESSIONAL SKILLS", true, FitAction::Shrunk, 0.9f, 0});
  with_label.fitted.push_back(FitEntry{"EX_Date_3", false, FitAction::Shrunk, 0.9f, 0});
  const Case cases[] = {
      {report_of({}), 3, ""},
      {report_of({}, {"L_Skype"}), 3, ""},  // the notice speaks of the first part only
      {report_of({"EX_Date_3"}), 3, "1 text does not fit this template: Year (job 3)"},
      {report_of({"EX_Date_3", "ED_University_1"}), 3,
       "2 texts do not fit this template: Year (job 3), University (school 1)"},
      {report_of({"EX_Date_3", "ED_University_1", "P_Name", "R_Mail_2", "Profile"}), 3,
       "5 texts do not fit this template: Year (job 3), University (school 1), Name and 2 more"},
      {report_of({"EX_Date_3", "ED_University_1", "P_Name"}), 1,
       "3 texts do not fit this template: Year (job 3) and 2 more"},
      {with_label, 3,
       "2 texts do not fit this template: Year (job 3), PROFESSIONAL SKILLS"},
  };
  for (const Case& c : cases) EXPECT_EQ(fit_notice_text(c.report, c.named), c.text);
}

TEST(FitNoticeText, TemplateListsRunsOfThreeOrMoreAsRanges) {
  EXPECT_EQ(template_list({}), "no template");
  EXPECT_EQ(template_list({8}), "template 8");
  EXPECT_EQ(template_list({8, 9}), "templates 8, 9");
  EXPECT_EQ(template_list({3, 4, 5, 6, 8, 9}), "templates 3-6, 8, 9");
  EXPECT_EQ(template_list({1, 3, 5, 6, 7, 8, 9, 10}), "templates 1, 3, 5-10");
}

TEST(FitNoticeText, TheClickGoesToTheFirstNamedFieldThatAnEditorPageHolds) {
  FitReport r;
  r.fitted.push_back(FitEntry{"EXPERIENCE", true, FitAction::Shrunk, 0.9f, 0});
  r.fitted.push_back(FitEntry{"R_Phone_2", false, FitAction::Cut, 1, 0});
  r.fitted.push_back(FitEntry{"P_Name", false, FitAction::Cut, 1, 0});
  std::optional<EditorSpot> spot = editor_spot(r);
  ASSERT_TRUE(spot);
  EXPECT_EQ(spot->page, 2);
  EXPECT_EQ(spot->field, "R_Phone_2");
  EXPECT_FALSE(editor_spot(report_of({})));
  FitReport labels_only;
  labels_only.fitted.push_back(FitEntry{"EXPERIENCE", true, FitAction::Shrunk, 0.9f, 0});
  EXPECT_FALSE(editor_spot(labels_only));
}

TEST(FitNoticeText, ReportsAreKeptPerTextRevisionAndTemplate) {
  Graphics& gfx = shared_host().graphics();
  FitReports reports;
  CvRecord cv = cv_with({{&CvRecord::EX_Achievement_1, kLongAchievement}});
  EXPECT_EQ(reports.known(cv, 3), nullptr);
  const FitReport& a = reports.get(gfx, cv, 3);
  EXPECT_EQ(reports.known(cv, 3), &a);
  EXPECT_EQ(reports.known(cv, 4), nullptr);
  EXPECT_TRUE(a.names("EX_Achievement_1"));
  uint64_t before = text_revision(cv);
  cv.EX_Achievement_1 = "Short.";
  EXPECT_NE(text_revision(cv), before);
  EXPECT_EQ(reports.known(cv, 3), nullptr) << "a changed text is laid out anew";
  EXPECT_FALSE(reports.get(gfx, cv, 3).names("EX_Achievement_1"));
  cv.EX_Achievement_1.clear();
  cv.EX_Place_1 = "Short.";  // the same bytes in another field is another revision
  EXPECT_NE(text_revision(cv), text_revision(cv_with({{&CvRecord::EX_Achievement_1, "Short."}})));
}

}  // namespace
}  // namespace resumaro::testing
