/*
 * Cleans UTF-8 text and finds code point boundaries in it. The cleaning functions share one
 * decoder, which reports a length of at least one byte even for a broken sequence, so their loops
 * always move on. The boundary functions don't decode: they only step over continuation bytes, and
 * so rely on valid text.
 */
#include "text/utf8_text.h"

namespace resumaro {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes the code point at text[pos]; its byte length goes to `len`, -1 for a broken sequence
// (then `len` is the number of bytes to skip).
long decode(std::string_view text, size_t pos, size_t& len) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  unsigned char c = byte(0);
  len = 1;
  if (c < 0x80) return c;
  size_t need;
  long cp, min;
  if (c >= 0xC2 && c <= 0xDF) {
    need = 1, cp = c & 0x1F, min = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    need = 2, cp = c & 0x0F, min = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    need = 3, cp = c & 0x07, min = 0x10000;
  } else {
    return -1;
  }
  for (size_t i = 1; i <= need; ++i) {
    if (pos + i >= text.size() || !continuation(byte(i))) {
      // For E2 82 41 this gives 2: one replacement stands for E2 82, and the "A" is decoded next.
      len = i;  // resume at the byte that broke the sequence
      return -1;
    }
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  len = need + 1;
  // The lead byte alone can't rule these out: E0 80 80 decodes to 0, below 0x800, and is refused
  // as overlong, with all three bytes skipped.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  return cp;
}

bool blank(long cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

}  // namespace

std::string single_line_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t len;
    long cp = decode(text, pos, len);
    if (cp < 0) {
      out += kReplacement;
    } else if (blank(cp)) {
      out += ' ';
      // Skips the "\n" too, so that the pair gives one space.
      if (cp == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ++len;
    } else {
      out.append(text.substr(pos, len));
    }
    pos += len;
  }
  return out;
}

std::string valid_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    size_t len;
    if (decode(text, pos, len) < 0)
      out += kReplacement;
    else
      out.append(text.substr(pos, len));
    pos += len;
  }
  return out;
}

size_t next_boundary(std::string_view text, size_t pos) {
  if (pos >= text.size()) return text.size();
  ++pos;
  while (pos < text.size() && continuation(static_cast<unsigned char>(text[pos]))) ++pos;
  return pos;
}

size_t prev_boundary(std::string_view text, size_t pos) {
  if (pos == 0) return 0;
  if (pos > text.size()) pos = text.size();
  --pos;
  while (pos > 0 && continuation(static_cast<unsigned char>(text[pos]))) --pos;
  return pos;
}

size_t cut_at_boundary(std::string_view text, size_t max_bytes) {
  if (text.size() <= max_bytes) return text.size();
  // `text[cut]` is the first byte left out; if it continues a code point, the cut moves back to
  // that one's lead byte. C3 A9 with a limit of 1 gives 0.
  size_t cut = max_bytes;
  while (cut > 0 && continuation(static_cast<unsigned char>(text[cut]))) --cut;
  return cut;
}

size_t byte_offset(std::string_view text, size_t n) {
  size_t pos = 0;
  for (size_t i = 0; i < n && pos < text.size(); ++i) pos = next_boundary(text, pos);
  return pos;
}

}  // namespace resumaro
