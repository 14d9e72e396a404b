// Text layer: the template's draw items (furniture, texts, level percentages, level indicators) and the
// hobby icons, drawn in the layout's order above the background and the photo (on a canvas that
// writes structure, the texts last, in reading order: reading_order.h). The hobby places
// are computed once at creation; texts and levels are read from the record at each draw.
#pragma once

#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "document/cv_record.h"
#include "platform/graphics.h"
#include "render/draw_item.h"
#include "render/fit_report.h"
#include "render/hobby_flow.h"
#include "render/page_layout.h"
#include "render/page_images.h"

namespace resumaro {

class Text {
 public:
  // `tamplate` 1-10; other numbers are clamped. `cv` must outlive the layer. `page` 2 draws the
  // continuation page's short header and what page 1's columns had no room for (nothing for a
  // CV that fits on one page).
  Text(const CvRecord& cv, int tamplate, PageImages images, int page = 1);
  // Lays the page out afresh from the record, then draws it.
  void draw(Canvas& canvas) const;
  // The layout's items one at a time, for texts laid out ahead on other threads. Once the page
  // is laid out (draw(), layout()), drawing items 0 ... item_count() - 1 in order equals draw();
  // before that each text draws as its table places it (what a page that fits draws), so no
  // thread waits for the whole page's layout.
  int item_count() const { return int(layout_.size()); }
  void draw_item(Canvas& canvas, int index) const;
  // What item `index` draws before it is fitted to its room, and in which font: empty for an item
  // that draws no text (for spreading the items' work over threads).
  std::string item_text(int index) const;
  FontId item_font(int index) const;
  const std::vector<HobbyIcon>& hobby_icons() const { return hobby_icons_; }
  // The layout of the last draw (laid out now with `canvas` when there was none), and its report.
  std::shared_ptr<const PageLayout> layout(Canvas& canvas) const;
  // The layout of the last draw or layout(), or null when there was none: never lays out.
  std::shared_ptr<const PageLayout> laid_out() const;
  FitReport fit_report(Canvas& canvas) const { return layout(canvas)->report; }

 private:
  // Item `index` at its place on this page (after the continuation page's header, for item 0
  // of page 2 `with_header`).
  void draw_placed(Canvas& canvas, const PageLayout& page, int index,
                   bool with_header = true) const;
  // For a canvas that writes structure: the texts in reading order, tagged, with their links.
  void draw_in_reading_order(Canvas& canvas, const PageLayout& page) const;
  void draw_text_item(Canvas& canvas, const DrawItem& item, const ItemPlace& place) const;
  void draw_indicator(Canvas& canvas, const DrawItem& item, const ItemPlace& place) const;
  void draw_furniture(Canvas& canvas, const DrawItem& item, const ItemPlace& place) const;
  void draw_hobbies(Canvas& canvas) const;
  void draw_header(Canvas& canvas) const;
  std::shared_ptr<const PageLayout> lay_out(Canvas& canvas) const;

  const CvRecord& cv_;
  int tamplate_;
  int page_number_;
  std::span<const DrawItem> layout_;
  mutable std::mutex mutex_;
  mutable std::shared_ptr<const PageLayout> page_;
  HobbyLayout hobby_layout_;
  std::vector<HobbyIcon> hobby_icons_;
  PageImages images_;
};

// Where a level indicator image's origin lies, as a fraction of its frame: the layouts give the
// point at which the origin goes. Every indicator has its origin at the top-left corner except
// the round bars of template 7, which are centred on their point (the skill name and the
// percentage are centred on the same x).
struct ImageOrigin {
  float fx = 0, fy = 0;
};
ImageOrigin indicator_origin(ImageAsset image);

}  // namespace resumaro
