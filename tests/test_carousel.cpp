// The template carousel on the real app: taps and drags through the swipe sensor, the strip's
// glide, snaps and end stops, and what confirming a template writes and where it leads.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

#include "app/transition.h"
#include "app_driver.h"
#include "imaging/image_header.h"
#include "screens/chooser/carousel_chevron.h"
#include "screens/chooser/carousel_strip.h"
#include "screens/chooser/swipe_sensor.h"

namespace resumaro::testing {
namespace {

constexpr float kY = 560;  // a height on the thumbnails

SwipeSensor& sensor(AppDriver& d) { return *d.find<SwipeSensor>(); }
CarouselStrip& strip(AppDriver& d) { return *d.find<CarouselStrip>(); }
CarouselValues& values(AppDriver& d) { return sensor(d).values(); }
bool icon_exists(AppDriver& d, int slot) {
  return std::filesystem::exists(d.storage() + "CV" + std::to_string(slot) + "icon.png");
}

// A new CV in slot 1, opened from the home screen as the user does.
void open_for_new_cv(AppDriver& d) {
  d.to_home();
  d.tap(180, 400);  // empty slot 1
  ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
  ASSERT_EQ(d.state().CVchoise, 1);
  ASSERT_EQ(d.cv().changTamp, 0);
  d.run(30);  // the slide from the home screen is over
}

// The carousel opened from the preview to change the template of slot 2's CV, on template `t`.
void open_for_change(AppDriver& d, int t) {
  d.to_home();
  d.state().CVchoise = 2;
  d.state().CV_Tamplate = t;
  d.cv().SxxCVchoise = rest_position(t);
  d.cv().Sxx = d.cv().SxxCVchoise;
  d.cv().changTamp = 1;
  d.state().SaveChang = 0;
  d.app().go_to(ScreenId::Choise_Tamplate);
  ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
  d.run(30);
}

// The carousel for a new CV in slot 1, opened at strip position `sxx` with template `t` current.
void open_at(AppDriver& d, double sxx, int t) {
  d.to_home();
  d.state().CVchoise = 1;
  New(d.cv(), d.state());
  d.cv().Sxx = sxx;
  d.state().CV_Tamplate = t;
  d.app().go_to(ScreenId::Choise_Tamplate);
  ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
}

// Holds a touch `dx` units from its press point for `frames` frames (press frame included).
void hold_at(AppDriver& d, float dx, int frames) {
  d.press(360, kY);
  d.move(360 + dx, kY);
  d.run(frames);
}
void lift(AppDriver& d, float dx) {
  d.release(360 + dx, kY);
  d.run();
}
// Runs until the strip has come to rest (at most `limit` frames).
void settle(AppDriver& d, int limit = 400) {
  for (int i = 0; i < limit && values(d).movePixels != 0; ++i) d.run();
}

// Samples (every `step` px) where the written thumbnail differs from `shown` by more than 3 levels.
int thumbnail_differences(AppDriver& d, const Image& icon, const Bitmap& shown, int step) {
  ImagePtr target = d.gfx().create_target(720, 1010);
  d.gfx().set_target(target);
  d.gfx().clear(kBlack);
  d.gfx().draw_image(icon, ImageDraw{});
  Bitmap written = d.gfx().read_pixels(RectI{0, 0, 720, 1010});
  d.gfx().set_target(nullptr);
  int off = 0;
  for (int y = 0; y < 1010; y += step)
    for (int x = 0; x < 720; x += step)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(written.at(x, y)[c]) - int(shown.at(x, y)[c])) > 3) ++off;
  return off;
}

TEST(Carousel, TapWithoutMovingConfirmsTemplateOneAndWritesTheCarouselAsThumbnail) {
  AppDriver d;
  open_for_new_cv(d);
  EXPECT_EQ(strip(d).x(), 600);
  Bitmap shown = d.frame_bitmap();
  d.press(360, kY);
  d.run();
  d.release(360, kY);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::get_info_personality);
  EXPECT_EQ(d.state().CV_Tamplate, 1);
  EXPECT_EQ(d.cv().SxxCVchoise, 600);
  EXPECT_EQ(d.state().fromleft, 1);
  EXPECT_EQ(d.state().SaveChang, 0);

  // The slot picture is the top 720 x 1010 of the carousel as last shown.
  ASSERT_TRUE(icon_exists(d, 1));
  ImagePtr icon = d.gfx().load_image_file(d.storage() + "CV1icon.png");
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->width(), 720);
  ASSERT_EQ(icon->height(), 1010);
  EXPECT_EQ(thumbnail_differences(d, *icon, shown, 7), 0);
}

