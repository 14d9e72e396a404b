// The preview's viewport on the real app: one-finger pan with its clamps, two-finger pinch with
// its limits and reference distance, the freeze flag, the desktop wheel and Ctrl+drag zoom and
// the keys that pan, and the world of a CV that runs to a second page.
#include <gtest/gtest.h>

#include <cmath>

#include "app_driver.h"
#include "cv_shapes.h"
#include "render/sample_cv.h"
#include "screens/preview/fit_notice.h"
#include "screens/preview/pages_mark.h"
#include "screens/preview/preview_page.h"
#include "screens/preview/preview_screen.h"
#include "screens/preview/toolbar_table.h"

namespace resumaro::testing {
namespace {

// The sample CV on the preview, as opening a saved slot shows it.
PreviewScreen& open_preview(AppDriver& d, int tamplate = 3) {
  d.to_home();
  d.cv() = sample_cv();
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = tamplate;
  d.app().go_to(ScreenId::Rm_Tamplate);
  EXPECT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(30);  // the slide is over
  if (auto* page = d.find<PreviewPage>())
    for (int i = 0; i < 2000 && !page->settled(); ++i) d.run();  // the half-size copy is in
  return dynamic_cast<PreviewScreen&>(d.app().engine().screen());
}

// A CV that runs to two pages in template 3, on the preview, both pages drawn.
PreviewScreen& open_two_page_preview(AppDriver& d) {
  d.to_home();
  d.cv() = runs_over();
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = 3;
  d.app().go_to(ScreenId::Rm_Tamplate);
  EXPECT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(30);
  auto& screen = dynamic_cast<PreviewScreen&>(d.app().engine().screen());
  for (int i = 0; i < 2000; ++i) {
    int settled = 0;
    for (auto& c : screen.components())
      if (auto* p = dynamic_cast<PreviewPage*>(c.get()); p && p->settled()) ++settled;
    if (settled == screen.state().pages && screen.state().pages == 2) break;
    d.run();
  }
  return screen;
}

PreviewPage* page_component(AppDriver& d, int page) {
  for (auto& c : d.app().engine().screen().components())
    if (auto* p = dynamic_cast<PreviewPage*>(c.get()); p && p->page() == page) return p;
  return nullptr;
}

// Presses the first finger at `a` and the second at `b`, then spreads the second to `b2`.
void pinch(AppDriver& d, float ax, float ay, float bx, float by, float b2x, float b2y) {
  d.press(ax, ay, 0);
  d.run();
  d.press(bx, by, 1);
  d.run();
  d.move(b2x, b2y, 1);
  d.run();
}

void release_both(AppDriver& d, float x, float y) {
  d.release(x, y, 1);
  d.release(x, y, 0);
  d.run();
}

TEST(Preview, StartsOnTheWholeWorldWithThePreviewStateSetUp) {
  AppDriver d;
  PreviewScreen& p = open_preview(d);
  const PreviewState& s = p.state();
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  EXPECT_EQ(*p.view, s.view);
  EXPECT_EQ(s.full_w, 2480);
  EXPECT_EQ(s.full_h, 4408);
  EXPECT_EQ(s.v_scale, 1);
  EXPECT_EQ(s.pinch_reference, 0);
  EXPECT_EQ(s.Pause, 0);
  EXPECT_EQ(s.SDN, 0);
  EXPECT_EQ(s.Y_static, 0);
  EXPECT_EQ(s.GalleryB, 1);
  EXPECT_EQ(s.SocialB, 1);
}

TEST(Preview, DrawsThePageOnTopAndTheDarkBandBelow) {
  AppDriver d;
  open_preview(d, 1);
  // Below the page (world y > 3508, canvas y > 1019) the plain band, between the page and the
  // toolbar standing on it; on the page, not the band.
  auto band = d.pixel(360, 1032);
  EXPECT_NEAR(band[0], 0x22, 3);
  EXPECT_NEAR(band[1], 0x2B, 3);
  EXPECT_NEAR(band[2], 0x3A, 3);
  int page_pixels_like_band = 0;
  for (int y = 20; y < 1000; y += 50) {
    auto p = d.pixel(360, y);
    if (std::abs(p[0] - 0x22) <= 3 && std::abs(p[1] - 0x2B) <= 3 && std::abs(p[2] - 0x3A) <= 3)
      ++page_pixels_like_band;
  }
  EXPECT_LT(page_pixels_like_band, 5);
}

// The page is drawn once into a picture; what the preview shows must be that page as the export
// draws it, at full size and at the half size used for views of the whole width.
TEST(Preview, ShowsThePageAsTheExportDrawsIt) {
  AppDriver d;
  open_preview(d, 5);
  auto* page = d.find<PreviewPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->full_page());
  Graphics& g = d.gfx();
  ImagePtr direct = g.create_target(2480, 3508);
  g.set_target(direct);
  g.fill_rect(RectF{0, 0, 2480, 3508}, kWhite);
  page->renderer()->draw(g);
  Bitmap expected = g.read_pixels(RectI{0, 0, 2480, 3508});
  g.set_target(page->full_page());
  Bitmap cached = g.read_pixels(RectI{0, 0, 2480, 3508});
  g.set_target(nullptr);
  ASSERT_EQ(cached.rgba.size(), expected.rgba.size());
  int off = 0;
  for (size_t i = 0; i < cached.rgba.size(); i += 4)
    for (int c = 0; c < 3; ++c) off += std::abs(cached.rgba[i + c] - expected.rgba[i + c]) > 3;
  EXPECT_EQ(off, 0);
  // At zoom 1 the screen shows the page reduced: a dark band of the background stays dark and the
  // white paper stays white (template 5: navy left column, light right side; the column's
  // sample point lies left of its icons).
  d.run();
  auto column = d.pixel(20, 700), paper = d.pixel(600, 700);
  EXPECT_LT(column[0] + column[1] + column[2], 3 * 120);
  EXPECT_GT(paper[0] + paper[1] + paper[2], 3 * 200);
}

// When the system drops the render targets' pixels (here: the page picture painted black, as a
// lost target may read), the preview draws its page picture anew before the next frame shows it.
TEST(Preview, RedrawsThePagePictureWhenTheTargetsWereLost) {
  AppDriver d;
  open_preview(d, 5);
  auto* page = d.find<PreviewPage>();
  ASSERT_NE(page, nullptr);
  ImagePtr before = page->full_page();
  ASSERT_TRUE(before);
  Graphics& g = d.gfx();
  g.set_target(before);
  g.fill_rect(RectF{0, 0, 2480, 3508}, kBlack);
  g.set_target(nullptr);
  d.run();
  EXPECT_EQ(page->full_page(), before);  // nothing reported: nothing redrawn

  g.targets_lost();
  d.run();
  EXPECT_FALSE(page->full_page()) << "being drawn anew";
  d.run(8);
  ASSERT_TRUE(page->full_page());
  EXPECT_NE(page->full_page(), before);
  g.set_target(page->full_page());
  auto paper = g.read_pixels(RectI{2200, 2400, 1, 1});
  g.set_target(nullptr);
  EXPECT_GT(paper.at(0, 0)[0] + paper.at(0, 0)[1] + paper.at(0, 0)[2], 3 * 200);
}

// The full page takes longer to draw than a frame may block, so it is drawn a layer a frame (busy
// meanwhile) and its half-size copy is reduced off the frame loop; both then show the page.
TEST(Preview, DrawsThePageOverItsFirstFramesAndReducesItOffTheLoop) {
  AppDriver d;
  d.to_home();
  d.cv() = sample_cv();
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = 10;
  d.app().go_to(ScreenId::Rm_Tamplate);
  ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  auto* page = d.find<PreviewPage>();
  ASSERT_NE(page, nullptr);
  int frames = 0;
  while (!page->full_page() && frames < 10) {
    EXPECT_FALSE(page->settled());
    d.run();
    ++frames;
  }
  EXPECT_GE(frames, 2) << "the page was drawn within one frame";
  ASSERT_TRUE(page->full_page());
  for (int i = 0; i < 2000 && !page->settled(); ++i) d.run();
  ASSERT_TRUE(page->settled());
  ASSERT_NE(page->page_pixels(), nullptr);
  const Bitmap& pixels = *page->page_pixels();
  EXPECT_EQ(pixels.width, 2480);
  EXPECT_EQ(pixels.height, 3508);
  // the read-back is the picture shown: template 10's dark lower page, its cyan footer
  const uint8_t* dark = pixels.at(1240, 3300);
  EXPECT_LT(dark[0] + dark[1] + dark[2], 3 * 40);
  const uint8_t* footer = pixels.at(1240, 3500);
  EXPECT_GT(footer[1], 150);
  d.run(30);
  auto shown = d.pixel(360, 1016);  // the footer (world y 3499) at zoom 1, from the half copy
  EXPECT_GT(shown[1], 120);
}

TEST(Preview, PanAtZoomOneCannotMoveTheView) {
  AppDriver d;
  PreviewScreen& p = open_preview(d);
  d.press(360, 640);
  d.run();
  for (auto [x, y] : {std::pair{100.f, 100.f}, {700.f, 1200.f}, {-300.f, 2000.f}}) {
    d.move(x, y);
    d.run();
    EXPECT_EQ(p.state().view, (RectF{0, 0, 2480, 4408}));
  }
  d.release(0, 0);
  d.run();
}

// Distances only count as a ratio: twice the starting distance halves v_scale; pinching in never
// goes above 1, spreading to four times or more stops at 0.25.
TEST(Preview, PinchFollowsTheDistanceRatioWithinItsLimits) {
  struct Case {
    float spread;  // final distance / distance at the second press
    double v_scale;
  } cases[] = {{2, 0.5}, {4, 0.25}, {6, 0.25}, {0.5, 1}, {0.01, 1}, {1.6, 0.625}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spread);
    AppDriver d;
    PreviewState& s = open_preview(d).state();
    pinch(d, 100, 600, 200, 600, 100 + 100 * c.spread, 600);
    EXPECT_NEAR(s.v_scale, c.v_scale, 1e-9);
    EXPECT_NEAR(s.pinch_reference, 100, 1e-9);
    EXPECT_FLOAT_EQ(s.view.w, float(2480 * c.v_scale));
    EXPECT_FLOAT_EQ(s.view.h, float(4408 * c.v_scale));
  }
}

