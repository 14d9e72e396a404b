// Where each item of a template's layout is drawn for one CV: the flow of its columns. The layout
// tables give every item's place when its texts fit as designed; here an entry that needs more
// lines pushes what follows in its column down, empty parts are dropped and the column closes
// up, and a column that is still too tall shrinks as one (down to kSmallestColumnShare). A column
// that is too tall even then keeps the table's sizes and continues on a second page: its last
// whole entries move there (a heading with its first entry), laid out from the top of the
// template's continuation page. What the second page has no room for either is left out.
// Everything drawn other than as typed goes into the fit report.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "document/cv_record.h"
#include "platform/graphics.h"
#include "render/draw_item.h"
#include "render/fit_report.h"
#include "render/page_images.h"

namespace resumaro {

// The smallest share of the table's size a column's texts shrink to before entries are left out;
// also the floor for a text in a fixed place that is shrunk alone.
inline constexpr float kSmallestColumnShare = 0.85f;

// A panel of a template that its texts flow in: items whose point lies in it move and shrink
// together and never leave it. Items outside every column stay where the table puts them.
struct FlowColumn {
  float x0, y0, x1, y1;
};

struct ItemPlace {
  bool drawn = false;
  float x = 0, y = 0;
  FontId font = FontId::font_30;
  std::string text;      // as drawn; a cut wrapped text has its lines broken by "\n"
  float wrap_width = 0;  // 0: one line
  float line_pitch = 0;
  // The room a one-line text has from x (up to the item beside it or its panel's edge): a
  // right-to-left text in a left-aligned item ends at x + room. 0: none (it starts at x).
  float room = 0;
  RectF box{};  // what the text (or the indicator) covers on the page
};

struct PageLayout {
  std::vector<ItemPlace> places;  // page 1: one per layout item, same index
  // Page 2: one per layout item, same index, the items continued there drawn (at the places of
  // the continuation page); empty when the CV fits on one page.
  std::vector<ItemPlace> next_places;
  FitReport report;
  // Layout items that no page had room for, in column order. Their texts are in the report as
  // left out.
  std::vector<int> left_out;

  int page_count() const { return next_places.empty() ? 1 : 2; }
  // The places of page `page` (1 or 2; page 1's for any other number); page 2 of a one-page CV
  // draws nothing.
  const std::vector<ItemPlace>& places_of(int page) const;
};

// The columns of template `tamplate` (1-10; others clamped).
std::span<const FlowColumn> flow_columns(int tamplate);

// Lays out `cv` on template `tamplate`, measuring with `canvas`. `images` gives the indicators'
// sizes (null: indicators count as points).
PageLayout lay_out_page(Canvas& canvas, const CvRecord& cv, int tamplate,
                        const PageImages* images = nullptr);

// The text item `item` draws for `cv` before it is fitted, or nothing (an empty field, a label
// whose field is empty, a gender the page does not name).
std::optional<std::string> item_text(const CvRecord& cv, const DrawItem& item);
// The table's font for `text` of `item`: its own, or its width fallback's when the text (or the
// field the fallback also measures) is wider than the fallback's limit.
FontId table_font(Canvas& canvas, const CvRecord& cv, const DrawItem& item, std::string_view text);
int clamped_level(const CvRecord& cv, LevelField level);

// The numbered entry that the field of record name `name` belongs to ("EX_2", "ED_1", "R_1",
// "S_3" for a skill and its level), or "" for a field of no numbered entry.
std::string entry_key(std::string_view name);
// Whether `text` is one of the section headings that the page leaves out with their sections.
bool is_section_heading(std::string_view text);

// The record name of a text field ("EX_Achievement_1"), or "" for a field not in the save file.
std::string_view record_name(TextField field);
std::string_view record_name(LevelField field);
// Part two of the report: the fields of `cv` with text that `tamplate` never draws.
void add_hidden_fields(FitReport& report, const CvRecord& cv, int tamplate);

}  // namespace resumaro
