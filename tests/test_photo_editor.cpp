// The photo controls on editor page 1, driven through the real app: import through the picker
// (saves, replies, the file, the fit), refused pictures, cancelling, delete, the controls with
// and without a photo, and the crop preview against the photo frame of the page.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "app_driver.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/image_decode.h"
#include "render/pic_layer.h"
#include "screens/photo/crop_state.h"
#include "screens/photo/photo_controls.h"
#include "storage/ini.h"

namespace resumaro::testing {
namespace {

std::vector<double> crop_fields(const CvRecord& c) {
  return {c.left,      c.top,       c.outW,  c.outH,  c.xx,         c.yy,
          c.xscale,    c.yscale,    c.xFlip, c.yFlip, c.Rotate,     c.imagewidth,
          c.imagehigh, c.constantimgwidth, c.constantimghigh, c.zoomscale};
}

float mid_x(const RectF& r) { return r.x + r.w / 2; }
float mid_y(const RectF& r) { return r.y + r.h / 2; }

class PhotoEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    d.to_home();
    d.run(40);  // the slide onto the home screen ends
    d.state().CVchoise = 1;
    New(d.cv(), d.state());
    d.app().go_to(ScreenId::get_info_personality);
    d.run(2);
    ASSERT_EQ(d.screen(), ScreenId::get_info_personality);
    d.audio().played.clear();  // the click of leaving the home screen
  }

  std::string file(const std::string& name, const std::string& bytes) {
    write_bytes(pictures.path() + "/" + name, bytes);
    return pictures.path() + "/" + name;
  }
  std::string photo_file() { return d.storage() + "CV1Profilpicture.png"; }
  std::string save_file() { return d.storage() + "CV1save.sav"; }
  IniDocument save() { return IniDocument(read_bytes(save_file())); }

  // The person picks `path` in the picker (or, `dropped`, drops it on the window); the import
  // runs and is put in place.
  void pick(const std::string& path, bool dropped = false) {
    if (dropped)
      d.picker().drop(path);
    else
      d.picker().pick(path);
    d.run();  // the reply starts the import
    d.app().photo_import().wait();
    d.run();  // the page takes the result
  }
  void import(const std::string& path) {
    d.tap(mid_x(kGalleryButton), mid_y(kGalleryButton));
    pick(path);
  }
  void tap(const RectF& button) { d.tap(mid_x(button), mid_y(button)); }
  bool message_shown(const std::string& text) {
    return d.app().dialogs().is_open() && d.app().dialogs().top().text == text;
  }

  AppDriver d;
  TempFolder pictures{"resumaro-pictures"};
};

TEST_F(PhotoEditor, ImportStoresThePictureWholeFitsItAndWritesOnlyThePhotoSection) {
  d.cv().P_Name = "Ada";
  d.state().SaveChang = 1;
  d.tap(mid_x(kGalleryButton), mid_y(kGalleryButton));
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), 1);
  EXPECT_EQ(d.picker().opened, 1);
  // the whole CV was saved before the picker opened
  EXPECT_EQ(d.state().SaveChang, 0);
  EXPECT_EQ(save().text("personalty", "P_Name"), "Ada");
  EXPECT_EQ(save().number("ProfilePicture", "sprite"), -1);

  d.cv().P_Name = "changed after the save";
  d.state().SaveChang = 1;
  pick(file("photo.jpg", jpeg_of(quadrants(300, 200))));
  ASSERT_TRUE(d.cv().sprite);
  EXPECT_EQ(d.cv().sprite->width(), 300);
  EXPECT_DOUBLE_EQ(d.cv().outW, 200);
  EXPECT_DOUBLE_EQ(d.cv().left, 50);
  EXPECT_DOUBLE_EQ(d.cv().xscale, 1.7);
  // the picture, whole, as PNG
  std::string stored = read_bytes(photo_file());
  ASSERT_EQ(stored.substr(1, 3), "PNG");
  DecodedImage back = decode_image(stored);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.bitmap.width, 300);
  EXPECT_TRUE(near(back.bitmap.at(20, 20), kRed));
  // only the photo section was written after the import
  EXPECT_EQ(save().text("personalty", "P_Name"), "Ada");
  EXPECT_NE(save().number("ProfilePicture", "sprite"), -1);
  EXPECT_EQ(save().number("ProfilePicture", "constantimgwidth"), 300);
  EXPECT_EQ(save().number("ProfilePicture", "left"), 50);
  EXPECT_EQ(d.state().SaveChang, 1);
  EXPECT_FALSE(d.app().dialogs().is_open());
}

