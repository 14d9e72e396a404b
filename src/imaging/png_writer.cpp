#include "imaging/png_writer.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/cores.h"
#include "imaging/band_deflate.h"

namespace resumaro {

namespace {

// Rows per band: small enough that many bands keep every thread busy, large enough that the
// dictionary restart at each band costs little (a few hundred bytes of a page's file).
constexpr int kBandRows = 32;

struct Layout {
  int width = 0, height = 0;
  bool rgb = false;
  size_t line() const { return 1 + size_t(width) * (rgb ? 3 : 4); }  // filter byte, then pixels
  int bands() const { return (height + kBandRows - 1) / kBandRows; }
  int rows_of(int band) const { return std::min(kBandRows, height - band * kBandRows); }
};

// One scanline: filter byte 0 (none), then the pixels, alpha dropped for RGB.
void pack_row(const uint8_t* src, const Layout& l, uint8_t* dst) {
  *dst++ = 0;
  if (!l.rgb) {
    std::memcpy(dst, src, size_t(l.width) * 4);
    return;
  }
  // Four bytes a pixel, each store's fourth byte overwritten by the next pixel's.
  int x = 0;
  for (; x + 1 < l.width; ++x, src += 4, dst += 3) std::memcpy(dst, src, 4);
  std::memcpy(dst, src, 3);
}

struct Band {
  std::string deflated;
  uint32_t adler = 1;
  uLong raw_bytes = 0;
};

bool use_fast(const PngOptions& o) {
  return o.deflater == PngDeflater::Fast && fast_deflater_available();
}

// Scratch memory of one deflating thread: packed scanlines of `rows` rows, and its deflater
// (made once, restarted for each band).
struct Worker {
  std::unique_ptr<uint8_t[]> raw;
  std::unique_ptr<BandDeflater> deflater;
  Worker(const Layout& l, int rows, const PngOptions& o)
      : raw(new uint8_t[l.line() * size_t(rows)]),
        deflater(use_fast(o) ? make_fast_deflater()
                             : make_zlib_deflater(std::clamp(o.compression, 0, 9))) {}
};

// Rows handed to the deflater at a time, whichever way the band was packed: ISA-L's output
// depends on how its input is cut, and the same pixels should make the same file.
constexpr int kChunkRows = 16;

// Deflates one band as raw deflate, its scanlines handed over kChunkRows rows at a time by
// `pack(first_row, rows, dst)`, into the worker's scratch at `dst` (at the chunk's place in it
// when `whole` holds the whole band). Every band but the last ends byte-aligned with a sync
// flush, the last with the final block, so the bands joined are one stream.
template <class Pack>
bool deflate_band(Worker& w, const Layout& l, int b, bool whole, Band& band, const Pack& pack) {
  if (!w.deflater || !w.deflater->start()) return false;
  band.deflated.clear();
  band.adler = 1;
  band.raw_bytes = 0;
  const int rows = l.rows_of(b), top = b * kBandRows;
  const bool last = b == l.bands() - 1;
  bool ok = true;
  for (int r = 0; r < rows && ok; r += kChunkRows) {
    int n = std::min(kChunkRows, rows - r);
    uint8_t* dst = w.raw.get() + (whole ? size_t(r) * l.line() : 0);
    ok = pack(top + r, n, dst);
    size_t bytes = size_t(n) * l.line();
    band.adler = libdeflate_adler32(band.adler, dst, bytes);  // vectorised
    band.raw_bytes += uLong(bytes);
    BandEnd end = r + n < rows ? BandEnd::More : last ? BandEnd::Final : BandEnd::Align;
    ok = ok && w.deflater->feed(dst, bytes, end, band.deflated);
  }
  return ok;
}

// Up to fourteen threads: a page of mostly flat colour still gains from more (about 8 -> 6 ms on
// 15 cores, with the bands below); each holds about half a megabyte.
constexpr int kMaxThreads = 14;

int thread_count(const PngOptions& o, int bands) {
  int n = o.threads > 0 ? o.threads : std::min(usable_cores(), kMaxThreads);
  return std::clamp(n, 1, std::max(1, bands));
}

// Bands read in place from memory: each thread packs and deflates whole bands, a few rows at a
// time, so its scratch stays small.
bool deflate_view(const RgbaView& v, const Layout& l, const PngOptions& o,
                  std::vector<Band>& bands) {
  std::atomic<int> next{0};
  std::atomic<bool> ok{true};
  auto pack = [&](int first, int rows, uint8_t* dst) {
    for (int i = 0; i < rows; ++i) pack_row(v.row(first + i), l, dst + size_t(i) * l.line());
    return true;
  };
  auto run = [&] {
    Worker w(l, kChunkRows, o);
    for (int b = next++; b < l.bands() && ok; b = next++)
      if (!deflate_band(w, l, b, false, bands[size_t(b)], pack)) ok = false;
  };
  // ISA-L's vector code runs on helper threads only, never on the caller's: on some processors
  // the SSE code run after it on the same thread (zlib's, libpng's) is slowed until the upper
  // halves of the vector registers are cleared.
  const bool caller_deflates = !use_fast(o);
  std::vector<std::thread> helpers;
  for (int i = caller_deflates ? 1 : 0; i < thread_count(o, l.bands()); ++i)
    helpers.emplace_back(run);
  if (caller_deflates) run();
  for (std::thread& t : helpers) t.join();
  return ok;
}

// Rows handed over in order: this thread packs whole bands (the source is read only here, top
// to bottom), helpers deflate them meanwhile.
bool deflate_rows(const PngRowSource& source, const Layout& l, const PngOptions& o,
                  std::vector<Band>& bands) {
  const int threads = thread_count(o, l.bands());
  auto pack = [&](int first, int rows, uint8_t* dst) {
    for (int i = 0; i < rows; ++i) {
      const uint8_t* src = source(first + i);
      if (!src) return false;
      pack_row(src, l, dst + size_t(i) * l.line());
    }
    return true;
  };
  // Packed already: the band's rows wait in the worker's scratch.
  auto packed = [](int, int, uint8_t*) { return true; };
  if (threads == 1 && !use_fast(o)) {
    Worker w(l, kBandRows, o);
    for (int b = 0; b < l.bands(); ++b)
      if (!deflate_band(w, l, b, true, bands[size_t(b)], pack)) return false;
    return true;
  }
  // A band packed waits for a helper in `ready`; a helper's scratch goes back to `spare`.
  std::mutex m;
  std::condition_variable cv;
  std::deque<std::pair<int, std::unique_ptr<Worker>>> ready;
  std::vector<std::unique_ptr<Worker>> spare;
  // One packed band more than helpers, so this thread packs while they all deflate.
  const int helpers_wanted = use_fast(o) ? threads : threads - 1;
  for (int i = 0; i <= helpers_wanted; ++i) spare.push_back(std::make_unique<Worker>(l, kBandRows, o));
  bool done = false, ok = true;
  auto helper = [&] {
    for (;;) {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return !ready.empty() || done; });
      if (ready.empty()) return;
      auto [b, w] = std::move(ready.front());
      ready.pop_front();
      lock.unlock();
      bool good = deflate_band(*w, l, b, true, bands[size_t(b)], packed);
      lock.lock();
      if (!good) ok = false;
      spare.push_back(std::move(w));
      cv.notify_all();
    }
  };
  std::vector<std::thread> helpers;
  for (int i = 0; i < helpers_wanted; ++i) helpers.emplace_back(helper);
  for (int b = 0; b < l.bands(); ++b) {
    std::unique_ptr<Worker> w;
    {
      std::unique_lock lock(m);
      cv.wait(lock, [&] { return !spare.empty() || !ok; });
      if (!ok) break;
      w = std::move(spare.back());
      spare.pop_back();
    }
    bool got = pack(b * kBandRows, l.rows_of(b), w->raw.get());
    std::lock_guard lock(m);
    if (!got) {
      ok = false;
      break;
    }
    ready.emplace_back(b, std::move(w));
    cv.notify_all();
  }
  {
    std::lock_guard lock(m);
    done = true;
    cv.notify_all();
  }
  for (std::thread& t : helpers) t.join();
  return ok;
}

