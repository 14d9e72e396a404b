// The slot photo decoded only for what the page shows (the crop square at the frame's detail)
// draws the same page as the photo decoded whole: the photo layer compared pixel by pixel over
// templates, crops, turns and mirrors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app_driver.h"
#include "document/slot_files.h"
#include "image_fixtures.h"
#include "render/page_photo.h"
#include "render/pic_layer.h"
#include "render/photo_placement.h"
#include "screens/photo/crop_state.h"

namespace resumaro {
namespace {

using testing::shared_host;

// The photo box's part on the page, with only the photo layer drawn.
Bitmap photo_box_pixels(Graphics& g, const ImagePtr& page, CvRecord& cv, ImagePtr photo,
                        int tamplate) {
  cv.sprite = std::move(photo);
  g.set_target(page);
  g.clear(kWhite);
  Pic(cv, tamplate).draw(g);
  RectF box = photo_box(tamplate);
  int x0 = std::max(0, int(box.x)), y0 = std::max(0, int(box.y));
  int x1 = std::min(int(kPageWidth), int(box.x + box.w));
  int y1 = std::min(int(kPageHeight), int(box.y + box.h));
  Bitmap px = g.read_pixels(RectI{x0, y0, x1 - x0, y1 - y0});
  g.set_target(nullptr);
  return px;
}

// Largest difference of a colour sample, and how many samples differ by more than 3.
std::pair<int, size_t> compare(const Bitmap& a, const Bitmap& b) {
  int worst = 0;
  size_t over = 0;
  for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
    if (i % 4 == 3) continue;
    int d = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    worst = std::max(worst, d);
    over += d > 3;
  }
  return {worst, over};
}

struct CropCase {
  const char* what;
  int zoom_steps;      // zoom-in frames after the fit
  double pan_x, pan_y; // finger travel on the crop box after zooming
  int turns;           // quarter turns clockwise
  bool mirror_lr, mirror_tb;
};

TEST(PagePhoto, DrawsThePageOfTheWholeDecode) {
  Graphics& g = shared_host().graphics();
  testing::TempDir dir;
  // 2400 x 1800 stored sideways: seen as 1800 x 2400, so the crop is in the turned picture's
  // pixels; the frames of templates 1 and 6 take a reduced, scaled decode, template 10 the full.
  const std::string path = dir.path() + "photo.jpg";
  {
    std::ofstream out(path, std::ios::binary);
    out << testing::with_orientation(testing::jpeg_of(testing::photo_like(2400, 1800), 92), 6);
  }
  // The photo as it was held before: decoded whole, then reduced copies made of it.
  DecodedImage decoded = decode_image_file(path);
  ASSERT_TRUE(decoded.ok());
  ImagePtr whole = g.image_from_levels(make_levels(decoded.bitmap, g.max_image_side()), "whole");
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->width(), 1800);
  ASSERT_EQ(whole->height(), 2400);

  const CropCase crops[] = {
      {"fit", 0, 0, 0, 0, false, false},
      {"zoomed and panned", 12, 60, -90, 0, false, false},
      {"turned a quarter, mirrored left-right", 6, -40, 30, 1, true, false},
      {"half turn, mirrored top-bottom", 20, 120, 140, 2, false, true},
      {"three quarters, both mirrors", 3, 0, 200, 3, true, true},
  };
  ImagePtr page = g.create_target(int(kPageWidth), int(kPageHeight));
  ASSERT_TRUE(page);
  for (int tamplate : {1, 6, 10}) {
    for (const CropCase& c : crops) {
      SCOPED_TRACE(std::string(c.what) + ", template " + std::to_string(tamplate));
      CvRecord cv;
      initial_fit(cv, whole->width(), whole->height());
      for (int i = 0; i < c.zoom_steps; ++i) zoom_in(cv);
      pan_start(cv, 340, 300);
      pan_step(cv, 340 + c.pan_x, 300 + c.pan_y);
      for (int i = 0; i < c.turns; ++i) turn_clockwise(cv);
      if (c.mirror_lr) mirror_left_right(cv);
      if (c.mirror_tb) mirror_top_bottom(cv);

      ImagePtr part = load_page_photo(g, path, cv, tamplate);
      ASSERT_TRUE(part);
      EXPECT_EQ(part->width(), whole->width());
      EXPECT_EQ(part->height(), whole->height());
      Bitmap expected = photo_box_pixels(g, page, cv, whole, tamplate);
      Bitmap got = photo_box_pixels(g, page, cv, part, tamplate);
      ASSERT_EQ(got.rgba.size(), expected.rgba.size());
      auto [worst, over] = compare(got, expected);
      EXPECT_LE(worst, 3) << over << " samples differ by more than 3";
    }
  }
}

