// The area filter that reduces a rendered page for thumbnails and the gallery.
#include <gtest/gtest.h>

#include <cmath>

#include "render/page_downscale.h"

namespace resumaro {
namespace {

// Opaque and of one colour; the tests then overwrite single channels to set up their cases.
Bitmap filled(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  Bitmap bmp{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = bmp.at(x, y);
      p[0] = r;
      p[1] = g;
      p[2] = b;
      p[3] = 255;
    }
  return bmp;
}

TEST(Downscale, EveryOutputPixelIsTheMeanOfTheAreaItCovers) {
  // 3 x 1 -> 2 x 1: the middle source pixel is split half and half.
  Bitmap src = filled(3, 1, 0, 0, 0);
  src.at(0, 0)[0] = 90;
  src.at(1, 0)[0] = 30;
  src.at(2, 0)[0] = 240;
  Bitmap out = downscale_area(src, 2, 1);
  ASSERT_EQ(out.width, 2);
  ASSERT_EQ(out.height, 1);
  EXPECT_EQ(out.at(0, 0)[0], 70);   // (90 * 1 + 30 * 0.5) / 1.5
  EXPECT_EQ(out.at(1, 0)[0], 170);  // (30 * 0.5 + 240 * 1) / 1.5
  EXPECT_EQ(out.at(0, 0)[3], 255);

  // 2 x 2 checker -> 1 x 1 grey
  Bitmap checker = filled(2, 2, 0, 0, 0);
  // Only the diagonal is lit, so the mean is (200 + 0 + 0 + 200) / 4 = 100.
  checker.at(0, 0)[1] = checker.at(1, 1)[1] = 200;
  EXPECT_EQ(downscale_area(checker, 1, 1).at(0, 0)[1], 100);
}

TEST(Downscale, HalvingGivesTheMeanOfEachTwoByTwoBlockRoundedToNearest) {
  Bitmap src = filled(6, 4, 0, 0, 0);
  uint32_t s = 7;
  // The noise covers alpha too, so the fourth channel is checked as an average and not just as a
  // constant 255.
  for (uint8_t& v : src.rgba) {
    s = s * 1103515245u + 12345u;
    v = uint8_t(s >> 24);
  }
  // Cutting off the fraction would give 1 here, so this block tells rounding from truncation.
  src.at(0, 0)[0] = 1;  // 1, 2, 2, 2: 1.75 gives 2
  src.at(1, 0)[0] = src.at(0, 1)[0] = src.at(1, 1)[0] = 2;
  // The sum 2 over 4 is 0.5, which must become 1; lround below also takes halves away from zero.
  src.at(2, 0)[1] = src.at(3, 0)[1] = 0;  // 0, 0, 1, 1: a half goes up
  src.at(2, 1)[1] = src.at(3, 1)[1] = 1;
  Bitmap out = downscale_area(src, 3, 2);
  ASSERT_EQ(out.width, 3);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int c = 0; c < 4; ++c) {
        // Summed as int, since four bytes can reach 1020.
        int sum = src.at(2 * x, 2 * y)[c] + src.at(2 * x + 1, 2 * y)[c] +
                  src.at(2 * x, 2 * y + 1)[c] + src.at(2 * x + 1, 2 * y + 1)[c];
        EXPECT_EQ(out.at(x, y)[c], uint8_t(std::lround(sum / 4.0))) << x << "," << y << " " << c;
      }
  // Fixed numbers for the two hand-made blocks, independent of the formula in the loop.
  EXPECT_EQ(out.at(0, 0)[0], 2);
  EXPECT_EQ(out.at(1, 0)[1], 1);
}

TEST(Downscale, KeepsAUniformPageUniformAndThePagesProportions) {
  Bitmap page = filled(2480, 3508, 12, 200, 77);
  // 620 is a quarter of 2480, and 3508 / 4 is exactly 877. For 480 the height is 678.97, which
  // rounds to 679.
  int h = proportional_height(page, 620);
  EXPECT_EQ(h, 877);
  EXPECT_EQ(proportional_height(page, 480), 679);
  Bitmap out = downscale_area(page, 620, h);
  ASSERT_EQ(out.width, 620);
  ASSERT_EQ(out.height, 877);
  // The first and last rows and columns are included because a filter running past the page's edge
  // would show there first.
  for (int y : {0, 400, 876})
    for (int x : {0, 311, 619}) {
      EXPECT_EQ(out.at(x, y)[0], 12);
      EXPECT_EQ(out.at(x, y)[1], 200);
      EXPECT_EQ(out.at(x, y)[2], 77);
    }
}

}  // namespace
}  // namespace resumaro
