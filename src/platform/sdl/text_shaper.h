// Text in every script: one line split into runs of one chain face each (font_chain.h), put in
// visual order by the bidirectional algorithm, shaped run by run and laid on one baseline.
// Measuring and drawing use the same runs, so a measured width is exactly the drawn width.
//
// Faces are opened on first use, each at the pixel sizes asked for; a chain face whose file is
// missing or broken is skipped. Code points no face has are drawn in the main face (its
// missing-glyph box) and counted in ShapedLine::missing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

struct SDL_Surface;

namespace resumaro {

struct ShapedRun {
  int face = 0;      // row of kFontChain
  bool rtl = false;  // shaped right to left
  std::string text;  // UTF-8, in logical order
  int x = 0;         // left edge on the line, pixels
  int width = 0;     // advance, pixels
};

// The direction a line is laid out in: its own (that of its first strong character), or that of
// the paragraph it was wrapped from, which a later line of the paragraph may not show itself
// (an Arabic paragraph's line that starts with a Latin word is still read from the right).
enum class BaseDirection : uint8_t { Own, LeftToRight, RightToLeft };

// How a line of a paragraph that runs right to left or not is laid out: in its own direction
// when that is the paragraph's (the common case, shaped once for every use of the line), else in
// the paragraph's.
BaseDirection base_direction(std::string_view line, bool paragraph_right_to_left);

struct ShapedLine {
  std::vector<ShapedRun> runs;  // left to right as drawn
  int width = 0;
  int missing = 0;  // code points that no face of the chain provides
};

// Several shapers may work at once on different threads (each on its own thread), but the font
// library they share opens and closes faces one at a time: everyone who opens or closes a font
// holds this.
std::mutex& font_library_mutex();

// The fonts of one or more shapers, each (face, weight, pixel size) opened once (and again for
// each further copy asked for: see use_copy). Shapers on different threads may share them: a copy
// is used by one thread at a time (its own lock), and a glyph it has loaded and hinted is there
// for every shaper that draws with it.
class SharedFonts;

class TextShaper {
 public:
  explicit TextShaper(std::string asset_dir);
  // A shaper drawing with fonts it shares (see fonts()).
  explicit TextShaper(std::shared_ptr<SharedFonts> fonts);
  ~TextShaper();
  TextShaper(const TextShaper&) = delete;
  TextShaper& operator=(const TextShaper&) = delete;

  // Opens the main family's faces at every asset size; fails with the file's name. Starts the
  // font library if nobody has.
  bool init(std::string& error);

  ShapedLine shape(FontId font, std::string_view line, BaseDirection base = BaseDirection::Own);
  int width(FontId font, std::string_view line);
  // Height of one line: the main face's, so line pitches do not change with the script.
  int line_height(FontId font);
  // The line drawn in `color` on a transparent surface (caller frees it); `top` receives the
  // offset of the surface's top from the line's top (negative when a face reaches higher than
  // the main one). Null for an empty line.
  SDL_Surface* render(FontId font, std::string_view line, Color color, int& top,
                      BaseDirection base = BaseDirection::Own);

  // The font file a run of chain row `face` in `font` is drawn from, as opened for drawing: for
  // another renderer that must place the same glyphs (the PDF page).
  struct RunFont {
    std::string path;  // empty when the face could not be opened
    int index = 0;     // face inside a collection
    int pixel_size = 0;
    bool embolden = false;  // bold drawn by thickening the regular outlines
    const char* script = nullptr;
  };
  RunFont run_font(FontId font, int face);
  // Distance from a line's top to its baseline: the main face's ascent.
  int ascent(FontId font);

  // Chain row that draws code point `cp` in `font`, or -1 when no face has it.
  int face_for(FontId font, char32_t cp);
  // How many (face, size) fonts its fonts have open now.
  size_t open_fonts() const;
  // Its fonts, for shapers on other threads to draw with.
  std::shared_ptr<SharedFonts> fonts() const;
  // Draws `font` (every face at its size and weight) with copy `copy` of its fonts (0 to 3,
  // opened when first needed), so that shapers on several threads may draw the same font at once
  // without waiting for each other; each copy loads the glyphs it draws. Copy 0 unless set.
  void use_copy(FontId font, int copy);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace resumaro
