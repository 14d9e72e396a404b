#include "platform/sdl/text_shaper.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <optional>
#include <unordered_map>

#include "platform/sdl/font_files.h"
#include "platform/sdl/font_memory.h"
#include "text/font_chain.h"
#include "text/font_table.h"
#include "text/text_direction.h"

namespace resumaro {

namespace {

// ---- UTF-8 ----

// Decodes `text`; malformed bytes become U+FFFD. Tabs, line breaks and other control characters
// become spaces (they would draw as boxes).
std::vector<char32_t> decode_utf8(std::string_view text) {
  std::vector<char32_t> out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    auto b = uint8_t(text[i]);
    char32_t cp = 0xFFFD;
    size_t len = 1;
    if (b < 0x80) {
      cp = b;
    } else if (b >= 0xC2 && b < 0xF5) {
      len = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      if (i + len <= text.size()) {
        cp = b & (0x7F >> len);
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
          auto c = uint8_t(text[i + k]);
          if ((c & 0xC0) != 0x80) ok = false;
          cp = (cp << 6) | (c & 0x3F);
        }
        bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
        if (!ok || overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
          cp = 0xFFFD;
          len = 1;
        }
      } else {
        len = 1;
      }
    }
    if (cp < 0x20 || cp == 0x7F) cp = ' ';
    out.push_back(cp);
    i += len;
  }
  return out;
}

void append_utf8(std::string& s, char32_t cp) {
  if (cp < 0x80) {
    s += char(cp);
  } else if (cp < 0x800) {
    s += char(0xC0 | (cp >> 6));
    s += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += char(0xE0 | (cp >> 12));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  } else {
    s += char(0xF0 | (cp >> 18));
    s += char(0x80 | ((cp >> 12) & 0x3F));
    s += char(0x80 | ((cp >> 6) & 0x3F));
    s += char(0x80 | (cp & 0x3F));
  }
}

// ---- classes of code points for picking a face ----

// Joiners, variation selectors, emoji modifiers and tags: always drawn with what they follow.
bool is_joiner(char32_t cp) {
  return cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF) || (cp >= 0xE0020 && cp <= 0xE007F) ||
         (cp >= 0xE0100 && cp <= 0xE01EF) || cp == 0x20E3;
}

// Combining marks of the general blocks (a script's own marks live in its block, in its face).
bool is_combining(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x1AB0 && cp <= 0x1AFF) ||
         (cp >= 0x1DC0 && cp <= 0x1DFF) || (cp >= 0x20D0 && cp <= 0x20FF) ||
         (cp >= 0xFE20 && cp <= 0xFE2F);
}

// Spaces, digits and punctuation: they stay in the face of the text around them when it has
// them, so a run of one script is not cut at every space.
bool is_neutral(char32_t cp) {
  if (cp < 0x80) return !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z'));
  return (cp >= 0xA0 && cp <= 0xBF) || cp == 0xD7 || cp == 0xF7 || (cp >= 0x2000 && cp <= 0x206F) ||
         (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF01 && cp <= 0xFF0F);
}

}  // namespace

// One font of a SharedFonts: its first copy opened on first ask, further copies of the same file
// and size when a shaper asks for one (threads that draw the same font at the same time each
// have their own). A copy's glyphs and shaping state are guarded by its `use`.
struct FontCopy {
  TTF_Font* font = nullptr;
  std::mutex use;
};

struct SharedFont {
  static constexpr int kMaxCopies = 4;
  std::once_flag opened;
  // The first copy: null when the file cannot be opened. Metrics, set on opening, are the same
  // in every copy and read without a lock.
  TTF_Font* font() const { return copies[0].font; }
  std::string path;       // the file it was opened from
  bool embolden = false;  // bold drawn by thickening the regular outlines
  int index = 0, pixel_size = 0;
  const char* script = nullptr;

  std::array<FontCopy, kMaxCopies> copies;
  std::atomic<int> count{0};  // copies opened
  std::mutex adding;
};

namespace {

// Opens a font and sets it up for drawing; null on failure.
TTF_Font* open_font(const std::string& path, int px, int index, const char* script,
                    bool embolden) {
  std::unique_lock lock(font_library_mutex());
  TTF_Font* font = open_mapped_font(path, px, index);
  lock.unlock();
  if (!font) return nullptr;
  if (script) TTF_SetFontScriptName(font, script);
  // A face without a bold file is emboldened (a colour bitmap face is left as it is).
  if (embolden) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  return font;
}

}  // namespace

