// Deleting the profile photo on editor page 1, driven through the real app from a saved slot
// with a photo: the photo leaves the CV at once, but its file only with the next save of the
// slot, so leaving without a save brings the photo back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app_driver.h"
#include "export_helpers.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/image_decode.h"
#include "imaging/png_writer.h"
#include "render/photo_placement.h"
#include "screens/editor/editor_menu.h"
#include "screens/home/home_state.h"
#include "screens/photo/crop_state.h"
#include "screens/photo/photo_controls.h"
#include "storage/ini.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kMenuY = MenuButton::kY + 30;
constexpr float kSaveX = 486 + 100, kExitX = 24 + 100;
constexpr Rgb kPhotoColour{20, 200, 40};  // the stored photo: one green, found nowhere else
constexpr int kPhotoWidth = 800, kPhotoHeight = 600;

Bitmap solid(int w, int h, Rgb c) {
  Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = uint8_t(c[0]);
    b.rgba[i + 1] = uint8_t(c[1]);
    b.rgba[i + 2] = uint8_t(c[2]);
    b.rgba[i + 3] = 255;
  }
  return b;
}

float mid_x(const RectF& r) { return r.x + r.w / 2; }
float mid_y(const RectF& r) { return r.y + r.h / 2; }

class PhotoDelete : public ::testing::Test {
 protected:
  void SetUp() override { start(); }
  // A fresh storage folder whose slot 1 holds a saved CV with a photo that fills the crop box,
  // and the app on the home screen.
  void start() {
    d.reset();
    dir = std::make_unique<TempDir>();
    DiskFileSystem disk;
    SlotStore store(dir->path(), disk);
    AppState st;
    st.CVchoise = 1;
    CvRecord cv;
    cv.P_Name = "Ada";
    cv.sprite = shared_host().graphics().image_from_bitmap(solid(8, 6, kPhotoColour), "stand-in");
    initial_fit(cv, kPhotoWidth, kPhotoHeight);
    ASSERT_TRUE(store.Save(cv, st));
    write_bytes(store.photo_path(1), encode_png(solid(kPhotoWidth, kPhotoHeight, kPhotoColour)));
    stored_photo = read_bytes(store.photo_path(1));
    d = std::make_unique<AppDriver>(60, dir->path());
    d->to_home();
    d->run(40);
  }

