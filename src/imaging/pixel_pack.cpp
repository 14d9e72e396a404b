/*
 * Turns an RGBA picture into a header, a table of sizes and separately deflated bands, and reads
 * such bytes back. Parsing checks the structure and slices the input into one view per band
 * without inflating anything, so damaged band data only shows when that band is unpacked.
 * Inflating goes straight into the caller's memory or through a scratch buffer, and blending works
 * on rows already inflated. Several threads may read one parsed pack, since unpacking changes none
 * of its fields and each thread has its own decompressor.
 */
#include "imaging/pixel_pack.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "base/cores.h"

namespace resumaro {

namespace {

constexpr char kMagic[4] = {'R', 'P', 'X', '1'};
constexpr size_t kHeaderWords = 6;  // magic, width, height, band rows, flags, band count

void put32(std::string& s, uint32_t v) {
  const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  s.append(b, 4);
}

// Does no bounds check, so the caller makes sure four bytes are there. The uint8_t casts keep a
// byte such as 0xFF from being sign-extended over the higher bits.
uint32_t get32(std::string_view s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

struct Decompressor {
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  ~Decompressor() { libdeflate_free_decompressor(d); }
};

// A libdeflate decompressor serves one thread at a time, so each thread makes its own on first use
// and frees it when it ends.
libdeflate_decompressor* decompressor() {
  thread_local Decompressor one;
  return one.d;
}

// Two pixels as eight 16-bit lanes (GCC and Clang vector extensions: SSE2 or NEON).
typedef uint8_t U8x8 __attribute__((vector_size(8)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));

U16x8 alpha_lanes(U16x8 v) {
#if defined(__clang__)
  return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
#else
  return __builtin_shuffle(v, U16x8{3, 3, 3, 3, 7, 7, 7, 7});
#endif
}

// round(v / 255) for v up to 255 * 255.
template <class T>
T div255(T v) {
  // Stays within 16 bits at the top of the range: 65025 + 128 = 65153, plus 65153 >> 8 = 254 gives
  // 65407, and >> 8 gives 255.
  return (v + 128 + ((v + 128) >> 8)) >> 8;
}

// Source over destination, both RGBA, rounded to the nearest level: each channel becomes
// (s * a + d * (255 - a)) / 255, alpha a + d * (255 - a) / 255, which is the same sum with 255 in
// place of a. Wholly opaque rows are plain copies.
void blend_row(const uint8_t* src, uint8_t* dst, int width) {
  bool opaque = true;
  for (int x = 0; x < width; ++x) opaque &= src[x * 4 + 3] == 255;
  if (opaque) {
    std::memcpy(dst, src, size_t(width) * 4);
    return;
  }
  const U16x8 colour_lanes = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
  const U16x8 alpha_255 = {0, 0, 0, 255, 0, 0, 0, 255};
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    U8x8 s8, d8;
    std::memcpy(&s8, src + x * 4, 8);
    std::memcpy(&d8, dst + x * 4, 8);
    U16x8 s = __builtin_convertvector(s8, U16x8), d = __builtin_convertvector(d8, U16x8);
    U16x8 a = alpha_lanes(s);
    // Colour lanes are weighted by a, the alpha lane by 255. The sum below is at most 255 * 255,
    // so it fits a 16-bit lane: s 200, a 128, d 100 gives 25600 + 12700 = 38300, which becomes
    // 150.
    U16x8 by = (a & colour_lanes) | alpha_255;
    U16x8 v = div255(U16x8(s * by + d * (255 - a)));
    U8x8 out = __builtin_convertvector(v, U8x8);
    std::memcpy(dst + x * 4, &out, 8);
  }
  // The last pixel of an odd width, with the same rounding as the pairs.
  for (; x < width; ++x) {
    const uint8_t* sp = src + x * 4;
    uint8_t* dp = dst + x * 4;
    uint32_t a = sp[3], keep = 255 - a;
    for (int c = 0; c < 3; ++c) dp[c] = uint8_t(div255(uint32_t(sp[c] * a + dp[c] * keep)));
    dp[3] = uint8_t(div255(uint32_t(255 * a + dp[3] * keep)));
  }
}

}  // namespace

std::string pack_pixels(const RgbaView& pixels) {
  const int w = pixels.width, h = pixels.height;
  bool opaque = true;
  for (int y = 0; y < h && opaque; ++y)
    for (int x = 0; x < w; ++x)
      if (pixels.row(y)[size_t(x) * 4 + 3] != 255) {
        opaque = false;
        break;
      }
  // Rounded up: 70 rows make 101 / 32 = 3 bands, the last one 6 rows high.
  const int bands = (h + kPackBandRows - 1) / kPackBandRows;
  std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> c(
      libdeflate_alloc_compressor(12), libdeflate_free_compressor);
  std::vector<std::string> packed;
  std::vector<uint8_t> raw;
  for (int b = 0; b < bands; ++b) {
    int top = b * kPackBandRows, rows = std::min(kPackBandRows, h - top);
    raw.resize(size_t(rows) * size_t(w) * 4);
    for (int i = 0; i < rows; ++i)
      std::memcpy(&raw[size_t(i) * size_t(w) * 4], pixels.row(top + i), size_t(w) * 4);
    // The bound leaves room for the worst case, so the compressor cannot run out of space; the
    // string is then cut to the size really written.
    std::string out(libdeflate_deflate_compress_bound(c.get(), raw.size()), '\0');
    out.resize(libdeflate_deflate_compress(c.get(), raw.data(), raw.size(), out.data(), out.size()));
    packed.push_back(std::move(out));
  }
  std::string file(kMagic, 4);
  put32(file, uint32_t(w));
  put32(file, uint32_t(h));
  put32(file, uint32_t(kPackBandRows));
  put32(file, opaque ? 1u : 0u);
  put32(file, uint32_t(bands));
  // All sizes come before any data, which is why the compressed bands are held until the last one
  // is done.
  for (const std::string& p : packed) put32(file, uint32_t(p.size()));
  for (const std::string& p : packed) file += p;
  return file;
}

std::optional<PixelPack> PixelPack::parse(std::string_view bytes) {
  if (bytes.size() < kHeaderWords * 4 || bytes.substr(0, 4) != std::string_view(kMagic, 4))
    return std::nullopt;
  PixelPack p;
  uint32_t w = get32(bytes, 4), h = get32(bytes, 8), rows = get32(bytes, 12);
  uint32_t flags = get32(bytes, 16), bands = get32(bytes, 20);
  // The zero test on rows must come before the division, and the size table must fit before the
  // loop reads it.
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || rows == 0 ||
      bands != (h + rows - 1) / rows || bytes.size() < (kHeaderWords + bands) * 4)
    return std::nullopt;
  p.width_ = int(w);
  p.height_ = int(h);
  p.band_rows_ = int(rows);
  p.opaque_ = (flags & 1) != 0;
  size_t at = (kHeaderWords + bands) * 4;
  for (uint32_t b = 0; b < bands; ++b) {
    size_t size = get32(bytes, (kHeaderWords + b) * 4);
    // `at` never passes the end, so the subtraction cannot wrap.
    if (size > bytes.size() - at) return std::nullopt;
    p.bands_.push_back(Band{bytes.substr(at, size)});
    at += size;
  }
  // Bytes left over after the last band also make the pack invalid.
  if (at != bytes.size()) return std::nullopt;
  return p;
}