// Copy `copy` of a font (opened now if it is not yet; the first copy if it cannot be), held for
// one measure or draw.
class FontUse {
 public:
  FontUse(SharedFont& f, int copy) {
    copy = std::clamp(copy, 0, SharedFont::kMaxCopies - 1);
    if (copy >= f.count.load(std::memory_order_acquire)) {
      std::lock_guard add(f.adding);
      for (int n = f.count.load(std::memory_order_relaxed); n <= copy; ++n) {
        FontCopy& c = f.copies[size_t(n)];
        c.font = open_font(f.path, f.pixel_size, f.index, f.script, f.embolden);
        if (!c.font) break;
        f.count.store(n + 1, std::memory_order_release);
      }
      copy = std::min(copy, f.count.load(std::memory_order_relaxed) - 1);
    }
    copy_ = &f.copies[size_t(copy)];
    copy_->use.lock();
  }
  ~FontUse() { copy_->use.unlock(); }
  FontUse(const FontUse&) = delete;
  FontUse& operator=(const FontUse&) = delete;
  TTF_Font* font() const { return copy_->font; }

 private:
  FontCopy* copy_;
};

class SharedFonts {
 public:
  explicit SharedFonts(std::string dir) : dir_(std::move(dir)) {}
  ~SharedFonts() {
    std::lock_guard lock(font_library_mutex());
    for (auto& [key, f] : fonts_)
      for (int i = 0; i < f->count.load(); ++i) TTF_CloseFont(f->copies[size_t(i)].font);
  }
  SharedFonts(const SharedFonts&) = delete;
  SharedFonts& operator=(const SharedFonts&) = delete;

  const std::string& dir() const { return dir_; }

  // Chain row `row` in that weight at `px` pixels; the first to ask opens it, others asking
  // meanwhile wait for it.
  SharedFont& get(size_t row, bool bold, int px) {
    SharedFont* f;
    {
      std::lock_guard lock(map_);
      std::unique_ptr<SharedFont>& slot = fonts_[font_key(row, bold, px)];
      if (!slot) slot = std::make_unique<SharedFont>();
      f = slot.get();
    }
    std::call_once(f->opened, [&] { open(*f, row, bold, px); });
    return *f;
  }

  size_t open_count() {
    std::lock_guard lock(map_);
    return size_t(std::count_if(fonts_.begin(), fonts_.end(),
                                [](const auto& kv) { return kv.second->font() != nullptr; }));
  }

  static uint64_t font_key(size_t row, bool bold, int px) {
    return (uint64_t(row) << 40) | (uint64_t(bold) << 32) | uint32_t(px);
  }

 private:
  void open(SharedFont& slot, size_t row, bool bold, int px) {
    const ChainFace& face = kFontChain[row];
    std::string unused;
    std::optional<FontFile> file =
        find_font_file(dir_, bold && face.bold ? face.bold : face.regular, face.index, unused);
    bool embolden = bold && !face.bold && !face.colour;
    TTF_Font* font = file ? open_font(file->path, px, file->index, face.script, embolden) : nullptr;
    if (!font && bold && face.bold) {
      // No bold file: the regular one, emboldened.
      file = find_font_file(dir_, face.regular, face.index, unused);
      embolden = true;
      font = file ? open_font(file->path, px, file->index, face.script, embolden) : nullptr;
    }
    if (!font) return;
    slot.path = std::move(file->path);
    slot.embolden = embolden;
    slot.index = file->index;
    slot.pixel_size = px;
    slot.script = face.script;
    slot.copies[0].font = font;
    slot.count.store(1, std::memory_order_release);
  }

  std::string dir_;
  std::mutex map_;
  std::unordered_map<uint64_t, std::unique_ptr<SharedFont>> fonts_;
};

struct TextShaper::Impl {
  explicit Impl(std::shared_ptr<SharedFonts> f) : fonts(std::move(f)) {}

  std::shared_ptr<SharedFonts> fonts;
  // This shaper's fonts so far, by SharedFonts::font_key (null: cannot be opened).
  std::unordered_map<uint64_t, SharedFont*> mine;
  // Copies other than the first this shaper draws with, by (bold, pixel size): see use_copy.
  std::unordered_map<uint32_t, int> copies;
  static uint32_t copy_key(bool bold, int px) { return (uint32_t(bold) << 16) | uint32_t(px); }
  int copy_of(bool bold, int px) const {
    auto it = copies.find(copy_key(bold, px));
    return it == copies.end() ? 0 : it->second;
  }
  // key: (code point, bold) -> chain row or -1
  std::unordered_map<uint64_t, int> coverage;
  std::vector<bool> row_broken = std::vector<bool>(kFontChainSize, false);
  // Per (row, bold): the first font opened of that face, whatever its size; glyph coverage does
  // not depend on the size, so it answers coverage questions for every size.
  std::vector<SharedFont*> probes = std::vector<SharedFont*>(kFontChainSize * 2, nullptr);

