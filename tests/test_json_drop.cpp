// A CV document dropped on the window: files sorted by kind (documents to the home screen's
// import, pictures to the photo picker), and the import on the home screen through the real app:
// the question, Yes and No, full slots, refused files, and drops where they do not belong.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "app_driver.h"
#include "document/json_resume.h"
#include "document/slot_files.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/image_decode.h"
#include "imaging/image_header.h"
#include "platform/file_drop.h"
#include "platform/png_file.h"
#include "render/sample_cv.h"
#include "screens/home/json_drop_import.h"
#include "screens/home/slot_board.h"
#include "screens/photo/photo_controls.h"

namespace resumaro::testing {
namespace {

// A small valid document with a name and no photo. The name is what the import question shows, and
// the opening brace marks the text as a document when the file name does not.
constexpr char kAda[] = R"({"basics": {"name": "Ada Lovelace", "email": "ada@example.org",
  "label": "Analyst"}})";

TEST(DroppedKind, NameFirstThenTheFilesFirstByte) {
  // A known extension settles the kind in any letter case, whatever the bytes say. Without one,
  // the first byte after a byte order mark and blanks decides: { means a document, anything else a
  // picture, including [ and an empty file. A dot in a folder name, as in json.d/photo, is no
  // extension.
  struct Case {
    const char* path;
    const char* head;
    DroppedKind kind;
  } cases[] = {
      {"/home/ada/cv.json", "", DroppedKind::Document},
      {"/home/ada/CV.JSON", "\x89PNG", DroppedKind::Document},  // the name decides
      {"/home/ada/me.png", "{", DroppedKind::Picture},
      {"/home/ada/me.JPeG", "", DroppedKind::Picture},
      {"/home/ada/resume", "\xEF\xBB\xBF \n\t{\"basics\": {}}", DroppedKind::Document},
      {"/home/ada/photo", "\xFF\xD8\xFF\xE0", DroppedKind::Picture},
      {"/home/ada/empty", "", DroppedKind::Picture},
      {"/home/ada/list", "[1, 2]", DroppedKind::Picture},
      {"/home/ada/json.d/photo", "\x89PNG", DroppedKind::Picture},
  };
  for (const Case& c : cases) EXPECT_EQ(dropped_kind(c.path, c.head), c.kind) << c.path;
}

TEST(HostDrop, ADroppedDocumentIsTheWindowsReplyAndAPictureStaysAPick) {
  // The host is shared between tests, so pending events and both reply queues are emptied first.
  // Otherwise replies left by an earlier test would be counted below.
  Host& host = shared_host();
  std::vector<InputEvent> input;
  host.poll(input);
  ReplyQueue leftover;
  host.picker().collect_replies(leftover);
  host.collect_replies(leftover);

  TempFolder dir;
  // Just the file without an extension is written to disk, since its first byte has to be read.
  // The other two are sorted by name and need not exist.
  const std::string named = dir.path() + "/cv.json", unnamed = dir.path() + "/resume";
  write_bytes(unnamed, kAda);
  for (const std::string& path : {named, unnamed, std::string("/tmp/dropped photo.jpg")}) {
    SDL_Event e{};
    e.type = SDL_DROPFILE;
    // The receiver of an SDL2 drop event frees the path with SDL_free, so the string must come
    // from SDL's allocator and not point into `path`.
    e.drop.file = SDL_strdup(path.c_str());
    // SDL_PushEvent returns 1 for a queued event, 0 for a filtered one and a negative number on
    // error.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  host.poll(input);
  ReplyQueue documents, pictures;
  // Documents come out of the host's own queue and pictures out of the picker's, so neither kind
  // may appear in the other. The documents keep the order in which they were dropped.
  host.collect_replies(documents);
  host.picker().collect_replies(pictures);
  std::vector<ReplyRecord> d = documents.take(), p = pictures.take();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[0].get("type"), kDocumentDropReplyType);
  EXPECT_EQ(d[0].get("path"), named);
  EXPECT_EQ(d[1].get("path"), unnamed);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].get("type"), "Gallery");
  EXPECT_EQ(p[0].get("path"), "/tmp/dropped photo.jpg");
}

