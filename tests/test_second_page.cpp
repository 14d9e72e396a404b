// A CV too long for one page continues on a second: over the ten templates, a CV that runs over
// lays out on two pages with no text over another, none off its page or out of its column, no
// entry split between the pages, no heading left at the foot of page 1, and every word of every
// field it shows in the two-page PDF; a CV that fits stays on one page.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app_driver.h"
#include "cv_shapes.h"
#include "document/save_schema.h"
#include "platform/pdf/pdf_page.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/continuation_page.h"
#include "render/fit_report.h"
#include "render/page_images.h"
#include "render/page_layout.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/template_layouts.h"
#include "page_graphics_suite.h"
#include "tool_runner.h"

namespace resumaro {
namespace {

bool is_text(const DrawItem& it) {
  return it.kind != ItemKind::LevelIndicator && it.kind != ItemKind::HobbyIcons &&
         it.kind != ItemKind::Furniture;
}

bool intersect(const RectF& a, const RectF& b) {
  const float e = 1;  // touching is not overlapping
  return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

// The flowing column an item stands in on page 1, or -1.
int column_of(int t, const DrawItem& it) {
  std::span<const FlowColumn> cols = flow_columns(t);
  for (int c = 0; c < int(cols.size()); ++c)
    if (it.x >= cols[size_t(c)].x0 && it.x <= cols[size_t(c)].x1 && it.y >= cols[size_t(c)].y0 &&
        it.y < cols[size_t(c)].y1)
      return c;
  return -1;
}

// "EX_Date_2" -> "EX_2"; other fields are their own entry.
std::string entry_of(std::string_view name) {
  if (name.starts_with("EX_") || name.starts_with("ED_") || name.starts_with("R_"))
    return std::string(name.substr(0, name.find('_') + 1)) +
           std::string(name.substr(name.rfind('_') + 1));
  return std::string(name);
}

// A CV that runs over on template `t`. Template 7's right-hand column (profile, links, two jobs,
// two schools) is a tall one: the runs-over CV fits it shrunk to 89 %, as a CV should that fits
// after the shrink, so there the two jobs it shows are longer still.
CvRecord runs_over_on(int t) {
  CvRecord cv = testing::runs_over();
  if (t == 7)
    cv.EX_Achievement_1 = cv.EX_Achievement_2 =
        cv.EX_Achievement_1 +
        " Also ran the accessibility review of every release and wrote the "
        "guidelines the teams still follow.";
  return cv;
}

class TwoPages : public ::testing::TestWithParam<int> {};

TEST_P(TwoPages, NoOverlapNothingOutsideItsPageOrColumnNoEntrySplitNoHeadingAlone) {
  const int t = GetParam();
  const CvRecord cv = runs_over_on(t);
  Graphics& g = testing::shared_host().graphics();
  const PageLayout page = lay_out_page(g, cv, t);
  std::span<const DrawItem> items = template_layout(t);
  const std::string where = "template " + std::to_string(t);
  ASSERT_EQ(page.report.pages, 2) << where;
  ASSERT_EQ(page.next_places.size(), items.size()) << where;
  EXPECT_FALSE(page.report.past_last_page) << where;
  EXPECT_TRUE(page.left_out.empty()) << where;
  EXPECT_FALSE(page.report.moved.empty()) << where;

  for (int p : {1, 2}) {
    const std::vector<ItemPlace>& places = page.places_of(p);
    std::vector<size_t> texts;
    for (size_t i = 0; i < items.size(); ++i)
      if (places[i].drawn && is_text(items[i])) texts.push_back(i);
    for (size_t i : texts) {
      const RectF& b = places[i].box;
      const std::string what = where + " page " + std::to_string(p) + ": \"" + places[i].text + "\"";
      EXPECT_TRUE(b.x >= -1 && b.y >= -1 && b.x + b.w <= kPageWidth + 1 &&
                  b.y + b.h <= kPageHeight + 1)
          << what << " leaves the page";
      if (p == 2) {
        // Page 2 holds only continued columns, under its header, inside their panels, and the
        // headings that stand above such a column, each right above a continued text.
        EXPECT_GE(b.y, continuation_page(t).body_top - 1) << what << " runs into the header";
        const int c = column_of(t, items[i]);
        if (c < 0) {
          EXPECT_EQ(items[i].kind, ItemKind::Label) << what << " is not of a flowing column";
          bool heads = false;
          for (size_t j = 0; j < items.size(); ++j)
            if (column_of(t, items[j]) >= 0 && places[j].drawn && is_text(items[j]) &&
                places[j].box.y > b.y && places[j].box.y - b.y < 250)
              heads = true;
          EXPECT_TRUE(heads) << what << " heads nothing on page 2";
          continue;
        }
        const FlowColumn& col = flow_columns(t)[size_t(c)];
        EXPECT_TRUE(b.x >= col.x0 - 40 && b.x + b.w <= col.x1 + 40)
            << what << " leaves its column " << col.x0 << "-" << col.x1;
      }
    }
    // A section's heading divides its column across: no text of the column above it runs past
    // its top (the heading's band or rule spans the column, wider than its words).
    for (size_t h : texts) {
      const int c = column_of(t, items[h]);
      if (items[h].kind != ItemKind::Label || items[h].owner || c < 0) continue;
      for (size_t i : texts)
        if (i != h && column_of(t, items[i]) == c && places[i].box.y < places[h].box.y - 0.5f) {
          EXPECT_LE(places[i].box.y + places[i].box.h, places[h].box.y + 1)
              << where << " page " << p << ": \"" << places[i].text << "\" runs past \""
              << places[h].text << "\"";
        }
    }
    for (size_t a = 0; a < texts.size(); ++a)
      for (size_t b = a + 1; b < texts.size(); ++b)
        EXPECT_FALSE(intersect(places[texts[a]].box, places[texts[b]].box))
            << where << " page " << p << ": \"" << places[texts[a]].text << "\" and \""
            << places[texts[b]].text << "\" overlap";
  }

  // An entry stands whole on one page.
  std::map<std::string, std::set<int>> pages_of_entry;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i].field || items[i].kind == ItemKind::Label) continue;
    const std::string entry = entry_of(record_name(items[i].field));
    for (int p : {1, 2})
      if (page.places_of(p)[i].drawn) pages_of_entry[entry].insert(p);
  }
  // The one exception: the first entry of a column, taller than the column on page 1, continues
  // on page 2 at a line; nothing else of its column stands on page 1 then.
  for (const auto& [entry, on] : pages_of_entry) {
    if (on.size() == 1) continue;
    for (size_t i = 0; i < items.size(); ++i) {
      if (entry_of(record_name(items[i].field)) != entry || !page.places[i].drawn) continue;
      const int c = column_of(t, items[i]);
      for (size_t j = 0; j < items.size(); ++j)
        if (items[j].field && items[j].kind != ItemKind::Label && page.places[j].drawn &&
            column_of(t, items[j]) == c && entry_of(record_name(items[j].field)) != entry)
          ADD_FAILURE() << where << ": " << entry << " is split between the pages, below "
                        << record_name(items[j].field);
    }
  }

