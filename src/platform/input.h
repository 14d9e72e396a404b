// Input seam: touch points in canvas units, keys and typed text, as the platform delivers them.
//
// An implementation guarantees: every Down is followed by Moves and exactly one Up for the same
// finger; finger ids are small numbers stable from Down to Up (the mouse's left button is finger
// 0); positions are canvas units (0-720 x 0-1280, possibly outside in the letterbox);
// raw positions are device pixels. Key events carry only the keys listed in KeyCode; a held key's
// repeats arrive with `repeat` set (most handlers ignore them; a text editor takes them). Text
// events carry committed UTF-8 text (typing, an IME commit, a paste); Composition events carry
// the IME's text still being composed (empty when composition ends), with the cursor inside it.
#pragma once

#include <string>

namespace resumaro {

enum class KeyCode {
  None,
  Enter,
  Escape,
  Tab,
  Backspace,
  Delete,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  // letters and digits that take part in shortcuts (Ctrl+A, Ctrl+E, Ctrl+S, Ctrl+O, Ctrl+V,
  // Ctrl+1 ... Ctrl+5)
  A,
  E,
  S,
  O,
  V,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  F11,
};

struct InputEvent {
  enum class Kind { Down, Move, Up, Wheel, Key, Text, Composition } kind = Kind::Down;
  int finger = 0;
  float x = 0, y = 0;          // canvas units
  float raw_x = 0, raw_y = 0;  // device pixels
  float wheel = 0;             // Wheel: notches, positive away from the user
  bool ctrl = false;           // Ctrl held (desktop: Ctrl+drag zooms like a pinch; shortcuts)
  bool shift = false;          // Shift held (Key)
  bool repeat = false;         // Key: a repeat of a held key
  KeyCode key = KeyCode::None;  // Key: which key went down
  std::string text;            // Text: committed UTF-8; Composition: the text being composed
  int cursor = 0;              // Composition: cursor position in code points within `text`
};

}  // namespace resumaro
