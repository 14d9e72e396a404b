// The editor page menu in the bottom band of every page: Exit (to the home screen, asking first
// when the work would be lost), Preview, and Save (into the slot's save file and the slot
// template map). All three act on a release over them. On desktop Ctrl+S saves and Ctrl+1 ...
// Ctrl+5 open the pages, as the Save button and the page icons do, and Escape is Exit.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

enum class MenuAction { Exit, Preview, Save };

// What the three buttons do. Exit is false when it must be decided again later (a save of the
// slot is still being written, or, when it would leave without asking, a dialog opened meanwhile
// is still open: its answer may change the CV); editor_exit_decide() is that decision, without
// the click.
bool editor_exit(AppContext& ctx);
bool editor_exit_decide(AppContext& ctx);
// Whether Exit would ask first (never saved, or unsaved changes).
bool exit_asks(AppContext& ctx);

// An Exit that waits to be decided, shared by the Exit button and Escape: one question at most.
struct ExitWait {
  bool waiting = false;
  // Frames still to let pass after a dialog closed: its answer arrives in the next frame.
  int settle_frames = 0;
};
void editor_preview(AppContext& ctx);
void editor_save(AppContext& ctx);

class MenuButton final : public Component {
 public:
  static constexpr float kY = 1208, kWidth = 210, kHeight = 64;
  MenuButton(AppContext& ctx, MenuAction action, std::shared_ptr<ExitWait> exit_wait)
      : ctx_(ctx), action_(action), exit_wait_(std::move(exit_wait)) {
    depth = 600;
  }
  std::optional<RectF> hit_area() const override;
  void on_press(const Touch&) override { held_ = true; }
  void on_enter(const Touch&) override { held_ = true; }
  void on_leave(const Touch&) override { held_ = false; }
  void on_release(const Touch&) override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  MenuAction action() const { return action_; }
  // The button's name.
  const char* name() const;

 private:
  AppContext& ctx_;
  MenuAction action_;
  bool held_ = false;
  std::shared_ptr<ExitWait> exit_wait_;
};

// The answer to the exit question (yes leaves for the home screen) and the desktop shortcuts.
class EditorMenuKeeper final : public Component {
 public:
  EditorMenuKeeper(AppContext& ctx, std::shared_ptr<ExitWait> exit_wait)
      : ctx_(ctx), exit_wait_(std::move(exit_wait)) {}
  void on_reply(const ReplyRecord& reply) override;
  void on_key(const InputEvent& e) override;
  void on_step() override;
  bool wants_frames() const override { return exit_wait_->waiting; }

 private:
  AppContext& ctx_;
  std::shared_ptr<ExitWait> exit_wait_;  // decided here, every frame, while it waits
};

}  // namespace resumaro
