#include "render/page_downscale.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "document/slot_files.h"

namespace resumaro {

namespace {

struct Tap {
  int index;
  float weight;
};

// For each of `to` output cells, the source cells it covers and the share of each.
std::vector<std::vector<Tap>> taps(int from, int to) {
  std::vector<std::vector<Tap>> out(static_cast<size_t>(to));
  const double step = double(from) / to;
  for (int o = 0; o < to; ++o) {
    double a = o * step, b = (o + 1) * step;
    for (int i = int(a); i < from && i < b; ++i) {
      double cover = std::min(b, i + 1.0) - std::max(a, double(i));
      if (cover > 1e-9) out[size_t(o)].push_back(Tap{i, float(cover / step)});
    }
  }
  return out;
}

}  // namespace

int proportional_height(int source_width, int source_height, int width) {
  if (source_width <= 0) return 1;
  return std::max(1, int(std::lround(double(width) * source_height / source_width)));
}

Bitmap downscale_area(const RgbaView& source, int width, int height) {
  width = std::clamp(width, 1, std::max(1, source.width));
  height = std::clamp(height, 1, std::max(1, source.height));
  Bitmap out{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  if (source.width <= 0 || source.height <= 0) return out;
  if (source.width == 2 * width && source.height == 2 * height) {
    // Exactly half: each pixel is the mean of a 2 x 2 block (what the general filter gives,
    // rounded the same way), in integers.
    for (int y = 0; y < height; ++y) {
      const uint8_t* a = source.row(2 * y);
      const uint8_t* b = source.row(2 * y + 1);
      uint8_t* o = out.at(0, y);
      for (int x = 0; x < width * 4; ++x) {
        int i = (x >> 2) * 8 + (x & 3);
        o[x] = uint8_t((a[i] + a[i + 4] + b[i] + b[i + 4] + 2) >> 2);
      }
    }
    return out;
  }
  const auto across = taps(source.width, width);
  const auto down = taps(source.height, height);
  std::vector<float> row(size_t(width) * 4), sum(size_t(width) * 4);
  for (int y = 0; y < height; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const Tap& ty : down[size_t(y)]) {
      // One source row, reduced across, added with its share.
      std::fill(row.begin(), row.end(), 0.0f);
      for (int x = 0; x < width; ++x) {
        float* r = &row[size_t(x) * 4];
        for (const Tap& tx : across[size_t(x)]) {
          const uint8_t* p = source.row(ty.index) + size_t(tx.index) * 4;
          for (int c = 0; c < 4; ++c) r[c] += tx.weight * float(p[c]);
        }
      }
      for (size_t i = 0; i < sum.size(); ++i) sum[i] += ty.weight * row[i];
    }
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < 4; ++c)
        out.at(x, y)[c] =
            uint8_t(std::clamp(std::lround(sum[size_t(x) * 4 + size_t(c)]), 0L, 255L));
  }
  return out;
}

Bitmap slot_thumbnail_of_page(const RgbaView& page) {
  if (page.width < kThumbnailWidth) return {};
  const int height = proportional_height(page.width, page.height, kThumbnailWidth);
  if (height < kThumbnailHeight) return {};
  Bitmap reduced = downscale_area(page, kThumbnailWidth, height);
  reduced.height = kThumbnailHeight;
  reduced.rgba.resize(size_t(kThumbnailWidth) * kThumbnailHeight * 4);
  // The page is painted everywhere: keep it solid whatever alpha the blending left.
  for (size_t i = 3; i < reduced.rgba.size(); i += 4) reduced.rgba[i] = 255;
  return reduced;
}

}  // namespace resumaro