TEST(Preview, ASecondPinchStartsFromTheCurrentZoom) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  pinch(d, 100, 600, 200, 600, 300, 600);  // 0.5
  release_both(d, 300, 600);
  pinch(d, 100, 600, 150, 600, 200, 600);  // reference 50 * 0.5; twice the distance: 0.25
  EXPECT_NEAR(s.pinch_reference, 25, 1e-9);
  EXPECT_NEAR(s.v_scale, 0.25, 1e-9);
}

// The pan runs before the pinch: the zoom settles around the first finger, one frame late.
TEST(Preview, PinchZoomSettlesAroundTheFirstFinger) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  d.press(300, 500, 0);
  d.run();
  float grab_x = world_x(s.view, 300), grab_y = world_y(s.view, 500);
  d.press(400, 500, 1);
  d.run();
  d.move(600, 500, 1);  // three times the distance
  d.run();
  // The pinch runs after the pan: in its frame the view shrinks about its top-left corner...
  EXPECT_EQ(s.view.x, 0);
  EXPECT_EQ(s.view.y, 0);
  // ... and in the next the pan puts the grabbed point back under the first finger.
  d.run();
  EXPECT_NEAR(s.v_scale, 1.0 / 3, 1e-6);
  EXPECT_NEAR(world_x(s.view, 300), grab_x, 0.01);
  EXPECT_NEAR(world_y(s.view, 500), grab_y, 0.01);
}

