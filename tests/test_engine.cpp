// The engine's frame order and component lifecycle, with a canvas that draws nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace resumaro {
namespace {

// Runs an Engine frame by frame on scripted input and compares the handler calls it makes with an
// expected log. World ties the parts together: its screen factory logs each build and then runs
// the test's own `build`, which fills the screen with components. Those components append to the
// one shared log, so call order across components and screens can be checked as a plain list of
// strings. A test sets `build` first, then calls start(), and usually clears the log before the
// frame it cares about. The canvas draws nothing and returns made-up text measurements, so no
// fonts or graphics are needed.
class NullCanvas final : public Canvas {
 public:
  void draw_image(const Image&, const ImageDraw&) override {}
  void draw_text(float, float, std::string_view, const TextStyle&) override {}
  float text_width(FontId, std::string_view t) override { return float(t.size()); }
  float line_height(FontId) override { return 10; }
  void draw_line(float, float, float, float, float, Color, float) override {}
  void fill_rect(const RectF&, Color, float) override {}
  void clear(Color) override {}
};

using Log = std::vector<std::string>;

// Logs every handler with its name.
class Probe final : public Component {
 public:
  // Without an area the probe has no hit rectangle, which suits tests that only look at steps,
  // draws, timers or replies.
  Probe(Log& log, std::string name, std::optional<RectF> area = std::nullopt, int d = 0)
      : log_(log), name_(std::move(name)), area_(area) {
    // Inherited from Component, so it cannot stand in the initializer list.
    depth = d;
  }
  void on_create() override { log_.push_back(name_ + ".create"); }
  void on_destroy() override { log_.push_back(name_ + ".destroy"); }
  void on_step() override { log_.push_back(name_ + ".step"); }
  void on_draw(Canvas&) override { log_.push_back(name_ + ".draw"); }
  void on_press(const Touch&) override { log_.push_back(name_ + ".press"); }
  // The two numbers are the release x and the x where the touch began, not x and y: a touch
  // pressed at x 10 and let go at x 250 logs "release@250,10".
  void on_release(const Touch& t) override {
    log_.push_back(name_ + ".release@" + std::to_string(int(t.x)) + "," +
                   std::to_string(int(t.start_x)));
  }
  void on_held(const Touch&) override { log_.push_back(name_ + ".held"); }
  void on_enter(const Touch&) override { log_.push_back(name_ + ".enter"); }
  void on_leave(const Touch&) override { log_.push_back(name_ + ".leave"); }
  void on_release_anywhere(const Touch&) override { log_.push_back(name_ + ".anywhere"); }
  void on_timer(int i) override { log_.push_back(name_ + ".timer" + std::to_string(i)); }
  void on_reply(const ReplyRecord& r) override {
    log_.push_back(name_ + ".reply:" + r.get("type"));
  }
  std::optional<RectF> hit_area() const override { return area_; }

