/*
 * Turns SVG source text into cairo recordings, one for each frame asked for. The text is read, its
 * hex colours are tinted, and the result is parsed into a shared document that record_svg draws
 * from. Failures travel as an empty string or a null pointer, and record_svg passes a null
 * document on as null.
 */
#include "platform/pdf/pdf_art.h"

#include <librsvg/rsvg.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace resumaro {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = char(std::tolower(static_cast<unsigned char>(c)));
  return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// How many hex digits follow `at` (stopping at seven).
size_t hex_run(const std::string& s, size_t at) {
  size_t n = 0;
  while (at + n < s.size() && n < 7 && hex_digit(s[at + n]) >= 0) ++n;
  return n;
}

}  // namespace

std::string tinted_svg(const std::string& svg, Color tint) {
  if (tint == kWhite) return svg;
  std::string out;
  out.reserve(svg.size());
  const uint8_t by[3] = {tint.r, tint.g, tint.b};
  for (size_t i = 0; i < svg.size(); ++i) {
    size_t n = svg[i] == '#' ? hex_run(svg, i + 1) : 0;
    // Counting to seven tells six digits from more, so runs of four, eight or other lengths are
    // copied unchanged.
    if (n != 3 && n != 6) {
      out += svg[i];
      continue;
    }
    char colour[8];
    int rgb[3];
    for (int c = 0; c < 3; ++c) {
      // A short digit d stands for d * 16 + d, so #F80 is 255, 136, 0; a tint of 128, 128, 128
      // makes it #804400.
      rgb[c] = n == 3 ? hex_digit(svg[i + 1 + c]) * 17
                      : hex_digit(svg[i + 1 + 2 * c]) * 16 + hex_digit(svg[i + 2 + 2 * c]);
      rgb[c] = rgb[c] * by[c] / 255;
    }
    std::snprintf(colour, sizeof colour, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    out += colour;
    i += n;
  }
  return out;
}

SvgDocument parse_svg(const std::string& svg) {
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (err) g_error_free(err);
  return handle ? SvgDocument(handle, [](RsvgHandle* h) { g_object_unref(h); }) : nullptr;
}

cairo_surface_t* record_svg(const SvgDocument& svg, int width, int height, int frame,
                            int frames) {
  if (!svg) return nullptr;
  // A recording keeps nothing drawn wholly outside its extents.
  const double frame_width = double(width) / frames;
  cairo_rectangle_t extents{0, 0, frame_width, double(height)};
  cairo_surface_t* art = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
  cairo_t* cr = cairo_create(art);
  // The box is the whole strip shifted left: at width 400 with 4 frames, frame 2 starts it at
  // -200, so columns 200 to 300 land on 0 to 100.
  RsvgRectangle box{-frame * frame_width, 0, double(width), double(height)};
  GError* err = nullptr;
  bool ok = rsvg_handle_render_document(svg.get(), cr, &box, &err);
  if (err) g_error_free(err);
  // Drawing errors stay in the context, so its status is read before it is destroyed.
  ok = ok && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  if (!ok || cairo_surface_status(art) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(art);
    return nullptr;
  }
  return art;
}

}  // namespace resumaro
