// Our small runtime: components with event handlers, screens that own them, and the frame loop.
//
// Exactly one screen runs at a time. Leaving a screen destroys all of its components; nothing
// survives but what the app holds outside the engine.
//
// ORDER OF ONE FRAME (Engine::frame), which the screens rely on:
//  0. The replies posted before the frame began are set aside for step 3; a reply posted during
//     the frame (a dialog answering a tap in step 1, a handler in steps 1-6) waits for the next
//     frame, which is then drawn without the dialog that answered.
//  1. Input: the queued input events are applied in arrival order. A Down registers the touch and
//     calls on_press of every component whose hit area holds the point. A Move updates the touch.
//     An Up calls on_release of every component whose hit area holds the release point (wherever
//     the touch began), then on_release_anywhere of every component, then forgets the touch.
//     A Wheel calls on_wheel of every component. A Key (not taken by the input filter) calls
//     on_key of every component; Text and Composition events go only to the input filter.
//     A touch whose Down and Up both arrive in this frame (a quick click, a touchpad tap) is kept
//     aside as a brief touch, so that it counts as held for this frame (step 2).
//     Once a change of screen has been requested, the rest of the frame's input no longer reaches
//     the screen being left: a Down is kept for the next screen (see carried touches below), a
//     Move or Up only updates or ends its touch, a Wheel or Key is dropped.
//  2. Held touches: while a modal overlay is open (modal_open) every touch is dropped first. Then
//     each touch still down takes its screen position anew from its canvas
//     position through the current view; then on_leave for components it has left since the last
//     frame, on_enter for those it has entered, then on_held for every component under it.
//     Then each brief touch of this frame calls on_held of every component under its release
//     point (no on_enter or on_leave): a press seen in a frame is held in that frame, as a press
//     lasting one frame would be. Brief touches are dropped with the rest under a modal overlay
//     and once a change of screen is pending.
//  3. Replies: the replies set aside in step 0 go to on_reply of every component.
//  4. Step: on_step of every component.
//  5. Draw: the screen's background colour, then on_draw of every component, highest depth first
//     (ties in creation order); then the engine's overlay drawer (the app's dialogs).
//  6. Timers: every running timer counts down by one; those reaching zero call on_timer. A timer
//     started earlier in this same frame waits for the next one.
//  7. Screen change: when one was requested during the frame, the old screen's components get
//     on_destroy and are freed, and the new screen is built and its components get on_create.
//     The new screen's first frame is the next one.
// Within each phase components are visited in creation order. Components added during a frame
// get on_create at once and take part from the next phase on; removed ones are destroyed at the
// end of the frame.
//
// Carried touches: a touch still down when its screen ends (or pressed after the change was
// requested) is carried to the next screen. It is not in touches(), gets no on_press, on_held,
// on_enter or on_leave there, and its Up reaches only on_release_anywhere (it was not pressed on
// any control of this screen). So a finger held across the logo lets the title's "any release"
// take it, while no control of the new screen acts on a press it never saw.
#pragma once

#include <array>
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/reply.h"

namespace resumaro {

class Screen;
class Engine;

// A touch point in the running screen's coordinates (canvas units, or world units on a screen
// with a view), with its raw device position and where it went down.
struct Touch {
  int id = 0;
  float x = 0, y = 0;
  float raw_x = 0, raw_y = 0;
  float start_x = 0, start_y = 0;
  // Position on the 720 x 1280 canvas as the platform delivered it, whatever the view does.
  float canvas_x = 0, canvas_y = 0;
  bool ctrl = false;  // Ctrl held at the last event of this touch (desktop gestures)
  bool down = false;
};

class Component {
 public:
  static constexpr int kTimers = 4;

  virtual ~Component() = default;

  virtual void on_create() {}
  virtual void on_destroy() {}
  virtual void on_step() {}
  virtual void on_draw(Canvas&) {}
  virtual void on_press(const Touch&) {}
  virtual void on_release(const Touch&) {}
  virtual void on_held(const Touch&) {}
  virtual void on_enter(const Touch&) {}
  virtual void on_leave(const Touch&) {}
  virtual void on_release_anywhere(const Touch&) {}
  virtual void on_wheel(float /*notches*/, float /*x*/, float /*y*/) {}
  // A key that no dialog took (desktop shortcuts); `e.kind` is Key.
  virtual void on_key(const InputEvent& /*e*/) {}
  virtual void on_timer(int /*timer*/) {}
  virtual void on_reply(const ReplyRecord&) {}

  // Whether the component needs the next frame even when nothing it draws changes (work it
  // advances a step a frame, a count of frames that is not a timer): a still screen sleeps
  // until input, a timer or such a component needs a frame.
  virtual bool wants_frames() const { return false; }

  // Area that receives touches, in the screen's coordinates; none by default.
  virtual std::optional<RectF> hit_area() const { return std::nullopt; }
  // Where a click acts, so the desktop pointer shows a hand there: the hit area unless narrowed
  // (an area that takes touches everywhere for swiping or panning acts on a click in a smaller
  // part, or nowhere).
  virtual std::optional<RectF> pointer_area() const { return hit_area(); }

