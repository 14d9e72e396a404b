// The page against what was typed: over the ten templates and CVs of four shapes, no two texts
// overlap, none leaves the page, every field is drawn whole or named by the fit report, and
// furniture goes with its entry; the editor offers exactly the fields the page draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/save_schema.h"
#include "render/fit_report.h"
#include "render/page_layout.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "render/template_layouts.h"
#include "screens/editor/editor_fields.h"
#include "app_driver.h"
#include "cv_shapes.h"

namespace resumaro {
namespace {

using testing::kShapes;
using testing::Shape;

// A drawn text as one line: a wrapped text's breaks read as spaces.
std::string flat(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

bool intersect(const RectF& a, const RectF& b) {
  const float e = 1;  // touching is not overlapping
  return a.x + e < b.x + b.w && b.x + e < a.x + a.w && a.y + e < b.y + b.h && b.y + e < a.y + a.h;
}

class PageFit : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PageFit, NoOverlapNothingOffThePageNothingLostWithoutAWord) {
  const int t = std::get<0>(GetParam());
  const Shape& shape = kShapes[std::get<1>(GetParam())];
  CvRecord cv = shape.make();
  Graphics& g = testing::shared_host().graphics();
  PageLayout page = lay_out_page(g, cv, t);
  std::span<const DrawItem> items = template_layout(t);
  std::string where = std::string(shape.name) + " on template " + std::to_string(t);

  std::vector<size_t> texts;
  for (size_t i = 0; i < items.size(); ++i)
    if (page.places[i].drawn && items[i].kind != ItemKind::LevelIndicator &&
        items[i].kind != ItemKind::HobbyIcons && items[i].kind != ItemKind::Furniture)
      texts.push_back(i);
  for (size_t i : texts) {
    const RectF& b = page.places[i].box;
    EXPECT_TRUE(b.x >= -1 && b.y >= -1 && b.x + b.w <= kPageWidth + 1 &&
                b.y + b.h <= kPageHeight + 1)
        << where << ": \"" << page.places[i].text << "\" leaves the page";
    EXPECT_FALSE(page.places[i].text.empty()) << where << ": an empty text is drawn";
  }
  for (size_t a = 0; a < texts.size(); ++a)
    for (size_t b = a + 1; b < texts.size(); ++b) {
      const ItemPlace& pa = page.places[texts[a]];
      const ItemPlace& pb = page.places[texts[b]];
      EXPECT_FALSE(intersect(pa.box, pb.box))
          << where << ": \"" << pa.text << "\" and \"" << pb.text << "\" overlap";
    }
  // Each field with text is drawn whole, or the report names it (cut, left out, hidden).
  for (const SaveKey& k : kSaveKeys) {
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f || (cv.**f).empty()) continue;
    std::string name(k.key);
    if (page.report.names(name) || page.report.hides(name)) continue;
    bool whole = false;
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& it = items[i];
      if ((it.field == *f || it.field2 == *f) && page.places[i].drawn &&
          (flat(page.places[i].text).find(cv.**f) != std::string::npos ||
           flat(page.places[i].text) == flat(cv.**f)))
        whole = true;
    }
    EXPECT_TRUE(whole) << where << ": " << name << " is neither drawn whole nor reported";
  }
}

// The entry a record field belongs to: "EX_Date_2" and "EX_Place_2" are job 2 ("EX_2"), a
// field of no numbered entry is its own.
std::string entry_of(std::string_view name) {
  if (name.starts_with("EX_") || name.starts_with("ED_") || name.starts_with("R_"))
    return std::string(name.substr(0, name.find('_') + 1)) +
           std::string(name.substr(name.rfind('_') + 1));
  return std::string(name);
}

