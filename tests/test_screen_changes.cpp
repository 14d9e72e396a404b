// Changes of screen through the real app: one tap makes one change with one click, and a finger
// held across a change counts as a release on the next screen.
#include <gtest/gtest.h>

#include "app_driver.h"
#include "platform/png_file.h"
#include "screens/home/home_state.h"

namespace resumaro::testing {
namespace {

float slot_x(int n) { return slot_geometry(n).home_x + kPictureWidth / 2; }
float slot_y(int n) { return slot_geometry(n).home_y + kPictureHeight / 2; }

// A saved slot with its thumbnail, written before the app starts.
void save_slot(const std::string& dir, int slot) {
  DiskFileSystem fs;
  SlotStore store(dir, fs);
  CvRecord cv;
  cv.P_Name = "Ada";
  AppState st;
  st.CVchoise = slot;
  ASSERT_TRUE(store.Save(cv, st));
  Bitmap icon{kThumbnailWidth, kThumbnailHeight,
              std::vector<uint8_t>(size_t(kThumbnailWidth) * kThumbnailHeight * 4, 200)};
  ASSERT_TRUE(write_png(icon, store.icon_path(slot)));
}

TEST(ScreenChanges, LeavingAScreenByAControlClicksOnce) {
  struct Case {
    const char* name;
    bool saved;         // slot 1 holds a CV
    bool then_chooser;  // and then a tap on the template chooser
    ScreenId to;
  } cases[] = {
      {"empty slot to the chooser", false, false, ScreenId::Choise_Tamplate},
      {"saved slot to the preview", true, false, ScreenId::Rm_Tamplate},
      {"chooser to editor page 1", false, true, ScreenId::get_info_personality},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    if (c.saved) save_slot(dir.path(), 1);
    AppDriver d(60, dir.path());
    d.to_home();
    d.run(30);
    int clicks = d.audio().count(SoundAsset::klick_snd);
    d.tap(slot_x(1), slot_y(1));
    if (c.then_chooser) {
      ASSERT_EQ(d.screen(), ScreenId::Choise_Tamplate);
      d.run(30);
      clicks = d.audio().count(SoundAsset::klick_snd);
      d.tap(360, 640);
    }
    EXPECT_EQ(d.screen(), c.to);
    EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 1);
    d.run(30);
    EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 1);
  }
}

TEST(ScreenChanges, TwoTapsInOneFrameMakeOneChange) {
  AppDriver d;
  d.to_home();
  d.run(30);
  int clicks = d.audio().count(SoundAsset::klick_snd);
  // Slot 1, then slot 2, tapped within one frame (both empty).
  d.press(slot_x(1), slot_y(1));
  d.release(slot_x(1), slot_y(1));
  d.press(slot_x(2), slot_y(2));
  d.release(slot_x(2), slot_y(2));
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
  EXPECT_EQ(d.state().CVchoise, 1);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 1);
  // The chooser did not take the second tap as its own.
  d.run(30);
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
}

TEST(ScreenChanges, AFingerHeldAcrossTheLogoIsTakenByTheTitlesAnyRelease) {
  AppDriver d;
  d.press(360, 640);
  d.run();
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.run(10);
  d.move(300, 900);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::resumaro);
  d.release(300, 900);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
}

// A finger that leaves the title by its timer and is lifted over a slot opens nothing: the home
// screen never saw it pressed.
TEST(ScreenChanges, AFingerHeldIntoTheHomeScreenOpensNoSlot) {
  AppDriver d;
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.press(slot_x(1), slot_y(1));
  d.run();
  ASSERT_TRUE(d.run_until(ScreenId::Rm_MainMenu));
  int clicks = d.audio().count(SoundAsset::klick_snd);
  d.release(slot_x(1), slot_y(1));
  d.run(30);
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  EXPECT_EQ(d.state().CVchoise, 0);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks);
}

}  // namespace
}  // namespace resumaro::testing
