// Our line breaker for wrapped text (SDL_ttf's own wrapping cuts words and pads lines).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace resumaro {

// Breaks `text` at spaces into lines no wider than `width`, greedily: each line takes as many
// words as fit. The space at which a line is broken is dropped; every other space is kept as
// typed (leading, trailing and repeated ones included). A single word wider than `width` is not
// cut: it stands alone on its own line and runs past the width. `measure` gives a string's width.
// A line break character ("\n") also ends a line.
std::vector<std::string> wrap_lines(std::string_view text, float width,
                                    const std::function<float(std::string_view)>& measure);

}  // namespace resumaro
