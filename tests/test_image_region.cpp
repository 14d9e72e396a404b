// Decoding one region of a picture at reduced detail: the same pixels as decoding it whole,
// turning it by its EXIF orientation and averaging the region by area; the header guard and
// broken files as decode_image has them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "image_fixtures.h"
#include "imaging/image_decode.h"

namespace resumaro {
namespace {

using testing::jpeg_of;
using testing::photo_like;
using testing::with_orientation;

// The area (x, y, w, h) of `b` averaged into out_w x out_h pixels, in double precision.
Bitmap area_mean(const Bitmap& b, double x, double y, double w, double h, int out_w, int out_h) {
  // The product is taken in size_t, so large sizes do not overflow int. Four bytes go to each
  // pixel.
  Bitmap out{out_w, out_h, std::vector<uint8_t>(size_t(out_w) * size_t(out_h) * 4)};
  for (int j = 0; j < out_h; ++j)
    for (int i = 0; i < out_w; ++i) {
      // These are the edges, in source pixels, of the box that output pixel (i, j) covers. With x
      // = 10.5, w = 301.5 and out_w = 91 a box is about 3.31 wide, so pixel 0 spans 10.5 to 13.81.
      double x0 = x + i * w / out_w, x1 = x + (i + 1) * w / out_w;
      double y0 = y + j * h / out_h, y1 = y + (j + 1) * h / out_h;
      double sum[4] = {0, 0, 0, 0}, total = 0;
      // The casts round down because the coordinates are not negative, and the ceil bound is
      // exclusive, so partly covered source pixels count too. A span of 10.5 to 13.81 visits
      // columns 10 to 13.
      for (int sy = int(y0); sy < std::ceil(y1); ++sy)
        for (int sx = int(x0); sx < std::ceil(x1); ++sx) {
          // The weight is the part of source pixel (sx, sy) that lies inside the box. In the span
          // above the columns weigh 0.5, 1, 1 and 0.81.
          double c = (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0)) *
                     (std::min<double>(sy + 1, y1) - std::max<double>(sy, y0));
          for (int k = 0; k < 4; ++k) sum[k] += c * b.at(sx, sy)[k];
          total += c;
        }
      // Dividing by the summed weights gives the mean whatever the box size, and lround rounds to
      // nearest where a plain cast would darken the result.
      for (int k = 0; k < 4; ++k) out.at(i, j)[k] = uint8_t(std::lround(sum[k] / total));
    }
  return out;
}

// Returns the largest difference of a single channel, alpha included. The loop runs over the
// length of `a`, so both bitmaps must have the same size.
int worst_difference(const Bitmap& a, const Bitmap& b) {
  int worst = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i)
    worst = std::max(worst, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
  return worst;
}

// The reference comes from decoding the same bytes whole, so JPEG compression loss is in both
// pictures and does not use up the tolerance.
TEST(DecodeRegion, MatchesTheWholeDecodeReducedByArea) {
  const Bitmap picture = photo_like(640, 480);
  PngOptions rgb;
  rgb.drop_alpha = true;
  const std::string png = encode_png(picture), png_rgb = encode_png(picture, rgb);
  const std::string jpeg = jpeg_of(picture, 95);
  struct Case {
    const char* what;
    std::string bytes;
    PictureRegion region;  // in the picture as seen
    // Largest channel difference allowed: 0 where no pixels are reduced, 1 for rounding in a
    // reduced PNG, 3 for JPEGs decoded at a smaller scale.
    int tolerance;
  };
  std::vector<Case> cases = {
      {"PNG, whole at full detail", png, {0, 0, 0, 0, 1}, 0},
      {"PNG, a fractional region reduced", png, {10.5, 20.25, 301.5, 200}, 1},
      {"PNG without alpha, a region reduced", png_rgb, {3, 5, 200.75, 111, 0.7}, 1},
      {"PNG, a region past the edge, clipped", png, {500, 400, 300, 300, 0.5}, 1},
      {"JPEG, a region at full detail", jpeg, {101, 37, 250, 260, 1}, 0},
      {"JPEG, a half-scale decode", jpeg, {60.5, 33, 400, 300, 0.45}, 3},
      {"JPEG, an eighth-scale decode", jpeg, {0, 0, 0, 0, 0.1}, 3},
  };
  // The second row leaves its scale out and gets it here by index, so a row inserted above it
  // would shift the scale to another case.
  cases[1].region.scale = 0.3;
  // Every orientation, decoded at a quarter scale: turned after the reduction, the same picture.
  for (int o = 1; o <= 8; ++o)
    cases.push_back({"JPEG turned by EXIF, a quarter-scale decode", with_orientation(jpeg, o),
                     {70.25, 44, 320, 250, 0.2}, 3});
  for (const Case& c : cases) {
    // The eight orientation cases share one text, so the index tells them apart. It comes from the
    // element's address, which is why the loop must take `c` by reference.
    SCOPED_TRACE(c.what + std::string(", ") + std::to_string(&c - cases.data()));
    DecodedImage whole = decode_image(c.bytes);
    ASSERT_TRUE(whole.ok());
    // The region is asked for through a callback that gets the picture's size first. That size
    // must already be the turned one, with the sides swapped for orientations 5 to 8.
    DecodedRegion r = decode_region(c.bytes, [&](int w, int h) {
      EXPECT_EQ(w, whole.bitmap.width);
      EXPECT_EQ(h, whole.bitmap.height);
      return c.region;
    });
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.width, whole.bitmap.width);
    EXPECT_EQ(r.height, whole.bitmap.height);
    // The area is the region clipped to the picture; the bitmap has `scale` pixels per pixel.
    const PictureRegion& g = c.region;
    // A width of 0 asks for the whole picture.
    bool all = g.width == 0;
    double x0 = all ? 0 : g.left, y0 = all ? 0 : g.top;
    // The right and bottom edges are clipped. In the 640 x 480 picture, 500 + 300 becomes 640,
    // which leaves an area 140 wide and, at scale 0.5, a bitmap 70 wide.
    double x1 = all ? r.width : std::min<double>(g.left + g.width, r.width);
    double y1 = all ? r.height : std::min<double>(g.top + g.height, r.height);
    EXPECT_DOUBLE_EQ(r.area_x, x0);
    EXPECT_DOUBLE_EQ(r.area_y, y0);
    EXPECT_DOUBLE_EQ(r.area_w, x1 - x0);
    EXPECT_DOUBLE_EQ(r.area_h, y1 - y0);
    // A partly filled last pixel counts as a whole one: 301.5 * 0.3 = 90.45 gives 91. The small
    // subtraction keeps rounding error just above a whole number from adding a pixel.
    EXPECT_EQ(r.bitmap.width, int(std::ceil((x1 - x0) * g.scale - 1e-6)));
    EXPECT_EQ(r.bitmap.height, int(std::ceil((y1 - y0) * g.scale - 1e-6)));
    Bitmap expected =
        area_mean(whole.bitmap, x0, y0, x1 - x0, y1 - y0, r.bitmap.width, r.bitmap.height);
    EXPECT_LE(worst_difference(r.bitmap, expected), c.tolerance);
  }
}

