#include "render/text_fit.h"

#include <vector>

namespace resumaro {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string fit_with_ellipsis(Canvas& canvas, FontId font, std::string_view text, float width) {
  if (canvas.text_width(font, text) <= width) return std::string(text);
  // Byte offsets where a code point begins (and the end), so a cut never splits one.
  std::vector<size_t> cuts;
  for (size_t i = 1; i < text.size(); ++i)
    if (!continuation(static_cast<unsigned char>(text[i]))) cuts.push_back(i);
  // Binary search for the longest beginning that fits with the ellipsis.
  size_t lo = 0, hi = cuts.size();  // answer in [0, hi]: number of cuts usable
  auto fits = [&](size_t n) {
    std::string s(text.substr(0, cuts[n - 1]));
    s += kEllipsis;
    return canvas.text_width(font, s) <= width;
  };
  while (lo < hi) {
    size_t mid = (lo + hi + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  std::string out(lo == 0 ? std::string_view{} : text.substr(0, cuts[lo - 1]));
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += kEllipsis;
  return out;
}

const std::string& FittedText::get(Canvas& canvas, FontId font, std::string_view text,
                                   float width) {
  if (width != width_ || text != source_) {
    source_.assign(text);
    width_ = width;
    shown_ = fit_with_ellipsis(canvas, font, text, width);
  }
  return shown_;
}

}  // namespace resumaro
