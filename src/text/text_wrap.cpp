#include "text/text_wrap.h"

#include <algorithm>

#include "text/line_breaks.h"
#include "text/text_direction.h"

namespace resumaro {

namespace {

// Calls `line_done` with each line of `para` (no "\n" in it) while it returns true; false
// when it asked to stop.
template <typename OnLine>
bool wrap_paragraph(std::string_view text, float width,
                    const std::function<float(std::string_view)>& measure, OnLine&& line_done) {
  const std::vector<size_t> inner = breaks_between_characters(text);
  auto next_inner = inner.begin();
  std::string line;
  bool has_line = false, more = true;
  // Adds a piece: kept on the line when it fits, else it starts the next one (dropping the
  // space it starts with when it begins at a space).
  auto add = [&](std::string_view piece, bool at_space) {
    if (!has_line) {
      line.assign(piece);
      has_line = true;
      return;
    }
    std::string candidate = line;
    candidate.append(piece);
    if (measure(candidate) <= width) {
      line = std::move(candidate);
    } else {
      more = line_done(std::move(line));
      // Break at the first space of the run: it is dropped, the rest stays.
      line.assign(at_space && !piece.empty() ? piece.substr(1) : piece);
    }
  };
  size_t pos = 0;
  while (pos <= text.size()) {
    // The next word, with the spaces that lead it (a run of spaces belongs to the word after).
    size_t word_start = pos;
    size_t space_end = text.find_first_not_of(' ', pos);
    if (space_end == std::string_view::npos) space_end = text.size();
    size_t word_end = text.find(' ', space_end);
    if (word_end == std::string_view::npos) word_end = text.size();
    // Cut further where characters of unspaced scripts allow a break inside the word.
    size_t piece_start = word_start;
    bool at_space = word_start != 0;
    while (next_inner != inner.end() && *next_inner <= space_end) ++next_inner;
    for (; more && next_inner != inner.end() && *next_inner < word_end; ++next_inner) {
      add(text.substr(piece_start, *next_inner - piece_start), at_space);
      piece_start = *next_inner;
      at_space = false;
    }
    if (more) add(text.substr(piece_start, word_end - piece_start), at_space);
    if (!more) return false;
    if (word_end >= text.size()) break;
    pos = word_end;
  }
  return line_done(std::move(line));
}

template <typename OnLine>
void wrap_text(std::string_view text, float width,
               const std::function<float(std::string_view)>& measure, OnLine&& on_line) {
  if (text.empty()) return;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? nl : nl - start);
    on_line.paragraph(para);
    if (!wrap_paragraph(para, width, measure, [&](std::string&& l) { return on_line(std::move(l)); }))
      break;
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

}  // namespace

std::vector<std::string> wrap_lines(std::string_view text, float width,
                                    const std::function<float(std::string_view)>& measure,
                                    size_t max_lines) {
  struct Collect {
    std::vector<std::string> lines;
    size_t most;
    void paragraph(std::string_view) {}
    bool operator()(std::string&& l) {
      lines.push_back(std::move(l));
      return lines.size() < most;
    }
  } collect{{}, std::max<size_t>(max_lines, 1)};
  wrap_text(text, width, measure, collect);
  return std::move(collect.lines);
}

std::vector<WrappedLine> wrap_paragraphs(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure) {
  struct Collect {
    std::vector<WrappedLine> lines;
    bool rtl = false;
    void paragraph(std::string_view p) { rtl = starts_right_to_left(p); }
    bool operator()(std::string&& l) {
      lines.push_back({std::move(l), rtl});
      return true;
    }
  } collect;
  wrap_text(text, width, measure, collect);
  return std::move(collect.lines);
}

}  // namespace resumaro
