// The SDL host's keys and text: real SDL events pushed through the headless host's poll().
#include <SDL.h>
#include <gtest/gtest.h>

#include "app_driver.h"

namespace resumaro::testing {
namespace {

// Pushes hand-made SDL events into SDL's queue and checks what the host's poll() turns them into.
// The host is shared between tests, so SetUp and TearDown empty the queue to keep one test's
// events out of the next. Typing is switched on for each test and off after it, because text input
// and the clipboard depend on it. A test pushes its events with push_key and push_text, then calls
// poll() once and compares the whole list, so a surplus event fails as well as a missing one.
class HostInput : public ::testing::Test {
 protected:
  void SetUp() override {
    drain();
    shared_host().device().start_text_entry(RectI{110, 250, 500, 72});
  }
  void TearDown() override {
    shared_host().device().stop_text_entry();
    drain();
  }
  static void drain() {
    std::vector<InputEvent> ignored;
    shared_host().poll(ignored);
  }
  // The key, text and composition events that poll() makes of the pushed events.
  static std::vector<InputEvent> poll() {
    // Other kinds of event, which the system may add by itself, are left out so that the tests can
    // check exact counts.
    std::vector<InputEvent> all, out;
    shared_host().poll(all);
    for (InputEvent& e : all)
      if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Text ||
          e.kind == InputEvent::Kind::Composition)
        out.push_back(std::move(e));
    return out;
  }
  // mod is what the event claims about modifiers; no modifier is really held down. The release has
  // to be pushed separately.
  static void push_key(Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod,
                       bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative
    // number on error, so comparing with 1 catches both failures.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  static void push_text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The event holds its text in a small fixed array and SDL_strlcpy cuts what is too long, so
    // this helper is for short texts.
    SDL_strlcpy(e.text.text, text, sizeof e.text.text);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
};

TEST_F(HostInput, MapsEveryKeyWithItsModifiersAndRepeats) {
  // Both the key's symbol and its position are given, because the two can disagree: on some
  // layouts the key at position 1 types an ampersand and still has to count as Digit1.
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode code;
    Uint16 mod;
    bool repeat;
    KeyCode key;  // None: no event
  } cases[] = {
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, false, KeyCode::Enter},
      {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, false, KeyCode::Enter},
      {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, true, KeyCode::Enter},
      {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, false, KeyCode::Escape},
      {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, false, KeyCode::Tab},
      {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, true, KeyCode::Backspace},
      {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, false, KeyCode::Delete},
      {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RSHIFT, false, KeyCode::Left},
      {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, false, KeyCode::Right},
      {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, false, KeyCode::Up},
      {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, false, KeyCode::Down},
      {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, false, KeyCode::Home},
      {SDLK_END, SDL_SCANCODE_END, KMOD_NONE, false, KeyCode::End},
      {SDLK_s, SDL_SCANCODE_S, KMOD_LCTRL, false, KeyCode::S},
      {SDLK_o, SDL_SCANCODE_O, KMOD_RCTRL, false, KeyCode::O},
      {SDLK_v, SDL_SCANCODE_V, KMOD_NONE, false, KeyCode::V},
      {SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, false, KeyCode::Digit1},
      {SDLK_2, SDL_SCANCODE_2, KMOD_NONE, false, KeyCode::Digit2},
      {SDLK_3, SDL_SCANCODE_3, KMOD_NONE, false, KeyCode::Digit3},
      {SDLK_4, SDL_SCANCODE_4, KMOD_NONE, false, KeyCode::Digit4},
      {SDLK_5, SDL_SCANCODE_5, KMOD_NONE, false, KeyCode::Digit5},
      // A layout whose main row types symbols unshifted: the key's position counts.
      {SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LCTRL, false, KeyCode::Digit1},
      {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, false, KeyCode::F11},
      {SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, false, KeyCode::A},
      {SDLK_b, SDL_SCANCODE_B, KMOD_NONE, false, KeyCode::None},
      {SDLK_6, SDL_SCANCODE_6, KMOD_NONE, false, KeyCode::None},
      {SDLK_KP_1, SDL_SCANCODE_KP_1, KMOD_NONE, false, KeyCode::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.sym));
    push_key(SDL_KEYDOWN, c.sym, c.code, c.mod, c.repeat);
    // Pushed before polling, so the single event expected below also proves that the release adds
    // none.
    push_key(SDL_KEYUP, c.sym, c.code, KMOD_NONE);
    std::vector<InputEvent> got = poll();
    if (c.key == KeyCode::None) {
      EXPECT_TRUE(got.empty());
      continue;
    }
    ASSERT_EQ(got.size(), 1u);  // nothing for the key going up
    EXPECT_EQ(got[0].kind, InputEvent::Kind::Key);
    EXPECT_EQ(got[0].key, c.key);
    // KMOD_CTRL and KMOD_SHIFT cover the left and the right key, so either side sets the flag.
    EXPECT_EQ(got[0].ctrl, (c.mod & KMOD_CTRL) != 0);
    EXPECT_EQ(got[0].shift, (c.mod & KMOD_SHIFT) != 0);
    EXPECT_EQ(got[0].repeat, c.repeat);
  }
}