 private:
  Log& log_;
  std::string name_;
  std::optional<RectF> area_;
};

// The engine is declared last, so it is destroyed first, while the log and canvas that its
// components refer to still exist. Its factory captures `this`, so a World must stay where it was
// constructed.
struct World {
  Log log;
  NullCanvas canvas;
  // Called for every screen the engine builds, so a test that changes screens tells them apart by
  // id. It must be assigned before start(); the empty default gives a blank screen.
  std::function<void(Screen&)> build = [](Screen&) {};
  Engine engine{[this](int id) {
                  auto s = std::make_unique<Screen>(id, 720, 1280);
                  log.push_back("build" + std::to_string(id));
                  build(*s);
                  return s;
                },
                canvas};
};

// The finger defaults to 0, so events made without one belong to the same finger.
InputEvent ev(InputEvent::Kind k, float x, float y, int finger = 0) {
  InputEvent e;
  e.kind = k;
  e.finger = finger;
  e.x = x;
  e.y = y;
  return e;
}

// Keeps the entries that contain `needle` anywhere, in their order. "." keeps the component
// handlers and drops "build1", which has no dot; "new.a" matches "new.anywhere" but not
// "new.press".
Log only(const Log& log, const std::string& needle) {
  Log out;
  for (auto& l : log)
    if (l.find(needle) != std::string::npos) out.push_back(l);
  return out;
}

TEST(Engine, OneFrameRunsInputHeldRepliesStepDrawTimersInThatOrder) {
  World w;
  w.build = [&](Screen& s) {
    auto& a = s.add<Probe>(w.log, "a", RectF{0, 0, 100, 100});
    // One frame is enough for this timer: set while the screen is built, it is counted down at the
    // end of the first frame and fires there.
    a.set_timer(0, 1);
  };
  w.engine.start(1);
  w.log.clear();
  // Posted between frames, so the coming frame delivers it, after the input and before the step.
  w.engine.replies().post(ReplyRecord{{{"type", "INPUTTEXT"}}});
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  EXPECT_EQ(w.log, (Log{"a.press", "a.enter", "a.held", "a.reply:INPUTTEXT", "a.step", "a.draw",
                        "a.timer0"}));
}

TEST(Engine, ReleaseCountsOverTheControlUnderItWhereverTheTouchBegan) {
  World w;
  w.build = [&](Screen& s) {
    s.add<Probe>(w.log, "left", RectF{0, 0, 100, 100});
    s.add<Probe>(w.log, "right", RectF{200, 0, 100, 100});
  };
  w.engine.start(1);
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Move, 250, 10)});
  // No "left.held" appears: leave and enter are settled first, and held then goes only to the
  // control now under the finger.
  EXPECT_EQ(w.log, (Log{"left.leave", "right.enter", "right.held", "left.step", "right.step",
                        "left.draw", "right.draw"}));
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Up, 250, 10)});
  // over-the-control releases first, then released-anywhere for every component
  EXPECT_EQ(only(w.log, "."), (Log{"right.release@250,10", "left.anywhere", "right.anywhere",
                                   "left.step", "right.step", "left.draw", "right.draw"}));
}

TEST(Engine, TwoFingersAreTrackedSeparately) {
  World w;
  w.build = [&](Screen& s) { s.add<Probe>(w.log, "a", RectF{0, 0, 100, 100}); };
  w.engine.start(1);
  // The second finger lands outside the probe's area and is tracked all the same.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10, 0), ev(InputEvent::Kind::Down, 500, 500, 1)});
  EXPECT_EQ(w.engine.touches().size(), 2u);
  w.engine.frame({ev(InputEvent::Kind::Up, 500, 500, 1)});
  ASSERT_EQ(w.engine.touches().size(), 1u);
  EXPECT_EQ(w.engine.touches()[0].id, 0);
  // An Up for a finger that is not down is ignored.
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Up, 10, 10, 3)});
  EXPECT_TRUE(only(w.log, "anywhere").empty());
}

TEST(Engine, APressReleasedInItsOwnFrameIsHeldForThatFrame) {
  World w;
  bool modal = false;
  // The filter lets all input through for the whole test, even once `modal` is set, so the last
  // part shows what modal_open does by itself.
  w.engine.input_filter = [&](const InputEvent&) { return false; };
  w.engine.modal_open = [&] { return modal; };
  w.build = [&](Screen& s) {
    s.add<Probe>(w.log, "a", RectF{0, 0, 100, 100});
    s.add<Probe>(w.log, "b", RectF{200, 0, 100, 100});
  };
  w.engine.start(1);
  w.log.clear();
  // A click within one frame: press, release, then held at the release point; no enter/leave.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10), ev(InputEvent::Kind::Up, 10, 10)});
  EXPECT_EQ(only(w.log, "a."), (Log{"a.press", "a.release@10,10", "a.anywhere", "a.held",
                                    "a.step", "a.draw"}));
  EXPECT_TRUE(only(w.log, "b.held").empty());
  w.log.clear();
  // The finger is already up, so an empty frame must bring neither another held nor a late leave.
  w.engine.frame({});
  EXPECT_TRUE(only(w.log, "held").empty());
  EXPECT_TRUE(only(w.log, "leave").empty());

  // A touch pressed in an earlier frame was held then already: its release adds nothing.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Up, 10, 10)});
  EXPECT_TRUE(only(w.log, "held").empty());

  // Under a modal overlay the quick click is dropped like any held touch.
  modal = true;
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10), ev(InputEvent::Kind::Up, 10, 10)});
  EXPECT_TRUE(only(w.log, "held").empty());
}

