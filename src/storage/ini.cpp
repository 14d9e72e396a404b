/*
 * Reads, writes and edits INI text. scan_ini is the single parser: it walks the text line by line
 * and reports headers and keys together with their byte offsets. IniDocument scans its text anew
 * for each lookup and uses the offsets to replace or insert single lines, leaving the rest byte
 * for byte as it was. Values travel in raw form between the scanner and the ini_text, ini_number
 * and ini_quote helpers, which decode and encode them. IniWriter builds a new text from the same
 * encoders.
 */
#include "storage/ini.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace resumaro {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Decides what may follow a closing bracket or quote: "[main] ; note" is a header, "[main] x" is
// not.
bool blank_or_comment(std::string_view rest) {
  rest = trim(rest);
  return rest.empty() || rest.front() == ';' || rest.front() == '#';
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte that "\\<e>" stands for, or 0 when <e> is not one of the one-letter escapes.
char simple_escape(char e) {
  switch (e) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case 'n':
      return '\n';
    case 't':
      return '\t';
    case 'r':
      return '\r';
    default:
      return 0;
  }
}

bool has_line_break(std::string_view s) {
  return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

}  // namespace

void scan_ini(std::string_view text, const std::function<void(const IniLine&)>& visit) {
  // With the mark left in, a header on the first line would not start with '[' and would be
  // missed. Offsets still count from the start of the text, mark included.
  size_t pos = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  // Keys ahead of the first header are reported with an empty section name.
  std::string_view section;
  bool open = true;  // false after a broken header, up to the next good one
  while (pos < text.size()) {
    size_t newline = text.find('\n', pos);
    size_t begin = pos;
    size_t end = newline == std::string_view::npos ? text.size() : newline;
    pos = newline == std::string_view::npos ? text.size() : newline + 1;
    // The reported end excludes the line break, CR included, so replacing begin to end keeps the
    // file's own line endings.
    if (end > begin && text[end - 1] == '\r') --end;
    if (end - begin > kIniMaxLine) continue;

    std::string_view line = trim(text.substr(begin, end - begin));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;

    if (line.front() == '[') {
      size_t close = line.find(']');
      std::string_view name;
      if (close != std::string_view::npos && blank_or_comment(line.substr(close + 1)))
        name = trim(line.substr(1, close - 1));
      // A header without a closing bracket, with an empty name or with stray text behind it closes
      // the section. Its keys are skipped instead of being counted to the section before.
      open = !name.empty();
      if (!open) continue;
      section = name;
      visit(IniLine{IniLine::Kind::Section, section, {}, {}, begin, end});
      continue;
    }

    // The first '=' splits the line, so "a=b=c" is key a with value "b=c".
    size_t equals = line.find('=');
    if (equals == std::string_view::npos || !open) continue;
    std::string_view key = trim(line.substr(0, equals));
    if (key.empty()) continue;
    // The value stays raw: quotes, escapes and anything after it on the line are left for the
    // decoders.
    visit(IniLine{IniLine::Kind::Key, section, key, trim(line.substr(equals + 1)), begin, end});
  }
}

// An unquoted value is returned as it stands, without escapes or comment removal, and an empty one
// gives an empty string. A quoted value must close, with at most a comment behind the quote;
// otherwise there is no result.
std::optional<std::string> ini_text(std::string_view raw) {
  if (raw.empty() || raw.front() != '"') return std::string(raw);
  std::string out;
  size_t i = 1;
  while (i < raw.size()) {
    char c = raw[i];
    if (c == '"') {
      if (!blank_or_comment(raw.substr(i + 1))) return std::nullopt;
      return out;
    }
    if (c == '\\' && i + 1 < raw.size()) {
      char e = raw[i + 1];
      char plain = simple_escape(e);
      // 0 can mark "no such escape" because none of the one-letter escapes yields a zero byte;
      // that byte is written \x00.
      if (plain != 0) {
        out += plain;
        i += 2;
        continue;
      }
      // Both hex digits must be there: \x41 gives 4 * 16 + 1 = 65, the letter A.
      if (e == 'x' && i + 3 < raw.size()) {
        int high = hex_digit(raw[i + 2]), low = hex_digit(raw[i + 3]);
        if (high >= 0 && low >= 0) {
          out += char(high * 16 + low);
          i += 4;
          continue;
        }
      }
      // An unknown escape keeps its backslash; the next byte is read as usual.
    }
    out += c;
    ++i;
  }
  return std::nullopt;  // no closing quote
}

