#include "render/page_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>

#include "document/save_schema.h"
#include "render/continuation_page.h"
#include "render/cv_labels.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "render/template_layouts.h"
#include "render/template_number.h"
#include "render/text_fit.h"
#include "render/text_layer.h"
#include "text/font_table.h"
#include "text/text_direction.h"
#include "text/text_wrap.h"

namespace resumaro {

std::string_view record_name(TextField field) {
  if (!field) return {};
  for (const SaveKey& k : kSaveKeys)
    if (const auto* f = std::get_if<std::string CvRecord::*>(&k.field); f && *f == field)
      return k.key;
  return {};
}

std::string_view record_name(LevelField field) {
  if (!field) return {};
  for (const SaveKey& k : kSaveKeys)
    if (const auto* f = std::get_if<int CvRecord::*>(&k.field); f && *f == field) return k.key;
  return {};
}

namespace {

// Space kept between a text that grew and the entry it pushed down, and between a text and the
// item beside it.
constexpr float kFlowGap = 16;
constexpr float kSideGap = 6;
// Kept between a right-to-left text that starts at its panel's right edge and that edge.
constexpr float kEdgeMargin = 30;
// The shares a column tries, largest first, before it leaves entries out. The font table has
// steps, not a continuous scale: each text takes the largest size of its weight at or under
// share x its table size (never under kSmallestColumnShare of it), so texts of one table font
// stay of one size in a column, and the column's spacing shrinks by the share itself.
// How far the last entry of a timeline may run past the line's designed end before the line is
// drawn on to the entry's foot: the templates' own lines end up to this short of a designed entry.
constexpr float kTimelineSlack = 30;
constexpr float kColumnShares[] = {1.0f, 0.95f, 0.9f, 0.85f};
// Between two columns that follow one another down the continuation page.
constexpr float kSectionGap = 80;

// ---- which entry, section and heading an item belongs to ----

}  // namespace

// An entry groups the items of one job, one school, one referee or one skill row: "EX_2",
// "ED_1", "R_1", "S_3". Items of no numbered entry (personal details, labels) are entries alone.
std::string entry_key(std::string_view name) {
  auto number = [&](std::string_view s) { return s.substr(s.rfind('_') + 1); };
  if (name.starts_with("EX_") || name.starts_with("ED_") || name.starts_with("R_"))
    return std::string(name.substr(0, name.find('_') + 1)) + std::string(number(name));
  if (name.starts_with("S_Skill_")) return "S_" + std::string(number(name));
  if (name.size() == 4 && name.starts_with("SK0")) return "S_" + std::string(name.substr(3));
  return {};
}

namespace {

// Section headings by their printed text, and the record fields whose entries they head: a
// heading whose fields are all empty (or left out) is not drawn. Headings not listed always draw
// (the personal skills, whose names are the template's own, always draw).
constexpr std::string_view kHobbies = kWithHobbies;  // stands for the chosen hobbies' icons
struct Heading {
  std::string_view text;
  std::array<std::string_view, 3> prefixes;
};
constexpr Heading kHeadings[] = {
    {"EXPERIENCE", {"EX_"}},
    {"WORK EXPERIENCE", {"EX_"}},
    {"PROFESSIONAL EXPERIENCE", {"EX_"}},
    {"POSITION", {"EX_"}},
    {"ACHIEVEMENT", {"EX_Achievement_"}},  // a column heading: over its column's fields only
    {"EDUCATION", {"ED_"}},
    {"DEGREE", {"ED_"}},
    {"SPECIALIZATION", {"ED_Specialization_"}},
    {"REFERENCES", {"R_"}},
    {"REFERENCE", {"R_"}},
    {"PROFESSIONAL SKILLS", {"S_Skill_"}},
    {"SKILLS", {"S_Skill_"}},
    {"LINKS", {"L_"}},
    {"ABOUT ME", {"Profile"}},
    {"PROFILE", {"Profile"}},
    {"OBJECTIVE", {"Profile"}},
    {"objective", {"Profile"}},
    {"CONTACT", {"P_", "L_"}},
    {"CONTACTS", {"P_", "L_"}},
    {"contact", {"P_Mobile", "P_Email"}},
    {"PERSONAL", {"P_", "male"}},
    {"personal", {"P_"}},
    {"PERSONAL INFORMATION", {"P_", "L_", "Profile"}},
    {"TITLE", {"P_Name", "P_Specialty"}},
    {"HOBBIES", {kHobbies}},
};

// Whether a heading listing `prefix` heads the field named `name`. The name and the specialty
// stand in the page's title, never under a section heading, unless one names them in full: a CV
// of a name alone has no contact or personal section.
bool heads(std::string_view prefix, std::string_view name) {
  if (name.empty() || !name.starts_with(prefix)) return false;
  if (name == "P_Name" || name == "P_Specialty") return name == prefix;
  return true;
}

const Heading* heading_of(std::string_view text) {
  for (const Heading& h : kHeadings)
    if (h.text == text) return &h;
  return nullptr;
}

bool hobbies_chosen(const CvRecord& cv) {
  for (int h : {cv.hob1, cv.hob2, cv.hob3, cv.hob4, cv.hob5, cv.hob6, cv.hob7, cv.hob8, cv.hob9,
                cv.hob10})
    if (h != 0) return true;
  return false;
}

// ---- fonts ----

// The font drawn for `font` at `share` of its size: the largest of its weight not over the share
// and not under kSmallestColumnShare; `font` itself when the table has none.
FontId font_at(FontId font, float share) {
  if (share >= 1) return font;
  const FontSpec& own = font_spec(font);
  const float most = float(own.pixel_size) * share + 0.01f;
  const float least = float(own.pixel_size) * kSmallestColumnShare - 0.01f;
  FontId best = font;
  int best_size = 0;
  for (const FontSpec& f : kFontTable)
    if (f.face == own.face && std::string_view(f.name).starts_with("font_") &&
        float(f.pixel_size) <= most && float(f.pixel_size) >= least && f.pixel_size > best_size) {
      best = f.id;
      best_size = f.pixel_size;
    }
  return best;
}

float share_of(FontId drawn, FontId table) {
  return float(font_spec(drawn).pixel_size) / float(font_spec(table).pixel_size);
}

// A beginning of `text` (its length) wider than `limit` in `font` by more than the font's size,
// found among a few beginnings of a long text, or 0: the text after a beginning can take no more
// than that off its width (kerning and the shaping of the glyphs at the cut), so such a
// beginning shows the whole text wider than `limit` without shaping thousands of characters.
size_t wide_beginning(Canvas& canvas, FontId font, std::string_view text, float limit) {
  constexpr size_t kLong = 256;
  if (text.size() <= kLong) return 0;
  const float px = float(font_spec(font).pixel_size);
  // The first guess takes a byte for two fifths of the font's size (prose is wider).
  for (size_t n = size_t(std::max(0.f, (limit + px) / (px * 0.4f))) + 16; n < text.size() / 2;
       n *= 2) {
    // Cut at a space (words whole), else between characters.
    size_t cut = text.rfind(' ', n);
    if (cut == std::string_view::npos || cut < n / 2) {
      cut = n;
      while (cut > 0 && (uint8_t(text[cut]) & 0xC0) == 0x80) --cut;
    }
    if (canvas.text_width(font, text.substr(0, cut)) > limit + px) return cut;
  }
  return 0;
}

// Whether `text` is wider than `limit` in `font` (a long one shown so by a beginning).
bool wider_than(Canvas& canvas, FontId font, std::string_view text, float limit) {
  return wide_beginning(canvas, font, text, limit) > 0 || canvas.text_width(font, text) > limit;
}

// fit_with_ellipsis for a text of any length. It measures the text and beginnings of it with
// the ellipsis after them; those that hold a beginning shown too wide (wide_beginning) are too
// wide themselves, so they are answered without shaping. The beginnings it searches are the
// ones it searches in the whole text: the widths of Arabic beginnings do not grow steadily
// (a letter's form changes where a word is cut), so a search of fewer beginnings could end
// elsewhere.
std::string fit_long_with_ellipsis(Canvas& canvas, FontId font, std::string_view text,
                                   float width) {
  const size_t n = wide_beginning(canvas, font, text, width);
  if (n == 0) return fit_with_ellipsis(canvas, font, text, width);
  class Beginnings final : public Canvas {
   public:
    Beginnings(Canvas& canvas, size_t shown) : canvas_(canvas), shown_(shown) {}
    float text_width(FontId font, std::string_view s) override {
      if (s.size() >= shown_) return std::numeric_limits<float>::infinity();
      return canvas_.text_width(font, s);
    }
    float line_height(FontId font) override { return canvas_.line_height(font); }
    void draw_image(const Image&, const ImageDraw&) override {}
    void draw_text(float, float, std::string_view, const TextStyle&) override {}
    void draw_line(float, float, float, float, float, Color, float) override {}
    void fill_rect(const RectF&, Color, float) override {}
    void clear(Color) override {}

   private:
    Canvas& canvas_;
    size_t shown_;  // strings this long hold the beginning shown too wide
  } beginnings(canvas, n + std::string_view(kEllipsis).size());
  return fit_with_ellipsis(beginnings, font, text, width);
}

bool any_wider(Canvas& canvas, FontId font, const std::vector<std::string>& lines, float limit) {
  for (const std::string& l : lines)
    if (wider_than(canvas, font, l, limit)) return true;
  return false;
}

// ---- one item's text ----

const std::string& field_text(const CvRecord& cv, TextField field) {
  static const std::string kEmpty;
  return field ? cv.*field : kEmpty;
}

}  // namespace

bool is_section_heading(std::string_view text) { return heading_of(text) != nullptr; }

FontId table_font(Canvas& canvas, const CvRecord& cv, const DrawItem& item, std::string_view text) {
  if (item.fallback.limit <= 0) return item.font;
  bool too_wide = wider_than(canvas, item.font, text, item.fallback.limit);
  if (!too_wide && item.fallback.also)
    too_wide = wider_than(canvas, item.font, cv.*item.fallback.also, item.fallback.limit);
  return too_wide ? item.fallback.font : item.font;
}

int clamped_level(const CvRecord& cv, LevelField level) {
  return level ? clamp_level(cv.*level) : 0;
}

std::optional<std::string> item_text(const CvRecord& cv, const DrawItem& item) {
  switch (item.kind) {
    case ItemKind::Label:
      if (item.owner && field_text(cv, item.owner).empty()) return std::nullopt;
      if (item.for_gender && cv.male != 1 && cv.male != 2) return std::nullopt;
      return std::string(cv_label(cv.language, item.text));
    case ItemKind::Field: {
      const std::string& t = field_text(cv, item.field);
      if (t.empty()) return std::nullopt;
      return t;
    }
    case ItemKind::PrefixedField: {
      const std::string& t = field_text(cv, item.field);
      if (t.empty()) return std::nullopt;
      std::string label(cv_label(cv.language, item.text));
      // A value in another direction than its right-to-left caption keeps its own order (a
      // phone number's groups would otherwise run right to left): it is set apart as an isolate.
      if (starts_right_to_left(label) && !starts_right_to_left(t))
        return label + "\u2068" + t + "\u2069";
      return label + t;
    }
    case ItemKind::JoinedFields: {
      const std::string& a = field_text(cv, item.field);
      const std::string& b = field_text(cv, item.field2);
      if (a.empty() && b.empty()) return std::nullopt;
      if (a.empty()) return b;
      if (b.empty()) return a;
      return a + " - " + b;
    }
    case ItemKind::GenderText:
      if (cv.male == 1) return std::string(cv_label(cv.language, "Male"));
      if (cv.male == 2) return std::string(cv_label(cv.language, "Female"));
      return std::nullopt;
    case ItemKind::LevelPercent:
      return std::to_string(level_percent(clamped_level(cv, item.level))) + "%";
    case ItemKind::LevelIndicator:
    case ItemKind::HobbyIcons:
    case ItemKind::Furniture:
      break;
  }
  return std::nullopt;
}

namespace {

struct Work {
  const DrawItem* item = nullptr;
  int index = 0;
  int column = -1;
  bool present = false;  // has something to draw (before any entry is left out)
  std::string text;      // its text, unfitted
  std::string entry;     // entry key ("" = alone)
  std::string name;      // record name of its (first) field, or the label's text
  FontId font{};         // table font after the width fallback
  float w = 0, h = 0;    // indicator size
};

float line_height_of(Canvas& canvas, FontId font) { return canvas.line_height(font); }

// The lines of `text` in `font` wrapped at `width` (0: one line, line breaks kept); the first
// `most` only.
std::vector<std::string> lines_of(Canvas& canvas, FontId font, const std::string& text,
                                  float width, size_t most = SIZE_MAX) {
  if (width <= 0) return {text};
  return wrap_lines(
      text, width, [&](std::string_view s) { return canvas.text_width(font, s); }, most);
}

// A text broken into lines in one font, with what every pass of a column asks of them measured
// once.
class LineSet {
 public:
  LineSet(FontId font, std::vector<std::string> lines) : font_(font), lines_(std::move(lines)) {}
  const std::vector<std::string>& lines() const { return lines_; }
  size_t size() const { return lines_.size(); }