TEST(Engine, DrawsHighestDepthFirst) {
  World w;
  w.build = [&](Screen& s) {
    // Added in an order that matches neither the depths nor the expected drawing, so only sorting
    // by depth can give the result.
    s.add<Probe>(w.log, "front", std::nullopt, -10);
    s.add<Probe>(w.log, "back", std::nullopt, 10);
    s.add<Probe>(w.log, "middle", std::nullopt, 0);
  };
  w.engine.start(1);
  w.log.clear();
  w.engine.frame({});
  EXPECT_EQ(only(w.log, "draw"), (Log{"back.draw", "middle.draw", "front.draw"}));
}

TEST(Engine, LeavingAScreenEndsAllItsComponentsAtTheEndOfTheFrame) {
  World w;
  w.build = [&](Screen& s) {
    if (s.id() == 1) {
      s.add<Probe>(w.log, "a");
      // Three frames would let this timer fire. The frame that changes the screen is the first,
      // and the two empty frames below make up the rest.
      s.add<Probe>(w.log, "b").set_timer(0, 3);
    } else {
      s.add<Probe>(w.log, "c");
    }
  };
  w.engine.start(1);
  // Only a request: the old screen still steps and draws in the next frame, and the swap comes
  // after that.
  w.engine.go_to(2);
  w.log.clear();
  w.engine.frame({});
  EXPECT_EQ(w.log, (Log{"a.step", "b.step", "a.draw", "b.draw", "a.destroy", "b.destroy", "build2",
                        "c.create"}));
  w.log.clear();
  w.engine.frame({});
  w.engine.frame({});
  EXPECT_TRUE(only(w.log, "timer").empty());  // the old screen's timer died with it
}

TEST(Engine, TimersFireAfterExactlyTheirFrameCount) {
  World w;
  Probe* p = nullptr;
  w.build = [&](Screen& s) { p = &s.add<Probe>(w.log, "a"); };
  w.engine.start(1);
  // Set between frames, so the next frame is the first one counted: 24 frames pass in silence and
  // the 25th fires.
  p->set_timer(2, 25);
  for (int i = 0; i < 24; ++i) w.engine.frame({});
  EXPECT_TRUE(only(w.log, "timer").empty());
  w.engine.frame({});
  EXPECT_EQ(only(w.log, "timer"), Log{"a.timer2"});
  // Longer than another full period of 25, so a timer that restarted itself would show up here.
  for (int i = 0; i < 30; ++i) w.engine.frame({});
  EXPECT_EQ(only(w.log, "timer").size(), 1u);
}

// A still screen sleeps instead of running frames: what is due says how long, and the frames slept
// through count the timers down so that each still fires in a frame of its own, on time.
struct Busy final : Component {
  bool busy = false;
  bool wants_frames() const override { return busy; }
};

TEST(Engine, FramesSleptThroughCountTimersDownAndEachStillFiresInAFrame) {
  World w;
  Probe* p = nullptr;
  Busy* b = nullptr;
  w.build = [&](Screen& s) {
    p = &s.add<Probe>(w.log, "a");
    b = &s.add<Busy>();
  };
  w.engine.start(1);
  w.engine.frame({});
  EXPECT_EQ(w.engine.frames_until_due(), Engine::kNeverDue);
  p->set_timer(0, 30);
  p->set_timer(1, 50);
  w.engine.frame({});  // set between frames: this frame counts it
  EXPECT_EQ(w.engine.frames_until_due(), 29);
  w.engine.skip_frames(100);  // slept longer than asked: stops one frame short of each
  EXPECT_EQ(w.engine.frames_until_due(), 1);
  EXPECT_EQ(p->timer_left(1), 1);
  EXPECT_TRUE(only(w.log, "timer").empty());
  w.engine.frame({});
  EXPECT_EQ(only(w.log, "timer"), (Log{"a.timer0", "a.timer1"}));
  EXPECT_EQ(w.engine.frames_until_due(), Engine::kNeverDue);

  // Work a component advances each frame, a held touch and a waiting reply each need the next.
  b->busy = true;
  EXPECT_EQ(w.engine.frames_until_due(), 1);
  b->busy = false;
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  EXPECT_EQ(w.engine.frames_until_due(), 1);
  w.engine.frame({ev(InputEvent::Kind::Up, 10, 10)});
  EXPECT_EQ(w.engine.frames_until_due(), Engine::kNeverDue);
  w.engine.replies().post(ReplyRecord{});
  EXPECT_EQ(w.engine.frames_until_due(), 1);
}

