// The app's question dialog and modal message, driven through the real app: ids, answers on the
// reply channel, buttons and keys, input taken from the screen, stacking and drawing.
#include <gtest/gtest.h>

#include "app_driver.h"
#include "screens/home/home_state.h"
#include "screens/home/slot_board.h"

namespace resumaro::testing {
namespace {

// Records every reply record that reaches the running screen.
class ReplyRecorder final : public Component {
 public:
  void on_reply(const ReplyRecord& r) override { replies.push_back(r); }
  // A release that reached the screen.
  void on_release_anywhere(const Touch&) override { ++releases; }
  std::vector<ReplyRecord> replies;
  int releases = 0;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.to_home();
    d.run(30);
    recorder = &d.app().engine().screen().add<ReplyRecorder>();
  }
  Dialogs& dialogs() { return d.app().context().dialogs; }
  AppDialogs& app_dialogs() { return d.app().dialogs(); }

  RectF button(AppDialogs::Answer a) { return d.dialog_button(a); }
  // Taps a button, and runs the frame after the release, in which its answer arrives.
  void tap_button(AppDialogs::Answer a) {
    d.tap_dialog_button(a);
    d.run();
  }

  AppDriver d;
  ReplyRecorder* recorder = nullptr;
};

TEST_F(DialogTest, AQuestionReturnsAnIdAtOnceAndAnswersLaterOnTheReplyChannel) {
  int first = dialogs().question("First ?");
  int second = dialogs().question("Second ?");
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(app_dialogs().is_open());
  d.run(10);
  EXPECT_TRUE(recorder->replies.empty());  // nothing until the user answers

  // The later question is on top and is answered first.
  EXPECT_EQ(app_dialogs().top().text, "Second ?");
  tap_button(AppDialogs::Answer::No);
  ASSERT_EQ(recorder->replies.size(), 1u);
  EXPECT_EQ(recorder->replies[0].values,
            (std::map<std::string, std::string>{{"type", "QUESTION"}, {"id", std::to_string(second)}, {"status", "false"}}));
  EXPECT_EQ(app_dialogs().top().text, "First ?");
  tap_button(AppDialogs::Answer::Yes);
  ASSERT_EQ(recorder->replies.size(), 2u);
  EXPECT_EQ(recorder->replies[1].get("id"), std::to_string(first));
  EXPECT_EQ(recorder->replies[1].get("status"), "true");
  EXPECT_FALSE(app_dialogs().is_open());
  d.run(5);
  EXPECT_EQ(recorder->replies.size(), 2u);  // each question answers exactly once
}

TEST_F(DialogTest, EnterAndEscapeAnswerOnDesktop) {
  struct Case {
    KeyCode key;
    bool question;
    const char* status;  // null: no reply
  } cases[] = {{KeyCode::Enter, true, "true"},
               {KeyCode::Escape, true, "false"},
               {KeyCode::Enter, false, nullptr},
               {KeyCode::Escape, false, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int(c.key) << (c.question ? " question" : " message"));
    recorder->replies.clear();
    int id = 0;
    if (c.question) id = dialogs().question("Sure ?");
    else dialogs().message("Too long, please try again.");
    d.key(c.key);
    d.run(2);
    EXPECT_FALSE(app_dialogs().is_open());
    if (c.status) {
      ASSERT_EQ(recorder->replies.size(), 1u);
      EXPECT_EQ(recorder->replies[0].get("id"), std::to_string(id));
      EXPECT_EQ(recorder->replies[0].get("status"), c.status);
    } else {
      EXPECT_TRUE(recorder->replies.empty());
    }
    // A key with no dialog open does nothing.
    d.key(c.key);
    d.run();
  }
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
}

TEST_F(DialogTest, RepeatsOfAHeldKeyAnswerNothing) {
  dialogs().question("Sure ?");
  dialogs().message("Too long, please try again.");
  d.key(KeyCode::Enter, false, false, true);
  d.key(KeyCode::Escape, false, false, true);
  d.run();
  EXPECT_EQ(app_dialogs().top().text, "Too long, please try again.");
  d.key(KeyCode::Enter);
  d.key(KeyCode::Enter, false, false, true);  // still held: the question below stays
  d.run();
  EXPECT_EQ(app_dialogs().top().text, "Sure ?");
  EXPECT_TRUE(recorder->replies.empty());
}

TEST_F(DialogTest, AMessageClosesWithItsOkButtonAndAnswersNothing) {
  dialogs().message("Too long, please try again.");
  ASSERT_EQ(app_dialogs().top().buttons.size(), 1u);
  tap_button(AppDialogs::Answer::Ok);
  d.run();
  EXPECT_FALSE(app_dialogs().is_open());
  EXPECT_TRUE(recorder->replies.empty());
}

TEST_F(DialogTest, AButtonAnswersOnlyWhenPressedAndReleasedOnIt) {
  int id = dialogs().question("Sure ?");
  RectF yes = button(AppDialogs::Answer::Yes), no = button(AppDialogs::Answer::No);
  // Pressed beside the buttons, released on Yes.
  d.press(360, 300);
  d.run();
  d.release(yes.x + 10, yes.y + 10);
  d.run();
  // Pressed on Yes, slid off and released on No.
  d.press(yes.x + 10, yes.y + 10);
  d.run();
  d.move(no.x + 10, no.y + 10);
  d.run();
  d.release(no.x + 10, no.y + 10);
  d.run();
  EXPECT_TRUE(app_dialogs().is_open());
  EXPECT_TRUE(recorder->replies.empty());
  tap_button(AppDialogs::Answer::Yes);
  ASSERT_EQ(recorder->replies.size(), 1u);
  EXPECT_EQ(recorder->replies[0].get("id"), std::to_string(id));
}

TEST_F(DialogTest, TheScreenGetsNoInputWhileADialogIsOpen) {
  // Ready to open a new CV in slot 1 with a tap.
  float x = slot_geometry(1).home_x + 100, y = slot_geometry(1).home_y + 100;
  dialogs().question("Sure ?");
  int clicks = d.audio().count(SoundAsset::klick_snd);
  d.tap(x, y);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
  EXPECT_EQ(recorder->releases, 0);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks);
  d.key(KeyCode::Escape);
  d.run();
  d.tap(x, y);
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);
}