TEST(Preview, SecondTouchOnTheFirstTouchsPointZoomsStraightInUntilPressedAnew) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  pinch(d, 300, 300, 300, 300, 300, 300);
  EXPECT_EQ(s.pinch_reference, 0);
  EXPECT_EQ(s.v_scale, 0.25);
  d.move(600, 1000, 1);  // any spread: the reference is 0
  d.run(3);
  EXPECT_EQ(s.v_scale, 0.25);
  d.release(600, 1000, 1);
  d.run();
  d.press(400, 300, 1);  // 100 from the first finger: reference 100 * 0.25
  d.run();
  d.move(350, 300, 1);  // half the distance: zoom out to twice the size
  d.run();
  EXPECT_NEAR(s.pinch_reference, 25, 1e-9);
  EXPECT_NEAR(s.v_scale, 0.5, 1e-9);
}

TEST(Preview, PanKeepsTheGrabbedPointUnderTheFingerAndClampsToTheWorld) {
  AppDriver d;
  PreviewScreen& p = open_preview(d);
  PreviewState& s = p.state();
  pinch(d, 100, 600, 200, 600, 300, 600);  // 0.5: the view is 1240 x 2204
  release_both(d, 300, 600);
  d.press(400, 700);
  d.run();
  float gx = s.grab_x, gy = s.grab_y;
  d.move(300, 500);
  d.run();
  EXPECT_NEAR(world_x(s.view, 300), gx, 0.01);
  EXPECT_NEAR(world_y(s.view, 500), gy, 0.01);
  // Dragged far the other way the view stops at the world's edges.
  d.move(-5000, -5000);
  d.run();
  EXPECT_FLOAT_EQ(s.view.x, 2480 - s.view.w);
  EXPECT_FLOAT_EQ(s.view.y, 4408 - s.view.h);
  d.move(5000, 5000);
  d.run();
  EXPECT_EQ(s.view.x, 0);
  EXPECT_EQ(s.view.y, 0);
  // The engine maps touches through the view written back to the screen.
  EXPECT_EQ(*p.view, s.view);
  d.move(720, 1280);
  d.run();
  const Touch& t = d.app().engine().touches().at(0);
  EXPECT_NEAR(t.x, s.view.x + s.view.w, 0.01);
  EXPECT_NEAR(t.y, s.view.y + s.view.h, 0.01);
}

