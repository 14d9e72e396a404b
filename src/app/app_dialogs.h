// The question dialog and the modal message, drawn by the app over the running screen.
//
// A native blocking box would stall the frame loop, so the dialogs are part of the frame: the
// engine's input filter hands them every input event while one is open (the screen gets none),
// and its after-draw hook draws the one on top over the finished screen. A question's answer is
// posted on the reply channel when a button is tapped (pressed and released on it) or, on
// desktop, when Enter (Yes, OK) or Escape (No, close) goes down.
#pragma once

#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/graphics_service.h"
#include "platform/input.h"
#include "platform/reply.h"

namespace resumaro {

class AppDialogs final : public Dialogs {
 public:
  enum class Answer { Yes, No, Ok };

  struct Button {
    RectF rect;  // canvas units
    Answer answer;
    const char* label;
  };

  // Geometry of one open dialog, fixed when it opens.
  struct Dialog {
    int id = 0;  // 0 for a message
    std::string text;
    std::vector<std::string> lines;
    float text_y = 0;  // top of the first line
    RectF panel;
    std::vector<Button> buttons;
  };

  AppDialogs(Graphics& gfx, ReplyQueue& replies) : gfx_(gfx), replies_(replies) {}

  int question(const std::string& text) override;
  void message(const std::string& text) override;
  void text_input(const TextPrompt& prompt) override;

  // The engine's input filter: true (consumed) for every event while a dialog is open.
  bool filter(const InputEvent& e);
  // The engine's after-draw hook, in canvas units.
  void draw(Canvas& canvas);

  bool is_open() const { return !open_.empty(); }
  // The dialog on top; only while is_open().
  const Dialog& top() const { return open_.back(); }

 private:
  Dialog& push(int id, const std::string& text);
  int button_at(const Dialog& d, float x, float y) const;
  void answer(Answer a);

  Graphics& gfx_;
  ReplyQueue& replies_;
  std::vector<Dialog> open_;  // last is on top
  int next_id_ = 1;
  // The button pressed on the top dialog, and by which finger; -1 for none.
  int armed_ = -1;
  int armed_finger_ = -1;
  bool armed_over_ = false;
};

}  // namespace resumaro
