// The home screen's slow work, handed to the file writer, driven through the real app: copies,
// deletes and the setting aside of an unreadable save file run in order with the queued writes
// (the affected slot shows as busy and no slot takes a second action meanwhile), thumbnails are
// decoded there (a busy mark until then), failures still say what they said, and quitting loses
// nothing queued.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app_driver.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "platform/png_file.h"
#include "screens/home/home_state.h"
#include "screens/home/slot_board.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

float cx(int n) { return slot_geometry(n).home_x + kPictureWidth / 2; }
float cy(int n) { return slot_geometry(n).home_y + kPictureHeight / 2; }
// A point of slot n's picture area clear of the busy mark's squares and of the delete badge.
float quiet_x(int n) { return slot_geometry(n).home_x + 40; }
float quiet_y(int n) { return slot_geometry(n).home_y + 300; }

Bitmap solid(Color c) { return solid_picture(kThumbnailWidth, kThumbnailHeight, c); }

int brightness(const std::array<uint8_t, 4>& px) { return px[0] + px[1] + px[2]; }
bool near(const std::array<uint8_t, 4>& px, Color c) {
  return std::abs(px[0] - c.r) <= 4 && std::abs(px[1] - c.g) <= 4 && std::abs(px[2] - c.b) <= 4;
}

class HomeBackground : public ::testing::Test {
 public:  // the case tables below reach the helpers
  // Slot n holding a CV named `name` with a thumbnail of `color`, a photo and template `tamplate`.
  void make(int slot, const std::string& name, Color color, int tamplate) {
    DiskFileSystem disk;
    SlotStore store(dir.path(), disk);
    AppState st;
    st.CVchoise = slot;
    st.CV_Tamplate = tamplate;
    CvRecord cv;
    cv.P_Name = name;
    ASSERT_TRUE(store.Save(cv, st));
    ASSERT_TRUE(write_png(solid(color), store.icon_path(slot)));
    ASSERT_TRUE(write_png(solid(rgb(0x30C030)), store.photo_path(slot)));
    TemplateMap map(dir.path(), disk);
    map.initialise();
    ASSERT_TRUE(map.write_open_slot(st));
  }

  // The app on the home screen; from here on its writes are not waited for after each frame.
  void start() {
    d = std::make_unique<AppDriver>(
        60, dir.path(), [this](WriteStep step, const std::string& target) {
          if (target.find("gate") != std::string::npos && step == WriteStep::Open)
            while (gate_closed) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          if (step == WriteStep::Sync && delay_ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms.load()));
          return fault ? fault(step, target) : FaultAction::Proceed;
        });
    d->to_home();
    settle();
    d->finish_writes_each_frame = false;
  }
  // Holds back every write and task queued from now on until open_gate().
  void close_gate() {
    gate_closed = true;
    ASSERT_TRUE(d->app().context().files.write_atomic(dir.path() + "gate", "x"));
  }
  void open_gate() {
    gate_closed = false;
    d->app().finish_writes();
  }
  // Runs frames until the home screen has taken in what it handed off (thumbnails are decoded on
  // threads of their own, so it waits a little between frames).
  void settle() {
    for (int i = 0; i < 5000 && busy(); ++i) {
      d->run();
      d->app().finish_writes();
      if (i >= 200) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(busy());
  }
  bool busy() {
    SlotBoard* board = d->find<SlotBoard>();
    if (!board) return false;
    for (int n = 1; n <= kSlotCount; ++n)
      if (board->home().slot_busy(n)) return true;
    return false;
  }
  const HomeState& home() { return d->find<SlotBoard>()->home(); }
  void drag(int from, int to) {
    d->press(cx(from), cy(from));
    d->run();
    for (int i = 1; i <= 6; ++i) {
      d->move(cx(from) + (cx(to) - cx(from)) * float(i) / 6,
              cy(from) + (cy(to) - cy(from)) * float(i) / 6);
      d->run();
    }
    d->release(cx(to), cy(to));
    d->run();
  }
  // Taps slot n's delete badge and answers Yes.
  void delete_slot(int n) {
    RectF badge = delete_area(n);
    d->tap(badge.x + badge.w / 2, badge.y + badge.h / 2);
    ASSERT_TRUE(d->app().dialogs().is_open());
    d->key(KeyCode::Enter);
    d->run(2);
  }
  std::string dialog_text() {
    return d->app().dialogs().is_open() ? d->app().dialogs().top().text : "";
  }
  std::string path(const std::string& name) { return dir.path() + name; }
  int map_entry(int slot) {
    DiskFileSystem disk;
    TemplateMap map(dir.path(), disk);
    map.initialise();
    return map.template_of(slot);
  }
  std::optional<std::string> name_on_disk(int slot) {
    DiskFileSystem disk;
    return SlotStore(dir.path(), disk).read_name(slot);
  }

  void TearDown() override {
    gate_closed = false;  // the app drains its writer as it ends
    d.reset();
  }

  TempDir dir;
  std::atomic<bool> gate_closed{false};
  std::atomic<int> delay_ms{0};
  std::function<FaultAction(WriteStep, const std::string&)> fault;
  std::unique_ptr<AppDriver> d;
};

