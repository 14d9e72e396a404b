#include "platform/sdl/sdl_host.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "platform/desktop/file_chooser_picker.h"
#include "platform/sdl/sdl_graphics_impl.h"
#include "platform/utf8_text.h"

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
    audio_.reset();
    graphics_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (surface_) SDL_FreeSurface(surface_);
    SDL_Quit();
  }

  bool init(const HostOptions& options, std::string& error) {
    frame_ms_ = 1000.0 / std::max(1, options.frame_rate);
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // No screen reacts to a hardware back key; on Android it would otherwise close the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // A long composition comes whole (SDL_TEXTEDITING_EXT) rather than cut at 32 bytes.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    if (options.headless) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      error = std::string("cannot open a display (") + SDL_GetError() +
              "). Resumaro needs a graphical session; without one, run it under a virtual "
              "display: xvfb-run -s '-screen 0 1280x1400x24' build/resumaro";
      return false;
    }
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
      std::fprintf(stderr, "resumaro: no audio (%s); running silent\n", SDL_GetError());
    headless_ = options.headless;
    if (headless_) {
      surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32,
                                                SDL_PIXELFORMAT_RGBA32);
      renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
      int w = kCanvasWidth, h = kCanvasHeight;
      SDL_Rect usable;
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0) {
        // Scale down to fit a small display, keeping the portrait shape.
        double fit = std::min({1.0, (usable.h - 40) / double(h), usable.w / double(w)});
        if (fit > 0.2) {
          w = int(w * fit);
          h = int(h * fit);
        }
      }
      window_ = SDL_CreateWindow("Resumaro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
      }
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
      if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
      error = std::string("cannot create a renderer: ") + SDL_GetError();
      return false;
    }
    std::string dir = options.asset_dir.empty() ? default_asset_dir() : options.asset_dir;
    graphics_ = std::make_unique<SdlGraphics>(renderer_);
    if (!graphics_->init(GraphicsOptions{dir, false}, error)) return false;
    audio_ = std::make_unique<SdlAudio>();
    if (!audio_->init(dir, error)) return false;
    next_frame_ = double(SDL_GetTicks64());
    return true;
  }

  Graphics& graphics() override { return *graphics_; }
  Audio& audio() override { return *audio_; }
  DeviceServices& device() override { return device_; }
  PhotoPicker& picker() override { return picker_; }

  bool poll(std::vector<InputEvent>& out) override {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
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
          int mx, my;
          SDL_GetMouseState(&mx, &my);
          InputEvent ev = mouse_event(InputEvent::Kind::Wheel, mx, my);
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
          graphics_->targets_lost();
          break;
        case SDL_DROPFILE:  // a file dropped on the window is answered as a pick of it
          if (e.drop.file) picker_.dropped(e.drop.file);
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
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_Rect dst = letterbox();
    SDL_RenderCopy(renderer_, graphics_->canvas_texture(), nullptr, &dst);
    SDL_RenderPresent(renderer_);
    graphics_->begin_frame();
  }

  void wait_for_next_frame() override {
    if (headless_) return;
    next_frame_ += frame_ms_;
    double now = double(SDL_GetTicks64());
    if (next_frame_ > now)
      SDL_Delay(Uint32(next_frame_ - now));
    else if (now - next_frame_ > 250)
      next_frame_ = now;  // fell far behind: do not race
  }

  std::string storage_dir() override {
    std::string ignored;
    return private_storage_dir(ignored);
  }

 private:
  SDL_Rect letterbox() const {
    int ww = kCanvasWidth, wh = kCanvasHeight;
    SDL_GetRendererOutputSize(renderer_, &ww, &wh);
    double s = std::min(ww / double(kCanvasWidth), wh / double(kCanvasHeight));
    int w = int(kCanvasWidth * s), h = int(kCanvasHeight * s);
    return SDL_Rect{(ww - w) / 2, (wh - h) / 2, w, h};
  }

  // Window pixels to canvas units (mouse positions are in window points).
  void to_canvas(float wx, float wy, float& cx, float& cy) const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    float dpi = ww > 0 ? float(pw) / float(ww) : 1.f;
    SDL_Rect box = letterbox();
    float s = float(box.w) / float(kCanvasWidth);
    cx = (wx * dpi - float(box.x)) / s;
    cy = (wy * dpi - float(box.y)) / s;
  }

  // Canvas units to window coordinates, the inverse of to_canvas.
  SDL_Rect to_window(const RectI& area) const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (window_) SDL_GetWindowSize(window_, &ww, &wh);
    float dpi = ww > 0 ? float(pw) / float(ww) : 1.f;
    SDL_Rect box = letterbox();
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

  // Ctrl+V while typing: the clipboard's text, made one line, as typed text.
  static void paste(std::vector<InputEvent>& out) {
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
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlGraphics> graphics_;
  std::unique_ptr<SdlAudio> audio_;
  SdlDevice device_;
  FileChooserPicker picker_;
  double frame_ms_ = 1000.0 / 60;
  double next_frame_ = 0;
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

}  // namespace resumaro