// Runs the real app on a temporary storage folder. The folder outlives the app object, so a test
// can end the app with d.reset(), change the stored slots and call start() again to see them as a
// new run would.
class JsonDrop : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // A failed ASSERT returns from this function alone. Called from SetUp it still keeps the test
  // body from running, but a test that calls start() itself goes on to its next line.
  void start() {
    d = std::make_unique<AppDriver>(60, storage.path());
    d->to_home();
    d->run(30);
    ASSERT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  }

  std::string file(const std::string& name, const std::string& bytes) {
    write_bytes(files.path() + "/" + name, bytes);
    return files.path() + "/" + name;
  }
  // Dropped on the window as the host hands it on: sorted by kind, then delivered; the frames
  // that follow take a job that was started.
  void drop(const std::string& path) {
    // Pictures go straight to the picker through this callback, while documents stay in `drops`
    // until collect_replies passes them to the engine's queue.
    FileDrops drops([this](const std::string& p) { d->picker().drop(p); });
    drops.dropped(path);
    drops.collect_replies(d->app().engine().replies());
    // The first frame takes the reply and may start a reading job. Waiting for both kinds of job
    // makes the result ready, and the two frames after that let the app act on it, so callers can
    // check the outcome at once.
    d->run();
    d->app().json_import().wait();
    d->app().photo_import().wait();
    d->run(2);
  }
  // The text is looked at only while a dialog is open, because top() needs one to refer to.
  bool shown(const std::string& text) {
    return d->app().dialogs().is_open() && d->app().dialogs().top().text == text;
  }
  // Enter stands for Yes and Escape for No. Enter also closes a dialog that merely tells
  // something, which is how the tests below dismiss messages.
  void answer(bool yes) {
    d->key(yes ? KeyCode::Enter : KeyCode::Escape);
    d->run(2);
    // A yes writes the slot and draws its thumbnail over the next frames.
    for (int i = 0; i < 300 && d->app().json_import().busy(); ++i) {
      // Each round finishes the job in progress and then runs a frame to take its result, since
      // one import can need several such steps. The bound of 300 ends the loop if the import stays
      // busy.
      d->app().json_import().wait();
      d->run();
    }
  }
  // The board is looked up anew on each call, so the result belongs to the current app even after
  // start() has replaced it. A reference kept across d.reset() would dangle.
  const HomeState& home() { return d->find<SlotBoard>()->home(); }
  // Fills a slot on disk with both a save and a thumbnail, as a finished one has. The app should
  // not be running meanwhile, or it would not start out from these files.
  void fill(int slot, const std::string& name) {
    CvRecord cv;
    cv.P_Name = name;
    AppState st;
    st.CVchoise = slot;
    ASSERT_TRUE(slots.Save(cv, st));
    ASSERT_TRUE(write_png(quadrants(kThumbnailWidth, kThumbnailHeight), slots.icon_path(slot)));
  }
  // A snapshot of the storage folder as "name:size" entries, compared before and after to show
  // that nothing was written. Sorting is needed because directory_iterator has no fixed order.
  std::vector<std::string> stored() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(storage.path()))
      names.push_back(e.path().filename().string() + ":" +
                      std::to_string(std::filesystem::file_size(e.path())));
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder storage{"resumaro-storage"};
  TempFolder files{"resumaro-drops"};
  DiskFileSystem fs;
  SlotStore slots{storage.path() + "/", fs};
  // Declared last and so destroyed first: the app is gone before the folders it works in are
  // removed. `slots` likewise has to follow `storage` and `fs`, which its initializer uses.
  std::unique_ptr<AppDriver> d;
};

