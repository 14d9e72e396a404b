// Decoding of one region of a picture at reduced detail, without holding the picture whole:
// rows stream from the decoder into an area reducer that keeps two output rows of sums.
#include <cstddef>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstring>

#include "imaging/image_decode.h"
#include "imaging/image_header.h"

namespace resumaro {

namespace {

// One axis of a reduction: output pixel i spans source [a + i * step, a + (i + 1) * step); the
// weights (in 1/65536, summing to 65536) of the source pixels it covers, from `first`.
struct Span {
  int first = 0, last = -1;
  std::vector<uint32_t> weights;
};

std::vector<Span> spans(int size, double a, double length, int count) {
  std::vector<Span> out(static_cast<size_t>(count));
  const double step = length / count;
  for (int i = 0; i < count; ++i) {
    double lo = std::clamp(a + i * step, 0.0, double(size));
    double hi = std::clamp(a + (i + 1) * step, 0.0, double(size));
    Span& s = out[size_t(i)];
    s.first = std::min(int(lo), size - 1);
    s.last = std::max(s.first, std::min(size - 1, int(std::ceil(hi)) - 1));
    const double width = std::max(hi - lo, 1e-9);
    uint32_t total = 0;
    for (int k = s.first; k <= s.last; ++k) {
      double cover = std::max(0.0, std::min<double>(k + 1, hi) - std::max<double>(k, lo));
      uint32_t w = uint32_t(cover / width * 65536.0 + 0.5);
      s.weights.push_back(w);
      total += w;
    }
    // The rounding remainder goes to the largest weight, so every output sums to exactly 65536.
    auto big = std::max_element(s.weights.begin(), s.weights.end());
    *big = uint32_t(int64_t(*big) + 65536 - int64_t(total));
  }
  return out;
}

// Reduces the area (ax, ay, aw, ah) of a src_w x src_h RGBA picture to out_w x out_h pixels from
// rows handed over top to bottom. Each output pixel is the mean of the source area it covers
// (horizontal sums in 8.8 fixed point, then vertical, as reduce_area does).
class AreaReducer {
 public:
  AreaReducer(int src_w, int src_h, double ax, double ay, double aw, double ah, int out_w,
              int out_h)
      : xs_(spans(src_w, ax, aw, out_w)), ys_(spans(src_h, ay, ah, out_h)),
        mid_(size_t(out_w) * 4) {
    out_.width = out_w;
    out_.height = out_h;
    out_.rgba.resize(size_t(out_w) * size_t(out_h) * 4);
    for (auto& a : acc_) a.assign(size_t(out_w) * 4, 0);
  }
  int first_row() const { return ys_.front().first; }
  int last_row() const { return ys_.back().last; }
  int first_column() const { return xs_.front().first; }
  int last_column() const { return xs_.back().last; }

  // Row y of the source; `row` holds its pixels from column `x0` on.
  void add_row(int y, const uint8_t* row, int x0) {
    if (y < first_row() || y > last_row()) return;
    for (size_t x = 0; x < xs_.size(); ++x) {
      const Span& s = xs_[x];
      uint32_t sum[4] = {0, 0, 0, 0};
      const uint8_t* p = row + size_t(s.first - x0) * 4;
      for (size_t k = 0; k < s.weights.size(); ++k, p += 4)
        for (int c = 0; c < 4; ++c) sum[c] += p[c] * s.weights[k];
      for (int c = 0; c < 4; ++c) mid_[x * 4 + size_t(c)] = sum[c] >> 8;
    }
    // The output rows this source row belongs to: at most two, as no axis is enlarged.
    while (next_ < ys_.size() && ys_[next_].last < y) ++next_;
    for (size_t j = next_; j < ys_.size() && ys_[j].first <= y; ++j) {
      const Span& s = ys_[j];
      std::vector<uint64_t>& acc = acc_[j % acc_.size()];
      const uint64_t w = s.weights[size_t(y - s.first)];
      for (size_t i = 0; i < acc.size(); ++i) acc[i] += uint64_t(mid_[i]) * w;
      if (y == s.last) {
        uint8_t* out = out_.at(0, int(j));
        for (size_t i = 0; i < acc.size(); ++i)
          out[i] = uint8_t(std::min<uint64_t>(255, (acc[i] + (uint64_t(1) << 23)) >> 24));
        std::fill(acc.begin(), acc.end(), 0);
      }
    }
  }
  Bitmap take() { return std::move(out_); }

