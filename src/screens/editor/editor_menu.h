// The editor page menu in the bottom band of every page: Exit (to the home screen, asking first
// when the work would be lost), Preview, and Save (into the slot's save file and the slot
// template map). All three act on a release over them. On desktop Ctrl+S saves and Ctrl+1 ...
// Ctrl+5 open the pages, as the Save button and the page icons do, and Escape is Exit.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

enum class MenuAction { Exit, Preview, Save };

// What the three buttons do. Exit is false when it must be decided again later (a save of the
// slot is still being written); editor_exit_decide() is that decision, without the click.
bool editor_exit(AppContext& ctx);
bool editor_exit_decide(AppContext& ctx);
void editor_preview(AppContext& ctx);
void editor_save(AppContext& ctx);

class MenuButton final : public Component {
 public:
  static constexpr float kY = 1208, kWidth = 210, kHeight = 64;
  MenuButton(AppContext& ctx, MenuAction action) : ctx_(ctx), action_(action) { depth = 600; }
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
  bool exit_waiting_ = false;  // Exit pressed while a save was being written
};

// The answer to the exit question (yes leaves for the home screen) and the desktop shortcuts.
class EditorMenuKeeper final : public Component {
 public:
  explicit EditorMenuKeeper(AppContext& ctx) : ctx_(ctx) {}
  void on_reply(const ReplyRecord& reply) override;
  void on_key(const InputEvent& e) override;
  void on_step() override;

 private:
  AppContext& ctx_;
  bool exit_waiting_ = false;  // Escape pressed while a save was being written
};

}  // namespace resumaro
