#include "render/reading_order.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "render/template_layouts.h"
#include "render/template_number.h"

namespace resumaro {

namespace {

// ---- how each template reads ----
// The sidebar is the band of the page from x0 to x1 (table units; none when x1 <= x0), read
// before the main column or after it. `headings_beside`: the section headings stand in a band
// to the left of their panels, on the panel's first line (not above it).
struct ReadingPlan {
  float side_x0 = 0, side_x1 = 0;
  bool side_first = true;
  bool headings_beside = false;
};
constexpr std::array<ReadingPlan, kTemplateCount> kPlans = {{
    {0, 0, true, true},           // 1: one column, top-down; ABOUT ME beside its text
    {0, 0, true, true},           // 2: headings in the left band beside their panels
    {0, 920, true, false},        // 3: details and skills on the left, then the main column
    {1620, 2480, false, false},   // 4: main column on the left, then the sidebar on the right
    {0, 920, true, false},        // 5
    {0, 880, true, false},        // 6
    {0, 960, true, false},        // 7
    {0, 890, true, false},        // 8
    {0, 870, true, false},        // 9
    {},                           // 10: rows of panels, each row left to right
}};

// Texts whose tops lie this close read as one row, left to right.
constexpr float kRowSlack = 25;
// A heading heads the panel that starts at most this far below it (as the layout decides).
constexpr float kHeadingAbove = 200;
constexpr float kHeadingLeft = 150;
// A heading beside its panel stands at most this far above the panel's top.
constexpr float kHeadingBesideAbove = 60;

bool is_text(ItemKind kind) {
  return kind != ItemKind::Furniture && kind != ItemKind::LevelIndicator &&
         kind != ItemKind::HobbyIcons;
}

// Headings that always draw are headings all the same.
bool is_heading(const DrawItem& item) {
  return item.kind == ItemKind::Label && !item.owner && !item.for_gender &&
         (is_section_heading(item.text) || std::string_view(item.text) == "PERSONAL SKILLS");
}

// Where a field stands in its entry: title, place, date range, description.
int rank_in_entry(std::string_view name) {
  static constexpr std::pair<std::string_view, int> kRanks[] = {
      {"EX_Position_", 0}, {"EX_Place_", 1},       {"EX_Date_", 2},  {"EX_Achievement_", 3},
      {"ED_Degree_", 0},   {"ED_University_", 1},  {"ED_Date_", 2},  {"ED_Specialization_", 3},
      {"R_Name_", 0},      {"R_Position_", 1},     {"R_Phone_", 2},  {"R_Mail_", 3},
      {"S_Skill_", 0},     {"SK0", 1},
  };
  for (const auto& [prefix, rank] : kRanks)
    if (name.starts_with(prefix)) return rank;
  return 0;
}

// One group of texts read together: an entry, a caption with its value, a heading, a text alone.
struct Group {
  std::string key;
  std::vector<int> items;
  bool heading = false;
  bool entry = false;  // a numbered entry: a list item
  int column = -1;     // the panel it flows in (or that a heading heads), -1: none
  float x = 0, y = 0;  // its table x (leftmost), placed top
  float table_y = 0;
  int heading_of = -1;  // the group of the heading it stands under (within its panel)
};

// Sorts by rows: tops within kRowSlack of the row's first are one row, read left to right.
template <class T, class Y, class X>
void sort_in_rows(std::vector<T>& v, Y y_of, X x_of) {
  std::stable_sort(v.begin(), v.end(), [&](const T& a, const T& b) { return y_of(a) < y_of(b); });
  for (size_t i = 0; i < v.size();) {
    size_t j = i + 1;
    while (j < v.size() && y_of(v[j]) - y_of(v[i]) < kRowSlack) ++j;
    std::stable_sort(v.begin() + long(i), v.begin() + long(j),
                     [&](const T& a, const T& b) { return x_of(a) < x_of(b); });
    i = j;
  }
}

class Reader {
 public:
  Reader(int tamplate, const std::vector<ItemPlace>& places)
      : items_(template_layout(tamplate)),
        columns_(flow_columns(tamplate)),
        plan_(kPlans[size_t(clamp_template(tamplate) - 1)]),
        places_(places) {}

  std::vector<ReadingBlock> read() {
    group();
    std::vector<ReadingBlock> out;
    // The name (with its caption), then the specialty.
    const std::pair<const char*, StructureTag> kTitle[] = {
        {"=P_Name", StructureTag::Heading1}, {"=P_Specialty", StructureTag::Paragraph}};
    for (const auto& [key, tag] : kTitle)
      if (Group* g = find(key)) {
        // A caption ("Name") reads before the name, outside its heading.
        std::vector<int> caption, text;
        for (int i : g->items) (items_[size_t(i)].owner ? caption : text).push_back(i);
        if (!caption.empty() && tag == StructureTag::Heading1)
          out.push_back({StructureTag::Paragraph, std::move(caption)});
        else
          text.insert(text.begin(), caption.begin(), caption.end());
        if (!text.empty()) out.push_back({tag, std::move(text)});
        g->items.clear();
      }
    for (bool side : {plan_.side_first, !plan_.side_first}) read_side(side, out);
    return out;
  }

