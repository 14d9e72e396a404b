#include "platform/pdf/pdf_page.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <optional>
#include <tuple>
#include <vector>

#include "base/asset_table.h"
#include "platform/pdf/pdf_art.h"
#include "platform/pdf/pdf_pixels.h"
#include "platform/sdl/font_files.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/text_shaper.h"
#include "text/font_chain.h"
#include "text/text_direction.h"
#include "text/text_wrap.h"
#include "text/utf8_text.h"

namespace resumaro {

namespace {

// Points per page unit: the page is 300 units to the inch.
constexpr double kUnit = 72.0 / 300.0;
// Beyond these a page's drawing is lost anyway, and cairo's fixed-point coordinates overflow.
constexpr double kMaxOffset = 1e6;  // page units
constexpr double kMaxScale = 1e4;   // page units per image unit

bool within(double v, double limit) { return std::isfinite(v) && std::abs(v) <= limit; }

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

const cairo_user_data_key_t kFaceKey{};

// One font library for the process, never closed: cairo may keep a face (and drop it) after the
// page that made it is gone. The lock guards opening and closing faces, which the library does
// not allow from two threads at once.
std::mutex& library_lock() {
  static std::mutex lock;
  return lock;
}
FT_Library library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    return FT_Init_FreeType(&l) == 0 ? l : nullptr;
  }();
  return lib;
}

FT_Face open_face(const std::string& path, int index) {
  std::lock_guard<std::mutex> hold(library_lock());
  FT_Face face = nullptr;
  if (!library() || FT_New_Face(library(), path.c_str(), index, &face) != 0) return nullptr;
  return face;
}

void done_face(void* face) {
  std::lock_guard<std::mutex> hold(library_lock());
  FT_Done_Face(static_cast<FT_Face>(face));
}

void set_colour(cairo_t* cr, Color c, float alpha) {
  cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                        std::clamp(double(alpha), 0.0, 1.0));
}

class PdfCanvas final : public Canvas, public PdfPage {
 public:
  PdfCanvas(PageSource& graphics) : graphics_(graphics) {}

  ~PdfCanvas() override {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    for (auto& [key, s] : pictures_) cairo_surface_destroy(s);
    for (auto& [key, a] : art_)
      if (a) cairo_surface_destroy(a);
    for (auto& [key, r] : colour_runs_)
      if (r.surface) cairo_surface_destroy(r.surface);
    for (auto& [key, f] : colour_fonts_)
      if (f) TTF_CloseFont(f);
    for (auto& [key, f] : shapers_) {
      if (f.hb) hb_font_destroy(f.hb);
      if (f.face) done_face(f.face);
    }
    for (auto& [key, f] : faces_)
      if (f) cairo_font_face_destroy(f);
  }

