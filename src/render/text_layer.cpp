#include "render/text_layer.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/template_layouts.h"
#include "render/template_number.h"
#include "render/text_fit.h"
#include "text/font_table.h"
#include "text/text_wrap.h"

namespace resumaro {

namespace {

const std::string& field_text(const CvRecord& cv, TextField field) {
  static const std::string kEmpty;
  return field ? cv.*field : kEmpty;
}

int level_of(const CvRecord& cv, LevelField level) { return level ? clamp_level(cv.*level) : 0; }

// The text an item draws, or nothing (an empty field, a gender value other than 1 and 2).
std::optional<std::string> item_text(const CvRecord& cv, const DrawItem& item) {
  switch (item.kind) {
    case ItemKind::Label:
      return std::string(item.text);
    case ItemKind::Field: {
      const std::string& t = field_text(cv, item.field);
      if (t.empty()) return std::nullopt;
      return t;
    }
    case ItemKind::PrefixedField:
      return std::string(item.text) + field_text(cv, item.field);
    case ItemKind::JoinedFields:
      return field_text(cv, item.field) + " - " + field_text(cv, item.field2);
    case ItemKind::GenderText:
      if (cv.male == 1) return std::string("Male");
      if (cv.male == 2) return std::string("Female");
      return std::nullopt;
    case ItemKind::LevelPercent:
      return std::to_string(level_percent(level_of(cv, item.level))) + "%";
    case ItemKind::LevelIndicator:
    case ItemKind::HobbyIcons:
      break;
  }
  return std::nullopt;
}

// The next smaller font of `font`'s weight, or `font` itself when it is the smallest.
FontId next_smaller(FontId font) {
  const FontSpec& spec = font_spec(font);
  FontId best = font;
  int best_size = 0;
  for (const FontSpec& f : kFontTable)
    if (f.face == spec.face && std::string_view(f.name).starts_with("font_") && f.pixel_size < spec.pixel_size && f.pixel_size > best_size) {
      best = f.id;
      best_size = f.pixel_size;
    }
  return best;
}

}  // namespace

TextFit fit_to_room(Canvas& canvas, const DrawItem& item, FontId font, std::string text) {
  const Room& room = item.room;
  const bool wrapped = item.wrap_width > 0;
  auto lines_in = [&](FontId f) {
    if (!wrapped) return std::vector<std::string>{text};
    return wrap_lines(text, item.wrap_width,
                      [&](std::string_view s) { return canvas.text_width(f, s); });
  };
  auto widest = [&](FontId f, const std::vector<std::string>& lines) {
    float w = 0;
    for (const std::string& l : lines) w = std::max(w, canvas.text_width(f, l));
    return w;
  };

  std::vector<std::string> lines = lines_in(font);
  if (room.width > 0 && widest(font, lines) > room.width) {
    const float floor = kSmallestShare * float(font_spec(item.font).pixel_size);
    for (FontId f = next_smaller(font); f != font && float(font_spec(f).pixel_size) >= floor;
         f = next_smaller(font)) {
      font = f;
      lines = lines_in(font);
      if (widest(font, lines) <= room.width) break;
    }
  }
  bool cut = false;
  if (wrapped && room.lines > 0 && lines.size() > size_t(room.lines)) {
    // The last line kept runs on into the next one, so the cut shows that more followed.
    std::string last = lines[size_t(room.lines) - 1] + " " + lines[size_t(room.lines)];
    lines.resize(size_t(room.lines));
    lines.back() = fit_with_ellipsis(canvas, font, last, item.wrap_width);
    cut = true;
  }
  if (room.width > 0)
    for (std::string& l : lines)
      if (canvas.text_width(font, l) > room.width) {
        l = fit_with_ellipsis(canvas, font, l, room.width);
        cut = true;
      }
  if (!cut) return {font, std::move(text)};
  std::string shown;
  for (const std::string& l : lines) {
    if (!shown.empty()) shown += '\n';
    shown += l;
  }
  return {font, std::move(shown)};
}

ImageOrigin indicator_origin(ImageAsset image) {
  if (image == ImageAsset::faruz_white_bc) return {0.5f, 0.5f};
  return {};
}

Text::Text(const CvRecord& cv, int tamplate, PageImages images)
    : cv_(cv),
      layout_(template_layout(tamplate)),
      hobby_layout_(hobby_layout(tamplate)),
      hobby_icons_(hobby_flow(cv, tamplate)),
      images_(std::move(images)) {}

void Text::draw(Canvas& canvas) const {
  for (int i = 0; i < item_count(); ++i) draw_item(canvas, i);
}

void Text::draw_item(Canvas& canvas, int index) const {
  if (index < 0 || index >= item_count()) return;
  const DrawItem& item = layout_[size_t(index)];
  switch (item.kind) {
    case ItemKind::LevelIndicator:
      draw_indicator(canvas, item);
      break;
    case ItemKind::HobbyIcons:
      draw_hobbies(canvas);
      break;
    default:
      draw_text_item(canvas, item);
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

void Text::draw_text_item(Canvas& canvas, const DrawItem& item) const {
  std::optional<std::string> text = resumaro::item_text(cv_, item);
  if (!text) return;

  TextStyle style;
  style.font = item.font;
  if (item.fallback.limit > 0) {
    bool too_wide = canvas.text_width(item.font, *text) > item.fallback.limit;
    if (!too_wide && item.fallback.also)
      too_wide = canvas.text_width(item.font, cv_.*item.fallback.also) > item.fallback.limit;
    if (too_wide) style.font = item.fallback.font;
  }
  if (item.room.width > 0 || item.room.lines > 0) {
    TextFit fit = fit_to_room(canvas, item, style.font, std::move(*text));
    style.font = fit.font;
    text = std::move(fit.text);
  }
  style.color = item.color;
  if (item.percent_colour == PercentColour::WhiteAboveOne)
    style.color = level_of(cv_, item.level) > 1 ? kWhite : kBlack;
  style.align = item.align;
  style.room = item.room.width;
  style.wrap_width = item.wrap_width;
  style.line_pitch = item.line_pitch;
  canvas.draw_text(item.x, item.y, *text, style);
}

void Text::draw_indicator(Canvas& canvas, const DrawItem& item) const {
  const Image* image = images_.get(item.image);
  if (!image || image->frame_count() < 1) return;
  ImageDraw how;
  // Frame = level; a level read from a file outside 0-4, or an image with fewer frames, is
  // clamped so no frame past the strip is ever asked for.
  how.frame = std::min(level_of(cv_, item.level), image->frame_count() - 1);
  ImageOrigin origin = indicator_origin(item.image);
  how.x = item.x - origin.fx * float(image->width()) * item.xscale;
  how.y = item.y - origin.fy * float(image->height()) * item.yscale;
  how.xscale = item.xscale;
  how.yscale = item.yscale;
  how.tint = item.tint;
  canvas.draw_image(*image, how);
}

void Text::draw_hobbies(Canvas& canvas) const {
  const Image* icons = images_.get(ImageAsset::H_White);
  if (!icons) return;
  for (const HobbyIcon& icon : hobby_icons_) {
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