TEST_F(PhotoEditor, ANewPhotoReplacesTheFileAndResetsMirrorTurnAndZoom) {
  import(file("first.png", encode_png(quadrants(300, 200))));
  tap(kTurnButton);
  tap(kMirrorLeftRightButton);
  d.press(mid_x(kZoomInButton), mid_y(kZoomInButton));
  d.run(5);
  d.release(mid_x(kZoomInButton), mid_y(kZoomInButton));
  d.run();
  ASSERT_NE(d.cv().Rotate, 0);
  ASSERT_LT(d.cv().outW, 200);

  import(file("second.png", encode_png(quadrants(100, 150))));
  EXPECT_EQ(d.cv().sprite->width(), 100);
  CvRecord expected;
  initial_fit(expected, 100, 150);
  EXPECT_EQ(crop_fields(d.cv()), crop_fields(expected));
  EXPECT_EQ(decode_image(read_bytes(photo_file())).bitmap.width, 100);
}

TEST_F(PhotoEditor, CancellingThePickerKeepsTheOldPhotoItsFileAndItsCrop) {
  import(file("photo.png", encode_png(quadrants(300, 200))));
  tap(kTurnButton);
  ImagePtr photo = d.cv().sprite;
  std::vector<double> crop = crop_fields(d.cv());
  std::string stored = read_bytes(photo_file());

  d.tap(mid_x(kGalleryButton), mid_y(kGalleryButton));  // the picker opens; the person cancels
  d.run(10);
  EXPECT_EQ(d.picker().opened, 2);
  EXPECT_EQ(d.cv().sprite, photo);
  EXPECT_EQ(crop_fields(d.cv()), crop);
  EXPECT_EQ(read_bytes(photo_file()), stored);
  // the save made at the press records the photo that is still there
  EXPECT_NE(save().number("ProfilePicture", "sprite"), -1);
  EXPECT_EQ(save().number("ProfilePicture", "Rotate"), -90);
}

// The chooser does not hold the app: it may answer after the person has gone on to another CV.
// Its answer belongs to the slot whose gallery button opened it and is dropped in any other.
TEST_F(PhotoEditor, ALatePickGoesNowhereButTheSlotThatAskedForIt) {
  auto open_slot = [&](int slot) {
    d.state().CVchoise = slot;
    New(d.cv(), d.state());
    d.app().go_to(ScreenId::get_info_personality);
    d.run(2);
  };
  open_slot(2);
  import(file("second.png", encode_png(quadrants(300, 200))));
  tap(kTurnButton);
  d.key(KeyCode::S, true);
  d.run(2);
  const std::string slot2_photo = read_bytes(d.storage() + "CV2Profilpicture.png");
  const std::string slot2_save = read_bytes(d.storage() + "CV2save.sav");
  ASSERT_FALSE(slot2_photo.empty());

  open_slot(1);
  d.tap(mid_x(kGalleryButton), mid_y(kGalleryButton));  // the chooser opens for slot 1
  d.key(KeyCode::Escape);                                // and the person leaves meanwhile
  ASSERT_TRUE(d.run_until(ScreenId::Rm_MainMenu));
  open_slot(2);
  ASSERT_TRUE(d.app().context().slots.Load(d.cv(), d.state(), [&](const std::string& p) {
    return d.gfx().load_image_file(p);
  }));
  std::vector<double> crop = crop_fields(d.cv());
  pick(file("late.png", encode_png(quadrants(120, 90))));
  EXPECT_TRUE(read_bytes(d.storage() + "CV2Profilpicture.png") == slot2_photo);
  EXPECT_TRUE(read_bytes(d.storage() + "CV2save.sav") == slot2_save);
  EXPECT_EQ(crop_fields(d.cv()), crop);
  EXPECT_FALSE(std::filesystem::exists(photo_file()));  // nor in slot 1, which is not open
  EXPECT_FALSE(d.app().dialogs().is_open());

  // The page's own chooser still answers, and a picture dropped on the window is for the page.
  import(file("own.png", encode_png(quadrants(60, 40))));
  ASSERT_TRUE(d.cv().sprite);
  EXPECT_EQ(d.cv().sprite->width(), 60);
}