TEST(Preview, ZoomingOutWithOnlyTheSecondFingerCanPassTheEdgeUntilTheFirstIsHeldAgain) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  pinch(d, 100, 600, 200, 600, 500, 600);  // 0.25
  d.move(-5000, -5000, 0);                 // pan to the bottom-right corner
  d.run();
  ASSERT_FLOAT_EQ(s.view.x + s.view.w, 2480);
  d.release(-5000, -5000, 0);
  d.run();
  d.move(-4700, -5000, 1);  // close to the lifted first finger's last point: zoom out
  d.run();
  EXPECT_GT(s.v_scale, 0.25);
  EXPECT_GT(s.view.x + s.view.w, 2480);
  EXPECT_GT(s.view.y + s.view.h, 4408);
  d.press(360, 640, 0);
  d.run();
  EXPECT_LE(s.view.x + s.view.w, 2480.01f);
  EXPECT_LE(s.view.y + s.view.h, 4408.01f);
}

TEST(Preview, PauseFreezesPanAndPinch) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  pinch(d, 100, 600, 200, 600, 300, 600);
  release_both(d, 300, 600);
  RectF before = s.view;
  s.Pause = 1;
  d.press(400, 700, 0);
  d.run();
  d.move(100, 100, 0);
  d.run();
  d.press(500, 700, 1);
  d.run();
  d.move(700, 700, 1);
  d.run(3);
  d.wheel(3, 360, 640);
  d.run();
  EXPECT_EQ(s.view, before);
  EXPECT_EQ(s.v_scale, 0.5);
  // Unfrozen, a finger still held grabs afresh instead of jumping to an old grab point.
  s.Pause = 0;
  d.release(700, 700, 1);
  d.run();
  EXPECT_EQ(s.view.x, before.x);
  EXPECT_EQ(s.view.y, before.y);
}

// Desktop: the wheel zooms as a pinch would, keeping the world point under the pointer.
TEST(Preview, WheelZoomKeepsThePointUnderThePointer) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  struct Step {
    float notches, x, y;
  } steps[] = {{1, 200, 300}, {2, 600, 1100}, {1, 360, 640}, {-1, 300, 700}, {-1, 420, 600}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.notches);
    double scale = s.v_scale;
    float wx = world_x(s.view, st.x), wy = world_y(s.view, st.y);
    d.wheel(st.notches, st.x, st.y);
    d.run();
    EXPECT_NEAR(s.v_scale, scale * std::pow(0.85, st.notches), 1e-9);
    EXPECT_NEAR(world_x(s.view, st.x), wx, 0.01);
    EXPECT_NEAR(world_y(s.view, st.y), wy, 0.01);
  }
  d.wheel(30, 100, 100);
  d.run();
  EXPECT_EQ(s.v_scale, 0.25);
  d.wheel(-30, 100, 100);
  d.run();
  EXPECT_EQ(s.v_scale, 1);
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
}