TEST_F(HomeBackground, ACopyShowsItsTargetBusyAndTakesNoSecondActionUntilItHasEnded) {
  make(2, "Grace", rgb(0x3050C0), 6);
  start();
  const int empty_frame = brightness(d->pixel(int(quiet_x(1)), int(quiet_y(1))));
  close_gate();
  drag(2, 1);
  d->run(3);
  EXPECT_TRUE(home().busy());
  EXPECT_EQ(home().slot(1).icon, 0);
  // The target's frame is veiled; no dialog: nothing is asked while the copy runs.
  EXPECT_LT(brightness(d->pixel(int(quiet_x(1)), int(quiet_y(1)))), empty_frame / 2);
  // A second drop and a delete are not taken meanwhile.
  drag(2, 3);
  RectF badge = delete_area(2);
  d->tap(badge.x + badge.w / 2, badge.y + badge.h / 2);
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_FALSE(fs::exists(path("CV1save.sav")));
  open_gate();
  settle();
  d->run();
  EXPECT_EQ(home().slot(1).icon, 1);
  EXPECT_EQ(home().slot(1).IconName, "Grace");
  EXPECT_EQ(home().slot(1).spriteCV, home().slot(2).spriteCV);
  EXPECT_TRUE(near(d->pixel(int(quiet_x(1)), int(quiet_y(1))), rgb(0x3050C0)));
  EXPECT_EQ(read_bytes(path("CV1save.sav")), read_bytes(path("CV2save.sav")));
  EXPECT_EQ(read_bytes(path("CV1Profilpicture.png")), read_bytes(path("CV2Profilpicture.png")));
  EXPECT_EQ(map_entry(1), 6);
  EXPECT_FALSE(fs::exists(path("CV3save.sav")));
  EXPECT_FALSE(d->app().dialogs().is_open());
}

