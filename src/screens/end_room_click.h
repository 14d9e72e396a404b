// `klicksfx_endroom`: plays the click sound once when the screen it stands on ends.
#pragma once

#include "engine/engine.h"
#include "platform/services.h"

namespace resumaro {

class EndRoomClick final : public Component {
 public:
  explicit EndRoomClick(Audio& audio) : audio_(audio) {}
  void on_destroy() override { audio_.play(SoundAsset::klick_snd); }

 private:
  Audio& audio_;
};

}  // namespace resumaro
