// Pixels for the PDF page: parts of pictures turned into cairo surfaces (premultiplied, tinted),
// reduced to the page's resolution, with a JPEG for cairo to embed in place of a photo's pixels;
// and the box a frame's ink covers.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <optional>

#include "platform/graphics.h"

namespace resumaro {

// A part of a bitmap: `w` x `h` pixels from `x0`, `y0`.
struct PixelPart {
  int x0 = 0, y0 = 0, w = 0, h = 0;
};

// Whether every pixel of `part` is opaque.
bool all_opaque(const Bitmap& full, const PixelPart& part);

// `part` of `full` reduced to `kw` x `kh` pixels, each the average of the pixels it covers
// (colours weighted by their opacity).
Bitmap reduce_pixels(const Bitmap& full, const PixelPart& part, int kw, int kh);

// `part` of `full` as a cairo image surface, its colours multiplied by `tint`; RGB24 when
// `opaque`. Null when cairo cannot make it.
cairo_surface_t* surface_of(const Bitmap& full, const PixelPart& part, Color tint, bool opaque);

// A surface of straight (not premultiplied) native-endian ARGB pixels, `pitch` bytes a row.
cairo_surface_t* surface_of_argb(const uint8_t* pixels, int pitch, int w, int h);

// Hands cairo the JPEG of `part` of `full` (which `s` shows, untinted), which it then embeds as
// it is instead of the surface's pixels. Left out when encoding fails: the pixels serve.
void attach_jpeg(cairo_surface_t* s, const Bitmap& full, const PixelPart& part, int quality);

// The smallest box holding every pixel that is not fully transparent; nullopt for none.
std::optional<PixelPart> ink_box(const Bitmap& pixels);

}  // namespace resumaro
