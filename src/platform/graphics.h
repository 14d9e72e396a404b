// Drawing seam: what every screen and the page renderer draw through.
//
// Implementations (platform/sdl/sdl_graphics.*, and the recording canvas of the tests) guarantee:
//  - coordinates are floats in the current view's units (canvas units, or world units on a
//    screen with a view, see Canvas::set_view); y grows downward;
//  - draw calls take effect in call order (later calls paint over earlier ones);
//  - a multi-frame image is one horizontal strip of equal frames; Image::width() is one frame;
//  - nothing here reads a clock or keeps state between frames except caches.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "base/bitmap.h"
#include "base/color.h"
#include "base/font_id.h"
#include "base/rect.h"

namespace resumaro {

// An image held by the graphics service (a texture, a render target or a test stand-in).
class Image {
 public:
  virtual ~Image() = default;
  virtual int width() const = 0;  // of one frame
  virtual int height() const = 0;
  virtual int frame_count() const = 0;
  // Name of the asset it was loaded from, or a description; for tests and error messages.
  virtual const std::string& name() const = 0;
};
using ImagePtr = std::shared_ptr<Image>;

// An image known only by its size: stands for a photo where its pixels are not needed (the slot
// files record only that there is one, and the crop is fitted to its size).
class SizeOnlyImage final : public Image {
 public:
  SizeOnlyImage(int width, int height, std::string name = "photo")
      : width_(width), height_(height), name_(std::move(name)) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  int frame_count() const override { return 1; }
  const std::string& name() const override { return name_; }

 private:
  int width_, height_;
  std::string name_;
};

// How one image is drawn. The image's origin (top-left corner of the source rectangle) is placed
// at (x, y). Negative scales mirror about that point. `angle` is in degrees, positive turning
// counter-clockwise on screen, about (x, y). Tint multiplies colours (white = untinted).
struct ImageDraw {
  float x = 0, y = 0;
  int frame = 0;
  float xscale = 1, yscale = 1;
  float angle = 0;
  Color tint = kWhite;
  float alpha = 1;
  std::optional<RectF> src;  // sub-rectangle of the frame, in image pixels; whole frame if unset
};

// How one text is drawn. y is the top of the first line. With wrap_width > 0 the text is broken
// at spaces (and between the characters of scripts written without them) into lines no wider
// than wrap_width (see text_wrap.h), line n at y + n * line_pitch, each aligned about x.
// `scale` enlarges the glyphs (and the wrap width, room and pitch with them).
//
// A left-aligned text has the room from x to x + `room` (or, when room is 0, to x + wrap_width):
// a line of a right-to-left paragraph (text_direction.h) starts on its own side, its right end
// at the room's right end. Without a room it starts at x like any other. Centred and
// right-aligned texts are placed alike in either direction.
struct TextStyle {
  FontId font = FontId::font_36;
  Color color = kBlack;
  Align align = Align::Left;
  float wrap_width = 0;
  float line_pitch = 0;
  float scale = 1;
  float alpha = 1;
  float room = 0;
};

// The left end of a line `drawn_width` wide (in drawn units) that `style` draws at x, the
// line's paragraph right to left or not. Every canvas places its lines by this.
inline float line_left(float x, float drawn_width, const TextStyle& style, bool right_to_left) {
  switch (style.align) {
    case Align::Center:
      return x - drawn_width / 2;
    case Align::Right:
      return x - drawn_width;
    case Align::Left:
      break;
  }
  const float room = style.room > 0 ? style.room : style.wrap_width;
  if (right_to_left && room > 0) return x + room * style.scale - drawn_width;
  return x;
}

// The parts of a document's structure a canvas that writes one (the PDF) marks its drawing
// with: each wraps the draw calls of its part, in the order a person reads them.
enum class StructureTag : uint8_t {
  Heading1,   // the CV's name
  Heading2,   // a section heading
  Paragraph,  // a text or a group of texts read together
  List,       // the entries of a section
  ListItem,   // one entry, whole
  Figure,     // the photo
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void draw_image(const Image& image, const ImageDraw& how) = 0;
  virtual void draw_text(float x, float y, std::string_view text, const TextStyle& style) = 0;
  // Width in units of `text` drawn on one line in `font` at scale 1.
  virtual float text_width(FontId font, std::string_view text) = 0;
  // Height in units of one line of `font`.
  virtual float line_height(FontId font) = 0;
  // A line `thickness` units wide centred on the segment, square ends.
  virtual void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                         float alpha = 1) = 0;
  virtual void fill_rect(const RectF& rect, Color color, float alpha = 1) = 0;
  // Clears the whole current target.
  virtual void clear(Color color) = 0;

  // Structure, for canvases that write a document a reader or a program reads back (the PDF):
  // whether the canvas keeps it; a canvas that does not ignores the marks. Begin and end calls
  // nest; a link (a web, mail or phone address) covers what is drawn between its two calls.
  virtual bool writes_structure() const { return false; }
  virtual void begin_structure(StructureTag) {}
  virtual void end_structure(StructureTag) {}
  virtual void begin_link(std::string_view /*uri*/) {}
  virtual void end_link() {}
};

}  // namespace resumaro
