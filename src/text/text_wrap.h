// Our line breaker for wrapped text (SDL_ttf's own wrapping cuts words and pads lines).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace resumaro {

// Breaks `text` into lines no wider than `width`, greedily: each line takes as much as fits.
// A line breaks at a space, or between characters where a script written without spaces allows
// it (line_breaks.h: between two ideographs, between two Thai words, ...). The space at which a
// line is broken is dropped; every other space is kept as typed (leading, trailing and repeated
// ones included); a break between characters drops nothing. A single word of a spaced script
// wider than `width` is not cut: it stands alone on its own line and runs past the width.
// `measure` gives a string's width; a line it measures must never come out narrower when a piece
// is added to it (true of shaped text), so that only the lines around each line's end need be
// measured. A line break character ("\n") also ends a line.
// `max_lines`: the first lines only, the rest of the text not looked at (a text cut to its room
// need not be broken whole).
std::vector<std::string> wrap_lines(std::string_view text, float width,
                                    const std::function<float(std::string_view)>& measure,
                                    size_t max_lines = SIZE_MAX);

// A line of wrap_paragraphs: its text and the direction of the paragraph it belongs to
// (text_direction.h), which every line of that paragraph is aligned by.
struct WrappedLine {
  std::string text;
  bool right_to_left = false;
};

// The lines of wrap_lines, each with its paragraph's direction.
std::vector<WrappedLine> wrap_paragraphs(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure);

}  // namespace resumaro
