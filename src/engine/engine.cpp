/*
 * Runs one screen at a time as a list of components and turns input into callbacks on them, frame
 * by frame. A frame applies the events, works out which components each held finger is over,
 * delivers replies, steps, draws and counts timers down; only then are removed components freed
 * and a pending screen change made. touches_ holds fingers pressed on the current screen, while
 * carried_ holds those whose press it never saw and which bring it only a release. hover_
 * remembers components by serial number, not by pointer. start() must come before the first
 * frame(), which uses screen_ unchecked.
 */
#include "engine/engine.h"

#include <algorithm>

namespace resumaro {

// ---- Screen ----

Screen::~Screen() { end(); }

void Screen::adopt(std::unique_ptr<Component> c) {
  c->screen = this;
  c->serial_ = next_serial_++;
  components_.push_back(std::move(c));
  if (running_) components_.back()->on_create();
}

template <class F>
void Screen::each(F&& f) {
  // Index loop: handlers may add components, which then join from the next phase on.
  size_t n = components_.size();
  // The reference given to f survives a reallocation of the vector, because each component sits
  // behind its own unique_ptr. removed_ is tested just before each call, so a component removed by
  // an earlier handler is already skipped.
  for (size_t i = 0; i < n && i < components_.size(); ++i)
    if (!components_[i]->removed_) f(*components_[i]);
}

void Screen::start() {
  // Components that another one adds from its on_create are created by adopt(), once.
  size_t n = components_.size();
  // Set before the loop: adopt() calls on_create only while running_ is true and the loop stops at
  // n, so otherwise a component added during the loop would never be created.
  running_ = true;
  for (size_t i = 0; i < n; ++i) components_[i]->on_create();
}

// May be called repeatedly: the engine ends a screen explicitly and the destructor does so again,
// and the running_ test keeps on_destroy to one round. That round finishes before the first
// component is freed.
void Screen::end() {
  if (!running_) return;
  running_ = false;
  for (auto& c : components_) c->on_destroy();
  components_.clear();
}

// Freeing waits for this point near the end of a frame, so no loop over the components loses an
// element while it runs.
void Screen::purge_removed() {
  for (auto& c : components_)
    if (c->removed_) c->on_destroy();
  std::erase_if(components_, [](const auto& c) { return c->removed_; });
}

void Screen::canvas_to_screen(float cx, float cy, float& x, float& y) const {
  if (!view) {
    x = cx;
    y = cy;
    return;
  }
  // Scales the 720 x 1280 canvas into the view: with view x 100 and width 360, canvas x 180
  // becomes 100 + 180 * 360 / 720 = 190.
  x = view->x + cx * view->w / 720.f;
  y = view->y + cy * view->h / 1280.f;
}

// ---- Engine ----

Engine::~Engine() {
  if (screen_) screen_->end();
}

void Engine::start(int screen_id) {
  screen_ = factory_(screen_id);
  screen_->start();
}

Touch* Engine::find_touch(int id) {
  for (auto& t : touches_)
    if (t.id == id) return &t;
  return nullptr;
}

// Drops the hover record without on_leave; a lifted finger is reported through the release
// callbacks instead. A later press with the same id then starts with no components remembered.
void Engine::forget_touch(int id) {
  std::erase_if(touches_, [&](const Touch& t) { return t.id == id; });
  std::erase_if(carried_, [&](const Touch& t) { return t.id == id; });
  std::erase_if(hover_, [&](const auto& h) { return h.first == id; });
}

namespace {

bool hits(const Component& c, float x, float y) {
  auto area = c.hit_area();
  return area && area->contains(x, y);
}

Touch* find_in(std::vector<Touch>& list, int id) {
  for (auto& t : list)
    if (t.id == id) return &t;
  return nullptr;
}

// The touch as the event `e` (at screen point x, y) leaves it.
void follow(Touch& t, const InputEvent& e, float x, float y) {
  t.x = x;
  t.y = y;
  t.raw_x = e.raw_x;
  t.raw_y = e.raw_y;
  t.canvas_x = e.x;
  t.canvas_y = e.y;
  t.ctrl = e.ctrl;
}

}  // namespace

// Calls no component; it only keeps the finger lists right for switch_screen(). A new press goes
// to carried_, so neither screen gets on_press for it, and a finger lifted here is not passed on
// to the next screen.
void Engine::apply_input_while_leaving(const InputEvent& e) {
  float x, y;
  screen_->canvas_to_screen(e.x, e.y, x, y);
  switch (e.kind) {
    case InputEvent::Kind::Down:
      if (!find_touch(e.finger) && !find_in(carried_, e.finger))
        carried_.push_back(Touch{e.finger, x, y, e.raw_x, e.raw_y, x, y, e.x, e.y, e.ctrl, true});
      break;
    case InputEvent::Kind::Move:
      if (Touch* t = find_touch(e.finger)) follow(*t, e, x, y);
      if (Touch* t = find_in(carried_, e.finger)) follow(*t, e, x, y);
      break;
    case InputEvent::Kind::Up:
      forget_touch(e.finger);
      break;
    default:
      break;
  }
}

void Engine::apply_input(const InputEvent& e) {
  if (input_filter && input_filter(e)) {
    // A consumed Up still ends the touch, so the screen never sees a touch stuck down.
    if (e.kind == InputEvent::Kind::Up) forget_touch(e.finger);
    return;
  }
  if (pending_screen_) {
    apply_input_while_leaving(e);
    return;
  }
  Screen& s = *screen_;
  float x, y;
  s.canvas_to_screen(e.x, e.y, x, y);
  switch (e.kind) {
    case InputEvent::Kind::Down: {
      // A second Down for a held finger is ignored.
      if (find_touch(e.finger) || find_in(carried_, e.finger)) break;
      touches_.push_back(Touch{e.finger, x, y, e.raw_x, e.raw_y, x, y, e.x, e.y, e.ctrl, true});
      pressed_now_.push_back(e.finger);
      Touch t = touches_.back();
      s.each([&](Component& c) {
        if (hits(c, x, y)) c.on_press(t);
      });
      break;
    }
    case InputEvent::Kind::Move: {
      if (Touch* t = find_touch(e.finger)) follow(*t, e, x, y);
      if (Touch* t = find_in(carried_, e.finger)) follow(*t, e, x, y);
      break;
    }
    case InputEvent::Kind::Up: {
      if (Touch* carried = find_in(carried_, e.finger)) {
        // Pressed before this screen started: only "released anywhere" applies.
        Touch t = *carried;
        follow(t, e, x, y);
        t.down = false;
        forget_touch(e.finger);
        s.each([&](Component& c) { c.on_release_anywhere(t); });
        break;
      }
      Touch* found = find_touch(e.finger);
      if (!found) break;
      // Copied because forget_touch() erases the element that found points to.
      Touch t = *found;
      follow(t, e, x, y);
      t.down = false;
      forget_touch(e.finger);
      // A finger pressed and lifted within one frame's input is gone before track_held() runs.
      // brief_ keeps it so that frame() can still give the components under it one on_held.
      if (std::erase(pressed_now_, e.finger) > 0) brief_.push_back(t);
      s.each([&](Component& c) {
        if (hits(c, t.x, t.y)) c.on_release(t);
      });
      // A second pass, so the components under the finger finish on_release before this round
      // begins; they receive both calls.
      s.each([&](Component& c) { c.on_release_anywhere(t); });
      break;
    }
    case InputEvent::Kind::Wheel:
      s.each([&](Component& c) { c.on_wheel(e.wheel, x, y); });
      break;
    case InputEvent::Kind::Key:
      s.each([&](Component& c) { c.on_key(e); });
      break;
    case InputEvent::Kind::Text:  // typed text belongs to the text-input dialog alone
    case InputEvent::Kind::Composition:
      break;
  }
}

// Takes the fingers away from the screen while a modal is open. Components recorded as under a
// finger get on_leave but no release: the finger's later Up finds no touch and is ignored.
void Engine::drop_touches() {
  Screen& s = *screen_;
  for (const Touch& t : touches_) {
    auto it = std::find_if(hover_.begin(), hover_.end(), [&](auto& h) { return h.first == t.id; });
    if (it == hover_.end()) continue;
    s.each([&](Component& c) {
      if (std::find(it->second.begin(), it->second.end(), c.serial_) != it->second.end())
        c.on_leave(t);
    });
  }
  touches_.clear();
  carried_.clear();
  hover_.clear();
}

void Engine::track_held() {
  Screen& s = *screen_;
  // A finger that holds still stays over the same canvas point while the view moves under it:
  // its screen position follows the current view.
  for (Touch& t : touches_) s.canvas_to_screen(t.canvas_x, t.canvas_y, t.x, t.y);
  for (const Touch& t : touches_) {
    auto it = std::find_if(hover_.begin(), hover_.end(), [&](auto& h) { return h.first == t.id; });
    if (it == hover_.end()) {
      hover_.push_back({t.id, {}});
      it = hover_.end() - 1;
    }
    // The hits are collected before any callback, so a handler that moves a component does not
    // alter this round. If the finger slid from serial 3 to serial 5, the record holds {3} and now
    // holds {5}: 3 gets on_leave, then 5 gets on_enter and on_held.
    std::vector<uint64_t> now;
    s.each([&](Component& c) {
      if (hits(c, t.x, t.y)) now.push_back(c.serial_);
    });
    auto was = [&](uint64_t id) {
      return std::find(it->second.begin(), it->second.end(), id) != it->second.end();
    };
    auto is = [&](uint64_t id) { return std::find(now.begin(), now.end(), id) != now.end(); };
    s.each([&](Component& c) {
      if (was(c.serial_) && !is(c.serial_)) c.on_leave(t);
    });
    s.each([&](Component& c) {
      if (is(c.serial_) && !was(c.serial_)) c.on_enter(t);
    });
    s.each([&](Component& c) {
      if (is(c.serial_)) c.on_held(t);
    });
    it->second = std::move(now);
  }
}

void Engine::frame(const std::vector<InputEvent>& input) {
  Screen& s = *screen_;
  s.each([](Component& c) { c.started_now_.fill(false); });
  // Replies posted from here on belong to the next frame.
  std::vector<ReplyRecord> due = replies_.take();
  pressed_now_.clear();
  brief_.clear();
  for (const InputEvent& e : input) apply_input(e);
  // Asked after the input is applied, so a dialog opened by one of this frame's events already
  // takes the touches away before track_held().
  bool modal = modal_open && modal_open();
  if (modal && (!touches_.empty() || !carried_.empty())) drop_touches();
  // A quick tap that opened a dialog or requested another screen must not also act as a hold.
  if (modal || pending_screen_) brief_.clear();
  track_held();
  for (const Touch& t : brief_)
    s.each([&](Component& c) {
      if (hits(c, t.x, t.y)) c.on_held(t);
    });
  for (const ReplyRecord& r : due) s.each([&](Component& c) { c.on_reply(r); });
  s.each([](Component& c) { c.on_step(); });

  if (before_draw) before_draw(s);
  draw_components(canvas_, {});
  if (after_draw) after_draw(canvas_);

  s.each([](Component& c) {
    for (int i = 0; i < Component::kTimers; ++i) {
      int& left = c.timers_[size_t(i)];
      // A timer marked as started during this frame is not counted yet; set to 1, it fires at the
      // end of the next frame instead of this one.
      if (c.started_now_[size_t(i)]) continue;
      if (left > 0 && --left == 0) {
        // Marked idle before the call, so on_timer can set the same timer again without its new
        // value being overwritten.
        left = -1;
        c.on_timer(i);
      }
    }
  });
  s.purge_removed();
  ++frames_;
  // Must stay last: it destroys the screen that s refers to.
  if (pending_screen_) switch_screen();
}

void Engine::draw_components(Canvas& canvas,
                             const std::function<bool(const Component&)>& include) {
  Screen& s = *screen_;
  canvas.clear(s.background);
  std::vector<Component*> order;
  for (auto& c : s.components_)
    if (!c->removed_ && (!include || include(*c))) order.push_back(c.get());
  // Greater depth is drawn first, so smaller depth ends up on top. The stable sort keeps equal
  // depths in the order they were added: depths 5, 0, 5 draw as first, third, second.
  std::stable_sort(order.begin(), order.end(),
                   [](const Component* a, const Component* b) { return a->depth > b->depth; });
  for (Component* c : order) c->on_draw(canvas);
}

// The number of frames until one has work to do: 1 when something is already waiting, otherwise
// the smallest running timer, so timers at 40 and 12 give 12. Idle timers, at 0 or below, do not
// count.
int Engine::frames_until_due() const {
  if (!screen_ || pending_screen_ || !replies_.empty() || !touches_.empty() || !carried_.empty())
    return 1;
  int due = kNeverDue;
  for (const auto& c : screen_->components_) {
    if (c->removed_) continue;
    if (c->wants_frames()) return 1;
    for (int left : c->timers_)
      if (left > 0) due = std::min(due, left);
  }
  return due;
}

// Shortens running timers without firing them. With 12 left, skipping 5 leaves 7, and skipping 20
// leaves 1, so the timer still fires through the next frame().
void Engine::skip_frames(int frames) {
  if (!screen_ || frames <= 0) return;
  for (auto& c : screen_->components_)
    for (int& left : c->timers_)
      if (left > 1) left = std::max(1, left - frames);
}

// Tests pointer_area(), not the hit_area() that touch events use, and calls no handler.
bool Engine::clickable_at(float canvas_x, float canvas_y) const {
  if (!screen_) return false;
  float x, y;
  screen_->canvas_to_screen(canvas_x, canvas_y, x, y);
  for (const auto& c : screen_->components_) {
    if (c->removed_) continue;
    auto area = c->pointer_area();
    if (area && area->contains(x, y)) return true;
  }
  return false;
}

void Engine::switch_screen() {
  int id = *pending_screen_;
  // Cleared before the new screen starts, so that a change requested from its on_create is kept.
  pending_screen_.reset();
  screen_->end();
  // Fingers still down go on to the new screen, which never saw them pressed.
  carried_.insert(carried_.end(), touches_.begin(), touches_.end());
  touches_.clear();
  // No on_leave is sent, since end() has already destroyed the components recorded here.
  hover_.clear();
  screen_ = factory_(id);
  screen_->start();
  // A change requested while the new screen starts takes effect at the end of the next frame.
}

}  // namespace resumaro
