// The crop state's operations: the fit, turns and mirrors with their anchor, zoom with its stop
// rules and clamps, and the finger pan in every mirror and turn state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "screens/photo/crop_state.h"

namespace resumaro {
namespace {

CvRecord fitted(double w, double h) {
  CvRecord cv;
  initial_fit(cv, w, h);
  return cv;
}

// Every crop field, to compare whole states.
std::vector<double> crop_fields(const CvRecord& c) {
  return {c.left,      c.top,        c.outW,           c.outH,     c.xx,       c.yy,
          c.xscale,    c.yscale,     c.xFlip,          c.yFlip,    c.Rotate,   c.imagewidth,
          c.imagehigh, c.constantimgwidth, c.constantimghigh, c.boxW, c.boxH, c.zoomscale};
}

// Screen point where photo pixel (u, v) is drawn by the crop preview: the anchor, plus the
// signed scales, turned by Rotate (counter-clockwise positive, y down).
Point screen_of(const CvRecord& cv, double u, double v) {
  ImageDraw d = crop_preview_draw(cv);
  double ox = (u - cv.left) * d.xscale, oy = (v - cv.top) * d.yscale;
  double a = -d.angle * M_PI / 180;  // clockwise on a y-down screen
  return {d.x + ox * std::cos(a) - oy * std::sin(a), d.y + ox * std::sin(a) + oy * std::cos(a)};
}
// The photo pixel drawn at screen point p.
Point photo_at(const CvRecord& cv, Point p) {
  ImageDraw d = crop_preview_draw(cv);
  double a = -d.angle * M_PI / 180, dx = p.x - d.x, dy = p.y - d.y;
  double ox = dx * std::cos(a) + dy * std::sin(a), oy = -dx * std::sin(a) + dy * std::cos(a);
  return {cv.left + ox / d.xscale, cv.top + oy / d.yscale};
}

struct State {
  int turns;
  bool mirror_lr, mirror_tb;
};
std::vector<State> sixteen_states() {
  std::vector<State> out;
  for (int t = 0; t < 4; ++t)
    for (bool lr : {false, true})
      for (bool tb : {false, true}) out.push_back({t, lr, tb});
  return out;
}
void reach(CvRecord& cv, const State& s) {
  for (int i = 0; i < s.turns; ++i) turn_clockwise(cv);
  if (s.mirror_lr) mirror_left_right(cv);
  if (s.mirror_tb) mirror_top_bottom(cv);
}
std::string name_of(const State& s) {
  return std::to_string(s.turns) + " turns" + (s.mirror_lr ? ", mirrored left-right" : "") +
         (s.mirror_tb ? ", mirrored top-bottom" : "");
}

TEST(CropState, TheFitFillsTheBoxWithTheShorterSideAndCentresTheLongerOne) {
  struct Case {
    double w, h, xscale, side, left, top;
  };
  const Case cases[] = {
      {3000, 2000, 0.17, 2000, 500, 0},
      {1000, 1500, 0.34, 1000, 0, 250},
      {800, 800, 0.425, 800, 0, 0},  // a square photo takes the wide branch
  };
  for (const Case& c : cases) {
    CvRecord cv = fitted(c.w, c.h);
    EXPECT_DOUBLE_EQ(cv.xscale, c.xscale) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(cv.yscale, c.xscale);
    EXPECT_DOUBLE_EQ(cv.outW, c.side);
    EXPECT_DOUBLE_EQ(cv.outH, c.side);
    EXPECT_DOUBLE_EQ(cv.left, c.left);
    EXPECT_DOUBLE_EQ(cv.top, c.top);
    EXPECT_DOUBLE_EQ(cv.xx, 170);
    EXPECT_DOUBLE_EQ(cv.yy, 135);
    EXPECT_DOUBLE_EQ(cv.zoomscale, 1.05);
    // FIT brings back the same state after any turn, mirror and zoom
    turn_clockwise(cv);
    mirror_left_right(cv);
    zoom_in(cv);
    fit(cv);
    EXPECT_EQ(crop_fields(cv), crop_fields(fitted(c.w, c.h)));
  }
}

TEST(CropState, InEveryMirrorAndTurnStateTheSquareCoversTheBoxFromItsAnchor) {
  for (const State& s : sixteen_states()) {
    CvRecord cv = fitted(3000, 2000);
    reach(cv, s);
    EXPECT_DOUBLE_EQ(cv.xx, crop_preview_draw(cv).x) << name_of(s);
    EXPECT_DOUBLE_EQ(cv.yy, crop_preview_draw(cv).y) << name_of(s);
    // The square's four corners land on the box's four corners.
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (double u : {cv.left, cv.left + cv.outW})
      for (double v : {cv.top, cv.top + cv.outH}) {
        Point p = screen_of(cv, u, v);
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
    EXPECT_NEAR(x0, 170, 1e-3) << name_of(s);
    EXPECT_NEAR(y0, 135, 1e-3) << name_of(s);
    EXPECT_NEAR(x1, 510, 1e-3) << name_of(s);
    EXPECT_NEAR(y1, 475, 1e-3) << name_of(s);
    // the top-left photo pixel of the square is drawn at the anchor
    Point corner = screen_of(cv, cv.left, cv.top);
    EXPECT_NEAR(corner.x, cv.xx, 1e-3) << name_of(s);
    EXPECT_NEAR(corner.y, cv.yy, 1e-3) << name_of(s);
  }
}

TEST(CropState, FourTurnsOrTwoOfEitherMirrorGiveBackTheStartAndItsAnchor) {
  using Op = void (*)(CvRecord&);
  const std::pair<const char*, Op> ops[] = {
      {"turn", turn_clockwise}, {"mirror left-right", mirror_left_right},
      {"mirror top-bottom", mirror_top_bottom}};
  for (const State& start : sixteen_states()) {
    for (const auto& [name, op] : ops) {
      CvRecord cv = fitted(1000, 1500);
      reach(cv, start);
      const std::vector<double> before = crop_fields(cv);
      int times = op == turn_clockwise ? 4 : 2;
      for (int i = 0; i < times; ++i) {
        op(cv);
        if (i + 1 < times) {
          EXPECT_NE(crop_fields(cv), before) << name << " from " << name_of(start);
        }
      }
      EXPECT_EQ(crop_fields(cv), before) << name << " from " << name_of(start);
    }
  }
}

TEST(CropState, AMirrorAfterATurnChangesTheOtherFlipFieldAndMirrorsAsSeen) {
  // mirror left-right: yFlip when upright or upside down, xFlip when turned sideways
  for (int turns = 0; turns < 4; ++turns) {
    for (bool left_right : {true, false}) {
      CvRecord cv = fitted(1000, 1500);
      reach(cv, {turns, false, false});
      // a point left of the box centre, and the photo pixel shown there
      Point left_point{250, 305}, right_point{430, 305}, top_point{340, 215},
          bottom_point{340, 395};
      Point seen_left = photo_at(cv, left_point), seen_top = photo_at(cv, top_point);
      const double yFlip = cv.yFlip, xFlip = cv.xFlip;
      if (left_right) {
        mirror_left_right(cv);
      } else {
        mirror_top_bottom(cv);
      }
      bool sideways = turns % 2 == 1;
      bool y_changed = cv.yFlip != yFlip, x_changed = cv.xFlip != xFlip;
      EXPECT_EQ(y_changed, left_right != sideways) << turns << (left_right ? " lr" : " tb");
      EXPECT_EQ(x_changed, left_right == sideways) << turns << (left_right ? " lr" : " tb");
      // what was on the left is now on the right (or top now at the bottom), as seen
      Point moved = left_right ? photo_at(cv, right_point) : photo_at(cv, bottom_point);
      Point was = left_right ? seen_left : seen_top;
      EXPECT_NEAR(moved.x, was.x, 1e-3) << turns << (left_right ? " lr" : " tb");
      EXPECT_NEAR(moved.y, was.y, 1e-3) << turns << (left_right ? " lr" : " tb");
    }
  }
}

TEST(CropState, ZoomInStopsAtAFifthOfTheShorterSideAndZoomOutAtTheShorterSide) {
  CvRecord cv = fitted(1000, 1500);
  int steps = 0;
  while (zoom_in(cv)) ASSERT_LT(++steps, 100);
  EXPECT_LE(cv.outW, 200);
  EXPECT_GT(cv.outW, 200 / 1.05);  // the last step takes it less than 5 % below
  EXPECT_DOUBLE_EQ(cv.outW, cv.outH);
  EXPECT_NEAR(cv.outW * cv.xscale, 340, 1e-9);
  // it shrank about the centre: the square's centre is the photo's
  EXPECT_NEAR(cv.left + cv.outW / 2, 500, 1e-6);
  EXPECT_NEAR(cv.top + cv.outH / 2, 750, 1e-6);
  std::vector<double> stopped = crop_fields(cv);
  EXPECT_FALSE(zoom_in(cv));
  EXPECT_EQ(crop_fields(cv), stopped);

  // zoom out from there, with the square pushed to the right edge first: back to the fit's side
  pan_start(cv, 300, 300);
  pan_step(cv, -3000, 300);  // finger far left: the photo follows, the square moves right
  EXPECT_DOUBLE_EQ(cv.left, 1000 - cv.outW);
  steps = 0;
  while (zoom_out(cv)) ASSERT_LT(++steps, 100);
  EXPECT_NEAR(cv.outW, 1000, 1e-6);
  EXPECT_NEAR(cv.left, 0, 1e-6);
  EXPECT_GE(cv.top, 0);
}

TEST(CropState, ZoomOutsLastStepMayOvershootAndAFollowingPanClampsTheStart) {
  // A crop whose side is no whole number of steps from the shorter side (as a save file made on
  // another device may hold): 990 of a 1000 x 1500 photo, at the right edge.
  CvRecord cv = fitted(1000, 1500);
  cv.outW = cv.outH = 990;
  cv.xscale = cv.yscale = 340.0 / 990;
  cv.left = 10;
  cv.top = 300;
  ASSERT_TRUE(zoom_out(cv));
  EXPECT_NEAR(cv.outW, 990 * 1.05, 1e-9);  // less than 5 % beyond the shorter side
  // the square ends at the photo's far edge, so its start on the short axis is negative
  EXPECT_DOUBLE_EQ(cv.left, 1000 - cv.outW);
  EXPECT_LT(cv.left, 0);
  EXPECT_FALSE(zoom_out(cv));
  // a following pan sets that start to 0
  pan_start(cv, 300, 300);
  pan_step(cv, 301, 300);
  EXPECT_DOUBLE_EQ(cv.left, 0);
}

TEST(CropState, InEveryMirrorAndTurnStateThePhotoFollowsTheFinger) {
  for (const State& s : sixteen_states()) {
    CvRecord cv = fitted(3000, 2000);
    for (int i = 0; i < 10; ++i) zoom_in(cv);  // room to move both ways
    reach(cv, s);
    Point finger{300, 260};
    Point held = photo_at(cv, finger);
    pan_start(cv, finger.x, finger.y);
    for (Point p : {Point{312, 251}, Point{330, 240}, Point{322, 275}}) {
      pan_step(cv, p.x, p.y);
      Point now = photo_at(cv, p);
      EXPECT_NEAR(now.x, held.x, 1e-3) << name_of(s) << " at " << p.x << "," << p.y;
      EXPECT_NEAR(now.y, held.y, 1e-3) << name_of(s) << " at " << p.x << "," << p.y;
    }
  }
}

TEST(CropState, APanStopsAtThePhotoEdges) {
  CvRecord cv = fitted(3000, 2000);
  for (int i = 0; i < 10; ++i) zoom_in(cv);
  pan_start(cv, 340, 300);
  pan_step(cv, 2000, -2000);  // far right and up: the square runs to the left and bottom edges
  EXPECT_DOUBLE_EQ(cv.left, 0);
  EXPECT_DOUBLE_EQ(cv.top, 2000 - cv.outH);
  pan_step(cv, -5000, 5000);
  EXPECT_DOUBLE_EQ(cv.left, 3000 - cv.outW);
  EXPECT_DOUBLE_EQ(cv.top, 0);
}

}  // namespace
}  // namespace resumaro
