// Texts laid out ahead on other threads (SurfaceGraphics::lay_out_texts_ahead): each thread
// draws its share of the items on a canvas of its own whose text calls are those of SdlGraphics
// (the same shaping, wrapping and rendering, with the fonts of SdlGraphics) and which keeps what
// they measured and rendered. The surfaces become textures on the drawing thread.
//
// The items are shared out by font (text_ahead_plan.h), so that a glyph is loaded and hinted by
// one thread only.
#include <algorithm>
#include <unordered_map>

#include "base/cores.h"
#include "platform/sdl/sdl_graphics_impl.h"
#include "text/text_ahead_plan.h"
#include "text/text_wrap.h"

namespace resumaro {

namespace {

// A page has a handful of fonts, and one or two of them carry most of its text.
constexpr int kMaxAheadThreads = 3;

class AheadCanvas final : public Canvas {
 public:
  AheadCanvas(std::shared_ptr<SharedFonts> fonts, SdlGraphics::AheadFindings& out)
      : shaper_(std::move(fonts)), out_(out) {}
  void use_copy(FontId font, int copy) { shaper_.use_copy(font, copy); }

  void draw_text(float, float, std::string_view text, const TextStyle& style) override {
    // As SdlGraphics::draw_text breaks it, each line rendered once per font and colour.
    if (text.empty()) return;
    if (style.wrap_width <= 0) {
      line(text, style);
      return;
    }
    auto lines = wrap_lines(text, style.wrap_width,
                            [&](std::string_view s) { return text_width(style.font, s); });
    for (const std::string& l : lines) line(l, style);
  }
  float text_width(FontId font, std::string_view text) override {
    if (text.empty()) return 0;
    std::string key = key_of(font, text);
    auto it = widths_.find(key);
    if (it != widths_.end()) return it->second;
    float w = float(shaper_.width(font, text));
    widths_.emplace(std::move(key), w);
    out_.widths.push_back({font, std::string(text), w});
    return w;
  }
  float line_height(FontId font) override { return float(shaper_.line_height(font)); }
  void draw_image(const Image&, const ImageDraw&) override {}
  void draw_line(float, float, float, float, float, Color, float) override {}
  void fill_rect(const RectF&, Color, float) override {}
  void clear(Color) override {}

 private:
  static std::string key_of(FontId font, std::string_view text) {
    std::string key(1, char(uint8_t(font)));
    key += text;
    return key;
  }

  void line(std::string_view l, const TextStyle& style) {
    if (l.empty()) return;
    text_width(style.font, l);  // a drawn line is aligned by its width
    std::string key = key_of(style.font, l);
    key += char(style.color.r);
    key += char(style.color.g);
    key += char(style.color.b);
    if (!rendered_.emplace(std::move(key), true).second) return;
    int top = 0;
    SDL_Surface* s = shaper_.render(style.font, l, style.color, top);
    if (s) out_.lines.push_back({style.font, std::string(l), style.color, s, top});
  }

  TextShaper shaper_;
  SdlGraphics::AheadFindings& out_;
  std::unordered_map<std::string, float> widths_;
  std::unordered_map<std::string, bool> rendered_;
};

}  // namespace

void SdlGraphics::lay_out_texts_ahead(std::vector<TextAheadItem> items,
                                      std::function<void(Canvas&, int)> lay_out) {
  activity_.note_new();
  join_texts_ahead();
  const int threads = std::min(usable_cores() - 1, kMaxAheadThreads);
  if (threads < 1 || !lay_out) return;
  std::vector<AheadShare> shares = share_out_texts(items, threads);
  if (shares.empty()) return;
  ahead_lay_out_ = std::move(lay_out);
  ahead_findings_.assign(shares.size(), AheadFindings{});
  for (size_t t = 0; t < shares.size(); ++t)
    ahead_threads_.emplace_back([this, t, share = std::move(shares[t]), fonts = shaper_->fonts()] {
      AheadCanvas canvas(fonts, ahead_findings_[t]);
      if (share.copy > 0) canvas.use_copy(share.font, share.copy);
      for (int i : share.items) ahead_lay_out_(canvas, i);
    });
}

void SdlGraphics::join_texts_ahead() {
  if (ahead_threads_.empty()) return;
  for (std::thread& t : ahead_threads_) t.join();
  ahead_threads_.clear();
  ahead_lay_out_ = nullptr;
  for (AheadFindings& found : ahead_findings_) {
    for (AheadWidth& w : found.widths)
      if (width_cache_.size() < kMaxCachedWidths)
        width_cache_.emplace(TextKey{w.font, std::move(w.text), Color{}}, w.width);
    // Kept as they are until drawn (a texture is a copy: both at once would double them).
    for (AheadLine& l : found.lines) {
      TextKey key{l.font, std::move(l.text), l.color};
      if (text_cache_.count(key) || ahead_lines_.count(key))
        SDL_FreeSurface(l.surface);
      else
        ahead_lines_.emplace(std::move(key), std::make_pair(l.surface, l.top));
    }
  }
  ahead_findings_.clear();
}

}  // namespace resumaro
