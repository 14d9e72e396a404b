// PNG writing for the 2480 x 3508 page: fast, low compression with no row filter, deflated in
// row bands on several threads into one zlib stream, and an optional pHYs chunk so the page prints
// at its real size. Any PNG reader decodes the result (the bands are one valid stream).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/bitmap.h"

namespace resumaro {

enum class PngDeflater {
  Fast,  // ISA-L's igzip at level 1 where the build has it, else zlib at `compression`
  Zlib,  // zlib at `compression`: smaller files when that is worth the time
};

struct PngOptions {
  bool drop_alpha = false;  // write RGB, ignoring the alpha channel
  int dpi = 0;              // pHYs chunk in pixels per metre when > 0
  PngDeflater deflater = PngDeflater::Fast;
  int compression = 2;      // zlib level
  int threads = 0;          // deflate threads; 0: every core this process may run on
};

// A picture handed over one row at a time, top to bottom: `row(y)` returns the RGBA pixels of
// row y (width * 4 bytes), valid until the next call, or null to fail the encoding. Lets a caller
// stream a page from a render target in bands instead of holding all of it. `row` is called only
// on the calling thread, in order; the deflating runs on other threads meanwhile.
using PngRowSource = std::function<const uint8_t*(int y)>;

// Encodes into memory; empty on failure.
std::string encode_png(const Bitmap& bitmap, const PngOptions& options = {});
std::string encode_png(const RgbaView& pixels, const PngOptions& options = {});
std::string encode_png_rows(int width, int height, const PngRowSource& row,
                            const PngOptions& options = {});

}  // namespace resumaro
