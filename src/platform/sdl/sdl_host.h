// The app's host on SDL2: the window (or, headless, an off-screen surface), the graphics, audio
// and device services, input collection and frame pacing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/graphics_service.h"
#include "platform/input.h"
#include "platform/photo_picker.h"
#include "platform/reply.h"
#include "platform/services.h"
#include "platform/window_memory.h"

namespace resumaro {

struct HostOptions {
  bool headless = false;  // no window: SDL's dummy drivers and the software renderer
  int frame_rate = 60;
  std::string asset_dir;  // empty: default_asset_dir()
  // Where the window's size is read at start and written back when the host ends; null: not
  // remembered (tests, which must not touch the user's folder). Outlives the host.
  WindowMemory* window_memory = nullptr;
};

class Host {
 public:
  virtual ~Host() = default;
  virtual Graphics& graphics() = 0;
  virtual Audio& audio() = 0;
  virtual DeviceServices& device() = 0;
  // The photo picker: the desktop file chooser; pictures dropped on the window arrive through it.
  virtual PhotoPicker& picker() = 0;
  // Replies of the window itself, moved into `into`: CV documents dropped on it (dropped pictures
  // go to picker() as picks). Called on the frame loop once per frame.
  virtual void collect_replies(ReplyQueue& into) = 0;
  // Appends the input that arrived since the last call; false once the system ends the app (a
  // phone closing it). Closing the window is not such an end: see take_close_request().
  virtual bool poll(std::vector<InputEvent>& out) = 0;
  // Whether the person asked to close the window (its close button, the window manager) since
  // the last call: the app decides (App::request_close).
  virtual bool take_close_request() = 0;
  // Shows the canvas, letterboxed into the window.
  virtual void present() = 0;
  // Sleeps until the next frame is due. `frames_until_due`: frames from now until the app needs
  // one whatever it draws (App::frames_until_due; INT_MAX: nothing due). While the screen
  // stands still the host may sleep longer, until input, a wake (platform/frame_wake.h) or
  // that many frames less one; it returns the frames it slept through (0 for none).
  virtual int wait_for_next_frame(int frames_until_due) = 0;
  // Private storage folder (ends with '/'), created if missing; empty if none can be had.
  virtual std::string storage_dir() = 0;
  // Where the mouse pointer is, in canvas units; false when it is not over the window.
  virtual bool pointer(float& x, float& y) = 0;
  // The pointer as a hand (over something that acts on a click) or the usual arrow.
  virtual void show_hand(bool hand) = 0;
};

// Null and a one-line `error` on failure (no display, missing asset naming the file, ...).
std::unique_ptr<Host> create_sdl_host(const HostOptions& options, std::string& error);

// The app's private storage folder (ends with '/'), created if missing, as Host::storage_dir
// gives it; usable before any host exists. Empty, with `error` saying why, when there is none
// (on desktop: neither XDG_DATA_HOME nor HOME is set, or the folder cannot be made).
std::string private_storage_dir(std::string& error);

// For tests of a windowed host on SDL's dummy video driver: resize its window (points), and queue
// a left-button event at a window point as the system would deliver it. False for a host without
// a window.
bool resize_window_for_test(Host& host, int w, int h);
bool push_mouse_button_for_test(Host& host, bool down, int x, int y);
// Queues the window's close as the window manager's close button delivers it.
bool push_window_close_for_test(Host& host);
// The drawable's size in pixels and the letterbox the canvas is shown in, as the host computes
// them for presenting; false for a host without a window.
bool presented_area_for_test(Host& host, int& pixels_w, int& pixels_h, int& x, int& y, int& w,
                             int& h);
// The window's pixels as last presented (RGBA); empty for a host without a window.
Bitmap read_window_for_test(Host& host);

}  // namespace resumaro
