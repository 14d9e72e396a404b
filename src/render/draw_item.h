// The draw-item model of the template layouts: what one entry of a layout table draws and with
// which properties. Layouts are constant data built from these items (template_layouts.h).
#pragma once

#include <cstdint>
#include <string>

#include "base/asset_table.h"
#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

enum class ItemKind : uint8_t {
  Label,           // a fixed text, spaces included
  Field,           // one record field's text, unchanged; empty draws nothing
  PrefixedField,   // fixed text then a field's text; nothing when the field is empty
  JoinedFields,    // field, " - ", field; one side alone when the other is empty, nothing when
                   // both are
  GenderText,      // "Male" / "Female" from `male`, nothing for any other value
  LevelPercent,    // level x 20 + 20 followed by "%"
  LevelIndicator,  // frame = level of a five-frame indicator image
  HobbyIcons,      // the chosen hobbies' icons in the template's hobby layout
  Furniture,       // a bar, a piece of art or a timeline that belongs to an entry or a heading
};

// What a furniture item draws: a filled bar (w x h from its point), a frame of a small art image
// (w x h, its frame size, from its point), or a timeline: a bar from the first to the last drawn
// dot of its group, reaching as far above the first and below the last as the table draws it.
enum class FurnitureShape : uint8_t { Bar, Art, Timeline };

// The `heading` of furniture that stands with the chosen hobbies' icons (a page without a
// hobbies heading): drawn only when a hobby is chosen.
inline constexpr const char* kWithHobbies = "#hobbies";

using TextField = std::string CvRecord::*;
using LevelField = int CvRecord::*;

// How a level percentage is coloured: the item's colour, or white above level 1 and black at
// levels 0 and 1 (so it reads on the light and the dark part of the indicator drawn under it).
enum class PercentColour : uint8_t { Fixed, WhiteAboveOne };

// A smaller font used when the text is wider than `limit` in the item's own font. With `also`
// set, that second field is measured too and either being too wide switches the item; two items
// that name each other thus always switch together.
struct WidthFallback {
  float limit = 0;  // 0: no fallback
  FontId font = FontId::font_23;
  TextField also = nullptr;
};

// The room a text has before it reaches its panel's edge or the item beside it: at most `width`
// wide (0: up to the item beside it or the panel's edge). In a place that cannot grow (outside
// the template's flowing columns), at most `lines` lines (0: one line, or as many as a wrapped
// text takes). How a text too big for its room is fitted: page_layout.h.
struct Room {
  float width = 0;
  int lines = 0;
};

struct DrawItem {
  ItemKind kind = ItemKind::Label;
  float x = 0, y = 0;

  // text items
  const char* text = "";  // the label, or the fixed text of a prefixed field
  TextField field = nullptr;
  TextField field2 = nullptr;  // second field of joined fields
  LevelField level = nullptr;  // level percentages and level indicators
  FontId font = FontId::font_30;
  Color color = kBlack;
  Align align = Align::Left;
  float wrap_width = 0, line_pitch = 0;  // wrap_width 0: one line
  WidthFallback fallback{};
  Room room{};
  PercentColour percent_colour = PercentColour::Fixed;
  // A label that belongs to a field (its caption, its colon): drawn only when that field has
  // text, or, with `for_gender`, when the gender is one the page names.
  TextField owner = nullptr;
  bool for_gender = false;

  // furniture: it moves with what it belongs to and is drawn only when that is, the first
  // drawn item of the entry of `owner` (preferring `owner` itself), or the heading label whose
  // text is `heading`; with neither it stays where the table puts it.
  FurnitureShape shape = FurnitureShape::Bar;
  float w = 0, h = 0;
  float alpha = 1;
  int frame = 0;
  int group = 0;  // a timeline and the dots it joins
  // A timeline follows a last entry whose text runs more than this past its end down to that
  // entry's foot (the tables let a description run a little past); 0: it ends where designed.
  float follow_past = 0;
  const char* heading = nullptr;
  bool behind = false;  // drawn only with `owner`'s own text (a badge behind a date)
  // Furniture that must keep clear of fixed art above it (a rule running under the photo's
  // frame): not drawn once what it belongs to moves it above this y. 0: no such limit.
  float clear_below = 0;

  // level indicators and art
  ImageAsset image = ImageAsset::blue_gray_box;
  float xscale = 1, yscale = 1;
  Color tint = kWhite;

