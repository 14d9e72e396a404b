// Decoding outside pictures: by content, refused before decoding when the header claims too
// much, truncated or damaged data refused, EXIF orientation applied, area reduction and levels.
#include <gtest/gtest.h>

#include <cstring>

#include <memory>

#include "image_fixtures.h"
#include "imaging/image_decode.h"
#include "imaging/image_header.h"
#include "within_time.h"

namespace resumaro::testing {
namespace {

// The PNG with a text chunk after its header that claims 1.6 GB, in a file of a few hundred bytes.
std::string png_with_overlong_chunk(const std::string& png) {
  return png.substr(0, 33) + std::string("\x5f\x7b\x00\x25tEXtComment", 15) + png.substr(33, 64);
}

TEST(ImageDecode, AcceptsPngAndJpegByContentAndRefusesEverythingElse) {
  Bitmap picture = quadrants(64, 32);
  std::string jpeg = jpeg_of(picture), png = encode_png(picture);
  struct Case {
    const char* name;
    std::string bytes;
    DecodeError expected;
  };
  const Case cases[] = {
      {"PNG", png, DecodeError::None},
      {"JPEG", jpeg, DecodeError::None},
      {"text", "just some text, not a picture", DecodeError::NotAnImage},
      {"empty", "", DecodeError::NotAnImage},
      {"GIF", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", DecodeError::NotAnImage},
      {"JPEG cut inside its tables", jpeg.substr(0, 200), DecodeError::NotAnImage},
      {"JPEG cut inside its picture data", jpeg.substr(0, jpeg.size() - 40), DecodeError::Broken},
      {"truncated PNG", png.substr(0, png.size() / 2), DecodeError::Broken},
      {"PNG claiming 60000 x 60000", png_header_claiming(60000, 60000), DecodeError::TooLarge},
      {"PNG with a side over 10000", png_header_claiming(10001, 10), DecodeError::TooLarge},
      {"PNG over 40 megapixels", png_header_claiming(8000, 6000), DecodeError::TooLarge},
      {"PNG with a chunk longer than the file", png_with_overlong_chunk(png), DecodeError::Broken},
  };
  for (const Case& c : cases) {
    DecodedImage d = decode_image(c.bytes);
    EXPECT_EQ(d.error, c.expected) << c.name;
    if (c.expected == DecodeError::None) {
      ASSERT_EQ(d.bitmap.width, 64) << c.name;
      ASSERT_EQ(d.bitmap.height, 32) << c.name;
      EXPECT_TRUE(near(d.bitmap.at(8, 8), kRed)) << c.name;
      EXPECT_TRUE(near(d.bitmap.at(56, 24), kWhiteish)) << c.name;
    } else {
      EXPECT_TRUE(d.bitmap.rgba.empty()) << c.name;
    }
  }
}

// libpng sizes a text chunk's buffer by its claimed length: such a file must be refused before.
// A progressive JPEG with thousands of scans takes every decoder tens of seconds: more than a
// hundred scans is refused by the header guard, before any decoder runs, in whole and region
// decoding alike. The work runs under a bound so a slow decode fails rather than stalls.
TEST(ImageDecode, AJpegWithMoreScansThanACameraWritesIsRefusedBeforeDecoding) {
  const Bitmap picture = photo_like(64, 48);
  struct {
    const char* what;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"a baseline JPEG", jpeg_of(picture), true},
      {"64 scans", many_scan_jpeg(picture, 0), true},
      {"127 scans", many_scan_jpeg(picture, 1), false},
      {"694 scans, cut short after the first few hundred", many_scan_jpeg(picture, 10), false},
      {"694 scans", many_scan_jpeg(picture, 10), false},
  };
  cases[3].bytes.resize(cases[3].bytes.size() / 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto got = std::make_shared<std::array<bool, 3>>();
    std::string bytes = c.bytes;
    ASSERT_TRUE(ends_within(std::chrono::seconds(20), [got, bytes] {
      (*got)[0] = read_image_header(bytes).has_value();
      (*got)[1] = decode_image(bytes).ok();
      (*got)[2] = decode_region(bytes, whole_picture_within(32, 32)).ok();
    }));
    EXPECT_EQ((*got)[0], c.decodes) << "header";
    EXPECT_EQ((*got)[1], c.decodes) << "whole decode";
    EXPECT_EQ((*got)[2], c.decodes) << "region decode";
  }
  const std::string jpeg = many_scan_jpeg(picture, 1);
  EXPECT_EQ(count_jpeg_scans(jpeg, 1000), 127);
  // a baseline JPEG inside an EXIF segment (its thumbnail) is not counted
  const std::string thumb = jpeg_of(photo_like(8, 8));
  std::string app1 = "\xFF\xE1";
  app1 += char((thumb.size() + 2) >> 8);
  app1 += char((thumb.size() + 2) & 0xFF);
  const std::string baseline = jpeg_of(picture);
  EXPECT_EQ(count_jpeg_scans(baseline.substr(0, 2) + app1 + thumb + baseline.substr(2), 1000), 1);
}

TEST(ImageDecode, AChunkClaimingMoreThanTheFileHoldsIsRefusedByBothDecoders) {
  std::string bytes = png_with_overlong_chunk(encode_png(quadrants(64, 32)));
  EXPECT_EQ(decode_image(bytes).error, DecodeError::Broken);
  EXPECT_EQ(decode_region(bytes, whole_picture_within(64, 64)).error, DecodeError::Broken);
}

TEST(ImageDecode, AJpegComesOutUprightWhateverItsExifOrientation) {
  // The stored picture is 64 x 32 with red top-left; the tag says how to turn it for viewing.
  // Expected: the corner where each stored colour lands, and the viewed size.
  struct Case {
    int orientation;
    int width, height;
    Rgb top_left, top_right, bottom_left, bottom_right;
  };
  const Case cases[] = {
      {1, 64, 32, kRed, kGreen, kBlue, kWhiteish},
      {3, 64, 32, kWhiteish, kBlue, kGreen, kRed},  // upside down
      {6, 32, 64, kBlue, kRed, kWhiteish, kGreen},  // turned a quarter clockwise for viewing
      {8, 32, 64, kGreen, kWhiteish, kRed, kBlue},  // a quarter counter-clockwise
      {2, 64, 32, kGreen, kRed, kWhiteish, kBlue},  // mirrored
  };
  std::string jpeg = jpeg_of(quadrants(64, 32));
  for (const Case& c : cases) {
    std::string tagged = with_orientation(jpeg, c.orientation);
    EXPECT_EQ(exif_orientation(tagged), c.orientation);
    DecodedImage d = decode_image(tagged);
    ASSERT_TRUE(d.ok()) << c.orientation;
    ASSERT_EQ(d.bitmap.width, c.width) << c.orientation;
    ASSERT_EQ(d.bitmap.height, c.height) << c.orientation;
    int w = c.width, h = c.height;
    EXPECT_TRUE(near(d.bitmap.at(w / 4, h / 4), c.top_left)) << c.orientation;
    EXPECT_TRUE(near(d.bitmap.at(3 * w / 4, h / 4), c.top_right)) << c.orientation;
    EXPECT_TRUE(near(d.bitmap.at(w / 4, 3 * h / 4), c.bottom_left)) << c.orientation;
    EXPECT_TRUE(near(d.bitmap.at(3 * w / 4, 3 * h / 4), c.bottom_right)) << c.orientation;
  }
  EXPECT_EQ(exif_orientation(jpeg), 1);
  EXPECT_EQ(exif_orientation(with_orientation(jpeg, 9)), 1);  // out of range: as stored
}

// Every pixel lands where the EXIF definition puts it, in pictures smaller than one tile of the
// turn, larger than several, and tall enough to be turned in bands on several threads.
TEST(ImageDecode, EveryOrientationMovesEveryPixelWhereTheTagSays) {
  for (auto [w, h] : {std::pair{5, 3}, std::pair{150, 97}, std::pair{301, 1203}}) {
    Bitmap stored{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = stored.at(x, y);
        p[0] = uint8_t(x), p[1] = uint8_t(x >> 8), p[2] = uint8_t(y), p[3] = uint8_t(y >> 8);
      }
    for (int orientation = 1; orientation <= 8; ++orientation) {
      SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h) + ", orientation " +
                   std::to_string(orientation));
      Bitmap seen = apply_orientation(stored, orientation);
      const bool swap = orientation >= 5;
      ASSERT_EQ(seen.width, swap ? h : w);
      ASSERT_EQ(seen.height, swap ? w : h);
      int wrong = 0;
      for (int y = 0; y < seen.height; ++y)
        for (int x = 0; x < seen.width; ++x) {
          // Where the stored pixel shown at (x, y) stands in the stored picture.
          const int W = seen.width, H = seen.height;
          int sx = x, sy = y;
          if (orientation == 2) sx = W - 1 - x;
          if (orientation == 3) sx = W - 1 - x, sy = H - 1 - y;
          if (orientation == 4) sy = H - 1 - y;
          if (orientation == 5) sx = y, sy = x;
          if (orientation == 6) sx = y, sy = W - 1 - x;
          if (orientation == 7) sx = H - 1 - y, sy = W - 1 - x;
          if (orientation == 8) sx = H - 1 - y, sy = x;
          wrong += std::memcmp(seen.at(x, y), stored.at(sx, sy), 4) != 0;
        }
      EXPECT_EQ(wrong, 0);
    }
  }
}