// Furniture is drawn only with what it belongs to (an entry with a drawn text, a drawn heading),
// on that entry's rows, and a timeline reaches every dot it joins.
TEST_P(PageFit, FurnitureStaysWithItsEntryAndVanishesWithIt) {
  const int t = std::get<0>(GetParam());
  const Shape& shape = kShapes[std::get<1>(GetParam())];
  CvRecord cv = shape.make();
  Graphics& g = testing::shared_host().graphics();
  PageLayout page = lay_out_page(g, cv, t);
  std::span<const DrawItem> items = template_layout(t);
  std::string where = std::string(shape.name) + " on template " + std::to_string(t);

  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& f = items[i];
    if (f.kind != ItemKind::Furniture || f.shape == FurnitureShape::Timeline) continue;
    const ItemPlace& fp = page.places[i];
    std::string what = where + ": furniture at " + std::to_string(int(f.x)) + "," +
                       std::to_string(int(f.y));
    if (f.heading && std::string_view(f.heading) == kWithHobbies) {
      const bool chosen = cv.hob1 || cv.hob2 || cv.hob3 || cv.hob4 || cv.hob5 || cv.hob6 ||
                          cv.hob7 || cv.hob8 || cv.hob9 || cv.hob10;
      EXPECT_EQ(fp.drawn, chosen) << what << " of the hobbies";
      continue;
    }
    if (f.heading) {
      bool heading_drawn = false;
      for (size_t j = 0; j < items.size(); ++j)
        if (items[j].kind == ItemKind::Label && page.places[j].drawn &&
            page.places[j].text == f.heading)
          heading_drawn = true;
      EXPECT_EQ(fp.drawn, heading_drawn) << what << " of heading " << f.heading;
      continue;
    }
    if (!f.owner) continue;
    // A badge behind a text: with that text, on it.
    const std::string entry =
        f.behind ? std::string(record_name(f.owner)) : entry_of(record_name(f.owner));
    float top = 1e9f, bottom = -1e9f;
    for (size_t j = 0; j < items.size(); ++j) {
      const DrawItem& it = items[j];
      if (it.kind == ItemKind::Furniture || !page.places[j].drawn || !it.field ||
          (f.behind ? std::string(record_name(it.field)) : entry_of(record_name(it.field))) !=
              entry)
        continue;
      top = std::min(top, page.places[j].box.y);
      bottom = std::max(bottom, page.places[j].box.y + page.places[j].box.h);
    }
    if (top > bottom) {
      EXPECT_FALSE(fp.drawn) << what << " is drawn for the empty entry " << entry;
      continue;
    }
    if (f.clear_below > 0 && !fp.drawn) {
      // Kept clear of the art above: missing only where its row moved up past the limit.
      for (size_t j = 0; j < items.size(); ++j) {
        if (items[j].field == f.owner && items[j].kind != ItemKind::Furniture &&
            page.places[j].drawn) {
          EXPECT_LT(f.y + page.places[j].y - items[j].y, f.clear_below) << what;
        }
      }
      continue;
    }
    EXPECT_TRUE(fp.drawn) << what << " is missing beside " << entry;
    const float middle = fp.box.y + fp.box.h / 2;
    // An accent (a thin bar under its text) stands clear of the descenders by design, up to
    // about a line's gap below; anything else keeps within 12 px of its entry.
    const bool accent = f.shape == FurnitureShape::Bar && f.h <= 8 && middle > bottom;
    const float below = accent ? 40 : 12;
    EXPECT_TRUE(middle >= top - 12 && middle <= bottom + below)
        << what << " (middle " << middle << ") parted from " << entry << " (" << top << "-"
        << bottom << ")";
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& line = items[i];
    if (line.kind != ItemKind::Furniture || line.shape != FurnitureShape::Timeline) continue;
    bool any_dot = false;
    for (size_t j = 0; j < items.size(); ++j) {
      const DrawItem& d = items[j];
      if (d.kind != ItemKind::Furniture || d.shape == FurnitureShape::Timeline ||
          d.group != line.group || !page.places[j].drawn)
        continue;
      any_dot = true;
      const RectF& l = page.places[i].box;
      const float middle = page.places[j].box.y + page.places[j].box.h / 2;
      EXPECT_TRUE(page.places[i].drawn && middle >= l.y && middle <= l.y + l.h)
          << where << ": a dot at " << middle << " lies off its timeline " << l.y << "-"
          << l.y + l.h;
    }
    EXPECT_EQ(page.places[i].drawn, any_dot) << where << ": timeline " << line.group;
  }
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndShapes, PageFit,
                         ::testing::Combine(::testing::Range(1, 11), ::testing::Range(0, 4)),
                         [](const auto& info) {
                           std::string name = kShapes[std::get<1>(info.param)].name;
                           name += "_t";
                           name += std::to_string(std::get<0>(info.param));
                           return name;
                         });

