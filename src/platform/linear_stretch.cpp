#include "platform/linear_stretch.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include "platform/png_writer.h"  // usable_cores

namespace resumaro {

namespace {

constexpr int kMaxSide = 65535;
constexpr uint32_t kOne = 128;  // weights are 7-bit: two of them make the final shift 14
// Below this many destination pixels a copy stays on one thread: starting one costs more.
constexpr size_t kPixelsPerThread = size_t(1) << 17;
constexpr int kMaxThreads = 8;

// Where one destination pixel (or row) reads: two source pixels and the weight of the second.
struct Tap {
  int i0 = 0, i1 = 0;
  uint32_t w1 = 0;
};

// Taps for destination positions first .. first + count - 1 along one axis. Source positions
// are 16.16 fixed point: a step of src/dst, the first destination centre at half a step (rounded
// as SDL does), less half a pixel. Positions before the first source pixel, or past the last
// pair, take the outermost pixel whole.
std::vector<Tap> axis_taps(int src_n, int dst_n, int first, int count) {
  const uint32_t step = (uint32_t(src_n) << 16) / uint32_t(dst_n);
  const int64_t start = ((int64_t(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  std::vector<Tap> taps(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) {
    const int64_t fp = start + int64_t(first + k) * int64_t(step);
    Tap& t = taps[size_t(k)];
    if (fp < 0) continue;  // left edge: pixel 0 whole
    const int index = int(uint64_t(fp) >> 16);
    if (index > src_n - 2) {
      t.i0 = t.i1 = src_n - 1;  // right edge
    } else {
      t.i0 = index;
      t.i1 = index + 1;
      t.w1 = uint32_t(fp >> 9) & (kOne - 1);
    }
  }
  return taps;
}

// One source row blended across: each destination column's two pixels, by channel, kept at
// full precision (at most 255 * 128, so 16 bits).
void blend_across(const uint8_t* row, const std::vector<Tap>& xs, uint16_t* out) {
  for (const Tap& t : xs) {
    const uint8_t* a = row + size_t(t.i0) * 4;
    const uint8_t* b = row + size_t(t.i1) * 4;
    const uint32_t w1 = t.w1, w0 = kOne - w1;
    for (int c = 0; c < 4; ++c) out[c] = uint16_t(w0 * a[c] + w1 * b[c]);
    out += 4;
  }
}

// Destination rows [from, to) of the part. The two source rows a row reads are blended across
// once and kept while the next rows read them too (scaling up, several rows do).
void stretch_rows(const StretchSource& src, const std::vector<Tap>& xs,
                  const std::vector<Tap>& ys, int from, int to, uint8_t* out, size_t out_pitch) {
  const size_t n = xs.size() * 4;
  std::vector<uint16_t> first(n), second(n);
  int first_row = -1, second_row = -1;
  for (int r = from; r < to; ++r) {
    const Tap& t = ys[size_t(r)];
    if (first_row != t.i0) {
      if (second_row == t.i0) {
        std::swap(first, second);
        std::swap(first_row, second_row);
      } else {
        blend_across(src.pixels + size_t(t.i0) * src.pitch, xs, first.data());
        first_row = t.i0;
      }
    }
    uint8_t* o = out + size_t(r) * out_pitch;
    const uint16_t* h0 = first.data();
    if (t.w1 == 0) {
      // The row whole: (128 * h) >> 14.
      for (size_t k = 0; k < n; ++k) o[k] = uint8_t(h0[k] >> 7);
      continue;
    }
    if (second_row != t.i1) {
      blend_across(src.pixels + size_t(t.i1) * src.pitch, xs, second.data());
      second_row = t.i1;
    }
    const uint16_t* h1 = second.data();
    const uint32_t w1 = t.w1, w0 = kOne - w1;
    for (size_t k = 0; k < n; ++k) o[k] = uint8_t((w0 * h0[k] + w1 * h1[k]) >> 14);
  }
}

}  // namespace

int stretch_threads(size_t pixels) {
  if (pixels < 2 * kPixelsPerThread) return 1;
  return int(std::clamp<size_t>(pixels / kPixelsPerThread, 1,
                                size_t(std::min(usable_cores(), kMaxThreads))));
}

bool stretch_linear(const StretchSource& src, int dst_w, int dst_h, const StretchPart& part,
                    uint8_t* out, size_t out_pitch, int threads) {
  if (!src.pixels || !out || src.width < 1 || src.height < 1 || src.width > kMaxSide ||
      src.height > kMaxSide || dst_w < 1 || dst_h < 1 || dst_w > kMaxSide || dst_h > kMaxSide)
    return false;
  if (part.left < 0 || part.top < 0 || part.width < 0 || part.height < 0 ||
      part.width > dst_w - part.left || part.height > dst_h - part.top)
    return false;
  if (part.width == 0 || part.height == 0) return true;
  const std::vector<Tap> xs = axis_taps(src.width, dst_w, part.left, part.width);
  const std::vector<Tap> ys = axis_taps(src.height, dst_h, part.top, part.height);
  int n = threads > 0 ? threads : stretch_threads(size_t(part.width) * size_t(part.height));
  n = std::clamp(n, 1, part.height);
  auto band = [&](int i) {
    stretch_rows(src, xs, ys, part.height * i / n, part.height * (i + 1) / n, out, out_pitch);
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < n; ++i) helpers.emplace_back(band, i);
  band(0);
  for (std::thread& t : helpers) t.join();
  return true;
}

}  // namespace resumaro