TEST(Preview, CtrlDragZoomsAboutThePressPointInsteadOfPanning) {
  AppDriver d;
  PreviewState& s = open_preview(d).state();
  d.hold_ctrl(true);
  d.press(300, 600);
  d.run();
  float wx = world_x(s.view, 300), wy = world_y(s.view, 600);
  d.move(320, 200);  // 400 up: half the size
  d.run();
  EXPECT_NEAR(s.v_scale, 0.5, 1e-6);
  EXPECT_NEAR(world_x(s.view, 300), wx, 0.01);
  EXPECT_NEAR(world_y(s.view, 600), wy, 0.01);
  d.move(320, 1400);  // far down: back out to the limit
  d.run();
  EXPECT_EQ(s.v_scale, 1);
  d.release(320, 1400);
  d.hold_ctrl(false);
  d.run();
}

// A two-page CV: page 2 stands below page 1 after a gap and the world ends with the band below
// it; zoom 1 still shows page 1 whole over the band, and the pan goes down to page 2 and no
// further. A one-page CV keeps its world of one page, where the pan at zoom 1 cannot move.
TEST(Preview, ATwoPageCvHoldsBothPagesAndThePanReachesPage2) {
  AppDriver d;
  PreviewScreen& p = open_two_page_preview(d);
  PreviewState& s = p.state();
  ASSERT_EQ(s.pages, 2);
  EXPECT_EQ(s.world_h, 3508 + 120 + 3508 + 900);
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  PreviewPage* second = page_component(d, 2);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second->renderer(), nullptr);
  EXPECT_EQ(second->renderer()->page(), 2);
  ASSERT_NE(second->page_pixels(), nullptr);

  // Dragged up as far as it goes: the view's top is at world 3628, page 2 fills the view above
  // the band, and the toolbar stands at the bottom of the view.
  d.press(360, 1000);
  d.run();
  d.move(360, -4000);
  d.run();
  EXPECT_FLOAT_EQ(s.view.y, 3628);
  EXPECT_EQ(s.view.h, 4408);
  d.release(360, -4000);
  d.run();
  // On the screen: page 2's pixels where page 2 stands (the view's top 1019 rows, but for the
  // language button standing on the notice strip's top edge), the band colour below it and the
  // toolbar's buttons where they always stand.
  const Bitmap& page2 = *second->page_pixels();
  for (int y : {40, 500, 960}) {
    auto shown = d.pixel(360, y);
    const uint8_t* drawn = page2.at(1240, int(y * 4408.f / 1280.f));
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], drawn[c], 40) << y;
  }
  auto band = d.pixel(4, 1030);  // beside the notice strip, above the bar
  EXPECT_NEAR(band[0], 0x22, 3);
  EXPECT_NEAR(band[1], 0x2B, 3);
  EXPECT_NEAR(band[2], 0x3A, 3);
  RectF home = toolbar_canvas_rect(toolbar_row(ToolbarControl::static_menu), s);
  EXPECT_NEAR(home.y, 3752 * 1280.f / 4408, 0.5);

  // Zoomed in, the clamps hold over both pages: the view goes to the world's foot, and back to 0.
  d.wheel(4, 360, 640);
  d.run();
  ASSERT_LT(s.v_scale, 1);
  d.press(360, 640);
  d.run();
  d.move(-5000, -9000);
  d.run();
  EXPECT_FLOAT_EQ(s.view.x, 2480 - s.view.w);
  EXPECT_FLOAT_EQ(s.view.y, s.world_h - s.view.h);
  d.move(5000, 9000);
  d.run();
  EXPECT_EQ(s.view.x, 0);
  EXPECT_EQ(s.view.y, 0);
  d.release(5000, 9000);
  d.run();
}

