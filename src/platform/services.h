// Small platform services: sound, device presentation, web addresses.
#pragma once

#include <string>
#include <vector>

#include "base/asset_table.h"
#include "platform/graphics.h"

namespace resumaro {

class Audio {
 public:
  virtual ~Audio() = default;
  // Plays a sound once (never looped); silently nothing when the device has no audio.
  virtual void play(SoundAsset sound) = 0;
};

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  // Keeps the screen from dimming or locking while the app runs.
  virtual void disable_power_saving() = 0;
  // System user-interface visibility flags; 0 is the platform's default presentation.
  virtual void set_system_ui_visibility(int flags) = 0;
  // Hands a web address to the system (the share sheet on phones, the browser on desktop).
  virtual bool open_url(const std::string& url) = 0;
  // Where the share sheet points from when it opens as a pop-over (tablets); desktop ignores it.
  virtual void set_share_anchor(const RectI& area) = 0;
  // Typing on (text and composition events arrive; a phone raises its keyboard) for an edit
  // field at `area`, in canvas units, which the keyboard and the input method's window keep
  // clear of; a second start moves the area. Typing off again (the keyboard goes away).
  virtual void start_text_entry(const RectI& area) = 0;
  virtual void stop_text_entry() = 0;
  // The languages the person prefers, best first, as locale tags ("de_DE", "pt-BR", "zh_CN",
  // "en"); empty when the system says none.
  virtual std::vector<std::string> preferred_locales() { return {}; }
};

}  // namespace resumaro