// A heading over a panel of its own draws with that panel's texts, not with a field of its kind
// elsewhere on the page: the graduate's e-mail stands in the contact lines, not under PERSONAL.
TEST(PageHeadings, VanishWhenTheirOwnPanelIsEmpty) {
  struct Case {
    int tamplate;
    const char* heading;
    bool drawn_for_graduate;
  };
  const Case cases[] = {
      {6, "PERSONAL", false}, {10, "personal", false}, {10, "contact", true},
      {8, "PERSONAL", true},  {6, "EXPERIENCE", true},
  };
  Graphics& g = testing::shared_host().graphics();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tamplate) + " " + c.heading);
    CvRecord cv = testing::graduate();
    std::span<const DrawItem> items = template_layout(c.tamplate);
    for (int with_text = 0; with_text < 2; ++with_text) {
      if (with_text) cv.P_Birthday = "14 March 1991";
      PageLayout page = lay_out_page(g, cv, c.tamplate);
      bool found = false, drawn = false;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == ItemKind::Label && std::string_view(items[i].text) == c.heading) {
          found = true;
          drawn = page.places[i].drawn;
        }
      ASSERT_TRUE(found);
      EXPECT_EQ(drawn, with_text ? true : c.drawn_for_graduate) << "birthday typed: " << with_text;
    }
  }
}

// A timeline that runs on past its last dot reaches the foot of a last entry that runs longer
// than designed (template 8: the third job with a long achievement).
TEST(PageTimelines, ReachTheFootOfALongLastEntry) {
  CvRecord cv = sample_cv();
  cv.EX_Achievement_3 = std::string(
      "Led the redesign of the booking flow used by two million travellers, ran weekly usability "
      "sessions, built the design system with four engineers and mentored three junior designers "
      "through their first year; cut support calls by a third.");
  Graphics& g = testing::shared_host().graphics();
  PageLayout page = lay_out_page(g, cv, 8);
  std::span<const DrawItem> items = template_layout(8);
  float line_foot = -1, entry_foot = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    const ItemPlace& p = page.places[i];
    if (!p.drawn) continue;
    if (items[i].kind == ItemKind::Furniture && items[i].shape == FurnitureShape::Timeline &&
        items[i].group == 1)
      line_foot = p.box.y + p.box.h;
    if (items[i].field == &CvRecord::EX_Achievement_3) entry_foot = p.box.y + p.box.h;
  }
  ASSERT_GT(entry_foot, 0);
  EXPECT_GE(line_foot, entry_foot - 1);
}

// Where a drawn text of `field` (or the label `label`) is; null when it is not drawn.
const ItemPlace* drawn(const PageLayout& page, int t, TextField field, const char* label = nullptr) {
  std::span<const DrawItem> items = template_layout(t);
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (it.kind == ItemKind::Furniture || !page.places[i].drawn) continue;
    if ((field && it.field == field && it.kind == ItemKind::Field) ||
        (label && it.kind == ItemKind::Label && std::string_view(it.text) == label))
      return &page.places[i];
  }
  return nullptr;
}

