// The desktop clipboard's text read straight from the X server, off the frame loop.
//
// SDL's own reader takes only a text that the clipboard's owner hands over in one piece: an
// owner that sends a large text in parts (X's incremental transfer, which some owners use for
// anything over 4000 bytes) gives it an empty text, and it waits for the owner on the calling
// thread, for up to a second. This reader takes the text whole or in parts, on a thread of its
// own, over a connection of its own to the X server (Xlib is safe so: one connection, one thread).
#pragma once

#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <utility>

namespace resumaro {

// The CLIPBOARD selection's text as UTF-8 (the owner's UTF8_STRING form), at most `max_bytes` of
// it (the rest is read and dropped, so the owner finishes its transfer). std::nullopt when the X
// server cannot be reached (`display`: its name, or null for $DISPLAY), nobody owns the
// clipboard, the owner has no text, or it stops answering for `timeout_ms` at any step.
// Blocks the calling thread until then.
std::optional<std::string> read_x11_clipboard(const char* display, size_t max_bytes,
                                              int timeout_ms);

// One clipboard read at a time, on a thread of its own; the frame loop starts it and collects
// its text a few frames later.
class X11ClipboardRead {
 public:
  static constexpr size_t kMaxBytes = 1 << 20;  // far more than any field takes
  static constexpr int kTimeoutMs = 1000;

  // Reads the clipboard of the X server named `display` (empty: $DISPLAY's).
  explicit X11ClipboardRead(std::string display = {}) : display_(std::move(display)) {}
  X11ClipboardRead(const X11ClipboardRead&) = delete;
  X11ClipboardRead& operator=(const X11ClipboardRead&) = delete;
  ~X11ClipboardRead();  // waits for a read under way (bounded by its timeouts)

  // Starts a read, unless one is under way (that one answers for both).
  void start();
  // The text of a finished read, once; std::nullopt while none has finished (or it found none).
  std::optional<std::string> take();
  bool reading() const { return read_.valid(); }

 private:
  std::string display_;
  std::future<std::optional<std::string>> read_;
};

}  // namespace resumaro
