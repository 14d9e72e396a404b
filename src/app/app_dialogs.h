// The question dialog, the modal message and the text-input dialog, drawn by the app over the
// running screen.
//
// A native blocking box would stall the frame loop, so the dialogs are part of the frame: the
// engine's input filter hands them every input event while one is open (the screen gets none),
// and its after-draw hook draws the one on top over the finished screen. A question's answer is
// posted on the reply channel when a button is tapped (pressed and released on it) or, on
// desktop, when Enter (Yes, OK) or Escape (No, close) goes down.
//
// The text-input dialog stands in the upper half of the canvas, above a phone's keyboard. It
// edits one line (see EditLine) with typed text, the input method's composition, the caret keys,
// Backspace and Delete, and Ctrl+A, which selects the whole text (shown highlighted) for typing,
// a paste, Backspace or Delete to replace; Enter or OK accepts, Tab and Shift+Tab accept and ask for the next or
// previous field, Escape or Cancel cancels. Typing is on (DeviceServices::start_text_entry) only
// while a text-input dialog is the one on top; sync_text_entry() sets that once per frame.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/edit_line.h"
#include "platform/dialogs.h"
#include "platform/graphics_service.h"
#include "platform/input.h"
#include "platform/reply.h"
#include "platform/services.h"

namespace resumaro {

// The notice after a Save, and how long it shows.
inline constexpr char kSavedNoticeText[] = "Saved";
inline constexpr double kSavedNoticeSeconds = 1.5;

class AppDialogs final : public Dialogs {
 public:
  enum class Answer { Yes, No, Ok, Accept, Cancel };

  struct Button {
    RectF rect;  // canvas units
    Answer answer;
    std::string label;
  };

  // The edit line of a text-input dialog and how it is laid out in its field.
  struct TextEntry {
    TextPrompt prompt;
    EditLine line;
    RectF field;          // the dark box of the edit line, canvas units
    RectF text_area;      // where text may stand inside it
    bool fits = true;     // prompt.fits of what the field shows
    float scroll = 0;     // units of the shown text hidden left of text_area
    // The part of the shown text that is drawn (whole code points inside text_area), and where.
    size_t visible_begin = 0, visible_end = 0;
    float visible_x = 0;
    float caret_x = 0;                       // canvas x of the caret
    float composition_x0 = 0, composition_x1 = 0;  // underline of the composition
    float selection_x0 = 0, selection_x1 = 0;      // highlight of the selection
  };

  // Geometry of one open dialog, fixed when it opens.
  struct Dialog {
    int id = 0;  // 0 for a message or a text-input dialog
    std::string text;
    std::vector<std::string> lines;
    float text_y = 0;  // top of the first line
    RectF panel;
    std::vector<Button> buttons;
    std::optional<TextEntry> entry;  // set for a text-input dialog
  };

  AppDialogs(Graphics& gfx, ReplyQueue& replies, DeviceServices& device)
      : gfx_(gfx), replies_(replies), device_(device) {}
  ~AppDialogs() override;

  int question(const std::string& text) override;
  void message(const std::string& text) override;
  void text_input(const TextPrompt& prompt) override;

  // The engine's input filter: true (consumed) for every event while a dialog is open.
  bool filter(const InputEvent& e);
  // A short notice ("Saved") shown for `frames` frames: a pill sized to its text and covering
  // `over` (the control, or the label of the control, whose action it confirms), under any
  // dialog; it takes no input, so the control under it still works, and it replaces a notice
  // still shown. An empty text takes the notice away.
  void notice(const std::string& text, int frames, const RectF& over);
  // Once per frame, after the frame: the notice's time runs down.
  void count_down_notice();
  const std::string& notice_text() const { return notice_; }
  int notice_frames_left() const { return notice_left_; }
  // Frames until the notice changes by itself (its fade begins, or it goes; 1 while it fades),
  // Engine::kNeverDue without one; frames slept through count it down as far as that.
  int notice_frames_until_due() const;
  void skip_notice_frames(int frames);
  const RectF& notice_box() const { return notice_box_; }  // the pill, canvas units
  // The engine's after-draw hook, in canvas units.
  void draw(Canvas& canvas);
  // Typing on for the text-input dialog on top, off when there is none; once per frame, after
  // the frame. After a text-input answer typing stays on for one more frame, the one in which the
  // answer arrives, so that a receiver opening the next field's dialog keeps the keyboard up.
  void sync_text_entry();

  bool is_open() const { return !open_.empty(); }
  // The dialog on top; only while is_open().
  const Dialog& top() const { return open_.back(); }

 private:
  Dialog& push(int id, const std::string& text, float band_top, float band_bottom);
  int button_at(const Dialog& d, float x, float y) const;
  void answer(Answer a, const char* advance = "");
  bool edit_key(TextEntry& t, const InputEvent& e);
  void layout_entry(TextEntry& t);
  void draw_entry(Canvas& canvas, const TextEntry& t);
  void draw_notice(Canvas& canvas);

  Graphics& gfx_;
  ReplyQueue& replies_;
  DeviceServices& device_;
  std::vector<Dialog> open_;  // last is on top
  int next_id_ = 1;
  // The button pressed on the top dialog, and by which finger; -1 for none.
  int armed_ = -1;
  int armed_finger_ = -1;
  bool armed_over_ = false;
  std::optional<RectI> typing_area_;  // where typing is on, if it is
  bool answer_in_flight_ = false;     // a text-input answer posted, not yet delivered
  // A Tab answer posted: keys and text meant for the next field's dialog are held until it
  // opens, for the frames the answer takes to arrive (dropped if no dialog opens).
  bool advance_in_flight_ = false;
  int advance_frames_ = 0;
  std::vector<InputEvent> held_for_next_;
  std::string notice_;
  int notice_left_ = 0;  // frames the notice still shows
  RectF notice_box_;
};

}  // namespace resumaro
