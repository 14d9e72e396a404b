// Art rasterised at build time and kept as compressed RGBA pixels: a small header, then bands of
// rows, each compressed on its own (raw deflate), so a full page inflates on several threads at
// once, or band by band into a render target without a whole copy beside it.
//
// Layout (integers little-endian, 32-bit): "RPX1", width, height, rows per band, flags
// (bit 0: every pixel opaque), band count, then one compressed size per band, then the bands.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"

namespace resumaro {

inline constexpr int kPackBandRows = 32;

// Compresses `pixels` (highest libdeflate level: this runs at build time).
std::string pack_pixels(const RgbaView& pixels);

// A parsed pack; refers to the bytes it was parsed from, which must outlive it.
class PixelPack {
 public:
  // Null when the bytes are not a whole, consistent pack.
  static std::optional<PixelPack> parse(std::string_view bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  bool opaque() const { return opaque_; }
  int band_count() const { return int(bands_.size()); }
  int band_top(int band) const { return band * band_rows_; }
  int band_height(int band) const;

  // Rows of `band` into `dst` (row by row `pitch` bytes apart, width * 4 bytes each); false
  // when the band's data is broken.
  bool unpack_band(int band, uint8_t* dst, size_t pitch) const;
  // The same drawn over `dst` by alpha (source over), as a blended copy draws it.
  bool blend_band(int band, uint8_t* dst, size_t pitch) const;
  // The whole picture into `dst` (width x height at `pitch`), its bands shared among `threads`
  // threads (0: every core this process may use). `blend` draws it over what `dst` holds.
  bool unpack(uint8_t* dst, size_t pitch, bool blend = false, int threads = 0) const {
    return unpack_bands(0, band_count(), dst, pitch, blend, threads);
  }
  // Bands first ... first + count - 1 the same way, `dst` holding the first band's top row.
  bool unpack_bands(int first, int count, uint8_t* dst, size_t pitch, bool blend = false,
                    int threads = 0) const;

 private:
  struct Band {
    std::string_view data;
  };
  int width_ = 0, height_ = 0, band_rows_ = 0;
  bool opaque_ = false;
  std::vector<Band> bands_;
};

}  // namespace resumaro
