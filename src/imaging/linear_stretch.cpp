#include "imaging/linear_stretch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/cores.h"

namespace resumaro {

namespace {

constexpr int kMaxSide = 65535;
constexpr uint32_t kOne = 128;  // weights are 7-bit: two of them make the final shift 14
// Below this many destination pixels a copy stays on one thread: starting one costs more.
constexpr size_t kPixelsPerThread = size_t(1) << 17;
constexpr int kMaxThreads = 8;
// Bands each thread takes in turn, on average.
constexpr int kBandsPerThread = 4;

// Where one destination pixel (or row) reads: two source pixels and the weight of the second.
struct Tap {
  int i0 = 0, i1 = 0;
  uint32_t w1 = 0;
};

// Taps for destination positions first .. first + count - 1 along one axis. Source positions
// are 16.16 fixed point: a step of src/dst, the first destination centre at half a step (rounded
// as SDL does), less half a pixel. Positions before the first source pixel, or past the last
// pair, take the outermost pixel whole. With `paired` (and two source pixels or more) every tap
// reads two neighbours, the outermost pixel being the second of the last pair at full weight:
// the same sum, in a form read with one load.
std::vector<Tap> axis_taps(int src_n, int dst_n, int first, int count, bool paired) {
  const uint32_t step = (uint32_t(src_n) << 16) / uint32_t(dst_n);
  const int64_t start = ((int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  paired = paired && src_n >= 2;
  std::vector<Tap> taps(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const int64_t fp = start + int64_t(first + k) * int64_t(step);
    Tap& t = taps[size_t(k)];
    if (fp < 0) {
      t.i1 = paired ? 1 : 0;  // left edge: pixel 0 whole
      continue;
    }
    const int index = int(uint64_t(fp) >> 16);
    if (index > src_n - 2) {
      // Right edge: the last pixel whole.
      if (paired) {
        t = Tap{src_n - 2, src_n - 1, kOne};
      } else {
        t.i0 = t.i1 = src_n - 1;
      }
    } else {
      t = Tap{index, index + 1, uint32_t(fp >> 9) & (kOne - 1)};
    }
  }
  return taps;
}

// The columns' taps and, for the vector path, each column's weights laid out as it multiplies
// them: four channels of the first pixel, four of the second.
struct Columns {
  std::vector<Tap> taps;
  std::vector<uint16_t> weights;  // 8 a column
  std::vector<uint32_t> pairs;    // a column's two weights as two 16-bit halves
  bool paired = false;            // every tap reads i0 and i0 + 1
  int lo = 0, hi = 0;             // the source columns read: lo .. hi
};

Columns column_taps(int src_w, int dst_w, int first, int count) {
  Columns c;
  c.taps = axis_taps(src_w, dst_w, first, count, true);
  c.paired = src_w >= 2;
  c.weights.resize(c.taps.size() * 8);
  c.pairs.resize(c.taps.size());
  for (size_t j = 0; j < c.taps.size(); ++j) {
    const uint32_t w1 = c.taps[j].w1, w0 = kOne - w1;
    for (int k = 0; k < 4; ++k) {
      c.weights[j * 8 + size_t(k)] = uint16_t(w0);
      c.weights[j * 8 + 4 + size_t(k)] = uint16_t(w1);
    }
    c.pairs[j] = w0 | (w1 << 16);
  }
  if (!c.taps.empty()) {
    c.lo = c.taps.front().i0;
    c.hi = std::max(c.taps.back().i0, c.taps.back().i1);
  }
  return c;
}

// One source row blended across: each destination column's two pixels, by channel, kept at
// full precision (at most 255 * 128, so 16 bits).
void blend_across(const uint8_t* row, const Columns& cols, uint16_t* out) {
  size_t j = 0;
  const size_t n = cols.taps.size();
#if defined(__SSE2__)
  if (cols.paired) {
    const __m128i zero = _mm_setzero_si128();
    const Tap* t = cols.taps.data();
    const uint16_t* w = cols.weights.data();
    for (; j + 2 <= n; j += 2) {
      __m128i p0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + size_t(t[j].i0) * 4));
      __m128i p1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + size_t(t[j + 1].i0) * 4));
      p0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p0, zero),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + j * 8)));
      p1 = _mm_mullo_epi16(_mm_unpacklo_epi8(p1, zero),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + j * 8 + 8)));
      const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(p0, p1), _mm_unpackhi_epi64(p0, p1));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j * 4), sum);
    }
  }