 private:
  std::vector<Span> xs_, ys_;
  std::vector<uint32_t> mid_;
  std::array<std::vector<uint64_t>, 3> acc_;
  size_t next_ = 0;
  Bitmap out_;
};

bool within_limits(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

DecodedRegion failed(DecodeError e) {
  DecodedRegion r;
  r.error = e;
  return r;
}

// The request in pixels of the picture as seen: the area (clipped to the picture) and the size
// of the reduced bitmap over it.
struct Plan {
  double x = 0, y = 0, w = 0, h = 0;
  int out_w = 0, out_h = 0;
};

std::optional<Plan> plan_for(const PictureRegion& r, int width, int height) {
  Plan p;
  // A region that misses the picture (a crop state edited by hand) asks for all of it.
  bool whole = !(r.width > 0 && r.height > 0) || r.left >= width || r.top >= height ||
               r.left + r.width <= 0 || r.top + r.height <= 0;
  double x0 = whole ? 0 : std::clamp(r.left, 0.0, double(width));
  double y0 = whole ? 0 : std::clamp(r.top, 0.0, double(height));
  double x1 = whole ? width : std::clamp(r.left + r.width, 0.0, double(width));
  double y1 = whole ? height : std::clamp(r.top + r.height, 0.0, double(height));
  if (!(x1 > x0 && y1 > y0)) return std::nullopt;  // not finite
  p.x = x0;
  p.y = y0;
  p.w = x1 - x0;
  p.h = y1 - y0;
  double scale = std::isfinite(r.scale) && r.scale > 0 ? std::min(r.scale, 1.0) : 1.0;
  // Never more pixels than the area has: each source row then feeds at most two output rows.
  auto count = [&](double length) {
    int most = std::max(1, int(std::floor(length + 1e-9)));
    return std::clamp(int(std::ceil(length * scale - 1e-6)), 1, most);
  };
  p.out_w = count(p.w);
  p.out_h = count(p.h);
  return p;
}

// Where the area of the picture as seen lies in the stored (unoriented) picture of
// stored_w x stored_h, for EXIF orientation `o`; sizes of the reduced bitmap swap with the axes.
Plan to_stored(const Plan& p, int o, int stored_w, int stored_h) {
  Plan s = p;
  const bool swap = o >= 5;
  if (swap) {
    std::swap(s.w, s.h);
    std::swap(s.out_w, s.out_h);
  }
  // Stored x runs along the seen x (o 1-4) or y (o 5-8), forwards or backwards.
  const double sx = swap ? p.y : p.x, sy = swap ? p.x : p.y;
  const bool flip_x = o == 2 || o == 3 || o == 7 || o == 8;
  const bool flip_y = o == 3 || o == 4 || o == 6 || o == 7;
  s.x = flip_x ? stored_w - sx - s.w : sx;
  s.y = flip_y ? stored_h - sy - s.h : sy;
  return s;
}

DecodedRegion finish(Bitmap stored, const Plan& p, int width, int height, int orientation) {
  DecodedRegion r;
  r.bitmap = orientation == 1 ? std::move(stored) : apply_orientation(stored, orientation);
  r.width = width;
  r.height = height;
  r.area_x = p.x;
  r.area_y = p.y;
  r.area_w = p.w;
  r.area_h = p.h;
  return r;
}

// Decoded whole (the formats and modes that do not stream), then reduced.
DecodedRegion region_of_whole(std::string_view bytes, const RegionChooser& choose) {
  DecodedImage d = decode_image(bytes);
  if (!d.ok()) return failed(d.error);
  const int w = d.bitmap.width, h = d.bitmap.height;
  std::optional<Plan> p = plan_for(choose(w, h), w, h);
  if (!p) return failed(DecodeError::Broken);
  return finish(reduce_area_of(d.bitmap, p->x, p->y, p->w, p->h, p->out_w, p->out_h), *p, w, h,
                1);
}

// ---- JPEG: libjpeg's scaled decode, cropped to the columns and rows needed ----

struct JpegError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void jpeg_fail(j_common_ptr c) {
  std::longjmp(reinterpret_cast<JpegError*>(c->err)->jump, 1);
}
// A warning (premature end of data, a corrupt segment) fails the decode, as in decode_image.
void jpeg_message(j_common_ptr c, int level) {
  if (level < 0) jpeg_fail(c);
}

DecodedRegion jpeg_region(std::string_view bytes, const RegionChooser& choose, int stored_w,
                          int stored_h) {
  const int orientation = exif_orientation(bytes);
  const bool swap = orientation >= 5;
  const int width = swap ? stored_h : stored_w, height = swap ? stored_w : stored_h;
  std::optional<Plan> seen = plan_for(choose(width, height), width, height);
  if (!seen) return failed(DecodeError::Broken);
  Plan p = to_stored(*seen, orientation, stored_w, stored_h);
  // The smallest decode that keeps the detail: 1/d with d pixels to each kept one, or more.
  const double kept = std::max(p.out_w / p.w, p.out_h / p.h);
  int d = 8;
  while (d > 1 && kept * d > 1 + 1e-9) d /= 2;

  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = jpeg_fail;
  err.mgr.emit_message = jpeg_message;
  // Everything the jump back may find half made lives outside this frame's registers.
  std::vector<uint8_t> row;
  std::optional<AreaReducer> reducer;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return failed(DecodeError::Broken);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()),
               (unsigned long)bytes.size());
  jpeg_read_header(&info, TRUE);
  if (int(info.image_width) != stored_w || int(info.image_height) != stored_h) {
    jpeg_destroy_decompress(&info);
    return failed(DecodeError::Broken);
  }
  info.scale_num = 1;
  info.scale_denom = unsigned(d);
  info.out_color_space = JCS_EXT_RGBA;
  info.dct_method = JDCT_ISLOW;
  jpeg_start_decompress(&info);
  const int out_w = int(info.output_width), out_h = int(info.output_height);
  // The area in the scaled picture's pixels.
  reducer.emplace(out_w, out_h, p.x * out_w / stored_w, p.y * out_h / stored_h,
                  p.w * out_w / stored_w, p.h * out_h / stored_h, p.out_w, p.out_h);
  // A block's width of margin each side, so the upsampling at the cut sees real neighbours.
  constexpr int kMargin = 16;
  JDIMENSION x0 = JDIMENSION(std::max(0, reducer->first_column() - kMargin));
  JDIMENSION span = JDIMENSION(std::min(out_w, reducer->last_column() + 1 + kMargin)) - x0;
  if (span < JDIMENSION(out_w)) jpeg_crop_scanline(&info, &x0, &span);
  row.resize(size_t(span) * 4);
  const int first = reducer->first_row(), last = reducer->last_row();
  const int skip = std::max(0, first - kMargin);
  if (skip > 0) jpeg_skip_scanlines(&info, JDIMENSION(skip));
  while (int(info.output_scanline) <= last) {
    int y = int(info.output_scanline);
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) jpeg_fail(reinterpret_cast<j_common_ptr>(&info));
    reducer->add_row(y, row.data(), int(x0));
  }
  jpeg_abort_decompress(&info);
  jpeg_destroy_decompress(&info);
  return finish(reducer->take(), *seen, width, height, orientation);
}

