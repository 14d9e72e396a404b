// The photo layer: anchor corner and draw parameters for every mirror and turn state, clipping
// to the photo's own pixels and to the page, and real pixels on the software renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app_driver.h"
#include "image_fixtures.h"
#include "recording_canvas.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"

namespace resumaro {
namespace {

using testing::FakeImage;
using testing::RecordingCanvas;

struct Turn {
  int yFlip, xFlip, Rotate;
};

// The sixteen mirror and turn states.
std::vector<Turn> all_turns() {
  std::vector<Turn> out;
  for (int yf : {1, -1})
    for (int xf : {1, -1})
      for (int r : {0, -90, -180, -270}) out.push_back({yf, xf, r});
  return out;
}

std::string name_of(const Turn& t) {
  return "yFlip " + std::to_string(t.yFlip) + " xFlip " + std::to_string(t.xFlip) + " Rotate " +
         std::to_string(t.Rotate);
}

// A crop state whose square fills the 340-unit crop box: a 200-pixel square starting 50 rows
// down a 200 x 300 photo.
CvRecord cropped(const Turn& t, ImagePtr photo) {
  CvRecord cv;
  cv.sprite = std::move(photo);
  cv.left = 0;
  cv.top = 50;
  cv.outW = cv.outH = 200;
  cv.xscale = cv.yscale = 340.0 / 200;
  cv.yFlip = t.yFlip;
  cv.xFlip = t.xFlip;
  cv.Rotate = t.Rotate;
  cv.constantimgwidth = 200;
  cv.constantimghigh = 300;
  return cv;
}

// ---- anchor and draw parameters ----

TEST(PhotoPlacement, AnchorIsTheBoxCornerOfTheMirrorAndTurnState) {
  // corner of template 1's box (1840, 184, 490 x 490): 'L'eft/'R'ight, 'T'op/'B'ottom
  struct Row {
    int yFlip, xFlip, Rotate;
    const char* corner;
  };
  const Row rows[] = {
      {1, 1, 0, "LT"},   {1, 1, -90, "RT"},   {1, 1, -180, "RB"},   {1, 1, -270, "LB"},
      {-1, 1, 0, "RT"},  {-1, 1, -90, "RB"},  {-1, 1, -180, "LB"},  {-1, 1, -270, "LT"},
      {1, -1, 0, "LB"},  {1, -1, -90, "LT"},  {1, -1, -180, "RT"},  {1, -1, -270, "RB"},
      {-1, -1, 0, "RB"}, {-1, -1, -90, "LB"}, {-1, -1, -180, "LT"}, {-1, -1, -270, "RT"},
  };
  auto photo = std::make_shared<FakeImage>("photo", 200, 300, 1);
  for (const Row& r : rows) {
    Turn t{r.yFlip, r.xFlip, r.Rotate};
    std::optional<PhotoPlacement> p = place_photo(cropped(t, photo), 1);
    ASSERT_TRUE(p) << name_of(t);
    EXPECT_FLOAT_EQ(p->picx, r.corner[0] == 'L' ? 1840 : 2330) << name_of(t);
    EXPECT_FLOAT_EQ(p->picy, r.corner[1] == 'T' ? 184 : 674) << name_of(t);
  }
}

TEST(PhotoPlacement, DrawsTheCropSquareEnlargedByBoxOver340WithSignedScalesAndTheTurn) {
  auto photo = std::make_shared<FakeImage>("photo", 200, 300, 1);
  for (const Turn& t : all_turns()) {
    CvRecord cv = cropped(t, photo);
    RecordingCanvas canvas;
    Pic(cv, 3).draw(canvas);  // box 688 x 688
    ASSERT_EQ(canvas.images.size(), 1u) << name_of(t);
    const ImageDraw& how = canvas.images[0].how;
    EXPECT_NEAR(how.xscale, 688.0 / 340 * 1.7 * t.yFlip, 1e-4) << name_of(t);
    EXPECT_NEAR(how.yscale, 688.0 / 340 * 1.7 * t.xFlip, 1e-4) << name_of(t);
    EXPECT_FLOAT_EQ(how.angle, float(t.Rotate));
    ASSERT_TRUE(how.src);
    EXPECT_EQ(*how.src, (RectF{0, 50, 200, 200})) << name_of(t);
    EXPECT_EQ(how.tint, kWhite);
    EXPECT_EQ(how.alpha, 1);
  }
}

TEST(PhotoPlacement, NoPhotoDrawsNothingButTheFillOfTemplatesWithArtOverTheBox) {
  CvRecord cv = cropped({1, 1, 0}, nullptr);
  for (int t = 1; t <= 10; ++t) {
    RecordingCanvas canvas;
    Pic pic(cv, t);
    pic.draw(canvas);
    EXPECT_TRUE(canvas.images.empty()) << t;
    EXPECT_FALSE(pic.placement()) << t;
    EXPECT_EQ(canvas.others.size(), photo_under_art(t) ? 1u : 0u) << t;
  }
  // With a photo, no fill.
  RecordingCanvas canvas;
  Pic(cropped({1, 1, 0}, std::make_shared<FakeImage>("photo", 200, 300, 1)), 8).draw(canvas);
  EXPECT_TRUE(canvas.others.empty());
  EXPECT_EQ(canvas.images.size(), 1u);
}

// Templates 8 and 10 lay translucent art over a black page: without a photo their box shows a
// colour of their palette, not a black block.
TEST(PhotoPlacement, NoPhotoBoxIsNotABlackBlock) {
  Graphics& g = testing::shared_host().graphics();
  ImagePtr page = g.create_target(2480, 3508);
  ASSERT_TRUE(page);
  for (int t : {8, 10}) {
    CvRecord cv;
    g.set_target(page);
    g.clear(kWhite);
    PageRenderer(cv, t, page_images_from(g, t)).draw(g);
    // Points of the box away from any text: template 8's top-left, template 10's right half.
    RectI probe = t == 8 ? RectI{100, 100, 1, 1} : RectI{1700, 1000, 1, 1};
    Bitmap px = g.read_pixels(probe);
    g.set_target(nullptr);
    ASSERT_EQ(px.rgba.size(), 4u);
    int brightest = std::max({px.rgba[0], px.rgba[1], px.rgba[2]});
    EXPECT_GT(brightest, 20) << "template " << t;
    Color fill = *no_photo_fill(t);
    EXPECT_LE(brightest, std::max({fill.r, fill.g, fill.b})) << "template " << t;
  }
}

// A save file can hold anything: the layer must neither crash nor draw outside its box.
TEST(PhotoPlacement, UnusableCropStatesDrawNothingAndOddTurnsSnapToAQuarter) {
  auto photo = std::make_shared<FakeImage>("photo", 200, 300, 1);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (double CvRecord::*field : {&CvRecord::left, &CvRecord::outW, &CvRecord::xscale}) {
    for (double bad : {nan, inf, 0.0}) {
      CvRecord cv = cropped({1, 1, 0}, photo);
      cv.*field = bad;
      RecordingCanvas canvas;
      Pic(cv, 1).draw(canvas);
      if (bad == 0.0 && field == &CvRecord::left) continue;  // a left of 0 is fine
      EXPECT_TRUE(canvas.images.empty());
    }
  }
  CvRecord cv = cropped({1, 1, 0}, photo);
  cv.Rotate = 93;  // nearest quarter: +90, the same as -270
  cv.yFlip = 0.5;  // read by its sign
  std::optional<PhotoPlacement> p = place_photo(cv, 1);
  ASSERT_TRUE(p);
  EXPECT_FLOAT_EQ(p->angle, -270);
  EXPECT_FLOAT_EQ(p->picx, 1840);
  EXPECT_FLOAT_EQ(p->picy, 674);
}

// After the last zoom-out step the square can start before the photo: only the photo's own
// pixels are drawn, at the place they would have had.
TEST(PhotoPlacement, SquareReachingPastThePhotoDrawsOnlyThePhotosPixels) {
  auto photo = std::make_shared<FakeImage>("photo", 200, 300, 1);
  CvRecord cv = cropped({1, 1, 0}, photo);
  cv.left = -20;
  cv.outW = cv.outH = 220;
  cv.xscale = cv.yscale = 340.0 / 220;
  std::optional<PhotoPlacement> p = place_photo(cv, 1);
  ASSERT_TRUE(p);
  std::optional<ImageDraw> d = photo_draw(*p, 200, 300);
  ASSERT_TRUE(d && d->src);
  EXPECT_FLOAT_EQ(d->src->x, 0);
  EXPECT_FLOAT_EQ(d->src->w, 200);
  float scale = 490.0f / 220;
  EXPECT_NEAR(d->x, 1840 + 20 * scale, 1e-3);
  EXPECT_NEAR(d->y, 184, 1e-3);
}

// Templates 8 and 10 lay their art over the photo (on black); the others lay the photo over
// their art. The texts come last either way.
TEST(PhotoPlacement, PhotoGoesUnderTheArtOnlyOnTemplates8And10) {
  auto photo = std::make_shared<FakeImage>("photo", 200, 300, 1);
  for (int t = 1; t <= 10; ++t) {
    CvRecord cv = cropped({1, 1, 0}, photo);
    cv.P_Name = "Name";
    RecordingCanvas canvas;
    PageRenderer(cv, t, testing::fake_page_images()).draw(canvas);
    std::string order;
    size_t ii = 0;
    for (testing::CallKind k : canvas.order) {
      // Fills after the background are furniture (bars, timelines).
      if (k == testing::CallKind::Other && order.find('b') == std::string::npos) order += 'f';
      if (k == testing::CallKind::Text) order += 't';
      if (k == testing::CallKind::Image) {
        const std::string& name = canvas.images[ii++].name;
        order += name == "photo" ? 'p' : name.rfind("Tamp", 0) == 0 ? 'b' : 'i';
      }
    }
    std::string start = (t == 8 || t == 10) ? "fpb" : "bp";
    EXPECT_EQ(order.substr(0, start.size()), start) << "template " << t << ": " << order;
    EXPECT_EQ(order.find_first_of("fpb", start.size()), std::string::npos) << order;
  }
}

// ---- pixels on the software renderer ----

// The crop square is a 4 x 4 grid of distinct colours; the rows above and below it are grey.
Color cell_colour(int i, int j) { return Color{uint8_t(30 + 60 * i), uint8_t(30 + 60 * j), 200}; }
constexpr Color kGrey{128, 128, 128};
constexpr Color kMagenta{255, 0, 255};

Bitmap grid_photo() {
  Bitmap b{200, 300, std::vector<uint8_t>(200 * 300 * 4)};
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) {
      Color c = (y < 50 || y >= 250) ? kGrey : cell_colour(x / 50, (y - 50) / 50);
      uint8_t* p = b.at(x, y);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = 255;
    }
  return b;
}

// What the box shows at (bx, by), each in 0..1 across the box: the square mirrored (yFlip across,
// xFlip down), then turned clockwise a quarter per -90. Undo the turns, then the mirrors.
Color expected_at(const Turn& t, double bx, double by) {
  int quarters = (-t.Rotate / 90) % 4;
  double u = bx, v = by;
  for (int q = 0; q < quarters; ++q) {  // a clockwise quarter maps (u, v) to (1 - v, u)
    double pu = v, pv = 1 - u;
    u = pu;
    v = pv;
  }
  if (t.yFlip < 0) u = 1 - u;
  if (t.xFlip < 0) v = 1 - v;
  return cell_colour(std::min(3, int(u * 4)), std::min(3, int(v * 4)));
}

bool near(const uint8_t* p, Color c, int tol = 3) {
  return std::abs(p[0] - c.r) <= tol && std::abs(p[1] - c.g) <= tol && std::abs(p[2] - c.b) <= tol;
}

class PhotoPixels : public ::testing::TestWithParam<int> {
 protected:
  Graphics& g = testing::shared_host().graphics();
};

TEST_P(PhotoPixels, CropFillsTheBoxExactlyInAllSixteenStates) {
  const int tamplate = GetParam();
  ImagePtr photo = g.image_from_bitmap(grid_photo(), "grid");
  ASSERT_TRUE(photo);
  ImagePtr page = g.create_target(2480, 3508);
  ASSERT_TRUE(page);
  const RectF box = photo_box(tamplate);
  const int x0 = int(box.x), y0 = int(box.y), x1 = int(box.x + box.w), y1 = int(box.y + box.h);
  const int vx0 = std::max(x0, 0), vy0 = std::max(y0, 0);
  const int vx1 = std::min(x1, 2480), vy1 = std::min(y1, 3508);
  for (const Turn& t : all_turns()) {
    CvRecord cv = cropped(t, photo);
    g.set_target(page);
    g.clear(kMagenta);
    Pic(cv, tamplate).draw(g);
    Bitmap px = g.read_pixels(RectI{0, 0, 2480, 3508});
    g.set_target(nullptr);
    ASSERT_EQ(px.width, 2480);
    // cell centres show the right cell
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        double bx = (i + 0.5) / 4, by = (j + 0.5) / 4;
        int x = int(box.x + bx * box.w), y = int(box.y + by * box.h);
        if (x < 0) continue;  // off the page
        EXPECT_TRUE(near(px.at(x, y), expected_at(t, bx, by)))
            << name_of(t) << " cell " << i << "," << j << " at " << x << "," << y;
      }
    // every edge of the visible box: photo 3 pixels inside, background 4 pixels outside
    auto photo_at = [&](int x, int y) { return !near(px.at(x, y), kMagenta, 10); };
    for (int k = 1; k < 8; ++k) {
      int x = vx0 + (vx1 - vx0) * k / 8, y = vy0 + (vy1 - vy0) * k / 8;
      EXPECT_TRUE(photo_at(x, vy0 + 3)) << name_of(t) << " top at x " << x;
      EXPECT_TRUE(photo_at(x, vy1 - 4)) << name_of(t) << " bottom at x " << x;
      EXPECT_TRUE(photo_at(vx0 + 3, y)) << name_of(t) << " left at y " << y;
      EXPECT_TRUE(photo_at(vx1 - 4, y)) << name_of(t) << " right at y " << y;
      if (vy0 >= 4) {
        EXPECT_FALSE(photo_at(x, vy0 - 4)) << name_of(t) << " above at x " << x;
      }
      if (vy1 + 3 < 3508) {
        EXPECT_FALSE(photo_at(x, vy1 + 3)) << name_of(t) << " below at x " << x;
      }
      if (vx0 >= 4) {
        EXPECT_FALSE(photo_at(vx0 - 4, y)) << name_of(t) << " left of at y " << y;
      }
      if (vx1 + 3 < 2480) {
        EXPECT_FALSE(photo_at(vx1 + 3, y)) << name_of(t) << " right of at y " << y;
      }
    }
    // the grey rows outside the crop square never show
    int grey = 0;
    for (int y = vy0; y < vy1; y += 7)
      for (int x = vx0; x < vx1; x += 7)
        if (near(px.at(x, y), kGrey, 2)) ++grey;
    EXPECT_EQ(grey, 0) << name_of(t);
  }
}