 private:
  struct Unit {
    int column = -1;  // a panel, or
    int group = -1;   // a group outside every panel
    float x = 0, y = 0;
  };

  Group* find(const std::string& key) {
    for (Group& g : groups_)
      if (g.key == key && !g.items.empty()) return &g;
    return nullptr;
  }

  const ItemPlace& place(int i) const { return places_[size_t(i)]; }

  void group() {
    for (int i = 0; i < int(items_.size()) && i < int(places_.size()); ++i) {
      const DrawItem& it = items_[size_t(i)];
      if (!place(i).drawn || !is_text(it.kind)) continue;
      std::string_view name = it.field ? record_name(it.field) : record_name(it.level);
      std::string_view owner = it.owner ? record_name(it.owner) : std::string_view();
      std::string_view own = owner.empty() ? name : owner;
      std::string key = entry_key(own);
      const bool entry = !key.empty();
      const bool heading = is_heading(it);
      if (key.empty() && !own.empty()) key = std::string(1, '=').append(own);
      if (key.empty()) key = std::string(1, '#').append(std::to_string(i));
      Group* g = nullptr;
      for (Group& o : groups_)
        if (o.key == key) g = &o;
      if (!g) {
        groups_.emplace_back();
        g = &groups_.back();
        g->key = key;
        g->entry = entry;
        g->heading = heading;
        g->x = it.x;
        g->y = place(i).y;
        g->table_y = it.y;
      }
      g->items.push_back(i);
      g->x = std::min(g->x, it.x);
      g->y = std::min(g->y, place(i).y);
      g->table_y = std::min(g->table_y, it.y);
    }
    pair_levels();
    for (Group& g : groups_) {
      // In its entry's order; a caption and its colon before the value, left to right.
      std::stable_sort(g.items.begin(), g.items.end(), [&](int a, int b) {
        auto order = [&](int i) {
          const DrawItem& it = items_[size_t(i)];
          std::string_view name = record_name(it.owner ? it.owner : it.field);
          if (name.empty()) name = record_name(it.level);
          return std::make_tuple(rank_in_entry(name), it.owner ? 0 : 1,
                                 it.kind == ItemKind::LevelPercent ? 1 : 0, place(i).y, it.x);
        };
        return order(a) < order(b);
      });
      if (g.items.empty()) continue;
      const DrawItem& first = items_[size_t(g.items.front())];
      g.column = column_at(first.x, first.y);
      if (g.column < 0 && g.heading) {
        g.column = column_headed(first);
        // A heading beside its panel heads all of it, though the panel's first line stands
        // a little higher.
        if (g.column >= 0) g.y = std::min(g.y, columns_[size_t(g.column)].y0);
      }
    }
  }

  // A personal skill's percentage reads with its name: the label that names the level's field
  // ("Creativity", "CREATIVE" for SK_Creative), the nearest where two do.
  void pair_levels() {
    auto letters = [](std::string_view s) {
      std::string out;
      for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && out.size() < 6)
          out += char(std::tolower(static_cast<unsigned char>(c)));
      return out;
    };
    auto lone = [&](const Group& g, ItemKind kind) {
      return !g.entry && !g.heading && g.items.size() == 1 &&
             items_[size_t(g.items[0])].kind == kind && !items_[size_t(g.items[0])].owner;
    };
    for (Group& level : groups_) {
      if (!lone(level, ItemKind::LevelPercent)) continue;
      const DrawItem& pct = items_[size_t(level.items[0])];
      std::string_view field = record_name(pct.level);
      if (!field.starts_with("SK_")) continue;
      const std::string want = letters(field.substr(3));
      int best = -1;
      float best_d = 0;
      for (int g = 0; g < int(groups_.size()); ++g) {
        const Group& name = groups_[size_t(g)];
        if (!lone(name, ItemKind::Label) || letters(items_[size_t(name.items[0])].text) != want)
          continue;
        const float d = std::abs(name.x - level.x) + std::abs(name.y - level.y);
        if (best < 0 || d < best_d) best = g, best_d = d;
      }
      if (best < 0) continue;
      Group& name = groups_[size_t(best)];
      name.items.push_back(level.items[0]);
      name.y = std::min(name.y, level.y);
      name.table_y = std::min(name.table_y, level.table_y);
      level.items.clear();
    }
  }

  int column_at(float x, float y) const {
    for (int c = 0; c < int(columns_.size()); ++c) {
      const FlowColumn& col = columns_[size_t(c)];
      if (x >= col.x0 && x <= col.x1 && y >= col.y0 && y < col.y1) return c;
    }
    return -1;
  }