// ---- PNG: libpng row by row ----

struct PngSource {
  std::string_view bytes;
  size_t at = 0;
};

void png_read_bytes(png_structp png, png_bytep out, png_size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (n > src->bytes.size() - src->at) png_error(png, "truncated");
  std::memcpy(out, src->bytes.data() + src->at, n);
  src->at += n;
}
void png_quiet(png_structp, png_const_charp) {}

// Empty optional: this PNG does not stream (decode it whole instead).
std::optional<DecodedRegion> png_region(std::string_view bytes, const RegionChooser& choose) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, png_quiet);
  if (!png) return failed(DecodeError::Broken);
  png_infop info = png_create_info_struct(png);
  PngSource source{bytes, 0};
  std::vector<uint8_t> row;
  std::optional<AreaReducer> reducer;
  std::optional<Plan> plan;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return failed(DecodeError::Broken);
  }
  png_set_read_fn(png, &source, png_read_bytes);
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, color = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &color, &interlace, nullptr, nullptr);
  // What the whole decode would convert (16-bit samples, a gamma far from sRGB) or cannot stream.
  double gamma = 0;
  bool own_gamma = png_get_gAMA(png, info, &gamma) && std::fabs(gamma * 2.2 - 1) > 0.05;
  if (!within_limits(w, h) || depth > 8 || interlace != PNG_INTERLACE_NONE || own_gamma ||
      png_get_valid(png, info, PNG_INFO_iCCP)) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  plan = plan_for(choose(int(w), int(h)), int(w), int(h));
  if (!plan) {
    png_destroy_read_struct(&png, &info, nullptr);
    return failed(DecodeError::Broken);
  }
  png_set_expand(png);  // palette to RGB, grey below 8 bits to 8, tRNS to alpha
  if (color == PNG_COLOR_TYPE_GRAY || color == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t(w) * 4) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  row.resize(size_t(w) * 4);
  reducer.emplace(int(w), int(h), plan->x, plan->y, plan->w, plan->h, plan->out_w, plan->out_h);
  const int last = reducer->last_row();
  for (int y = 0; y <= last; ++y) {
    png_read_row(png, row.data(), nullptr);
    reducer->add_row(y, row.data(), 0);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return finish(reducer->take(), *plan, int(w), int(h), 1);
}

}  // namespace

