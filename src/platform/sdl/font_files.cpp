/*
 * Resolves a font file name to a path and face index, trying the asset folder, then a fixed
 * preferred path, then the installed fonts. kFontNames links the file names to the family and
 * style that the system search needs. find_font_file() puts a process-wide cache in front of
 * look_up(), which does the actual search, and keeps failures as well as finds.
 */
#include "platform/sdl/font_files.h"

#include <sys/stat.h>

#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>

#include "platform/system_fonts.h"

namespace resumaro {

namespace {

// One row of the table: `file` is the key, `family` and `style` are what find_system_font() is
// asked for and what the error text names. A row without a fourth value has a null `preferred` and
// goes straight from the asset folder to the system search.
struct FontName {
  const char* file;
  const char* family;
  const char* style;
  // Debian's own file of the family, taken before any other installed copy: another version of
  // the main family has other metrics, and the pages' alignment is made for these.
  const char* preferred = nullptr;
};

// clang-format off
constexpr FontName kFontNames[] = {
    {"regular.ttf", "Lato", "Regular", "/usr/share/fonts/truetype/lato/Lato-Regular.ttf"},
    {"bold.ttf", "Lato", "Bold", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf"},
    {"icons.ttf", "Material Icons", "Regular"},
    {"icons2.ttf", "Material Design Icons", "Regular"},
    {"NotoSans-Regular.ttf", "Noto Sans", "Regular"},
    {"NotoSans-Bold.ttf", "Noto Sans", "Bold"},
    {"NotoSansArabic-Regular.ttf", "Noto Sans Arabic", "Regular"},
    {"NotoSansArabic-Bold.ttf", "Noto Sans Arabic", "Bold"},
    {"NotoSansHebrew-Regular.ttf", "Noto Sans Hebrew", "Regular"},
    {"NotoSansHebrew-Bold.ttf", "Noto Sans Hebrew", "Bold"},
    {"NotoSansThaana-Regular.ttf", "Noto Sans Thaana", "Regular"},
    {"NotoSansThaana-Bold.ttf", "Noto Sans Thaana", "Bold"},
    {"NotoSansSyriac-Regular.ttf", "Noto Sans Syriac", "Regular"},
    {"NotoSansArmenian-Regular.ttf", "Noto Sans Armenian", "Regular"},
    {"NotoSansArmenian-Bold.ttf", "Noto Sans Armenian", "Bold"},
    {"NotoSansGeorgian-Regular.ttf", "Noto Sans Georgian", "Regular"},
    {"NotoSansGeorgian-Bold.ttf", "Noto Sans Georgian", "Bold"},
    {"NotoSansEthiopic-Regular.ttf", "Noto Sans Ethiopic", "Regular"},
    {"NotoSansEthiopic-Bold.ttf", "Noto Sans Ethiopic", "Bold"},
    {"NotoSansCherokee-Regular.ttf", "Noto Sans Cherokee", "Regular"},
    {"NotoSansCherokee-Bold.ttf", "Noto Sans Cherokee", "Bold"},
    {"NotoSansDevanagari-Regular.ttf", "Noto Sans Devanagari", "Regular"},
    {"NotoSansDevanagari-Bold.ttf", "Noto Sans Devanagari", "Bold"},
    {"NotoSansBengali-Regular.ttf", "Noto Sans Bengali", "Regular"},
    {"NotoSansBengali-Bold.ttf", "Noto Sans Bengali", "Bold"},
    {"NotoSansGurmukhi-Regular.ttf", "Noto Sans Gurmukhi", "Regular"},
    {"NotoSansGurmukhi-Bold.ttf", "Noto Sans Gurmukhi", "Bold"},
    {"NotoSansGujarati-Regular.ttf", "Noto Sans Gujarati", "Regular"},
    {"NotoSansGujarati-Bold.ttf", "Noto Sans Gujarati", "Bold"},
    {"NotoSansOriya-Regular.ttf", "Noto Sans Oriya", "Regular"},
    {"NotoSansOriya-Bold.ttf", "Noto Sans Oriya", "Bold"},
    {"NotoSansTamil-Regular.ttf", "Noto Sans Tamil", "Regular"},
    {"NotoSansTamil-Bold.ttf", "Noto Sans Tamil", "Bold"},
    {"NotoSansTelugu-Regular.ttf", "Noto Sans Telugu", "Regular"},
    {"NotoSansTelugu-Bold.ttf", "Noto Sans Telugu", "Bold"},
    {"NotoSansKannada-Regular.ttf", "Noto Sans Kannada", "Regular"},
    {"NotoSansKannada-Bold.ttf", "Noto Sans Kannada", "Bold"},
    {"NotoSansMalayalam-Regular.ttf", "Noto Sans Malayalam", "Regular"},
    {"NotoSansMalayalam-Bold.ttf", "Noto Sans Malayalam", "Bold"},
    {"NotoSansSinhala-Regular.ttf", "Noto Sans Sinhala", "Regular"},
    {"NotoSansSinhala-Bold.ttf", "Noto Sans Sinhala", "Bold"},
    {"NotoSansThai-Regular.ttf", "Noto Sans Thai", "Regular"},
    {"NotoSansThai-Bold.ttf", "Noto Sans Thai", "Bold"},
    {"NotoSansLao-Regular.ttf", "Noto Sans Lao", "Regular"},
    {"NotoSansLao-Bold.ttf", "Noto Sans Lao", "Bold"},
    {"NotoSansKhmer-Regular.ttf", "Noto Sans Khmer", "Regular"},
    {"NotoSansKhmer-Bold.ttf", "Noto Sans Khmer", "Bold"},
    {"NotoSansMyanmar-Regular.ttf", "Noto Sans Myanmar", "Regular"},
    {"NotoSansMyanmar-Bold.ttf", "Noto Sans Myanmar", "Bold"},
    {"NotoSansMongolian-Regular.ttf", "Noto Sans Mongolian", "Regular"},
    // The collection's first face.
    {"NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", "Regular"},
    {"NotoSansCJK-Bold.ttc", "Noto Sans CJK JP", "Bold"},
    {"NotoColorEmoji.ttf", "Noto Color Emoji", "Regular"},
    {"NotoSansSymbols-Regular.ttf", "Noto Sans Symbols", "Regular"},
    {"NotoSansSymbols-Bold.ttf", "Noto Sans Symbols", "Bold"},
    {"NotoSansSymbols2-Regular.ttf", "Noto Sans Symbols2", "Regular"},
    {"NotoSansMath-Regular.ttf", "Noto Sans Math", "Regular"},
};
// clang-format on

const FontName* font_name(std::string_view file) {
  // The match is exact, case included, and the first row wins, so a second row with the same file
  // name would never be reached.
  for (const FontName& n : kFontNames)
    if (file == n.file) return &n;
  return nullptr;
}

bool is_file(const std::string& path) {
  struct stat st {};
  // stat() follows symbolic links, so a link to a regular file counts, while a directory or a
  // dangling link does not.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// `error` is written only when nullopt is returned. The order of the steps matters: a copy in the
// asset folder wins over any installed font.
std::optional<FontFile> look_up(const std::string& asset_dir, std::string_view file, int index,
                                std::string& error) {
  // With asset_dir "assets" and file "bold.ttf" this is "assets/fonts/bold.ttf".
  std::string copy = asset_dir + "/fonts/" + std::string(file);
  if (is_file(copy)) return FontFile{copy, index};
  const FontName* name = font_name(file);
  // A name outside the table can only come from the asset folder, as there is no family to ask the
  // system for; the error therefore gives the path tried.
  if (!name) {
    error = "no font file " + copy;
    return std::nullopt;
  }
  if (name->preferred && is_file(name->preferred)) return FontFile{name->preferred, index};
  // The face index comes from the search result here, not from the caller: the installed file may
  // be another one, with its faces in another order.
  if (std::optional<SystemFont> found = find_system_font(name->family, name->style))
    return FontFile{found->path, found->index};
  error = std::string("the font family \"") + name->family + "\" (" + name->style +
          ") is not installed";
  return std::nullopt;
}

}  // namespace

// Both names are keys of kFontNames, so they must change together with its rows. Any value other
// than MaterialDesignIcons gets "icons.ttf".
const char* icon_font_file(IconFont font) {
  return font == IconFont::MaterialDesignIcons ? "icons2.ttf" : "icons.ttf";
}

// Reads the table alone, so true does not mean that the font is installed. On false, `family` and
// `style` keep what they held.
bool font_family_of(std::string_view file, std::string& family, std::string& style) {
  const FontName* name = font_name(file);
  if (!name) return false;
  family = name->family;
  style = name->style;
  return true;
}

std::optional<FontFile> find_font_file(const std::string& asset_dir, std::string_view file,
                                       int index, std::string& error) {
  // A failure is stored with its text, so repeated asks get the same message without a new search.
  // A font installed while the process runs is not noticed for a name that has already failed.
  struct Answer {
    std::optional<FontFile> file;
    std::string error;
  };
  static std::mutex mutex;
  static std::map<std::tuple<std::string, std::string, int>, Answer> answers;
  // The index is part of the key, so two faces of one collection file are separate answers. The
  // key owns its strings, so the caller's `file` view need not outlive the call.
  auto key = std::make_tuple(asset_dir, std::string(file), index);
  // Held through look_up() too: a second thread asking for the same font waits for the first
  // answer instead of searching again, and asks for other fonts wait as well.
  std::lock_guard lock(mutex);
  auto it = answers.find(key);
  if (it == answers.end()) {
    Answer a;
    a.file = look_up(asset_dir, file, index, a.error);
    it = answers.emplace(std::move(key), std::move(a)).first;
  }
  // On success the caller's `error` is left as it was, so the returned optional, not the text,
  // tells whether the font was found.
  if (!it->second.file) error = it->second.error;
  return it->second.file;
}

}  // namespace resumaro