TEST_F(HostInput, DeliversTextAndComposition) {
  push_text("Zoë");
  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  SDL_strlcpy(edit.edit.text, "Ørs", sizeof edit.edit.text);
  edit.edit.start = 2;
  ASSERT_EQ(SDL_PushEvent(&edit), 1);
  // A long composition comes whole; the host frees its text.
  SDL_Event ext{};
  ext.type = SDL_TEXTEDITING_EXT;
  // Must be allocated by SDL, since the host releases it; a literal here would be freed as well.
  // At 41 bytes the text is too long for the fixed array of the plain editing event.
  ext.editExt.text = SDL_strdup("Łukasiewicz-Ørsted Łukasiewicz-Ørsted");
  ext.editExt.start = 5;
  ASSERT_EQ(SDL_PushEvent(&ext), 1);
  std::vector<InputEvent> got = poll();
  // One event for each one pushed, in the same order, with the cursor position passed on
  // unchanged.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, InputEvent::Kind::Text);
  EXPECT_EQ(got[0].text, "Zoë");
  EXPECT_EQ(got[1].kind, InputEvent::Kind::Composition);
  EXPECT_EQ(got[1].text, "Ørs");
  EXPECT_EQ(got[1].cursor, 2);
  EXPECT_EQ(got[2].kind, InputEvent::Kind::Composition);
  EXPECT_EQ(got[2].text, "Łukasiewicz-Ørsted Łukasiewicz-Ørsted");
  EXPECT_EQ(got[2].cursor, 5);
}

TEST_F(HostInput, CtrlVPastesTheClipboardAsOneLineAndCtrlLettersTypeNothing) {
  // Ends the test as skipped where the clipboard cannot be used, instead of failing for the
  // machine's sake.
  if (SDL_SetClipboardText("Zoë\r\nØrsted\tA") != 0 || !SDL_HasClipboardText())
    GTEST_SKIP() << "this video driver has no clipboard: " << SDL_GetError();
  push_key(SDL_KEYDOWN, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  push_key(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
  push_text("v");  // what some systems type for the letter pressed with Ctrl
  push_key(SDL_KEYUP, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
  push_key(SDL_KEYUP, SDLK_LCTRL, SDL_SCANCODE_LCTRL, KMOD_NONE);
  push_text("a");
  std::vector<InputEvent> got = poll();
  // Six events go in and three come out: the V key, the pasted text and the "a". The Ctrl key
  // itself gives no event, and the "v" is dropped because Ctrl was down; the "a" passes since Ctrl
  // is up again.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].kind, InputEvent::Kind::Key);
  EXPECT_EQ(got[0].key, KeyCode::V);
  EXPECT_TRUE(got[0].ctrl);
  EXPECT_EQ(got[1].kind, InputEvent::Kind::Text);
  // \r\n becomes a single space and the tab another, so a paste stays on one line.
  EXPECT_EQ(got[1].text, "Zoë Ørsted A");
  EXPECT_EQ(got[2].text, "a");

  // With typing off the clipboard is not read: Ctrl+V is only a key.
  shared_host().device().stop_text_entry();
  push_key(SDL_KEYDOWN, SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL);
  got = poll();
  // The same key with typing on gave two events, the key and the pasted text.
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, InputEvent::Kind::Key);
}

TEST_F(HostInput, TextInputIsOnOnlyWhileAskedFor) {
  // SetUp has already called start_text_entry, so SDL must report text input as active here.
  EXPECT_TRUE(SDL_IsTextInputActive());
  shared_host().device().stop_text_entry();
  EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
}  // namespace resumaro::testing