TEST(ImageDecode, AreaReductionAveragesWhatEachPixelCovers) {
  // A 3 x 1 row 0, 90, 210 reduced to 2 pixels: each covers one and a half source pixels.
  Bitmap row{3, 1, {0, 0, 0, 255, 90, 90, 90, 255, 210, 210, 210, 255}};
  Bitmap half = reduce_area(row, 2, 1);
  ASSERT_EQ(half.width, 2);
  EXPECT_NEAR(half.at(0, 0)[0], (0 + 45) / 1.5, 1);
  EXPECT_NEAR(half.at(1, 0)[0], (45 + 210) / 1.5, 1);
  EXPECT_EQ(half.at(1, 0)[3], 255);
  Bitmap one = reduce_area(row, 1, 1);
  EXPECT_NEAR(one.at(0, 0)[0], 100, 1);
  // exactly half: the mean of each 2 x 2 block
  Bitmap block{4, 2, std::vector<uint8_t>(32, 255)};
  for (int x = 0; x < 4; ++x) {
    block.at(x, 0)[0] = uint8_t(40 * x);
    block.at(x, 1)[0] = 100;
  }
  Bitmap halved = reduce_area(block, 2, 1);
  EXPECT_NEAR(halved.at(0, 0)[0], (0 + 40 + 100 + 100) / 4.0, 1);
  EXPECT_NEAR(halved.at(1, 0)[0], (80 + 120 + 100 + 100) / 4.0, 1);
  EXPECT_EQ(halved.at(1, 0)[1], 255);
}

TEST(ImageDecode, LevelsStartWithinTheLimitAndHalveDownToAFewHundredPixels) {
  ImageLevels l = make_levels(quadrants(3000, 2000), 2048);
  EXPECT_EQ(l.width, 3000);
  EXPECT_EQ(l.height, 2000);
  ASSERT_EQ(l.levels.size(), 4u);
  EXPECT_EQ(l.levels[0].width, 2048);
  EXPECT_EQ(l.levels[0].height, 1365);
  EXPECT_EQ(l.levels[3].width, 256);
  EXPECT_TRUE(near(l.levels[3].at(10, 10), kRed, 2));
  ImageLevels small = make_levels(quadrants(300, 200), 2048);
  ASSERT_EQ(small.levels.size(), 1u);
  EXPECT_EQ(small.levels[0].width, 300);
}

}  // namespace
}  // namespace resumaro::testing