// Speed floor(d / 4): the drag flag goes up at 24 units right or 21 left, not at 23 or 20.
TEST(Carousel, DragFlagThresholds) {
  struct Case {
    float dx;
    int speed, flag;
  } cases[] = {{23, 5, 0}, {24, 6, 1}, {-20, -5, 0}, {-21, -6, 1}, {400, 50, 1}, {-400, -50, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    AppDriver d;
    open_at(d, -1800, 5);
    hold_at(d, c.dx, 1);
    EXPECT_EQ(values(d).movePixels, c.speed);
    EXPECT_EQ(values(d).AA, c.flag);
  }
}

TEST(Carousel, SlowDragCountsAsTapAndConfirmsTheTemplateOfTheLastSnap) {
  AppDriver d;
  open_for_new_cv(d);
  hold_at(d, -20, 10);  // speed -5: the strip creeps 5 units a frame
  EXPECT_EQ(values(d).AA, 0);
  EXPECT_EQ(strip(d).x(), 550);
  lift(d, -20);
  EXPECT_EQ(d.screen(), ScreenId::get_info_personality);
  EXPECT_EQ(d.state().CV_Tamplate, 1);
  EXPECT_EQ(d.cv().SxxCVchoise, 600);
  EXPECT_TRUE(icon_exists(d, 1));
}

TEST(Carousel, DraggingBackToThePressPointLeavesTheStripBetweenRestsWithTheFlagUp) {
  AppDriver d;
  open_for_new_cv(d);
  hold_at(d, -160, 5);  // speed -40 for five frames: 600 -> 400
  d.move(360, kY);      // back to the press point: speed 0
  d.run();
  lift(d, 0);
  d.run(20);
  EXPECT_EQ(strip(d).x(), 400);
  EXPECT_FALSE(snap_window(strip(d).x()));
  EXPECT_EQ(values(d).movePixels, 0);
  EXPECT_EQ(values(d).AA, 1);
  // A tap now only stops nothing and confirms nothing.
  d.tap(360, kY);
  d.run(5);
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  EXPECT_FALSE(icon_exists(d, 1));
  EXPECT_EQ(d.audio().count(SoundAsset::snd_tock), 0);
}

// Released between rests, the strip glides on and snaps at the first rest in the direction of
// its last speed; released inside a snap window it snaps there at once.
TEST(Carousel, SnapsInTheDirectionOfTheLastSpeed) {
  struct Case {
    const char* name;
    int start_x, start_template;
    float dx;
    int frames;
    int template_after;
  } cases[] = {
      {"left from 1 to 2", 600, 1, -160, 3, 2},      // 600 -> 480, glides left to 0
      {"right from 3 to 2", -600, 3, 160, 3, 2},     // -600 -> -480, glides right to 0
      {"just past 4 to 5", -1200, 4, -160, 1, 5},    // -1240, outside 4's window: on to 5
      {"inside 1's window", 600, 1, -40, 2, 1},      // 580: snaps back to 600 at once
      {"on 1's window edge", 600, 1, -40, 3, 2},     // 570 is outside: glides on to 0
      {"pinned beyond 10", -2400, 6, -200, 60, 10},  // speed -50 past 10: held there, snaps at 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppDriver d;
    open_at(d, c.start_x, c.start_template);
    hold_at(d, c.dx, c.frames);
    int released_at = strip(d).x();
    EXPECT_EQ(values(d).AA, 1);
    lift(d, c.dx);
    if (snap_window(released_at)) {
      // Inside a window: the first frame after the release snaps.
      EXPECT_EQ(strip(d).x(), rest_position(*snap_window(released_at)));
    }
    settle(d);
    EXPECT_EQ(strip(d).x(), rest_position(c.template_after));
    EXPECT_EQ(d.state().CV_Tamplate, c.template_after);
    EXPECT_EQ(d.cv().Sxx, rest_position(c.template_after));
    EXPECT_EQ(values(d).movePixels, 0);
    EXPECT_EQ(values(d).AA, 0);
    EXPECT_EQ(d.audio().count(SoundAsset::snd_tock), 1);
    EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  }
}

// Whatever the speed (up to 50, while a window spans 59 positions), a glide that has left its
// own window snaps at the very next rest position and never steps over one.
TEST(Carousel, GlidingAtAnySpeedSnapsAtTheNextRest) {
  AppDriver d;
  open_at(d, rest_position(5), 5);
  int expected = 5;
  int tocks = 0;
  for (int speed : {6, 7, 13, 29, 30, 31, 44, 49, 50}) {
    for (int direction : {-1, 1}) {
      SCOPED_TRACE(speed * direction);
      float dx = float(4 * speed * direction);
      // Held long enough to leave the window of the template it started on.
      hold_at(d, dx, 31 / speed + 1);
      ASSERT_FALSE(snap_window(strip(d).x()));
      lift(d, dx);
      settle(d);
      expected -= direction;
      EXPECT_EQ(d.state().CV_Tamplate, expected);
      EXPECT_EQ(strip(d).x(), rest_position(expected));
      EXPECT_EQ(d.audio().count(SoundAsset::snd_tock), ++tocks);
    }
  }
}

// Beyond template 1 or 10 the strip is held at 600 or -4800; it may stand there less than one
// frame's movement beyond the end for one frame. Releasing there snaps to template 1 or 10.
TEST(Carousel, EndStopsHoldTheStripAndReleaseSnapsToTheEnd) {
  struct Case {
    int start_x, start_template;
    float dx;  // speed +-45
    int end, end_template;
  } cases[] = {{0, 2, 180, 600, 1}, {-4200, 9, -180, -4800, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end);
    AppDriver d;
    open_at(d, c.start_x, c.start_template);
    d.press(360, kY);
    d.move(360 + c.dx, kY);
    int beyond_frames = 0;
    for (int i = 0; i < 40; ++i) {
      d.run();
      int past = c.end > 0 ? strip(d).x() - c.end : c.end - strip(d).x();
      EXPECT_LT(past, 45);
      if (past > 0) ++beyond_frames;
    }
    EXPECT_EQ(beyond_frames, 1);  // judged on the previous frame: one frame late
    EXPECT_EQ(strip(d).x(), c.end);
    EXPECT_EQ(values(d).stop, 1);
    EXPECT_EQ(strip(d).thumbnail_x(c.end_template), kCarouselCentre);
    lift(d, c.dx);
    d.run(2);
    EXPECT_EQ(strip(d).x(), c.end);
    EXPECT_EQ(d.state().CV_Tamplate, c.end_template);
    EXPECT_EQ(values(d).AA, 0);
    EXPECT_EQ(values(d).stop, 0);
  }
}

TEST(Carousel, ConfirmingAChangeMarksTheCvChangedWritesNoThumbnailAndReturnsToThePreview) {
  AppDriver d;
  open_for_change(d, 4);
  EXPECT_EQ(strip(d).x(), -1200);
  hold_at(d, -160, 3);  // -1200 -> -1320, glides on to template 5
  lift(d, -160);
  settle(d);
  ASSERT_EQ(d.state().CV_Tamplate, 5);
  d.tap(360, kY);
  EXPECT_EQ(d.screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(d.state().SaveChang, 1);
  EXPECT_EQ(d.cv().SxxCVchoise, -1800);
  EXPECT_EQ(d.state().fromright, 1);
  EXPECT_FALSE(std::filesystem::exists(d.storage() + "CV2icon.png"));
}

// A strip position no carousel wrote (a damaged save file) opens clamped to the strip's ends.
TEST(Carousel, OpensInsideTheEndsWhateverTheStoredPosition) {
  struct Case {
    double sxx;
    int x;
  } cases[] = {{std::numeric_limits<double>::quiet_NaN(), 600},
               {std::numeric_limits<double>::infinity(), 600},
               {1e12, 600},
               {-1e12, -4800},
               {-1234.4, -1234}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sxx);
    AppDriver d;
    d.to_home();
    d.state().CVchoise = 1;
    d.cv().Sxx = c.sxx;
    d.app().go_to(ScreenId::Choise_Tamplate);
    ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
    d.run();
    EXPECT_EQ(strip(d).x(), c.x);
    EXPECT_EQ(d.cv().Sxx, c.x);
  }
}

TEST(Carousel, ASecondFingerNeitherSteersNorConfirms) {
  AppDriver d;
  open_for_new_cv(d);
  d.press(360, kY, 0);
  d.run();
  d.press(100, kY, 1);  // far left of the first finger
  d.run(3);
  EXPECT_EQ(values(d).movePixels, 0);
  d.release(100, kY, 1);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  d.release(360, kY, 0);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::get_info_personality);
}