  // Every label of a column on page 1 that heads nothing of its own (a section heading) has
  // something of its column beside or below it.
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& h = items[i];
    const int c = column_of(t, h);
    if (h.kind != ItemKind::Label || h.owner || c < 0 || !page.places[i].drawn) continue;
    bool followed = false;
    for (size_t j = 0; j < items.size(); ++j) {
      if (j == i || !page.places[j].drawn || column_of(t, items[j]) != c) continue;
      if (items[j].kind == ItemKind::Label && !items[j].owner) continue;
      if (page.places[j].box.y >= page.places[i].box.y - 0.5f) followed = true;
    }
    EXPECT_TRUE(followed) << where << ": \"" << h.text << "\" stands alone at the foot of page 1";
  }

  // The report names what moved, and each of those is drawn on page 2.
  for (const std::string& m : page.report.moved) {
    bool on_two = false;
    for (size_t i = 0; i < items.size(); ++i)
      if ((record_name(items[i].field) == m || record_name(items[i].field2) == m) &&
          page.next_places[i].drawn)
        on_two = true;
    EXPECT_TRUE(on_two) << where << ": " << m << " is reported moved but not on page 2";
  }
}

// The words of a text between white space, without the punctuation at their ends.
std::vector<std::string> words_of(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) {
    while (w.size() > 1 && std::string_view(",.;:()").find(w.back()) != std::string_view::npos)
      w.pop_back();
    out.push_back(w);
  }
  return out;
}