// A last entry longer than the table gives one keeps its timeline beside all of it.
TEST(PageFlow, ATimelineReachesTheFootOfALongLastEntry) {
  struct Case {
    int tamplate;
    TextField last;  // the last entry's description
  };
  const Case cases[] = {{1, &CvRecord::ED_Specialization_2}, {5, &CvRecord::EX_Achievement_2},
                        {5, &CvRecord::ED_Specialization_3}};
  Graphics& g = testing::shared_host().graphics();
  for (const Case& c : cases) {
    CvRecord cv = sample_cv();
    cv.*c.last = "Ran the studio's research practice: weekly sessions with customers, a panel of "
                 "two hundred testers, reports read by every team and a library of findings "
                 "that product managers still search before they plan a quarter. Hired and led four "
                 "researchers, set up the consent and privacy process with legal, and taught "
                 "interviewing to every new designer.";
    PageLayout page = lay_out_page(g, cv, c.tamplate);
    const ItemPlace* text = drawn(page, c.tamplate, c.last);
    ASSERT_TRUE(text) << "template " << c.tamplate;
    std::span<const DrawItem> items = template_layout(c.tamplate);
    float lowest_line = 0;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].kind == ItemKind::Furniture && items[i].shape == FurnitureShape::Timeline &&
          page.places[i].drawn && page.places[i].box.y < text->box.y)
        lowest_line = std::max(lowest_line, page.places[i].box.y + page.places[i].box.h);
    EXPECT_GE(lowest_line + 1, text->box.y + text->box.h)
        << "template " << c.tamplate << ": the timeline ends above " << record_name(c.last)
        << "'s foot";
  }
}

// A graduate's page: a heading over an empty panel is not drawn, even when a field the heading
// names elsewhere (the name in the header) has text; one beside a filled panel is.
TEST(PageFlow, AHeadingStandsOnlyOverAPanelWithText) {
  struct Case {
    int tamplate;
    const char* heading;
    bool drawn;
  };
  const Case cases[] = {{3, "PERSONAL", false},
                        {3, "CONTACTS", true},
                        {4, "PERSONAL INFORMATION", true},
                        {4, "REFERENCES", false},
                        {5, "PERSONAL", true},
                        {2, "PERSONAL", true}};
  Graphics& g = testing::shared_host().graphics();
  const CvRecord cv = testing::graduate();
  for (const Case& c : cases) {
    PageLayout page = lay_out_page(g, cv, c.tamplate);
    EXPECT_EQ(drawn(page, c.tamplate, nullptr, c.heading) != nullptr, c.drawn)
        << c.heading << " on template " << c.tamplate;
  }
}

// Template 1's column headings stand over their own column's fields: no ACHIEVEMENT over jobs
// without one, no SPECIALIZATION over schools without one.
TEST(PageFlow, ColumnHeadingsGoWithTheirColumnsFields) {
  struct Case {
    const char* name;
    std::string CvRecord::*typed;  // nullptr: the graduate as is
    bool achievement, specialization;
  };
  const Case cases[] = {
      {"graduate", nullptr, false, false},
      {"an achievement", &CvRecord::EX_Achievement_1, true, false},
      {"a second job's achievement alone", &CvRecord::EX_Achievement_2, true, false},
      {"a specialization", &CvRecord::ED_Specialization_1, false, true},
  };
  Graphics& g = testing::shared_host().graphics();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CvRecord cv = testing::graduate();
    if (c.typed) cv.*c.typed = "Built the weekly sales report";
    PageLayout page = lay_out_page(g, cv, 1);
    EXPECT_EQ(drawn(page, 1, nullptr, "ACHIEVEMENT") != nullptr, c.achievement);
    EXPECT_EQ(drawn(page, 1, nullptr, "SPECIALIZATION") != nullptr, c.specialization);
    EXPECT_NE(drawn(page, 1, nullptr, "POSITION"), nullptr);
    EXPECT_NE(drawn(page, 1, nullptr, "DEGREE"), nullptr);
  }
}