  // Starts (or restarts) timer `timer` to fire after `frames` frames; frames <= 0 stops it. A timer
  // started during a frame's input, reply, step or draw first counts down in the next frame, so
  // it fires `frames` frames after the one that started it.
  void set_timer(int timer, int frames) {
    timers_.at(size_t(timer)) = frames > 0 ? frames : -1;
    started_now_[size_t(timer)] = true;
  }
  int timer_left(int timer) const { return timers_.at(size_t(timer)); }

  int depth = 0;  // larger is drawn first (further back)
  Screen* screen = nullptr;

 private:
  friend class Screen;
  friend class Engine;
  std::array<int, kTimers> timers_{-1, -1, -1, -1};
  std::array<bool, kTimers> started_now_{};  // set during the current frame, before its timers
  bool removed_ = false;
  uint64_t serial_ = 0;
};

// A screen of the app: its size in units, an optional view onto a larger world, and its
// components.
class Screen {
 public:
  Screen(int id, float width, float height) : id_(id), width_(width), height_(height) {}
  virtual ~Screen();

  int id() const { return id_; }
  float width() const { return width_; }
  float height() const { return height_; }

  // The world rectangle shown on the 720 x 1280 canvas. Unset: the canvas shows the screen 1:1.
  std::optional<RectF> view;
  Color background = kBlack;

  template <class T, class... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    adopt(std::move(c));
    return ref;
  }
  void remove(Component& c) { c.removed_ = true; }

  // Canvas point to screen coordinates through the view.
  void canvas_to_screen(float cx, float cy, float& x, float& y) const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  void adopt(std::unique_ptr<Component> c);
  void start();
  void end();
  void purge_removed();
  template <class F>
  void each(F&& f);

  int id_;
  float width_, height_;
  bool running_ = false;
  uint64_t next_serial_ = 0;
  std::vector<std::unique_ptr<Component>> components_;
};

class Engine {
 public:
  using ScreenFactory = std::function<std::unique_ptr<Screen>(int id)>;
  using OverlayDrawer = std::function<void(Canvas&)>;

  Engine(ScreenFactory factory, Canvas& canvas) : factory_(std::move(factory)), canvas_(canvas) {}
  ~Engine();

  // Builds and starts the first screen.
  void start(int screen_id);
  // Runs one frame with the input events that arrived since the last one.
  void frame(const std::vector<InputEvent>& input);
  // Asks for a change of screen at the end of the current frame; a later request in the same
  // frame replaces an earlier one.
  void go_to(int screen_id) { pending_screen_ = screen_id; }
  bool change_pending() const { return pending_screen_.has_value(); }

  ReplyQueue& replies() { return replies_; }
  Screen& screen() { return *screen_; }
  // Touches pressed on the running screen (carried touches are not among them).
  const std::vector<Touch>& touches() const { return touches_; }
  uint64_t frame_count() const { return frames_; }

  static constexpr int kNeverDue = INT_MAX;
  // Frames from now until the running screen needs one, whatever it draws: 1 when it needs the
  // next (a touch held, a reply waiting, a change of screen pending, a component that wants
  // frames), else the frames left on its nearest timer; kNeverDue when nothing is due.
  int frames_until_due() const;
  // Frames that passed without being run (the host slept through them): every running timer
  // counts down by `frames`, never to below one frame left (frames_until_due() - 1 at most is
  // meant), so each still fires in a frame of its own.
  void skip_frames(int frames);

  // Whether a component of the running screen acts on a click at this canvas point (its
  // pointer_area holds the point seen through the screen's view).
  bool clickable_at(float canvas_x, float canvas_y) const;
  // Draws the running screen's components into `canvas` as phase 5 does (background first),
  // leaving out those for which `include` is false; no hooks. Used to picture the screen without
  // what is drawn over it; handlers that animate in on_draw advance once more.
  void draw_components(Canvas& canvas, const std::function<bool(const Component&)>& include);

  // Hooks of the app: how the frame is drawn around the components.
  std::function<void(Screen&)> before_draw;  // e.g. select the canvas and set the view
  OverlayDrawer after_draw;                  // drawn over every screen, in canvas units
  // Input taken by a modal overlay (a dialog) instead of the screen; return true to consume.
  std::function<bool(const InputEvent&)> input_filter;
  // True while that overlay is open: touches still held from before it opened are dropped (the
  // components they are over get on_leave, none gets a release; carried touches go too), so the
  // screen under a dialog sees no touch at all.
  std::function<bool()> modal_open;

 private:
  void apply_input(const InputEvent& e);
  // Input that arrives once a change of screen is pending: only the touch lists change.
  void apply_input_while_leaving(const InputEvent& e);
  void forget_touch(int id);
  void drop_touches();
  void track_held();
  void switch_screen();
  Touch* find_touch(int id);

  ScreenFactory factory_;
  Canvas& canvas_;
  std::unique_ptr<Screen> screen_;
  std::optional<int> pending_screen_;
  std::vector<Touch> touches_;
  std::vector<Touch> carried_;  // down since before the running screen started
  std::vector<int> pressed_now_;  // fingers that went down on this screen during this frame
  std::vector<Touch> brief_;      // pressed and released during this frame, at the release
  // per touch id: serials of the components it is over
  std::vector<std::pair<int, std::vector<uint64_t>>> hover_;
  ReplyQueue replies_;
  uint64_t frames_ = 0;
};

}  // namespace resumaro