TEST_F(DialogTest, ATouchHeldWhenADialogOpensEndsWithoutReachingTheScreen) {
  float x = slot_geometry(1).home_x + 100, y = slot_geometry(1).home_y + 100;
  d.press(x, y);
  d.run();
  const HomeState& home = d.find<SlotBoard>()->home();
  EXPECT_EQ(home.isClicked, 1);
  dialogs().question("Sure ?");
  d.release(x, y);
  d.run();
  EXPECT_EQ(recorder->releases, 0);
  EXPECT_EQ(home.isClicked, 0);  // the board let go of the press
  EXPECT_TRUE(d.app().engine().touches().empty());
  d.key(KeyCode::Enter);
  d.run();
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);  // the slot did not open
}

TEST_F(DialogTest, TheDialogIsDrawnOverTheScreen) {
  std::array<uint8_t, 4> before = d.pixel(30, 30);
  dialogs().question("Delete CV-1, Are you sure ?");
  d.run();
  const AppDialogs::Dialog& dlg = app_dialogs().top();
  EXPECT_EQ(dlg.lines.size(), 1u);
  // The screen around the panel is dimmed; the panel is white; Yes is orange.
  std::array<uint8_t, 4> dimmed = d.pixel(30, 30);
  for (int i = 0; i < 3; ++i) EXPECT_LT(dimmed[size_t(i)], before[size_t(i)] * 0.6 + 3);
  auto panel = d.pixel(int(dlg.panel.x + 20), int(dlg.panel.y + dlg.panel.h / 2));
  EXPECT_GT(panel[0], 245);
  EXPECT_GT(panel[2], 245);
  RectF yes = button(AppDialogs::Answer::Yes);
  auto orange = d.pixel(int(yes.x + 20), int(yes.y + yes.h / 2));
  EXPECT_GT(orange[0], 200);
  EXPECT_LT(orange[2], 90);
  // Text is drawn inside the panel above the buttons.
  Bitmap b = d.frame_bitmap();
  int dark = 0;
  for (int y = int(dlg.panel.y); y < int(yes.y); ++y)
    for (int x = int(dlg.panel.x); x < int(dlg.panel.x + dlg.panel.w); ++x)
      if (b.at(x, y)[0] < 80 && b.at(x, y)[2] < 120) ++dark;
  EXPECT_GT(dark, 200);
  d.key(KeyCode::Escape);
  d.run();
  EXPECT_EQ(d.pixel(30, 30), before);
}