#endif
  for (; j < n; ++j) {
    const Tap& t = cols.taps[j];
    const uint8_t* a = row + size_t(t.i0) * 4;
    const uint8_t* b = row + size_t(t.i1) * 4;
    const uint32_t w1 = t.w1, w0 = kOne - w1;
    for (int c = 0; c < 4; ++c) out[j * 4 + size_t(c)] = uint16_t(w0 * a[c] + w1 * b[c]);
  }
}

// Two rows blended across, blended down into bytes: (w0 * h0 + w1 * h1) >> 14.
void blend_down(const uint16_t* h0, const uint16_t* h1, uint32_t w1, size_t n, uint8_t* o) {
  const uint32_t w0 = kOne - w1;
  size_t k = 0;
#if defined(__SSE2__)
  // Pairs of 16-bit values multiplied and summed into 32 bits: exact, as all are below 2^15.
  const __m128i w = _mm_set1_epi32(int(w0 | (w1 << 16)));
  for (; k + 16 <= n; k += 16) {
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + k + 8));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + k + 8));
    const __m128i r0 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a0, b0), w), 14);
    const __m128i r1 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a0, b0), w), 14);
    const __m128i r2 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a1, b1), w), 14);
    const __m128i r3 = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a1, b1), w), 14);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o + k),
                     _mm_packus_epi16(_mm_packs_epi32(r0, r1), _mm_packs_epi32(r2, r3)));
  }
#endif
  for (; k < n; ++k) o[k] = uint8_t((w0 * h0[k] + w1 * h1[k]) >> 14);
}

// Two source rows blended down over the columns read (from column `lo`), at full precision.
void blend_rows_down(const uint8_t* r0, const uint8_t* r1, uint32_t w1, size_t n, uint16_t* v) {
  const uint32_t w0 = kOne - w1;
  size_t k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i m0 = _mm_set1_epi16(short(w0)), m1 = _mm_set1_epi16(short(w1));
  for (; k + 16 <= n; k += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + k));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + k));
    const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), m0),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), m1));
    const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), m0),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), m1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v + k), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(v + k + 8), hi);
  }
#endif
  for (; k < n; ++k) v[k] = uint16_t(w0 * r0[k] + w1 * r1[k]);
}

// A row blended down, blended across into bytes: (w0 * v[i0] + w1 * v[i1]) >> 14 by channel.
void blend_row_across(const uint16_t* v, const Columns& cols, uint8_t* o) {
  const size_t n = cols.taps.size();
  const Tap* t = cols.taps.data();
  size_t j = 0;
#if defined(__SSE2__)
  if (cols.paired) {
    // A column's two pixels (eight 16-bit values) interleaved channel by channel, each pair
    // multiplied by the two weights and summed into 32 bits.
    auto one = [&](size_t c) {
      const __m128i p =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + size_t(t[c].i0 - cols.lo) * 4));
      const __m128i x = _mm_unpacklo_epi16(p, _mm_srli_si128(p, 8));
      return _mm_srli_epi32(_mm_madd_epi16(x, _mm_set1_epi32(int(cols.pairs[c]))), 14);
    };
    for (; j + 4 <= n; j += 4) {
      const __m128i a = _mm_packs_epi32(one(j), one(j + 1));
      const __m128i b = _mm_packs_epi32(one(j + 2), one(j + 3));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + j * 4), _mm_packus_epi16(a, b));
    }
  }
#endif
  for (; j < n; ++j) {
    const uint16_t* a = v + size_t(t[j].i0 - cols.lo) * 4;
    const uint16_t* b = v + size_t(t[j].i1 - cols.lo) * 4;
    const uint32_t w1 = t[j].w1, w0 = kOne - w1;
    for (int c = 0; c < 4; ++c) o[j * 4 + size_t(c)] = uint8_t((w0 * a[c] + w1 * b[c]) >> 14);
  }
}

// Destination rows [from, to) of the part, each its two source rows blended down and the result
// across: when the rows read change from one destination row to the next (scaling down, or up
// by little), this blends fewer values than blending the rows across first.
void stretch_rows_down_first(const StretchSource& src, const Columns& cols,
                             const std::vector<Tap>& ys, int from, int to, uint8_t* out,
                             size_t out_pitch) {
  const size_t n = size_t(cols.hi - cols.lo + 1) * 4;
  std::vector<uint16_t> v(n);
  const uint8_t* base = src.pixels + size_t(cols.lo) * 4;
  for (int r = from; r < to; ++r) {
    const Tap& t = ys[size_t(r)];
    blend_rows_down(base + size_t(t.i0) * src.pitch, base + size_t(t.i1) * src.pitch, t.w1, n,
                    v.data());
    blend_row_across(v.data(), cols, out + size_t(r) * out_pitch);
  }
}