class TwoPagePdf : public testing::PageGraphicsSuite<::testing::TestWithParam<int>> {};

TEST_P(TwoPagePdf, HoldsEveryWordOfEveryShownFieldOnItsTwoPages) {
  if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") !=
      0)
    GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
  const int t = GetParam();
  const CvRecord cv = runs_over_on(t);
  const std::string where = "template " + std::to_string(t);
  const PageImages images = page_images_from(*graphics_, t);
  std::string error;
  std::unique_ptr<PdfPage> pdf = create_pdf_page(*graphics_, cv.P_Name, error);
  ASSERT_NE(pdf, nullptr) << error;
  PageRenderer(cv, t, images).draw(pdf->canvas());
  pdf->next_page();
  PageRenderer(cv, t, images, 2).draw(pdf->canvas());
  std::optional<std::string> bytes = pdf->finish(error);
  ASSERT_TRUE(bytes) << error;
  const std::string path = tmp_.path() + "cv.pdf";
  std::ofstream(path, std::ios::binary) << *bytes;
  const std::string quoted = testing::shell_quote(path);
  EXPECT_NE(testing::command_output("pdfinfo " + quoted).find("Pages:           2"),
            std::string::npos)
      << where;
  const std::string text = testing::command_output("pdftotext -enc UTF-8 " + quoted + " -");
  const std::string raw = testing::command_output("pdftotext -raw -enc UTF-8 " + quoted + " -");
  // Page 2 begins with its header: the name and the page mark.
  const std::string second =
      testing::command_output("pdftotext -f 2 -l 2 -raw -enc UTF-8 " + quoted + " -");
  EXPECT_NE(second.find(cv.P_Name), std::string::npos) << where;
  EXPECT_NE(second.find("2 / 2"), std::string::npos) << where;

  const PageLayout layout = lay_out_page(*graphics_, cv, t);
  std::span<const DrawItem> items = template_layout(t);
  for (const SaveKey& k : kSaveKeys) {
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f || (cv.**f).empty()) continue;
    const std::string name(k.key);
    if (layout.report.hides(name)) continue;
    bool shown = false;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].field == *f || items[i].field2 == *f) shown = true;
    if (!shown) continue;
    EXPECT_FALSE(layout.report.names(name)) << where << ": " << name << " is not drawn whole";
    for (const std::string& w : words_of(cv.**f))
      EXPECT_NE((w == "-" ? raw : text).find(w), std::string::npos)
          << where << ": \"" << w << "\" of " << name << " is on neither page";
  }
}

auto template_name = [](const auto& info) { return "t" + std::to_string(info.param); };
INSTANTIATE_TEST_SUITE_P(Templates, TwoPages, ::testing::Range(1, 11), template_name);
INSTANTIATE_TEST_SUITE_P(Templates, TwoPagePdf, ::testing::Range(1, 11), template_name);

// Template 7 with the runs-over CV itself: its column fits once shrunk, so the CV stays on one
// page, every text drawn whole at the shrunk size.
TEST(OnePage, AColumnThatFitsShrunkStaysOnPageOne) {
  Graphics& g = testing::shared_host().graphics();
  const PageLayout page = lay_out_page(g, testing::runs_over(), 7);
  EXPECT_EQ(page.report.pages, 1);
  EXPECT_TRUE(page.next_places.empty());
  EXPECT_TRUE(page.left_out.empty());
  bool shrunk = false;
  for (const FitEntry& e : page.report.fitted) {
    EXPECT_EQ(e.action, FitAction::Shrunk) << describe(e);
    EXPECT_GE(e.share, kSmallestColumnShare) << describe(e);
    shrunk = shrunk || e.field == "EX_Achievement_1";
  }
  EXPECT_TRUE(shrunk);
}

