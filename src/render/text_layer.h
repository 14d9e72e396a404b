// Text layer: the template's draw items (texts, level percentages, level indicators) and the
// hobby icons, drawn in the layout's order above the background and the photo. The hobby places
// are computed once at creation; texts and levels are read from the record at each draw.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "document/cv_record.h"
#include "platform/graphics.h"
#include "render/draw_item.h"
#include "render/hobby_flow.h"
#include "render/page_images.h"

namespace resumaro {

class Text {
 public:
  // `tamplate` 1-10; other numbers are clamped. `cv` must outlive the layer.
  Text(const CvRecord& cv, int tamplate, PageImages images);
  void draw(Canvas& canvas) const;
  // The layout's items one at a time: drawing items 0 ... item_count() - 1 in order equals
  // draw() (texts may be laid out ahead, item by item, on other threads).
  int item_count() const { return int(layout_.size()); }
  void draw_item(Canvas& canvas, int index) const;
  // What item `index` draws before it is fitted to its room, and in which font: empty for an item
  // that draws no text (for spreading the items' work over threads).
  std::string item_text(int index) const;
  FontId item_font(int index) const;
  const std::vector<HobbyIcon>& hobby_icons() const { return hobby_icons_; }

 private:
  void draw_text_item(Canvas& canvas, const DrawItem& item) const;
  void draw_indicator(Canvas& canvas, const DrawItem& item) const;
  void draw_hobbies(Canvas& canvas) const;

  const CvRecord& cv_;
  std::span<const DrawItem> layout_;
  HobbyLayout hobby_layout_;
  std::vector<HobbyIcon> hobby_icons_;
  PageImages images_;
};

// A text fitted to its room: the font it is drawn in and what of it is drawn (wrapped texts
// that had to be cut come with their lines already broken by "\n").
struct TextFit {
  FontId font;
  std::string text;
};
// How small a text may get when it is fitted to its room: a share of its item's own font size.
inline constexpr float kSmallestShare = 0.6f;
// `text` as item `item` draws it in `font` (its own font or its width fallback), fitted to the
// item's room: unchanged when it fits, else in the largest smaller font of the same weight that
// fits, not below kSmallestShare of the item's font size, then cut with ellipses.
TextFit fit_to_room(Canvas& canvas, const DrawItem& item, FontId font, std::string text);

// Where a level indicator image's origin lies, as a fraction of its frame: the layouts give the
// point at which the origin goes. Every indicator has its origin at the top-left corner except
// the round bars of template 7, which are centred on their point (the skill name and the
// percentage are centred on the same x).
struct ImageOrigin {
  float fx = 0, fy = 0;
};
ImageOrigin indicator_origin(ImageAsset image);

}  // namespace resumaro
