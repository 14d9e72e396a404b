/*
 * Picks file names for exported CVs and spots a leftover second page. Nothing is kept in memory
 * between calls: the counter lives in its file, and export_file_name uses the number it is given
 * only when the typed text leaves no name.
 */
#include "screens/preview/export_name.h"

#include <climits>
#include <optional>

#include "storage/ini.h"

namespace resumaro {

namespace {
constexpr size_t kCounterFileMaxBytes = 64 * 1024;
}  // namespace

std::string default_export_name(int n) { return "CV" + std::to_string(n); }

int take_export_number(FileSystem& files, const std::string& path) {
  IniDocument doc;
  if (files.exists(path)) {
    if (std::optional<std::string> text = files.read(path, kCounterFileMaxBytes))
      doc = IniDocument(std::move(*text));
  }
  int n = 1;
  if (std::optional<std::string_view> raw = doc.raw(kExportCounterSection, kExportCounterKey)) {
    std::optional<int> stored = ini_whole_number(*raw);
    if (stored && *stored >= 1) n = *stored;
  }
  // At the very top the counter stays where it is rather than wrapping round.
  doc.set_number(kExportCounterSection, kExportCounterKey, n < INT_MAX ? n + 1 : n);
  files.write_atomic(path, doc.str());
  return n;
}

std::string export_file_name(std::string_view typed, int n) {
  std::string name;
  for (char c : typed) {
    // Unsigned, because where char is signed the bytes of a UTF-8 character are negative and would
    // fail the 0x20 test below.
    auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\')
      name += '_';
    else if (u >= 0x20 && u != 0x7F)
      name += c;
  }
  // Runs after the filter, so a dropped control character cannot shield a dot: "\x01.a" becomes
  // ".a", then "a".
  size_t dots = name.find_first_not_of('.');
  if (dots == std::string::npos) return default_export_name(n);
  name.erase(0, dots);
  if (name.size() > kExportNameMaxBytes) {
    // name[cut] is the first byte to go. With 99 ASCII bytes and a two-byte character, name[100]
    // is a continuation byte, so cut falls to 99 and the whole character goes.
    size_t cut = kExportNameMaxBytes;
    // Step back over continuation bytes so a character is never split.
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return name;
}

bool stale_second_page(FileSystem& files, const std::string& page2_png) {
  constexpr std::string_view kPng = ".png";
  // A bare ".png" is refused too, so the stem below is never empty.
  if (page2_png.size() <= kPng.size() || !page2_png.ends_with(kPng)) return false;
  if (!files.exists(page2_png)) return false;
  return !files.exists(page2_png.substr(0, page2_png.size() - kPng.size()) + ".pdf");
}

}  // namespace resumaro