// Texts side by side in one panel close up apart: template 2's personal skills keep their
// pitch when the details beside them are empty, and a date that needs two lines breaks at its
// dash.
TEST(PageFlow, SideBySideListsCloseUpApartAndDatesBreakAtTheirDash) {
  Graphics& g = testing::shared_host().graphics();
  PageLayout graduate = lay_out_page(g, testing::graduate(), 2);
  const ItemPlace* lead = drawn(graduate, 2, nullptr, "Leadership");
  const ItemPlace* creative = drawn(graduate, 2, nullptr, "Creative");
  const ItemPlace* email = drawn(graduate, 2, &CvRecord::P_Email);
  ASSERT_TRUE(lead && creative && email);
  EXPECT_FLOAT_EQ(creative->y - lead->y, 70);
  EXPECT_FLOAT_EQ(email->y, 2550);  // the details close up to the panel's first row

  CvRecord cv = sample_cv();
  cv.EX_Date_1 = "Mar 2016 - Aug 2019";
  PageLayout page = lay_out_page(g, cv, 5);
  const ItemPlace* date = drawn(page, 5, &CvRecord::EX_Date_1);
  ASSERT_TRUE(date);
  EXPECT_EQ(date->text, "Mar 2016 -\nAug 2019");
}

// A new CV holding a name, a specialty and one job: the page heads the job and the personal
// skills (whose names are the template's own) and no section that has nothing typed in it.
TEST(PageHeadings, NoHeadingOverASectionWithNothingTyped) {
  CvRecord cv;
  cv.P_Name = "Zo\xC3\xAB \xC5\x81ukasiewicz";
  cv.P_Specialty = "Senior UX Designer";
  cv.EX_Position_1 = "Senior UX Designer";
  cv.EX_Date_1 = "Mar 2016 - Aug 2019";
  cv.EX_Place_1 = "Northwind Labs";
  cv.male = 0;  // no gender either: template 9's personal section has nothing to show
  const std::vector<std::string_view> kEmptySections = {
      "CONTACT",   "CONTACTS",   "contact",
      "PERSONAL",  "personal",   "PERSONAL INFORMATION",
      "EDUCATION", "REFERENCES", "REFERENCE",
      "LINKS",     "ABOUT ME",   "PROFILE",
      "OBJECTIVE", "objective",  "PROFESSIONAL SKILLS",
      "SKILLS",    "HOBBIES"};
  const std::vector<std::string_view> kJobHeadings = {"EXPERIENCE", "WORK EXPERIENCE",
                                                      "PROFESSIONAL EXPERIENCE"};
  Graphics& g = testing::shared_host().graphics();
  for (int t = 1; t <= 10; ++t) {
    PageLayout page = lay_out_page(g, cv, t);
    std::span<const DrawItem> items = template_layout(t);
    bool job_headed = false;
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind != ItemKind::Label || !page.places[i].drawn) continue;
      const std::string& text = page.places[i].text;
      EXPECT_EQ(std::count(kEmptySections.begin(), kEmptySections.end(), text), 0)
          << "template " << t << " heads an empty section: " << text;
      job_headed = job_headed || std::count(kJobHeadings.begin(), kJobHeadings.end(), text) > 0;
    }
    EXPECT_TRUE(job_headed) << "template " << t << " draws the job without its heading";
  }
}

// The editor's notice "Not available for this template" stands where the page draws nothing.
TEST(EditorAndPage, OfferTheSameFieldsOnEveryTemplate) {
  for (int t = 1; t <= 10; ++t)
    for (const EditorField& f : editor_fields())
      EXPECT_EQ(field_shown(f, t), template_shows_field(t, f.name))
          << f.name << " on template " << t;
}

}  // namespace
}  // namespace resumaro

