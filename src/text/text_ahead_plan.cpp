#include "text/text_ahead_plan.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <unordered_set>

#include "text/font_table.h"
#include "text/utf8_text.h"

namespace resumaro {

namespace {

// Rough costs, in microseconds, as measured on the templates' pages: a glyph that a font meets for
// the first time (loaded, hinted and drawn: more for a larger font), and a byte of text measured
// and drawn with its glyphs loaded (a wrapped text is measured again at every word).
constexpr double kGlyphCost = 18, kGlyphCostPerPixel = 1.5, kByteCost = 5;

// Items of one font, or a part of them.
struct FontPart {
  FontId font;
  std::vector<int> items;
  double cost = 0;
};

// What laying out `items` (all in one font) costs.
double cost_of(const std::vector<TextAheadItem>& all, const std::vector<int>& items) {
  if (items.empty()) return 0;
  // Distinct code points, each keyed by its UTF-8 bytes (those of one byte in a table: a long
  // text is mostly ASCII, and is counted without hashing every character).
  std::array<bool, 256> single{};
  size_t singles = 0;
  std::unordered_set<std::string_view> glyphs;
  size_t bytes = 0;
  for (int i : items) {
    const std::string_view t = all[size_t(i)].text;
    bytes += t.size();
    for (size_t k = 0, next = 0; k < t.size(); k = next) {
      next = next_boundary(t, k);
      if (next == k + 1) {
        bool& seen = single[uint8_t(t[k])];
        singles += !seen;
        seen = true;
      } else {
        glyphs.insert(t.substr(k, next - k));
      }
    }
  }
  const double px = font_spec(all[size_t(items[0])].font).pixel_size;
  return double(singles + glyphs.size()) * (kGlyphCost + kGlyphCostPerPixel * px) +
         double(bytes) * kByteCost;
}

// `group` split into `parts` parts of about equal text, largest items first.
std::vector<FontPart> split(const std::vector<TextAheadItem>& all, const FontPart& group,
                            int parts) {
  std::vector<int> order = group.items;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return all[size_t(a)].text.size() > all[size_t(b)].text.size();
  });
  std::vector<FontPart> out(size_t(parts), FontPart{group.font, {}, 0});
  std::vector<size_t> bytes(size_t(parts), 0);
  for (int i : order) {
    size_t p = size_t(std::min_element(bytes.begin(), bytes.end()) - bytes.begin());
    out[p].items.push_back(i);
    bytes[p] += all[size_t(i)].text.size();
  }
  for (FontPart& part : out) {
    std::sort(part.items.begin(), part.items.end());
    part.cost = cost_of(all, part.items);
  }
  return out;
}

// Parts onto `threads` threads, largest first onto the least loaded (the parts of one font onto
// different threads, each with its own copy of the font).
std::vector<AheadShare> assign(std::vector<FontPart> parts, int threads) {
  std::stable_sort(parts.begin(), parts.end(),
                   [](const FontPart& a, const FontPart& b) { return a.cost > b.cost; });
  std::vector<AheadShare> shares(static_cast<size_t>(threads));
  std::vector<std::vector<FontId>> fonts(static_cast<size_t>(threads));
  std::map<FontId, int> copies;
  for (FontPart& part : parts) {
    size_t best = shares.size();
    for (size_t t = 0; t < shares.size(); ++t) {
      bool has_font = std::find(fonts[t].begin(), fonts[t].end(), part.font) != fonts[t].end();
      if (!has_font && (best == shares.size() || shares[t].cost < shares[best].cost)) best = t;
    }
    if (best == shares.size()) best = 0;  // more parts of a font than threads: not made
    AheadShare& share = shares[best];
    int copy = copies[part.font]++;
    if (copy > 0) {
      share.font = part.font;
      share.copy = copy;
    }
    fonts[best].push_back(part.font);
    share.items.insert(share.items.end(), part.items.begin(), part.items.end());
    share.cost += part.cost;
  }
  for (AheadShare& share : shares) std::sort(share.items.begin(), share.items.end());
  return shares;
}

}  // namespace

std::vector<AheadShare> share_out_texts(const std::vector<TextAheadItem>& items, int threads) {
  std::map<FontId, FontPart> groups;
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].text.empty()) continue;
    FontPart& g = groups.try_emplace(items[i].font, FontPart{items[i].font, {}, 0}).first->second;
    g.items.push_back(int(i));
  }
  std::vector<FontPart> parts;
  for (auto& [font, g] : groups) {
    g.cost = cost_of(items, g.items);
    parts.push_back(g);
  }
  if (parts.empty() || threads < 1) return {};
  auto costliest = std::max_element(parts.begin(), parts.end(), [](const auto& a, const auto& b) {
    return a.cost < b.cost;
  });
  FontPart heavy = *costliest;
  parts.erase(costliest);
  std::vector<AheadShare> best;
  double best_span = 0;
  const int most = std::min(threads, int(heavy.items.size()));
  for (int k = 1; k <= most; ++k) {
    std::vector<FontPart> all = parts;
    for (FontPart& p : split(items, heavy, k)) all.push_back(std::move(p));
    std::vector<AheadShare> shares = assign(std::move(all), threads);
    double span = 0;
    for (const AheadShare& s : shares) span = std::max(span, s.cost);
    if (best.empty() || span < best_span) {
      best = std::move(shares);
      best_span = span;
    }
  }
  std::erase_if(best, [](const AheadShare& s) { return s.items.empty(); });
  return best;
}

}  // namespace resumaro
