// Desktop habits outside the window itself: where the pointer shows a hand (over what acts on a
// click, on each screen and over a dialog), and the window size kept in the settings file.
#include <gtest/gtest.h>

#include "app_driver.h"
#include "screens/chooser/carousel_chevron.h"
#include "screens/home/home_state.h"
#include "screens/home/share_controls.h"
#include "storage/window_settings.h"

namespace resumaro::testing {
namespace {

// One probe of the pointer: a point in the same coordinates that tap() takes, the answer
// clickable_at must give there, and a name printed when it gives the other.
struct Spot {
  const char* name;
  float x, y;
  bool hand;
};

// EXPECT rather than ASSERT, so one wrong spot does not hide the ones after it in the list.
void expect_spots(AppDriver& d, std::initializer_list<Spot> spots) {
  for (const Spot& s : spots)
    EXPECT_EQ(d.app().clickable_at(s.x, s.y), s.hand) << s.name;
}

TEST(Pointer, HandOverWhatActsOnAClickOnly) {
  AppDriver d;
  ASSERT_TRUE(d.run_until(ScreenId::resumaro));
  expect_spots(d, {{"title: anywhere leads on, but nothing is a control", 360, 640, false}});
  d.to_home();
  d.run(30);
  // The badge's place comes from the layout function, which gives a rectangle even while the badge
  // is not shown; that lets the test probe where it would be.
  RectF badge = delete_area(2);
  expect_spots(d, {{"slot 1", 180, 420, true},
                   {"slot 4", 530, 977, true},
                   {"between the slots", 360, 700, false},
                   {"share URL", kShareLinkArea.x + 20, kShareLinkArea.y + 20, true},
                   {"title bar", 200, 20, false},
                   {"hidden badge of an empty slot", badge.x + 30, badge.y + 10, false}});
  d.tap(180, 420);  // new CV in slot 1: the chooser
  ASSERT_TRUE(d.run_until(ScreenId::Choise_Tamplate));
  d.run(30);
  RectF next = chevron_area(+1), previous = chevron_area(-1);
  expect_spots(d, {{"centred picture", 360, 500, true},
                   {"title", 360, 80, false},
                   {"hint", 360, 1160, false},
                   {"next chevron", next.x + next.w / 2, next.y + next.h / 2, true},
                   {"hidden previous chevron", previous.x + 10, previous.y + 10, false}});
}

TEST(Pointer, OverADialogOnlyItsButtonsTakeClicks) {
  AppDriver d;
  d.to_home();
  d.run(30);
  d.app().dialogs().question("Delete CV-2, Are you sure ?");
  d.run();
  const auto& buttons = d.app().dialogs().top().buttons;
  // With no buttons the loop below would check nothing and still pass.
  ASSERT_FALSE(buttons.empty());
  for (const auto& b : buttons)
    EXPECT_TRUE(d.app().clickable_at(b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2));
  // The same point shows a hand on the home screen in the test above, so the open dialog is what
  // makes the difference here.
  EXPECT_FALSE(d.app().clickable_at(180, 420));  // slot 1 under the dialog
}

TEST(WindowSettings, SizeIsReadBackAndDamagedValuesCountAsNone) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
    std::optional<WindowSettings> expected;
  } cases[] = {
      {"no file", nullptr, std::nullopt},
      {"written form", "[window]\nwidth=585\nheight=1040\nmaximized=1\n",
       WindowSettings{585, 1040, true}},
      {"by hand, no maximized key", "[window]\nwidth = 600\nheight = 900\n",
       WindowSettings{600, 900, false}},
      {"negative width", "[window]\nwidth=-3\nheight=900\n", std::nullopt},
      {"huge height", "[window]\nwidth=600\nheight=1e9\n", std::nullopt},
      {"not a number", "[window]\nwidth=wide\nheight=900\n", std::nullopt},
      {"fractional", "[window]\nwidth=600.5\nheight=900\n", std::nullopt},
      {"other section", "[colours]\nwidth=600\nheight=900\n", std::nullopt},
      {"garbage", "\x01\x02\xff[[[=\n", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the "no file" case cannot read what another case wrote.
    TempDir dir;
    DiskFileSystem fs;
    if (c.text) {
      ASSERT_TRUE(fs.write_atomic(dir.path() + kSettingsFile, c.text));
    }
    auto got = read_window_settings(fs, dir.path());
    // Once both sides agree on having a value, a set `got` means `expected` is set too, so the
    // dereferences after the `continue` are valid.
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->width, c.expected->width);
    EXPECT_EQ(got->height, c.expected->height);
    EXPECT_EQ(got->maximized, c.expected->maximized);
  }
}

TEST(WindowSettings, WritingKeepsTheRestOfTheFileAndTouchesNoSlotFile) {
  TempDir dir;
  DiskFileSystem fs;
  // The old size, 1 by 2, differs from the 700 by 1100 written next, so reading back stale values
  // would fail the test.
  ASSERT_TRUE(fs.write_atomic(dir.path() + kSettingsFile,
                              "; my notes\n[other]\nkey=\"kept\"\n[window]\nwidth=1\nheight=2\n"));
  ASSERT_TRUE(write_window_settings(fs, dir.path(), WindowSettings{700, 1100, false}));
  std::string text = *fs.read(dir.path() + kSettingsFile, 1 << 16);
  // Searched as one piece: the note, the other section, its key, the quotes and their order must
  // all survive the write unchanged.
  EXPECT_NE(text.find("; my notes\n[other]\nkey=\"kept\"\n"), std::string::npos);
  auto back = read_window_settings(fs, dir.path());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 700);
  EXPECT_EQ(back->height, 1100);
  // The loop alone would pass on an empty folder; the count of exactly 1 rules that out, and also
  // shows that the writes left no temporary file behind.
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    ++files;
    EXPECT_EQ(e.path().filename(), kSettingsFile);
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace resumaro::testing