  // The width of the widest line, as drawn and without the spaces that end it.
  float widest(Canvas& canvas) {
    if (widest_ < 0) widest_ = widest_of(canvas, false);
    return widest_;
  }
  float widest_trimmed(Canvas& canvas) {
    if (widest_trimmed_ < 0) widest_trimmed_ = widest_of(canvas, true);
    return widest_trimmed_;
  }
  // The lines broken by "\n".
  const std::string& joined() {
    if (!joined_) {
      joined_.emplace();
      for (const std::string& l : lines_) {
        if (!joined_->empty()) *joined_ += '\n';
        *joined_ += l;
      }
    }
    return *joined_;
  }

 private:
  float widest_of(Canvas& canvas, bool trim) const {
    float w = 0;
    for (const std::string& l : lines_) {
      std::string_view v = l;
      if (trim)
        while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
      w = std::max(w, canvas.text_width(font_, v));
    }
    return w;
  }

  FontId font_;
  std::vector<std::string> lines_;
  float widest_ = -1, widest_trimmed_ = -1;
  std::optional<std::string> joined_;
};

// The lines of the texts one layout breaks, kept for its run: a column is laid out again at
// each share it tries and for each entry it leaves out, and every pass breaks its texts anew in
// the same fonts and widths. Lines broken for `most` serve any fewer (wrap_lines stops early
// without changing the lines before).
class BrokenTexts {
 public:
  explicit BrokenTexts(Canvas& canvas) : canvas_(canvas) {}

  // Every line of `text` wrapped at `width` (> 0).
  std::shared_ptr<LineSet> all(FontId font, const std::string& text, float width) {
    return find(font, text, width, SIZE_MAX).set;
  }
  // Its first `most` lines (0 `width`: the text as one line).
  std::vector<std::string> lines(FontId font, const std::string& text, float width,
                                 size_t most = SIZE_MAX) {
    if (width <= 0) return {text};
    const std::vector<std::string>& l = find(font, text, width, most).set->lines();
    if (l.size() <= most) return l;
    return std::vector<std::string>(l.begin(), l.begin() + long(most));
  }
  size_t count(FontId font, const std::string& text, float width) {
    return width <= 0 ? 1 : find(font, text, width, SIZE_MAX).set->size();
  }

 private:
  struct Broken {
    std::shared_ptr<LineSet> set;
    bool whole = false;  // every line of the text, not its first `most`
  };
  using Key = std::tuple<FontId, float, std::string>;

  const Broken& find(FontId font, const std::string& text, float width, size_t most) {
    auto it = broken_.find(std::tie(font, width, text));
    if (it != broken_.end() && (it->second.whole || it->second.set->size() >= most))
      return it->second;
    Broken b;
    b.set = std::make_shared<LineSet>(
        font, wrap_lines(
                  text, width, [&](std::string_view s) { return canvas_.text_width(font, s); },
                  most));
    b.whole = b.set->size() < std::max<size_t>(most, 1);
    if (it == broken_.end()) return broken_.emplace(Key{font, width, text}, std::move(b)).first->second;
    it->second = std::move(b);
    return it->second;
  }

  Canvas& canvas_;
  std::map<Key, Broken, std::less<>> broken_;
};

float widest(Canvas& canvas, FontId font, const std::vector<std::string>& lines) {
  float w = 0;
  for (const std::string& l : lines) w = std::max(w, canvas.text_width(font, l));
  return w;
}

// A text without the spaces that end it (they only set the next column apart).
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) {
    if (!s.empty()) s += '\n';
    s += l;
  }
  return s;
}

RectF box_of(float x, float y, float w, float h, Align align) {
  float left = align == Align::Left ? x : align == Align::Right ? x - w : x - w / 2;
  return RectF{left, y, w, h};
}

// The box of a left-aligned text begins where its ink does: leading spaces set a value beside
// its label.
RectF inked(Canvas& canvas, FontId font, const std::string& text, RectF box, Align align) {
  if (align != Align::Left) return box;
  size_t n = text.find_first_not_of(' ');
  if (n == 0 || n == std::string::npos) return box;
  float lead = canvas.text_width(font, std::string_view(text).substr(0, n));
  box.x += lead;
  box.w = std::max(0.f, box.w - lead);
  return box;
}

// A right-to-left text in a left-aligned item with a room (or a wrap width) ends at its right end.
// Not on a mirrored page (a right-to-left CV): there every text starts at its mirrored anchor.
void place_on_its_side(ItemPlace& p, Align align, const CvRecord& cv) {
  const float room = p.room > 0 ? p.room : p.wrap_width;
  if (right_to_left(cv.language)) return;
  if (align != Align::Left || room <= 0 || !starts_right_to_left(p.text)) return;
  p.box.x = p.x + room - p.box.w;
}

// What happened to one text, for the report.
struct Outcome {
  bool cut = false;
  int lines_drawn = 0;
};