int PixelPack::band_height(int band) const {
  return std::min(band_rows_, height_ - band * band_rows_);
}

bool PixelPack::unpack_band(int band, uint8_t* dst, size_t pitch) const {
  if (band < 0 || band >= band_count()) return false;
  const size_t row_bytes = size_t(width_) * 4, rows = size_t(band_height(band));
  const std::string_view in = bands_[size_t(band)].data;
  // Rows that touch are inflated in place. With null for the actual size, libdeflate succeeds only
  // if the output fills the given length exactly. A failure here may leave part of the band
  // written, while the scratch path below leaves `dst` untouched.
  if (pitch == row_bytes)
    return libdeflate_deflate_decompress(decompressor(), in.data(), in.size(), dst,
                                         rows * row_bytes, nullptr) == LIBDEFLATE_SUCCESS;
  std::vector<uint8_t> raw(rows * row_bytes);
  if (libdeflate_deflate_decompress(decompressor(), in.data(), in.size(), raw.data(), raw.size(),
                                    nullptr) != LIBDEFLATE_SUCCESS)
    return false;
  for (size_t y = 0; y < rows; ++y) std::memcpy(dst + y * pitch, &raw[y * row_bytes], row_bytes);
  return true;
}

bool PixelPack::blend_band(int band, uint8_t* dst, size_t pitch) const {
  if (band < 0 || band >= band_count()) return false;
  const size_t row_bytes = size_t(width_) * 4;
  std::vector<uint8_t> raw(size_t(band_height(band)) * row_bytes);
  // Inflated completely before blending starts, so a broken band leaves `dst` as it was.
  if (!unpack_band(band, raw.data(), row_bytes)) return false;
  for (int y = 0; y < band_height(band); ++y)
    blend_row(&raw[size_t(y) * row_bytes], dst + size_t(y) * pitch, width_);
  return true;
}

bool PixelPack::unpack_bands(int first, int count, uint8_t* dst, size_t pitch, bool blend,
                             int threads) const {
  if (first < 0 || count < 1 || first + count > band_count()) return false;
  // Never more threads than bands; the check above keeps `count` at 1 or more, as the clamp needs.
  const int n = std::clamp(threads > 0 ? threads : std::min(usable_cores(), 8), 1, count);
  std::atomic<bool> ok{true};
  // Each thread takes one run of neighbouring bands: where the picture's memory is fresh, each
  // then faults in pages of its own instead of all waiting on the same (huge) page.
  auto run = [&](int t) {
    // The runs meet without gap or overlap: 10 bands on 4 threads split at 0, 2, 5, 7 and 10.
    for (int b = first + count * t / n; b < first + count * (t + 1) / n; ++b) {
      uint8_t* at = dst + size_t(band_top(b) - band_top(first)) * pitch;
      // An opaque pack is copied even when blending is asked for, as the result is the same. A
      // failed band only clears `ok`; the others are still unpacked.
      if (!(blend && !opaque_ ? blend_band(b, at, pitch) : unpack_band(b, at, pitch))) ok = false;
    }
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < n; ++i) helpers.emplace_back(run, i);
  // The calling thread takes the first run, then joins the helpers before returning, since they
  // use its local variables by reference.
  run(0);
  for (std::thread& t : helpers) t.join();
  return ok;
}

}  // namespace resumaro