  SharedFont* font(size_t row, bool bold, int px) {
    if (row_broken[row]) return nullptr;
    auto [it, fresh] = mine.try_emplace(SharedFonts::font_key(row, bold, px), nullptr);
    if (!fresh) return it->second;
    SharedFont& f = fonts->get(row, bold, px);
    if (!f.font()) {
      // A missing fallback face leaves the chain; the main face was checked at start-up.
      if (row != 0) row_broken[row] = true;
      return nullptr;
    }
    it->second = &f;
    if (!probes[row * 2 + bold]) probes[row * 2 + bold] = &f;
    return &f;
  }

  bool provides(size_t row, bool bold, int px, char32_t cp) {
    SharedFont* f = probes[row * 2 + bold];
    if (!f) f = font(row, bold, px);
    if (!f) return false;
    FontUse use(*f, 0);  // a quick look: any copy will do
    return TTF_GlyphIsProvided32(use.font(), Uint32(cp));
  }

  int first_provider(bool bold, int px, char32_t cp) {
    uint64_t key = (uint64_t(cp) << 1) | uint64_t(bold);
    auto it = coverage.find(key);
    if (it != coverage.end()) return it->second;
    int found = -1;
    for (size_t row = 0; row < kFontChainSize; ++row)
      if (provides(row, bold, px, cp)) {
        found = int(row);
        break;
      }
    coverage.emplace(key, found);
    return found;
  }

  // Scale of a colour face's fixed-size glyphs to the line of the main face. (A font's metrics
  // are set when it opens: they are read without its lock.)
  float colour_scale(SharedFont* colour, bool bold, int px) {
    SharedFont* main = font(0, bold, px);
    int a = colour ? TTF_FontAscent(colour->font()) : 0;
    if (!main || a <= 0) return 1;
    return float(TTF_FontAscent(main->font())) / float(a);
  }

