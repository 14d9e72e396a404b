// The app's sound service: the platform's audio, with each sound started at most once per frame.
// A control that leaves its screen plays the click, and so does the end-of-screen click of the
// screen it ends (`klicksfx_endroom`) in the same frame: the user hears one click, not two.
#pragma once

#include <array>
#include <cstddef>

#include "platform/services.h"

namespace resumaro {

class OncePerFrameAudio final : public Audio {
 public:
  explicit OncePerFrameAudio(Audio& device) : device_(device) {}

  // A new frame: every sound may play again.
  void begin_frame() { played_.fill(false); }

  void play(SoundAsset sound) override {
    size_t i = size_t(sound);
    if (i >= played_.size() || played_[i]) return;
    played_[i] = true;
    device_.play(sound);
  }

 private:
  Audio& device_;
  std::array<bool, size_t(SoundAsset::kCount)> played_{};
};

}  // namespace resumaro
