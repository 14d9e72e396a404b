// How texts laid out ahead (SurfaceGraphics::lay_out_texts_ahead) are shared out over threads.
// What costs most is a font's first meeting with a glyph (loaded and hinted: tens of
// microseconds, against one or two for a byte of text whose glyphs are loaded), so each font is
// drawn by one thread and its glyphs load once. Only a font with more work than a thread's share
// is split, over threads that each draw it with a copy of their own.
#pragma once

#include <string>
#include <vector>

#include "base/font_id.h"

namespace resumaro {

// An item of texts laid out ahead: the font it is drawn in (before any fitting) and its text.
struct TextAheadItem {
  FontId font{};
  std::string text;
};

// The items one thread lays out, in their order; `copy` of `font` is the copy it draws that
// font with (0: the first, which every other thread draws with too).
struct AheadShare {
  std::vector<int> items;
  FontId font{};
  int copy = 0;
  double cost = 0;  // estimated, in microseconds
};

// The items with text, shared out over at most `threads` threads (none without a share): each
// item once; each font on one thread, but the costliest font split over as many threads as makes
// the longest share shortest, each part on a thread of its own with its own copy.
std::vector<AheadShare> share_out_texts(const std::vector<TextAheadItem>& items, int threads);

}  // namespace resumaro