// ---- desktop habits ----

RectF chevron(int side) { return chevron_area(side); }
void click_chevron(AppDriver& d, int side) {
  RectF r = chevron(side);
  d.tap(r.x + r.w / 2, r.y + r.h / 2);
}

// Chevrons, arrow keys and the wheel step one template with the snap sound; none of them
// confirms, and none steps past the first or last template (a click where the hidden chevron
// stood does not confirm either).
TEST(CarouselDesktop, ChevronsKeysAndWheelStepOneTemplate) {
  struct Action {
    const char* name;
    std::function<void(AppDriver&, int)> step;  // direction +1 next, -1 previous
  } actions[] = {
      {"chevron", [](AppDriver& d, int dir) { click_chevron(d, dir); }},
      {"arrow key",
       [](AppDriver& d, int dir) { d.key(dir > 0 ? KeyCode::Right : KeyCode::Left); }},
      {"wheel", [](AppDriver& d, int dir) { d.wheel(dir > 0 ? -1.f : 1.f, 360, kY); }},
  };
  for (const Action& a : actions) {
    SCOPED_TRACE(a.name);
    AppDriver d;
    open_for_new_cv(d);
    int tocks = d.audio().count(SoundAsset::snd_tock);
    int expected = 1;
    for (int dir : {+1, +1, -1, -1, -1}) {  // 1 -> 2 -> 3 -> 2 -> 1, then nothing past 1
      a.step(d, dir);
      d.run();
      settle(d);
      if (expected + dir >= 1) {
        expected += dir;
        ++tocks;
      }
      EXPECT_EQ(d.state().CV_Tamplate, expected);
      EXPECT_EQ(strip(d).x(), rest_position(expected));
      EXPECT_EQ(d.audio().count(SoundAsset::snd_tock), tocks);
      EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
    }
    EXPECT_FALSE(icon_exists(d, 1));
  }
}