// The render tool decodes the photo for the crop it will draw: Load hands the photo file to its
// loader only once the crop state is read.
TEST(PagePhoto, LoadReadsTheCropBeforeItLoadsThePhoto) {
  testing::TempDir dir;
  DiskFileSystem disk;
  SlotStore store(dir.path(), disk);
  AppState state;
  state.CVchoise = 2;
  CvRecord saved;
  saved.sprite = shared_host().graphics().image_from_bitmap(testing::photo_like(8, 8), "p");
  initial_fit(saved, 3000, 2000);
  zoom_in(saved);
  turn_clockwise(saved);
  ASSERT_TRUE(store.Save(saved, state));
  std::ofstream(store.photo_path(2), std::ios::binary) << encode_png(testing::photo_like(8, 8));

  CvRecord cv;
  bool loaded = false;
  ASSERT_TRUE(store.Load(cv, state, [&](const std::string&) {
    loaded = true;
    EXPECT_EQ(cv.left, saved.left);
    EXPECT_EQ(cv.outW, saved.outW);
    EXPECT_EQ(cv.xscale, saved.xscale);
    EXPECT_EQ(cv.Rotate, saved.Rotate);
    return ImagePtr{};
  }));
  EXPECT_TRUE(loaded);
}

// The app's copy of a photo larger than it draws photos (shorter side over 2480): held at that
// size, it reports the whole photo's size and draws the page as the whole decode does.
TEST(PagePhoto, AppCopyOfALargePhotoDrawsLikeTheWholeDecode) {
  Graphics& g = shared_host().graphics();
  testing::TempDir dir;
  const std::string path = dir.path() + "large.jpg";
  const std::string bytes =
      testing::with_orientation(testing::jpeg_of(testing::photo_like(3400, 2700), 92), 8);
  std::ofstream(path, std::ios::binary) << bytes;
  ImagePtr app = g.load_image_file(path);
  DecodedImage d = decode_image(bytes);
  ASSERT_TRUE(app && d.ok());
  ImagePtr whole = g.image_from_levels(make_levels(d.bitmap, g.max_image_side()), "whole");
  d = DecodedImage{};
  EXPECT_EQ(app->width(), 2700);
  EXPECT_EQ(app->height(), 3400);
  ImagePtr page = g.create_target(int(kPageWidth), int(kPageHeight));
  for (int tamplate : {4, 10}) {
    SCOPED_TRACE("template " + std::to_string(tamplate));
    CvRecord cv;
    initial_fit(cv, 2700, 3400);
    turn_clockwise(cv);
    mirror_left_right(cv);
    Bitmap got = photo_box_pixels(g, page, cv, app, tamplate);
    auto [worst, over] = compare(got, photo_box_pixels(g, page, cv, whole, tamplate));
    // The two reach the frame through reduced copies of different sizes (the whole decode's
    // quarter copy is a little short of the frame's detail and is enlarged): a rare sample
    // lands a level or two further apart.
    EXPECT_LE(worst, 5);
    EXPECT_LE(over, got.rgba.size() / 4 / 10000) << over << " samples differ by more than 3";
  }
}

}  // namespace
}  // namespace resumaro