// The lines each item of template `tamplate` has for the sample CV, at the table's font and
// wrap (1 for a one-line item or one the sample leaves empty): the pages were drawn for that CV,
// so its texts' feet are where the tables' rhythm is measured from. Counted once per template
// and way of measuring (a canvas is known by the widths it gives a probe in the wrapped fonts).
std::shared_ptr<const std::vector<int>> sample_lines(Canvas& canvas, int tamplate) {
  struct Counted {
    int tamplate;
    std::vector<float> probes;
    std::shared_ptr<const std::vector<int>> lines;
  };
  static std::mutex mutex;
  static std::vector<Counted> cache;
  constexpr size_t kMostKept = 40;
  const int t = clamp_template(tamplate);
  std::span<const DrawItem> items = template_layout(t);
  std::vector<float> probes;
  for (const DrawItem& it : items)
    if (it.wrap_width > 0) probes.push_back(canvas.text_width(it.font, "Rhythm of a list, 1-9"));
  {
    std::lock_guard lock(mutex);
    for (const Counted& c : cache)
      if (c.tamplate == t && c.probes == probes) return c.lines;
  }
  const CvRecord cv = sample_cv();
  auto lines = std::make_shared<std::vector<int>>(items.size(), 1);
  for (size_t i = 0; i < items.size(); ++i) {
    const DrawItem& it = items[i];
    if (it.wrap_width <= 0 || it.kind == ItemKind::Furniture ||
        it.kind == ItemKind::LevelIndicator || it.kind == ItemKind::HobbyIcons)
      continue;
    if (std::optional<std::string> text = item_text(cv, it))
      (*lines)[i] =
          int(lines_of(canvas, table_font(canvas, cv, it, *text), *text, it.wrap_width).size());
  }
  std::lock_guard lock(mutex);
  if (cache.size() >= kMostKept) cache.erase(cache.begin());
  cache.push_back({t, std::move(probes), lines});
  return lines;
}

class Layouter {
 public:
  Layouter(Canvas& canvas, const CvRecord& cv, int tamplate, const PageImages* images)
      : canvas_(canvas),
        cv_(cv),
        tamplate_(tamplate),
        layout_(template_layout(tamplate)),
        columns_(flow_columns(tamplate)),
        sample_lines_(sample_lines(canvas, tamplate)),
        broken_(canvas) {
    work_.resize(layout_.size());
    out_.places.resize(layout_.size());
    for (size_t i = 0; i < layout_.size(); ++i) prepare(int(i), images);
    for (Work& w : work_)
      if (w.item->kind == ItemKind::Label && heading_of(w.item->text)) {
        const Heading& h = *heading_of(w.item->text);
        const int c = column_headed(w, h);
        w.present = w.present && (c < 0 ? section_has_text(h, {}) : section_has_text(h, {}, c));
      }
  }

 private:
  void prepare(int i, const PageImages* images) {
    Work& w = work_[size_t(i)];
    w.item = &layout_[size_t(i)];
    w.index = i;
    const DrawItem& it = *w.item;
    std::string_view name = it.field ? record_name(it.field) : record_name(it.level);
    w.name = name.empty() ? std::string(it.text) : std::string(name);
    w.entry = entry_key(name);
    if (it.kind == ItemKind::HobbyIcons) return;
    if (it.kind == ItemKind::Furniture) {
      // Placed after the texts, from what it belongs to (place_furniture).
      w.name.clear();
      w.entry = it.owner ? entry_key(record_name(it.owner)) : std::string();
      return;
    }
    for (int c = 0; c < int(columns_.size()); ++c) {
      const FlowColumn& col = columns_[size_t(c)];
      if (it.x >= col.x0 && it.x <= col.x1 && it.y >= col.y0 && it.y < col.y1) {
        w.column = c;
        break;
      }
    }
    if (it.kind == ItemKind::LevelIndicator || it.kind == ItemKind::LevelPercent) {
      // A level belongs to its skill: no skill named, no level drawn. The personal skills'
      // levels always draw.
      std::string skill = w.entry.empty() ? std::string() : "S_Skill_" + w.entry.substr(2);
      if (w.entry.empty()) w.entry = std::string(1, '#').append(std::to_string(i));
      w.present = skill.empty() || !field_by_name(skill).empty();
      if (it.kind == ItemKind::LevelPercent) w.text = *item_text(cv_, it);
      w.font = it.font;
      if (it.kind == ItemKind::LevelIndicator && images)
        if (const Image* im = images->get(it.image)) {
          w.w = float(im->width()) * it.xscale;
          w.h = float(im->height()) * it.yscale;
        }
      return;
    }
    std::optional<std::string> t = item_text(cv_, it);
    w.present = t.has_value();
    if (!t) return;
    w.text = std::move(*t);
    w.font = table_font(canvas_, cv_, it, w.text);
    if (it.owner) w.entry = entry_key(record_name(it.owner));
    // A caption and colon stay or go with their value: one entry named by the field.
    std::string_view own = record_name(it.owner ? it.owner : it.field);
    if (w.entry.empty() && !own.empty()) w.entry = std::string(1, '=').append(own);
    if (w.entry.empty()) w.entry = std::string(1, '#').append(std::to_string(i));
  }

  const std::string& field_by_name(std::string_view name) const {
    static const std::string kEmpty;
    for (const SaveKey& k : kSaveKeys)
      if (k.key == name)
        if (const auto* f = std::get_if<std::string CvRecord::*>(&k.field)) return cv_.**f;
    return kEmpty;
  }

  // Whether any item of the layout drawing a field of `h` has text (entries in `gone` left out).
  // The flowing column right under heading `w` (which stands above it, outside every column)
  // when that column holds fields of the heading's section, or -1: such a heading heads that
  // panel only, so it draws when that panel has text (not when a field of its kind elsewhere
  // on the page has, like a contact line above a personal-details panel).
  int column_headed(const Work& w, const Heading& h) const {
    if (w.column >= 0) return -1;
    constexpr float kMostAbove = 200;
    int best = -1;
    for (int c = 0; c < int(columns_.size()); ++c) {
      const FlowColumn& col = columns_[size_t(c)];
      if (w.item->x < col.x0 - 150 || w.item->x > col.x1 || col.y0 <= w.item->y ||
          col.y0 - w.item->y > kMostAbove)
        continue;
      if (best < 0 || col.y0 < columns_[size_t(best)].y0) best = c;
    }
    if (best < 0) return -1;
    for (const Work& o : work_)
      if (o.column == best && o.item->kind != ItemKind::Label && matches(h, o)) return best;
    return -1;
  }

  // The record name an item draws: its field's, or the gender's.
  static std::string_view own_name(const DrawItem& it) {
    return it.kind == ItemKind::GenderText ? std::string_view("male") : record_name(it.field);
  }

  // The flowing column a heading outside every column stands for: the one right under it, or
  // else the one beside it that starts nearest its line (a heading in a side panel, level with
  // its section), holding fields of its section; or -1.
  int column_beside(const Work& w, const Heading& h) const {
    if (const int c = column_headed(w, h); c >= 0 || w.column >= 0) return c;
    constexpr float kMostAbove = 200, kMostBelow = 100;
    int best = -1;
    for (int c = 0; c < int(columns_.size()); ++c) {
      const FlowColumn& col = columns_[size_t(c)];
      const float below = col.y0 - w.item->y;
      if (w.item->x >= col.x0 || below > kMostAbove || below < -kMostBelow) continue;
      bool holds = false;
      for (const Work& o : work_)
        if (o.column == c && o.item->kind != ItemKind::Label && matches(h, o)) holds = true;
      if (holds && (best < 0 || std::abs(below) < std::abs(columns_[size_t(best)].y0 - w.item->y)))
        best = c;
    }
    return best;
  }

  static bool matches(const Heading& h, const Work& w) {
    std::string_view n1 = own_name(*w.item), n2 = record_name(w.item->field2);
    for (std::string_view p : h.prefixes)
      if (!p.empty() && ((!n1.empty() && n1.starts_with(p)) || (!n2.empty() && n2.starts_with(p))))
        return true;
    return false;
  }

  // Whether the section of heading `h` has text to draw: anywhere on the page, or with `column`,
  // in that column only.
  bool section_has_text(const Heading& h, const std::set<std::string>& gone,
                        int column = -1) const {
    for (std::string_view p : h.prefixes) {
      if (p.empty()) continue;
      if (p == kHobbies) {
        if (hobbies_chosen(cv_)) return true;
        continue;
      }
      for (const Work& w : work_) {
        if (!w.present || w.item->kind == ItemKind::Label) continue;
        if (column >= 0 && w.column != column) continue;
        if (w.item->kind == ItemKind::LevelIndicator || w.item->kind == ItemKind::LevelPercent)
          continue;
        if (!w.entry.empty() && gone.count(w.entry)) continue;
        if (heads(p, own_name(*w.item)) || heads(p, record_name(w.item->field2)))
          return true;
      }
    }
    return false;
  }

