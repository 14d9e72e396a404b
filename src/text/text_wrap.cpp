#include "text/text_wrap.h"

namespace resumaro {

namespace {

void wrap_paragraph(std::string_view text, float width,
                    const std::function<float(std::string_view)>& measure,
                    std::vector<std::string>& out) {
  std::string line;
  bool has_line = false;
  size_t pos = 0;
  while (pos <= text.size()) {
    // The next word, with the spaces that lead it (a run of spaces belongs to the word after).
    size_t word_start = pos;
    size_t space_end = text.find_first_not_of(' ', pos);
    if (space_end == std::string_view::npos) space_end = text.size();
    size_t word_end = text.find(' ', space_end);
    if (word_end == std::string_view::npos) word_end = text.size();
    std::string_view piece = text.substr(word_start, word_end - word_start);

    if (!has_line) {
      line.assign(piece);
      has_line = true;
    } else {
      std::string candidate = line;
      candidate.append(piece);
      if (measure(candidate) <= width) {
        line = std::move(candidate);
      } else {
        out.push_back(line);
        // Break at the first space of the run: it is dropped, the rest stays.
        line.assign(piece.substr(piece.empty() ? 0 : 1));
      }
    }
    if (word_end >= text.size()) break;
    pos = word_end;
  }
  out.push_back(line);
}

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text, float width,
                                    const std::function<float(std::string_view)>& measure) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    wrap_paragraph(para, width, measure, lines);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace resumaro
