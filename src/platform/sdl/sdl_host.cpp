#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "platform/desktop/file_chooser_picker.h"
#include "platform/desktop/x11_clipboard.h"
#include "platform/file_drop.h"
#include "platform/file_system.h"
#include "platform/frame_wake.h"
#include "platform/sdl/image_library.h"
#include "platform/sdl/sdl_graphics_impl.h"
#include "platform/sdl/window_layout.h"
#include "text/utf8_text.h"

namespace resumaro {

namespace {

class SdlAudio final : public Audio {
 public:
  ~SdlAudio() override {
    for (Mix_Chunk* c : chunks_)
      if (c) Mix_FreeChunk(c);
    if (open_) Mix_CloseAudio();
  }
  bool init(const std::string& dir, std::string& error) {
    open_ = Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) == 0;
    if (!open_)
      std::fprintf(stderr, "resumaro: no sound device (%s); running silent\n", Mix_GetError());
    for (const SoundSpec& s : kSoundTable) {
      std::string path = dir + "/sounds/" + s.file;
      SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
      if (!rw) {
        error = "missing asset file " + path;
        return false;
      }
      if (open_) {
        chunks_[size_t(s.id)] = Mix_LoadWAV_RW(rw, 1);
        if (!chunks_[size_t(s.id)]) {
          error = "cannot read sound file " + path + ": " + Mix_GetError();
          return false;
        }
      } else {
        SDL_RWclose(rw);
      }
    }
    return true;
  }
  void play(SoundAsset sound) override {
    if (open_ && chunks_[size_t(sound)]) Mix_PlayChannel(-1, chunks_[size_t(sound)], 0);
  }

 private:
  bool open_ = false;
  std::array<Mix_Chunk*, size_t(SoundAsset::kCount)> chunks_{};
};

class SdlDevice final : public DeviceServices {
 public:
  void disable_power_saving() override { SDL_DisableScreenSaver(); }
  void set_system_ui_visibility(int) override {}  // desktop windows have no system bars
  bool open_url(const std::string& url) override { return SDL_OpenURL(url.c_str()) == 0; }
  void set_share_anchor(const RectI&) override {}  // the browser opens no pop-over
  void start_text_entry(const RectI& area) override {
    SDL_Rect r = to_window ? to_window(area) : SDL_Rect{area.x, area.y, area.w, area.h};
    // The rectangle first: a phone places its keyboard by it when text input starts.
    SDL_SetTextInputRect(&r);
    SDL_StartTextInput();
    typing_ = true;
  }
  void stop_text_entry() override {
    SDL_StopTextInput();
    typing_ = false;
  }
  std::vector<std::string> preferred_locales() override {
    std::vector<std::string> tags;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return tags;
    for (const SDL_Locale* l = locales; l->language; ++l) {
      std::string tag = l->language;
      if (l->country) tag.append("_").append(l->country);
      tags.push_back(std::move(tag));
    }
    SDL_free(locales);
    return tags;
  }
  bool typing() const { return typing_; }

  std::function<SDL_Rect(const RectI&)> to_window;  // canvas units to window coordinates