  // The horizontal room of a one-line item in a column: up to the nearest item beside it on its
  // line (present ones only), and the column's edges.
  void side_limits(const Work& w, float y, float lh, const std::vector<float>& ys,
                   const std::vector<float>& hs, float& left, float& right) const {
    const FlowColumn& col = columns_[size_t(w.column)];
    left = col.x0;
    right = col.x1;
    // A heading starts its section: a text running down to it from a row above pushes it down
    // rather than narrowing it, so only what stands on its own row bounds it.
    const bool heading = w.item->kind == ItemKind::Label && heading_of(w.item->text);
    for (const Work& o : work_) {
      // Indicators lie under or beside their percentages by design: only texts bound a text.
      if (&o == &w || o.column != w.column || !o.present || o.item->kind == ItemKind::HobbyIcons ||
          o.item->kind == ItemKind::LevelIndicator)
        continue;
      if (heading && o.item->y < w.item->y - 0.5f) continue;
      float oy = ys[size_t(o.index)], oh = hs[size_t(o.index)];
      float ox = o.item->x;
      // A wrapped text of the same entry that starts to the right on or above this line holds
      // its column down the entry, however few lines it has.
      if (o.entry == w.entry && w.entry[0] != '#' && o.item->wrap_width > 0 &&
          o.item->align == Align::Left && ox > w.item->x + 1 && oy <= y + 0.5f)
        right = std::min(right, ox - kSideGap);
      if (oy >= y + lh || oy + oh <= y) continue;
      if (ox > w.item->x + 1) right = std::min(right, ox - kSideGap);
      if (ox < w.item->x - 1 && w.item->align != Align::Left) {
        left = std::max(left, ox + kSideGap);
      }
    }
  }

  // ---- fixed places ----

  float page_room(const DrawItem& it) const {
    switch (it.align) {
      case Align::Left: return kPageWidth - it.x;
      case Align::Right: return it.x;
      case Align::Center: return 2 * std::min(it.x, kPageWidth - it.x);
    }
    return kPageWidth;
  }

  void place_fixed(Work& w) {
    const DrawItem& it = *w.item;
    ItemPlace& p = out_.places[size_t(w.index)];
    p.drawn = true;
    p.x = it.x;
    p.y = it.y;
    if (it.kind == ItemKind::LevelIndicator) {
      p.box = RectF{it.x, it.y, w.w, w.h};
      return;
    }
    float room = page_room(it);
    if (it.room.width > 0) room = std::min(room, it.room.width);
    // A wrapped text's room is its wrap width, unless its table gives it a wider room (a name in
    // a header): a word longer than the wrap width may then run on into it.
    if (it.wrap_width > 0 && it.room.width <= it.wrap_width)
      room = std::min(room, std::max(it.wrap_width, 1.f));
    // A fixed place's room is the one its table gives, not the page's width.
    p.room = it.room.width > 0 ? room : 0;
    fit_fixed(w, p, room, it.wrap_width, it.line_pitch, it.room.lines);
    place_on_its_side(p, it.align, cv_);
  }

  // Shrink (not under kSmallestColumnShare), then wrap to the lines the place allows, then end
  // with an ellipsis.
  void fit_fixed(Work& w, ItemPlace& p, float room, float wrap, float pitch, int max_lines) {
    FontId font = w.font;
    int allowed = max_lines > 0 ? max_lines : (wrap > 0 ? 0 : 1);
    // Lines past the one after the last allowed are cut whatever they hold: never broken.
    const size_t most = allowed > 0 ? size_t(allowed) + 1 : SIZE_MAX;
    std::vector<std::string> lines = broken_.lines(font, w.text, wrap, most);
    if (any_wider(canvas_, font, lines, room))
      for (float s : kColumnShares) {
        FontId f = font_at(w.font, s);
        if (f == font && s < 1) continue;
        font = f;
        lines = broken_.lines(font, w.text, wrap, most);
        if (!any_wider(canvas_, font, lines, room)) break;
      }
    float pitch_used = pitch > 0 ? pitch : line_height_of(canvas_, font);
    if (wrap <= 0 && allowed > 1 && any_wider(canvas_, font, lines, room)) {
      wrap = room;
      lines = broken_.lines(font, w.text, wrap, most);
    }
    // More lines than the place allows at the wrap width: wrapped to its whole room first.
    if (allowed > 0 && int(lines.size()) > allowed && wrap > 0 && room > wrap) {
      wrap = room;
      lines = broken_.lines(font, w.text, wrap, most);
    }
    Outcome o;
    if (allowed > 0 && int(lines.size()) > allowed) {
      std::string last = lines[size_t(allowed) - 1] + " " + lines[size_t(allowed)];
      lines.resize(size_t(allowed));
      lines.back() = fit_long_with_ellipsis(canvas_, font, last, room);
      o.cut = true;
      o.lines_drawn = allowed;
    }
    for (std::string& l : lines)
      if (wider_than(canvas_, font, l, room + 0.5f)) {
        l = fit_long_with_ellipsis(canvas_, font, l, room);
        o.cut = true;
        if (o.lines_drawn == 0 && lines.size() > 1) o.lines_drawn = int(lines.size());
      }
    p.font = font;
    p.wrap_width = lines.size() > 1 || w.item->wrap_width > 0 ? std::max(wrap, room) : 0;
    // A room wider than the wrap width: drawn wrapped where its lines were broken.
    if (w.item->wrap_width > 0 && room > w.item->wrap_width) p.wrap_width = wrap;
    p.line_pitch = pitch_used;
    p.text = o.cut || lines.size() > 1 ? joined(lines) : w.text;
    if (!o.cut && lines.size() > 1 && w.item->wrap_width > 0) p.text = w.text;
    float h = float(lines.size() - 1) * pitch_used + line_height_of(canvas_, font);
    p.box = inked(canvas_, font, p.text, box_of(p.x, p.y, widest(canvas_, font, lines), h, w.item->align),
                  w.item->align);
    if (o.cut) outcomes_[w.index] = o;
  }

  // A span ("Mar 2016 - Aug 2019", "Harbour Media - Intern") that needs two lines breaks after
  // its " - " when both sides then fit, rather than inside a side.
  void split_at_dash(FontId font, const std::string& text, float room,
                     std::shared_ptr<LineSet>& lines) const {
    if (lines->size() != 2) return;
    const size_t dash = text.find(" - ");
    if (dash == std::string::npos || text.find(" - ", dash + 1) != std::string::npos) return;
    std::string first = text.substr(0, dash + 2), second = text.substr(dash + 3);
    if (canvas_.text_width(font, first) <= room && canvas_.text_width(font, second) <= room)
      lines = std::make_shared<LineSet>(
          font, std::vector<std::string>{std::move(first), std::move(second)});
  }

  // ---- flowing columns ----

  struct ColumnRun {
    std::vector<ItemPlace> places;  // for the column's items (indexed like work_)
    std::map<int, Outcome> outcomes;
    // In a run cut at its end: per text cut at a line, the lines past the end ("\n"-joined);
    // per item left wholly past the end, "". `kept`: the lines of a cut text before its end,
    // without the ellipsis.
    std::map<int, std::string> rest, kept;
    float bottom = 0;
  };

  void run_column(int c) {
    const FlowColumn& col = columns_[size_t(c)];
    // At each share the entries' designed spacing is kept when it fits; else grown entries take
    // the narrow flow gap: spacing never shrinks the texts.
    for (float s : kColumnShares) {
      if (runs_past(c, s, col.y1)) continue;
      for (bool rhythm : {true, false}) {
        ColumnRun r = lay_out_column(c, s, {}, false, col.y1, false, rhythm);
        if (r.bottom <= col.y1 + 0.5f) {
          commit(c, r, out_.places, {}, 0);
          return;
        }
      }
    }
    // Too tall even shrunk: at the table's size, the entries page 1 has no room for continue
    // on page 2.
    std::set<std::string> moved;
    fill_cut_ = false;
    split_entry_.clear();
    ColumnRun first = fill(c, 1.0f, moved, col.y1, false);
    if (fill_cut_ && !split_entry_.empty()) {
      // Its first entry alone is taller than the column: moving it whole would leave its section
      // empty, so page 1 holds the lines that fit and the rest of it continues on page 2, with
      // every entry after it.
      Continued k{c, std::move(moved), split_entry_, {}};
      for (const Work& w : work_) {
        if (w.column != c || w.entry != split_entry_ || !w.present) continue;
        auto rest = first.rest.find(w.index);
        if (rest == first.rest.end()) continue;
        k.rest[w.index] = rest->second.empty() ? w.text : rest->second;
        first.outcomes.erase(w.index);
        // Page 1 ends the text at a line, without an ellipsis: it goes on overleaf.
        if (auto kept = first.kept.find(w.index); kept != first.kept.end())
          first.places[size_t(w.index)].text = kept->second;
      }
      commit(c, first, out_.places, {}, 0);
      continued_.push_back(std::move(k));
      return;
    }
    if (moved.empty()) {
      // Nothing but headings runs past the column's end: it shrinks and is cut as before.
      std::set<std::string> gone;
      ColumnRun cut = fill(c, kColumnShares[std::size(kColumnShares) - 1], gone, col.y1, false);
      commit(c, cut, out_.places, gone, 0);
      return;
    }
    // A heading never ends the column: it goes with its section's first entry.
    while (const Work* h = heading_at_foot(c, first)) {
      moved.insert(h->entry);
      first = lay_out_column(c, 1.0f, moved, false, col.y1, false, true);
    }
    commit(c, first, out_.places, {}, 0);
    continued_.push_back({c, std::move(moved), {}, {}});
  }