TEST(Preview, AOnePageCvKeepsItsWorldOfOnePage) {
  AppDriver d;
  PreviewScreen& p = open_preview(d, 6);
  PreviewState& s = p.state();
  EXPECT_EQ(s.pages, 1);
  EXPECT_EQ(s.world_h, 4408);
  EXPECT_EQ(page_component(d, 2), nullptr);
  d.press(360, 1000);
  d.run();
  d.move(360, -4000);
  d.run();
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  d.release(360, -4000);
  d.run();
  for (KeyCode k : {KeyCode::Down, KeyCode::End}) {
    d.key(k);
    d.run();
    EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  }
  ASSERT_NE(d.find<FitNotice>(), nullptr);
  for (const std::string& line : d.find<FitNotice>()->lines())
    EXPECT_EQ(line.find("pages"), std::string::npos) << line;
}

// The keys pan as a drag would: Down and Up by a tenth of the view, End to the world's foot (page
// 2 above the band at zoom 1), Home back to the top; not while an export freezes the view.
TEST(Preview, KeysPanDownToPage2AndBack) {
  AppDriver d;
  PreviewState& s = open_two_page_preview(d).state();
  ASSERT_EQ(s.pages, 2);
  const struct {
    KeyCode key;
    float y;
  } steps[] = {{KeyCode::Down, 440.8f}, {KeyCode::Down, 881.6f}, {KeyCode::Up, 440.8f},
               {KeyCode::End, 3628},    {KeyCode::Down, 3628},   {KeyCode::Home, 0},
               {KeyCode::Up, 0}};
  for (const auto& step : steps) {
    d.key(step.key);
    d.run();
    EXPECT_NEAR(s.view.y, step.y, 0.01);
    EXPECT_EQ(*d.app().engine().screen().view, s.view);
  }
  s.Pause = 1;
  d.key(KeyCode::End);
  d.run();
  EXPECT_EQ(s.view.y, 0);
  s.Pause = 0;
}

// The notice says that the CV runs to two pages, calmly (no cue, a click opens nothing) when
// nothing is cut; a CV with texts that do not fit says both, the page count first.
TEST(Preview, TheNoticeSaysTheCvRunsToTwoPages) {
  AppDriver d;
  open_two_page_preview(d);
  FitNotice* notice = d.find<FitNotice>();
  ASSERT_NE(notice, nullptr);
  ASSERT_FALSE(notice->lines().empty());
  EXPECT_EQ(notice->lines().front(), "Your CV runs to 2 pages");
  EXPECT_LE(notice->lines().size(), size_t(FitNotice::kMaxLines));
  EXPECT_TRUE(notice->shown());
  EXPECT_EQ(notice->speaks_of_fit(), notice->lines().size() > 1);
  EXPECT_EQ(notice->hit_area().has_value(), notice->speaks_of_fit());
}

// The "2 pages" mark shows on a two-page CV only, says more lies below until the view reaches the
// world's foot, and is not drawn while an export runs.
TEST(Preview, TheTwoPagesMarkSaysWhetherMoreLiesBelow) {
  {
    AppDriver d;
    open_preview(d, 3);
    ASSERT_NE(d.find<PagesMark>(), nullptr);
    EXPECT_FALSE(d.find<PagesMark>()->shown());
  }
  AppDriver d;
  PreviewState& s = open_two_page_preview(d).state();
  PagesMark* mark = d.find<PagesMark>();
  ASSERT_NE(mark, nullptr);
  const RectF tab = PagesMark::kTab;
  auto tab_ink = [&] { return d.pixel(int(tab.x + 1), int(tab.y + tab.h / 2)); };
  EXPECT_TRUE(mark->shown());
  EXPECT_TRUE(mark->more_below());
  EXPECT_NEAR(tab_ink()[2], 0xDC, 3);  // the tab's edge
  d.key(KeyCode::End);
  d.run();
  EXPECT_FALSE(mark->more_below());
  d.key(KeyCode::Up);
  d.run();
  EXPECT_TRUE(mark->more_below());
  s.Pause = 1;
  d.run();
  EXPECT_FALSE(mark->shown());
  EXPECT_GT(std::abs(int(tab_ink()[2]) - 0xDC), 3) << "drawn during an export";
  s.Pause = 0;
}

}  // namespace
}  // namespace resumaro::testing
