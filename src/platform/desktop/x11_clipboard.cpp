#include "platform/desktop/x11_clipboard.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <memory>
#include <optional>

#include "platform/frame_wake.h"

namespace resumaro {

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }  // its window goes with it
};

// Waits for the next event for which `match` is true; false after `timeout_ms` without one.
template <class Match>
bool wait_for_event(Display* d, int timeout_ms, Match match, XEvent& ev) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    while (XPending(d) > 0) {
      XNextEvent(d, &ev);
      if (match(ev)) return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    if (poll(&p, 1, int(left.count())) < 0) return false;
  }
}

// Takes (reads and deletes) the property; its type, and its bytes appended to `out` up to `cap`.
Atom take_property(Display* d, Window w, Atom property, std::string& out, size_t cap) {
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                         &items, &after, &data) != Success)
    return None;
  if (data && format == 8 && out.size() < cap)
    out.append(reinterpret_cast<const char*>(data), std::min<size_t>(items, cap - out.size()));
  if (data) XFree(data);
  return type;
}

}  // namespace

std::optional<std::string> read_x11_clipboard(const char* display, size_t max_bytes,
                                              int timeout_ms) {
  std::unique_ptr<Display, DisplayCloser> owned(XOpenDisplay(display));
  Display* d = owned.get();
  if (!d) return std::nullopt;
  Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
  Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom incr = XInternAtom(d, "INCR", False);
  Atom property = XInternAtom(d, "RESUMARO_PASTE", False);
  if (XGetSelectionOwner(d, clipboard) == None) return std::nullopt;
  Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  // Before anything is asked: the parts of an incremental transfer are told by property changes.
  XSelectInput(d, w, PropertyChangeMask);
  XConvertSelection(d, clipboard, utf8, property, w, CurrentTime);
  XFlush(d);

  XEvent ev;
  auto answered = [&](const XEvent& e) {
    return e.type == SelectionNotify && e.xselection.requestor == w;
  };
  if (!wait_for_event(d, timeout_ms, answered, ev) || ev.xselection.property == None)
    return std::nullopt;
  std::string text;
  if (take_property(d, w, property, text, max_bytes) != incr) return text;

  // Incremental: deleting the INCR property asked for the first part; each part comes as a new
  // value of the property, and deleting it asks for the next. An empty part ends the text.
  text.clear();
  auto new_part = [&](const XEvent& e) {
    return e.type == PropertyNotify && e.xproperty.window == w && e.xproperty.atom == property &&
           e.xproperty.state == PropertyNewValue;
  };
  for (;;) {
    if (!wait_for_event(d, timeout_ms, new_part, ev)) return std::nullopt;
    std::string part;
    take_property(d, w, property, part, SIZE_MAX);
    XFlush(d);
    if (part.empty()) return text;
    if (text.size() < max_bytes) text.append(part, 0, std::min(part.size(), max_bytes - text.size()));
  }
}

X11ClipboardRead::~X11ClipboardRead() {
  if (read_.valid()) read_.wait();
}

void X11ClipboardRead::start() {
  if (read_.valid()) return;
  read_ = std::async(std::launch::async, [display = display_] {
    std::optional<std::string> text =
        read_x11_clipboard(display.empty() ? nullptr : display.c_str(), kMaxBytes, kTimeoutMs);
    wake_frame_loop();  // the paste is there for the next frame
    return text;
  });
}

std::optional<std::string> X11ClipboardRead::take() {
  if (!read_.valid() ||
      read_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return std::nullopt;
  return read_.get();
}

}  // namespace resumaro
