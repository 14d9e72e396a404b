// The slot photo decoded only for what the page shows (the crop square at the frame's detail)
// draws the same page as the photo decoded whole: the photo layer compared pixel by pixel over
// templates, crops, turns and mirrors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app_driver.h"
#include "image_fixtures.h"
#include "render/page_photo.h"
#include "render/pic_layer.h"
#include "render/photo_placement.h"
#include "screens/photo/crop_state.h"

namespace resumaro {
namespace {

using testing::shared_host;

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
  ImagePtr whole = g.load_image_file(path);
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

      auto draw = [&](ImagePtr photo) {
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
      };
      ImagePtr part = load_page_photo(g, path, cv, tamplate);
      ASSERT_TRUE(part);
      EXPECT_EQ(part->width(), whole->width());
      EXPECT_EQ(part->height(), whole->height());
      Bitmap expected = draw(whole), got = draw(part);
      ASSERT_EQ(got.rgba.size(), expected.rgba.size());
      int worst = 0;
      size_t over = 0;
      for (size_t i = 0; i < got.rgba.size(); ++i) {
        if (i % 4 == 3) continue;
        int d = std::abs(int(got.rgba[i]) - int(expected.rgba[i]));
        worst = std::max(worst, d);
        over += d > 3;
      }
      EXPECT_LE(worst, 3) << over << " samples differ by more than 3";
    }
  }
}

}  // namespace
}  // namespace resumaro
