// The editor page menu: Save into the slot's file and the template map, Exit with its question
// only when work would be lost, Preview, a failed save, and the desktop shortcuts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <typeinfo>

#include "document/template_map.h"
#include "editor_fixture.h"

namespace resumaro::testing {
namespace {

constexpr float kExitX = 24 + 105, kPreviewX = 255 + 105, kSaveX = 486 + 105, kMenuY = 1237;

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class EditorMenu : public EditorTest {
 protected:
  std::string save_file() { return d->storage() + "CV1save.sav"; }
  std::string map_file() { return d->storage() + std::string(kTemplateMapFile); }
  void answer_question(bool yes) {
    ReplyRecord r;
    r.values[kReplyType] = kQuestionReplyType;
    r.values[kReplyId] = std::to_string(d->state().msg);
    r.values[kReplyStatus] = yes ? kReplyYes : kReplyNo;
    close_dialogs();
    d->reply(r);
    d->run(3);
  }
};

TEST_F(EditorMenu, SaveWritesTheSlotAndTheMapThenExitLeavesWithoutAQuestion) {
  open(2, 7);
  d->cv().P_Name = "Orvan Telick";
  d->state().SaveChang = 1;
  d->tap(kSaveX, kMenuY);
  EXPECT_EQ(d->state().SaveChang, 0);
  EXPECT_NE(read_all(save_file()).find("Orvan Telick"), std::string::npos);
  DiskFileSystem fs;
  TemplateMap map(d->storage(), fs);
  map.initialise();
  EXPECT_EQ(map.template_of(1), 7);
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(d->screen(), ScreenId::get_info_links);  // Save stays on the page

  d->tap(kExitX, kMenuY);
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(d->state().fromright, 1);
  ASSERT_TRUE(d->run_until(ScreenId::Rm_MainMenu, 3));
}

// After a save, each kind of change makes Exit ask; the gender choice does not.
TEST_F(EditorMenu, AChangeAfterASaveMakesExitAskAndNoStaysYesLeavesUnsaved) {
  struct Change {
    const char* what;
    std::function<void(EditorMenu&)> make;
    bool asks;
  } changes[] = {
      {"a text", [](EditorMenu& t) { t.type_into(1, "New name"); }, true},
      {"a level", [](EditorMenu& t) { t.open(5); t.d->tap(500, 130); }, true},
      {"a hobby", [](EditorMenu& t) { t.open(5); t.d->tap(296, 1066); }, true},
      {"the gender", [](EditorMenu& t) { t.d->tap(470 + 80, 1130); }, false},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    start();
    open(1);
    d->tap(kSaveX, kMenuY);
    const std::string saved = read_all(save_file());
    c.make(*this);
    d->tap(kExitX, kMenuY);
    if (!c.asks) {
      EXPECT_TRUE(d->run_until(ScreenId::Rm_MainMenu, 3));
      continue;
    }
    EXPECT_EQ(dialog_text(), "Are you sure EXIT without save ?");
    answer_question(false);
    EXPECT_NE(d->screen(), ScreenId::Rm_MainMenu);
    d->tap(kExitX, kMenuY);
    answer_question(true);
    EXPECT_TRUE(d->run_until(ScreenId::Rm_MainMenu, 3));
    EXPECT_EQ(d->state().fromright, 1);
    EXPECT_EQ(read_all(save_file()), saved);  // nothing written by leaving
  }
}

TEST_F(EditorMenu, ANeverSavedCvAsksAndAnOldQuestionsAnswerIsIgnored) {
  open(1);
  d->tap(kExitX, kMenuY);
  ASSERT_EQ(dialog_text(), "Are you sure EXIT without save ?");
  int first = d->state().msg;
  close_dialogs();
  d->tap(kExitX, kMenuY);
  close_dialogs();
  ReplyRecord old;
  old.values[kReplyType] = kQuestionReplyType;
  old.values[kReplyId] = std::to_string(first);
  old.values[kReplyStatus] = kReplyYes;
  d->reply(old);
  d->run(3);
  EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
}

TEST_F(EditorMenu, PreviewAsksNothingAndKeepsTheUnsavedChange) {
  open(3);
  d->state().SaveChang = 1;
  d->tap(kPreviewX, kMenuY);
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(d->state().fromleft, 1);
  ASSERT_TRUE(d->run_until(ScreenId::Rm_Tamplate, 3));
  EXPECT_EQ(d->state().SaveChang, 1);
  EXPECT_FALSE(std::filesystem::exists(save_file()));
  d->app().slide_to(editor_page_screen(d->cv().pageno), Slide::fromright);
  ASSERT_TRUE(d->run_until(ScreenId::get_info_graduality, 3));
  EXPECT_EQ(d->state().SaveChang, 1);
}

TEST_F(EditorMenu, SaveWithTheMapFileMissingStillWritesTheSlot) {
  open(1, 4);
  std::filesystem::remove(map_file());
  d->state().SaveChang = 1;
  d->tap(kSaveX, kMenuY);
  EXPECT_TRUE(std::filesystem::exists(save_file()));
  EXPECT_EQ(d->state().SaveChang, 0);
  EXPECT_FALSE(std::filesystem::exists(map_file()));
  EXPECT_FALSE(dialog_open());
}

TEST_F(EditorMenu, AFailedSaveSaysSoKeepsTheFlagAndTheOldFile) {
  open(1);
  d->cv().P_Name = "First";
  d->tap(kSaveX, kMenuY);
  const std::string saved = read_all(save_file());
  ASSERT_FALSE(saved.empty());
  d->run(100);  // the first save's "Saved" has gone
  // The storage folder is replaced by a file: no write can succeed, whoever runs the test, and
  // the message says why (a failure in a folder still there says "Could not save this CV.").
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(d->storage()).parent_path();
  const fs::path moved = folder.string() + "-moved";
  fs::rename(folder, moved);
  std::ofstream(folder.string()) << "not a folder";
  d->cv().P_Name = "Second";
  d->state().SaveChang = 1;
  d->tap(kSaveX, kMenuY);
  // The write fails on the background writer; the app hears of it a frame later.
  d->run();
  EXPECT_EQ(dialog_text(), kStorageFolderGoneText);
  EXPECT_TRUE(d->app().dialogs().notice_text().empty());  // no "Saved" beside it
  EXPECT_EQ(d->state().SaveChang, 1);
  EXPECT_EQ(read_all((moved / "CV1save.sav").string()), saved);
  close_dialogs();
  d->tap(kExitX, kMenuY);
  EXPECT_EQ(dialog_text(), "Are you sure EXIT without save ?");
  close_dialogs();
  fs::remove(folder);
  fs::rename(moved, folder);
}

// The template is part of what Save stores: a map that could not be written is a failed save,
// whichever control saved.
TEST_F(EditorMenu, AFailedTemplateMapWriteIsAFailedSaveNotSaved) {
  bool fail_map = false;
  WriteFaultHook hook = [&](WriteStep step, const std::string& target) {
    bool map = target.ends_with(std::string(kTemplateMapFile));
    return fail_map && map && step == WriteStep::Rename ? FaultAction::Fail
                                                          : FaultAction::Proceed;
  };
  d = std::make_unique<AppDriver>(60, std::string(), hook);
  d->to_home();
  d->state().CVchoise = 1;
  open(1, 4);
  d->tap(kSaveX, kMenuY);
  d->run(2);
  ASSERT_EQ(d->app().dialogs().notice_text(), kSavedNoticeText);  // the map file exists now
  d->run(100);
  close_dialogs();
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Ctrl+S" : "Save button");
    fail_map = true;
    d->state().CV_Tamplate = 6;
    d->state().SaveChang = 1;
    if (by_key)
      d->key(KeyCode::S, true);
    else
      d->tap(kSaveX, kMenuY);
    d->run(2);
    EXPECT_EQ(dialog_text(), "Could not save this CV.");
    EXPECT_TRUE(d->app().dialogs().notice_text().empty());
    EXPECT_EQ(d->state().SaveChang, 1);
    fail_map = false;
    close_dialogs();
    d->run(100);
  }
}

// Exit waits while a save is being written. It never leaves from under a dialog opened
// meanwhile (the typed answer counts, and then asks), and Escape and the button waiting together
// ask one question.
TEST_F(EditorMenu, AnExitWaitingForASaveNeitherLeavesUnderADialogNorAsksTwice) {
  std::atomic<bool> hold_saves{false};
  WriteFaultHook hook = [&](WriteStep step, const std::string& target) {
    if (step == WriteStep::Rename && target.ends_with("CV1save.sav"))
      while (hold_saves) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return FaultAction::Proceed;
  };
  d = std::make_unique<AppDriver>(60, std::string(), hook);
  d->to_home();
  d->state().CVchoise = 1;
  open(1);
  d->finish_writes_each_frame = false;
  struct Release {
    std::atomic<bool>& gate;
    ~Release() { gate = false; }
  } release{hold_saves};

  // A dialog opened while Exit waits.
  hold_saves = true;
  d->key(KeyCode::S, true);
  d->run(2);
  d->key(KeyCode::Escape);  // Exit, waiting for the save
  d->run(2);
  tap_field(1);
  ASSERT_TRUE(dialog_open());
  hold_saves = false;
  d->app().finish_writes();
  d->run(5);
  EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
  ASSERT_TRUE(dialog_open());
  d->type_text("Bob");
  d->key(KeyCode::Enter);
  d->run(5);
  EXPECT_EQ(d->cv().P_Name, "Bob");
  EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
  EXPECT_EQ(dialog_text(), "Are you sure EXIT without save ?");
  d->key(KeyCode::Escape);  // No
  d->run(3);
  EXPECT_FALSE(dialog_open());

  // Two exits waiting: one question.
  hold_saves = true;
  d->key(KeyCode::S, true);
  d->run(2);
  d->key(KeyCode::Escape);
  d->run(2);
  d->tap(kExitX, kMenuY);
  d->run(2);
  d->cv().P_Name = "Changed";
  d->state().SaveChang = 1;
  hold_saves = false;
  d->app().finish_writes();
  d->run(5);
  EXPECT_EQ(dialog_text(), "Are you sure EXIT without save ?");
  d->key(KeyCode::Escape);  // No
  d->run(3);
  EXPECT_FALSE(dialog_open()) << "a second question";
  EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
}

TEST_F(EditorMenu, ASaveShowsSavedOnceWrittenForASecondAndAHalfWithoutTakingInput) {
  open(5);
  const AppDialogs& dialogs = d->app().dialogs();
  for (bool by_key : {false, true}) {
    SCOPED_TRACE(by_key ? "Ctrl+S" : "Save button");
    if (by_key) {
      d->key(KeyCode::S, true);
    } else {
      d->press(kSaveX, kMenuY);
      d->run();
      d->release(kSaveX, kMenuY);
    }
    d->run();  // the write is queued in this frame; its outcome comes in the next
    EXPECT_EQ(dialogs.notice_frames_left(), 0);
    d->run();
    EXPECT_EQ(dialogs.notice_text(), "Saved");
    EXPECT_FALSE(dialog_open());
    // Input goes on reaching the page meanwhile.
    d->cv().hob1 = 0;
    d->tap(256 + 40, 1026 + 40);
    EXPECT_EQ(d->cv().hob1, 1);
    d->run(90 - 4);  // shown in 90 frames: the first, the tap's two and these
    EXPECT_EQ(dialogs.notice_text(), "Saved");
    d->run();
    EXPECT_TRUE(dialogs.notice_text().empty());
  }
}

bool overlap(const RectF& a, const RectF& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The notice stands on the Save button, covering all of it and no other control or field of any
// page (the hobbies and gender buttons reach down to the menu band), drawn as the navy pill.
TEST_F(EditorMenu, TheSavedNoticeCoversTheSaveButtonAndNothingElseOnEveryPage) {
  const RectF save{486, 1208, 210, 64};
  for (int page = 1; page <= 5; ++page) {
    SCOPED_TRACE(page);
    open(page, 2);
    d->key(KeyCode::S, true);
    d->run(2);
    const AppDialogs& dialogs = d->app().dialogs();
    ASSERT_EQ(dialogs.notice_text(), "Saved");
    RectF box = dialogs.notice_box();
    EXPECT_LE(box.x, save.x);
    EXPECT_LE(box.y, save.y);
    EXPECT_GE(box.x + box.w, save.x + save.w);
    EXPECT_GE(box.y + box.h, save.y + save.h);
    EXPECT_LE(box.w, save.w + 20);  // sized to the button and its text, not to the band
    int covered = 0;
    for (const auto& c : d->app().engine().screen().components()) {
      std::optional<RectF> area = c->hit_area();
      if (!area || !overlap(*area, box)) continue;
      EXPECT_EQ(*area, save) << "a control under the notice: " << typeid(*c).name();
      ++covered;
    }
    EXPECT_EQ(covered, 1);
    auto px = d->pixel(int(box.x + 14), int(box.y + box.h / 2));  // inside the pill's left end
    EXPECT_NEAR(px[0], 0x1D, 3);
    EXPECT_NEAR(px[1], 0x35, 3);
    EXPECT_NEAR(px[2], 0x57, 3);
    d->run(100);
  }
}

// The notice belongs to the screen whose Save it confirms: it stays from editor page to page
// (their menus stand alike) and goes with a change to the preview, even one before the save's
// outcome came.
TEST_F(EditorMenu, TheSavedNoticeStaysOnTheEditorPagesAndGoesWithThem) {
  open(1);
  const AppDialogs& dialogs = d->app().dialogs();
  key(KeyCode::S, true);
  d->run();
  ASSERT_EQ(dialogs.notice_text(), "Saved");
  key(KeyCode::Digit5, true);
  ASSERT_TRUE(d->run_until(ScreenId::get_info_skills));
  EXPECT_EQ(dialogs.notice_text(), "Saved");
  d->tap(kPreviewX, kMenuY);
  EXPECT_TRUE(dialogs.notice_text().empty());
  ASSERT_TRUE(d->run_until(ScreenId::Rm_Tamplate));
  EXPECT_TRUE(dialogs.notice_text().empty());

  open(1);
  d->key(KeyCode::S, true);
  d->run();  // the save is queued; its outcome comes in the next frame
  d->tap(kPreviewX, kMenuY);
  d->run(3);
  EXPECT_TRUE(dialogs.notice_text().empty());
}

TEST_F(EditorMenu, CtrlSSavesAndCtrlDigitsOpenThePages) {
  open(1);
  d->state().SaveChang = 1;
  key(KeyCode::S, true);
  EXPECT_TRUE(std::filesystem::exists(save_file()));
  EXPECT_EQ(d->state().SaveChang, 0);
  key(KeyCode::S);  // S alone is not a shortcut
  const struct {
    KeyCode key;
    ScreenId page;
  } pages[] = {{KeyCode::Digit2, ScreenId::get_info_links},
               {KeyCode::Digit3, ScreenId::get_info_graduality},
               {KeyCode::Digit4, ScreenId::get_info_experiance},
               {KeyCode::Digit5, ScreenId::get_info_skills},
               {KeyCode::Digit1, ScreenId::get_info_personality}};
  for (const auto& p : pages) {
    int clicks = d->audio().count(SoundAsset::klick_snd);
    key(p.key, true);
    EXPECT_EQ(d->screen(), p.page);
    EXPECT_EQ(d->audio().count(SoundAsset::klick_snd), clicks + 1);
  }
  key(KeyCode::Digit3);  // without Ctrl nothing happens
  EXPECT_EQ(d->screen(), ScreenId::get_info_personality);
}

TEST_F(EditorMenu, EscapeIsExit) {
  open(3);
  d->state().SaveChang = 1;
  key(KeyCode::Escape);
  ASSERT_TRUE(dialog_open());
  EXPECT_EQ(dialog_text(), "Are you sure EXIT without save ?");
  key(KeyCode::Escape);  // the dialog takes it: No
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(d->screen(), ScreenId::get_info_graduality);
  key(KeyCode::S, true);
  d->run(2);
  key(KeyCode::Escape);  // saved: leaves at once
  EXPECT_FALSE(dialog_open());
  EXPECT_EQ(d->state().fromright, 1);
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
}

}  // namespace
}  // namespace resumaro::testing