  void set_direction(TTF_Font* f, bool rtl) {
    TTF_SetFontDirection(f, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  }

  int run_width(const ShapedRun& run, bool bold, int px) {
    SharedFont* f = font(size_t(run.face), bold, px);
    if (!f) return 0;
    int w = 0, h = 0;
    {
      FontUse use(*f, copy_of(bold, px));
      set_direction(use.font(), run.rtl);
      if (TTF_SizeUTF8(use.font(), run.text.c_str(), &w, &h) != 0) return 0;
    }
    if (kFontChain[run.face].colour) w = int(std::lround(float(w) * colour_scale(f, bold, px)));
    return w;
  }

  // Lines shaped so far, by font and text: a page measures a line for its layout and again to
  // draw it, and the preview lays the same page out again and again.
  static constexpr size_t kMaxShapedLines = 4096;
  std::unordered_map<std::string, ShapedLine> shaped;

  const ShapedLine& shape(FontId id, std::string_view text,
                          BaseDirection base = BaseDirection::Own) {
    std::string key;
    key.reserve(text.size() + 3);
    key += char(uint8_t(size_t(id) & 0xFF));
    key += char(uint8_t(size_t(id) >> 8));
    key += char(base);
    key += text;
    auto it = shaped.find(key);
    if (it != shaped.end()) return it->second;
    if (shaped.size() >= kMaxShapedLines) shaped.clear();
    return shaped.emplace(std::move(key), shape_uncached(id, text, base)).first->second;
  }

  ShapedLine shape_uncached(FontId id, std::string_view text, BaseDirection base_direction) {
    ShapedLine line;
    if (text.empty()) return line;
    const FontSpec& spec = font_spec(id);
    bool bold = spec.face == Typeface::Bold;
    int px = spec.pixel_size;
    std::vector<char32_t> cps = decode_utf8(text);
    size_t n = cps.size();

    // The face of each code point.
    std::vector<int> faces(n, 0);
    bool ascii = std::all_of(cps.begin(), cps.end(), [](char32_t c) { return c < 0x80; });
    if (!ascii) {
      int prev = -1;
      for (size_t i = 0; i < n; ++i) {
        char32_t cp = cps[i];
        int f = -1;
        if (prev >= 0 && is_joiner(cp)) {
          f = prev;
        } else if (prev >= 0 && (is_neutral(cp) || is_combining(cp)) && !kFontChain[prev].colour &&
                   provides(size_t(prev), bold, px, cp)) {
          f = prev;
        } else {
          f = first_provider(bold, px, cp);
          if (f < 0) {
            f = 0;
            ++line.missing;
          }
        }
        faces[i] = f;
        prev = f;
      }
    }

    // Embedding levels of the bidirectional algorithm; the paragraph direction follows the
    // first strong character unless it is given.
    std::vector<FriBidiLevel> levels(n, 0);
    bool may_be_rtl = base_direction == BaseDirection::RightToLeft ||
                      std::any_of(cps.begin(), cps.end(), [](char32_t c) { return c >= 0x590; });
    if (may_be_rtl) {
      std::vector<FriBidiChar> chars(cps.begin(), cps.end());
      std::vector<FriBidiCharType> types(n);
      std::vector<FriBidiBracketType> brackets(n);
      fribidi_get_bidi_types(chars.data(), FriBidiStrIndex(n), types.data());
      fribidi_get_bracket_types(chars.data(), FriBidiStrIndex(n), types.data(), brackets.data());
      FriBidiParType base = base_direction == BaseDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                            : base_direction == BaseDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                           : FRIBIDI_PAR_ON;
      if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), FriBidiStrIndex(n),
                                              &base, levels.data()) == 0)
        std::fill(levels.begin(), levels.end(), FriBidiLevel(0));
    }

    // Runs of one face and one level, in logical order.
    struct Span {
      size_t begin, end;
      int face;
      FriBidiLevel level;
    };
    std::vector<Span> spans;
    for (size_t i = 0; i < n; ++i) {
      if (!spans.empty() && spans.back().face == faces[i] && spans.back().level == levels[i])
        spans.back().end = i + 1;
      else
        spans.push_back({i, i + 1, faces[i], levels[i]});
    }
    // Visual order: from the highest level down to the lowest odd one, reverse every stretch of
    // runs at that level or above.
    FriBidiLevel top = 0, low_odd = 255;
    for (const Span& s : spans) {
      top = std::max(top, s.level);
      if (s.level % 2) low_odd = std::min(low_odd, s.level);
    }
    for (int k = top; k >= int(low_odd) && k > 0; --k) {
      for (size_t i = 0; i < spans.size();) {
        if (spans[i].level < k) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < spans.size() && spans[j].level >= k) ++j;
        std::reverse(spans.begin() + long(i), spans.begin() + long(j));
        i = j;
      }
    }

    int x = 0;
    for (const Span& s : spans) {
      ShapedRun run;
      run.face = s.face;
      run.rtl = s.level % 2 == 1;
      for (size_t i = s.begin; i < s.end; ++i) append_utf8(run.text, cps[i]);
      run.x = x;
      run.width = run_width(run, bold, px);
      x += run.width;
      line.runs.push_back(std::move(run));
    }
    line.width = x;
    return line;
  }
};

BaseDirection base_direction(std::string_view line, bool paragraph_right_to_left) {
  if (starts_right_to_left(line) == paragraph_right_to_left) return BaseDirection::Own;
  return paragraph_right_to_left ? BaseDirection::RightToLeft : BaseDirection::LeftToRight;
}

TextShaper::TextShaper(std::string asset_dir)
    : impl_(std::make_unique<Impl>(std::make_shared<SharedFonts>(std::move(asset_dir)))) {}

TextShaper::TextShaper(std::shared_ptr<SharedFonts> fonts)
    : impl_(std::make_unique<Impl>(std::move(fonts))) {}

TextShaper::~TextShaper() = default;

bool TextShaper::init(std::string& error) {
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start the text renderer: ") + TTF_GetError();
    return false;
  }
  // The main family must be there; every other face of the chain may be missing.
  std::lock_guard lock(font_library_mutex());
  for (const char* name : {kFontChain[0].regular, kFontChain[0].bold}) {
    std::optional<FontFile> file = find_font_file(impl_->fonts->dir(), name, 0, error);
    if (!file) return false;
    TTF_Font* probe = open_mapped_font(file->path, 12, file->index);
    if (!probe) {
      error = "cannot load font file " + file->path + ": " + TTF_GetError();
      return false;
    }
    TTF_CloseFont(probe);
  }
  return true;
}

ShapedLine TextShaper::shape(FontId font, std::string_view line, BaseDirection base) {
  return impl_->shape(font, line, base);
}

int TextShaper::width(FontId font, std::string_view line) { return impl_->shape(font, line).width; }

std::mutex& font_library_mutex() {
  static std::mutex m;
  return m;
}

int TextShaper::line_height(FontId font) {
  const FontSpec& spec = font_spec(font);
  SharedFont* f = impl_->font(0, spec.face == Typeface::Bold, spec.pixel_size);
  return f ? TTF_FontHeight(f->font()) : spec.pixel_size;
}