// Template 1: a box inside the page; template 8: 150 pixels off the left edge; template 10: the
// full page width.
INSTANTIATE_TEST_SUITE_P(Templates, PhotoPixels, ::testing::Values(1, 8, 10));

// A square photo of `side` pixels cropped whole, as the crop editor leaves a fitted photo: the
// page must show it over every pixel of the box and over no pixel outside it, whatever the
// photo's size and state (single-precision scales and truncated sizes lose the last row or spill
// a pixel past the box).
struct EdgeCase {
  int tamplate;
  int side;
};

class PhotoEdges : public ::testing::TestWithParam<EdgeCase> {
 protected:
  Graphics& g = testing::shared_host().graphics();
};

TEST_P(PhotoEdges, FirstAndLastRowsAndColumnsInsideAndNoneOutside) {
  const auto [tamplate, side] = GetParam();
  constexpr Color kPhoto{20, 90, 200};
  ImagePtr photo = g.image_from_bitmap(testing::solid_picture(side, side, kPhoto), "square");
  ASSERT_TRUE(photo);
  ImagePtr page = g.create_target(2480, 3508);
  ASSERT_TRUE(page);
  const RectF box = photo_box(tamplate);
  const int x0 = std::max(int(box.x), 0), y0 = std::max(int(box.y), 0);
  const int x1 = std::min(int(box.x + box.w), 2480), y1 = std::min(int(box.y + box.h), 3508);
  for (const Turn& t : all_turns()) {
    CvRecord cv;
    cv.sprite = photo;
    cv.left = cv.top = 0;
    cv.outW = cv.outH = side;
    cv.xscale = cv.yscale = 340.0 / side;
    cv.yFlip = t.yFlip;
    cv.xFlip = t.xFlip;
    cv.Rotate = t.Rotate;
    g.set_target(page);
    g.clear(kMagenta);
    Pic(cv, tamplate).draw(g);
    // One row or column of pixels across the whole box and one pixel beyond each end.
    auto line = [&](bool row, int at) {
      Bitmap px = row ? g.read_pixels(RectI{x0 - 1, at, x1 - x0 + 2, 1})
                      : g.read_pixels(RectI{at, y0 - 1, 1, y1 - y0 + 2});
      std::string bad;
      int n = row ? px.width : px.height;
      for (int i = 1; i + 1 < n; ++i) {
        const uint8_t* p = row ? px.at(i, 0) : px.at(0, i);
        if (!near(p, kPhoto)) {
          bad = "not photo at " + std::to_string((row ? x0 : y0) + i - 1) + ": " +
                std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
          break;
        }
      }
      return bad;
    };
    auto clear_line = [&](bool row, int at) {
      Bitmap px = row ? g.read_pixels(RectI{x0, at, x1 - x0, 1})
                      : g.read_pixels(RectI{at, y0, 1, y1 - y0});
      int n = row ? px.width : px.height;
      for (int i = 0; i < n; ++i)
        if (!near(row ? px.at(i, 0) : px.at(0, i), kMagenta))
          return "photo at " + std::to_string((row ? x0 : y0) + i);
      return std::string();
    };
    SCOPED_TRACE("template " + std::to_string(tamplate) + ", " + std::to_string(side) + " px, " +
                 name_of(t));
    EXPECT_EQ(line(true, y0), "") << "first row";
    EXPECT_EQ(line(true, y1 - 1), "") << "last row";
    EXPECT_EQ(line(false, x0), "") << "first column";
    EXPECT_EQ(line(false, x1 - 1), "") << "last column";
    if (y0 > 0) {
      EXPECT_EQ(clear_line(true, y0 - 1), "") << "row above";
    }
    if (y1 < 3508) {
      EXPECT_EQ(clear_line(true, y1), "") << "row below";
    }
    if (x0 > 0) {
      EXPECT_EQ(clear_line(false, x0 - 1), "") << "column left";
    }
    if (x1 < 2480) {
      EXPECT_EQ(clear_line(false, x1), "") << "column right";
    }
    g.set_target(nullptr);
  }
}

std::vector<EdgeCase> edge_cases() {
  std::vector<EdgeCase> out;
  for (int t : {1, 7, 8})
    for (int side : {600, 800, 3024}) out.push_back({t, side});
  return out;
}

// Template 1 and 7: boxes inside the page; template 8: 150 pixels off the left edge.
INSTANTIATE_TEST_SUITE_P(Sizes, PhotoEdges, ::testing::ValuesIn(edge_cases()),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                           return "template" + std::to_string(info.param.tamplate) + "_" +
                                  std::to_string(info.param.side) + "px";
                         });

}  // namespace
}  // namespace resumaro