// Quick wheel notches (four frames apart, faster than a step's glide) each move one template:
// a notch that comes while the strip glides waits for the snap, and the strip glides on from
// there without stopping. Notches the other way take back waiting ones; none go past the end.
TEST(CarouselDesktop, QuickWheelNotchesEachStepOneTemplate) {
  struct Case {
    const char* name;
    int from;
    std::vector<float> notches;  // one every four frames; negative: towards the user (next)
    int to;
    int tocks;
  } cases[] = {
      {"three notches on", 1, {-1, -1, -1}, 4, 3},
      {"three notches back", 5, {1, 1, 1}, 2, 3},
      {"two on, one back", 1, {-1, -1, 1}, 2, 1},
      {"half notches of a touchpad", 1, {-0.5f, -0.5f, -0.5f, -0.5f}, 3, 2},
      {"no further than the last template", 8, {-1, -1, -1, -1}, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppDriver d;
    open_at(d, rest_position(c.from), c.from);
    d.run(30);
    std::vector<int> xs;  // the strip after each frame, from the first notch on
    for (float n : c.notches) {
      d.wheel(n, 360, kY);
      for (int f = 0; f < 4; ++f) {
        d.run();
        xs.push_back(strip(d).x());
      }
    }
    for (int f = 0; f < 200 && values(d).movePixels != 0; ++f) {
      d.run();
      xs.push_back(strip(d).x());
    }
    EXPECT_EQ(d.state().CV_Tamplate, c.to);
    EXPECT_EQ(strip(d).x(), rest_position(c.to));
    EXPECT_EQ(d.audio().count(SoundAsset::snd_tock), c.tocks);
    // The glide never halts on its way: from the first frame to the last each frame moves the
    // strip, but for the one frame of each snap on the way (a new template's own snap frame).
    xs.insert(xs.begin(), rest_position(c.from));
    size_t first = 1, last = xs.size() - 1;
    while (first < last && xs[first] == xs[first - 1]) ++first;
    while (last > first && xs[last] == xs[last - 1]) --last;
    size_t still = 0;
    for (size_t i = first; i <= last; ++i) still += xs[i] == xs[i - 1];
    EXPECT_LE(still, size_t(c.tocks)) << "frames without motion";
  }
}

TEST(CarouselDesktop, NoStepPastTheLastTemplate) {
  AppDriver d;
  open_at(d, rest_position(10), 10);
  d.run(30);
  d.key(KeyCode::Right);
  d.run(40);
  EXPECT_EQ(strip(d).x(), rest_position(10));
  EXPECT_EQ(d.audio().count(SoundAsset::snd_tock), 0);
  EXPECT_EQ(values(d).movePixels, 0);
}

TEST(CarouselDesktop, EnterChoosesLikeATapButNotWhileADragWaitsForItsSnap) {
  AppDriver d;
  open_for_new_cv(d);
  d.key(KeyCode::Right);
  d.run();
  d.key(KeyCode::Enter);  // still gliding towards template 2
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  settle(d);
  d.key(KeyCode::Enter);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::get_info_personality);
  EXPECT_EQ(d.state().CV_Tamplate, 2);
  EXPECT_EQ(d.cv().SxxCVchoise, rest_position(2));
  EXPECT_TRUE(icon_exists(d, 1));
}

