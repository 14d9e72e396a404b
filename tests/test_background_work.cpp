// Work the frame loop hands off, driven through the real app: the photo of an opened slot is
// decoded on a worker (the screen shows it is busy; a save meanwhile keeps the stored photo), and
// slot saves are written by the background writer (reads see them at once, a failure comes back
// a frame later, quitting writes everything queued).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app_driver.h"
#include "export_helpers.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/png_writer.h"
#include "screens/editor/editor_menu.h"
#include "screens/home/home_state.h"
#include "screens/photo/crop_state.h"
#include "screens/preview/preview_page.h"
#include "storage/ini.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

float slot_x(int n) { return slot_geometry(n).home_x + kPictureWidth / 2; }
float slot_y(int n) { return slot_geometry(n).home_y + kPictureHeight / 2; }

constexpr float kMenuY = MenuButton::kY + 30;
constexpr float kSaveX = 486 + 100, kExitX = 24 + 100;

// Slot 1 holding a saved CV with a photo (a real PNG file) and a thumbnail, in `dir`.
void make_slot_with_photo(const std::string& dir) {
  DiskFileSystem disk;
  SlotStore store(dir, disk);
  AppState st;
  st.CVchoise = 1;
  CvRecord cv;
  cv.P_Name = "Ada";
  cv.sprite = shared_host().graphics().image_from_bitmap(photo_like(64, 48), "stand-in");
  cv.left = 120;
  cv.top = 80;
  cv.outW = 900;
  cv.zoomscale = 1.75;
  ASSERT_TRUE(store.Save(cv, st));
  write_bytes(store.photo_path(1), encode_png(photo_like(1600, 1200)));
  Bitmap icon{kThumbnailWidth, kThumbnailHeight, {}};
  icon.rgba.assign(size_t(kThumbnailWidth) * kThumbnailHeight * 4, 200);
  ASSERT_TRUE(store.Save_Icon(st, icon));
}

std::string photo_section(const std::string& save_file) {
  std::string text = read_bytes(save_file);
  return text.substr(text.find("[ProfilePicture]"));
}

PreviewPage* preview_page(AppDriver& d) { return d.find<PreviewPage>(); }

bool run_until_photo(AppDriver& d, int limit = 2000) {
  for (int i = 0; i < limit && d.cv().photo_pending; ++i) {
    d.run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return !d.cv().photo_pending;
}

std::string dialog_text(AppDriver& d) {
  return d.app().dialogs().is_open() ? d.app().dialogs().top().text : "";
}

class PhotoOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    make_slot_with_photo(dir.path());
    d = std::make_unique<AppDriver>(60, dir.path());
    d->to_home();
  }
  TempDir dir;
  std::unique_ptr<AppDriver> d;
};

