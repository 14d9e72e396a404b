// The home screen driven through the real app: opening, creating, copying by drag and drop and
// deleting slots, the labels and hint, and the share controls. Slots are prepared on disk with the
// storage API before the app starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>

#include "app_driver.h"
#include "image_fixtures.h"
#include "platform/png_file.h"
#include "screens/home/home_state.h"
#include "screens/home/share_controls.h"
#include "screens/home/slot_board.h"
#include "screens/home/slot_control.h"
#include "screens/home/slot_delete_control.h"

namespace resumaro::testing {
namespace {

// One slot as make() puts it on disk. The three flags are independent, so a test can build a slot
// with just a save or just a thumbnail. The tests fill it by position, so field order matters: {2,
// "Grace Hopper", colour, 6, true, true, true} means template 6 with save, thumbnail and photo.
struct SlotSpec {
  int slot;
  std::string name;
  Color color = rgb(0xC03030);  // of the thumbnail
  int tamplate = 0;             // written into the template map when not 0
  bool save = true;
  bool icon = true;
  bool photo = false;
};

// Gives nullopt when the file cannot be opened, so a missing file differs from an empty one. Two
// missing files compare equal, though, so equality alone does not prove that a file exists.
std::optional<std::string> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares red, green and blue one by one and ignores alpha. The limit is inclusive: with the
// default of 4, a red of 188 still matches 192, but 187 does not.
bool near(const std::array<uint8_t, 4>& px, Color c, int tolerance = 4) {
  return std::abs(px[0] - c.r) <= tolerance && std::abs(px[1] - c.g) <= tolerance &&
         std::abs(px[2] - c.b) <= tolerance;
}

// Centre of slot n's picture.
float cx(int n) { return slot_geometry(n).home_x + kPictureWidth / 2; }
float cy(int n) { return slot_geometry(n).home_y + kPictureHeight / 2; }

class HomeScreen : public ::testing::Test {
 protected:
  void make(const SlotSpec& s) {
    if (s.save) {
      CvRecord cv;
      cv.P_Name = s.name;
      cv.P_Email = s.name + "@example.org";
      AppState st;
      st.CVchoise = s.slot;
      ASSERT_TRUE(store().Save(cv, st));
    }
    if (s.icon) {
      ASSERT_TRUE(write_png(solid_picture(kThumbnailWidth, kThumbnailHeight, s.color),
                            store().icon_path(s.slot)));
    }
    if (s.photo) {
      ASSERT_TRUE(write_png(solid_picture(40, 30, rgb(0x30C030)), store().photo_path(s.slot)));
    }
    if (s.tamplate) {
      TemplateMap map(dir(), fs);
      map.initialise();
      AppState st;
      st.CVchoise = s.slot;
      st.CV_Tamplate = s.tamplate;
      ASSERT_TRUE(map.write_open_slot(st));
    }
  }

  // Starts the app on the prepared storage and waits on the home screen until its slide is over.
  void start() {
    d = std::make_unique<AppDriver>(60, dir());
    d->to_home();
    d->run(30);
    settle_home();
  }

  // Builds a new TemplateMap on the folder for each call, so the answer does not come from the map
  // object the running app holds.
  int map_entry(int slot) {
    TemplateMap map(dir(), fs);
    map.initialise();
    return map.template_of(slot);
  }

  bool has_file(const std::string& path) { return fs.exists(path); }
  // Looks at the save, thumbnail and photo. An entry in the template map, or a save kept aside
  // under another name, does not count.
  bool has_any_file(int slot) {
    return has_file(store().save_path(slot)) || has_file(store().icon_path(slot)) ||
           has_file(store().photo_path(slot));
  }

  // Returns a reference to the live state inside the running board. Call it while the home screen
  // is up, and ask again after fresh(), which ends the app that owned the old one.
  const HomeState& home() {
    SlotBoard* board = d->find<SlotBoard>();
    EXPECT_NE(board, nullptr);
    return board->home();
  }

