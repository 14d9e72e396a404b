// What the app benchmarks share: the headless host (one per process) and services that do
// nothing, so a benchmark measures the app and not a device.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/input.h"
#include "platform/photo_picker.h"
#include "platform/services.h"
#include "platform/shared_storage.h"
#include "platform/sdl/sdl_host.h"

namespace resumaro {

class SilentAudio final : public Audio {
 public:
  void play(SoundAsset) override {}
};

class IdleDevice final : public DeviceServices {
 public:
  void disable_power_saving() override {}
  void set_system_ui_visibility(int) override {}
  bool open_url(const std::string&) override { return true; }
  void set_share_anchor(const RectI&) override {}
  void start_text_entry(const RectI&) override {}
  void stop_text_entry() override {}
};

// A picker that never opens (the benchmarks hand photos in directly).
class NoPicker final : public PhotoPicker {
 public:
  PickerPlatform platform() const override { return PickerPlatform::None; }
  bool gallery_permitted() override { return true; }
  void request_gallery_permission() override {}
  std::string document_folder() override { return {}; }
  bool open(const std::string&) override { return false; }
  void collect_replies(ReplyQueue&) override {}
};

class NoSharedStorage final : public SharedStorage {
 public:
  bool write_permission_granted() override { return false; }
  void request_write_permission() override {}
  std::optional<PublicFolder> public_folder(const std::string&) override { return std::nullopt; }
  void notify_media_library(const std::string&) override {}
  void prepare_share() override {}
  bool share_image(const std::string&) override { return false; }
};

// A touch event at canvas point (x, y), as the host delivers it.
inline InputEvent touch(InputEvent::Kind kind, float x, float y, int finger = 0) {
  InputEvent e;
  e.kind = kind;
  e.finger = finger;
  e.x = e.raw_x = x;
  e.y = e.raw_y = y;
  return e;
}

// The headless host on SDL's dummy drivers, made at first use; ends the run if it cannot be had.
inline Host& host() {
  static std::unique_ptr<Host> h = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    HostOptions options;
    options.headless = true;
    std::string error;
    auto made = create_sdl_host(options, error);
    if (!made) {
      std::fprintf(stderr, "benchmark host: %s\n", error.c_str());
      std::exit(1);
    }
    return made;
  }();
  return *h;
}

}  // namespace resumaro
