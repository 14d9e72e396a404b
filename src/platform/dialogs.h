// Dialog seam: the yes/no question, the modal message and the text-input dialog.
//
// Guarantees of an implementation:
//  - question() returns at once with an id never returned before in this run (ids start at 1, so
//    0 and -1 can stand for "no question"); it never blocks the frame loop;
//  - each question is answered exactly once, later, as one reply record on the asynchronous reply
//    channel (ReplyQueue): "id" is the question's id as a decimal number, "status" is "true" for
//    yes and "false" for no, and "type" is "QUESTION";
//  - message() shows a text with an OK button and sends nothing back;
//  - text_input() opens the text-input dialog and returns at once. Accepting (the OK button,
//    Enter, or on desktop Tab / Shift+Tab) posts exactly one reply: "type" "INPUTTEXT", "data"
//    the edited text as UTF-8 (with a word the input method is still composing, which phone
//    keyboards do for every word), and "advance" "next" (Tab), "prev" (Shift+Tab) or "" otherwise.
//    Repeats of a held Enter, Tab or Escape answer nothing.
//    Cancelling (the Cancel button, Escape) posts one reply of type "INPUTCANCEL" and no data, so
//    nothing that stores "INPUTTEXT" answers ever sees a cancel;
//    Keys and text that come after a Tab / Shift+Tab answer and before the next text-input
//    dialog opens (the receiver opens it when the answer arrives) go into that dialog;
//  - while a dialog is open it takes the input, so the screen under it gets no touches or keys;
//  - a dialog opened while another is open goes on top; the one below shows again afterwards.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace resumaro {

// Keys and values of the reply records.
inline constexpr char kReplyType[] = "type";
inline constexpr char kReplyId[] = "id";
inline constexpr char kReplyStatus[] = "status";
inline constexpr char kQuestionReplyType[] = "QUESTION";
inline constexpr char kReplyYes[] = "true";
inline constexpr char kReplyNo[] = "false";
inline constexpr char kInputTextReplyType[] = "INPUTTEXT";
inline constexpr char kInputCancelReplyType[] = "INPUTCANCEL";
inline constexpr char kReplyData[] = "data";
inline constexpr char kReplyAdvance[] = "advance";
inline constexpr char kAdvanceNext[] = "next";
inline constexpr char kAdvancePrev[] = "prev";

// What the text-input dialog opens with.
struct TextPrompt {
  std::string prompt;                // shown above the edit line
  std::string ok_label = "OK";
  std::string cancel_label = "Cancel";
  std::string initial;               // the edit line's text when it opens; caret at its end
  bool initial_selected = false;     // the initial text opens selected: typing replaces it
  // Shown in the dialog between the prompt and the edit line (why an answer was refused); empty
  // for none.
  std::string reason;
  // Whether a text still fits where it will be shown; while it answers false the edit line marks
  // the text as too long (the answer is still posted: the receiver decides). Unset: always fits.
  std::function<bool(std::string_view)> fits;
  // Most bytes of UTF-8 the edit line takes (typing and pastes beyond it are cut at a code point
  // boundary); 0 for no cap.
  size_t max_bytes = 0;
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Opens a yes/no question with `text`; returns its id at once.
  virtual int question(const std::string& text) = 0;
  // Shows `text` with an OK button; nothing is answered.
  virtual void message(const std::string& text) = 0;
  // Opens the text-input dialog; the answer comes later on the reply channel (see above).
  virtual void text_input(const TextPrompt& prompt) = 0;
};

}  // namespace resumaro