  bool start(const std::string& title, std::string& error) {
    if (!library()) {
      error = "cannot start the font library for the PDF";
      return false;
    }
    surface_ = cairo_pdf_surface_create_for_stream(append_bytes, &bytes_, kA4WidthPt, kA4HeightPt);
    // cairo refuses a title that is not UTF-8, and with it the whole document.
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE,
                                   single_line_text(title).c_str());
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "Resumaro");
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, kUnit, kUnit);
    // The root of the structure tree, around every page.
    cairo_tag_begin(cr_, kDocumentTag, "");
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
      error = std::string("cannot start the PDF: ") + cairo_status_to_string(cairo_status(cr_));
      return false;
    }
    return true;
  }

  Canvas& canvas() override { return *this; }

  void next_page() override {
    // The scale set at the start holds for every page: cairo keeps the context's state.
    cairo_show_page(cr_);
  }

  void set_details(const PdfDetails& details) override { details_ = details; }

  std::optional<std::string> finish(std::string& error) override {
    while (!tags_.empty()) end_tag();
    cairo_tag_end(cr_, kDocumentTag);
    cairo_status_t status = cairo_status(cr_);
    cairo_destroy(cr_);
    cr_ = nullptr;
    cairo_surface_finish(surface_);
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
      error = std::string("cannot draw the PDF: ") + cairo_status_to_string(status);
      return std::nullopt;
    }
    return add_pdf_details(bytes_, details_, error);
  }

  // ---- structure ----

  bool writes_structure() const override { return true; }
  void begin_structure(StructureTag tag) override { begin_tag(tag_name(tag), ""); }
  void end_structure(StructureTag) override { end_tag(); }
  void begin_link(std::string_view uri) override {
    // cairo's attribute strings quote with ' and escape with \.
    std::string attributes = "uri='";
    for (char c : valid_utf8(uri)) {
      if (c == '\\' || c == '\'') attributes += '\\';
      attributes += c;
    }
    attributes += '\'';
    begin_tag(CAIRO_TAG_LINK, attributes);
  }
  void end_link() override { end_tag(); }

  // ---- Canvas ----

  void draw_image(const Image& image, const ImageDraw& how) override {
    int frame = std::clamp(how.frame, 0, image.frame_count() - 1);
    const double iw = image.width(), ih = image.height();
    RectF asked = how.src.value_or(RectF{0, 0, float(iw), float(ih)});
    if (!(asked.w > 0 && asked.h > 0) || !(how.alpha > 0)) return;
    if (!(how.xscale != 0 && how.yscale != 0)) return;
    // A transform cairo cannot hold puts the whole document in error; no page drawing needs one
    // (the PNG draws nothing sensible of it either).
    if (!within(how.x, kMaxOffset) || !within(how.y, kMaxOffset) ||
        !within(how.xscale, kMaxScale) || !within(how.yscale, kMaxScale) ||
        !within(how.angle, kMaxOffset))
      return;
    // Only the frame's own pixels; what lies outside it is cut off where it was asked.
    double l = std::max(0.0, double(asked.x)), t = std::max(0.0, double(asked.y));
    double r = std::min(iw, double(asked.x) + asked.w), b = std::min(ih, double(asked.y) + asked.h);
    if (r <= l || b <= t) return;
    if (draw_vector_art(image, how, asked, frame, l, t, r, b)) return;
    if (draw_glyph_art(image, how, asked, frame, l, t, r, b)) return;
    cairo_surface_t* picture =
        picture_of(image, frame, how.tint, l, t, r, b, (r - l) * std::abs(how.xscale),
                   (b - t) * std::abs(how.yscale));
    if (!picture) return;
    const Part& part = parts_[picture];
    cairo_save(cr_);
    place(how, asked, l, t, r, b);
    // The part's pixels laid on the image's units.
    cairo_translate(cr_, part.x, part.y);
    cairo_scale(cr_, part.units_per_pixel_x, part.units_per_pixel_y);
    cairo_set_source_surface(cr_, picture, 0, 0);
    // Padding makes cairo embed a padded copy of the pixels instead of the JPEG; the part is
    // whole pixels outward of the clip, so nothing lies beyond its edges to pad anyway.
    const unsigned char* jpeg = nullptr;
    unsigned long jpeg_size = 0;
    cairo_surface_get_mime_data(picture, CAIRO_MIME_TYPE_JPEG, &jpeg, &jpeg_size);
    if (!jpeg) cairo_pattern_set_extend(cairo_get_source(cr_), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(cr_, std::clamp(double(how.alpha), 0.0, 1.0));
    cairo_restore(cr_);
  }

  void draw_text(float x, float y, std::string_view raw, const TextStyle& style) override {
    if (raw.empty() || !within(x, kMaxOffset) || !within(y, kMaxOffset) ||
        !within(style.scale, kMaxScale))
      return;
    // cairo refuses text that is not UTF-8 (and with it the document); the PNG draws broken
    // sequences as replacement characters.
    const std::string valid = valid_utf8(raw);
    std::string_view text = valid;
    if (style.wrap_width <= 0) {
      draw_line_of_text(x, y, text, style, starts_right_to_left(text));
      return;
    }
    auto lines = wrap_paragraphs(text, style.wrap_width,
                                 [&](std::string_view s) { return text_width(style.font, s); });
    for (size_t i = 0; i < lines.size(); ++i)
      draw_line_of_text(x, y + float(i) * style.line_pitch * style.scale, lines[i].text, style,
                        lines[i].right_to_left);
  }

  // The PNG's measure, so both break and align lines alike.
  float text_width(FontId font, std::string_view text) override {
    return graphics_.text_width(font, text);
  }
  float line_height(FontId font) override { return graphics_.line_height(font); }

  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha) override {
    float dx = x2 - x1, dy = y2 - y1;
    float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0 && thickness > 0) || !within(len, kMaxOffset) || !within(x1, kMaxOffset) ||
        !within(y1, kMaxOffset) || !within(thickness, kMaxOffset))
      return;
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    cairo_set_line_width(cr_, thickness);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    set_colour(cr_, color, alpha);
    cairo_stroke(cr_);
  }

  void fill_rect(const RectF& rect, Color color, float alpha) override {
    if (!(rect.w > 0 && rect.h > 0) || !within(rect.x, kMaxOffset) || !within(rect.y, kMaxOffset) ||
        !within(rect.w, kMaxOffset) || !within(rect.h, kMaxOffset))
      return;
    cairo_rectangle(cr_, rect.x, rect.y, rect.w, rect.h);
    set_colour(cr_, color, alpha);
    cairo_fill(cr_);
  }

  void clear(Color color) override {
    set_colour(cr_, color, 1);
    // The page's rectangle, not an unbounded paint: cairo 1.16 cannot tag what has no extents
    // and refuses the document.
    cairo_rectangle(cr_, 0, 0, kA4WidthPt / kUnit, kA4HeightPt / kUnit);
    cairo_fill(cr_);
  }

 private:
  struct Shaper {
    FT_Face face = nullptr;
    hb_font_t* hb = nullptr;
  };
  static constexpr const char* kDocumentTag = "Document";

  static const char* tag_name(StructureTag tag) {
    switch (tag) {
      case StructureTag::Heading1: return "H1";
      case StructureTag::Heading2: return "H2";
      case StructureTag::Paragraph: return "P";
      case StructureTag::List: return "L";
      case StructureTag::ListItem: return "LI";
      case StructureTag::Figure: return "Figure";
    }
    return "P";
  }

  // Tags end innermost first (cairo puts the document in error otherwise): the open ones.
  void begin_tag(const char* name, const std::string& attributes) {
    cairo_tag_begin(cr_, name, attributes.c_str());
    tags_.push_back(name);
  }
  void end_tag() {
    if (tags_.empty()) return;
    cairo_tag_end(cr_, tags_.back());
    tags_.pop_back();
  }

  // Where a picture's part lies in the image's units.
  struct Part {
    double x = 0, y = 0, units_per_pixel_x = 1, units_per_pixel_y = 1;
  };

  // One cairo face per font file: each file is embedded once, as a subset of what it drew.
  cairo_font_face_t* cairo_face(const std::string& path, int index,
                                int load_flags = FT_LOAD_DEFAULT) {
    auto key = std::make_tuple(path, index, load_flags);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second;
    cairo_font_face_t* out = nullptr;
    if (FT_Face face = open_face(path, index)) {
      out = cairo_ft_font_face_create_for_ft_face(face, load_flags);
      if (cairo_font_face_set_user_data(out, &kFaceKey, face, done_face) !=
          CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(out);
        done_face(face);
        out = nullptr;
      }
    }
    faces_.emplace(key, out);
    return out;
  }

  // The file at the size the text service opened it, shaped as it shapes: same size, same load
  // flags, so advances match the measured runs.
  hb_font_t* hb_font(const std::string& path, int index, int px) {
    auto key = std::make_tuple(path, index, px);
    auto it = shapers_.find(key);
    if (it != shapers_.end()) return it->second.hb;
    Shaper s;
    s.face = open_face(path, index);
    if (s.face && FT_Set_Char_Size(s.face, 0, FT_F26Dot6(px) * 64, 0, 0) == 0) {
      // Not the referencing form: the face is closed under the lock, after the font.
      s.hb = hb_ft_font_create(s.face, nullptr);
      hb_ft_font_set_load_flags(s.hb, FT_LOAD_DEFAULT);
    } else if (s.face) {
      done_face(s.face);
      s.face = nullptr;
    }
    shapers_.emplace(key, s);
    return s.hb;
  }

  void draw_line_of_text(float x, float y, std::string_view line, const TextStyle& style,
                         bool right_to_left) {
    if (line.empty()) return;
    TextShaper& shaper = graphics_.text_shaper();
    ShapedLine shaped = shaper.shape(style.font, line, base_direction(line, right_to_left));
    const double k = style.scale;
    // Aligned by the measured width, as the PNG is.
    double w = double(text_width(style.font, line)) * k;
    x = line_left(x, float(w), style, right_to_left);
    const double baseline = y + double(shaper.ascent(style.font)) * k;
    set_colour(cr_, style.color, style.alpha);
    for (const ShapedRun& run : shaped.runs) {
      if (kFontChain[run.face].colour) {
        draw_colour_run(x, y, baseline, run, style);
        set_colour(cr_, style.color, style.alpha);
        continue;
      }
      TextShaper::RunFont rf = shaper.run_font(style.font, run.face);
      if (rf.path.empty()) continue;
      hb_font_t* hb = hb_font(rf.path, rf.index, rf.pixel_size);
      cairo_font_face_t* face = cairo_face(rf.path, rf.index);
      if (!hb || !face) continue;
      hb_buffer_t* buf = hb_buffer_create();
      hb_buffer_add_utf8(buf, run.text.data(), int(run.text.size()), 0, int(run.text.size()));
      hb_buffer_set_direction(buf, run.rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
      if (rf.script) hb_buffer_set_script(buf, hb_script_from_string(rf.script, -1));
      hb_buffer_guess_segment_properties(buf);
      hb_shape(hb, buf, nullptr, 0);
      unsigned n = 0;
      hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
      hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
      std::vector<cairo_glyph_t> glyphs(n);
      // The run starts where the PNG draws it.
      double pen = x + double(run.x) * k;
      for (unsigned i = 0; i < n; ++i) {
        glyphs[i].index = info[i].codepoint;
        glyphs[i].x = pen + pos[i].x_offset / 64.0 * k;
        glyphs[i].y = baseline - pos[i].y_offset / 64.0 * k;
        pen += pos[i].x_advance / 64.0 * k;
      }
      // A right-to-left run is one cluster whose text is in drawn order: extractors put the
      // characters of right-to-left words back into reading order by reversing them.
      std::string text = run.rtl ? reversed(run.text) : run.text;
      std::vector<cairo_text_cluster_t> clusters =
          run.rtl ? std::vector<cairo_text_cluster_t>{{int(text.size()), int(n)}}
                  : clusters_of(info, n, text.size());
      hb_buffer_destroy(buf);
      extractable(text, clusters);
      cairo_set_font_face(cr_, face);
      cairo_set_font_size(cr_, double(rf.pixel_size) * k);
      cairo_show_text_glyphs(cr_, text.data(), int(text.size()), glyphs.data(), int(n),
                             clusters.data(), int(clusters.size()), cairo_text_cluster_flags_t(0));
      if (rf.embolden) {
        // The regular outlines thickened, as the PNG's bold is drawn.
        cairo_glyph_path(cr_, glyphs.data(), int(n));
        cairo_set_line_width(cr_, double(rf.pixel_size) * k / 24);
        cairo_stroke(cr_);
      }
    }
  }

  // A run of the colour emoji face: its colour pixels laid where the PNG lays them (the face's
  // one bitmap size scaled to the main face's ascent), over the run's text set on an unseen
  // glyph of the main face, so the emoji extract as typed.
  void draw_colour_run(double x, double top, double baseline, const ShapedRun& run,
                       const TextStyle& style) {
    TextShaper& shaper = graphics_.text_shaper();
    const double k = style.scale;
    const double left = x + double(run.x) * k;
    if (run.width <= 0) return;
    extractable_text(left, baseline, double(run.width) * k, run.text, style);
    TextShaper::RunFont rf = shaper.run_font(style.font, run.face);
    if (rf.path.empty()) return;
    const ColourRun* pic = colour_run(rf, run.text, shaper.ascent(style.font));
    if (!pic) return;
    cairo_save(cr_);
    cairo_translate(cr_, left, top + pic->top * k);
    cairo_scale(cr_, double(run.width) * k / pic->width, pic->height * k / pic->rows);
    cairo_set_source_surface(cr_, pic->surface, 0, 0);
    cairo_paint_with_alpha(cr_, std::clamp(double(style.alpha), 0.0, 1.0));
    cairo_restore(cr_);
  }

  // `text` as text only: the main face's space glyph, stretched to span `width`, carries it.
  void extractable_text(double left, double baseline, double width, const std::string& text,
                        const TextStyle& style) {
    TextShaper::RunFont rf = graphics_.text_shaper().run_font(style.font, 0);
    if (rf.path.empty()) return;
    hb_font_t* hb = hb_font(rf.path, rf.index, rf.pixel_size);
    cairo_font_face_t* face = cairo_face(rf.path, rf.index);
    hb_codepoint_t space = 0;
    if (!hb || !face || !hb_font_get_nominal_glyph(hb, ' ', &space)) return;
    const double advance = hb_font_get_glyph_h_advance(hb, space) / 64.0;
    if (!(advance > 0)) return;
    cairo_glyph_t glyph{space, left, baseline};
    cairo_text_cluster_t cluster{int(text.size()), 1};
    cairo_set_font_face(cr_, face);
    // The line's size, stretched across: extractors keep the text on the line it is drawn on.
    const double size = double(rf.pixel_size) * style.scale;
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, double(rf.pixel_size) * width / advance, size);
    cairo_set_font_matrix(cr_, &m);
    set_colour(cr_, style.color, style.alpha);
    cairo_show_text_glyphs(cr_, text.data(), int(text.size()), &glyph, 1, &cluster, 1,
                           cairo_text_cluster_flags_t(0));
  }

  struct ColourRun {
    cairo_surface_t* surface = nullptr;
    int width = 0, rows = 0;      // its pixels
    double top = 0, height = 0;  // where it lies below the line's top, and how high, in units
  };

  // The colour pixels of `text` in the colour face, as its font library draws them at the face's
  // own size, and their place on a line whose main face rises `ascent` above the baseline.
  const ColourRun* colour_run(const TextShaper::RunFont& rf, const std::string& text, int ascent) {
    auto key = std::make_tuple(rf.path, rf.pixel_size, text);
    auto it = colour_runs_.find(key);
    if (it != colour_runs_.end()) return it->second.surface ? &it->second : nullptr;
    ColourRun& out = colour_runs_[key];
    TTF_Font*& font = colour_fonts_[std::make_pair(rf.path, rf.pixel_size)];
    if (!font) font = TTF_OpenFontIndex(rf.path.c_str(), rf.pixel_size, rf.index);
    if (!font || TTF_FontAscent(font) <= 0) return nullptr;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_Surface* argb = drawn ? SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (drawn) SDL_FreeSurface(drawn);
    if (!argb) return nullptr;
    cairo_surface_t* s = surface_of_argb(static_cast<const uint8_t*>(argb->pixels), argb->pitch,
                                         argb->w, argb->h);
    if (s) {
      // As the PNG scales the run: heights by the ratio of the ascents, the top on the line's.
      const double scale = double(ascent) / TTF_FontAscent(font);
      out = ColourRun{s, argb->w, argb->h,
                      double(ascent - std::lround(TTF_FontAscent(font) * scale)),
                      double(std::max(1L, std::lround(argb->h * scale)))};
    }
    SDL_FreeSurface(argb);
    return out.surface ? &out : nullptr;
  }

  // `s` with its code points in reverse order (combining marks stay after their letters).
  static std::string reversed(const std::string& s) {
    std::vector<std::string> chars;
    for (size_t i = 0; i < s.size();) {
      size_t len = 1;
      while (i + len < s.size() && (uint8_t(s[i + len]) & 0xC0) == 0x80) ++len;
      std::string cp = s.substr(i, len);
      i += len;
      bool mark = cp.size() == 2 && ((uint8_t(cp[0]) == 0xD9 && uint8_t(cp[1]) >= 0x8B &&
                                      uint8_t(cp[1]) <= 0x9F) ||
                                     (uint8_t(cp[0]) == 0xD6 && uint8_t(cp[1]) >= 0x91) ||
                                     (uint8_t(cp[0]) == 0xD7 && uint8_t(cp[1]) <= 0x87));
      if (mark && !chars.empty())
        chars.back() += cp;
      else
        chars.push_back(std::move(cp));
    }
    std::string out;
    for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
    return out;
  }

  // The clusters' text as it should extract: no soft hyphens (they mark where a word may break,
  // not a letter), no private-use code points (an icon font's, meaning nothing as text), and
  // typed ligature characters as their letters. A cluster left with no text keeps its glyphs.
  static void extractable(std::string& text, std::vector<cairo_text_cluster_t>& clusters) {
    static constexpr const char* kLigatures[] = {"ff", "fi", "fl", "ffi", "ffl", "st", "st"};
    std::string out;
    size_t at = 0;
    for (cairo_text_cluster_t& c : clusters) {
      const size_t end = std::min(text.size(), at + size_t(c.num_bytes));
      const size_t start = out.size();
      while (at < end) {
        const size_t next = std::min(end, next_boundary(text, at));
        const char32_t cp = code_point(std::string_view(text).substr(at, next - at));
        if (cp >= 0xFB00 && cp <= 0xFB06)
          out += kLigatures[cp - 0xFB00];
        else if (cp != 0xAD && !(cp >= 0xE000 && cp <= 0xF8FF) && cp < 0xF0000)
          out.append(text, at, next - at);
        at = next;
      }
      c.num_bytes = int(out.size() - start);
    }
    text = std::move(out);
  }

  // The code point of one UTF-8 sequence.
  static char32_t code_point(std::string_view s) {
    if (s.empty()) return 0;
    const auto b = [&](size_t i) { return char32_t(uint8_t(s[i])); };
    if (s.size() == 1) return b(0);
    if (s.size() == 2) return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    if (s.size() == 3) return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
  }

  // Glyph-to-text clusters of one shaped run (glyphs in visual order; clusters monotonic).
  static std::vector<cairo_text_cluster_t> clusters_of(const hb_glyph_info_t* info, unsigned n,
                                                       size_t text_size) {
    std::vector<uint32_t> starts;
    for (unsigned i = 0; i < n; ++i) starts.push_back(info[i].cluster);
    std::vector<uint32_t> sorted = starts;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    auto bytes_of = [&](uint32_t start) {
      auto next = std::upper_bound(sorted.begin(), sorted.end(), start);
      return int((next == sorted.end() ? uint32_t(text_size) : *next) - start);
    };
    std::vector<cairo_text_cluster_t> out;
    // Text before the first cluster (none in practice) joins the first.
    for (unsigned i = 0; i < n; ++i) {
      if (i > 0 && info[i].cluster == info[i - 1].cluster) {
        ++out.back().num_glyphs;
        continue;
      }
      int bytes = bytes_of(info[i].cluster);
      if (info[i].cluster == sorted.front()) bytes += int(sorted.front());
      out.push_back({bytes, 1});
    }
    return out;
  }

  // The frame's part of art with an SVG source, in its tint: its vectors, not its pixels. Each
  // frame is recorded once and every draw of it refers to that one recording, so the file holds
  // each piece of art once however many places show it.
  bool draw_vector_art(const Image& image, const ImageDraw& how, const RectF& asked, int frame,
                       double l, double t, double r, double b) {
    cairo_surface_t* art = art_of(image, frame, how.tint);
    if (!art) return false;
    cairo_save(cr_);
    place(how, asked, l, t, r, b);
    cairo_set_source_surface(cr_, art, 0, 0);
    cairo_paint_with_alpha(cr_, std::clamp(double(how.alpha), 0.0, 1.0));
    cairo_restore(cr_);
    return true;
  }

  // The drawing's transform for the part `l`, `t`, `r`, `b` of a frame (its units), clipped to it.
  void place(const ImageDraw& how, const RectF& asked, double l, double t, double r, double b) {
    cairo_translate(cr_, how.x, how.y);
    cairo_rotate(cr_, -double(how.angle) * std::numbers::pi / 180.0);
    cairo_scale(cr_, how.xscale, how.yscale);
    cairo_translate(cr_, -double(asked.x), -double(asked.y));
    cairo_rectangle(cr_, l, t, r - l, b - t);
    cairo_clip(cr_);
  }

  // The recorded vectors of a frame of an art asset in `tint`, by the image's name; null for
  // pictures without an SVG source.
  cairo_surface_t* art_of(const Image& image, int frame, Color tint) {
    auto key = std::make_tuple(image.name(), frame, uint32_t(tint.r) << 16 | tint.g << 8 | tint.b);
    auto it = art_.find(key);
    if (it != art_.end()) return it->second;
    cairo_surface_t* art = nullptr;
    if (const ImageSpec* spec = spec_of(image, AssetKind::Svg)) {
      // Parsed once for all its frames in a tint.
      SvgDocument& svg = svgs_[std::make_pair(image.name(), std::get<2>(key))];
      if (!svg) {
        std::string source = read_file(default_asset_dir() + "/images/" + spec->file);
        if (!source.empty()) svg = parse_svg(tinted_svg(source, tint));
      }
      art = record_svg(svg, spec->width, spec->height, frame, spec->frames);
    }
    art_.emplace(key, art);
    return art;
  }

  // The asset row an image was loaded from when it is of `kind` and at the table's size.
  static const ImageSpec* spec_of(const Image& image, AssetKind kind) {
    for (const ImageSpec& spec : kImageTable)
      if (spec.kind == kind && image.name() == spec.name && image.frame_count() == spec.frames &&
          image.width() == spec.width / spec.frames && image.height() == spec.height)
        return &spec;
    return nullptr;
  }

  // A frame of a glyph strip (the hobby icons) as the icon's outline filled in the tint: sharp
  // at any zoom, and no text of the font's private code points. The outline is centred where
  // the strip's raster has its ink, so it lies where the PNG draws the icon.
  bool draw_glyph_art(const Image& image, const ImageDraw& how, const RectF& asked, int frame,
                      double l, double t, double r, double b) {
    const ImageSpec* spec = spec_of(image, AssetKind::GlyphStrip);
    if (!spec || !spec->glyphs) return false;
    const IconGlyph* icon = icon_glyph(image, *spec, frame);
    if (!icon) return false;
    cairo_save(cr_);
    place(how, asked, l, t, r, b);
    cairo_set_font_face(cr_, icon->face);
    cairo_set_font_size(cr_, icon->size);
    cairo_glyph_t g{icon->index, icon->x, icon->y};
    cairo_glyph_path(cr_, &g, 1);
    set_colour(cr_, how.tint, how.alpha);
    cairo_fill(cr_);
    cairo_restore(cr_);
    return true;
  }

  struct IconGlyph {
    cairo_font_face_t* face = nullptr;
    unsigned long index = 0;
    double size = 0, x = 0, y = 0;  // em size and origin, in the frame's units
  };

  // Where frame `frame`'s glyph lies in its cell; null when its font or ink cannot be found.
  const IconGlyph* icon_glyph(const Image& image, const ImageSpec& spec, int frame) {
    auto key = std::make_pair(image.name(), frame);
    auto it = icons_.find(key);
    if (it != icons_.end()) return it->second ? &*it->second : nullptr;
    std::optional<IconGlyph> out;
    const Glyph& glyph = spec.glyphs[frame];
    // As the strip is drawn: the icon font at 85 % of the cell, glyph centred in the cell.
    const double px = spec.height * 85 / 100;
    std::string unused;
    std::optional<FontFile> file =
        find_font_file(default_asset_dir(), icon_font_file(glyph.font), 0, unused);
    const std::string path = file ? file->path : std::string();
    const int face_index = file ? file->index : 0;
    cairo_font_face_t* face = file ? cairo_face(path, face_index, FT_LOAD_NO_HINTING) : nullptr;
    const Bitmap& pixels = frame_pixels(image, frame);
    // The outline's exact box, from a face of our own (cairo's is cairo's to size).
    FT_BBox box{};
    unsigned index = 0;
    bool outline = false;
    if (FT_Face ft = face ? open_face(path, face_index) : nullptr) {
      index = FT_Get_Char_Index(ft, FT_ULong(glyph.code));
      outline = index != 0 && FT_Set_Pixel_Sizes(ft, 0, FT_UInt(px)) == 0 &&
                FT_Load_Glyph(ft, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
                ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
                FT_Outline_Get_BBox(&ft->glyph->outline, &box) == 0;
      done_face(ft);
    }
    // Centred on the ink of the strip's raster.
    std::optional<PixelPart> ink = ink_box(pixels);
    if (outline && ink && box.xMax > box.xMin) {
      const double kx = double(image.width()) / pixels.width;
      const double ky = double(image.height()) / pixels.height;
      const double cx = (ink->x0 + ink->w / 2.0) * kx, cy = (ink->y0 + ink->h / 2.0) * ky;
      out = IconGlyph{face, index, px, cx - (box.xMin + box.xMax) / 128.0,
                      cy + (box.yMin + box.yMax) / 128.0};
    }
    auto& slot = icons_[key];
    slot = out;
    return slot ? &*slot : nullptr;
  }

  // One frame's pixels, read once a page.
  const Bitmap& frame_pixels(const Image& image, int frame) {
    auto key = std::make_tuple(&image, frame);
    auto it = pixels_.find(key);
    if (it == pixels_.end()) it = pixels_.emplace(key, graphics_.image_pixels(image, frame)).first;
    return it->second;
  }

  // The picture's pixels from `l`, `t` to `r`, `b` (image units, whole pixels outward), tinted,
  // for a draw that shows them `shown_w` x `shown_h` page units large: embedded once however
  // often it is drawn, and no finer than the page (a camera photo is reduced to it).
  cairo_surface_t* picture_of(const Image& image, int frame, Color tint, double l, double t,
                              double r, double b, double shown_w, double shown_h) {
    const Bitmap* full = &frame_pixels(image, frame);
    if (full->width <= 0 || full->height <= 0) return nullptr;
    const double kx = full->width / double(image.width()), ky = full->height / double(image.height());
    int x0 = std::clamp(int(std::floor(l * kx)), 0, full->width - 1);
    int y0 = std::clamp(int(std::floor(t * ky)), 0, full->height - 1);
    int x1 = std::clamp(int(std::ceil(r * kx)), x0 + 1, full->width);
    int y1 = std::clamp(int(std::ceil(b * ky)), y0 + 1, full->height);
    const int w = x1 - x0, h = y1 - y0;
    // Pixels kept: the part's own, or as many as the page has where it is shown (never fewer on
    // either side), once the part has a quarter more than that.
    const double need = std::max(shown_w / double(w), shown_h / double(h));
    const bool reduce = need > 0 && need * 1.25 < 1;
    const int kw = reduce ? std::clamp(int(std::ceil(w * need)), 1, w) : w;
    const int kh = reduce ? std::clamp(int(std::ceil(h * need)), 1, h) : h;
    auto pkey = std::make_tuple(&image, frame, uint32_t(tint.r) << 16 | tint.g << 8 | tint.b,
                                x0, y0, x1, y1, kw, kh);
    auto found = pictures_.find(pkey);
    if (found != pictures_.end()) return found->second;
    const PixelPart part{x0, y0, w, h};
    const bool opaque = all_opaque(*full, part);
    Bitmap reduced;
    const Bitmap* from = full;
    PixelPart kept = part;
    if (reduce) {
      reduced = reduce_pixels(*full, part, kw, kh);
      from = &reduced;
      kept = PixelPart{0, 0, kw, kh};
    }
    cairo_surface_t* s = surface_of(*from, kept, tint, opaque);
    if (!s) return nullptr;
    if (opaque && tint == kWhite && kw * kh >= kJpegMinPixels)
      attach_jpeg(s, *from, kept, kJpegQuality);
    pictures_.emplace(pkey, s);
    parts_[s] = Part{x0 / kx, y0 / ky, double(w) / kw / kx, double(h) / kh / ky};
    return s;
  }

  // An opaque picture of this many pixels or more (a photo) is embedded as JPEG: far smaller
  // than its deflated pixels (the sample photo's 20 KB against 37 KB, a camera's much more so),
  // and nothing left to compress when the page is finished.
  static constexpr int kJpegMinPixels = 64 * 64;
  static constexpr int kJpegQuality = 90;

  PageSource& graphics_;
  PdfDetails details_;
  std::vector<const char*> tags_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::string bytes_;
  std::map<std::tuple<std::string, int, int>, cairo_font_face_t*> faces_;
  std::map<std::tuple<std::string, int, int>, Shaper> shapers_;
  std::map<std::tuple<const Image*, int>, Bitmap> pixels_;
  std::map<std::tuple<const Image*, int, uint32_t, int, int, int, int, int, int>, cairo_surface_t*>
      pictures_;
  std::map<cairo_surface_t*, Part> parts_;
  std::map<std::tuple<std::string, int, uint32_t>, cairo_surface_t*> art_;
  std::map<std::pair<std::string, uint32_t>, SvgDocument> svgs_;
  std::map<std::pair<std::string, int>, std::optional<IconGlyph>> icons_;
  std::map<std::tuple<std::string, int, std::string>, ColourRun> colour_runs_;
  std::map<std::pair<std::string, int>, TTF_Font*> colour_fonts_;
};

}  // namespace

std::unique_ptr<PdfPage> create_pdf_page(PageSource& graphics, const std::string& title,
                                         std::string& error) {
  auto page = std::make_unique<PdfCanvas>(graphics);
  if (!page->start(title, error)) return nullptr;
  return page;
}

}  // namespace resumaro