TEST_F(JsonDrop, YesImportsIntoTheFirstFreeSlotWithThumbnailAndShowsItsNameAtOnce) {
  // The app started by SetUp saw empty storage. It is ended, slot 1 is filled, and a new one
  // starts with that slot taken, which makes slot 2 the first free one.
  d.reset();
  fill(1, "Grace");
  start();
  drop(file("ada.json", kAda));
  ASSERT_TRUE(shown("Import Ada Lovelace into slot 2 ?"));
  EXPECT_FALSE(slots.has_save(2));  // nothing written before the answer
  answer(true);
  EXPECT_FALSE(d->app().dialogs().is_open());  // everything fitted: nothing more to say
  ASSERT_TRUE(slots.has_save(2));
  EXPECT_EQ(slots.read_name(2), "Ada Lovelace");
  ASSERT_TRUE(slots.has_icon(2));
  std::optional<ImageHeader> icon = read_image_header(read_bytes(slots.icon_path(2)));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, kThumbnailWidth);
  EXPECT_EQ(icon->height, kThumbnailHeight);
  EXPECT_EQ(home().slot(2).icon, 1);
  EXPECT_EQ(home().slot(2).IconName, "Ada Lovelace");
  EXPECT_EQ(home().slot(1).IconName, "Grace");
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  // its picture is decoded off the frame loop
  for (int i = 0; i < 5000 && !home().slot(2).spriteCV; ++i) {
    // Frames alone could run through before the decoding thread is done, so each round also sleeps
    // for a millisecond. The limit of 5000 rounds means about five seconds or more before the
    // check below fails.
    d->run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(home().slot(2).spriteCV);

  // Opened, it is the imported CV.
  d->tap(slot_geometry(2).home_x + 100, slot_geometry(2).home_y + 150);
  ASSERT_TRUE(d->run_until(ScreenId::Rm_Tamplate));
  EXPECT_EQ(d->cv().P_Name, "Ada Lovelace");
  EXPECT_EQ(d->cv().P_Email, "ada@example.org");
}

// The slot's picture is the imported CV's own page in the slot's template, with its photo (a
// JPEG here), as the render tool reduces it; the screen waits while it is made.
TEST_F(JsonDrop, TheImportedSlotsThumbnailIsItsOwnPage) {
  // Exported from a CV whose photo file is a JPEG: the document carries it as a JPEG data URI.
  CvRecord cv;
  cv.P_Name = "Ada Lovelace";
  cv.P_Specialty = "Analyst";
  cv.EX_Place_1 = "Engines Ltd";
  cv.EX_Date_1 = "Jan 1842 - now";
  // The image object here supplies just a size for fitting the photo. The pixels in the document
  // come from the JPEG bytes passed to write_json_resume, which have the same 900 x 1200.
  set_fitted_photo(cv, std::make_shared<SizeOnlyImage>(900, 1200));
  cv.top += 120;
  const std::string doc = write_json_resume(cv, jpeg_of(photo_like(900, 1200), 90)).text;
  // Makes sure the photo went into the document as a JPEG, so that the import below really has one
  // to decode.
  ASSERT_NE(doc.find("data:image/jpeg;base64,"), std::string::npos);
  drop(file("ada.json", doc));
  ASSERT_TRUE(shown("Import Ada Lovelace into slot 1 ?"));
  // The question is answered by hand because answer() returns after the import is finished, and
  // the writing state has to be seen in between.
  d->key(KeyCode::Enter);
  d->run(2);
  ASSERT_TRUE(d->app().json_import().writing());
  for (int i = 0; i < 300 && d->app().json_import().busy(); ++i) {
    d->app().json_import().wait();
    d->run();
  }
  ASSERT_FALSE(d->app().json_import().busy());
  EXPECT_EQ(home().slot(1).icon, 1);

  const std::string reduced = files.path() + "/reduced.png";
  // The render tool reads the slot the import has just saved, from the same storage folder, and
  // draws it 720 pixels wide to match the thumbnail's scale. Quotes keep the paths whole in the
  // shell.
  std::string cmd = "'" + std::string(RESUMARO_RENDER_TOOL) + "' --data-dir '" + storage.path() +
                    "' --slot 1 --width 720 --out '" + reduced + "' 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  DecodedImage page = decode_image(read_bytes(reduced));
  DecodedImage icon = decode_image(read_bytes(slots.icon_path(1)));
  ASSERT_TRUE(page.ok() && icon.ok());
  ASSERT_EQ(icon.bitmap.width, kThumbnailWidth);
  ASSERT_EQ(icon.bitmap.height, kThumbnailHeight);
  int worst = 0;
  // Means of 4 x 4 blocks are compared, so small differences at the edges of letters even out
  // while a missing or shifted part still shows. Alpha is left out.
  for (int y = 0; y + 4 <= kThumbnailHeight; y += 4)
    for (int x = 0; x + 4 <= kThumbnailWidth; x += 4)
      for (int c = 0; c < 3; ++c) {
        int a = 0, b = 0;
        for (int dy = 0; dy < 4; ++dy)
          for (int dx = 0; dx < 4; ++dx) {
            a += page.bitmap.at(x + dx, y + dy)[c];
            b += icon.bitmap.at(x + dx, y + dy)[c];
          }
        // Both sums hold 16 pixels, so this is the difference of the two means, rounded down. Sums
        // of 2400 and 2512 differ by 112, which gives 7 and would fail the limit of 6.
        worst = std::max(worst, std::abs(a - b) / 16);
      }
  EXPECT_LE(worst, 6);
  // The photo is on it: template 1's frame (top right) is not the empty frame's art.
  const uint8_t* in_frame = icon.bitmap.at(int((1840 + 245) * 720 / 2480), int((184 + 245) * 720 / 2480));
  // Page positions are scaled from a width of 2480 to 720, which puts the sample at (605, 124). A
  // pixel nearly white in all three channels would mean that the photo is missing there.
  EXPECT_FALSE(in_frame[0] > 235 && in_frame[1] > 235 && in_frame[2] > 235);
}