TEST_F(PhotoOpen, TheOpenedSlotShowsBusyUntilItsPhotoArrivesFromTheWorker) {
  d->tap(slot_x(1), slot_y(1));
  // The frame of the open only starts the decode: the record waits, the page is not drawn yet.
  EXPECT_EQ(d->screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(d->cv().P_Name, "Ada");
  EXPECT_NE(d->cv().photo_pending, 0u);
  EXPECT_FALSE(d->cv().sprite);
  d->run();
  ASSERT_NE(preview_page(*d), nullptr);
  EXPECT_EQ(preview_page(*d)->renderer(), nullptr);
  EXPECT_TRUE(d->app().photo_open().busy());

  ASSERT_TRUE(run_until_photo(*d));
  ASSERT_TRUE(d->cv().sprite);
  EXPECT_EQ(d->cv().sprite->width(), 1600);
  EXPECT_EQ(d->cv().sprite->height(), 1200);
  d->run();
  ASSERT_NE(preview_page(*d)->renderer(), nullptr);  // the page is drawn with the photo
  EXPECT_FALSE(d->app().photo_open().busy());
}

TEST_F(PhotoOpen, ASaveWhileThePhotoLoadsKeepsTheStoredPhotoCropAndThumbnail) {
  const std::string save = d->app().context().slots.save_path(1);
  const std::string icon = d->app().context().slots.icon_path(1);
  const std::string stored_photo = photo_section(save), stored_icon = read_bytes(icon);
  d->tap(slot_x(1), slot_y(1));
  ASSERT_NE(d->cv().photo_pending, 0u);
  // The toolbar's Save, pressed in the next frame: the decode's result is taken no earlier than
  // the frame after that. The preview takes no touches while it slides in, so the button is
  // pressed directly.
  d->cv().P_Name = "Ada Byron";
  for (auto& c : d->app().engine().screen().components())
    if (auto* b = dynamic_cast<ToolbarButton*>(c.get());
        b && b->control() == ToolbarControl::static_save)
      b->on_press(Touch{});
  d->run();
  EXPECT_FALSE(d->cv().sprite);
  ASSERT_TRUE(run_until_photo(*d));
  EXPECT_TRUE(d->cv().sprite);
  DiskFileSystem disk;
  EXPECT_EQ(SlotStore(dir.path(), disk).read_name(1), "Ada Byron");
  EXPECT_EQ(photo_section(save), stored_photo);
  EXPECT_EQ(read_bytes(icon), stored_icon);  // the busy page is not taken as the thumbnail
  EXPECT_EQ(d->state().SaveChang, 0);
  EXPECT_FALSE(d->app().dialogs().is_open());
}

// A crop state in the save file that the crop editor could not have made (a zoom step of 0 made
// every size infinite and the photo vanish) becomes the fit of the photo once it arrives; one the
// editor can make, zoomed in, turned and mirrored, is kept as it was.
TEST(PhotoOpenCrop, AHostileCropFromTheFileBecomesTheFitAndASoundOneIsKept) {
  const double nan = std::nan("");
  const struct {
    const char* what;
    std::function<void(CvRecord&)> edit;
    bool kept;
  } cases[] = {
      {"zoomed, turned and mirrored", [](CvRecord&) {}, true},
      {"zoom step 0", [](CvRecord& cv) { cv.zoomscale = 0; }, false},
      {"scale not a number", [=](CvRecord& cv) { cv.xscale = cv.yscale = nan; }, false},
      {"scale 1e200", [](CvRecord& cv) { cv.xscale = cv.yscale = 1e200; }, false},
      {"square of side 0", [](CvRecord& cv) { cv.outW = cv.outH = 0; }, false},
      {"square far outside the photo", [](CvRecord& cv) { cv.left = 1e300; }, false},
      {"turn 1e200", [](CvRecord& cv) { cv.Rotate = 1e200; }, false},
      {"mirror flag 0", [](CvRecord& cv) { cv.xFlip = 0; }, false},
      {"photo size 0", [](CvRecord& cv) { cv.constantimgwidth = 0; }, false},
      {"box of 0", [](CvRecord& cv) { cv.boxW = 0; }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    DiskFileSystem disk;
    SlotStore store(dir.path(), disk);
    AppState st;
    st.CVchoise = 1;
    CvRecord cv;
    cv.P_Name = "Ada";
    initial_fit(cv, 1600, 1200);
    for (int i = 0; i < 10; ++i) zoom_in(cv);
    turn_clockwise(cv);
    mirror_left_right(cv);
    const CvRecord sound = cv;
    c.edit(cv);
    cv.sprite = shared_host().graphics().image_from_bitmap(photo_like(64, 48), "stand-in");
    ASSERT_TRUE(store.Save(cv, st));
    write_bytes(store.photo_path(1), encode_png(photo_like(1600, 1200)));
    AppDriver d(60, dir.path());
    d.to_home();
    d.tap(slot_x(1), slot_y(1));
    ASSERT_TRUE(run_until_photo(d));
    ASSERT_TRUE(d.cv().sprite);
    CvRecord expected = sound;
    if (!c.kept) fit(expected);
    const CvRecord& got = d.cv();
    EXPECT_EQ(got.left, expected.left);
    EXPECT_EQ(got.top, expected.top);
    EXPECT_EQ(got.outW, expected.outW);
    EXPECT_EQ(got.outH, expected.outH);
    EXPECT_EQ(got.xscale, expected.xscale);
    EXPECT_EQ(got.yscale, expected.yscale);
    EXPECT_EQ(got.Rotate, expected.Rotate);
    EXPECT_EQ(got.xFlip, expected.xFlip);
    EXPECT_EQ(got.yFlip, expected.yFlip);
    EXPECT_EQ(got.xx, expected.xx);
    EXPECT_EQ(got.yy, expected.yy);
    EXPECT_EQ(got.zoomscale, 1.05);
    EXPECT_EQ(got.constantimgwidth, 1600);
  }
}

// A photo an import staged but never put in place (the app killed between the two steps) is
// removed at the next start; the slot keeps the photo it had.
TEST(PhotoImportLeftovers, AStagedPhotoLeftByAKillIsRemovedAtStart) {
  TempDir dir;
  make_slot_with_photo(dir.path());
  DiskFileSystem disk;
  SlotStore store(dir.path(), disk);
  const std::string photo = read_bytes(store.photo_path(1));
  write_bytes(store.photo_path(1) + ".new", encode_png(photo_like(320, 240)));
  write_bytes(store.photo_path(3) + ".new", "half a photo");
  AppDriver d(60, dir.path());
  d.to_home();
  EXPECT_FALSE(fs::exists(store.photo_path(1) + ".new"));
  EXPECT_FALSE(fs::exists(store.photo_path(3) + ".new"));
  EXPECT_EQ(read_bytes(store.photo_path(1)), photo);
  EXPECT_FALSE(fs::exists(store.photo_path(3)));
}

// The storage folder removed while the app runs (a second copy may then lock a new one of that
// name): the app writes nothing more there, not into the new folder either, and says why, once.
TEST(StorageFolder, RemovedWhileRunningNothingMoreIsWrittenAndTheUserIsTold) {
  TempDir root;
  const std::string dir = root.path() + "data/";
  fs::create_directory(dir);
  AppDriver d(60, dir);
  d.to_home();
  ASSERT_FALSE(fs::is_empty(dir));  // the map made at the first start
  fs::remove_all(dir);
  fs::create_directory(dir);
  d.cv().P_Name = "Ada";
  d.state().CVchoise = 1;
  d.app().context().slots.Save(d.cv(), d.state());
  d.app().context().slots.Save(d.cv(), d.state());
  d.run(3);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(dialog_text(d), kStorageFolderGoneText);
  EXPECT_EQ(d.state().SaveChang, 1);
  d.key(KeyCode::Enter);
  d.run(3);
  EXPECT_FALSE(d.app().dialogs().is_open()) << "said once";
}

TEST_F(PhotoOpen, ANewPhotoOrAnotherSlotMakesALateDecodeGoUnused) {
  d->tap(slot_x(1), slot_y(1));
  ASSERT_NE(d->cv().photo_pending, 0u);
  // The photo deleted on editor page 1 before the decode came back.
  d->cv().sprite = nullptr;
  d->cv().photo_pending = 0;
  d->app().photo_open().wait();
  d->run(3);
  EXPECT_FALSE(d->cv().sprite);
  EXPECT_FALSE(d->app().photo_open().busy());
}

// ---- the background writer ----

// A disk whose writes of the slot save files are slow, or fail, as the test says; asked on the
// writer thread.
struct DiskScript {
  std::atomic<int> sync_delay_ms{0};
  std::atomic<bool> fail_saves{false};
  std::atomic<int> save_writes{0};
  WriteFaultHook hook() {
    return [this](WriteStep step, const std::string& target) {
      if (target.find("save.sav") == std::string::npos) return FaultAction::Proceed;
      if (step == WriteStep::Open) ++save_writes;
      if (step == WriteStep::Sync && sync_delay_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(sync_delay_ms.load()));
      if (step == WriteStep::Rename && fail_saves) return FaultAction::Fail;
      return FaultAction::Proceed;
    };
  }
};

class Writer : public ::testing::Test {
 protected:
  void start(bool to_home = true) {
    d = std::make_unique<AppDriver>(60, dir->path(), script.hook());
    if (to_home) d->to_home();
    d->finish_writes_each_frame = false;
  }
  // Slot 1 open on editor page 1 with `name`.
  void open_editor(const std::string& name) {
    d->state().CVchoise = 1;
    d->cv().P_Name = name;
    d->app().go_to(ScreenId::get_info_personality);
    ASSERT_TRUE(d->run_until(ScreenId::get_info_personality));
    d->run(2);
  }
  std::string save_file() { return dir->path() + "CV1save.sav"; }
  std::optional<std::string> name_on_disk() {
    DiskFileSystem disk;
    return SlotStore(dir->path(), disk).read_name(1);
  }
  std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
  DiskScript script;
  std::unique_ptr<AppDriver> d;
};

TEST_F(Writer, ASlowSaveIsSeenByReadsAtOnceAndIsOnDiskOnceTheWriterDrains) {
  start();
  open_editor("Ada");
  script.sync_delay_ms = 150;
  d->tap(kSaveX, kMenuY);
  EXPECT_EQ(d->state().SaveChang, 0);
  SlotStore& slots = d->app().context().slots;
  // Whatever the writer has done so far, the app's own reads see the save.
  EXPECT_TRUE(slots.has_save(1));
  EXPECT_EQ(slots.read_name(1), "Ada");
  d->app().finish_writes();
  EXPECT_EQ(name_on_disk(), "Ada");
  d->run();
  EXPECT_FALSE(slots.save_in_flight(1));
  EXPECT_FALSE(d->app().dialogs().is_open());
}

// Exit pressed while the save is still being written: decided once the outcome is back.
TEST_F(Writer, ExitRightAfterASlowSaveWaitsForItsOutcome) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the write fails" : "the write succeeds");
    dir = std::make_unique<TempDir>();
    script.fail_saves = fails;
    start();
    open_editor("Ada");
    script.sync_delay_ms = 150;
    d->tap(kSaveX, kMenuY);
    d->tap(kExitX, kMenuY);
    for (int i = 0; i < 1000 && d->screen() == ScreenId::get_info_personality &&
                    !d->app().dialogs().is_open();
         ++i) {
      d->run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    d->run(30);
    if (fails) {
      // Never left: the failure is told and the exit question is asked on top of it.
      EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
      EXPECT_EQ(d->state().SaveChang, 1);
      EXPECT_EQ(dialog_text(*d), "Are you sure EXIT without save ?");
      EXPECT_FALSE(name_on_disk());
    } else {
      EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
      EXPECT_FALSE(d->app().dialogs().is_open()) << dialog_text(*d);
      EXPECT_EQ(name_on_disk(), "Ada");
    }
    script.sync_delay_ms = 0;
    d.reset();
  }
}

// Each explicit save whose write fails says so once the outcome is back, and its changes count
// as unsaved; the old file stays whole.
TEST_F(Writer, AFailedWriteComesBackAFrameLaterAsAMessageAndUnsavedChanges) {
  struct Case {
    const char* what;
    std::function<void(AppDriver&)> save;  // with the CV open on the preview
  };
  const Case cases[] = {
      {"preview Save", [](AppDriver& d) { tap_control(d, ToolbarControl::static_save); }},
      {"export saves first",
       [](AppDriver& d) {
         tap_control(d, ToolbarControl::static_export);
         d.run(5);
         tap_control(d, ToolbarControl::Tow_Social);
       }},
      {"editor Save",
       [](AppDriver& d) {
         d.app().go_to(ScreenId::get_info_personality);
         ASSERT_TRUE(d.run_until(ScreenId::get_info_personality));
         d.run(2);
         d.tap(kSaveX, kMenuY);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dir = std::make_unique<TempDir>();
    script.fail_saves = false;
    start(false);
    open_sample_preview(*d, 3, true);
    d->app().finish_writes();
    const std::string old_file = read_bytes(save_file());
    ASSERT_FALSE(old_file.empty());
    script.fail_saves = true;
    d->cv().P_Name = "Changed";
    d->state().SaveChang = 1;
    c.save(*d);
    d->app().finish_writes();
    for (int i = 0; i < 5 && dialog_text(*d) != "Could not save this CV."; ++i) d->run();
    EXPECT_EQ(dialog_text(*d), "Could not save this CV.");
    EXPECT_EQ(d->state().SaveChang, 1);
    EXPECT_EQ(read_bytes(save_file()), old_file);
    d.reset();
    dir.reset();
  }
}

TEST_F(Writer, QuittingWritesEverySaveStillQueued) {
  start();
  open_editor("First");
  script.sync_delay_ms = 100;
  d->tap(kSaveX, kMenuY);
  d->cv().P_Name = "Second";
  d->state().SaveChang = 1;
  d->tap(kSaveX, kMenuY);
  d.reset();  // the app ends with both writes queued or under way
  EXPECT_EQ(script.save_writes, 2);
  EXPECT_EQ(name_on_disk(), "Second");
  for (const auto& entry : fs::directory_iterator(dir->path()))
    EXPECT_FALSE(is_temporary_file_name(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace resumaro::testing
