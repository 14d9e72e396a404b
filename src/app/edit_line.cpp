/*
 * Edits one line of UTF-8 text by byte offsets. Initial text, insertions and finished compositions
 * all enter through insert(), which replaces the selection, then cleans and caps the new text. A
 * composition stays outside the text, and uncapped, until commit_composition() runs.
 */
#include "app/edit_line.h"

#include <algorithm>

#include "text/utf8_text.h"

namespace resumaro {

EditLine::EditLine(std::string_view initial, size_t max_bytes) : max_bytes_(max_bytes) {
  insert(initial);
}

void EditLine::insert(std::string_view utf8) {
  erase_selection();
  std::string clean = single_line_text(utf8);
  if (max_bytes_ > 0) {
    // With a cap of 10 and 8 bytes held, room is 2, so a three-byte character is dropped whole.
    // The comparison keeps the unsigned subtraction from wrapping.
    size_t room = max_bytes_ > text_.size() ? max_bytes_ - text_.size() : 0;
    clean.resize(cut_at_boundary(clean, room));
  }
  text_.insert(caret_, clean);
  caret_ += clean.size();
  anchor_ = caret_;
}

void EditLine::compose(std::string_view utf8, int cursor) {
  // Empty text only ends the composition, so a selection must survive it.
  if (!utf8.empty()) erase_selection();
  composition_ = single_line_text(utf8);
  composition_cursor_ = byte_offset(composition_, size_t(std::max(cursor, 0)));
}

void EditLine::commit_composition() {
  std::string c = std::move(composition_);
  composition_.clear();
  composition_cursor_ = 0;
  insert(c);
}

void EditLine::backspace() {
  if (has_selection()) return erase_selection();
  size_t from = prev_boundary(text_, caret_);
  text_.erase(from, caret_ - from);
  caret_ = anchor_ = from;
}

void EditLine::erase() {
  if (has_selection()) return erase_selection();
  text_.erase(caret_, next_boundary(text_, caret_) - caret_);
}

void EditLine::left() {
  caret_ = anchor_ = has_selection() ? selection_begin() : prev_boundary(text_, caret_);
}

void EditLine::right() {
  caret_ = anchor_ = has_selection() ? selection_end() : next_boundary(text_, caret_);
}

void EditLine::select_all() {
  anchor_ = 0;
  caret_ = text_.size();
}

void EditLine::erase_selection() {
  // Without a selection both ends equal the caret, so nothing changes.
  size_t from = selection_begin();
  text_.erase(from, selection_end() - from);
  caret_ = anchor_ = from;
}

std::string EditLine::shown() const {
  std::string s = text_;
  s.insert(caret_, composition_);
  return s;
}

}  // namespace resumaro
