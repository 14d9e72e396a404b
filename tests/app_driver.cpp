/*
 * Runs the app frame by frame for tests, feeding it scripted input. Touches, keys and text are
 * only queued; the next run() hands them all to its first frame, in the order they were queued.
 * The helpers that wait for a screen or a slide are loops over run() with a frame limit, so a
 * stuck app ends a test instead of hanging it.
 */
#include "app_driver.h"

#include <cstdlib>
#include <random>

namespace resumaro::testing {

// Built on the first call and kept until the process ends. A failed start aborts, since no driver
// can work without the host.
Host& shared_host() {
  static std::unique_ptr<Host> host = [] {
    HostOptions options;
    options.headless = true;
    std::string error;
    auto h = create_sdl_host(options, error);
    if (!h) {
      std::fprintf(stderr, "cannot start the headless host: %s\n", error.c_str());
      std::abort();
    }
    return h;
  }();
  return *host;
}

TempDir::TempDir() {
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  for (int i = 0; i < 100; ++i) {
    auto p = base / ("resumaro-test-" + std::to_string(rd()));
    // False means the name is already taken, so another random one is tried; other errors throw.
    if (std::filesystem::create_directory(p)) {
      path_ = p.string() + "/";
      return;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
  // The error code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

AppDriver::AppDriver(int frame_rate, std::string storage_dir, WriteFaultHook write_hook)
    : frame_rate_(frame_rate) {
  // Only a folder made here is removed with the driver; a folder passed in stays, so a later
  // driver can start on the same files.
  if (storage_dir.empty()) {
    own_dir_ = std::make_unique<TempDir>();
    storage_dir = own_dir_->path();
  }
  storage_dir_ = storage_dir;
  AppConfig config;
  config.frame_rate = frame_rate;
  config.storage_dir = storage_dir_;
  shared_storage_.base = storage_dir_;
  app_ = std::make_unique<App>(config, shared_host().graphics(), audio_, device_, picker_,
                               shared_storage_, std::move(write_hook));
  app_->start();
  // The flag still has its default, true, at this point: a test can turn it off only after
  // construction, so writes queued by start() are waited for in any case.
  if (finish_writes_each_frame) app_->finish_writes();
}

void AppDriver::run(int frames) {
  for (int i = 0; i < frames; ++i) {
    std::vector<InputEvent> input = std::move(queued_);
    // A moved-from vector has unspecified contents; clearing it ensures that later frames get no
    // old input.
    queued_.clear();
    app_->frame(input);
    if (finish_writes_each_frame) app_->finish_writes();
  }
}

bool AppDriver::run_until(ScreenId id, int limit) {
  // The screen is tested before each frame, so no frame runs here if it is already `id`.
  for (int i = 0; i < limit && screen() != id; ++i) run();
  if (screen() != id) return false;
  settle();
  return true;
}

void AppDriver::settle() {
  for (int i = 0; i < 100 && app_->sliding_in(); ++i) run();
}

void AppDriver::to_home() {
  // A failed ASSERT returns from this function only; the calling test goes on.
  ASSERT_TRUE(run_until(ScreenId::resumaro));
  tap(360, 640);
  ASSERT_TRUE(run_until(ScreenId::Rm_MainMenu));
}

namespace {
InputEvent touch_event(InputEvent::Kind kind, float x, float y, int finger) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.x = x;
  e.y = y;
  e.raw_x = x;
  e.raw_y = y;
  return e;
}
}  // namespace

void AppDriver::press(float x, float y, int finger) {
  queued_.push_back(touch_event(InputEvent::Kind::Down, x, y, finger));
  queued_.back().ctrl = ctrl_;
}
void AppDriver::move(float x, float y, int finger) {
  queued_.push_back(touch_event(InputEvent::Kind::Move, x, y, finger));
  queued_.back().ctrl = ctrl_;
}
void AppDriver::release(float x, float y, int finger) {
  queued_.push_back(touch_event(InputEvent::Kind::Up, x, y, finger));
  queued_.back().ctrl = ctrl_;
}
void AppDriver::wheel(float notches, float x, float y) {
  InputEvent e = touch_event(InputEvent::Kind::Wheel, x, y, 0);
  e.wheel = notches;
  e.ctrl = ctrl_;
  queued_.push_back(e);
}
// The parameter hides the method's name, hence this->.
void AppDriver::key(KeyCode key) { this->key(key, false); }
void AppDriver::key(KeyCode key, bool ctrl, bool shift, bool repeat) {
  InputEvent e;
  e.kind = InputEvent::Kind::Key;
  e.key = key;
  e.ctrl = ctrl;
  e.shift = shift;
  e.repeat = repeat;
  queued_.push_back(e);
}
void AppDriver::type_text(std::string utf8) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = std::move(utf8);
  queued_.push_back(std::move(e));
}
void AppDriver::compose(std::string utf8, int cursor) {
  InputEvent e;
  e.kind = InputEvent::Kind::Composition;
  e.text = std::move(utf8);
  e.cursor = cursor;
  queued_.push_back(std::move(e));
}
// Takes two frames, so the app handles the press in one and the release in the next.
void AppDriver::tap(float x, float y, int finger) {
  press(x, y, finger);
  run();
  release(x, y, finger);
  run();
}

std::array<uint8_t, 4> AppDriver::pixel(int x, int y) {
  Bitmap b = gfx().capture_last_frame(RectI{x, y, 1, 1});
  return {b.rgba[0], b.rgba[1], b.rgba[2], b.rgba[3]};
}

}  // namespace resumaro::testing
