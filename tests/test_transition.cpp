// The sliding transition: easing, the overlay's offsets and opacities, the snapshot's keyed
// transparency and the cleanup.
#include <gtest/gtest.h>

#include "app/transition.h"
#include "app_driver.h"
#include "document/slot_files.h"

namespace resumaro::testing {
namespace {

TEST(EasyOut, StartsAtBEndsAtBPlusCAndSlowsDown) {
  EXPECT_DOUBLE_EQ(easy_out(0, 10, 90, 9), 10);
  EXPECT_DOUBLE_EQ(easy_out(9, 10, 90, 9), 100);
  double first = easy_out(1, 0, 1, 9) - easy_out(0, 0, 1, 9);
  double last = easy_out(9, 0, 1, 9) - easy_out(8, 0, 1, 9);
  EXPECT_GT(first, 10 * last);
}

// Goes home from the title by a release and returns the home screen's overlay.
Transition* arrive_home(AppDriver& d) {
  EXPECT_TRUE(d.run_until(ScreenId::resumaro));
  d.tap(360, 640);
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  return d.find<Transition>();
}

TEST(Transition, ThirtyFramesPerSecondTable) {
  AppDriver d(30);
  Transition* t = arrive_home(d);
  ASSERT_NE(t, nullptr);
  EXPECT_DOUBLE_EQ(t->destination(), -360);
  EXPECT_DOUBLE_EQ(t->duration(), 9);
  const double fraction[] = {0, 0.298, 0.530, 0.704, 0.829, 0.912, 0.963, 0.989, 0.999};
  const double alpha[] = {1, 0.702, 0.471, 0.296, 0.172, 0.088, 0.037, 0.011, 0.001};
  for (int i = 0; i < 9; ++i) {
    d.run();
    SCOPED_TRACE(i);
    EXPECT_NEAR(t->offset() / -360, fraction[i], 0.0015);
    EXPECT_NEAR(t->last_alpha(), alpha[i], 0.0015);
    EXPECT_GT(t->last_alpha(), 0);
  }
  d.run();
  EXPECT_EQ(t->last_alpha(), 0);  // the tenth frame draws nothing
  EXPECT_EQ(t->frame_counter(), 9);
}

TEST(Transition, CleanupAtFrameTwentyFiveReleasesSnapshotAndFlags) {
  AppDriver d(60);
  arrive_home(d);
  d.run(24);
  EXPECT_TRUE(d.state().transition_snapshot);
  EXPECT_EQ(d.state().fromleft, 1);
  d.run(1);
  EXPECT_FALSE(d.state().transition_snapshot);
  EXPECT_EQ(d.state().fromleft, 0);
  EXPECT_EQ(d.state().fromright, 0);
}

TEST(Transition, AboveAbout83FramesPerSecondTheCleanupEndsTheSlideEarly) {
  AppDriver d(100);  // duration 30 frames
  Transition* t = arrive_home(d);
  ASSERT_NE(t, nullptr);
  d.run(25);
  EXPECT_EQ(t->frame_counter(), 25);
  EXPECT_GT(t->last_alpha(), 0);
  d.run(1);
  EXPECT_EQ(t->frame_counter(), 25);
  EXPECT_EQ(t->last_alpha(), 0);
}

TEST(Transition, SlideDrawsTheSnapshotOverTheNewScreen) {
  AppDriver d(30);
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.run(60);
  Bitmap title = d.frame_bitmap();
  d.tap(360, 640);
  d.run();  // first slide frame: offset 0, opacity 1 -> the title screen exactly, but keyed pixels
  Bitmap first = d.frame_bitmap();
  // A pixel of the title's white line is shown unchanged at offset 0.
  const uint8_t* a = title.at(200, 791);
  const uint8_t* b = first.at(200, 791);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], 3);
}

TEST(Transition, ChangeWithoutSlideWithin25FramesReplaysTheSlide) {
  AppDriver d(60);
  arrive_home(d);
  d.run(5);
  d.app().go_to(ScreenId::get_info_links);
  d.run();
  ASSERT_EQ(d.screen(), ScreenId::get_info_links);
  Transition* t = d.find<Transition>();
  ASSERT_NE(t, nullptr);
  d.run();
  EXPECT_DOUBLE_EQ(t->last_alpha(), 1);  // the slide starts again
  d.run(24);
  EXPECT_FALSE(d.state().transition_snapshot);
}