// A timer started by a press counts from the next frame: with 3 it fires in the third frame after
// the press, not in the press frame's own countdown.
struct PressTimer final : Component {
  explicit PressTimer(Log& log) : log_(log) {}
  std::optional<RectF> hit_area() const override { return RectF{0, 0, 100, 100}; }
  void on_press(const Touch&) override { set_timer(1, 3); }
  void on_timer(int i) override { log_.push_back("timer" + std::to_string(i)); }
  Log& log_;
};

TEST(Engine, ATimerStartedDuringAFrameCountsFromTheNextFrame) {
  World w;
  w.build = [&](Screen& s) { s.add<PressTimer>(w.log); };
  w.engine.start(1);
  // The press sets 3 and this frame must not count. The two empty frames leave 1 and the third
  // fires. Had the press frame counted, the timer would already have fired in the second empty
  // frame.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  w.engine.frame({});
  w.engine.frame({});
  EXPECT_TRUE(only(w.log, "timer").empty());
  w.engine.frame({});
  EXPECT_EQ(only(w.log, "timer"), Log{"timer1"});
}

// A modal overlay (the app's dialogs) takes the input: a touch held when it opens is dropped, the
// screen sees nothing until it closes, and a new press afterwards enters afresh.
TEST(Engine, AModalOverlayDropsHeldTouchesAndTheNextPressEntersAfresh) {
  World w;
  bool modal = false;
  // One flag drives both hooks: the filter takes new events away from the screen, while modal_open
  // makes the engine drop touches already held.
  w.engine.input_filter = [&](const InputEvent&) { return modal; };
  w.engine.modal_open = [&] { return modal; };
  w.build = [&](Screen& s) { s.add<Probe>(w.log, "a", RectF{0, 0, 100, 100}); };
  w.engine.start(1);
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  modal = true;
  w.log.clear();
  // Several frames, to show that the dropped touch gives its leave once and not again in each
  // frame the overlay stays open.
  for (int i = 0; i < 5; ++i) w.engine.frame({});
  EXPECT_EQ(only(w.log, "a.held").size(), 0u);
  EXPECT_EQ(only(w.log, "a.leave"), Log{"a.leave"});
  EXPECT_TRUE(w.engine.touches().empty());
  w.engine.frame({ev(InputEvent::Kind::Up, 10, 10)});
  EXPECT_TRUE(only(w.log, "release").empty());

  // A press and release taken by the overlay leave no trace either.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  w.engine.frame({ev(InputEvent::Kind::Up, 10, 10)});
  modal = false;
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  EXPECT_EQ(only(w.log, "a.enter"), Log{"a.enter"});
  EXPECT_EQ(only(w.log, "a.press"), Log{"a.press"});
}

// Posts a reply when pressed, as a dialog does when its button is tapped.
class Poster final : public Component {
 public:
  explicit Poster(Engine& engine) : engine_(engine) {}
  std::optional<RectF> hit_area() const override { return RectF{0, 0, 100, 100}; }
  // Runs in the input part of a frame, before that frame hands out replies, so the engine has to
  // hold the new reply back for the next frame.
  void on_press(const Touch&) override { engine_.replies().post(ReplyRecord{{{"type", "QUESTION"}}}); }

 private:
  Engine& engine_;
};

TEST(Engine, AReplyPostedDuringAFrameArrivesInTheNextOne) {
  World w;
  w.build = [&](Screen& s) {
    s.add<Poster>(w.engine);
    s.add<Probe>(w.log, "a");
  };
  w.engine.start(1);
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  EXPECT_TRUE(only(w.log, "reply").empty());
  w.log.clear();
  w.engine.frame({});
  EXPECT_EQ(w.log, (Log{"a.reply:QUESTION", "a.step", "a.draw"}));
  // A further frame shows that a delivered reply is not handed out again.
  w.engine.frame({});
  EXPECT_EQ(only(w.log, "reply").size(), 1u);
}