std::optional<double> ini_number(std::string_view raw) {
  // Declared out here because s points into it after the block below ends.
  std::string unquoted;
  std::string_view s = raw;
  if (!s.empty() && s.front() == '"') {
    std::optional<std::string> text = ini_text(raw);
    if (!text) return std::nullopt;
    unquoted = std::move(*text);
    s = unquoted;
  }
  // from_chars takes no leading '+', so it is removed here; a second sign is refused, or "+-5"
  // would read as -5.
  if (s.starts_with('+')) {
    s.remove_prefix(1);
    if (s.starts_with('+') || s.starts_with('-')) return std::nullopt;
  }
  if (s.empty()) return std::nullopt;
  double value = 0;
  // The whole text has to be used up, so "12abc" fails. from_chars also accepts "inf" and "nan",
  // hence the isfinite test.
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (error != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// "3.0" gives 3 and "3.5" nothing. The range is tested before the cast, since converting a double
// outside int's range is undefined.
std::optional<int> ini_whole_number(std::string_view raw) {
  std::optional<double> value = ini_number(raw);
  if (!value || *value != std::trunc(*value) || *value < double(INT_MIN) ||
      *value > double(INT_MAX))
    return std::nullopt;
  return int(*value);
}

// The inverse of ini_text. The result holds no line break, so it fits on one line of the file.
std::string ini_quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (char c : text) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character; as unsigned it is copied unchanged.
    unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        if (u < 0x20 || u == 0x7F) {
          out += "\\x";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

// Without a precision, to_chars writes the shortest digits that read back as the same double,
// whatever the locale: 0.1 is written as 0.1.
std::string ini_format_number(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string ini_format_number(int value) {
  char buffer[16];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Accepts just the names that scan_ini would hand back unchanged: it trims them and ends them at
// the first ']'.
bool ini_valid_section(std::string_view name) {
  return !name.empty() && trim(name) == name && name.find(']') == std::string_view::npos &&
         !has_line_break(name);
}

// A key starting with '[', ';' or '#' would be read back as a header or a comment, and one holding
// '=' would be split early.
bool ini_valid_key(std::string_view name) {
  return !name.empty() && trim(name) == name && name.find('=') == std::string_view::npos &&
         name.front() != '[' && name.front() != ';' && name.front() != '#' && !has_line_break(name);
}

void IniWriter::section(std::string_view name) {
  if (!out_.empty()) out_ += '\n';
  out_ += '[';
  out_ += name;
  out_ += "]\n";
}

// The value must already be encoded; nothing is escaped here.
void IniWriter::line(std::string_view key, std::string_view encoded) {
  out_ += key;
  out_ += '=';
  out_ += encoded;
  out_ += '\n';
}

void IniWriter::text(std::string_view key, std::string_view value) { line(key, ini_quote(value)); }
void IniWriter::number(std::string_view key, double value) { line(key, ini_format_number(value)); }
void IniWriter::number(std::string_view key, int value) { line(key, ini_format_number(value)); }

// When a key occurs more than once, the last one wins, also across repeated blocks of the section.
// The result points into text_ and is valid only until the next successful change.
std::optional<std::string_view> IniDocument::raw(std::string_view section,
                                                 std::string_view key) const {
  std::optional<std::string_view> found;
  scan_ini(text_, [&](const IniLine& line) {
    if (line.kind == IniLine::Kind::Key && line.section == section && line.key == key)
      found = line.value;
  });
  return found;
}

std::optional<std::string> IniDocument::text(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> value = raw(section, key);
  return value ? ini_text(*value) : std::nullopt;
}

std::optional<double> IniDocument::number(std::string_view section, std::string_view key) const {
  std::optional<std::string_view> value = raw(section, key);
  return value ? ini_number(*value) : std::nullopt;
}

bool IniDocument::set_text(std::string_view section, std::string_view key, std::string_view value) {
  return set_all(section, {{std::string(key), ini_quote(value)}});
}
bool IniDocument::set_number(std::string_view section, std::string_view key, double value) {
  return set_all(section, {{std::string(key), ini_format_number(value)}});
}
bool IniDocument::set_number(std::string_view section, std::string_view key, int value) {
  return set_all(section, {{std::string(key), ini_format_number(value)}});
}

// All or nothing: every check runs before text_ is touched, and false means it is unchanged.
// Repeated keys are refused because they would edit the same line twice. An empty list succeeds
// without creating the section.
bool IniDocument::set_all(std::string_view section, const std::vector<IniAssignment>& values) {
  if (!ini_valid_section(section)) return false;
  for (size_t i = 0; i < values.size(); ++i) {
    if (!ini_valid_key(values[i].key) || has_line_break(values[i].encoded)) return false;
    for (size_t j = 0; j < i; ++j)
      if (values[j].key == values[i].key) return false;
  }
  if (values.empty()) return true;

  // The line each key is read from now, and the end of the section's last block.
  struct Span {
    size_t begin = 0, end = 0;
    bool found = false;
  };
  std::vector<Span> hits(values.size());
  std::optional<size_t> block_end;
  scan_ini(text_, [&](const IniLine& l) {
    if (l.section != section) return;
    // Headers count too, so a section without keys still has a place to insert. Comments and blank
    // lines are not reported, so new keys go right below the last key or header.
    block_end = l.end;
    if (l.kind != IniLine::Kind::Key) return;
    // Later matches overwrite earlier ones, so the line edited is the one that raw() reads.
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i].key == l.key) hits[i] = {l.begin, l.end, true};
  });

  struct Edit {
    size_t begin, end;
    std::string text;
  };
  std::vector<Edit> edits;
  const std::string_view line_break =
      block_end && text_.compare(*block_end, 2, "\r\n") == 0 ? "\r\n" : "\n";
  std::string added;  // lines of the keys not in the file yet
  for (size_t i = 0; i < values.size(); ++i) {
    std::string line = values[i].key + "=" + values[i].encoded;
    if (hits[i].found) {
      edits.push_back({hits[i].begin, hits[i].end, std::move(line)});
    } else if (block_end) {
      // The break comes first because block_end lies before the old line's own break, which then
      // ends the last added line.
      added.append(line_break).append(line);
    } else {
      added.append(line).append("\n");
    }
  }
  // An insertion is an edit of zero length. Setting x=2 and y=3 in "[a]\nx=1\n" gives the edits 4
  // to 7 and 7 to 7, and the result "[a]\nx=2\ny=3\n".
  if (block_end && !added.empty()) edits.push_back({*block_end, *block_end, std::move(added)});
  // Edits never overlap: each is a distinct line, or the insertion after the block's last line.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.begin < b.begin; });

  std::string out;
  out.reserve(text_.size() + 64 * values.size());
  size_t pos = 0;
  for (const Edit& e : edits) {
    // Copies the untouched stretch between two edits, which is why they must be sorted by
    // position.
    out.append(text_, pos, e.begin - pos);
    out += e.text;
    pos = e.end;
  }
  out.append(text_, pos, std::string::npos);
  if (!block_end) {
    // A new section first ends an unfinished last line, then leaves a blank line; an empty text
    // gets neither.
    if (!out.empty() && out.back() != '\n') out += '\n';
    if (!out.empty()) out += '\n';
    out.append("[").append(section).append("]\n").append(added);
  }
  text_ = std::move(out);
  return true;
}

}  // namespace resumaro