void put32(std::string& s, uint32_t v) {
  const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
  s.append(b, 4);
}

void chunk(std::string& file, const char* type, const std::string& data) {
  put32(file, uint32_t(data.size()));
  size_t start = file.size();
  file.append(type, 4);
  file += data;
  put32(file, libdeflate_crc32(0, file.data() + start, file.size() - start));
}

std::string container(const Layout& l, const PngOptions& o, std::vector<Band>& bands) {
  std::string file("\x89PNG\r\n\x1a\n", 8);
  std::string ihdr;
  put32(ihdr, uint32_t(l.width));
  put32(ihdr, uint32_t(l.height));
  ihdr += char(8);                  // bits per channel
  ihdr += char(l.rgb ? 2 : 6);      // RGB or RGBA
  ihdr.append(3, '\0');             // deflate, adaptive filtering, no interlace
  chunk(file, "IHDR", ihdr);
  if (o.dpi > 0) {
    std::string phys;
    auto per_metre = uint32_t(o.dpi / 0.0254 + 0.5);
    put32(phys, per_metre);
    put32(phys, per_metre);
    phys += char(1);  // the unit is the metre
    chunk(file, "pHYs", phys);
  }
  // zlib header: deflate with a 32 KB window, the level class, the check bits.
  int level = use_fast(o) ? 1 : std::clamp(o.compression, 0, 9);
  unsigned cmf = 0x78, flg = unsigned(level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3) << 6;
  flg += 31 - (cmf * 256 + flg) % 31;
  uint32_t adler = 1;
  for (size_t b = 0; b < bands.size(); ++b) {
    std::string& data = bands[b].deflated;
    if (b == 0) data.insert(0, std::string{char(cmf), char(flg)});
    adler = b == 0 ? bands[b].adler
                   : uint32_t(adler32_combine(adler, bands[b].adler, z_off_t(bands[b].raw_bytes)));
    if (b + 1 == bands.size()) put32(data, adler);
    chunk(file, "IDAT", data);
    std::string().swap(data);
  }
  chunk(file, "IEND", {});
  return file;
}

