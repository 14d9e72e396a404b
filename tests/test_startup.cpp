// Start-up and the title screen, driven through the real app at two frame rates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/startup_screens.h"
#include "app_driver.h"

namespace resumaro::testing {
namespace {

class StartupAtRate : public ::testing::TestWithParam<int> {};

TEST_P(StartupAtRate, TitleFollowsSixtyFramesAfterLaunch) {
  AppDriver d(GetParam());
  EXPECT_EQ(d.screen(), ScreenId::logo);
  d.run(59);
  EXPECT_EQ(d.screen(), ScreenId::logo);
  d.run(1);
  EXPECT_EQ(d.screen(), ScreenId::resumaro);
  EXPECT_EQ(d.audio().count(SoundAsset::intro_snd), 1);
  // No slide from logo to title.
  EXPECT_EQ(d.state().fromleft, 0);
  EXPECT_EQ(d.state().fromright, 0);
  EXPECT_FALSE(d.state().transition_snapshot);
}

TEST_P(StartupAtRate, StartupAppliesBlankRecordAndPlatformSettings) {
  AppDriver d(GetParam());
  const CvRecord& cv = d.cv();
  EXPECT_TRUE(cv.P_Name.empty() && cv.Profile.empty() && cv.S_Skill_8.empty());
  EXPECT_EQ(cv.male, 1);
  EXPECT_EQ(cv.SK01 + cv.SK_Hardwork + cv.hob1 + cv.hob10, 0);
  EXPECT_FALSE(cv.sprite);
  EXPECT_EQ(cv.pageno, 1);
  EXPECT_EQ(d.state().CVchoise, 0);
  EXPECT_EQ(d.device().power_saving_calls, 1);
  EXPECT_EQ(d.device().ui_flags, std::vector<int>{0});
}

TEST_P(StartupAtRate, TimerLeadsHomeWithASlideFromLeft) {
  AppDriver d(GetParam());
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.run(179);
  EXPECT_EQ(d.screen(), ScreenId::resumaro);
  d.run(1);
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  EXPECT_EQ(d.state().fromleft, 1);
  EXPECT_TRUE(d.state().transition_snapshot);
}

TEST_P(StartupAtRate, EarlyReleaseLeadsHomeOnceAndTimerDoesNotRepeat) {
  AppDriver d(GetParam());
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.run(30);
  d.press(100, 100);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::resumaro);  // a press alone does nothing
  d.release(600, 1200);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  int clicks = d.audio().count(SoundAsset::klick_snd);
  d.run(300);
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks);  // the home screen never ended
}

TEST_P(StartupAtRate, PenStopsAtFiveOrJustAbove) {
  AppDriver d(GetParam());
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  auto* title = d.find<TitleScreen>();
  ASSERT_NE(title, nullptr);
  EXPECT_DOUBLE_EQ(title->pen_offset(), -50);
  double step = 30.0 / GetParam();
  // 55 units at 30 units per second.
  int frames_to_stop = int(std::ceil(55 / step));
  d.run(frames_to_stop - 1);
  EXPECT_LT(title->pen_offset(), 5);
  d.run(1);
  double stopped = title->pen_offset();
  EXPECT_GE(stopped, 5);
  EXPECT_LT(stopped, 5 + step);
  // It stays there until the title screen ends (180 frames after it started).
  d.run(TitleScreen::kFrames - frames_to_stop - 1);
  ASSERT_EQ(d.screen(), ScreenId::resumaro);
  EXPECT_DOUBLE_EQ(title->pen_offset(), stopped);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, StartupAtRate, ::testing::Values(30, 60));

TEST(TitleScreen, DrawsTitleLineAndPenWhereTheyBelong) {
  AppDriver d(60);
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  d.run(120);  // the pen has stopped at offset ~5: line to x ~318
  // The underline is white, 5 units thick around y 791, from x 111 to about 318.
  auto on_line = d.pixel(200, 791);
  EXPECT_GT(on_line[0], 240);
  EXPECT_GT(on_line[1], 240);
  auto past_line = d.pixel(330, 791);
  EXPECT_LT(past_line[0], 200);
  auto above_line = d.pixel(200, 786);
  EXPECT_LT(above_line[1], 200);
}

}  // namespace
}  // namespace resumaro::testing

namespace resumaro::testing {
namespace {

// What an ended run left half done: a copy written down in the journal but not carried out, and
// the temporary file of a write it was in. The next start finishes the one and clears the other.
TEST(StartupStorage, FinishesAnInterruptedCopyAndClearsStaleTemporaryFiles) {
  TempDir dir;
  {
    DiskFileSystem disk;
    SlotStore store(dir.path(), disk);
    AppState st;
    st.CVchoise = 1;
    CvRecord cv;
    cv.P_Name = "Ada";
    ASSERT_TRUE(store.Save(cv, st));
    ASSERT_TRUE(disk.copy(store.save_path(1), store.save_path(2) + ".incoming"));
    ASSERT_TRUE(disk.write_atomic(dir.path() + "slot_change.journal",
                                  "resumaro-slot-change 1\nreplace CV2save.sav\n"
                                  "remove CV2Profilpicture.png\nremove CV2icon.png\n"));
    ASSERT_TRUE(disk.write_atomic(dir.path() + "CV3save.sav.tmpAb12Cd", "half a file"));
  }
  AppDriver d(60, dir.path());
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"CV1save.sav", "CV2save.sav", "slot_templates.map"}));
  DiskFileSystem disk;
  EXPECT_EQ(SlotStore(dir.path(), disk).read_name(2), "Ada");
}

}  // namespace
}  // namespace resumaro::testing