  // The panel a heading outside every panel heads: the nearest below it (or beside it, where
  // the template sets its headings beside their panels), or -1.
  int column_headed(const DrawItem& h) const {
    int best = -1;
    float best_gap = 0;
    for (int c = 0; c < int(columns_.size()); ++c) {
      const FlowColumn& col = columns_[size_t(c)];
      const bool above = h.x >= col.x0 - kHeadingLeft && h.x <= col.x1 && h.y <= col.y0 &&
                         col.y0 - h.y <= kHeadingAbove;
      const bool beside = plan_.headings_beside && h.x < col.x0 &&
                          h.y >= col.y0 - kHeadingBesideAbove && h.y < col.y1;
      if (!above && !beside) continue;
      const float gap = std::abs(col.y0 - h.y);
      if (best < 0 || gap < best_gap) best = c, best_gap = gap;
    }
    return best;
  }

  bool on_side(float x0, float x1) const {
    return plan_.side_x1 > plan_.side_x0 && x0 >= plan_.side_x0 && x1 <= plan_.side_x1;
  }

  void read_side(bool side, std::vector<ReadingBlock>& out) {
    std::vector<Unit> units;
    for (int c = 0; c < int(columns_.size()); ++c) {
      const FlowColumn& col = columns_[size_t(c)];
      if (on_side(col.x0, col.x1) == side) units.push_back({c, -1, col.x0, col.y0});
    }
    for (int g = 0; g < int(groups_.size()); ++g) {
      const Group& gr = groups_[size_t(g)];
      if (gr.items.empty() || gr.column >= 0 || on_side(gr.x, gr.x) != side) continue;
      units.push_back({-1, g, gr.x, gr.table_y});
    }
    sort_in_rows(units, [](const Unit& u) { return u.y; }, [](const Unit& u) { return u.x; });
    for (const Unit& u : units) {
      if (u.group >= 0) {
        emit(groups_[size_t(u.group)], out);
        continue;
      }
      read_column(u.column, out);
    }
  }

  // A panel: what stands above its first heading, then each row of headings; a row of
  // headings over one set of entries (a table's column heads) reads whole before them.
  void read_column(int column, std::vector<ReadingBlock>& out) {
    std::vector<int> heads, others;
    for (int g = 0; g < int(groups_.size()); ++g) {
      const Group& gr = groups_[size_t(g)];
      if (gr.items.empty() || gr.column != column) continue;
      (gr.heading ? heads : others).push_back(g);
    }
    auto y_of = [&](int g) { return groups_[size_t(g)].y; };
    auto x_of = [&](int g) { return groups_[size_t(g)].x; };
    sort_in_rows(heads, y_of, x_of);
    sort_in_rows(others, y_of, x_of);
    // Each text under the nearest heading above it: of the lowest row above, the nearest in x.
    std::map<int, std::vector<int>> under;
    std::vector<int> before;
    for (int g : others) {
      const Group& gr = groups_[size_t(g)];
      int best = -1;
      for (int h : heads) {
        const Group& hd = groups_[size_t(h)];
        if (hd.y > gr.y + kRowSlack) continue;
        if (best < 0 || hd.y > groups_[size_t(best)].y + kRowSlack ||
            (std::abs(hd.y - groups_[size_t(best)].y) < kRowSlack &&
             std::abs(hd.x - gr.x) < std::abs(groups_[size_t(best)].x - gr.x)))
          best = h;
      }
      (best < 0 ? before : under[best]).push_back(g);
    }
    for (int g : before) emit(groups_[size_t(g)], out);
    for (size_t i = 0; i < heads.size();) {
      size_t j = i + 1;
      while (j < heads.size() && y_of(heads[j]) - y_of(heads[i]) < kRowSlack) ++j;
      int with_entries = 0;
      for (size_t k = i; k < j; ++k) with_entries += under.count(heads[k]) ? 1 : 0;
      if (with_entries <= 1) {
        for (size_t k = i; k < j; ++k) emit(groups_[size_t(heads[k])], out);
        for (size_t k = i; k < j; ++k)
          for (int g : under[heads[k]]) emit(groups_[size_t(g)], out);
      } else {
        for (size_t k = i; k < j; ++k) {
          emit(groups_[size_t(heads[k])], out);
          for (int g : under[heads[k]]) emit(groups_[size_t(g)], out);
        }
      }
      i = j;
    }
  }

  void emit(Group& g, std::vector<ReadingBlock>& out) {
    if (g.items.empty()) return;
    const StructureTag tag = g.heading ? StructureTag::Heading2
                             : g.entry ? StructureTag::ListItem
                                       : StructureTag::Paragraph;
    out.push_back({tag, std::move(g.items)});
    g.items.clear();
  }

  std::span<const DrawItem> items_;
  std::span<const FlowColumn> columns_;
  ReadingPlan plan_;
  const std::vector<ItemPlace>& places_;
  std::vector<Group> groups_;
};

}  // namespace

std::vector<ReadingBlock> reading_order(int tamplate, const PageLayout& page, int page_number) {
  return Reader(tamplate, page.places_of(page_number)).read();
}

}  // namespace resumaro