  // Fills column `c` at `share` down to `limit`, adding to `gone` its last entries until the
  // rest fits; an entry that starts the column is cut at a line instead.
  ColumnRun fill(int c, float share, std::set<std::string>& gone, float limit, bool continued) {
    const FlowColumn& col = columns_[size_t(c)];
    for (;;) {
      ColumnRun r = lay_out_column(c, share, gone, false, limit, continued, true);
      if (r.bottom <= limit + 0.5f) return r;
      int lowest = -1;
      float lowest_top = -1;
      for (const Work& w : work_) {
        if (w.column != c || !r.places[size_t(w.index)].drawn) continue;
        if (w.item->kind == ItemKind::Label && heading_of(w.item->text)) continue;
        const RectF& b = r.places[size_t(w.index)].box;
        if (b.y + b.h > limit + 0.5f && b.y > lowest_top) {
          lowest_top = b.y;
          lowest = w.index;
        }
      }
      if (lowest < 0) {
        fill_cut_ = true;
        return lay_out_column(c, share, gone, true, limit, continued, true);
      }
      const Work& lw = work_[size_t(lowest)];
      // An entry that starts at the column's first entry is cut at a line instead of dropped.
      bool alone = true;
      for (const Work& w : work_)
        if (w.column == c && r.places[size_t(w.index)].drawn && w.index != lowest &&
            w.entry != lw.entry && !(w.item->kind == ItemKind::Label && heading_of(w.item->text)) &&
            r.places[size_t(w.index)].box.y > (continued ? first_row_top(c, r, col) : col.y0) + 0.5f &&
            r.places[size_t(w.index)].box.y < r.places[size_t(lowest)].box.y - 0.5f &&
            w.item->kind != ItemKind::LevelIndicator)
          alone = false;
      if (alone && lw.item->kind != ItemKind::LevelIndicator) {
        fill_cut_ = true;
        split_entry_ = lw.entry;
        return lay_out_column(c, share, gone, true, limit, continued, true);
      }
      gone.insert(lw.entry);
    }
  }

  // Where the column's texts start: its top on page 1; on page 2, where its first drawn item
  // landed (the column continues from there).
  float first_row_top(int c, const ColumnRun& r, const FlowColumn& col) const {
    float top = 1e9f;
    for (const Work& w : work_)
      if (w.column == c && r.places[size_t(w.index)].drawn)
        top = std::min(top, r.places[size_t(w.index)].box.y);
    return std::max(col.y0, top < 1e9f ? top : col.y0);
  }

  // A heading of column `c` in `r` with no other drawn item of the column below it, or null.
  const Work* heading_at_foot(int c, const ColumnRun& r) const {
    auto is_heading = [](const Work& w) {
      return w.item->kind == ItemKind::Label && heading_of(w.item->text) != nullptr;
    };
    float lowest = -1e9f;
    for (const Work& w : work_)
      if (w.column == c && r.places[size_t(w.index)].drawn && !is_heading(w))
        lowest = std::max(lowest, r.places[size_t(w.index)].box.y);
    for (const Work& w : work_)
      if (w.column == c && r.places[size_t(w.index)].drawn && is_heading(w) &&
          r.places[size_t(w.index)].box.y > lowest - 0.5f)
        return &w;
    return nullptr;
  }

  bool is_split(const std::string& entry) const {
    for (const Continued& k : continued_)
      if (!entry.empty() && k.split == entry) return true;
    return false;
  }

  bool is_gone(const Work& w, const std::set<std::string>& gone) const {
    return gone.count(w.entry) > 0;
  }

  // Takes run `r` of column `c` into `places`, moved down by `dy`; present texts of the entries
  // in `left` are left out.
  void commit(int c, const ColumnRun& r, std::vector<ItemPlace>& places,
              const std::set<std::string>& left, float dy) {
    for (Work& w : work_) {
      if (w.column != c) continue;
      ItemPlace p = r.places[size_t(w.index)];
      p.y += dy;
      p.box.y += dy;
      places[size_t(w.index)] = std::move(p);
      if (w.present && is_gone(w, left) && w.item->kind != ItemKind::LevelIndicator &&
          w.item->kind != ItemKind::LevelPercent)
        out_.left_out.push_back(w.index);
    }
    for (auto& [i, o] : r.outcomes) outcomes_[i] = o;
  }

  // ---- the continuation page ----

  struct Continued {
    int column;
    std::set<std::string> moved;  // the entries page 1 had no room for
    // An entry split between the pages (the column's first, taller than the column), or "",
    // and what page 2 draws of it: per item, the text left over from page 1.
    std::string split;
    std::map<int, std::string> rest;
  };

  // Lays out on page 2 the entries each column moved there. Columns side by side on page 1
  // stand side by side on page 2; columns one above the other (sharing any width) follow one
  // another down the page from its body's top, each ending where the lowest of them ends on
  // page 1.
  void lay_out_continuation() {
    if (continued_.empty()) return;
    out_.next_places.assign(layout_.size(), ItemPlace{});
    const ContinuationPage& page = continuation_page(tamplate_);
    std::vector<int> lane(continued_.size());
    for (size_t i = 0; i < continued_.size(); ++i) lane[i] = int(i);
    auto overlap = [](const FlowColumn& a, const FlowColumn& b) {
      return a.x0 < b.x1 && b.x0 < a.x1;
    };
    for (size_t i = 0; i < continued_.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (overlap(columns_[size_t(continued_[i].column)], columns_[size_t(continued_[j].column)])) {
          const int from = lane[i], to = lane[j];
          for (int& l : lane)
            if (l == from) l = to;
        }
    std::vector<size_t> order(continued_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return columns_[size_t(continued_[a].column)].y0 < columns_[size_t(continued_[b].column)].y0;
    });
    std::map<int, float> cursor;
    for (size_t i : order) {
      const Continued& k = continued_[i];
      const FlowColumn& col = columns_[size_t(k.column)];
      float bottom = col.y1;
      for (size_t j = 0; j < continued_.size(); ++j)
        if (lane[j] == lane[i])
          for (const FlowColumn& o : columns_)
            if (overlap(o, columns_[size_t(continued_[j].column)])) bottom = std::max(bottom, o.y1);
      // The headings that stand above the column, outside it (a band over a table's columns),
      // repeat above its continued entries when those hold text of their section; the column
      // then starts below them as far as on page 1.
      std::vector<const Work*> heads;
      float head_top = col.y0;
      for (const Work& w : work_) {
        if (w.column >= 0 || !w.present || w.item->kind != ItemKind::Label ||
            !out_.places[size_t(w.index)].drawn)
          continue;
        const Heading* h = heading_of(w.item->text);
        if (!h || column_beside(w, *h) != k.column) continue;
        bool continues = false;
        for (const Work& o : work_)
          if (o.column == k.column && o.present && o.item->kind != ItemKind::Label &&
              (k.moved.count(o.entry) || (!k.split.empty() && o.entry == k.split)) &&
              matches(*h, o))
            continues = true;
        if (!continues) continue;
        heads.push_back(&w);
        head_top = std::min(head_top, w.item->y);
        for (const Work& f : work_)
          if (f.item->kind == ItemKind::Furniture && f.item->heading && std::string_view(f.item->heading) == w.item->text)
            head_top = std::min(head_top, f.item->y);
      }
      const float top =
          (cursor.count(lane[i]) ? cursor[lane[i]] : page.body_top) + (col.y0 - head_top);
      const float dy = top - col.y0;
      // Page 2 draws the moved entries only: all others of the column are gone there.
      std::set<std::string> base;
      for (const Work& w : work_)
        if (w.column == k.column && w.present && !k.moved.count(w.entry) && w.entry != k.split &&
            !(w.item->kind == ItemKind::Label && heading_of(w.item->text)))
          base.insert(w.entry);
      // Of a split entry, page 2 draws what page 1 left over: the other items are not there.
      std::vector<std::pair<bool, std::string>> kept;
      if (!k.split.empty())
        for (Work& w : work_) {
          if (w.entry != k.split || w.column != k.column) continue;
          kept.emplace_back(w.present, w.text);
          auto rest = k.rest.find(w.index);
          if (rest == k.rest.end())
            w.present = false;
          else
            w.text = rest->second;
        }
      std::set<std::string> gone = base;
      fill_cut_ = false;
      ColumnRun r = fill(k.column, 1.0f, gone, bottom - dy, true);
      if (!k.split.empty()) {
        size_t n = 0;
        for (Work& w : work_)
          if (w.entry == k.split && w.column == k.column) std::tie(w.present, w.text) = kept[n++];
      }
      std::set<std::string> left;
      for (const std::string& e : gone)
        if (!base.count(e)) left.insert(e);
      if (!left.empty() || fill_cut_) out_.report.past_last_page = true;
      commit(k.column, r, out_.next_places, left, dy);
      for (const Work* h : heads) {
        // From the template's place, not page 1's: there the flow above may have moved it.
        ItemPlace p = out_.places[size_t(h->index)];
        const float shift = h->item->y + dy - p.y;
        p.y += shift;
        p.box.y += shift;
        out_.next_places[size_t(h->index)] = std::move(p);
      }
      cursor[lane[i]] = r.bottom + dy + kSectionGap;
    }
  }