// A quick second click arrives while the slide from the home screen still runs: the thumbnail
// shows the carousel alone, as it looks once the slide is over.
TEST(CarouselDesktop, TapsWhileTheChooserSlidesInAreDroppedAndTheThumbnailShowsNoSlide) {
  AppDriver d;
  d.to_home();
  d.tap(180, 400);  // empty slot 1
  for (int i = 0; i < 10 && d.screen() != ScreenId::Choise_Tamplate; ++i) d.run();
  ASSERT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  d.run(2);
  ASSERT_GT(d.find<Transition>()->last_alpha(), 0.5);
  // The second click of a double click on the slot, and a key: neither confirms.
  d.tap(360, kY);
  d.key(KeyCode::Enter);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  EXPECT_FALSE(std::filesystem::exists(d.storage() + "CV1icon.png"));
  d.settle();
  d.tap(360, kY);
  ASSERT_EQ(d.screen(), ScreenId::get_info_personality);
  // A double click on the card: its second click does not open the Name field on the page.
  d.tap(400, 575);
  d.run();
  EXPECT_FALSE(d.app().dialogs().is_open());
  // Once the page has slid in it takes clicks again.
  d.settle();
  d.tap(400, 575);
  d.run();
  EXPECT_TRUE(d.app().dialogs().is_open());
  ImagePtr icon = d.gfx().load_image_file(d.storage() + "CV1icon.png");
  ASSERT_TRUE(icon);

  AppDriver settled;
  open_for_new_cv(settled);
  Bitmap shown = settled.frame_bitmap();
  EXPECT_EQ(thumbnail_differences(d, *icon, shown, 5), 0);
}

TEST(CarouselDesktop, EscapeGoesBackWithoutChoosing) {
  {
    // A new CV: back to the home screen, no thumbnail written, the slot still empty.
    AppDriver d;
    open_for_new_cv(d);
    d.key(KeyCode::Right);
    d.run(40);
    ASSERT_EQ(d.state().CV_Tamplate, 2);
    d.key(KeyCode::Escape);
    d.run();
    EXPECT_EQ(d.state().fromright, 1);
    ASSERT_TRUE(d.run_until(ScreenId::Rm_MainMenu, 3));
    EXPECT_EQ(d.state().CV_Tamplate, 1);
    EXPECT_FALSE(icon_exists(d, 1));
  }
  {
    // Changing the template from the preview: back there with the template it had, unchanged.
    AppDriver d;
    open_for_change(d, 4);
    d.key(KeyCode::Left);
    d.run(40);
    ASSERT_EQ(d.state().CV_Tamplate, 3);
    d.key(KeyCode::Escape);
    ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate, 3));
    EXPECT_EQ(d.state().CV_Tamplate, 4);
    EXPECT_EQ(d.cv().Sxx, rest_position(4));
    EXPECT_EQ(d.state().SaveChang, 0);
  }
}

}  // namespace
}  // namespace resumaro::testing