TextShaper::RunFont TextShaper::run_font(FontId font, int face) {
  const FontSpec& spec = font_spec(font);
  bool bold = spec.face == Typeface::Bold;
  RunFont out;
  if (face < 0 || size_t(face) >= kFontChainSize) return out;
  SharedFont* f = impl_->font(size_t(face), bold, spec.pixel_size);
  if (!f) return out;
  out.path = f->path;
  out.index = f->index;
  out.pixel_size = spec.pixel_size;
  out.embolden = f->embolden;
  out.script = kFontChain[face].script;
  return out;
}

int TextShaper::ascent(FontId font) {
  const FontSpec& spec = font_spec(font);
  SharedFont* f = impl_->font(0, spec.face == Typeface::Bold, spec.pixel_size);
  return f ? TTF_FontAscent(f->font()) : spec.pixel_size;
}

int TextShaper::face_for(FontId font, char32_t cp) {
  const FontSpec& spec = font_spec(font);
  return impl_->first_provider(spec.face == Typeface::Bold, spec.pixel_size, cp);
}

size_t TextShaper::open_fonts() const { return impl_->fonts->open_count(); }

std::shared_ptr<SharedFonts> TextShaper::fonts() const { return impl_->fonts; }

void TextShaper::use_copy(FontId font, int copy) {
  const FontSpec& spec = font_spec(font);
  impl_->copies[Impl::copy_key(spec.face == Typeface::Bold, spec.pixel_size)] = copy;
}

SDL_Surface* TextShaper::render(FontId id, std::string_view text, Color color, int& top,
                                BaseDirection base) {
  top = 0;
  const ShapedLine& line = impl_->shape(id, text, base);
  if (line.runs.empty()) return nullptr;
  const FontSpec& spec = font_spec(id);
  bool bold = spec.face == Typeface::Bold;
  int px = spec.pixel_size;
  SDL_Color fg{color.r, color.g, color.b, 255};

  struct Piece {
    SDL_Surface* surface;
    int x, ascent;
  };
  std::vector<Piece> pieces;
  auto free_pieces = [&] {
    for (Piece& p : pieces) SDL_FreeSurface(p.surface);
  };
  for (const ShapedRun& run : line.runs) {
    SharedFont* f = impl_->font(size_t(run.face), bold, px);
    if (!f) continue;
    SDL_Surface* s;
    {
      FontUse use(*f, impl_->copy_of(bold, px));
      impl_->set_direction(use.font(), run.rtl);
      s = TTF_RenderUTF8_Blended(use.font(), run.text.c_str(), fg);
    }
    if (!s) continue;
    int ascent = TTF_FontAscent(f->font());
    if (kFontChain[run.face].colour) {
      float k = impl_->colour_scale(f, bold, px);
      int w = std::max(1, run.width), h = std::max(1, int(std::lround(float(s->h) * k)));
      // The font library's blended runs are ARGB8888 (named here rather than read from the run's
      // format, which SDL shares between threads).
      SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (scaled && SDL_SoftStretchLinear(s, nullptr, scaled, nullptr) == 0) {
        SDL_FreeSurface(s);
        s = scaled;
      } else if (scaled) {
        SDL_FreeSurface(scaled);
      }
      ascent = int(std::lround(float(ascent) * k));
    }
    pieces.push_back({s, run.x, ascent});
  }
  if (pieces.empty()) return nullptr;
  if (pieces.size() == 1 && line.runs.size() == 1 && line.runs[0].face == 0) {
    // The common case: one run in the main face, drawn as the font library draws it.
    return pieces[0].surface;
  }

  SharedFont* main = impl_->font(0, bold, px);
  int main_ascent = main ? TTF_FontAscent(main->font()) : 0;
  int baseline = main_ascent, bottom = main ? TTF_FontHeight(main->font()) : 0;
  for (const Piece& p : pieces) baseline = std::max(baseline, p.ascent);
  for (const Piece& p : pieces) bottom = std::max(bottom, baseline - p.ascent + p.surface->h);
  int width = std::max(1, line.width);
  SDL_Surface* out =
      SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, bottom), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) {
    free_pieces();
    return nullptr;
  }
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, fg.r, fg.g, fg.b, 0));
  for (Piece& p : pieces) {
    // Copied, not blended: blending onto the transparent line would darken the glyph edges.
    SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
    SDL_Rect dst{p.x, baseline - p.ascent, p.surface->w, p.surface->h};
    SDL_BlitSurface(p.surface, nullptr, out, &dst);
  }
  free_pieces();
  top = main_ascent - baseline;
  return out;
}

}  // namespace resumaro