bool fits(int width, int height) {
  // Scanline sizes must fit zlib's 32-bit counts many times over.
  return width > 0 && height > 0 && width <= (1 << 24) && height <= (1 << 24);
}

std::string encode_view(const RgbaView& v, const PngOptions& o) {
  if (!fits(v.width, v.height) || !v.pixels || v.pitch < size_t(v.width) * 4) return {};
  Layout l{v.width, v.height, o.drop_alpha};
  std::vector<Band> bands(size_t(l.bands()));
  if (!deflate_view(v, l, o, bands)) return {};
  return container(l, o, bands);
}

bool bitmap_is_whole(const Bitmap& bitmap) {
  return bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.rgba.size() == size_t(bitmap.width) * size_t(bitmap.height) * 4;
}

}  // namespace

std::string encode_png(const RgbaView& pixels, const PngOptions& options) {
  return encode_view(pixels, options);
}

std::string encode_png(const Bitmap& bitmap, const PngOptions& options) {
  if (!bitmap_is_whole(bitmap)) return {};
  return encode_view(view_of(bitmap), options);
}

std::string encode_png_rows(int width, int height, const PngRowSource& row,
                            const PngOptions& options) {
  if (!fits(width, height)) return {};
  Layout l{width, height, options.drop_alpha};
  std::vector<Band> bands(size_t(l.bands()));
  if (!deflate_rows(row, l, options, bands)) return {};
  return container(l, options, bands);
}

}  // namespace resumaro