TEST(DecodeRegion, RefusesWhatDecodeImageRefuses) {
  // Cutting the files in half leaves their beginnings intact, so they are still recognised as
  // images and fail later than the other cases.
  const std::string jpeg = jpeg_of(photo_like(320, 240)), png = encode_png(photo_like(64, 48));
  const struct {
    const char* what;
    std::string bytes;
    DecodeError error;
  } cases[] = {
      {"a PNG header claiming 20000 x 20000", testing::png_header_claiming(20000, 20000),
       DecodeError::TooLarge},
      {"a PNG of 9000 x 5000, over the pixel count", testing::png_header_claiming(9000, 5000),
       DecodeError::TooLarge},
      {"not an image", "plain text, nothing more", DecodeError::NotAnImage},
      {"a truncated JPEG", jpeg.substr(0, jpeg.size() / 2), DecodeError::Broken},
      {"a truncated PNG", png.substr(0, png.size() / 2), DecodeError::Broken},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool asked = false;
    DecodedRegion r = decode_region(c.bytes, [&](int, int) {
      asked = true;
      return PictureRegion{};
    });
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.bitmap.rgba.empty());
    // Oversized pictures and other files must be refused before a region is asked for. For a
    // broken file either is accepted, since its size may be read before the damage is met.
    if (c.error != DecodeError::Broken) {
      EXPECT_FALSE(asked);
    }
  }
}

TEST(DecodeRegion, WholePictureWithinCaps) {
  // The caps apply to the picture as seen, so the stored 900 x 600 must count as 600 wide and 900
  // high.
  const std::string jpeg = with_orientation(jpeg_of(photo_like(900, 600)), 6);  // seen 600 x 900
  // The smaller of the two ratios sets the scale, and it stops at 1. For caps 300 and 4096 they
  // are 300 / 600 = 0.5 and 4096 / 900 = 4.55, so the result is 300 x 450.
  const struct {
    int short_cap, long_cap, w, h;
  } cases[] = {
      {300, 4096, 300, 450},  // the shorter side decides
      {2000, 450, 300, 450},  // the longer side decides
      {2000, 4096, 600, 900}, // never enlarged
  };
  for (const auto& c : cases) {
    DecodedRegion r = decode_region(jpeg, whole_picture_within(c.short_cap, c.long_cap));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.bitmap.width, c.w);
    EXPECT_EQ(r.bitmap.height, c.h);
    // The levels report the size of the full picture, although their first level has the reduced
    // size of the decoded bitmap.
    ImageLevels levels = make_levels(r, 4096);
    EXPECT_EQ(levels.width, 600);
    EXPECT_EQ(levels.height, 900);
    EXPECT_EQ(levels.levels.front().width, c.w);
  }
}

}  // namespace
}  // namespace resumaro
