#include "render/text_layer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/continuation_page.h"
#include "render/photo_placement.h"
#include "render/reading_order.h"
#include "render/template_layouts.h"
#include "render/template_number.h"
#include "render/text_fit.h"
#include "render/text_links.h"
#include "text/font_table.h"
#include "text/text_wrap.h"

namespace resumaro {

namespace {

// The part of `text` that could show on the page when drawn as its table places it: a text far
// longer than its room is cut where no page could show more (past the page's bottom, past its
// room's lines), so the threads that draw texts ahead never render lines no page shows. Generous:
// every character taken at a third of the font's size wide and one byte long (a wider script's
// longer characters are wider too).
void cut_to_what_can_show(std::string& text, const DrawItem& item, FontId font) {
  const float px = float(font_spec(font).pixel_size);
  if (px <= 0) return;
  const float width = item.wrap_width > 0 ? item.wrap_width : kPageWidth;
  float lines = 1;
  if (item.wrap_width > 0) {
    const float pitch = item.line_pitch > 0 ? item.line_pitch : px;
    lines = std::max(0.f, (kPageHeight - item.y) / pitch) + 1;
    if (item.room.lines > 0) lines = std::min(lines, float(item.room.lines));
  }
  const double budget = double(lines) * (double(width) / (px / 3) + 1);
  if (double(text.size()) <= budget) return;
  size_t cut = size_t(budget);
  while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters only
  text.resize(cut);
}

}  // namespace

ImageOrigin indicator_origin(ImageAsset image) {
  if (image == ImageAsset::faruz_white_bc) return {0.5f, 0.5f};
  return {};
}

Text::Text(const CvRecord& cv, int tamplate, PageImages images, int page)
    : cv_(cv),
      tamplate_(clamp_template(tamplate)),
      page_number_(page == 2 ? 2 : 1),
      layout_(template_layout(tamplate)),
      hobby_layout_(hobby_layout(tamplate)),
      hobby_icons_(hobby_flow(cv, tamplate)),
      images_(std::move(images)) {}

std::shared_ptr<const PageLayout> Text::lay_out(Canvas& canvas) const {
  auto page = std::make_shared<const PageLayout>(lay_out_page(canvas, cv_, tamplate_, &images_));
  std::lock_guard lock(mutex_);
  page_ = page;
  return page;
}

std::shared_ptr<const PageLayout> Text::layout(Canvas& canvas) const {
  {
    std::lock_guard lock(mutex_);
    if (page_) return page_;
  }
  return lay_out(canvas);
}

std::shared_ptr<const PageLayout> Text::laid_out() const {
  std::lock_guard lock(mutex_);
  return page_;
}

void Text::draw(Canvas& canvas) const {
  std::shared_ptr<const PageLayout> page = lay_out(canvas);
  if (page_number_ == 2 && page->page_count() < 2) return;
  if (canvas.writes_structure()) {
    draw_in_reading_order(canvas, *page);
    return;
  }
  for (int i = 0; i < item_count(); ++i) draw_placed(canvas, *page, i);
}

void Text::draw_in_reading_order(Canvas& canvas, const PageLayout& page) const {
  // Furniture, indicators and icons in the table's order, then the texts: no furniture lies over
  // a text, so the page looks the same, and the texts stand in the document as they are read.
  auto is_text = [](ItemKind k) {
    return k != ItemKind::Furniture && k != ItemKind::LevelIndicator && k != ItemKind::HobbyIcons;
  };
  if (page_number_ == 2) {
    // The continuation page's header, under everything else as on the PNG.
    canvas.begin_structure(StructureTag::Paragraph);
    draw_header(canvas);
    canvas.end_structure(StructureTag::Paragraph);
  }
  for (int i = 0; i < item_count(); ++i)
    if (!is_text(layout_[size_t(i)].kind)) draw_placed(canvas, page, i, false);
  bool in_list = false;
  for (const ReadingBlock& block : reading_order(tamplate_, page, page_number_)) {
    const bool list_item = block.tag == StructureTag::ListItem;
    if (list_item != in_list) {
      if (list_item)
        canvas.begin_structure(StructureTag::List);
      else
        canvas.end_structure(StructureTag::List);
      in_list = list_item;
    }
    canvas.begin_structure(block.tag);
    for (int i : block.items) {
      const DrawItem& item = layout_[size_t(i)];
      std::optional<std::string> uri;
      if (item.field && (item.kind == ItemKind::Field || item.kind == ItemKind::PrefixedField))
        uri = link_uri(record_name(item.field), cv_.*item.field);
      if (uri) canvas.begin_link(*uri);
      draw_placed(canvas, page, i, false);
      if (uri) canvas.end_link();
    }
    canvas.end_structure(block.tag);
  }
  if (in_list) canvas.end_structure(StructureTag::List);
}

void Text::draw_item(Canvas& canvas, int index) const {
  if (index < 0 || index >= item_count()) return;
  std::shared_ptr<const PageLayout> page;
  {
    std::lock_guard lock(mutex_);
    page = page_;
  }
  if (page) {
    if (page_number_ == 2 && page->page_count() < 2) return;
    draw_placed(canvas, *page, index);
    return;
  }
  // What page 2 holds is known only once the page is laid out.
  if (page_number_ == 2) return;
  // Not laid out yet: the text as its table places it, which is what a page that fits draws.
  // Items drawn ahead on other threads thus never wait for one thread to lay out the whole page;
  // the final draw lays it out (measuring mostly what these measured) and draws whatever turned
  // out otherwise itself.
  const DrawItem& item = layout_[size_t(index)];
  if (item.kind == ItemKind::LevelIndicator || item.kind == ItemKind::HobbyIcons ||
      item.kind == ItemKind::Furniture)
    return;
  std::optional<std::string> text = resumaro::item_text(cv_, item);
  if (!text) return;
  ItemPlace place;
  place.drawn = true;
  place.x = item.x;
  place.y = item.y;
  place.font = table_font(canvas, cv_, item, *text);
  place.text = std::move(*text);
  cut_to_what_can_show(place.text, item, place.font);
  place.wrap_width = item.wrap_width;
  place.line_pitch = item.line_pitch;
  place.room = item.room.width;
  draw_text_item(canvas, item, place);
}

void Text::draw_placed(Canvas& canvas, const PageLayout& page, int index,
                       bool with_header) const {
  // The continuation page's header goes first, under everything else.
  if (with_header && page_number_ == 2 && index == 0) draw_header(canvas);
  const DrawItem& item = layout_[size_t(index)];
  const ItemPlace& place = page.places_of(page_number_)[size_t(index)];
  if (!place.drawn) return;
  switch (item.kind) {
    case ItemKind::LevelIndicator:
      draw_indicator(canvas, item, place);
      break;
    case ItemKind::HobbyIcons:
      draw_hobbies(canvas);
      break;
    case ItemKind::Furniture:
      draw_furniture(canvas, item, place);
      break;
    default:
      draw_text_item(canvas, item, place);
      break;
  }
}

std::string Text::item_text(int index) const {
  if (index < 0 || index >= item_count()) return {};
  return resumaro::item_text(cv_, layout_[size_t(index)]).value_or(std::string());
}

FontId Text::item_font(int index) const {
  if (index < 0 || index >= item_count()) return FontId{};
  return layout_[size_t(index)].font;
}

void Text::draw_text_item(Canvas& canvas, const DrawItem& item, const ItemPlace& place) const {
  TextStyle style;
  style.font = place.font;
  style.color = item.color;
  if (item.percent_colour == PercentColour::WhiteAboveOne)
    style.color = clamped_level(cv_, item.level) > 1 ? kWhite : kBlack;
  style.align = item.align;
  style.room = place.room;
  style.wrap_width = place.wrap_width;
  style.line_pitch = place.line_pitch;
  canvas.draw_text(place.x, place.y, place.text, style);
}

void Text::draw_indicator(Canvas& canvas, const DrawItem& item, const ItemPlace& place) const {
  const Image* image = images_.get(item.image);
  if (!image || image->frame_count() < 1) return;
  ImageDraw how;
  // Frame = level; a level read from a file outside 0-4, or an image with fewer frames, is
  // clamped so no frame past the strip is ever asked for.
  how.frame = std::min(clamped_level(cv_, item.level), image->frame_count() - 1);
  ImageOrigin origin = indicator_origin(item.image);
  // In a column shrunk as one, the indicator shrinks with its texts (its box is the shrunk size).
  const float full = float(image->height()) * item.yscale;
  const float k = place.box.h > 0 && full > 0 ? std::min(1.f, place.box.h / full) : 1.f;
  how.xscale = item.xscale * k;
  how.yscale = item.yscale * k;
  // It keeps its horizontal centre, where the texts centred on it stand.
  const float wide = float(image->width()) * item.xscale;
  how.x = place.x - origin.fx * wide + (1 - k) * wide / 2;
  how.y = place.y - origin.fy * float(image->height()) * how.yscale;
  how.tint = item.tint;
  canvas.draw_image(*image, how);
}

void Text::draw_furniture(Canvas& canvas, const DrawItem& item, const ItemPlace& place) const {
  if (item.shape != FurnitureShape::Art) {
    canvas.fill_rect(place.box, item.color, item.alpha);
    return;
  }
  const Image* image = images_.get(item.image);
  if (!image || item.frame >= image->frame_count()) return;
  ImageDraw how;
  how.frame = item.frame;
  how.x = place.x;
  how.y = place.y;
  how.alpha = item.alpha;
  canvas.draw_image(*image, how);
}

void Text::draw_header(Canvas& canvas) const {
  const ContinuationPage& page = continuation_page(tamplate_);
  TextStyle mark;
  mark.font = kContinuationMarkFont;
  mark.color = page.mark_color;
  mark.align = Align::Right;
  canvas.draw_text(page.mark_x, page.mark_y, kContinuationMark, mark);
  if (cv_.P_Name.empty()) return;
  // The name on one line, ending clear of the page mark.
  const float room = page.mark_x - canvas.text_width(mark.font, kContinuationMark) - 80 - page.name_x;
  TextStyle name;
  name.font = kContinuationNameFont;
  name.color = page.name_color;
  name.room = room;
  std::string text = cv_.P_Name;
  for (char& c : text)
    if (c == '\n') c = ' ';
  if (canvas.text_width(name.font, text) > room) text = fit_with_ellipsis(canvas, name.font, text, room);
  canvas.draw_text(page.name_x, page.name_y, text, name);
}

void Text::draw_hobbies(Canvas& canvas) const {
  const Image* icons = images_.get(ImageAsset::H_White);
  if (!icons) return;
  for (const HobbyIcon& icon : hobby_icons_) {
    // Hobby numbers start at 1 and frames at 0, so with 12 frames hobby 12 uses frame 11 and hobby
    // 13 is skipped.
    if (icon.hobby > icons->frame_count()) continue;
    ImageDraw how;
    how.x = icon.x;
    how.y = icon.y;
    how.frame = icon.hobby - 1;
    how.xscale = how.yscale = hobby_layout_.sc;
    how.tint = hobby_layout_.color;
    how.alpha = hobby_layout_.Trans;
    canvas.draw_image(*icons, how);
  }
}

}  // namespace resumaro