TEST_F(DialogTest, ALongTextWrapsAndThePanelGrowsToHoldIt) {
  std::string text = "This is a rather long question that needs several lines to be read in full, "
                     "does it not ?";
  dialogs().question(text);
  const AppDialogs::Dialog& dlg = app_dialogs().top();
  EXPECT_GE(dlg.lines.size(), 3u);
  RectF yes = button(AppDialogs::Answer::Yes);
  EXPECT_GT(yes.y, dlg.panel.y + 58 + float(dlg.lines.size()) * 42);
  EXPECT_LE(yes.y + yes.h, dlg.panel.y + dlg.panel.h);
  EXPECT_GE(dlg.panel.y, 0);
}

// On Yes, remembers a pixel of the frame last drawn (what a slide's snapshot takes) and slides to
// the template chooser, as the editor's exit question does.
class SlideOnYes final : public Component {
 public:
  using Pixel = std::optional<std::array<uint8_t, 4>>;
  SlideOnYes(AppContext& ctx, Pixel& snapshot_pixel) : ctx_(ctx), pixel_(snapshot_pixel) {}
  void on_reply(const ReplyRecord& r) override {
    if (r.get("status") != "true") return;
    Bitmap b = ctx_.gfx.capture_last_frame(RectI{30, 30, 1, 1});
    pixel_ = {b.rgba[0], b.rgba[1], b.rgba[2], b.rgba[3]};
    ctx_.nav.slide_to(ScreenId::Choise_Tamplate, Slide::fromleft);
  }

 private:
  AppContext& ctx_;
  Pixel& pixel_;  // outlives the screen
};

// The answer comes in the frame after the tap, so the frame a slide snapshots no longer shows
// the dialog; by tap and by key alike.
TEST(DialogAnswer, AYesThatSlidesAwaySnapshotsTheScreenWithoutTheDialog) {
  for (bool by_key : {true, false}) {
    SCOPED_TRACE(by_key ? "Enter" : "tap on Yes");
    AppDriver fresh;
    fresh.to_home();
    fresh.run(30);
    std::array<uint8_t, 4> undimmed = fresh.pixel(30, 30);
    SlideOnYes::Pixel snapshot_pixel;
    fresh.app().engine().screen().add<SlideOnYes>(fresh.app().context(), snapshot_pixel);
    fresh.app().context().dialogs.question("Leave ?");
    fresh.run();
    ASSERT_NE(fresh.pixel(30, 30), undimmed);  // dimmed under the dialog
    if (by_key) {
      fresh.key(KeyCode::Enter);
      fresh.run();
    } else {
      RectF yes{};
      for (const auto& b : fresh.app().dialogs().top().buttons)
        if (b.answer == AppDialogs::Answer::Yes) yes = b.rect;
      fresh.tap(yes.x + 10, yes.y + 10);
    }
    EXPECT_FALSE(snapshot_pixel);  // not in the frame of the tap or key
    fresh.run();
    ASSERT_TRUE(snapshot_pixel);
    EXPECT_EQ(*snapshot_pixel, undimmed);
    EXPECT_EQ(fresh.screen(), ScreenId::Choise_Tamplate);
  }
}

}  // namespace
}  // namespace resumaro::testing