// Destination rows [from, to) of the part. The two source rows a row reads are blended across
// once and kept while the next rows read them too (scaling up, several rows do).
void stretch_rows(const StretchSource& src, const Columns& cols, const std::vector<Tap>& ys,
                  int from, int to, uint8_t* out, size_t out_pitch) {
  const size_t n = cols.taps.size() * 4;
  std::vector<uint16_t> first(n), second(n);
  int first_row = -1, second_row = -1;
  for (int r = from; r < to; ++r) {
    const Tap& t = ys[size_t(r)];
    if (first_row != t.i0) {
      if (second_row == t.i0) {
        std::swap(first, second);
        std::swap(first_row, second_row);
      } else {
        blend_across(src.pixels + size_t(t.i0) * src.pitch, cols, first.data());
        first_row = t.i0;
      }
    }
    uint8_t* o = out + size_t(r) * out_pitch;
    if (t.w1 == 0) {
      // The row whole: (128 * h) >> 14.
      const uint16_t* h0 = first.data();
      for (size_t k = 0; k < n; ++k) o[k] = uint8_t(h0[k] >> 7);
      continue;
    }
    if (second_row != t.i1) {
      blend_across(src.pixels + size_t(t.i1) * src.pitch, cols, second.data());
      second_row = t.i1;
    }
    blend_down(first.data(), second.data(), t.w1, n, o);
  }
}

}  // namespace

int stretch_threads(size_t pixels) {
  if (pixels < 2 * kPixelsPerThread) return 1;
  return int(std::clamp<size_t>(pixels / kPixelsPerThread, 1,
                                size_t(std::min(usable_cores(), kMaxThreads))));
}

bool stretch_linear(const StretchSource& src, int dst_w, int dst_h, const StretchPart& part,
                    uint8_t* out, size_t out_pitch, int threads, const StretchBandDone& band_done) {
  if (!src.pixels || !out || src.width < 1 || src.height < 1 || src.width > kMaxSide ||
      src.height > kMaxSide || dst_w < 1 || dst_h < 1 || dst_w > kMaxSide || dst_h > kMaxSide)
    return false;
  if (part.left < 0 || part.top < 0 || part.width < 0 || part.height < 0 ||
      part.width > dst_w - part.left || part.height > dst_h - part.top)
    return false;
  if (part.width == 0 || part.height == 0) return true;
  const Columns cols = column_taps(src.width, dst_w, part.left, part.width);
  const std::vector<Tap> ys = axis_taps(src.height, dst_h, part.top, part.height, false);
  // Scaling up by half as much again or more, rows blended across are each read by two or
  // more destination rows: blend across first and keep them.
  const bool across_first = int64_t(dst_h) * 2 >= int64_t(src.height) * 3;
  auto rows = [&](int from, int to) {
    if (across_first)
      stretch_rows(src, cols, ys, from, to, out, out_pitch);
    else
      stretch_rows_down_first(src, cols, ys, from, to, out, out_pitch);
  };
  int n = threads > 0 ? threads : stretch_threads(size_t(part.width) * size_t(part.height));
  n = std::clamp(n, 1, part.height);
  if (n == 1) {
    rows(0, part.height);
    if (band_done) band_done(0, part.height);
    return true;
  }
  // Bands taken in turn by the helpers and the calling thread alike (a helper the system runs
  // late holds nothing up for long). With `band_done` the calling thread hands each band on as
  // soon as it and those above it are done, between bands of its own.
  const int bands = std::min(part.height, n * kBandsPerThread);
  auto top = [&](int b) { return part.height * b / bands; };
  std::atomic<int> next{0};
  std::vector<char> finished(size_t(bands), 0);
  std::mutex m;
  std::condition_variable changed;
  auto take_one = [&] {
    const int b = next.fetch_add(1);
    if (b >= bands) return false;
    rows(top(b), top(b + 1));
    {
      std::lock_guard<std::mutex> lock(m);
      finished[size_t(b)] = 1;
    }
    changed.notify_all();
    return true;
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < n; ++i)
    helpers.emplace_back([&] {
      while (take_one()) {
      }
    });
  int handed = 0;
  auto hand_on_finished = [&](bool wait) {
    while (handed < bands) {
      {
        std::unique_lock<std::mutex> lock(m);
        if (wait) changed.wait(lock, [&] { return finished[size_t(handed)] != 0; });
        if (!finished[size_t(handed)]) return;
      }
      if (band_done) band_done(top(handed), top(handed + 1) - top(handed));
      ++handed;
    }
  };
  while (take_one()) hand_on_finished(false);
  hand_on_finished(true);
  for (std::thread& t : helpers) t.join();
  return true;
}

}  // namespace resumaro