TEST_F(PhotoEditor, APictureThatCannotBeUsedIsRefusedWithAMessageAndChangesNothing) {
  import(file("photo.png", encode_png(quadrants(300, 200))));
  tap(kMirrorTopBottomButton);
  ImagePtr photo = d.cv().sprite;
  std::vector<double> crop = crop_fields(d.cv());
  std::string stored = read_bytes(photo_file());
  std::string saved = read_bytes(save_file());

  std::string jpeg = jpeg_of(quadrants(300, 200));
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"notes.png", "these are notes, not a picture"},
      {"cut.jpg", jpeg.substr(0, jpeg.size() - 60)},
      {"huge.png", png_header_claiming(60000, 60000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pick(file(c.name, c.bytes), true);
    EXPECT_TRUE(message_shown(kImageRefusedMessage));
    EXPECT_EQ(d.cv().sprite, photo);
    EXPECT_EQ(crop_fields(d.cv()), crop);
    EXPECT_EQ(read_bytes(photo_file()), stored);
    EXPECT_EQ(read_bytes(save_file()), saved);
    EXPECT_FALSE(std::filesystem::exists(photo_file() + ".new"));
    d.key(KeyCode::Enter);  // closes the message
    d.run();
    EXPECT_FALSE(d.app().dialogs().is_open());
  }
  // a missing file, too
  pick(pictures.path() + "/not-there.jpg", true);
  EXPECT_TRUE(message_shown(kImageRefusedMessage));
  EXPECT_EQ(d.cv().sprite, photo);
}

TEST_F(PhotoEditor, APhoneJpegIsStoredUpright) {
  // stored 64 x 32 with red top-left; each tag names how the camera held it
  struct Case {
    int orientation;
    int width;
    Rgb top_left;
  };
  const Case cases[] = {{3, 64, kWhiteish}, {6, 32, kBlue}, {8, 32, kGreen}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    import(file("phone.jpg", with_orientation(jpeg_of(quadrants(64, 32)), c.orientation)));
    ASSERT_TRUE(d.cv().sprite);
    EXPECT_EQ(d.cv().sprite->width(), c.width);
    EXPECT_EQ(d.cv().constantimgwidth, c.width);
    DecodedImage stored = decode_image(read_bytes(photo_file()));
    ASSERT_TRUE(stored.ok());
    EXPECT_EQ(stored.bitmap.width, c.width);
    EXPECT_TRUE(near(stored.bitmap.at(4, 4), c.top_left));
  }
}

TEST_F(PhotoEditor, DeleteLeavesTheFileAndTheSavedRecordUntilTheNextSave) {
  // With no photo at all the press changes nothing.
  tap(kDeleteButton);
  EXPECT_EQ(d.state().SaveChang, 0);
  EXPECT_FALSE(d.cv().photo_removal_pending);

  import(file("photo.png", encode_png(quadrants(300, 200))));
  ASSERT_TRUE(d.app().context().slots.Save(d.cv(), d.state()));
  std::string saved = read_bytes(save_file());
  std::string photo = read_bytes(photo_file());
  tap(kDeleteButton);
  EXPECT_FALSE(d.cv().sprite);
  EXPECT_EQ(read_bytes(photo_file()), photo);
  EXPECT_EQ(read_bytes(save_file()), saved);  // nothing saved, and no sound
  EXPECT_EQ(d.state().SaveChang, 1);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), 1);  // the gallery press only
  // the next save records no photo, and the file goes with it
  ASSERT_TRUE(d.app().context().slots.Save(d.cv(), d.state()));
  d.app().finish_writes();
  EXPECT_EQ(save().number("ProfilePicture", "sprite"), -1);
  EXPECT_FALSE(std::filesystem::exists(photo_file()));
}