namespace resumaro {
namespace {

// The y at which heading `text` of template `t` is drawn, and the y its table gives it (-1: not
// drawn), with how far each piece of furniture under it moved.
struct HeadingAt {
  float drawn = -1, designed = -1;
  std::string text;  // as drawn
  std::vector<float> furniture_moves;
};
HeadingAt heading_at(const PageLayout& page, int t, std::string_view text) {
  std::span<const DrawItem> items = template_layout(t);
  HeadingAt h;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (it.kind == ItemKind::Label && std::string_view(it.text) == text && page.places[i].drawn) {
      h.drawn = page.places[i].y;
      h.designed = it.y;
      h.text = page.places[i].text;
    }
    if (it.kind == ItemKind::Furniture && it.heading && std::string_view(it.heading) == text &&
        page.places[i].drawn)
      h.furniture_moves.push_back(page.places[i].y - it.y);
  }
  return h;
}

// A heading that follows the section above it in one column: up under a short one (the
// graduate's), down below a long one (the realistic CV's long profile and jobs), its rules and
// ribbons with it.
TEST(PageFlow, AHeadingFollowsTheSectionAboveIt) {
  struct Case {
    int tamplate;
    const char* heading;
    int copies;  // of the long achievement in every job: enough to push, not to leave it out
  };
  const Case cases[] = {{6, "EDUCATION", 2},
                        {7, "EDUCATION", 2},
                        {7, "WORK EXPERIENCE", 1},  // below the profile and the links
                        {9, "PROFESSIONAL SKILLS", 1},
                        {9, "PROFESSIONAL SKILLS", 2},
                        {9, "EDUCATION", 1}};
  const std::string long_text =
      "Led the redesign of the booking flow used by two million travellers, ran weekly "
      "usability sessions, built the design system with four engineers and mentored three "
      "junior designers through their first year; cut support calls by a third.";
  CvRecord short_cv = testing::graduate();
  short_cv.S_Skill_1 = "Excel";  // template 9's PROFESSIONAL SKILLS stands only with a skill
  Graphics& g = testing::shared_host().graphics();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tamplate) + " " + c.heading);
    CvRecord long_cv = testing::realistic();
    std::string achievement = long_text;
    for (int i = 1; i < c.copies; ++i) achievement += " " + long_text;
    long_cv.EX_Achievement_1 = long_cv.EX_Achievement_2 = long_cv.EX_Achievement_3 =
        long_cv.EX_Achievement_4 = achievement;
    for (int long_one = 0; long_one < 2; ++long_one) {
      PageLayout page = lay_out_page(g, long_one ? long_cv : short_cv, c.tamplate);
      HeadingAt h = heading_at(page, c.tamplate, c.heading);
      ASSERT_GE(h.drawn, 0) << "long experience: " << long_one;
      if (long_one)
        EXPECT_GT(h.drawn, h.designed + 20) << h.drawn << " vs " << h.designed;
      else
        EXPECT_LT(h.drawn, h.designed - 150);
      // A text running down to it from above pushes it; it does not narrow it.
      EXPECT_EQ(h.text, c.heading);
      for (float moved : h.furniture_moves) EXPECT_NEAR(moved, h.drawn - h.designed, 0.5f);
    }
  }
}

// The foot of entry `entry` ("EX_1") and the top of its texts on `page`: -1 when none is drawn.
struct EntrySpan {
  float top = -1, foot = -1;
};
EntrySpan entry_span(const PageLayout& page, int t, std::string_view entry) {
  std::span<const DrawItem> items = template_layout(t);
  EntrySpan e;
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (it.kind == ItemKind::Furniture || it.kind == ItemKind::LevelIndicator ||
        !page.places[i].drawn || !it.field || entry_of(record_name(it.field)) != entry)
      continue;
    const RectF& b = page.places[i].box;
    e.top = e.top < 0 ? b.y : std::min(e.top, b.y);
    e.foot = std::max(e.foot, b.y + b.h);
  }
  return e;
}