  // Taps slot 1 on the home screen: the preview opens and the photo (if any) is decoded.
  void open_slot() {
    ASSERT_EQ(d->screen(), ScreenId::Rm_MainMenu);
    const SlotGeometry& slot = slot_geometry(1);
    d->tap(slot.home_x + kPictureWidth / 2, slot.home_y + kPictureHeight / 2);
    ASSERT_EQ(d->screen(), ScreenId::Rm_Tamplate);
    for (int i = 0; i < 2000 && d->cv().photo_pending; ++i) {
      d->run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(d->cv().photo_pending, 0u);
    d->run(30);
  }
  void to_page_1() {
    d->app().go_to(ScreenId::get_info_personality);
    ASSERT_TRUE(d->run_until(ScreenId::get_info_personality));
    d->run(30);
  }
  void tap(const RectF& r) { d->tap(mid_x(r), mid_y(r)); }
  // Slot 1 opened, on editor page 1, its photo deleted.
  void open_and_delete() {
    open_slot();
    ASSERT_TRUE(d->cv().sprite);
    to_page_1();
    tap(kDeleteButton);
    d->run();
  }
  // Exit on the editor's menu, answered Yes when the question comes; back on the home screen.
  void exit_to_home() {
    exit_asked = false;
    d->tap(kExitX, kMenuY);
    d->run();
    if (d->app().dialogs().is_open()) {
      exit_asked = d->app().dialogs().top().text == "Are you sure EXIT without save ?";
      d->tap_dialog_button(AppDialogs::Answer::Yes);
    }
    ASSERT_TRUE(d->run_until(ScreenId::Rm_MainMenu));
    d->run(40);
  }
  std::string photo_file() { return dir->path() + "CV1Profilpicture.png"; }
  double saved_sprite() {
    d->app().finish_writes();
    return IniDocument(read_bytes(dir->path() + "CV1save.sav"))
        .number("ProfilePicture", "sprite")
        .value_or(0);
  }
  std::string picture(const std::string& name, const Bitmap& b) {
    write_bytes(pictures.path() + "/" + name, encode_png(b));
    return pictures.path() + "/" + name;
  }
  // The share export's page, or an empty bitmap.
  Bitmap export_page() {
    tap_control(*d, ToolbarControl::static_export);
    d->run(5);
    tap_control(*d, ToolbarControl::Tow_Social);
    EXPECT_TRUE(run_until_export_ends(*d));
    dismiss_dialogs(*d);
    if (d->shared_storage().shared.empty()) return {};
    DecodedImage page = decode_image(read_bytes(d->shared_storage().shared.back()));
    d->shared_storage().shared.clear();
    tap_control(*d, ToolbarControl::static_export);  // the panel closes
    d->run(5);
    return page.ok() ? page.bitmap : Bitmap{};
  }
  // Whether the middle of the template's photo box shows the stored photo.
  bool shows_photo(const Bitmap& page) {
    RectF box = photo_box(d->state().CV_Tamplate);
    return page.width == 2480 && near(page.at(int(mid_x(box)), int(mid_y(box))), kPhotoColour, 12);
  }

  std::unique_ptr<TempDir> dir;
  TempFolder pictures{"resumaro-pictures"};
  std::string stored_photo;
  std::unique_ptr<AppDriver> d;
  bool exit_asked = false;
};

TEST_F(PhotoDelete, ThePressHidesThePhotoAtOnceAndOnlyMarksItsFileForTheNextSave) {
  open_slot();
  to_page_1();
  const RectF box{180, 130, 320, 320};  // inside the crop box
  ASSERT_TRUE(near(d->pixel(int(mid_x(box)), int(mid_y(box))).data(), kPhotoColour, 12));
  const std::string save_before = read_bytes(dir->path() + "CV1save.sav");
  d->audio().played.clear();
  tap(kDeleteButton);
  d->run();
  EXPECT_FALSE(d->cv().sprite);
  EXPECT_TRUE(d->cv().photo_removal_pending);
  EXPECT_EQ(d->state().SaveChang, 1);
  EXPECT_TRUE(d->audio().played.empty());
  EXPECT_FALSE(near(d->pixel(int(mid_x(box)), int(mid_y(box))).data(), kPhotoColour, 12));
  // nothing on the disk has changed yet
  EXPECT_EQ(read_bytes(photo_file()), stored_photo);
  EXPECT_EQ(read_bytes(dir->path() + "CV1save.sav"), save_before);
  // the controls that need a photo do nothing
  const double left = d->cv().left, rotate = d->cv().Rotate;
  tap(kTurnButton);
  tap(kFitButton);
  d->press(mid_x(box), mid_y(box));
  d->run();
  d->move(mid_x(box) - 80, mid_y(box));
  d->run(2);
  d->release(mid_x(box) - 80, mid_y(box));
  d->run();
  EXPECT_EQ(d->cv().left, left);
  EXPECT_EQ(d->cv().Rotate, rotate);
}

TEST_F(PhotoDelete, LeavingWithoutASaveKeepsThePhotoAndEachSaveRemovesIt) {
  struct Case {
    const char* what;
    std::function<void(AppDriver&)> leave;  // from editor page 1 after the delete
    bool removed;
  };
  const Case cases[] = {
      {"Exit, Yes", [](AppDriver&) {}, false},
      {"editor Save", [](AppDriver& a) { a.tap(kSaveX, kMenuY); }, true},
      {"Ctrl+S",
       [](AppDriver& a) {
         a.key(KeyCode::S, true);
         a.run();
       },
       true},
      {"preview Save",
       [](AppDriver& a) {
         a.app().go_to(ScreenId::Rm_Tamplate);
         ASSERT_TRUE(a.run_until(ScreenId::Rm_Tamplate));
         a.run(30);
         tap_control(a, ToolbarControl::static_save);
         a.run();
         a.app().go_to(ScreenId::get_info_personality);
         ASSERT_TRUE(a.run_until(ScreenId::get_info_personality));
         a.run(30);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start();
    open_and_delete();
    c.leave(*d);
    d->app().finish_writes();
    EXPECT_EQ(fs::exists(photo_file()), !c.removed);
    EXPECT_EQ(saved_sprite(), c.removed ? -1 : 1);
    exit_to_home();
    EXPECT_EQ(exit_asked, !c.removed);  // a save leaves nothing unsaved
    open_slot();
    EXPECT_EQ(bool(d->cv().sprite), !c.removed);
    if (!c.removed) {
      ASSERT_TRUE(d->cv().sprite);
      EXPECT_EQ(d->cv().sprite->width(), kPhotoWidth);  // with its stored crop
      EXPECT_DOUBLE_EQ(d->cv().outW, kPhotoHeight);
      EXPECT_EQ(read_bytes(photo_file()), stored_photo);
    }
  }
}

TEST_F(PhotoDelete, AnExportAfterTheDeleteShowsNoPhotoAndItsSaveRemovesTheFile) {
  open_slot();
  ASSERT_TRUE(shows_photo(export_page()));  // the check sees the photo when there is one
  to_page_1();
  tap(kDeleteButton);
  d->run();
  d->app().go_to(ScreenId::Rm_Tamplate);
  ASSERT_TRUE(d->run_until(ScreenId::Rm_Tamplate));
  d->run(30);
  EXPECT_TRUE(fs::exists(photo_file()));  // the preview saves nothing
  Bitmap page = export_page();
  ASSERT_EQ(page.width, 2480);
  EXPECT_FALSE(shows_photo(page));
  d->app().finish_writes();
  EXPECT_FALSE(fs::exists(photo_file()));
  EXPECT_EQ(saved_sprite(), -1);
  EXPECT_EQ(d->state().SaveChang, 0);
}

TEST_F(PhotoDelete, ANewPhotoAfterTheDeleteTakesThePlaceOfTheOldOne) {
  struct Case {
    const char* what;
    bool by_gallery_button;  // false: a picture dropped on the page (no save before)
  };
  for (const Case c : {Case{"gallery button", true}, Case{"dropped picture", false}}) {
    SCOPED_TRACE(c.what);
    start();
    open_and_delete();
    if (c.by_gallery_button) {
      tap(kGalleryButton);
      d->picker().pick(picture("new.png", quadrants(300, 200)));
    } else {
      d->picker().drop(picture("new.png", quadrants(300, 200)));
    }
    d->run();
    d->app().photo_import().wait();
    d->run(3);
    ASSERT_TRUE(d->cv().sprite);
    EXPECT_EQ(d->cv().sprite->width(), 300);
    EXPECT_FALSE(d->cv().photo_removal_pending);
    d->app().finish_writes();
    DecodedImage stored = decode_image(read_bytes(photo_file()));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.bitmap.width, 300);
    EXPECT_NE(saved_sprite(), -1);
    exit_to_home();
    open_slot();
    ASSERT_TRUE(d->cv().sprite);
    EXPECT_EQ(d->cv().sprite->width(), 300);
    EXPECT_DOUBLE_EQ(d->cv().outW, 200);
    // A later save keeps the new photo.
    to_page_1();
    d->tap(kSaveX, kMenuY);
    d->app().finish_writes();
    EXPECT_TRUE(fs::exists(photo_file()));
  }
}

}  // namespace
}  // namespace resumaro::testing
