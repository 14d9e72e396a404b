/*
 * Pixels come in as straight (not premultiplied) values and leave as cairo's premultiplied 32-bit
 * words, or as a JPEG attached to a surface already made. The functions share no state, and a
 * part's bounds are not checked, so the caller must keep it inside its bitmap. A reduced bitmap
 * starts again at 0, 0, so a part used with it must be given in its own coordinates. A surface
 * that is returned belongs to the caller, who destroys it.
 */
#include "platform/pdf/pdf_pixels.h"

#include <turbojpeg.h>

#include <algorithm>
#include <vector>

namespace resumaro {

// Stops at the first pixel below 255; an empty part counts as opaque.
bool all_opaque(const Bitmap& full, const PixelPart& part) {
  for (int y = part.y0; y < part.y0 + part.h; ++y) {
    const uint8_t* p = full.at(part.x0, y);
    for (int x = 0; x < part.w; ++x, p += 4)
      if (p[3] != 255) return false;
  }
  return true;
}

Bitmap reduce_pixels(const Bitmap& full, const PixelPart& part, int kw, int kh) {
  Bitmap out;
  out.width = kw;
  out.height = kh;
  out.rgba.resize(size_t(kw) * size_t(kh) * 4);
  // The source columns of each output column, worked out once.
  std::vector<int> cols(size_t(kw) + 1);
  // `kw` divides here, so it must be above zero. Five columns reduced to two give the edges 0, 2,
  // 5: no column is skipped or counted twice.
  for (int x = 0; x <= kw; ++x) cols[size_t(x)] = part.x0 + int(int64_t(x) * part.w / kw);
  // Takes at least one column even when `kw` exceeds the part's width and neighbouring edges
  // coincide.
  auto col_end = [&](int x) { return std::max(cols[size_t(x)] + 1, cols[size_t(x) + 1]); };
  std::vector<uint64_t> sums(size_t(kw) * 4);
  for (int y = 0; y < kh; ++y) {
    const int sy0 = part.y0 + int(int64_t(y) * part.h / kh);
    const int sy1 = std::max(sy0 + 1, part.y0 + int(int64_t(y + 1) * part.h / kh));
    std::fill(sums.begin(), sums.end(), 0);
    for (int sy = sy0; sy < sy1; ++sy) {
      const uint8_t* row = full.at(0, sy);
      for (int x = 0; x < kw; ++x) {
        uint64_t* sum = &sums[size_t(x) * 4];
        for (int sx = cols[size_t(x)], end = col_end(x); sx < end; ++sx) {
          const uint8_t* p = row + size_t(sx) * 4;
          sum[0] += uint32_t(p[0]) * p[3];
          sum[1] += uint32_t(p[1]) * p[3];
          sum[2] += uint32_t(p[2]) * p[3];
          sum[3] += p[3];
        }
      }
    }
    for (int x = 0; x < kw; ++x) {
      const uint64_t* sum = &sums[size_t(x) * 4];
      const uint64_t n = uint64_t(sy1 - sy0) * uint64_t(col_end(x) - cols[size_t(x)]);
      uint8_t* q = out.at(x, y);
      // Dividing by the summed alpha keeps transparent pixels from darkening the colour: an opaque
      // 200 beside a clear pixel stays 200, with alpha 128. Adding half the divisor rounds to
      // nearest.
      for (int c = 0; c < 3; ++c) q[c] = sum[3] ? uint8_t((sum[c] + sum[3] / 2) / sum[3]) : 0;
      q[3] = uint8_t((sum[3] + n / 2) / n);
    }
  }
  return out;
}

// A fresh image surface ready for its pixels to be written, or null when cairo cannot make it.
static cairo_surface_t* new_image_surface(cairo_format_t format, int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(format, w, h);
  // Cairo reports failure through the status of a non-null surface, which still has to be
  // destroyed.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  return s;
}

cairo_surface_t* surface_of(const Bitmap& full, const PixelPart& part, Color tint, bool opaque) {
  cairo_surface_t* s =
      new_image_surface(opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32, part.w, part.h);
  if (!s) return nullptr;
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < part.h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    const uint8_t* p = full.at(part.x0, part.y0 + y);
    for (int x = 0; x < part.w; ++x, p += 4) {
      // Tint goes in before alpha: 200 with tint 128 gives 100, then alpha 128 gives 50. Rounding
      // down keeps colours from exceeding alpha, as premultiplied pixels require.
      uint32_t a = p[3];
      // Premultiplied, native-endian ARGB.
      uint32_t cr = (p[0] * tint.r / 255u) * a / 255u, cg = (p[1] * tint.g / 255u) * a / 255u,
               cb = (p[2] * tint.b / 255u) * a / 255u;
      row[x] = a << 24 | cr << 16 | cg << 8 | cb;
    }
  }
  // Cairo must be told that its pixels were written directly.
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* surface_of_argb(const uint8_t* pixels, int pitch, int w, int h) {
  cairo_surface_t* s = new_image_surface(CAIRO_FORMAT_ARGB32, w, h);
  if (!s) return nullptr;
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < h; ++y) {
    const auto* from = reinterpret_cast<const uint32_t*>(pixels + size_t(y) * size_t(pitch));
    auto* to = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
    for (int x = 0; x < w; ++x) {
      uint32_t p = from[x], a = p >> 24;
      to[x] = a << 24 | ((p >> 16 & 0xFF) * a / 255) << 16 | ((p >> 8 & 0xFF) * a / 255) << 8 |
              (p & 0xFF) * a / 255;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

void attach_jpeg(cairo_surface_t* s, const Bitmap& full, const PixelPart& part, int quality) {
  tjhandle tj = tjInitCompress();
  if (!tj) return;
  // Starting from null lets TurboJPEG allocate the buffer, so tjFree must release it.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  int rc = tjCompress2(tj, full.at(part.x0, part.y0), part.w, full.width * 4, part.h, TJPF_RGBA,
                       &jpeg, &size, TJSAMP_420, quality, TJFLAG_FASTDCT);
  tjDestroy(tj);
  if (rc != 0 || !jpeg) {
    if (jpeg) tjFree(jpeg);
    return;
  }
  // On success cairo owns the buffer and frees it through the callback; on failure it is still
  // ours.
  if (cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_JPEG, jpeg, size,
                                  [](void* data) { tjFree(static_cast<unsigned char*>(data)); },
                                  jpeg) != CAIRO_STATUS_SUCCESS)
    tjFree(jpeg);
}

std::optional<PixelPart> ink_box(const Bitmap& pixels) {
  // The box starts inside out, so `x1 < x0` remains true only if no ink was found.
  int x0 = pixels.width, y0 = pixels.height, x1 = -1, y1 = -1;
  for (int y = 0; y < pixels.height; ++y)
    for (int x = 0; x < pixels.width; ++x)
      if (pixels.at(x, y)[3] > 0) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  if (x1 < x0) return std::nullopt;
  return PixelPart{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace resumaro