Bitmap reduce_area_of(const Bitmap& src, double x, double y, double w, double h, int width,
                      int height) {
  AreaReducer reducer(src.width, src.height, x, y, w, h, width, height);
  for (int row = reducer.first_row(); row <= reducer.last_row(); ++row)
    reducer.add_row(row, src.at(0, row), 0);
  return reducer.take();
}

DecodedRegion decode_region(std::string_view bytes, const RegionChooser& choose) {
  std::optional<ImageHeader> header = read_image_header(bytes);
  if (!header) return failed(DecodeError::NotAnImage);
  if (!within_limits(header->width, header->height)) return failed(DecodeError::TooLarge);
  if (header->type == ImageType::Jpeg) {
    return jpeg_region(bytes, choose, header->width, header->height);
  }
  if (!png_chunks_fit(bytes)) return failed(DecodeError::Broken);
  if (std::optional<DecodedRegion> r = png_region(bytes, choose)) return std::move(*r);
  return region_of_whole(bytes, choose);
}

DecodedRegion decode_region_file(const std::string& path, const RegionChooser& choose) {
  std::optional<std::string> bytes = read_picture_file(path);
  return bytes ? decode_region(*bytes, choose) : failed(DecodeError::Unreadable);
}

RegionChooser whole_picture_within(int short_cap, int long_cap) {
  return [short_cap, long_cap](int w, int h) {
    PictureRegion r;
    double s = std::min(double(std::max(short_cap, 1)) / std::min(w, h),
                        double(std::max(long_cap, 1)) / std::max(w, h));
    r.scale = std::min(1.0, s);
    return r;
  };
}

ImageLevels make_levels(const DecodedRegion& region, int max_side) {
  ImageLevels out = make_levels(region.bitmap, max_side);
  out.width = region.width;
  out.height = region.height;
  out.area_x = region.area_x;
  out.area_y = region.area_y;
  out.area_w = region.area_w;
  out.area_h = region.area_h;
  return out;
}

}  // namespace resumaro
