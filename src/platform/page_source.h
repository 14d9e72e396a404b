// What a second canvas drawing the same page needs from the graphics that lay it out (the PDF
// page): their text service, so that lines break and align alike, and their pictures' pixels.
//
// Guarantees of an implementation:
//  - text_width and line_height are the graphics' own canvas measures; text_shaper() is the
//    service behind them;
//  - image_pixels gives one frame of a picture as straight (not premultiplied) RGBA at the detail
//    the graphics hold it, which may be less than the picture's own size; image_pixel_rows gives
//    the same pixels a band of rows at a time;
//  - everything here is for the frame loop only: the text service and the pictures belong to it.
#pragma once

#include <string_view>

#include "platform/graphics.h"

namespace resumaro {

class TextShaper;

class PageSource {
 public:
  virtual float text_width(FontId font, std::string_view text) = 0;
  virtual float line_height(FontId font) = 0;
  virtual TextShaper& text_shaper() = 0;
  virtual Bitmap image_pixels(const Image& image, int frame) = 0;
  // Rows [top, top + rows) of what image_pixels gives (fewer at the bottom), for a caller that
  // reads a large picture over several frames; `height` receives the whole height. Empty when
  // nothing can be read there.
  virtual Bitmap image_pixel_rows(const Image& image, int frame, int top, int rows,
                                  int& height) = 0;

 protected:
  ~PageSource() = default;
};

}  // namespace resumaro