TEST_F(PhotoEditor, WithNoPhotoEveryCropControlDoesNothing) {
  std::vector<double> crop = crop_fields(d.cv());
  for (const RectF& b : {kFitButton, kMirrorLeftRightButton, kMirrorTopBottomButton, kTurnButton})
    tap(b);
  for (const RectF& b : {kZoomInButton, kZoomOutButton}) {
    d.press(mid_x(b), mid_y(b));
    d.run(5);
    d.release(mid_x(b), mid_y(b));
    d.run();
  }
  d.press(300, 300);
  d.run();
  d.move(200, 250);
  d.run(2);
  d.release(200, 250);
  d.run();
  EXPECT_FALSE(d.cv().sprite);
  EXPECT_EQ(crop_fields(d.cv()), crop);
  EXPECT_TRUE(d.audio().played.empty());
  EXPECT_FALSE(std::filesystem::exists(save_file()));
  // the box shows its own ground, not a photo
  auto p = d.pixel(250, 200);
  EXPECT_NEAR(p[0], kCropBoxGround.r, 3);
  EXPECT_NEAR(p[2], kCropBoxGround.b, 3);
}

TEST_F(PhotoEditor, FingerAndHeldButtonsWorkTheCropThroughTheRealInput) {
  import(file("photo.png", encode_png(quadrants(300, 200))));
  // zoom in acts in every frame it is held, and stops when released
  d.press(mid_x(kZoomInButton), mid_y(kZoomInButton));
  d.run(4);
  double after4 = d.cv().xscale;
  EXPECT_NEAR(after4, 1.7 * std::pow(1.05, 4), 1e-9);
  d.release(mid_x(kZoomInButton), mid_y(kZoomInButton));
  d.run(3);
  EXPECT_DOUBLE_EQ(d.cv().xscale, after4);
  // a drag on the box moves the photo with the finger: moving right shows more of the left
  double left = d.cv().left;
  d.press(340, 300);
  d.run();
  d.move(360, 300);
  d.run();
  EXPECT_NEAR(d.cv().left, left - 20 / after4, 1e-9);
  d.release(360, 300);
  d.run();
  d.move(400, 300);  // no longer dragging
  d.run();
  EXPECT_NEAR(d.cv().left, left - 20 / after4, 1e-9);
}

TEST_F(PhotoEditor, CtrlOActsAsTheGalleryButtonAndAMissingPermissionIsAskedFor) {
  d.key(KeyCode::O, /*ctrl=*/true);
  d.run();
  EXPECT_EQ(d.picker().opened, 1);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), 1);
  EXPECT_TRUE(std::filesystem::exists(save_file()));
  d.key(KeyCode::O);  // without Ctrl: nothing
  d.run();
  EXPECT_EQ(d.picker().opened, 1);

  std::filesystem::remove(save_file());
  d.picker().permitted = false;
  tap(kGalleryButton);
  EXPECT_EQ(d.picker().permission_requests, 1);
  EXPECT_EQ(d.picker().opened, 1);
  EXPECT_FALSE(std::filesystem::exists(save_file()));
}

TEST_F(PhotoEditor, OnIosThePickerWritesIntoTheDocumentFolderAndTheReplyNamesNoPath) {
  d.picker().os = PickerPlatform::Ios;
  d.picker().folder = pictures.path();
  tap(kGalleryButton);
  ASSERT_EQ(d.picker().open_paths.size(), 1u);
  EXPECT_EQ(d.picker().open_paths[0], pictures.path() + "/img.png");
  file("img.png", encode_png(quadrants(120, 90)));
  pick("");
  ASSERT_TRUE(d.cv().sprite);
  EXPECT_EQ(d.cv().sprite->width(), 120);
  // a reply from an unknown platform is ignored
  ReplyRecord odd;
  odd.values = {{"type", "Gallery"}, {"os", "Symbian"}, {"path", file("x.png", encode_png(quadrants(50, 50)))}};
  d.reply(odd);
  d.run();
  EXPECT_FALSE(d.app().photo_import().busy());
  EXPECT_EQ(d.cv().sprite->width(), 120);
}