TEST_F(JsonDrop, WhatDidNotFitIsSaidAfterTheImportAndANamelessCvIsAskedByFileName) {
  std::string work = R"({"work": [)";
  // Builds five jobs, more than the import can place, so something is left to report. The raw
  // string ends right after "Firm ", and the number and closing quote are added to it. With no
  // name in the document, the question falls back on the file name.
  for (int i = 1; i <= 5; ++i) work += std::string(i > 1 ? "," : "") + R"({"name": "Firm )" + std::to_string(i) + "\"}";
  work += "]}";
  drop(file("jobs.json", work));
  ASSERT_TRUE(shown("Import jobs.json into slot 1 ?"));
  answer(true);
  ASSERT_TRUE(d->app().dialogs().is_open());
  // rfind with position 0 matches at the start alone, so this checks the prefix and leaves the
  // list of what did not fit open.
  EXPECT_EQ(d->app().dialogs().top().text.rfind("Not imported: ", 0), 0u)
      << d->app().dialogs().top().text;
  EXPECT_TRUE(slots.has_save(1));
  EXPECT_EQ(home().slot(1).icon, 1);
}

TEST_F(JsonDrop, NoOrARefusedFileOrFullSlotsWriteNothing) {
  const std::vector<std::string> before = stored();
  drop(file("ada.json", kAda));
  ASSERT_TRUE(shown("Import Ada Lovelace into slot 1 ?"));
  answer(false);
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(home().slot(1).icon, 0);

  // The text stops on its second line with both braces still open, which is the line the message
  // must name.
  drop(file("broken.json", "{\n  \"basics\": {\"name\": \"A\""));
  ASSERT_TRUE(d->app().dialogs().is_open());
  EXPECT_EQ(d->app().dialogs().top().text.rfind("broken.json: not JSON at line 2", 0), 0u)
      << d->app().dialogs().top().text;
  answer(true);
  EXPECT_EQ(stored(), before);

  // This file was never created. The .json name alone makes it a document, so the failure comes
  // from reading it and must be told in a dialog.
  drop(files.path() + "/gone.json");
  ASSERT_TRUE(d->app().dialogs().is_open());
  EXPECT_EQ(d->app().dialogs().top().text.rfind("gone.json: ", 0), 0u);
  answer(true);
  EXPECT_EQ(stored(), before);

  d.reset();
  // All slots are filled while no app is running, and the snapshot is taken anew because the
  // earlier one shows empty storage.
  for (int n = 1; n <= kSlotCount; ++n) fill(n, "CV " + std::to_string(n));
  const std::vector<std::string> full = stored();
  start();
  drop(file("ada.json", kAda));
  EXPECT_TRUE(shown(kSlotsFullText));
  answer(true);
  EXPECT_EQ(stored(), full);
}

