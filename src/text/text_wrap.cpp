#include "text/text_wrap.h"

#include <algorithm>

#include "text/line_breaks.h"
#include "text/text_direction.h"

namespace resumaro {

namespace {

// The pieces a paragraph may break between: each word with the spaces that lead it (a run of
// spaces belongs to the word after), cut further where characters of unspaced scripts allow a
// break inside the word. They follow one another without a gap.
struct Piece {
  size_t start, end;
  bool at_space;  // starts at a space that a break here drops
};

std::vector<Piece> pieces_of(std::string_view text) {
  const std::vector<size_t> inner = breaks_between_characters(text);
  auto next_inner = inner.begin();
  std::vector<Piece> out;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t word_start = pos;
    size_t space_end = text.find_first_not_of(' ', pos);
    if (space_end == std::string_view::npos) space_end = text.size();
    size_t word_end = text.find(' ', space_end);
    if (word_end == std::string_view::npos) word_end = text.size();
    size_t piece_start = word_start;
    bool at_space = word_start != 0;
    while (next_inner != inner.end() && *next_inner <= space_end) ++next_inner;
    for (; next_inner != inner.end() && *next_inner < word_end; ++next_inner) {
      out.push_back({piece_start, *next_inner, at_space});
      piece_start = *next_inner;
      at_space = false;
    }
    out.push_back({piece_start, word_end, at_space});
    if (word_end >= text.size()) break;
    pos = word_end;
  }
  return out;
}

// Calls `line_done` with each line of `text` (no "\n" in it) while it returns true; false
// when it asked to stop.
//
// Greedy: a line takes pieces while the line with the next one still fits. Measuring every
// such line costs a long text most of its layout, so where a line ends is first guessed from
// the widths of its pieces added up (each piece measured alone: words repeat), and then only
// lines around the guess are measured: the guess moves back a piece while its line does not
// fit and on while the line with the next piece does. A line's width never shrinks as a piece
// is added to it, so a line that fits while the line with the next piece does not ends where
// the greedy rule ends it. (The sum is a guess only: kerning, glyphs reaching past their
// advance and punctuation drawn from another face make a line's width differ from it.) A guess
// that is still off after a few pieces gives way to the greedy rule itself.
template <typename OnLine>
bool wrap_paragraph(std::string_view text, float width,
                    const std::function<float(std::string_view)>& measure, OnLine&& line_done) {
  // Pieces the guess may move by before the greedy rule takes over.
  constexpr int kMostSteps = 4;
  const std::vector<Piece> pieces = pieces_of(text);
  const size_t n = pieces.size();
  std::vector<float> piece_width(n, -1);
  auto width_of = [&](size_t i) {
    if (piece_width[i] < 0) {
      const Piece& p = pieces[i];
      piece_width[i] = measure(text.substr(p.start, p.end - p.start));
    }
    return piece_width[i];
  };
  size_t first = 0;  // the line's first piece
  size_t begin = 0;  // where its text starts
  // The line from `begin` to the end of piece `last`, and whether it fits (each line measured
  // once).
  auto line_to = [&](size_t last) { return text.substr(begin, pieces[last].end - begin); };
  std::vector<std::pair<size_t, bool>> measured;
  auto fits = [&](size_t last) {
    for (const auto& [l, f] : measured)
      if (l == last) return f;
    const bool f = measure(line_to(last)) <= width;
    measured.emplace_back(last, f);
    return f;
  };
  while (true) {
    measured.clear();
    size_t last = first;
    if (first + 1 < n) {
      float sum = measure(line_to(first));
      while (last + 1 < n && sum + width_of(last + 1) <= width) sum += width_of(++last);
      int steps = 0;
      bool next_fits = true;  // known to, or not yet measured
      while (last > first && !fits(last) && steps < kMostSteps) {
        --last;
        ++steps;
        next_fits = false;
      }
      if (next_fits)
        while (last + 1 < n && fits(last + 1) && steps < kMostSteps) {
          ++last;
          ++steps;
        }
      const bool found = (last == first || fits(last)) && (last + 1 >= n || !fits(last + 1));
      if (!found)
        for (last = first; last + 1 < n && fits(last + 1);) ++last;
    }
    if (last + 1 >= n) return line_done(std::string(line_to(last)));
    if (!line_done(std::string(line_to(last)))) return false;
    // The next line starts at the next piece, without the space it is broken at.
    first = last + 1;
    const Piece& p = pieces[first];
    begin = p.start + (p.at_space && p.end > p.start ? 1 : 0);
  }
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
