// The text of a one-line edit field: UTF-8, a caret between code points, a selection (the whole
// text, after select_all) that typing, Backspace and Delete replace, the input method's
// composition shown at the caret, a byte cap. No drawing here.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace resumaro {

class EditLine {
 public:
  // Opens with `initial` (made one-line and cut to the cap), caret at its end. max_bytes 0: no cap.
  explicit EditLine(std::string_view initial = {}, size_t max_bytes = 0);

  const std::string& text() const { return text_; }
  size_t caret() const { return caret_; }  // byte offset, on a code point boundary
  const std::string& composition() const { return composition_; }
  bool composing() const { return !composition_.empty(); }

  // Committed text goes in at the caret, in place of the selection, made one-line; what would
  // pass the cap is cut off at a code point boundary.
  void insert(std::string_view utf8);
  // The text being composed (shown at the caret, not part of the text) and the cursor in it in
  // code points; an empty text ends the composition. Composing replaces the selection.
  void compose(std::string_view utf8, int cursor);
  // The composition, if any, goes into the text as if typed.
  void commit_composition();

  // Backspace and Delete take the selection, if any, or else one code point.
  void backspace();  // the code point before the caret
  void erase();      // the code point after it
  // The caret keys end the selection: Left and Right at its start and end.
  void left();
  void right();
  void home() { caret_ = anchor_ = 0; }
  void end() { caret_ = anchor_ = text_.size(); }

  // The whole text selected, the caret at its end.
  void select_all();
  bool has_selection() const { return anchor_ != caret_; }
  size_t selection_begin() const { return anchor_ < caret_ ? anchor_ : caret_; }  // bytes
  size_t selection_end() const { return anchor_ < caret_ ? caret_ : anchor_; }

  // What the field shows: the text with the composition at the caret, and where in it the caret
  // and the composition stand (byte offsets).
  std::string shown() const;
  size_t shown_caret() const { return caret_ + composition_cursor_; }
  size_t composition_begin() const { return caret_; }
  size_t composition_end() const { return caret_ + composition_.size(); }

 private:
  void erase_selection();

  std::string text_;
  size_t caret_ = 0;
  size_t anchor_ = 0;  // the other end of the selection; equal to caret_ when nothing is selected
  std::string composition_;
  size_t composition_cursor_ = 0;  // byte offset within composition_
  size_t max_bytes_;
};

}  // namespace resumaro
