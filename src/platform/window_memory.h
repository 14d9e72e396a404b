// The desktop window's size, remembered between runs. The host reads it once, when it opens its
// window, and writes it once, when it ends; where it is kept is the caller's (the app keeps it in
// its settings file).
#pragma once

#include <optional>

namespace resumaro {

struct WindowSettings {
  int width = 0, height = 0;  // the window's size when last not maximised, in points
  bool maximized = false;
};

class WindowMemory {
 public:
  virtual ~WindowMemory() = default;
  // nullopt when nothing usable is remembered.
  virtual std::optional<WindowSettings> read() = 0;
  virtual void write(const WindowSettings& settings) = 0;
};

}  // namespace resumaro
