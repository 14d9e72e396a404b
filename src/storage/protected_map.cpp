/*
 * Turns a key-value map into text with a checksummed header line and back, and loads or saves that
 * text through a FileSystem. Encoding builds the body first, because the header carries the body's
 * CRC and length. Decoding checks the header against the whole body before it parses an entry, and
 * gives up at the first deviation, which loading reports as Damaged. Entries are escaped by
 * ini_quote but read back by the strict parser here, since ini.h's reader tolerates hand-written
 * forms.
 */
#include "storage/protected_map.h"

#include <array>

#include "storage/ini.h"

namespace resumaro {

namespace {

constexpr std::string_view kMagic = "resumaro-map";

// Each entry is the CRC of one byte value, worked out bit by bit from the low end. For n = 128,
// seven shifts bring the set bit down to 1 and the eighth step gives 0xEDB88320.
constexpr std::array<uint32_t, 256> make_crc_table() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = make_crc_table();

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A decimal number made of digits only.
std::optional<uint64_t> parse_decimal(std::string_view s) {
  // Eighteen digits stay below 10^18, so the uint64_t sum cannot overflow.
  if (s.empty() || s.size() > 18) return std::nullopt;
  uint64_t value = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + uint64_t(c - '0');
  }
  return value;
}

std::optional<uint32_t> parse_crc(std::string_view s) {
  if (s.size() != 8) return std::nullopt;
  uint32_t value = 0;
  for (char c : s) {
    int d = hex_digit(c);
    if (d < 0) return std::nullopt;
    value = value << 4 | uint32_t(d);
  }
  return value;
}

// A quoted, escaped text starting at line[pos], strictly as ini_quote writes it. Moves pos past
// the closing quote.
std::optional<std::string> parse_quoted(std::string_view line, size_t& pos) {
  if (pos >= line.size() || line[pos] != '"') return std::nullopt;
  std::string out;
  for (size_t i = pos + 1; i < line.size(); ++i) {
    // Unsigned, so that UTF-8 bytes from 0x80 up do not compare as negative and fail the
    // control-character test below.
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '"') {
      pos = i + 1;
      return out;
    }
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (c != '\\') {
      out += char(c);
      continue;
    }
    if (++i >= line.size()) return std::nullopt;
    switch (line[i]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'x': {
        // i stands on the 'x', so both i + 1 and i + 2 must lie inside the line.
        if (i + 2 >= line.size()) return std::nullopt;
        int high = hex_digit(line[i + 1]), low = hex_digit(line[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out += char(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

uint32_t crc32_of(std::string_view bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (char b : bytes) c = kCrcTable[(c ^ static_cast<unsigned char>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string encode_protected_map(const ProtectedMap& map) {
  std::string body;
  for (const auto& [key, value] : map) {
    body += ini_quote(key);
    body += '=';
    body += ini_quote(value);
    body += '\n';
  }
  char crc[9];
  static constexpr char kHex[] = "0123456789abcdef";
  uint32_t sum = crc32_of(body);
  // Highest four bits first, with leading zeros kept: parse_crc insists on eight digits. An empty
  // map has the sum 0 and gives "resumaro-map 1 00000000 0" and a line break.
  for (int i = 0; i < 8; ++i) crc[i] = kHex[(sum >> (28 - 4 * i)) & 15];
  crc[8] = 0;
  std::string out(kMagic);
  out += ' ';
  out += std::to_string(kProtectedMapVersion);
  out += ' ';
  out += crc;
  out += ' ';
  out += std::to_string(body.size());
  out += '\n';
  out += body;
  return out;
}

std::optional<ProtectedMap> decode_protected_map(std::string_view bytes) {
  if (bytes.size() > kProtectedMapMaxBytes) return std::nullopt;
  size_t newline = bytes.find('\n');
  if (newline == std::string_view::npos) return std::nullopt;
  std::string_view header = bytes.substr(0, newline);
  std::string_view body = bytes.substr(newline + 1);

  // Exactly four fields separated by single spaces.
  std::array<std::string_view, 4> fields;
  size_t start = 0;
  for (size_t f = 0; f < fields.size(); ++f) {
    size_t space = header.find(' ', start);
    bool last = f + 1 == fields.size();
    // The first three fields must be followed by a space and the fourth must not, which refuses
    // both missing and extra fields. A doubled space yields an empty field, which the checks below
    // refuse.
    if (last != (space == std::string_view::npos)) return std::nullopt;
    fields[f] = header.substr(start, last ? std::string_view::npos : space - start);
    start = space + 1;
  }
  std::optional<uint64_t> version = parse_decimal(fields[1]);
  std::optional<uint32_t> crc = parse_crc(fields[2]);
  std::optional<uint64_t> size = parse_decimal(fields[3]);
  // The optionals are tested before they are dereferenced, and the checksum is computed last, only
  // once the cheaper checks have passed.
  if (fields[0] != kMagic || !version || *version != uint64_t(kProtectedMapVersion) || !crc ||
      !size || *size != body.size() || *crc != crc32_of(body))
    return std::nullopt;

  ProtectedMap map;
  while (!body.empty()) {
    newline = body.find('\n');
    if (newline == std::string_view::npos) return std::nullopt;
    std::string_view line = body.substr(0, newline);
    body.remove_prefix(newline + 1);
    // For the line "a"="b" with its quotes, pos is 3 after the key, 4 after the '=' and 7, the
    // line's size, after the value.
    size_t pos = 0;
    std::optional<std::string> key = parse_quoted(line, pos);
    if (!key || pos >= line.size() || line[pos] != '=') return std::nullopt;
    ++pos;
    std::optional<std::string> value = parse_quoted(line, pos);
    if (!value || pos != line.size()) return std::nullopt;
    // A repeated key makes the whole file damaged, unlike in INI files, where the last one counts.
    if (!map.emplace(std::move(*key), std::move(*value)).second) return std::nullopt;
  }
  return map;
}

ProtectedMapLoad load_protected_map(FileSystem& fs, const std::string& path) {
  if (!fs.exists(path)) return {ProtectedMapStatus::Missing, {}};
  // A file that exists but cannot be read ends up as Damaged, not Missing.
  std::optional<std::string> bytes = fs.read(path, kProtectedMapMaxBytes);
  std::optional<ProtectedMap> map = bytes ? decode_protected_map(*bytes) : std::nullopt;
  if (!map) return {ProtectedMapStatus::Damaged, {}};
  return {ProtectedMapStatus::Loaded, std::move(*map)};
}

bool save_protected_map(FileSystem& fs, const std::string& path, const ProtectedMap& map) {
  return fs.write_atomic(path, encode_protected_map(map));
}

}  // namespace resumaro