// An entry whose description runs several lines past the sample's pushes the next entry to its
// foot plus the gap the list keeps between its entries on the sample's page, not to a narrower
// gap of its own.
TEST(PageFlow, AGrownEntryKeepsTheListsSpacing) {
  struct Case {
    int tamplate;
    TextField description;  // of entry 1
    const char* prefix;     // the list: "EX_" or "ED_"
    bool room;              // the third job and school cleared: the column keeps the table's size
    int copies;             // of the added sentence: enough for several more lines
  };
  const Case cases[] = {{4, &CvRecord::ED_Specialization_1, "ED_", false, 1},
                        {5, &CvRecord::ED_Specialization_1, "ED_", true, 1},
                        {10, &CvRecord::EX_Achievement_1, "EX_", true, 1},
                        {10, &CvRecord::ED_Specialization_1, "ED_", true, 1},
                        {6, &CvRecord::ED_Specialization_1, "ED_", false, 1},
                        {8, &CvRecord::ED_Specialization_1, "ED_", false, 1},
                        {3, &CvRecord::EX_Achievement_1, "EX_", true, 2},
                        {9, &CvRecord::EX_Achievement_1, "EX_", true, 2}};
  Graphics& g = testing::shared_host().graphics();
  for (const Case& c : cases) {
    const std::string p = c.prefix;
    SCOPED_TRACE("template " + std::to_string(c.tamplate) + " " + p + "1");
    CvRecord sample = sample_cv();
    if (c.room) {
      sample.EX_Position_3 = sample.EX_Place_3 = sample.EX_Date_3 = sample.EX_Achievement_3 = "";
      sample.ED_Degree_3 = sample.ED_University_3 = sample.ED_Date_3 = "";
      sample.ED_Specialization_3 = "";
    }
    CvRecord grown = sample;
    for (int i = 0; i < c.copies; ++i)
      grown.*c.description +=
          " Ran weekly sessions with customers and wrote the reports that every team read "
          "before planning a quarter, then taught interviewing to every new designer.";
    PageLayout designed = lay_out_page(g, sample, c.tamplate);
    PageLayout page = lay_out_page(g, grown, c.tamplate);
    const EntrySpan d1 = entry_span(designed, c.tamplate, p + "1"),
                    d2 = entry_span(designed, c.tamplate, p + "2");
    const EntrySpan e1 = entry_span(page, c.tamplate, p + "1"),
                    e2 = entry_span(page, c.tamplate, p + "2");
    ASSERT_TRUE(d2.top > 0 && e2.top > 0) << "entry 2 is not drawn";
    EXPECT_GT(e1.foot - d1.foot, 60) << "entry 1 did not grow";
    EXPECT_NEAR(e2.top - e1.foot, d2.top - d1.foot, 2);
  }
}

