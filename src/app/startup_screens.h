// The two screens that open the app: the logo screen (start-up initialisation, the logo
// animation) and the title screen `resumaro`.
#pragma once

#include <functional>

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

// Runs the start-up steps when the logo screen starts, and after 60 frames switches to the
// title screen without a slide, playing the intro sound.
class Startup final : public Component {
 public:
  static constexpr int kTimer = 0;
  static constexpr int kFrames = 60;
  // `initialise_storage` runs after the platform settings and before the timer starts
  // (the slot template map is loaded or created there).
  Startup(AppContext& ctx, std::function<void()> initialise_storage)
      : ctx_(ctx), initialise_storage_(std::move(initialise_storage)) {}
  void on_create() override;
  void on_timer(int timer) override;

 private:
  AppContext& ctx_;
  std::function<void()> initialise_storage_;
};

// The logo: an animation that plays once and then holds its last frame.
class LogoAnimation final : public Component {
 public:
  explicit LogoAnimation(AppContext& ctx) : ctx_(ctx) {}
  void on_step() override { ++frames_; }
  void on_draw(Canvas& canvas) override;
  int shown_frame() const;

 private:
  AppContext& ctx_;
  int frames_ = 0;
};

// The title "Resumaro" with the pen writing its underline; leads to the home screen after 180
// frames or at the first release anywhere, whichever comes first, exactly once.
class TitleScreen final : public Component {
 public:
  static constexpr int kTimer = 0;
  static constexpr int kFrames = 180;
  explicit TitleScreen(AppContext& ctx) : ctx_(ctx) {}
  void on_create() override;
  void on_draw(Canvas& canvas) override;
  void on_timer(int timer) override;
  void on_release_anywhere(const Touch&) override { leave(); }
  double pen_offset() const { return offset_; }

 private:
  void leave();
  AppContext& ctx_;
  double offset_ = -50;
  bool left_ = false;
};

}  // namespace resumaro
