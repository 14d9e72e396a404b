// The X clipboard reader against a private X server (Xvfb) and a clipboard owner of the test's
// own that sends a long text in parts, as some desktop owners do beyond 4000 bytes.
// gtest first: Xlib's macros (None, Bool) would clash with its names.
#include <gtest/gtest.h>
// clang-format off
#include <X11/Xatom.h>
#include <X11/Xlib.h>
// clang-format on
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "platform/desktop/x11_clipboard.h"
#include "private_x_server.h"

namespace resumaro::testing {
namespace {

PrivateXServer& server() {
  static PrivateXServer s;
  return s;
}

// Owns CLIPBOARD on a connection of its own and serves `text` as UTF8_STRING: whole when it is
// at most `part` bytes, else in parts of `part` bytes (INCR). A silent owner never answers.
class Owner {
 public:
  Owner(std::string text, size_t part, bool silent = false)
      : text_(std::move(text)), part_(part), silent_(silent) {
    for (int tries = 0; tries < 50 && !d_; ++tries) {
      if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      d_ = XOpenDisplay(server().name().c_str());
    }
    if (!d_) return;
    w_ = XCreateSimpleWindow(d_, DefaultRootWindow(d_), 0, 0, 1, 1, 0, 0, 0);
    clipboard_ = XInternAtom(d_, "CLIPBOARD", False);
    utf8_ = XInternAtom(d_, "UTF8_STRING", False);
    incr_ = XInternAtom(d_, "INCR", False);
    // Asked again for a while: the server may still be taking down the last case's owner (its
    // connection closed, its selection not yet let go) on a busy machine.
    for (int tries = 0; tries < 100 && !owned_; ++tries) {
      if (tries > 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      XSetSelectionOwner(d_, clipboard_, w_, CurrentTime);
      XSync(d_, False);
      owned_ = XGetSelectionOwner(d_, clipboard_) == w_;
    }
    // From here on only the thread uses the connection.
    thread_ = std::thread([this] { serve(); });
  }
  ~Owner() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (d_) XCloseDisplay(d_);
  }
  bool ok() const { return owned_; }

 private:
  void notify(const XSelectionRequestEvent& r, Atom property) {
    XEvent n{};
    n.xselection.type = SelectionNotify;
    n.xselection.requestor = r.requestor;
    n.xselection.selection = r.selection;
    n.xselection.target = r.target;
    n.xselection.property = property;
    n.xselection.time = r.time;
    XSendEvent(d_, r.requestor, False, 0, &n);
  }
  void serve() {
    Window requestor = None;
    Atom property = None;
    size_t sent = 0;
    bool sending = false;
    while (!stop_) {
      if (XPending(d_) == 0) {
        pollfd p{ConnectionNumber(d_), POLLIN, 0};
        poll(&p, 1, 20);
        continue;
      }
      XEvent ev;
      XNextEvent(d_, &ev);
      if (ev.type == SelectionRequest && !silent_) {
        const XSelectionRequestEvent& r = ev.xselectionrequest;
        if (r.target != utf8_) {
          notify(r, None);
        } else if (text_.size() <= part_) {
          XChangeProperty(d_, r.requestor, r.property, utf8_, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(text_.data()), int(text_.size()));
          notify(r, r.property);
        } else {
          requestor = r.requestor;
          property = r.property;
          XSelectInput(d_, requestor, PropertyChangeMask);
          long size = long(text_.size());
          XChangeProperty(d_, requestor, property, incr_, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&size), 1);
          notify(r, property);
          sending = true;
          sent = 0;
        }
        XFlush(d_);
      } else if (ev.type == PropertyNotify && sending && ev.xproperty.window == requestor &&
                 ev.xproperty.atom == property && ev.xproperty.state == PropertyDelete) {
        // The requestor took the last value: the next part, or an empty one at the end.
        size_t n = std::min(part_, text_.size() - sent);
        XChangeProperty(d_, requestor, property, utf8_, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text_.data() + sent), int(n));
        sent += n;
        if (n == 0) sending = false;
        XFlush(d_);
      }
    }
  }

  std::string text_;
  size_t part_;
  bool silent_;
  bool owned_ = false;
  Display* d_ = nullptr;
  Window w_ = None;
  Atom clipboard_ = None, utf8_ = None, incr_ = None;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class X11Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server().name().empty()) GTEST_SKIP() << "no Xvfb to run a private X server";
  }
  std::optional<std::string> read(size_t max_bytes = 1 << 20, int timeout_ms = 1000) {
    return read_x11_clipboard(server().name().c_str(), max_bytes, timeout_ms);
  }
};

std::string long_text(size_t bytes) {
  std::string s;
  for (int i = 0; s.size() < bytes; ++i) s += "Zoë Ørsted " + std::to_string(i) + ". ";
  s.resize(bytes);
  return s;
}

TEST_F(X11Clipboard, TakesATextSentWholeOrInParts) {
  struct Case {
    const char* name;
    std::string text;
    size_t part;
    size_t max_bytes;
    std::string expected;
  };
  const std::string big = long_text(30000);
  const Case cases[] = {
      {"a short text, whole", "Zoë Ørsted", 4000, 1 << 20, "Zoë Ørsted"},
      {"30 KB in parts of 4000 bytes", big, 4000, 1 << 20, big},
      {"30 KB whole", big, 1 << 20, 1 << 20, big},
      {"30 KB in parts, kept to the first 5000 bytes", big, 4000, 5000, big.substr(0, 5000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Owner owner(c.text, c.part);
    ASSERT_TRUE(owner.ok());
    std::optional<std::string> got = read(c.max_bytes);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->size(), c.expected.size());
    EXPECT_EQ(*got, c.expected);
  }
}

TEST_F(X11Clipboard, GivesNothingWithoutAnOwnerAServerOrAnAnswer) {
  EXPECT_FALSE(read());  // nobody owns the clipboard (the last owner has gone)
  EXPECT_FALSE(read_x11_clipboard(":no-such-display", 1 << 20, 1000));
  Owner silent("never sent", 4000, true);
  ASSERT_TRUE(silent.ok());
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(read(1 << 20, 200));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The frame loop's side: a read started once answers once, through take(), a little later.
TEST_F(X11Clipboard, AReadOffTheFrameLoopAnswersOnce) {
  Owner owner(long_text(30000), 4000);
  ASSERT_TRUE(owner.ok());
  X11ClipboardRead r(server().name());
  r.start();
  r.start();  // one read under way answers for both
  std::optional<std::string> got;
  for (int i = 0; i < 500 && !got; ++i) {
    got = r.take();
    if (!got) std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), 30000u);
  EXPECT_FALSE(r.take());
  EXPECT_FALSE(r.reading());
}

}  // namespace
}  // namespace resumaro::testing
