// Cutting a text to a width: the longest beginning (whole code points) that fits with an ellipsis
// after it. Used where a text is wider than the room it has (editor fields, page items).
#pragma once

#include <string>
#include <string_view>

#include "platform/graphics.h"

namespace resumaro {

inline constexpr char kEllipsis[] = "\xE2\x80\xA6";  // U+2026

// `text` itself when it is at most `width` wide in `font`; otherwise its longest beginning that
// fits with kEllipsis after it (just the ellipsis when not even one code point does).
std::string fit_with_ellipsis(Canvas& canvas, FontId font, std::string_view text, float width);

// Remembers the last cut of one text, so a page measures a field again only when it changes.
class FittedText {
 public:
  const std::string& get(Canvas& canvas, FontId font, std::string_view text, float width);

 private:
  std::string source_;
  float width_ = -1;
  std::string shown_;
};

}  // namespace resumaro