TEST_F(PhotoEditor, ThePageTakesNoInputWhileAnImportRuns) {
  import(file("photo.png", encode_png(quadrants(300, 200))));
  ImagePtr first = d.cv().sprite;
  auto before = d.pixel(200, 160);
  d.picker().drop(file("second.png", encode_png(quadrants(200, 300))));
  d.run();
  ASSERT_TRUE(d.app().photo_import().busy());
  auto during = d.pixel(200, 160);  // the box is dimmed while the page waits
  EXPECT_LT(during[0] + during[1] + during[2], (before[0] + before[1] + before[2]) * 3 / 4);
  d.app().photo_import().wait();
  d.tap(mid_x(kDeleteButton), mid_y(kDeleteButton));  // pressed in the frame that takes the result
  ASSERT_TRUE(d.cv().sprite);
  EXPECT_NE(d.cv().sprite, first);
  EXPECT_TRUE(std::filesystem::exists(photo_file()));
}

// ---- the crop preview against the photo frame of the page ----

// 200 x 200, a 4 x 4 grid of distinct colours.
Bitmap grid_picture() {
  Bitmap b{200, 200, std::vector<uint8_t>(200 * 200 * 4)};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      int i = x / 50, j = y / 50;
      uint8_t* p = b.at(x, y);
      p[0] = uint8_t(30 + 60 * i);
      p[1] = uint8_t(30 + 60 * j);
      p[2] = uint8_t((i + j) % 2 ? 220 : 40);
      p[3] = 255;
    }
  return b;
}

TEST_F(PhotoEditor, TheCropBoxAndThePagesPhotoFrameShowTheSameSquareInAllSixteenStates) {
  import(file("grid.png", encode_png(grid_picture())));
  Graphics& g = d.gfx();
  const int tamplate = 1;
  const RectF box = photo_box(tamplate);
  ImagePtr page = g.create_target(2480, 3508);
  ASSERT_TRUE(page);
  std::set<std::vector<int>> arrangements;  // the grid as the box shows it
  for (int turns = 0; turns < 4; ++turns)
    for (bool lr : {false, true})
      for (bool tb : {false, true}) {
        SCOPED_TRACE(std::to_string(turns) + " turns" + (lr ? " lr" : "") + (tb ? " tb" : ""));
        tap(kFitButton);
        for (int i = 0; i < turns; ++i) tap(kTurnButton);
        if (lr) tap(kMirrorLeftRightButton);
        if (tb) tap(kMirrorTopBottomButton);
        Bitmap screen = d.frame_bitmap();
        g.set_target(page);
        g.clear(kBlack);
        Pic(d.cv(), tamplate).draw(g);
        Bitmap framed = g.read_pixels(RectI{int(box.x), int(box.y), int(box.w), int(box.h)});
        g.set_target(nullptr);
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            double fx = (i + 0.5) / 4, fy = (j + 0.5) / 4;
            const uint8_t* a = screen.at(int(kCropBox.x + fx * kCropBox.w),
                                         int(kCropBox.y + fy * kCropBox.h));
            const uint8_t* b = framed.at(int(fx * box.w), int(fy * box.h));
            for (int k = 0; k < 3; ++k)
              ASSERT_NEAR(a[k], b[k], 4) << "cell " << i << "," << j << " channel " << k << " box "
                                         << int(a[0]) << "," << int(a[1]) << "," << int(a[2])
                                         << " page " << int(b[0]) << "," << int(b[1]) << ","
                                         << int(b[2]);
          }
        std::vector<int> seen;
        for (int j = 0; j < 4; ++j)
          for (int i = 0; i < 4; ++i) {
            const uint8_t* p = screen.at(int(kCropBox.x + (i + 0.5) / 4 * kCropBox.w),
                                         int(kCropBox.y + (j + 0.5) / 4 * kCropBox.h));
            seen.push_back(p[0] / 20 * 16 + p[1] / 20);  // column and row of the grid cell
          }
        arrangements.insert(seen);
      }
  // the sixteen states are the eight ways of turning and mirroring a square, each twice
  EXPECT_EQ(arrangements.size(), 8u);
}

}  // namespace
}  // namespace resumaro::testing