  // Whether the home screen still waits for work it handed off the frame loop (a copy, a delete,
  // a thumbnail); false once it is gone.
  bool home_busy() {
    SlotBoard* board = d->find<SlotBoard>();
    if (!board) return false;
    const HomeState& h = board->home();
    return h.busy() || std::any_of(h.slots.begin(), h.slots.end(),
                                   [](const SlotView& v) { return v.loading != nullptr; });
  }
  // Runs frames until it has taken that work in (thumbnails are decoded on threads of their own,
  // so it waits a little between frames).
  void settle_home() {
    for (int i = 0; i < 5000 && home_busy(); ++i) {
      d->run();
      if (i >= 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(home_busy());
  }

  // Press at `from`, move through `path` one frame at a time, release at the last point.
  void gesture(float x, float y, std::vector<std::pair<float, float>> path) {
    d->press(x, y);
    d->run();
    for (auto [px, py] : path) {
      d->move(px, py);
      d->run();
    }
    auto [rx, ry] = path.empty() ? std::pair{x, y} : path.back();
    d->release(rx, ry);
    d->run();
  }
  // Drags slot `from`'s picture to the point and lifts it there; a copy has ended on return.
  void drag(int from, float to_x, float to_y) {
    float x = cx(from), y = cy(from);
    std::vector<std::pair<float, float>> path;
    for (int i = 1; i <= 8; ++i)
      path.push_back({x + (to_x - x) * float(i) / 8, y + (to_y - y) * float(i) / 8});
    gesture(x, y, path);
    settle_home();
  }

  // A new empty storage folder (and no app yet).
  void fresh() {
    // The app goes first, because it works in the folder that the next line replaces. The store
    // comes last, because it is built from the new folder's path.
    d.reset();
    dir_ = std::make_unique<TempDir>();
    store_ = std::make_unique<SlotStore>(dir_->path(), fs);
  }
  void SetUp() override { fresh(); }

  DiskFileSystem fs;
  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<SlotStore> store_;
  // Declared after the folder, the store and the file system, so it is destroyed before them and
  // the app ends while they still exist.
  std::unique_ptr<AppDriver> d;
  const std::string& dir() { return dir_->path(); }
  SlotStore& store() { return *store_; }
};

// ---- opening ----

TEST_F(HomeScreen, TapOnSavedSlotOpensItsCvOnThePreviewInItsTemplate) {
  make({2, "Ada Lovelace", rgb(0x3050C0), 7});
  // Written after slot 2 and with another name and template, so opening the wrong slot, or the one
  // saved last, would show.
  make({1, "Other", rgb(0xC03030), 4});
  start();
  d->tap(cx(2), cy(2));
  EXPECT_EQ(d->screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(d->state().CVchoise, 2);
  EXPECT_EQ(d->state().CV_Tamplate, 7);
  EXPECT_EQ(d->cv().P_Name, "Ada Lovelace");
  EXPECT_EQ(d->cv().P_Email, "Ada Lovelace@example.org");
  EXPECT_EQ(d->state().fromleft, 1);
  EXPECT_TRUE(d->state().transition_snapshot);
  EXPECT_GE(d->audio().count(SoundAsset::klick_snd), 1);
}

TEST_F(HomeScreen, TapOnEmptySlotStartsABlankCvWithTemplateOneInTheChooser) {
  make({1, "Ada", rgb(0xC03030), 5});
  start();
  // An edited CV is in memory.
  d->cv().P_Name = "Someone";
  d->cv().SK01 = 3;
  // Set away from 1, so the template 1 expected below has to come from opening the slot.
  d->state().CV_Tamplate = 5;
  d->tap(cx(3), cy(3));
  EXPECT_EQ(d->screen(), ScreenId::Choise_Tamplate);
  EXPECT_EQ(d->state().CVchoise, 3);
  EXPECT_EQ(d->state().CV_Tamplate, 1);
  EXPECT_TRUE(d->cv().P_Name.empty());
  EXPECT_EQ(d->cv().SK01, 0);
  EXPECT_EQ(d->cv().Sxx, 600);
  EXPECT_EQ(d->state().fromleft, 1);
  EXPECT_FALSE(has_any_file(3));  // nothing is written by opening
}

TEST_F(HomeScreen, EnteringTheScreenResetsTheValuesItOwns) {
  start();
  // These values are moved off their resting state first, so the checks below can pass only if
  // entering the screen sets them back. state().cv is merely checked, not changed here.
  d->state().SaveChang = 1;
  d->cv().Sxx = -4800;
  d->cv().changTamp = 1;
  d->state().msg = 17;
  d->app().slide_to(ScreenId::Rm_MainMenu, Slide::fromright);  // as the editor's exit does
  d->run(2);
  EXPECT_EQ(d->state().SaveChang, 0);
  EXPECT_EQ(d->cv().Sxx, 600);
  EXPECT_EQ(d->cv().changTamp, 0);
  EXPECT_EQ(d->state().cv, 0);
  EXPECT_EQ(d->state().msg, -1);
}

// A press that wanders and comes back: a tap while the picture never went more than 50 units
// away on either axis; an empty slot's press is always a tap.
TEST_F(HomeScreen, WanderingPressIsATapUnlessAnOccupiedSlotMovedPastFiftyUnits) {
  // dx and dy are the farthest point of the press. The limit holds for each axis by itself and
  // includes 50: 50 on both axes is about 71 units away in a straight line and still a tap, while
  // 60 on one axis is not.
  struct Case {
    const char* what;
    int slot;
    float dx, dy;
    bool opens;
  } cases[] = {
      {"saved, 40 right and back", 1, 40, 0, true},
      {"saved, 50 on both axes and back", 1, 50, 50, true},
      {"saved, 60 right and back", 1, 60, 0, false},
      {"saved, 60 down and back", 1, 0, 60, false},
      {"empty, across the screen and back", 3, 400, -700, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    make({1, "Ada"});
    start();
    float x = cx(c.slot), y = cy(c.slot);
    // Goes out by way of the halfway point and returns the same way, so each case releases where
    // it pressed and only the distance reached can change the outcome.
    gesture(
        x, y,
        {{x + c.dx / 2, y + c.dy / 2}, {x + c.dx, y + c.dy}, {x + c.dx / 2, y + c.dy / 2}, {x, y}});
    // A saved slot opens the preview and an empty one the template chooser, so the check is just
    // whether the home screen was left.
    EXPECT_EQ(d->screen() != ScreenId::Rm_MainMenu, c.opens);
    if (c.opens) {
      EXPECT_EQ(d->state().CVchoise, c.slot);
    }
  }
}

TEST_F(HomeScreen, ASlotOpensOnlyWhenReleasedOverTheSlotThatWasPressed) {
  make({1, "Ada"});
  start();
  // Pressed on empty slot 3, released over empty slot 4: nothing opens.
  gesture(cx(3), cy(3), {{cx(4), cy(4)}});
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  EXPECT_FALSE(has_any_file(4));
}

// ---- copying ----

TEST_F(HomeScreen, DraggingSlot2OntoEmptySlot1CopiesFilesTemplatePictureAndName) {
  // The source has all three files and a template other than 1, so each part of the copy has
  // something to carry over.
  make({2, "Grace Hopper", rgb(0x3050C0), 6, true, true, true});
  start();
  drag(2, cx(1), cy(1));
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  // Pointers to the three path methods let one loop compare save, photo and thumbnail byte for
  // byte.
  for (auto path : {&SlotStore::save_path, &SlotStore::photo_path, &SlotStore::icon_path}) {
    auto copied = read_bytes((store().*path)(1));
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, *read_bytes((store().*path)(2)));
  }
  EXPECT_EQ(map_entry(1), 6);
  EXPECT_EQ(map_entry(2), 6);
  EXPECT_EQ(d->state().CV_Tamplate, 6);
  const HomeState& h = home();
  EXPECT_EQ(h.slot(1).icon, 1);
  EXPECT_EQ(h.slot(1).IconName, "Grace Hopper");
  EXPECT_EQ(h.slot(1).spriteCV, h.slot(2).spriteCV);
  // Needed beside the line above, since two empty pointers would also be equal.
  EXPECT_TRUE(h.slot(1).spriteCV);
  d->run();
  EXPECT_TRUE(near(d->pixel(int(cx(1)), int(cy(1))), rgb(0x3050C0)));
  // The copy opens as a CV of its own.
  d->tap(cx(1), cy(1));
  EXPECT_EQ(d->screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(d->state().CVchoise, 1);
  EXPECT_EQ(d->cv().P_Name, "Grace Hopper");
  EXPECT_EQ(d->state().CV_Tamplate, 6);
}

// Back on the home screen from a slot just opened, as the preview's menu leads there.
void back_home(AppDriver& d) {
  // Runs as many frames as start() does, so the slide is over before the next tap.
  d.app().slide_to(ScreenId::Rm_MainMenu, Slide::fromright);
  d.run(30);
}

TEST_F(HomeScreen, OpeningASlotShowsNothingOfTheCvOpenBefore) {
  make({1, "Ada", rgb(0xC03030), 3, true, true, true});
  make({2, "", rgb(0x3050C0), 4});
  // Slot 2's save file holds no keys at all (emptied by hand, or a foreign file).
  std::ofstream(store().save_path(2), std::ios::trunc) << "garbage\n";
  start();
  d->tap(cx(1), cy(1));
  ASSERT_EQ(d->cv().P_Name, "Ada");
  // The photo is put into the open CV by hand and asserted, so the check for no photo at the end
  // has something to catch.
  d->cv().sprite = d->gfx().load_image_file(store().photo_path(1));
  ASSERT_TRUE(d->cv().sprite);
  back_home(*d);
  d->tap(cx(2), cy(2));
  EXPECT_EQ(d->screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(d->state().CVchoise, 2);
  EXPECT_EQ(d->state().CV_Tamplate, 4);
  EXPECT_EQ(d->cv().P_Name, "");
  // make() had saved "@example.org" for this nameless slot before the file was overwritten. An
  // empty address shows that neither this nor the address of slot 1 is left.
  EXPECT_EQ(d->cv().P_Email, "");
  EXPECT_FALSE(d->cv().sprite);
}

TEST_F(HomeScreen, AnUnreadableSaveFileOpensANewCvAndIsKeptAside) {
  make({2, "Ada", rgb(0x3050C0), 4});
  std::string huge = *read_bytes(store().save_path(2));
  huge.append(kSaveFileMaxBytes, ' ');
  std::ofstream(store().save_path(2), std::ios::binary | std::ios::trunc) << huge;
  start();
  d->cv().P_Name = "the CV open before";
  d->tap(cx(2), cy(2));
  settle_home();  // the file is moved aside off the frame loop
  EXPECT_EQ(d->screen(), ScreenId::Choise_Tamplate);
  EXPECT_EQ(d->state().CVchoise, 2);
  EXPECT_EQ(d->cv().P_Name, "");
  ASSERT_TRUE(d->app().dialogs().is_open());
  EXPECT_EQ(d->app().dialogs().top().text,
            "This CV could not be read; it was kept as CV2save.sav.damaged.");
  EXPECT_FALSE(has_file(store().save_path(2)));
  EXPECT_EQ(read_bytes(store().save_path(2) + ".damaged"), huge);
}

TEST_F(HomeScreen, ACopyThatFailsLeavesTheTargetAsItWasAndSaysSo) {
  make({2, "Grace Hopper", rgb(0x3050C0), 6, true, true, true});
  // Without a thumbnail the slot shows as empty and so accepts a drop, although it has files that
  // the copy must deal with.
  make({1, "", rgb(0xC03030), 0, true, false, true});  // a save and a photo, no thumbnail
  const auto target_save = read_bytes(store().save_path(1));
  // Slot 1's save file cannot be replaced: a folder stands where its new copy is staged.
  std::filesystem::create_directory(store().save_path(1) + ".incoming");
  start();
  drag(2, cx(1), cy(1));
  ASSERT_TRUE(d->app().dialogs().is_open());
  EXPECT_EQ(d->app().dialogs().top().text, "Could not copy the CV.");
  // The copy is all or nothing: slot 1 keeps its own save and photo and does not receive the
  // thumbnail, although nothing stood in the way of that file.
  EXPECT_EQ(read_bytes(store().save_path(1)), target_save);
  EXPECT_TRUE(has_file(store().photo_path(1)));
  EXPECT_FALSE(has_file(store().icon_path(1)));
  EXPECT_EQ(home().slot(1).icon, 0);
  EXPECT_NE(map_entry(1), 6);
}

TEST_F(HomeScreen, ACopyTakesAwayAPhotoTheSourceLacks) {
  make({2, "Grace Hopper", rgb(0x3050C0), 6});
  make({1, "", rgb(0xC03030), 0, true, false, true});  // a save and a photo, no thumbnail
  start();
  drag(2, cx(1), cy(1));
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_EQ(read_bytes(store().save_path(1)), read_bytes(store().save_path(2)));
  // If the old photo stayed, the copied CV would appear with the picture of the CV it replaced.
  EXPECT_FALSE(has_file(store().photo_path(1)));
}

TEST_F(HomeScreen, RefusedDropsChangeNothing) {
  // The drop of slot 2 onto itself moves 80 units down. That is past the 50 allowed for a tap, so
  // the release does not open the slot either.
  struct Case {
    const char* what;
    int from;
    float x, y;
  } cases[] = {
      {"slot 2 onto occupied slot 4", 2, cx(4), cy(4)},
      {"slot 2 onto itself", 2, cx(2) + 20, cy(2) + 80},
      {"slot 2 onto empty space", 2, 360, 700},
      {"slot 2 onto the edge of slot 1's drop rectangle", 2, 290, cy(1)},
      {"empty slot 3 onto empty slot 1", 3, cx(1), cy(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh();
    make({2, "Grace", rgb(0x3050C0), 6});
    make({4, "Alan", rgb(0x30A050), 3});
    start();
    // Read after start(), so anything the app writes while starting is not taken for an effect of
    // the drop.
    auto map_before = read_bytes(join_path(dir(), kTemplateMapFile));
    auto slot4_before = read_bytes(store().save_path(4));
    drag(c.from, c.x, c.y);
    EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
    EXPECT_FALSE(has_any_file(1));
    EXPECT_FALSE(has_any_file(3));
    EXPECT_EQ(read_bytes(store().save_path(4)), slot4_before);
    EXPECT_EQ(read_bytes(join_path(dir(), kTemplateMapFile)), map_before);
    const HomeState& h = home();
    EXPECT_EQ(h.slot(1).icon + h.slot(3).icon, 0);
    EXPECT_EQ(h.slot(4).IconName, "Alan");
    EXPECT_NE(h.slot(4).spriteCV, h.slot(2).spriteCV);
  }
}

TEST_F(HomeScreen, TheReleasePointNotThePictureDecidesTheDrop) {
  // Lifted at (180, 1100) is below slot 3's drop rectangle (it ends at 1090); at (530, 1100) it
  // is inside slot 4's (it ends at 1150).
  struct Case {
    float x, y;
    // 0 stands for no copy. The first and last cases share x 180: a release at 1085 is 5 units
    // inside slot 3's rectangle and one at 1100 is 10 units past its end.
    int copied_to;
  } cases[] = {{180, 1100, 0}, {530, 1100, 4}, {180, 1085, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
    fresh();
    make({1, "Ada", rgb(0xC03030), 8});
    start();
    drag(1, c.x, c.y);
    // Checks each possible target, so a copy that lands in a second slot as well is also caught.
    for (int t = 2; t <= 4; ++t) {
      EXPECT_EQ(has_file(store().save_path(t)), t == c.copied_to) << "slot " << t;
      EXPECT_EQ(home().slot(t).icon, t == c.copied_to ? 1 : 0) << "slot " << t;
    }
    if (c.copied_to) {
      EXPECT_EQ(map_entry(c.copied_to), 8);
    }
  }
}

TEST_F(HomeScreen, TheDraggedCopyFadesInFromFiftyToTwoHundredFiftyUnits) {
  make({1, "Ada", rgb(0xC03030)});
  start();
  // The expected values fit the mean m of the two offsets, as (m - 50) / 200 held between 0 and 1.
  // Offsets of 120 and 80 give m = 100 and so 0.25, 200 and 200 give 0.75, and 100 and 0 give m =
  // 50 and so 0.
  struct Case {
    float dx, dy, alpha;
  } cases[] = {{30, 30, 0}, {100, 0, 0}, {120, 80, 0.25f}, {200, 200, 0.75f}, {300, 300, 1}};
  auto* control = d->find<SlotControl>();
  ASSERT_NE(control, nullptr);
  ASSERT_EQ(control->slot(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << ", " << c.dy);
    d->press(cx(1), cy(1));
    d->run();
    d->move(cx(1) + c.dx, cy(1) + c.dy);
    d->run();
    EXPECT_NEAR(control->drag_alpha(), c.alpha, 1e-4);
    const SlotView& v = home().slot(1);
    EXPECT_FLOAT_EQ(v.CVx, slot_geometry(1).home_x + c.dx);
    EXPECT_FLOAT_EQ(v.CVy, slot_geometry(1).home_y + c.dy);
    // Pixels are compared only here, because at a lower alpha the colour is mixed with what lies
    // behind it.
    if (c.alpha == 1) {
      // Fully opaque at the dragged position, over the empty frame of slot 4; the picture at
      // home stays.
      EXPECT_TRUE(near(d->pixel(int(cx(1) + c.dx), int(cy(1) + c.dy)), rgb(0xC03030)));
      EXPECT_TRUE(near(d->pixel(int(cx(1)), int(cy(1))), rgb(0xC03030)));
    }
    // A point in empty space, where a drop is refused, so no case leaves a copy behind for the
    // next one.
    d->release(360, 700);
    d->run();
    EXPECT_EQ(control->drag_alpha(), 0);
  }
}

// ---- labels and hint ----

int white_pixels_in_hint_band(AppDriver& d) {
  Bitmap b = d.frame_bitmap();
  int n = 0;
  // The band is 360 by 32 pixels, 11520 in all. A pixel counts when all three channels are above
  // 230, which leaves out coloured and half-blended ones.
  for (int y = 1230; y < 1262; ++y)
    for (int x = 180; x < 540; ++x)
      if (b.at(x, y)[0] > 230 && b.at(x, y)[1] > 230 && b.at(x, y)[2] > 230) ++n;
  return n;
}

TEST_F(HomeScreen, TheHintShowsOnlyWhileASlotHoldsACv) {
  make({2, "save only", rgb(0), 0, true, false});
  make({3, "icon only", rgb(0x3050C0), 0, false, true});
  start();
  EXPECT_FALSE(home().any_cv());
  EXPECT_EQ(white_pixels_in_hint_band(*d), 0);

  fresh();
  make({4, "Alan"});
  start();
  EXPECT_GT(white_pixels_in_hint_band(*d), 100);
  // Deleting the last CV takes the hint away.
  d->tap(delete_area(4).x + 32, delete_area(4).y + 32);
  ASSERT_TRUE(d->app().dialogs().is_open());
  d->key(KeyCode::Enter);
  d->run(2);
  settle_home();
  d->run();
  EXPECT_EQ(white_pixels_in_hint_band(*d), 0);
}

TEST_F(HomeScreen, LabelsComeFromTheSaveFilesWithTheOpenCvsNameAsDefault) {
  make({1, "Ada Lovelace"});
  make({4, "to be unnamed"});
  // Slot 4's save file loses its P_Name key.
  std::string text = *read_bytes(store().save_path(4));
  std::istringstream lines(text);
  std::string kept, line;
  // rfind from position 0 can match only at the start of the line, so this drops the lines that
  // begin with P_Name and keeps the rest in order.
  while (std::getline(lines, line))
    if (line.rfind("P_Name", 0) != 0) kept += line + "\n";
  ASSERT_TRUE(fs.write_atomic(store().save_path(4), kept));

  // start() is not used because it would go straight to the home screen. The name in memory must
  // be set before that screen reads its labels, so the app is held on the screen before it.
  d = std::make_unique<AppDriver>(60, dir());
  ASSERT_TRUE(d->run_until(ScreenId::resumaro));
  d->cv().P_Name = "Name in memory";
  d->tap(360, 640);
  ASSERT_TRUE(d->run_until(ScreenId::Rm_MainMenu));
  d->run(30);
  EXPECT_EQ(home().slot(1).IconName, "Ada Lovelace");
  EXPECT_EQ(home().slot(4).IconName, "Name in memory");
  // Labels are black on the light sheet under each picture.
  Bitmap b = d->frame_bitmap();
  int dark = 0;
  for (int y = 623; y < 655; ++y)
    for (int x = 80; x < 280; ++x)
      if (b.at(x, y)[0] < 60 && b.at(x, y)[1] < 60 && b.at(x, y)[2] < 60) ++dark;
  EXPECT_GT(dark, 50);
}

// ---- slots that are only partly there ----

TEST_F(HomeScreen, ASaveFileWithoutThumbnailShowsEmptyCannotBeDraggedButOpensAndDeletes) {
  make({2, "No Picture", rgb(0), 3, true, false});
  start();
  EXPECT_EQ(home().slot(2).icon, 0);
  EXPECT_TRUE(home().slot(2).saved);
  // Slot 1 is empty and would take a copy. The drag does nothing because slot 2 shows no picture
  // to lift.
  drag(2, cx(1), cy(1));
  EXPECT_FALSE(has_any_file(1));
  // Deletable.
  d->tap(delete_area(2).x + 32, delete_area(2).y + 32);
  ASSERT_TRUE(d->app().dialogs().is_open());
  // Answering no keeps the save file, which the tap below needs.
  d->key(KeyCode::Escape);
  d->run();
  // And a tap opens the saved CV.
  d->tap(cx(2), cy(2));
  EXPECT_EQ(d->screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(d->cv().P_Name, "No Picture");
  EXPECT_EQ(d->state().CV_Tamplate, 3);
}

TEST_F(HomeScreen, AThumbnailWithoutSaveFileShowsEmptyAndStartsANewCv) {
  make({3, "", rgb(0x3050C0), 0, false, true});
  start();
  EXPECT_EQ(home().slot(3).icon, 0);
  d->tap(delete_area(3).x + 32, delete_area(3).y + 32);
  EXPECT_FALSE(d->app().dialogs().is_open());  // nothing to delete
  d->tap(cx(3), cy(3));
  EXPECT_EQ(d->screen(), ScreenId::Choise_Tamplate);
  EXPECT_EQ(d->state().CVchoise, 3);
}

TEST_F(HomeScreen, AnUnreadableThumbnailKeepsTheLabelWithoutAPicture) {
  make({1, "Broken Picture"});
  ASSERT_TRUE(fs.write_atomic(store().icon_path(1), "not a png at all"));
  make({2, "Fine", rgb(0x3050C0)});
  start();
  // icon is 1 because both files are there, whether or not the thumbnail decodes. spriteCV tells
  // whether there is a picture to draw, so it can be empty while icon is 1.
  EXPECT_EQ(home().slot(1).icon, 1);
  EXPECT_FALSE(home().slot(1).spriteCV);
  EXPECT_EQ(home().slot(1).IconName, "Broken Picture");
  // It can still be dragged (nothing is drawn) and copied.
  drag(1, cx(3), cy(3));
  EXPECT_TRUE(has_file(store().save_path(3)));
  EXPECT_EQ(home().slot(3).icon, 1);
  EXPECT_EQ(home().slot(3).IconName, "Broken Picture");
}

// ---- deleting ----

TEST_F(HomeScreen, DeleteAsksThenRemovesTheFilesAndPictureAndKeepsTheMapEntry) {
  make({2, "Grace", rgb(0x3050C0), 6, true, true, true});
  start();
  RectF badge = delete_area(2);
  d->tap(badge.x + badge.w / 2, badge.y + badge.h / 2);
  ASSERT_TRUE(d->app().dialogs().is_open());
  EXPECT_EQ(d->app().dialogs().top().text, "Delete CV-2, Are you sure ?");
  EXPECT_EQ(d->state().cv, 2);
  EXPECT_EQ(d->state().msg, d->app().dialogs().top().id);
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);

  // No: nothing happens.
  d->key(KeyCode::Escape);
  d->run(2);
  EXPECT_TRUE(has_file(store().save_path(2)));
  EXPECT_EQ(home().slot(2).icon, 1);

  // Yes, by the button.
  d->tap(badge.x + badge.w / 2, badge.y + badge.h / 2);
  ASSERT_TRUE(d->app().dialogs().is_open());
  const auto& buttons = d->app().dialogs().top().buttons;
  auto yes = std::find_if(buttons.begin(), buttons.end(),
                          [](auto& b) { return b.answer == AppDialogs::Answer::Yes; });
  ASSERT_NE(yes, buttons.end());
  RectF r = yes->rect;
  d->tap(r.x + r.w / 2, r.y + r.h / 2);
  d->run();
  settle_home();
  d->run();
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_FALSE(has_any_file(2));
  EXPECT_EQ(home().slot(2).icon, 0);
  EXPECT_FALSE(home().slot(2).spriteCV);
  EXPECT_EQ(d->state().cv, 0);
  EXPECT_EQ(map_entry(2), 6);
  // The empty frame shows again where the picture was.
  EXPECT_FALSE(near(d->pixel(int(cx(2)), int(cy(2)) - 120), rgb(0x3050C0), 40));
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
}

TEST_F(HomeScreen, AnAnswerToAnotherQuestionDeletesNothing) {
  make({1, "Ada"});
  start();
  d->tap(delete_area(1).x + 32, delete_area(1).y + 32);
  ASSERT_TRUE(d->app().dialogs().is_open());
  int asked = d->state().msg;
  ReplyRecord stale;
  // Right type and a yes, but the id of another question. The second reply below says true as
  // well, but is of another type. Neither may reach the files.
  stale.values = {{"type", "QUESTION"}, {"id", std::to_string(asked + 100)}, {"status", "true"}};
  d->reply(stale);
  ReplyRecord other;
  other.values = {{"type", "INPUTTEXT"}, {"data", "true"}};
  d->reply(other);
  d->run(2);
  EXPECT_TRUE(has_file(store().save_path(1)));
  EXPECT_EQ(home().slot(1).icon, 1);
}

TEST_F(HomeScreen, DeletingTheSourceOfACopyKeepsTheTargetsPicture) {
  make({2, "Grace", rgb(0x3050C0), 6});
  start();
  drag(2, cx(1), cy(1));
  ASSERT_EQ(home().slot(1).icon, 1);
  d->tap(delete_area(2).x + 32, delete_area(2).y + 32);
  d->key(KeyCode::Enter);
  d->run(2);
  settle_home();
  d->run();
  EXPECT_EQ(home().slot(2).icon, 0);
  EXPECT_EQ(home().slot(1).icon, 1);
  EXPECT_TRUE(home().slot(1).spriteCV);
  EXPECT_TRUE(near(d->pixel(int(cx(1)), int(cy(1))), rgb(0x3050C0)));
  EXPECT_TRUE(has_file(store().save_path(1)));
  EXPECT_TRUE(has_file(store().icon_path(1)));
}

TEST_F(HomeScreen, OnePressArmingSlotAndDeleteThenDraggedAsksNothing) {
  make({2, "Grace", rgb(0x3050C0)});
  start();
  // The inner quarter of the delete badge lies over the slot's picture.
  RectF badge = delete_area(2);
  float x = badge.x + badge.w * 0.3f, y = badge.y + badge.h * 0.7f;
  // Makes sure that the point lies on both controls. Without the overlap the rest of the test
  // would prove nothing.
  ASSERT_TRUE(slot_area(2).contains(x, y));
  // A plain tap there asks, and does not also open the slot.
  d->press(x, y);
  d->run();
  // One press arms both controls with the slot's number, and which of them acts is settled at the
  // release: the question opens and the slot does not.
  EXPECT_EQ(home().Sclick, 2);
  EXPECT_EQ(home().Dclick, 2);
  d->release(x, y);
  d->run();
  ASSERT_TRUE(d->app().dialogs().is_open());
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  d->key(KeyCode::Escape);
  d->run();
  // Dragged 100 units away and back, released over both controls again: nothing.
  gesture(x, y, {{x - 50, y + 50}, {x - 100, y + 100}, {x - 50, y + 50}, {x, y}});
  EXPECT_FALSE(d->app().dialogs().is_open());
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
  EXPECT_TRUE(has_file(store().save_path(2)));
}

// ---- share controls ----

TEST_F(HomeScreen, ShareControlsHandTheConfiguredAddressesToTheShareSheet) {
  start();
  const AppConfig& config = d->app().config();
  auto* link = d->find<ShareLinkControl>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->anchor(), (RectI{198, 31, 105, 30}));

  // Pressed elsewhere and released over the link control: no tap.
  gesture(360, 700, {{kShareLinkArea.x + 20, kShareLinkArea.y + 20}});
  EXPECT_TRUE(d->device().urls.empty());
  d->tap(kShareLinkArea.x + 100, kShareLinkArea.y + 30);
  EXPECT_EQ(d->device().urls, std::vector<std::string>{config.maker_site_url});
  EXPECT_EQ(d->device().anchors, std::vector<RectI>{link->anchor()});

  // The share-app control: the click at once, the share sheet five frames later.
  d->device().urls.clear();
  int clicks = d->audio().count(SoundAsset::klick_snd);
  // Pressed and released by hand instead of with tap(), so that the frames after the release can
  // be counted exactly.
  d->press(kShareAppArea.x + 30, kShareAppArea.y + 30);
  d->run();
  d->release(kShareAppArea.x + 30, kShareAppArea.y + 30);
  d->run();
  EXPECT_EQ(d->audio().count(SoundAsset::klick_snd), clicks + 1);
  // The frame that handled the release already played the click. Four more frames must still send
  // nothing, and the fifth sends the address.
  d->run(4);
  EXPECT_TRUE(d->device().urls.empty());
  d->run(1);
  EXPECT_EQ(d->device().urls, std::vector<std::string>{config.app_download_url});
  EXPECT_EQ(d->screen(), ScreenId::Rm_MainMenu);
}

}  // namespace
}  // namespace resumaro::testing