// Asks for screen 2 when released over.
class Leaver final : public Component {
 public:
  Leaver(Engine& engine, Log& log) : engine_(engine), log_(log) {}
  std::optional<RectF> hit_area() const override { return RectF{0, 0, 100, 100}; }
  void on_press(const Touch&) override { log_.push_back("leaver.press"); }
  void on_release(const Touch&) override {
    log_.push_back("leaver.release");
    engine_.go_to(2);
  }
  void on_key(const InputEvent&) override { log_.push_back("leaver.key"); }
  void on_wheel(float, float, float) override { log_.push_back("leaver.wheel"); }

 private:
  Engine& engine_;
  Log& log_;
};

TEST(Engine, InputAfterAScreenChangeWasRequestedNoLongerReachesTheOldScreen) {
  World w;
  w.build = [&](Screen& s) {
    // The probe on the second screen covers the same area as the leaver, so a tap passed on to the
    // new screen would hit it and be logged.
    if (s.id() == 1) s.add<Leaver>(w.engine, w.log);
    else s.add<Probe>(w.log, "next", RectF{0, 0, 100, 100});
  };
  w.engine.start(1);
  InputEvent key;
  key.kind = InputEvent::Kind::Key;
  key.key = KeyCode::Enter;
  // Two taps, a key and a wheel notch in one frame: the first release leaves the screen.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10), ev(InputEvent::Kind::Up, 10, 10),
                  ev(InputEvent::Kind::Down, 20, 20), ev(InputEvent::Kind::Up, 20, 20), key,
                  ev(InputEvent::Kind::Wheel, 10, 10)});
  EXPECT_EQ(only(w.log, "leaver"), (Log{"leaver.press", "leaver.release"}));
  EXPECT_EQ(w.engine.screen().id(), 2);
  // Nothing of that frame reaches the new screen either.
  EXPECT_EQ(only(w.log, "next."), Log{"next.create"});
  // The second tap of the earlier frame must not have left a touch behind.
  w.engine.frame({});
  EXPECT_TRUE(w.engine.touches().empty());
}

TEST(Engine, AFingerHeldAcrossAScreenChangeReachesOnlyReleasedAnywhereOnTheNewScreen) {
  World w;
  w.build = [&](Screen& s) {
    s.add<Probe>(w.log, s.id() == 1 ? "old" : "new", RectF{0, 0, 100, 100});
  };
  w.engine.start(1);
  // Both fingers go down on the old screen; the second one stays down until the last part of the
  // test.
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10), ev(InputEvent::Kind::Down, 50, 50, 1)});
  w.engine.go_to(2);
  w.engine.frame({});
  w.log.clear();
  // Held and moved over the new screen's control: no press, enter, held or leave there.
  w.engine.frame({ev(InputEvent::Kind::Move, 20, 20)});
  w.engine.frame({ev(InputEvent::Kind::Move, 500, 500)});
  // Fingers carried over from the old screen are not listed among the touches, though the engine
  // still remembers them for their release.
  EXPECT_TRUE(w.engine.touches().empty());
  w.engine.frame({ev(InputEvent::Kind::Up, 30, 30)});
  // Three frames, each with a step and a draw; only the last has the release, which comes before
  // its step.
  EXPECT_EQ(only(w.log, "new."), (Log{"new.step", "new.draw", "new.step", "new.draw",
                                      "new.anywhere", "new.step", "new.draw"}));
  // A finger pressed afresh on the new screen is its own again.
  w.log.clear();
  // Finger 1 is still carried over, so its Up gives only released-anywhere. Finger 0 was lifted
  // before, so its Down starts an ordinary touch, the single one counted below.
  w.engine.frame({ev(InputEvent::Kind::Up, 50, 50, 1), ev(InputEvent::Kind::Down, 10, 10)});
  EXPECT_EQ(only(w.log, "new.a"), Log{"new.anywhere"});
  EXPECT_EQ(only(w.log, "new.press"), Log{"new.press"});
  EXPECT_EQ(w.engine.touches().size(), 1u);
}

