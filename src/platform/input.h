// Input seam: touch points in canvas units, as the platform delivers them.
//
// An implementation guarantees: every Down is followed by Moves and exactly one Up for the same
// finger; finger ids are small numbers stable from Down to Up (the mouse's left button is finger
// 0); positions are canvas units (0-720 x 0-1280, possibly outside in the letterbox);
// raw positions are device pixels. Key events carry only the keys the app reacts to (desktop:
// Enter and Escape answer the app's dialogs); key repeats are not delivered.
#pragma once

namespace resumaro {

enum class KeyCode { None, Enter, Escape };

struct InputEvent {
  enum class Kind { Down, Move, Up, Wheel, Key } kind = Kind::Down;
  int finger = 0;
  float x = 0, y = 0;          // canvas units
  float raw_x = 0, raw_y = 0;  // device pixels
  float wheel = 0;             // Wheel: notches, positive away from the user
  bool ctrl = false;           // Ctrl held (desktop: Ctrl+drag zooms like a pinch)
  KeyCode key = KeyCode::None;  // Key: which key went down
};

}  // namespace resumaro
