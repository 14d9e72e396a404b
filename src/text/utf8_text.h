// UTF-8 helpers for text that is typed or pasted into a one-line edit field.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace resumaro {

// The text made fit for one line: valid UTF-8 (a broken sequence becomes U+FFFD), every line
// break ("\r\n" counts as one, U+2028 and U+2029 too), tab and other control character a space.
std::string single_line_text(std::string_view text);

// The text with every broken UTF-8 sequence replaced by U+FFFD and nothing else changed: what
// writers that refuse invalid UTF-8 (a PDF's text and title) are given.
std::string valid_utf8(std::string_view text);

// Code point boundaries in valid UTF-8: the one after `pos` (or text.size()) and the one before
// it (or 0).
size_t next_boundary(std::string_view text, size_t pos);
size_t prev_boundary(std::string_view text, size_t pos);

// Length of the longest start of valid UTF-8 `text` that holds at most `max_bytes` bytes and
// ends on a code point boundary.
size_t cut_at_boundary(std::string_view text, size_t max_bytes);

// Byte offset of code point number `n` (clamped to the end).
size_t byte_offset(std::string_view text, size_t n);

}  // namespace resumaro