TEST(Engine, ADialogOpeningDropsCarriedTouchesToo) {
  World w;
  bool modal = false;
  w.engine.modal_open = [&] { return modal; };
  w.build = [&](Screen& s) { s.add<Probe>(w.log, "p"); };
  w.engine.start(1);
  w.engine.frame({ev(InputEvent::Kind::Down, 10, 10)});
  w.engine.go_to(2);
  w.engine.frame({});
  modal = true;
  // One frame with the dialog open is enough to forget the carried finger. Without it, the Up
  // below would still reach "p" as released-anywhere.
  w.engine.frame({});
  modal = false;
  w.log.clear();
  w.engine.frame({ev(InputEvent::Kind::Up, 10, 10)});
  EXPECT_TRUE(only(w.log, "anywhere").empty());
}

TEST(Engine, ComponentsAddedAndRemovedDuringAFrame) {
  World w;
  Screen* screen = nullptr;
  w.build = [&](Screen& s) { screen = &s; };
  w.engine.start(1);
  auto& a = screen->add<Probe>(w.log, "late");
  EXPECT_EQ(w.log.back(), "late.create");  // added to a running screen: created at once
  // Removal waits for the frame: the component is destroyed during it, without another step or
  // draw.
  screen->remove(a);
  w.log.clear();
  w.engine.frame({});
  EXPECT_EQ(w.log, Log{"late.destroy"});
  EXPECT_TRUE(screen->components().empty());
}

// Adds a child component when it is created.
class Parent final : public Component {
 public:
  Parent(Log& log) : log_(log) {}
  // Adds to the screen while start() is still creating its components, so the child could be
  // created both by add() and by that pass; it must happen once.
  void on_create() override { screen->add<Probe>(log_, "child"); }

 private:
  Log& log_;
};

TEST(Engine, AComponentAddedWhileTheScreenStartsIsCreatedOnce) {
  World w;
  w.build = [&](Screen& s) { s.add<Parent>(w.log); };
  w.engine.start(1);
  EXPECT_EQ(only(w.log, "child"), Log{"child.create"});
}

TEST(Engine, ViewMapsCanvasTouchesToWorldUnits) {
  World w;
  w.build = [&](Screen& s) {
    s.view = RectF{0, 0, 2480, 4408};
    // The area is in world units. The raw canvas point (360, 600) lies outside it, so the press
    // lands only if it is scaled by 2480/720 and 4408/1280 first.
    s.add<Probe>(w.log, "page", RectF{1200, 2000, 100, 100});
  };
  w.engine.start(1);
  w.log.clear();
  // canvas (360, 600) is world (1240, 2066.25)
  w.engine.frame({ev(InputEvent::Kind::Down, 360, 600)});
  EXPECT_EQ(only(w.log, "press"), Log{"page.press"});
  EXPECT_NEAR(w.engine.touches()[0].x, 1240, 0.01);
  EXPECT_NEAR(w.engine.touches()[0].y, 2066.25, 0.01);
}

TEST(Engine, AStillFingerFollowsTheViewAsItMoves) {
  World w;
  Screen* screen = nullptr;
  w.build = [&](Screen& s) {
    s.view = RectF{0, 0, 2480, 4408};
    screen = &s;
  };
  w.engine.start(1);
  w.engine.frame({ev(InputEvent::Kind::Down, 360, 640)});
  screen->view = RectF{100, 200, 620, 1102};  // zoomed and panned; the finger has not moved
  // No input arrives, so the position must be worked out again from the finger's canvas point and
  // the new view: x is 100 + 310 = 410 and y is 200 + 551 = 751, where the old view gave 1240 and
  // 2204.
  w.engine.frame({});
  EXPECT_NEAR(w.engine.touches()[0].x, 100 + 360 * 620 / 720.0, 0.01);
  EXPECT_NEAR(w.engine.touches()[0].y, 200 + 640 * 1102 / 1280.0, 0.01);
}

}  // namespace
}  // namespace resumaro