// Template 1's personal details close up over the empty rows, each row's rule and the label
// rule going with them, and the hobby rule stands only with a hobby.
TEST(PageFurniture, TemplateOnesDetailRowsCloseUpWithTheirRules) {
  Graphics& g = testing::shared_host().graphics();
  std::span<const DrawItem> items = template_layout(1);
  struct Case {
    const char* name;
    CvRecord cv;
    std::vector<float> rows;   // the drawn detail rows' y, top down
    std::vector<float> rules;  // the rules under them (none under the address)
    bool hobby_rule;
  };
  CvRecord sparse = testing::graduate();
  CvRecord with_hobby = sparse;
  with_hobby.hob3 = 1;
  with_hobby.P_Name.clear();
  const Case cases[] = {
      {"graduate", sparse, {300, 400, 500}, {384, 484, 584}, false},
      {"no name, a hobby", with_hobby, {300, 400}, {384, 484}, true},
      {"sample", sample_cv(), {300, 400, 500, 600, 700, 800, 900},
       {384, 484, 584, 684, 784, 884}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageLayout page = lay_out_page(g, c.cv, 1);
    std::vector<float> rows, rules, label_rule;
    bool hobby_rule = false;
    for (size_t i = 0; i < items.size(); ++i) {
      const DrawItem& it = items[i];
      const ItemPlace& p = page.places[i];
      if (!p.drawn) continue;
      if (it.kind == ItemKind::Field && it.x == 536 && it.y < 1000) rows.push_back(p.y);
      if (it.kind == ItemKind::Furniture && it.x == 130 && it.w == 1640) rules.push_back(p.y);
      if (it.kind == ItemKind::Furniture && it.shape == FurnitureShape::Timeline && it.x == 486)
        label_rule = {p.box.y, p.box.y + p.box.h};
      if (it.kind == ItemKind::Furniture && it.y == 3310) hobby_rule = true;
    }
    std::sort(rows.begin(), rows.end());
    std::sort(rules.begin(), rules.end());
    rules.erase(std::unique(rules.begin(), rules.end()), rules.end());
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(rules, c.rules);
    ASSERT_EQ(label_rule.size(), 2u);
    EXPECT_EQ(label_rule[0], rows.front() + 6);
    EXPECT_EQ(label_rule[1], rows.back() + 50);
    EXPECT_EQ(hobby_rule, c.hobby_rule);
  }
}

// Template 10's name has the header's width up to the links: long words stand whole on their
// lines; only a name that three lines of that width cannot hold is cut, and said.
TEST(PageFit, TemplateTensNameUsesItsHeader) {
  Graphics& g = testing::shared_host().graphics();
  std::span<const DrawItem> items = template_layout(10);
  struct Case {
    const char* name;
    int lines;  // drawn
    bool cut;
  };
  const Case cases[] = {
      {"Clara Whitfield", 2, false},
      {"Maximilianussen Johannesburger", 2, false},
      {"Maximilianussen Johannesburger Ferdinandsen", 3, false},
      {"Maximilianussen Johannesburger Ferdinandsen Wolfensteiner Kristoffersen", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CvRecord cv = sample_cv();
    cv.P_Name = c.name;
    PageLayout page = lay_out_page(g, cv, 10);
    for (size_t i = 0; i < items.size(); ++i) {
      if (items[i].kind != ItemKind::Field || items[i].field != &CvRecord::P_Name) continue;
      const ItemPlace& p = page.places[i];
      ASSERT_TRUE(p.drawn);
      const bool ellipsis = p.text.find("\xE2\x80\xA6") != std::string::npos;
      EXPECT_EQ(ellipsis, c.cut) << p.text;
      EXPECT_EQ(page.report.names("P_Name"), c.cut);
      // Lines 120 apart, the last one a line of the font high.
      EXPECT_NEAR(p.box.h, float(c.lines - 1) * 120 + 133, 20) << p.text;
      EXPECT_LT(p.box.x + p.box.w, 1850);  // clear of the links
    }
  }
}

// The accent under the specialty stands with a specialty only.
TEST(PageFurniture, TheSpecialtyAccentNeedsASpecialty) {
  Graphics& g = testing::shared_host().graphics();
  for (int t : {2, 6, 7, 9}) {
    SCOPED_TRACE(t);
    std::span<const DrawItem> items = template_layout(t);
    for (const char* specialty : {"", "Junior Analyst"}) {
      CvRecord cv = testing::graduate();
      cv.P_Specialty = specialty;
      PageLayout page = lay_out_page(g, cv, t);
      int accents = 0;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == ItemKind::Furniture && items[i].owner == &CvRecord::P_Specialty &&
            page.places[i].drawn)
          ++accents;
      EXPECT_EQ(accents, *specialty ? 1 : 0) << "specialty \"" << specialty << "\"";
    }
  }
}

// Rules drawn by a template's art across a flowing column's foot are never crossed on page 1,
// however long the texts above them (texts as long as an imported CV may bring).
TEST(PageFlow, TextsStayOffTheRulesTheArtDrawsUnderAColumn) {
  struct Rule {
    int tamplate;
    float y, x0, x1;  // from the template's art
  };
  const Rule rules[] = {{3, 3226, 120, 860},    // over the hobbies
                        {5, 874, 880, 2480},    // the foot of the about-me band
                        {9, 954, 900, 2480},    // under the profile band
                        {10, 2790, 128, 2352}};  // over the contact band
  CvRecord cv = testing::runs_over();
  std::string long_text;
  while (long_text.size() < 1500) long_text += "Shipped the booking flow with the whole team. ";
  for (const EditorField& f : editor_fields()) cv.*f.field = long_text;
  Graphics& g = testing::shared_host().graphics();
  for (const Rule& r : rules) {
    SCOPED_TRACE("template " + std::to_string(r.tamplate));
    const PageLayout page = lay_out_page(g, cv, r.tamplate);
    for (const ItemPlace& place : page.places) {
      const RectF& b = place.box;
      if (!place.drawn || b.x >= r.x1 || b.x + b.w <= r.x0) continue;
      EXPECT_FALSE(b.y < r.y + 2 && b.y + b.h > r.y)
          << "\"" << place.text.substr(0, 40) << "\" crosses the rule at " << r.y;
    }
  }
}

}  // namespace
}  // namespace resumaro