  // Column `c` at `share` before its texts are shaped: its items top down, which of them draw
  // (entries in `gone` left out; in a `continued` run a heading draws when its section has text
  // in this column), and the y each design row moves to once empty rows close up and the column
  // shrinks to the share.
  struct ColumnFrame {
    std::vector<const Work*> items;
    std::vector<bool> live;  // per work_ index
    std::vector<float> rows, collapse;
    float top = 0, share = 1;
    bool is_live(const Work& w) const { return live[size_t(w.index)]; }
    int row_of(float y) const {
      return int(std::lower_bound(rows.begin(), rows.end(), y - 0.5f) - rows.begin());
    }
    float design(float y) const {
      int r = row_of(y);
      float cy = y - collapse[size_t(std::min(r, int(rows.size()) - 1))];
      return top + (cy - top) * share;
    }
  };

  ColumnFrame frame_of(int c, float share, const std::set<std::string>& gone,
                       bool continued) const {
    ColumnFrame f;
    f.top = columns_[size_t(c)].y0;
    f.share = share;
    for (const Work& w : work_)
      if (w.column == c) f.items.push_back(&w);
    std::stable_sort(f.items.begin(), f.items.end(),
                     [](const Work* a, const Work* b) { return a->item->y < b->item->y; });
    f.live.assign(work_.size(), false);
    for (const Work* w : f.items) {
      bool live = w->present && !is_gone(*w, gone);
      if (live && w->item->kind == ItemKind::Label && heading_of(w->item->text)) {
        const Heading& h = *heading_of(w->item->text);
        if (continued) {
          live = section_has_text(h, gone, c);
        } else {
          const int headed = column_headed(*w, h);
          live = headed < 0 ? section_has_text(h, gone) : section_has_text(h, gone, headed);
        }
      }
      f.live[size_t(w->index)] = live;
    }

    // Design rows (distinct y), and which have anything to draw.
    std::vector<float>& rows = f.rows;
    for (const Work* w : f.items)
      if (rows.empty() || w->item->y > rows.back() + 0.5f) rows.push_back(w->item->y);
    std::vector<bool> row_live(rows.size(), false);
    for (const Work* w : f.items)
      if (f.is_live(*w)) row_live[size_t(f.row_of(w->item->y))] = true;
    // Runs of empty rows close up by the lesser of the gap they open and the pitch above them.
    std::vector<float>& collapse = f.collapse;
    collapse.assign(rows.size(), 0);
    float total = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
      collapse[i] = total;
      if (row_live[i]) continue;
      size_t j = i;
      while (j + 1 < rows.size() && !row_live[j + 1]) ++j;
      if (j + 1 < rows.size()) {
        float below = rows[j + 1] - rows[i];
        float above = i > 0 ? rows[j] - rows[i - 1] : below;
        total += std::min(below, above);
      }
      for (size_t k = i; k <= j; ++k) collapse[k] = collapse[i];
      i = j;
    }
    return f;
  }

  // Heights of every live item of `f` at its design place (for the side limits): a wrapped
  // text bounds the texts beside all of its lines.
  void side_heights(const ColumnFrame& f, std::vector<float>& ys, std::vector<float>& hs) {
    ys.assign(work_.size(), 0);
    hs.assign(work_.size(), 0);
    for (const Work* w : f.items) {
      ys[size_t(w->index)] = w->item->y;
      float h = w->item->kind == ItemKind::LevelIndicator ? w->h : line_height_of(canvas_, w->font);
      if (w->item->wrap_width > 0 && w->item->line_pitch > 0 && f.is_live(*w))
        h += float(broken_.count(w->font, w->text, w->item->wrap_width) - 1) *
             w->item->line_pitch;
      hs[size_t(w->index)] = h;
    }
  }

  // A live text of a column at a share, before it is broken into lines (or an indicator, with
  // its size).
  struct Shape {
    std::shared_ptr<LineSet> lines;  // of a text (none for an indicator)
    FontId font;
    float wrap = 0, pitch = 0, height = 0, width = 0;
    float room = 0;
    bool grown = false;  // a one-line text too long for its place, wrapped to it
  };

  Shape shape_of(const Work& w, float share, const std::vector<float>& ys,
                 const std::vector<float>& hs) {
    const FlowColumn& col = columns_[size_t(w.column)];
    Shape s;
    if (w.item->kind == ItemKind::LevelIndicator) {
      s.height = w.h * (share < 1 ? share : 1);
      s.width = w.w * (share < 1 ? share : 1);
      return s;
    }
    s.font = font_at(w.font, share);
    const float lh = line_height_of(canvas_, s.font);
    float left, right;
    side_limits(w, w.item->y, line_height_of(canvas_, w.font), ys, hs, left, right);
    float room;
    switch (w.item->align) {
      case Align::Left: room = right - w.item->x; break;
      case Align::Right: room = w.item->x - left; break;
      default: room = 2 * std::min(w.item->x - left, right - w.item->x); break;
    }
    if (w.item->room.width > 0) room = std::min(room, w.item->room.width);
    if (w.item->wrap_width <= 0 && w.item->align == Align::Left &&
        w.item->x + room >= col.x1 - 0.5f && starts_right_to_left(w.text))
      room = std::min(room, col.x1 - kEdgeMargin - w.item->x);
    s.wrap = w.item->wrap_width;
    s.pitch = w.item->line_pitch > 0 ? w.item->line_pitch * share : lh;
    if (s.wrap > 0) room = std::max(room, s.wrap);  // the table's own width
    s.room = std::max(room, 1.f);
    if (s.wrap <= 0 && wider_than(canvas_, s.font, trimmed(w.text), s.room)) {
      // A line too long for its place wraps: its entry grows.
      s.wrap = s.room;
      s.pitch = std::round(lh * 1.05f);
      s.grown = true;
    }
    return s;
  }

  // Whether column `c` at `share` (nothing left out) certainly ends past `limit`: a wrapped text
  // alone reaches past it from its design place, which nothing placed above it moves up (as
  // lay_out_column shapes it). Only the lines that take it past are broken, not the whole text.
  bool runs_past(int c, float share, float limit) {
    const ColumnFrame f = frame_of(c, share, {}, false);
    std::vector<float> ys, hs;
    side_heights(f, ys, hs);
    for (const Work* w : f.items) {
      if (!f.is_live(*w) || w->item->kind == ItemKind::LevelIndicator) continue;
      const Shape s = shape_of(*w, share, ys, hs);
      if (s.wrap <= 0 || s.pitch <= 0) continue;
      const float lh = line_height_of(canvas_, s.font);
      const float y = f.design(w->item->y);
      // The fewest lines that reach past, as the run measures its texts' feet.
      size_t need = 1;
      while (y + (float(need - 1) * s.pitch + lh) <= limit + 0.5f) ++need;
      if (broken_.lines(s.font, w->text, s.wrap, need).size() >= need) return true;
    }
    return false;
  }

  // Lays out column `c` with its texts at `share`, entries in `gone` left out. With `cut_last`,
  // texts that run past the column's end are cut at a line and what lies wholly past it dropped.
  // `limit` is where the column ends (in its run's own frame). In a `continued` run (page 2) a
  // heading draws when its section has text in this column. With `rhythm`, a grown text keeps
  // the table's gap below it; else only kFlowGap.
  ColumnRun lay_out_column(int c, float share, const std::set<std::string>& gone, bool cut_last,
                           float limit, bool continued = false, bool rhythm = false) {
    const FlowColumn& col = columns_[size_t(c)];
    ColumnRun run;
    run.places.resize(work_.size());
    const ColumnFrame frame = frame_of(c, share, gone, continued);
    const std::vector<const Work*>& items = frame.items;
    auto live = [&](const Work& w) { return frame.is_live(w); };
    auto design = [&](float y) { return frame.design(y); };

    std::vector<float> ys, hs;
    side_heights(frame, ys, hs);
    std::vector<Shape> shapes(work_.size());
    for (const Work* w : items) {
      if (!live(*w)) continue;
      Shape& s = shapes[size_t(w->index)];
      s = shape_of(*w, share, ys, hs);
      if (w->item->kind == ItemKind::LevelIndicator) continue;
      s.lines = s.wrap > 0 ? broken_.all(s.font, w->text, s.wrap)
                           : std::make_shared<LineSet>(s.font, std::vector<std::string>{w->text});
      if (s.grown) split_at_dash(s.font, w->text, s.room, s.lines);
      s.width = s.lines->widest(canvas_);
      s.height = float(s.lines->size() - 1) * s.pitch + line_height_of(canvas_, s.font);
    }

    // Where the next entry below each item starts (in design y): the first live item below it
    // that it would run into, widened to the whole of that item's entry.
    auto extent = [&](const Work& w) {
      // A section's heading divides the whole column: no text above it may run past it.
      if (w.item->kind == ItemKind::Label && heading_of(w.item->text))
        return std::pair<float, float>{col.x0, col.x1};
      const Shape& s = shapes[size_t(w.index)];
      float width = s.wrap > 0 ? std::max(s.wrap, s.width) : s.width;
      RectF b = box_of(w.item->x, 0, width, 1, w.item->align);
      return std::pair<float, float>{b.x, b.x + b.w};
    };
    std::vector<float> threshold(work_.size(), 1e9f);
    std::vector<bool> next_entry(work_.size(), false);  // the threshold starts another entry
    for (const Work* w : items) {
      if (!live(*w)) continue;
      auto [a0, a1] = extent(*w);
      const Work* next = nullptr;
      for (const Work* o : items) {
        if (!live(*o) || o->item->y <= w->item->y + 0.5f) continue;
        auto [b0, b1] = extent(*o);
        if (b1 <= a0 || b0 >= a1) continue;
        if (!next || o->item->y < next->item->y) next = o;
      }
      if (!next) continue;
      float t = next->item->y;
      if (next->entry != w->entry)
        for (const Work* o : items)
          if (live(*o) && o->entry == next->entry && o->item->y > w->item->y + 0.5f)
            t = std::min(t, o->item->y);
      threshold[size_t(w->index)] = t;
      next_entry[size_t(w->index)] = next->entry != w->entry;
    }

    // Where a text's foot lies on the page the table was drawn for (the sample CV's lines), and
    // the designed foot of the rows of `w`'s entry above `t` when `t` starts another entry: the
    // gap the table leaves below it is the rhythm a grown text keeps.
    auto sample_foot = [&](const Work& w) {
      const Shape& s = shapes[size_t(w.index)];
      if (w.item->kind == ItemKind::LevelIndicator) return design(w.item->y) + s.height;
      return design(w.item->y) + float((*sample_lines_)[size_t(w.index)] - 1) * s.pitch +
             line_height_of(canvas_, s.font);
    };
    auto designed_foot = [&](const Work& w, float t) {
      float foot = sample_foot(w);
      if (next_entry[size_t(w.index)])
        for (const Work* o : items)
          if (o->entry == w.entry && o->item->y < t - 0.5f && live(*o))
            foot = std::max(foot, sample_foot(*o));
      return foot;
    };

    // Place rows top down: each row moves down by the most any earlier text needs.
    struct Need {
      float threshold, bottom;
    };
    std::vector<Need> needs;
    float push = 0;
    for (const Work* w : items) {
      if (!live(*w)) continue;
      const float y = w->item->y;
      for (const Need& n : needs)
        if (y >= n.threshold - 0.5f) push = std::max(push, n.bottom - design(n.threshold));
      ItemPlace& p = run.places[size_t(w->index)];
      const Shape& s = shapes[size_t(w->index)];
      p.drawn = true;
      p.x = w->item->x;
      p.y = design(y) + push;
      if (w->item->kind == ItemKind::LevelIndicator) {
        p.box = RectF{p.x, p.y, s.width, s.height};
      } else {
        p.font = s.font;
        p.wrap_width = s.wrap;
        p.line_pitch = s.pitch;
        p.room = w->item->wrap_width > 0 ? w->item->room.width : s.room;
        p.text = s.wrap > 0 && s.lines->size() > 1 && s.wrap != w->item->wrap_width
                     ? s.lines->joined()
                     : w->text;
        if (s.wrap > 0 && s.wrap != w->item->wrap_width) p.wrap_width = s.wrap;
        p.box = inked(canvas_, s.font, w->text, box_of(p.x, p.y, s.width, s.height, w->item->align),
                      w->item->align);
        // A line still wider than its room (one long word) ends in an ellipsis.
        Outcome o;
        std::vector<std::string> lines;
        if (s.lines->widest_trimmed(canvas_) > s.room + 0.5f) {
          lines = s.lines->lines();
          for (std::string& l : lines)
            if (canvas_.text_width(s.font, trimmed(l)) > s.room + 0.5f) {
              l = fit_with_ellipsis(canvas_, s.font, l, s.room);
              o.cut = true;
            }
        }
        if (o.cut) {
          p.text = joined(lines);
          p.box.w = std::min(p.box.w, s.room);
          if (w->item->align == Align::Left) p.box.x = p.x;
          run.outcomes[w->index] = o;
        }
        place_on_its_side(p, w->item->align, cv_);
      }
      if (threshold[size_t(w->index)] < 1e9f) {
        // What starts at the threshold stays at least a gap below this text's foot: kFlowGap,
        // or less where the table sets rows closer than a line's height (so only what a text
        // needs beyond its first line pushes). With `rhythm`, the gap is the table's own below
        // the sample CV's text, so a list keeps its spacing when one entry grows.
        const float t = threshold[size_t(w->index)];
        const float one_line = w->item->kind == ItemKind::LevelIndicator
                                   ? s.height
                                   : line_height_of(canvas_, s.font);
        const float least = std::min(kFlowGap, design(t) - design(y) - one_line);
        const float gap = rhythm ? std::max(least, design(t) - designed_foot(*w, t)) : least;
        needs.push_back({t, p.box.y + p.box.h + gap});
      }
      run.bottom = std::max(run.bottom, p.box.y + p.box.h);
    }

    if (cut_last) {
      run.bottom = 0;
      for (const Work* w : items) {
        ItemPlace& p = run.places[size_t(w->index)];
        if (!p.drawn) continue;
        if (p.box.y + p.box.h <= limit + 0.5f) {
          run.bottom = std::max(run.bottom, p.box.y + p.box.h);
          continue;
        }
        const Shape& s = shapes[size_t(w->index)];
        int fit = s.pitch > 0 ? int((limit - p.y - line_height_of(canvas_, s.font)) / s.pitch) + 1
                              : 0;
        if (w->item->kind == ItemKind::LevelIndicator || fit < 1 || s.lines->size() < 2) {
          p.drawn = false;
          run.outcomes.erase(w->index);
          run.rest[w->index] = "";
          continue;
        }
        const std::vector<std::string>& all = s.lines->lines();
        std::vector<std::string> lines(all.begin(), all.begin() + fit);
        run.rest[w->index] = joined(std::vector<std::string>(all.begin() + fit, all.end()));
        run.kept[w->index] = joined(lines);
        std::string last = lines.back() + " " + all[size_t(fit)];
        lines.back() = fit_with_ellipsis(canvas_, s.font, last, s.wrap);
        p.text = joined(lines);
        p.box.h = float(fit - 1) * s.pitch + line_height_of(canvas_, s.font);
        run.outcomes[w->index] = Outcome{true, fit};
        run.bottom = std::max(run.bottom, p.box.y + p.box.h);
      }
    }
    return run;
  }

  // ---- furniture ----

  // The drawn item that furniture `w` belongs to: the heading label it names, or the item of its
  // owner field, or else (unless it stands behind that text) the topmost drawn item of that
  // field's entry. Null when that is not
  // drawn (or `w` belongs to nothing: `fixed` is then set).
  const Work* anchor_of(const Work& w, bool& fixed) const {
    const DrawItem& it = *w.item;
    fixed = false;
    if (it.heading && it.heading == kHobbies) {
      fixed = hobbies_chosen(cv_);
      return nullptr;
    }
    if (it.heading) {
      for (const Work& o : work_)
        if (o.item->kind == ItemKind::Label && std::string_view(o.item->text) == it.heading &&
            (*at_)[size_t(o.index)].drawn)
          return &o;
      return nullptr;
    }
    if (!it.owner) {
      fixed = true;
      return nullptr;
    }
    const Work* best = nullptr;
    for (const Work& o : work_) {
      if (o.item->kind == ItemKind::Furniture || o.item->kind == ItemKind::HobbyIcons ||
          !(*at_)[size_t(o.index)].drawn)
        continue;
      if (o.item->field == it.owner) return &o;
      if (it.behind) continue;
      // Overleaf a split entry goes on: what marks its start (a timeline's dot) stays on page 1.
      if (at_ == &out_.next_places && is_split(w.entry)) continue;
      if (!w.entry.empty() && o.entry == w.entry && (!best || o.item->y < best->item->y))
        best = &o;
    }
    return best;
  }

  // The foot of the entry of the last drawn dot of timeline group `group` (drawn at `last`), or
  // 0.
  float entry_foot(int group, float last) const {
    const Work* last_dot = nullptr;
    for (const Work& o : work_)
      if (o.item->kind == ItemKind::Furniture && o.item->shape != FurnitureShape::Timeline &&
          o.item->group == group && (*at_)[size_t(o.index)].drawn &&
          (*at_)[size_t(o.index)].y == last)
        last_dot = &o;
    if (!last_dot || last_dot->entry.empty()) return 0;
    float foot = 0;
    for (const Work& o : work_) {
      if (o.entry != last_dot->entry || o.item->kind == ItemKind::Furniture) continue;
      const ItemPlace& op = (*at_)[size_t(o.index)];
      if (op.drawn) foot = std::max(foot, op.box.y + op.box.h);
    }
    return foot;
  }

  // A rule beside its heading (starting right of it, on its line) starts after the heading's
  // text: a longer heading than designed (a translation) is never struck through. A rule left
  // shorter than kShortestRule is not drawn.
  static void keep_clear_of_heading(ItemPlace& p, const DrawItem& it, const ItemPlace& heading) {
    constexpr float kRuleGap = 24, kShortestRule = 40;
    if (it.shape != FurnitureShape::Bar || it.w <= it.h || !heading.drawn) return;
    const RectF& h = heading.box;
    const float mid = p.y + it.h / 2;
    if (p.x <= h.x || mid <= h.y || mid >= h.y + h.h) return;
    const float left = h.x + h.w + kRuleGap, right = p.x + it.w;
    if (left <= p.x) return;
    if (right - left < kShortestRule) {
      p.drawn = false;
      return;
    }
    p.x = left;
    p.box = RectF{left, p.y, right - left, it.h};
  }

  void place_furniture() {
    for (Work& w : work_) {
      const DrawItem& it = *w.item;
      if (it.kind != ItemKind::Furniture || it.shape == FurnitureShape::Timeline) continue;
      bool fixed = false;
      const Work* a = anchor_of(w, fixed);
      // The page's own furniture stands on page 1 only.
      if (!a && (!fixed || at_ != &out_.places)) continue;
      const float dy = a ? (*at_)[size_t(a->index)].y - a->item->y : 0;
      if (it.clear_below > 0 && it.y + dy < it.clear_below) continue;
      ItemPlace& p = (*at_)[size_t(w.index)];
      p.drawn = true;
      p.x = it.x;
      p.y = it.y + dy;
      p.box = RectF{p.x, p.y, it.w, it.h};
      if (a && it.heading) keep_clear_of_heading(p, it, (*at_)[size_t(a->index)]);
    }
    // A timeline runs from its first drawn dot to its last, as far beyond them as designed. One
    // designed to run on past its last dot (not just to it) reaches the foot of that dot's entry when the entry
    // runs more than kTimelineSlack past the line's designed end (a longer text than designed).
    for (Work& w : work_) {
      const DrawItem& it = *w.item;
      if (it.kind != ItemKind::Furniture || it.shape != FurnitureShape::Timeline) continue;
      float design_first = 1e9f, design_last = -1e9f, first = 1e9f, last = -1e9f;
      const Work* last_dot = nullptr;
      bool any = false;
      for (const Work& o : work_) {
        if (o.item->kind != ItemKind::Furniture || o.item->shape == FurnitureShape::Timeline ||
            o.item->group != it.group)
          continue;
        design_first = std::min(design_first, o.item->y);
        design_last = std::max(design_last, o.item->y);
        const ItemPlace& op = (*at_)[size_t(o.index)];
        if (!op.drawn) continue;
        first = std::min(first, op.y);
        if (op.y >= last) last_dot = &o;
        last = std::max(last, op.y);
        any = true;
      }
      if (!any) continue;
      const float tail = it.y + it.h - design_last;
      float bottom = last + tail;
      if (last_dot && tail > last_dot->item->h && !last_dot->entry.empty()) {
        float foot = bottom;
        for (const Work& o : work_) {
          const ItemPlace& op = (*at_)[size_t(o.index)];
          if (o.item->kind != ItemKind::Furniture && op.drawn && o.entry == last_dot->entry)
            foot = std::max(foot, op.box.y + op.box.h);
        }
        if (foot > bottom + kTimelineSlack) bottom = foot;
      }
      if (it.follow_past > 0)
        if (const float foot = entry_foot(it.group, last); foot > bottom + it.follow_past)
          bottom = foot;
      ItemPlace& p = (*at_)[size_t(w.index)];
      p.drawn = true;
      p.x = it.x;
      p.y = first - (design_first - it.y);
      p.box = RectF{p.x, p.y, it.w, bottom - p.y};
    }
  }

  // ---- report ----

  void report_text(const Work& w) {
    const DrawItem& it = *w.item;
    if (it.kind == ItemKind::LevelIndicator || it.kind == ItemKind::HobbyIcons ||
        it.kind == ItemKind::Furniture)
      return;
    const ItemPlace& p = (*at_)[size_t(w.index)];
    float share = share_of(p.font, w.font);
    auto o = outcomes_.find(w.index);
    FitEntry e;
    e.label = it.kind == ItemKind::Label;
    e.share = share;
    if (o != outcomes_.end()) {
      e.action = FitAction::Cut;
      e.lines_drawn = o->second.lines_drawn;
    } else if (share < 0.999f && it.kind != ItemKind::LevelPercent) {
      e.action = FitAction::Shrunk;
    } else {
      return;
    }
    add(e, w);
  }

  void report_moved(const Work& w) {
    const DrawItem& it = *w.item;
    if (it.kind == ItemKind::Label || it.kind == ItemKind::Furniture) return;
    for (TextField f : {it.field, it.field2}) {
      if (!f || field_text(cv_, f).empty()) continue;
      std::string name(record_name(f));
      if (std::find(out_.report.moved.begin(), out_.report.moved.end(), name) ==
          out_.report.moved.end())
        out_.report.moved.push_back(std::move(name));
    }
  }

  void add(FitEntry e, const Work& w) {
    const DrawItem& it = *w.item;
    std::vector<std::string> names;
    if (e.label) names.push_back(std::string(it.text));
    if (!e.label && it.field && !field_text(cv_, it.field).empty())
      names.emplace_back(record_name(it.field));
    if (!e.label && it.field2 && !field_text(cv_, it.field2).empty())
      names.emplace_back(record_name(it.field2));
    if (!e.label && names.empty() && it.level) names.emplace_back(record_name(it.level));
    for (std::string& n : names) {
      bool known = false;
      for (FitEntry& f : out_.report.fitted)
        if (f.field == n && f.label == e.label) known = true;
      if (known) continue;
      e.field = std::move(n);
      out_.report.fitted.push_back(e);
    }
  }

 public:
  void report_left_out() {
    for (int i : out_.left_out) {
      FitEntry e;
      e.action = FitAction::LeftOut;
      e.label = work_[size_t(i)].item->kind == ItemKind::Label;
      add(e, work_[size_t(i)]);
    }
  }
  PageLayout take() { return std::move(out_); }
  void finish() {
    at_ = &out_.places;
    for (const Work& w : work_)
      if (w.present && out_.places[size_t(w.index)].drawn) report_text(w);
    if (!out_.next_places.empty()) {
      at_ = &out_.next_places;
      for (const Work& w : work_)
        if (w.present && out_.next_places[size_t(w.index)].drawn) {
          report_text(w);
          report_moved(w);
        }
      at_ = &out_.places;
    }
    report_left_out();
  }
  void lay_out() {
    for (Work& w : work_)
      if (w.column < 0 && w.present && w.item->kind != ItemKind::HobbyIcons) place_fixed(w);
    for (Work& w : work_)
      if (w.item->kind == ItemKind::HobbyIcons) out_.places[size_t(w.index)].drawn = true;
    for (int c = 0; c < int(columns_.size()); ++c) run_column(c);
    at_ = &out_.places;
    place_furniture();
    lay_out_continuation();
    if (!out_.next_places.empty()) {
      at_ = &out_.next_places;
      place_furniture();
      at_ = &out_.places;
    }
  }

 private:
  Canvas& canvas_;
  const CvRecord& cv_;
  int tamplate_;
  std::span<const DrawItem> layout_;
  std::span<const FlowColumn> columns_;
  // Per layout item: its lines for the sample CV.
  std::shared_ptr<const std::vector<int>> sample_lines_;
  BrokenTexts broken_;
  std::vector<Work> work_;
  std::map<int, Outcome> outcomes_;
  PageLayout out_;
  // The page whose places furniture and the report read.
  std::vector<ItemPlace>* at_ = &out_.places;
  std::vector<Continued> continued_;
  bool fill_cut_ = false;  // the last fill cut a text at a line
  std::string split_entry_;  // the entry it cut
};

}  // namespace

const std::vector<ItemPlace>& PageLayout::places_of(int page) const {
  static const std::vector<ItemPlace> kNone;
  if (page != 2) return places;
  return next_places.empty() ? kNone : next_places;
}

PageLayout lay_out_page(Canvas& canvas, const CvRecord& cv, int tamplate,
                        const PageImages* images) {
  Layouter l(canvas, cv, clamp_template(tamplate), images);
  l.lay_out();
  l.finish();
  PageLayout page = l.take();
  page.report.pages = page.page_count();
  add_hidden_fields(page.report, cv, tamplate);
  return page;
}

}  // namespace resumaro