// A save of a slot still being written when the slot is copied or deleted: the copy takes what
// was saved, the delete leaves nothing of it.
TEST_F(HomeBackground, ACopyOrDeleteRightAfterASaveComesAfterIt) {
  struct Case {
    const char* what;
    std::function<void(HomeBackground&)> act;
    std::function<void(HomeBackground&)> check;
  } cases[] = {
      {"copy 2 onto 1", [](HomeBackground& t) { t.drag(2, 1); },
       [](HomeBackground& t) {
         EXPECT_EQ(t.name_on_disk(1), "Saved just now");
         EXPECT_EQ(read_bytes(t.path("CV1save.sav")), read_bytes(t.path("CV2save.sav")));
       }},
      {"delete 2", [](HomeBackground& t) { t.delete_slot(2); },
       [](HomeBackground& t) {
         EXPECT_FALSE(fs::exists(t.path("CV2save.sav")));
         EXPECT_FALSE(fs::exists(t.path("CV2icon.png")));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    make(2, "Grace", rgb(0x3050C0), 6);
    start();
    // As the preview's Save leaves it when the user goes home at once: the write still queued.
    delay_ms = 60;
    CvRecord saved;
    saved.P_Name = "Saved just now";
    AppState st;
    st.CVchoise = 2;
    ASSERT_TRUE(d->app().context().slots.Save(saved, st));
    c.act(*this);
    d->app().finish_writes();
    delay_ms = 0;
    settle();
    c.check(*this);
  }
}

// Each change that fails says what it said before it moved off the frame loop, and leaves the
// files as they were.
TEST_F(HomeBackground, FailedChangesSayWhatTheySaidAndKeepTheFiles) {
  struct Case {
    const char* what;
    const char* fails;  // the write target whose rename fails
    std::function<void(HomeBackground&)> act;
    const char* message;
    std::function<void(HomeBackground&)> check;
  } cases[] = {
      {"copy", "CV1save.sav.incoming", [](HomeBackground& t) { t.drag(2, 1); },
       "Could not copy the CV.",
       [](HomeBackground& t) {
         EXPECT_FALSE(fs::exists(t.path("CV1icon.png")));
         EXPECT_EQ(t.home().slot(1).icon, 0);
         EXPECT_EQ(t.map_entry(1), 4);  // its entry is put back
       }},
      {"delete", "slot_change.journal", [](HomeBackground& t) { t.delete_slot(2); }, "",
       [](HomeBackground& t) {
         EXPECT_TRUE(fs::exists(t.path("CV2save.sav")));
         EXPECT_TRUE(fs::exists(t.path("CV2icon.png")));
         EXPECT_EQ(t.home().slot(2).icon, 1);  // still shown: it is still there
         EXPECT_TRUE(t.home().slot(2).spriteCV);
       }},
      {"setting aside an unreadable save file", ".damaged",
       [](HomeBackground& t) { t.d->tap(cx(3), cy(3)); }, "This CV could not be read.",
       [](HomeBackground& t) {
         EXPECT_TRUE(fs::exists(t.path("CV3save.sav")));
         EXPECT_EQ(t.d->state().CVchoise, 3);
         EXPECT_TRUE(t.d->run_until(ScreenId::Choise_Tamplate));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    for (const auto& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
    make(1, "Old", rgb(0xC03030), 4);
    fs::remove(path("CV1icon.png"));  // slot 1 shows empty but keeps a save file
    make(2, "Grace", rgb(0x3050C0), 6);
    make(3, "Unreadable", rgb(0x30A050), 2);
    write_bytes(path("CV3save.sav"), std::string(kSaveFileMaxBytes + 1, ' '));
    const std::string slot1_before = read_bytes(path("CV1save.sav"));
    start();
    const std::string fails = c.fails;
    fault = [fails](WriteStep step, const std::string& target) {
      return step == WriteStep::Rename && target.find(fails) != std::string::npos
                 ? FaultAction::Fail
                 : FaultAction::Proceed;
    };
    c.act(*this);
    settle();
    for (int i = 0; i < 5 && dialog_text() != c.message; ++i) d->run();
    EXPECT_EQ(dialog_text(), c.message);
    EXPECT_EQ(read_bytes(path("CV1save.sav")), slot1_before);
    c.check(*this);
    fault = nullptr;
  }
}

// Entering the home screen while a slot's thumbnail is still being written (a save just before):
// the slot shows its label over a blank sheet with the busy squares, then the picture as last
// written.
TEST_F(HomeBackground, ThumbnailsShowABlankSheetUntilDecodedAndThenTheLastWrittenPicture) {
  make(1, "Ada", rgb(0xC03030), 3);
  start();
  close_gate();
  AppState st;
  st.CVchoise = 1;
  ASSERT_TRUE(d->app().context().slots.Save_Icon(st, solid(rgb(0x3050C0))));
  d->app().slide_to(ScreenId::Rm_MainMenu, Slide::fromright);  // as the editor's exit does
  d->run();
  d->settle();
  EXPECT_EQ(home().slot(1).icon, 1);
  EXPECT_EQ(home().slot(1).IconName, "Ada");
  EXPECT_FALSE(home().slot(1).spriteCV);
  // A blank sheet where the picture goes, the busy squares in its middle.
  auto px = d->pixel(int(quiet_x(1)), int(quiet_y(1)));
  EXPECT_TRUE(near(px, kWhite));
  auto middle = d->pixel(int(cx(1)), int(cy(1)));
  EXPECT_TRUE(near(middle, rgb(0x8A8F98)) || near(middle, rgb(0xDADDE3)));
  open_gate();
  settle();
  d->run();
  EXPECT_TRUE(home().slot(1).spriteCV);
  px = d->pixel(int(quiet_x(1)), int(quiet_y(1)));
  EXPECT_TRUE(near(px, rgb(0x3050C0)));
}

// A thumbnail that is slow to decode (a large progressive JPEG within the scan limit) holds back
// no write: it is read in order with the writes, decoded elsewhere, and a save queued after it
// is on disk while the slot still shows as busy.
TEST_F(HomeBackground, ASlowThumbnailDecodeHoldsBackNoWrite) {
  make(1, "Ada", rgb(0xC03030), 3);
  start();
  const std::string slow = many_scan_jpeg(photo_like(2400, 3400), 0);
  write_bytes(path("CV1icon.png"), slow);
  d->app().slide_to(ScreenId::Rm_MainMenu, Slide::fromright);
  d->run();
  ASSERT_TRUE(home().slot(1).loading);
  ASSERT_TRUE(d->app().context().files.write_atomic(path("after.txt"), "written"));
  d->app().finish_writes();
  EXPECT_EQ(read_bytes(path("after.txt")), "written");
  std::shared_ptr<ThumbnailDecode> decode = home().slot(1).loading;
  EXPECT_FALSE(decode->done.load()) << "the decode ran in front of the write";
  for (int i = 0; i < 3000 && !decode->done.load(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  settle();
  d->run();
  EXPECT_TRUE(home().slot(1).spriteCV);
}

TEST_F(HomeBackground, QuittingWithACopyQueuedLosesNothing) {
  make(2, "Grace", rgb(0x3050C0), 6);
  start();
  delay_ms = 40;
  drag(2, 1);
  d.reset();  // the copy and the template entry are still queued or under way
  EXPECT_EQ(read_bytes(path("CV1save.sav")), read_bytes(path("CV2save.sav")));
  EXPECT_EQ(read_bytes(path("CV1icon.png")), read_bytes(path("CV2icon.png")));
  EXPECT_EQ(read_bytes(path("CV1Profilpicture.png")), read_bytes(path("CV2Profilpicture.png")));
  EXPECT_EQ(map_entry(1), 6);
  for (const auto& e : fs::directory_iterator(dir.path())) {
    const std::string name = e.path().filename().string();
    EXPECT_FALSE(is_temporary_file_name(name)) << name;
    EXPECT_EQ(name.find(".incoming"), std::string::npos) << name;
    EXPECT_NE(name, kChangeJournalFile);
  }
}

}  // namespace
}  // namespace resumaro::testing
