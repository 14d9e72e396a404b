#include "document/photo_shrink.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "imaging/image_decode.h"
#include "imaging/jpeg_writer.h"
#include "imaging/png_writer.h"

namespace resumaro {

namespace {

// The widest photo frame of the ten templates, in page pixels: the crop square never needs more
// photo pixels across than this.
constexpr double kWidestFrame = kDisplayPhotoShortSide;

// At the first size the quality falls in fine steps; at the smaller ones a few coarse steps
// suffice (each step down in size saves more than the quality would).
constexpr int kFirstQualities[] = {92, 86, 80, 74, 68, 62, 56, 50, 44};
constexpr int kSmallerQualities[] = {80, 68, 56};
constexpr double kSizeStep = 0.8;

bool opaque(const Bitmap& b) {
  for (size_t i = 3; i < b.rgba.size(); i += 4)
    if (b.rgba[i] != 255) return false;
  return true;
}

// The crop square's side in photo pixels, or 0 when the crop state holds none.
double crop_side(const CvRecord& cv) {
  double side = std::min(cv.outW, cv.outH);
  return std::isfinite(side) && side > 1 ? side : 0;
}

}  // namespace

void scale_crop_state(CvRecord& cv, double fx, double fy) {
  cv.left *= fx;
  cv.outW *= fx;
  cv.constantimgwidth *= fx;
  cv.xscale /= fx;
  cv.top *= fy;
  cv.outH *= fy;
  cv.constantimghigh *= fy;
  cv.yscale /= fy;
}

std::optional<ShrunkPhoto> shrink_photo(const Bitmap& photo, const CvRecord& cv,
                                        const PhotoFits& fits) {
  if (photo.width <= 0 || photo.height <= 0) return std::nullopt;
  const int w = photo.width, h = photo.height;
  const double shown = crop_side(cv) > 0 ? crop_side(cv) : std::min(w, h);
  double factor = std::min(1.0, kWidestFrame / shown);
  const double smallest = std::min(1.0, kShrinkMinCropSide / shown);
  const bool jpeg = opaque(photo);
  for (bool first = true; factor >= smallest - 1e-9; factor *= kSizeStep, first = false) {
    const int nw = std::max(1, int(std::lround(w * factor)));
    const int nh = std::max(1, int(std::lround(h * factor)));
    Bitmap copy = nw == w && nh == h ? photo : reduce_area(photo, nw, nh);
    CvRecord moved = cv;
    scale_crop_state(moved, double(nw) / w, double(nh) / h);
    // The photo's size is whole pixels: no rounding error left in it.
    if (std::abs(moved.constantimgwidth - nw) < 1e-6 * nw) moved.constantimgwidth = nw;
    if (std::abs(moved.constantimghigh - nh) < 1e-6 * nh) moved.constantimghigh = nh;
    auto accept = [&](std::string bytes, int quality) -> std::optional<ShrunkPhoto> {
      if (bytes.empty() || !fits(moved, bytes)) return std::nullopt;
      return ShrunkPhoto{std::move(bytes), moved, nw, nh, quality};
    };
    if (!jpeg) {
      PngOptions options;
      options.deflater = PngDeflater::Zlib;
      options.compression = 9;
      if (auto done = accept(encode_png(copy, options), 0)) return done;
      continue;
    }
    std::span<const int> qualities = first ? std::span<const int>(kFirstQualities)
                                           : std::span<const int>(kSmallerQualities);
    for (int q : qualities)
      if (auto done = accept(encode_jpeg(copy, q), q)) return done;
  }
  return std::nullopt;
}

}  // namespace resumaro