 private:
  bool typing_ = false;
};

// The keys the app knows. Letters follow the keyboard layout (Ctrl+V is where V is printed);
// digits are the main row's by position, since some layouts need Shift to type them.
KeyCode key_code(const SDL_Keysym& k) {
  switch (k.sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    case SDLK_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_a: return KeyCode::A;
    case SDLK_e: return KeyCode::E;
    case SDLK_s: return KeyCode::S;
    case SDLK_o: return KeyCode::O;
    case SDLK_v: return KeyCode::V;
    case SDLK_F11: return KeyCode::F11;
    default: break;
  }
  switch (k.scancode) {
    case SDL_SCANCODE_1: return KeyCode::Digit1;
    case SDL_SCANCODE_2: return KeyCode::Digit2;
    case SDL_SCANCODE_3: return KeyCode::Digit3;
    case SDL_SCANCODE_4: return KeyCode::Digit4;
    case SDL_SCANCODE_5: return KeyCode::Digit5;
    default: return KeyCode::None;
  }
}

class SdlHost final : public Host {
 public:
  ~SdlHost() override {
    if (window_) set_frame_loop_waker(nullptr);
    if (window_ && window_memory_) save_window_size();
    audio_.reset();
    graphics_.reset();
    for (SDL_Texture* t : halves_)
      if (t) SDL_DestroyTexture(t);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    for (SDL_Cursor* c : {hand_cursor_, arrow_cursor_})
      if (c) SDL_FreeCursor(c);
    // Only what this host started: a second host (in tests) may still run.
    if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  bool init(const HostOptions& options, std::string& error) {
    frame_ms_ = 1000.0 / std::max(1, options.frame_rate);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // No screen reacts to a hardware back key; on Android it would otherwise close the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A long composition comes whole (SDL_TEXTEDITING_EXT) rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    // Closing the window is a request the app answers (it may ask first); SIGTERM and SIGINT are
    // the app's own to catch (quit_signals.h), not turned into a close by SDL.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (options.headless) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a display (") + SDL_GetError() +
              "). Resumaro needs a graphical session; without one, run it under a virtual "
              "display: xvfb-run -s '-screen 0 1280x1400x24' build/resumaro";
      return false;
    }
    video_started_ = true;
    // With no display SDL may fall back to an invisible driver; a desktop user would then see
    // nothing at all, so say how to run it instead (unless such a driver was asked for).
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (!options.headless && invisible && !std::getenv("SDL_VIDEODRIVER")) {
      error =
          "no display found. Resumaro needs a graphical session; without one, run it under a "
          "virtual display: xvfb-run -s '-screen 0 1280x1400x24' build/resumaro";
      return false;
    }
    // Desktop SDL starts with text input on; typing is on only while a text field asks for it.
    SDL_StopTextInput();
    device_.to_window = [this](const RectI& area) { return to_window(area); };
    audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!audio_started_)
      std::fprintf(stderr, "resumaro: no audio (%s); running silent\n", SDL_GetError());
    headless_ = options.headless;
    window_memory_ = options.window_memory;
    if (headless_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                                SDL_PIXELFORMAT_RGBA32);
      renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
      if (!open_window(error)) return false;
    }
    if (!renderer_) {
      error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    std::string dir = options.asset_dir.empty() ? default_asset_dir() : options.asset_dir;
    graphics_ = std::make_unique<SdlGraphics>(renderer_);
    if (!graphics_->init(GraphicsOptions{dir, false}, error)) return false;
    if (window_) set_window_icon(dir);
    audio_ = std::make_unique<SdlAudio>();
    if (!audio_->init(dir, error)) return false;
    next_frame_ = double(SDL_GetTicks64());
    if (window_) {
      // Work finished on another thread wakes a sleeping loop with an event of its own.
      wake_event_ = SDL_RegisterEvents(1);
      if (wake_event_ != Uint32(-1)) set_frame_loop_waker(&push_wake_event);
    }
    return true;
  }

  Graphics& graphics() override { return *graphics_; }
  Audio& audio() override { return *audio_; }
  DeviceServices& device() override { return device_; }
  PhotoPicker& picker() override { return picker_; }
  void collect_replies(ReplyQueue& into) override { drops_.collect_replies(into); }

