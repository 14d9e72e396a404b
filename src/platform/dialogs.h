// Dialog seam: the yes/no question and the modal message.
//
// Guarantees of an implementation:
//  - question() returns at once with an id never returned before in this run (ids start at 1, so
//    0 and -1 can stand for "no question"); it never blocks the frame loop;
//  - each question is answered exactly once, later, as one reply record on the asynchronous reply
//    channel (ReplyQueue): "id" is the question's id as a decimal number, "status" is "true" for
//    yes and "false" for no, and "type" is "QUESTION";
//  - message() shows a text with an OK button and sends nothing back;
//  - while a dialog is open it takes the input, so the screen under it gets no touches;
//  - a dialog opened while another is open goes on top; the one below shows again afterwards.
#pragma once

#include <string>

namespace resumaro {

// Keys and values of a question's reply record.
inline constexpr char kReplyType[] = "type";
inline constexpr char kReplyId[] = "id";
inline constexpr char kReplyStatus[] = "status";
inline constexpr char kQuestionReplyType[] = "QUESTION";
inline constexpr char kReplyYes[] = "true";
inline constexpr char kReplyNo[] = "false";

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Opens a yes/no question with `text`; returns its id at once.
  virtual int question(const std::string& text) = 0;
  // Shows `text` with an OK button; nothing is answered.
  virtual void message(const std::string& text) = 0;
};

}  // namespace resumaro