TEST(Transition, FlagWithoutSnapshotDrawsNothingAndIsStillCleared) {
  AppDriver d(60);
  d.to_home();
  d.run(30);
  d.state().fromright = 1;
  d.app().go_to(ScreenId::Choise_Tamplate);
  d.run();
  Transition* t = d.find<Transition>();
  ASSERT_NE(t, nullptr);
  d.run();
  EXPECT_EQ(t->last_alpha(), 0);
  d.run(25);
  EXPECT_EQ(d.state().fromright, 0);
}

TEST(Snapshot, BottomLeftColourBecomesFullyTransparentWithHardEdges) {
  Bitmap b{3, 2, {}};
  b.rgba = {10, 20, 30, 255, 10, 20, 31, 255, 200, 0, 0, 255,  // top row
            10, 20, 30, 255, 0, 0, 0, 255, 10, 20, 30, 255};   // bottom row; (0,1) is the key
  key_out_bottom_left(b);
  EXPECT_EQ(b.at(0, 0)[3], 0);
  EXPECT_EQ(b.at(1, 0)[3], 255);  // one level off the key stays opaque
  EXPECT_EQ(b.at(2, 0)[3], 255);
  EXPECT_EQ(b.at(0, 1)[3], 0);
  EXPECT_EQ(b.at(1, 1)[3], 255);
  EXPECT_EQ(b.at(2, 1)[3], 0);
}

TEST(Snapshot, TakenFromTheLastDrawnFrameAndSeeThroughOnTheNewScreen) {
  AppDriver d(30);
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.run(5);
  Bitmap title = d.frame_bitmap();
  tran_end(d.gfx(), d.state());
  ASSERT_TRUE(d.state().transition_snapshot);
  EXPECT_EQ(d.state().transition_snapshot->width(), 720);
  EXPECT_EQ(d.state().transition_snapshot->height(), 1280);
  // Drawn alone on black, keyed pixels show black and the rest shows the title screen.
  const uint8_t* key = title.at(0, 1279);
  d.gfx().set_target(nullptr);
  d.gfx().clear(kBlack);
  d.gfx().draw_image(*d.state().transition_snapshot, ImageDraw{});
  Bitmap drawn = d.frame_bitmap();
  int keyed = 0, kept = 0;
  for (int y = 0; y < 1280; y += 16)
    for (int x = 0; x < 720; x += 16) {
      const uint8_t* src = title.at(x, y);
      const uint8_t* out = drawn.at(x, y);
      if (src[0] == key[0] && src[1] == key[1] && src[2] == key[2]) {
        ++keyed;
        EXPECT_LE(out[0] + out[1] + out[2], 3);
      } else {
        ++kept;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(out[c], src[c], 3);
      }
    }
  EXPECT_GT(keyed, 0);
  EXPECT_GT(kept, 0);
}

// Only the bottom band carries the key colour: the rest of the old screen (the title's pen, the
// home screen's orange buttons and marks) slides whole. Several moments of each screen: the pen
// moves, slots with pictures and their delete badges.
TEST(Snapshot, TitleHomeAndChooserKeyOutTheirBottomBandAlone) {
  struct Shot {
    const char* name;
    int band_top;  // first row of the band
  };
  auto check = [](const Shot& shot, Bitmap frame) {
    SCOPED_TRACE(shot.name);
    key_out_bottom_left(frame);
    int outside = 0, band_kept = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        bool keyed = frame.at(x, y)[3] == 0;
        if (keyed && y < shot.band_top) ++outside;
        if (!keyed && y >= shot.band_top) ++band_kept;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(band_kept, 0);
  };
  TempDir dir;
  {
    DiskFileSystem fs;
    SlotStore store(dir.path(), fs);
    for (int slot : {1, 4}) {
      CvRecord cv;
      cv.P_Name = "Slot " + std::to_string(slot);
      AppState st;
      st.CVchoise = slot;
      ASSERT_TRUE(store.Save(cv, st));
      Bitmap pic{kThumbnailWidth, kThumbnailHeight,
                 std::vector<uint8_t>(size_t(kThumbnailWidth) * kThumbnailHeight * 4, 200)};
      ASSERT_TRUE(store.Save_Icon(st, pic));
    }
  }
  AppDriver d(60, dir.path());
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  for (int frames : {1, 40, 120}) {
    d.run(frames);
    check({"title", 1240}, d.frame_bitmap());
  }
  d.tap(360, 640);
  ASSERT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  d.run(30);
  check({"home", 1270}, d.frame_bitmap());
  d.press(436, 92);  // Share URL held down (tinted)
  d.run();
  check({"home, button pressed", 1270}, d.frame_bitmap());
  d.release(436, 92);
  d.run();
  d.tap(530, 420);  // empty slot 2
  ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
  d.run(30);
  check({"chooser", 1240}, d.frame_bitmap());
}

}  // namespace
}  // namespace resumaro::testing