TEST_F(JsonDrop, TheScreenWaitsWhileTheFileIsRead) {
  // The helper drop() would wait for the reading to end. Handing the file over by hand and running
  // a single frame leaves the job unfinished, which is the state under test.
  FileDrops drops([](const std::string&) {});
  drops.dropped(file("ada.json", kAda));
  drops.collect_replies(d->app().engine().replies());
  d->run();
  ASSERT_TRUE(d->app().json_import().busy());
  // The veil darkens the screen, and a tap on a slot opens nothing meanwhile.
  Bitmap veiled = d->frame_bitmap();
  // A tap on a slot would normally leave the home screen. The screen check below shows that this
  // one was not kept and acted on after the reading ended either.
  d->tap(slot_geometry(3).home_x + 100, slot_geometry(3).home_y + 150);
  d->app().json_import().wait();
  d->run(2);
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  ASSERT_TRUE(shown("Import Ada Lovelace into slot 1 ?"));
  answer(false);
  d->run();
  Bitmap clear = d->frame_bitmap();
  // Byte offset of pixel (600, 900) in a frame 720 pixels wide with four bytes per pixel: (900 *
  // 720 + 600) * 4 = 2594400.
  size_t at = (size_t(900) * 720 + 600) * 4;
  // The three channels together must be more than 60 darker under the veil, about 20 each, so a
  // slight change in the picture does not pass for it.
  EXPECT_LT(int(veiled.rgba[at]) + veiled.rgba[at + 1] + veiled.rgba[at + 2],
            int(clear.rgba[at]) + clear.rgba[at + 1] + clear.rgba[at + 2] - 60);
}

TEST_F(JsonDrop, ADropInTheFrameThatLeavesTheScreenKeepsNothingWaiting) {
  d->press(slot_geometry(1).home_x + 100, slot_geometry(1).home_y + 150);
  d->run();
  // The reply is queued between press and release, so the next frame handles both the finished tap
  // and the drop. drop() cannot be used here because it runs frames of its own.
  d->reply(document_drop_reply(file("ada.json", kAda)));
  d->release(slot_geometry(1).home_x + 100, slot_geometry(1).home_y + 150);
  d->run();  // the tap opens the chooser; the drop's reading starts in the same frame
  d->app().json_import().wait();
  ASSERT_TRUE(d->run_until(ScreenId::Choise_Tamplate));
  // Further frames on the new screen give a late result the chance to open its question there,
  // which must not happen.
  d->run(40);
  EXPECT_FALSE(d->app().json_import().busy());
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_FALSE(slots.has_save(2));
  // The next drop on the home screen is read as usual.
  d->app().go_to(ScreenId::Rm_MainMenu);
  d->run(2);
  drop(file("ada.json", kAda));
  EXPECT_TRUE(shown("Import Ada Lovelace into slot 1 ?"));
}

TEST_F(JsonDrop, APictureOnTheHomeScreenAndADocumentOnPageOneDoNothing) {
  const std::vector<std::string> before = stored();
  drop(file("me.png", encode_png(quadrants(200, 300))));
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_FALSE(d->app().photo_import().busy());
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  EXPECT_EQ(stored(), before);

  // Page one edits a CV, so a slot is chosen and a new record set up before going there directly.
  d->state().CVchoise = 1;
  New(d->cv(), d->state());
  d->app().go_to(ScreenId::get_info_personality);
  d->run(2);
  ASSERT_EQ(d->screen(), ScreenId::get_info_personality);
  drop(file("ada.json", kAda));
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_FALSE(d->app().json_import().busy());
  EXPECT_FALSE(d->cv().sprite);
  EXPECT_EQ(stored(), before);
  // A picture still imports there.
  drop(file("me.png", encode_png(quadrants(200, 300))));
  // The same page takes a picture, so the document above was ignored for its kind and not because
  // drops fail to reach this screen.
  EXPECT_TRUE(d->cv().sprite);
}

}  // namespace
}  // namespace resumaro::testing