// CVs that fit stay on one page: nothing continues, and page 2 draws nothing over its art.
TEST(OnePage, ACvThatFitsHasNoSecondPage) {
  Graphics& g = testing::shared_host().graphics();
  for (CvRecord (*make)() : {testing::graduate, testing::realistic}) {
    const CvRecord cv = make();
    for (int t = 1; t <= 10; ++t) {
      const PageLayout page = lay_out_page(g, cv, t);
      EXPECT_EQ(page.report.pages, 1) << cv.P_Name << " on template " << t;
      EXPECT_TRUE(page.next_places.empty()) << cv.P_Name << " on template " << t;
      EXPECT_TRUE(page.report.moved.empty()) << cv.P_Name << " on template " << t;
      EXPECT_EQ(describe_pages(page.report), "") << cv.P_Name << " on template " << t;
    }
  }
}

// Template 1's first job, alone taller than its experience panel, goes on overleaf at a line:
// page 1 ends it without an ellipsis, page 2 takes up the next line in the same place, and the
// report says it continues. Only one taller than a whole page is cut, at page 2's end.
TEST(SplitEntry, AFirstEntryTallerThanItsColumnGoesOnOverleafAtALine) {
  Graphics& g = testing::shared_host().graphics();
  std::span<const DrawItem> items = template_layout(1);
  size_t at = items.size();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].field == &CvRecord::EX_Achievement_1) at = i;
  ASSERT_LT(at, items.size());
  struct Case {
    const char* what;
    int repeats;     // of the runs-over achievement
    bool past_page;  // too tall for page 2 as well
  };
  const Case cases[] = {{"taller than its panel", 1, false}, {"taller than a page", 12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CvRecord cv = testing::runs_over();
    const std::string one = cv.EX_Achievement_1;
    for (int i = 1; i < c.repeats; ++i) cv.EX_Achievement_1 += " " + one;
    const PageLayout page = lay_out_page(g, cv, 1);
    ASSERT_EQ(page.report.pages, 2);
    const ItemPlace& first = page.places[at];
    const ItemPlace& rest = page.next_places[at];
    ASSERT_TRUE(first.drawn && rest.drawn);
    EXPECT_EQ(first.x, rest.x);
    EXPECT_EQ(first.text.find("\xE2\x80\xA6"), std::string::npos) << "no ellipsis on page 1";
    EXPECT_NE(std::find(page.report.moved.begin(), page.report.moved.end(), "EX_Achievement_1"),
              page.report.moved.end());
    EXPECT_EQ(page.report.past_last_page, c.past_page);
    EXPECT_EQ(page.report.names("EX_Achievement_1"), c.past_page);
    // Page 1's lines and page 2's, in order, are the text's words.
    std::vector<std::string> drawn = words_of(first.text), more = words_of(rest.text);
    if (c.past_page && !more.empty()) more.pop_back();  // the word the ellipsis ends
    drawn.insert(drawn.end(), more.begin(), more.end());
    const std::vector<std::string> typed = words_of(cv.EX_Achievement_1);
    ASSERT_LE(drawn.size(), typed.size());
    EXPECT_TRUE(std::equal(drawn.begin(), drawn.end(), typed.begin()));
    if (!c.past_page) {
      EXPECT_EQ(drawn.size(), typed.size());
    }
  }
}

// A CV too long even for two pages ends page 2 with what fits and says so.
TEST(TwoPagesFull, TheReportSaysWhatNoPageHadRoomFor) {
  Graphics& g = testing::shared_host().graphics();
  CvRecord cv = testing::runs_over();
  const std::string longer = cv.EX_Achievement_1 + " " + cv.EX_Achievement_1 + " " +
                             cv.EX_Achievement_1 + " " + cv.EX_Achievement_1;
  cv.EX_Achievement_1 = cv.EX_Achievement_2 = cv.EX_Achievement_3 = cv.EX_Achievement_4 = longer;
  // Template 9 shows all four jobs in one column, with the skills and schools after them.
  const PageLayout page = lay_out_page(g, cv, 9);
  ASSERT_EQ(page.report.pages, 2);
  EXPECT_TRUE(page.report.past_last_page);
  EXPECT_FALSE(page.left_out.empty());
  for (int i : page.left_out) {
    EXPECT_FALSE(page.places[size_t(i)].drawn);
    EXPECT_FALSE(page.next_places[size_t(i)].drawn);
  }
  EXPECT_EQ(describe_pages(page.report),
            "needs more than 2 pages: page 2 ends with what fits, the rest is left out");
}

}  // namespace
}  // namespace resumaro
