/*
 * Reads and writes the window's keys in the settings file through IniDocument. Reading needs both
 * sides to be usable, while writing edits the file's present text and replaces the file
 * atomically. Both give up on an empty storage folder before touching a file.
 */
#include "storage/window_settings.h"

#include "storage/ini.h"

namespace resumaro {

namespace {
constexpr char kSection[] = "window";
constexpr size_t kMaxSettingsBytes = 64 * 1024;
// Larger than any screen: a bigger number is a damaged file, not a size.
constexpr int kMaxSide = 16384;

// Accepts 1 to kMaxSide. "1e9" is whole and fits an int, so only the upper bound refuses it.
std::optional<int> side(const IniDocument& doc, const char* key) {
  auto raw = doc.raw(kSection, key);
  auto v = raw ? ini_whole_number(*raw) : std::nullopt;
  if (!v || *v <= 0 || *v > kMaxSide) return std::nullopt;
  return v;
}
}  // namespace

std::optional<WindowSettings> read_window_settings(FileSystem& files,
                                                   const std::string& storage_dir) {
  if (storage_dir.empty()) return std::nullopt;
  auto text = files.read(join_path(storage_dir, kSettingsFile), kMaxSettingsBytes);
  if (!text) return std::nullopt;
  IniDocument doc(std::move(*text));
  auto w = side(doc, "width"), h = side(doc, "height");
  if (!w || !h) return std::nullopt;
  auto m = doc.raw(kSection, "maximized");
  // A missing or unreadable flag, or any number but 1, means not maximized; the size still counts.
  auto mv = m ? ini_whole_number(*m) : std::nullopt;
  return WindowSettings{*w, *h, mv && *mv == 1};
}

bool write_window_settings(FileSystem& files, const std::string& storage_dir,
                           const WindowSettings& s) {
  if (storage_dir.empty()) return false;
  std::string path = join_path(storage_dir, kSettingsFile);
  // When nothing can be read, the document starts empty and set_all adds the section.
  IniDocument doc(files.read(path, kMaxSettingsBytes).value_or(std::string{}));
  if (!doc.set_all(kSection, {{"width", ini_format_number(s.width)},
                              {"height", ini_format_number(s.height)},
                              {"maximized", ini_format_number(s.maximized ? 1 : 0)}}))
    return false;
  return files.write_atomic(path, doc.str());
}

}  // namespace resumaro