  bool poll(std::vector<InputEvent>& out) override {
    // A paste read off the frame loop has come: typed text, if typing is still on.
    if (std::optional<std::string> clip = clipboard_.take(); clip && device_.typing()) {
      std::string text = single_line_text(*clip);
      if (!text.empty()) out.push_back(text_event(InputEvent::Kind::Text, text.c_str(), 0));
    }
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
      events_seen_ = true;
      // F11 belongs to the window: full screen on and off, not delivered to the app.
      if (window_ && e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11) {
        if (!e.key.repeat) toggle_fullscreen();
        continue;
      }
      if (e.type == SDL_WINDOWEVENT) {
        window_event(e.window);
        continue;
      }
      switch (e.type) {
        case SDL_QUIT:
          open = false;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          out.push_back(mouse_event(
              e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Down : InputEvent::Kind::Up,
              e.button.x, e.button.y));
          mouse_down_ = e.type == SDL_MOUSEBUTTONDOWN;
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
          out.push_back(mouse_event(InputEvent::Kind::Move, e.motion.x, e.motion.y));
          break;
        case SDL_MOUSEWHEEL: {
          if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
          InputEvent ev = mouse_event(InputEvent::Kind::Wheel, e.wheel.mouseX, e.wheel.mouseY);
          ev.wheel = e.wheel.preciseY;
          out.push_back(ev);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
          finger_event(e.tfinger, e.type, out);
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
          key_mod_ = e.key.keysym.mod;
          KeyCode key = key_code(e.key.keysym);
          if (e.type == SDL_KEYUP || key == KeyCode::None) break;
          InputEvent ev;
          ev.kind = InputEvent::Kind::Key;
          ev.key = key;
          ev.ctrl = (key_mod_ & KMOD_CTRL) != 0;
          ev.shift = (key_mod_ & KMOD_SHIFT) != 0;
          ev.repeat = e.key.repeat != 0;
          out.push_back(ev);
          if (key == KeyCode::V && ev.ctrl && device_.typing()) paste(out);
          break;
        }
        case SDL_TEXTINPUT:
          // A Ctrl+letter shortcut types nothing (Ctrl with Alt is AltGr on some systems).
          if ((key_mod_ & KMOD_CTRL) && !(key_mod_ & KMOD_ALT)) break;
          out.push_back(text_event(InputEvent::Kind::Text, e.text.text, 0));
          break;
        case SDL_TEXTEDITING:
          out.push_back(text_event(InputEvent::Kind::Composition, e.edit.text, e.edit.start));
          break;
        case SDL_TEXTEDITING_EXT:
          out.push_back(text_event(InputEvent::Kind::Composition,
                                   e.editExt.text ? e.editExt.text : "", e.editExt.start));
          SDL_free(e.editExt.text);
          break;
        // Render targets lost their pixels (the canvas is drawn anew every frame anyway). A device
        // reset loses every texture, loaded pictures too; only the targets are made anew so far.
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
          show_anew_ = true;
          graphics_->targets_lost();
          break;
        case SDL_DROPFILE:  // a picture is answered as a pick of it, a CV document as a drop
          if (e.drop.file) drops_.dropped(e.drop.file);
          SDL_free(e.drop.file);  // SDL hands us the string to free
          break;
        case SDL_DROPTEXT:
          SDL_free(e.drop.file);
          break;
        default:
          break;
      }
    }
    return open;
  }

  void present() override {
    if (headless_) return;
    PixelRect box = letterbox();
    if (software_ && same_as_shown(box)) {
      graphics_->begin_frame();
      return;
    }
    SDL_Texture* shown = reduced_canvas(box.w);
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst{box.x, box.y, box.w, box.h};
    SDL_RenderCopy(renderer_, shown, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    graphics_->begin_frame();
  }

  int wait_for_next_frame(int frames_until_due) override {
    if (headless_) return 0;
    // A still screen: no event came, and the last frames drew exactly what the one before them
    // drew. It sleeps until an event (input, the window, a worker's wake) or the next thing due.
    uint64_t activity = graphics_->last_frame_activity();
    still_frames_ = activity == last_activity_ && !std::exchange(events_seen_, false)
                        ? still_frames_ + 1
                        : 0;
    last_activity_ = activity;
    if (still_frames_ >= kStillFramesBeforeSleep && frames_until_due > 1) {
      const double start = double(SDL_GetTicks64());
      double sleep_ms = kMaxSleepMs;
      if (frames_until_due != kNeverDue)
        sleep_ms = std::min(sleep_ms, (frames_until_due - 1) * frame_ms_);
      SDL_WaitEventTimeout(nullptr, int(sleep_ms));  // leaves the event for poll()
      const double now = double(SDL_GetTicks64());
      next_frame_ = now;
      return std::clamp(int((now - start) / frame_ms_), 0, frames_until_due - 1);
    }
    next_frame_ += frame_ms_;
    double now = double(SDL_GetTicks64());
    if (next_frame_ > now)
      SDL_Delay(Uint32(next_frame_ - now));
    else if (now - next_frame_ > 250)
      next_frame_ = now;  // fell far behind: do not race
    return 0;
  }

  std::string storage_dir() override {
    std::string ignored;
    return private_storage_dir(ignored);
  }

  bool pointer(float& x, float& y) override {
    if (!window_ || SDL_GetMouseFocus() != window_) return false;
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    CanvasPoint p = window_to_canvas(metrics(), float(wx), float(wy));
    x = p.x;
    y = p.y;
    return true;
  }

  void show_hand(bool hand) override {
    if (!window_ || hand == hand_shown_) return;
    SDL_Cursor*& c = hand ? hand_cursor_ : arrow_cursor_;
    if (!c) c = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (c) SDL_SetCursor(c);
    hand_shown_ = hand;
  }

  bool take_close_request() override { return std::exchange(close_requested_, false); }

  // ---- for tests ----
  bool push_close_for_test() {
    if (!window_) return false;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    return SDL_PushEvent(&e) == 1;
  }
  bool resize_for_test(int w, int h) {
    if (!window_) return false;
    SDL_SetWindowSize(window_, w, h);
    SDL_PumpEvents();
    return true;
  }
  bool push_button_for_test(bool down, int x, int y) {
    if (!window_) return false;
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window_);
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return SDL_PushEvent(&e) == 1;
  }
  Bitmap read_window() {
    Bitmap out;
    if (!window_) return out;
    WindowMetrics m = metrics();
    out.width = m.pixels_w;
    out.height = m.pixels_h;
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(),
                             out.width * 4) != 0)
      out = Bitmap{};
    graphics_->begin_frame();
    return out;
  }
  bool presented_area(int& pw, int& ph, PixelRect& box) const {
    if (!window_) return false;
    WindowMetrics m = metrics();
    pw = m.pixels_w;
    ph = m.pixels_h;
    box = letterbox();
    return true;
  }

 private:
  bool open_window(std::string& error) {
    std::optional<WindowSize> remembered;
    bool maximized = false;
    if (window_memory_) {
      if (auto s = window_memory_->read()) {
        remembered = WindowSize{s->width, s->height};
        maximized = s->maximized;
      }
    }
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    WindowSize size = opening_window_size(usable.w, usable.h, remembered);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (maximized) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow("Resumaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                               size.h, flags);
    if (!window_) {
      error = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
    SDL_SetWindowMinimumSize(window_, kMinWindowSize.w, kMinWindowSize.h);
    normal_size_ = previous_normal_ = size;
    // A graphics card draws and scales the canvas for almost nothing; the software renderer is
    // the fallback, and the better choice where "accelerated" means OpenGL emulated on the CPU
    // (a virtual machine, a virtual display): there it costs about half as much.
    renderer_ =
        SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    const char* asked = std::getenv("SDL_RENDER_DRIVER");  // a user's choice stands
    if (renderer_ && !(asked && *asked) && emulated_gl(renderer_)) {
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    if (!renderer_) {
      // Its window picture goes to the display directly, not through OpenGL.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    SDL_RendererInfo info;
    software_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return true;
  }

  // On the software renderer, scaling the canvas into the window costs more than drawing it:
  // when the frame came out exactly as the one shown, in the same place, the window keeps it.
  // Reading the canvas there is a plain copy. Any window event shows the next frame anew.
  bool same_as_shown(const PixelRect& box) {
    SDL_SetRenderTarget(renderer_, graphics_->canvas_texture());
    size_t bytes = size_t(kCanvasWidth) * kCanvasHeight * 4;
    if (frame_now_.size() != bytes) frame_now_.resize(bytes);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame_now_.data(),
                             kCanvasWidth * 4) != 0) {
      frame_shown_.clear();
      return false;
    }
    bool same = !show_anew_ && box.x == shown_box_.x && box.y == shown_box_.y &&
                box.w == shown_box_.w && box.h == shown_box_.h && frame_now_ == frame_shown_;
    if (!same) {
      frame_shown_.swap(frame_now_);
      shown_box_ = box;
      show_anew_ = false;
    }
    return same;
  }

  // Whether the renderer runs on an OpenGL that is only a CPU rasteriser.
  static bool emulated_gl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const char* name = reinterpret_cast<const char*>(get_string(kGlRenderer));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
      if (std::strstr(name, soft)) return true;
    return false;
  }

  void set_window_icon(const std::string& dir) {
    std::string path = dir + "/images/app_icon.svg";
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    std::string why;
    SDL_Surface* icon = rw ? load_svg_surface(rw, 128, 128, why) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) return;  // the window keeps the system's default icon
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }

  void save_window_size() {
    bool maximized = (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
    window_memory_->write(WindowSettings{normal_size_.w, normal_size_.h, maximized});
  }

  void toggle_fullscreen() {
    if (!window_) return;
    bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  }

  void window_event(const SDL_WindowEvent& w) {
    if (!window_ || w.windowID != SDL_GetWindowID(window_)) return;
    if (w.event == SDL_WINDOWEVENT_CLOSE) {
      close_requested_ = true;
      return;
    }
    show_anew_ = true;  // exposed, resized, restored: the window's picture may be gone
    Uint32 flags = SDL_GetWindowFlags(window_);
    bool special = (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
    if (w.event == SDL_WINDOWEVENT_SIZE_CHANGED && !special) {
      previous_normal_ = normal_size_;
      normal_size_ = WindowSize{w.data1, w.data2};
    } else if (w.event == SDL_WINDOWEVENT_MAXIMIZED) {
      // The size may have been reported just before the flag: that was the maximised size.
      normal_size_ = previous_normal_;
    }
  }

  WindowMetrics metrics() const {
    WindowMetrics m;
    SDL_GetWindowSize(window_, &m.points_w, &m.points_h);
    // The drawable, not SDL_GetRendererOutputSize: with the canvas set as the render target that
    // reports the canvas.
    SDL_GetWindowSizeInPixels(window_, &m.pixels_w, &m.pixels_h);
    return m;
  }

  PixelRect letterbox() const {
    WindowMetrics m = metrics();
    return canvas_letterbox(m.pixels_w, m.pixels_h);
  }

  // The canvas, halved on the renderer as often as needed so the final linear scale to `shown_w`
  // reduces by at most one half (small text keeps its strokes).
  SDL_Texture* reduced_canvas(int shown_w) {
    SDL_Texture* src = graphics_->canvas_texture();
    SDL_SetTextureScaleMode(src, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    int n = canvas_halvings(shown_w);
    for (int i = 0; i < n; ++i) {
      SDL_Texture*& half = halves_[size_t(i)];
      if (!half) {
        half = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET,
                                 kCanvasWidth >> (i + 1), kCanvasHeight >> (i + 1));
        if (!half) break;
        SDL_SetTextureScaleMode(half, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(half, SDL_BLENDMODE_NONE);
      }
      SDL_SetRenderTarget(renderer_, half);
      SDL_RenderCopy(renderer_, src, nullptr, nullptr);
      src = half;
    }
    return src;
  }

  // Window points to canvas units.
  void to_canvas(float wx, float wy, float& cx, float& cy) const {
    if (!window_) {
      cx = wx;
      cy = wy;
      return;
    }
    CanvasPoint p = window_to_canvas(metrics(), wx, wy);
    cx = p.x;
    cy = p.y;
  }

  // Canvas units to window points, the inverse of to_canvas.
  SDL_Rect to_window(const RectI& area) const {
    if (!window_) return SDL_Rect{area.x, area.y, area.w, area.h};
    WindowMetrics m = metrics();
    PixelRect box = canvas_letterbox(m.pixels_w, m.pixels_h);
    float dpi = m.points_w > 0 ? float(m.pixels_w) / float(m.points_w) : 1.f;
    float s = float(box.w) / float(kCanvasWidth) / dpi;
    float ox = float(box.x) / dpi, oy = float(box.y) / dpi;
    return SDL_Rect{int(std::lround(ox + float(area.x) * s)), int(std::lround(oy + float(area.y) * s)),
                    int(std::lround(float(area.w) * s)), int(std::lround(float(area.h) * s))};
  }

  static InputEvent text_event(InputEvent::Kind kind, const char* text, int cursor) {
    InputEvent ev;
    ev.kind = kind;
    ev.text = text;
    ev.cursor = cursor;
    return ev;
  }

  // Ctrl+V while typing: the clipboard's text, made one line, as typed text. On X it is read off
  // the frame loop, whole however the owner sends it (see x11_clipboard.h), and comes as typed
  // text in a later poll().
  void paste(std::vector<InputEvent>& out) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "x11") == 0) {
      clipboard_.start();
      return;
    }
    if (!SDL_HasClipboardText()) return;
    char* clip = SDL_GetClipboardText();
    if (!clip) return;
    std::string text = single_line_text(clip);
    SDL_free(clip);
    if (!text.empty()) out.push_back(text_event(InputEvent::Kind::Text, text.c_str(), 0));
  }

  InputEvent mouse_event(InputEvent::Kind kind, int x, int y) const {
    InputEvent ev;
    ev.kind = kind;
    ev.finger = 0;
    ev.raw_x = float(x);
    ev.raw_y = float(y);
    to_canvas(float(x), float(y), ev.x, ev.y);
    ev.ctrl = (SDL_GetModState() & KMOD_CTRL) != 0;
    return ev;
  }

  void finger_event(const SDL_TouchFingerEvent& f, Uint32 type, std::vector<InputEvent>& out) {
    // Small stable ids: the lowest free one on Down, kept until Up.
    int id = -1;
    for (size_t i = 0; i < fingers_.size(); ++i)
      if (fingers_[i] == f.fingerId && used_[i]) id = int(i);
    if (type == SDL_FINGERDOWN && id < 0) {
      for (size_t i = 0; i < fingers_.size() && id < 0; ++i)
        if (!used_[i]) {
          used_[i] = true;
          fingers_[i] = f.fingerId;
          id = int(i);
        }
    }
    if (id < 0) return;
    int ww = kCanvasWidth, wh = kCanvasHeight;
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    InputEvent ev;
    ev.kind = type == SDL_FINGERDOWN ? InputEvent::Kind::Down
              : type == SDL_FINGERUP ? InputEvent::Kind::Up
                                     : InputEvent::Kind::Move;
    ev.finger = id;
    ev.raw_x = f.x * float(ww);
    ev.raw_y = f.y * float(wh);
    to_canvas(ev.raw_x, ev.raw_y, ev.x, ev.y);
    out.push_back(ev);
    if (type == SDL_FINGERUP) used_[size_t(id)] = false;
  }

  bool headless_ = false;
  WindowMemory* window_memory_ = nullptr;
  bool video_started_ = false, audio_started_ = false;
  WindowSize normal_size_{}, previous_normal_{};
  std::array<SDL_Texture*, 3> halves_{};
  SDL_Cursor* hand_cursor_ = nullptr;
  SDL_Cursor* arrow_cursor_ = nullptr;
  bool hand_shown_ = false;
  bool software_ = false;  // the software renderer draws the window
  // What the window shows (software renderer): the canvas pixels and where they stand.
  std::vector<uint8_t> frame_shown_, frame_now_;
  PixelRect shown_box_{};
  bool show_anew_ = true;
  bool close_requested_ = false;  // the window's close, not yet taken by the app
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlGraphics> graphics_;
  std::unique_ptr<SdlAudio> audio_;
  SdlDevice device_;
  X11ClipboardRead clipboard_;
  FileChooserPicker picker_;
  FileDrops drops_{[this](const std::string& path) { picker_.dropped(path); }};
  double frame_ms_ = 1000.0 / 60;
  double next_frame_ = 0;
  // Sleeping while the screen stands still: frames that drew the same as the one before, after
  // how many of them the loop sleeps, and the longest sleep (a bound on anything that finishes
  // without waking the loop).
  static constexpr int kStillFramesBeforeSleep = 2;
  static constexpr double kMaxSleepMs = 1000;
  static constexpr int kNeverDue = INT_MAX;
  static inline Uint32 wake_event_ = Uint32(-1);
  static void push_wake_event() {
    SDL_Event e{};
    e.type = wake_event_;
    SDL_PushEvent(&e);
  }
  int still_frames_ = 0;
  uint64_t last_activity_ = 0;
  bool events_seen_ = true;
  bool mouse_down_ = false;
  Uint16 key_mod_ = KMOD_NONE;  // modifiers at the last key event
  std::array<SDL_FingerID, 5> fingers_{};
  std::array<bool, 5> used_{};
};

}  // namespace