  constexpr DrawItem with_fallback(float limit, FontId smaller, TextField also = nullptr) const {
    DrawItem d = *this;
    d.fallback = WidthFallback{limit, smaller, also};
    return d;
  }
  constexpr DrawItem within(float width) const {
    DrawItem d = *this;
    d.room.width = width;
    return d;
  }
  constexpr DrawItem lines_at_most(int lines) const {
    DrawItem d = *this;
    d.room.lines = lines;
    return d;
  }
  constexpr DrawItem of(TextField f) const {
    DrawItem d = *this;
    d.owner = f;
    return d;
  }
  constexpr DrawItem under(const char* heading_text) const {
    DrawItem d = *this;
    d.heading = heading_text;
    return d;
  }
  constexpr DrawItem with_hobbies() const {
    DrawItem d = *this;
    d.heading = kWithHobbies;
    return d;
  }
  constexpr DrawItem kept_below(float y_min) const {
    DrawItem d = *this;
    d.clear_below = y_min;
    return d;
  }
  constexpr DrawItem behind_text(TextField f) const {
    DrawItem d = *this;
    d.owner = f;
    d.behind = true;
    return d;
  }
  constexpr DrawItem in_group(int g) const {
    DrawItem d = *this;
    d.group = g;
    return d;
  }
  constexpr DrawItem following_entries_past(float past) const {
    DrawItem d = *this;
    d.follow_past = past;
    return d;
  }
  constexpr DrawItem of_gender() const {
    DrawItem d = *this;
    d.for_gender = true;
    return d;
  }
  constexpr DrawItem coloured_by_level() const {
    DrawItem d = *this;
    d.percent_colour = PercentColour::WhiteAboveOne;
    return d;
  }
};

// One row of a layout table: the properties its items share (x, font, colour, alignment, wrap).
// Each method makes one item of the row at its own y.
struct TextRow {
  float x;
  FontId font;
  Color color;
  Align align = Align::Left;
  float wrap_width = 0, line_pitch = 0;

  constexpr DrawItem base(ItemKind kind, float y) const {
    DrawItem d;
    d.kind = kind;
    d.x = x;
    d.y = y;
    d.font = font;
    d.color = color;
    d.align = align;
    d.wrap_width = wrap_width;
    d.line_pitch = line_pitch;
    return d;
  }
  constexpr DrawItem label(float y, const char* text) const {
    DrawItem d = base(ItemKind::Label, y);
    d.text = text;
    return d;
  }
  constexpr DrawItem field(float y, TextField f) const {
    DrawItem d = base(ItemKind::Field, y);
    d.field = f;
    return d;
  }
  constexpr DrawItem prefixed(float y, const char* prefix, TextField f) const {
    DrawItem d = base(ItemKind::PrefixedField, y);
    d.text = prefix;
    d.field = f;
    return d;
  }
  constexpr DrawItem joined(float y, TextField first, TextField second) const {
    DrawItem d = base(ItemKind::JoinedFields, y);
    d.field = first;
    d.field2 = second;
    return d;
  }
  constexpr DrawItem gender(float y) const { return base(ItemKind::GenderText, y); }
  constexpr DrawItem percent(float y, LevelField l) const {
    DrawItem d = base(ItemKind::LevelPercent, y);
    d.level = l;
    return d;
  }
};

// A level indicator: `image` with frame = level at (x, y), scaled per axis, tinted.
constexpr DrawItem indicator(LevelField level, ImageAsset image, float x, float y, float xscale = 1,
                             float yscale = 1, Color tint = kWhite) {
  DrawItem d;
  d.kind = ItemKind::LevelIndicator;
  d.level = level;
  d.image = image;
  d.x = x;
  d.y = y;
  d.xscale = xscale;
  d.yscale = yscale;
  d.tint = tint;
  return d;
}

// Furniture: a bar of `color` covering (x, y) w x h.
constexpr DrawItem bar(float x, float y, float w, float h, Color color, float alpha = 1) {
  DrawItem d;
  d.kind = ItemKind::Furniture;
  d.shape = FurnitureShape::Bar;
  d.x = x;
  d.y = y;
  d.w = w;
  d.h = h;
  d.color = color;
  d.alpha = alpha;
  return d;
}

// Furniture: frame `frame` (w x h) of `image` with its top-left corner at (x, y).
constexpr DrawItem art(ImageAsset image, int frame, float x, float y, float w, float h) {
  DrawItem d = bar(x, y, w, h, kWhite);
  d.shape = FurnitureShape::Art;
  d.image = image;
  d.frame = frame;
  return d;
}

// Furniture: the timeline of group `group`, as the table draws it for all of its dots.
constexpr DrawItem timeline(int group, float x, float y, float w, float h, Color color,
                            float alpha = 1) {
  DrawItem d = bar(x, y, w, h, color, alpha);
  d.shape = FurnitureShape::Timeline;
  d.group = group;
  return d;
}

constexpr DrawItem hobby_icons() {
  DrawItem d;
  d.kind = ItemKind::HobbyIcons;
  return d;
}

}  // namespace resumaro