std::string private_storage_dir(std::string& error) {
  char* p = SDL_GetPrefPath("", "Resumaro");
  if (!p) {
    error = SDL_GetError();
    if (error.empty()) error = "the system gives no folder for it";
    return {};
  }
  std::string dir = p;
  SDL_free(p);
  return dir;
}

std::unique_ptr<Host> create_sdl_host(const HostOptions& options, std::string& error) {
  auto host = std::make_unique<SdlHost>();
  if (!host->init(options, error)) return nullptr;
  return host;
}

bool resize_window_for_test(Host& host, int w, int h) {
  auto* h2 = dynamic_cast<SdlHost*>(&host);
  return h2 && h2->resize_for_test(w, h);
}

bool push_window_close_for_test(Host& host) {
  auto* h2 = dynamic_cast<SdlHost*>(&host);
  return h2 && h2->push_close_for_test();
}

bool push_mouse_button_for_test(Host& host, bool down, int x, int y) {
  auto* h2 = dynamic_cast<SdlHost*>(&host);
  return h2 && h2->push_button_for_test(down, x, y);
}

Bitmap read_window_for_test(Host& host) {
  auto* h2 = dynamic_cast<SdlHost*>(&host);
  return h2 ? h2->read_window() : Bitmap{};
}

bool presented_area_for_test(Host& host, int& pixels_w, int& pixels_h, int& x, int& y, int& w,
                             int& h) {
  auto* h2 = dynamic_cast<SdlHost*>(&host);
  PixelRect box;
  if (!h2 || !h2->presented_area(pixels_w, pixels_h, box)) return false;
  x = box.x;
  y = box.y;
  w = box.w;
  h = box.h;
  return true;
}

}  // namespace resumaro
