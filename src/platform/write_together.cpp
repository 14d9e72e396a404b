/*
 * Replaces several files in three passes: stage all new bytes, copy aside the old targets, then
 * rename the staged files into place. Target paths are untouched until the third pass, so an
 * earlier failure needs only the side files removed.
 */
#include "platform/write_together.h"

namespace resumaro {

namespace {
std::string staged(const std::string& path) { return path + ".tmp"; }
std::string kept(const std::string& path) { return path + ".old"; }
}  // namespace

bool write_together(FileSystem& fs, const std::vector<FileBytes>& files) {
  auto clean_up = [&] {
    for (const FileBytes& f : files) {
      fs.remove(staged(f.path));
      fs.remove(kept(f.path));
    }
  };
  for (const FileBytes& f : files)
    if (!fs.write_atomic(staged(f.path), f.bytes)) {
      clean_up();
      return false;
    }
  // What each target held, for all but the last: a failed rename leaves its own target as it was.
  std::vector<bool> existed(files.size(), false);
  // Written as `i + 1 < size` because `size() - 1` would wrap around for an empty list.
  for (size_t i = 0; i + 1 < files.size(); ++i) {
    existed[i] = fs.exists(files[i].path);
    if (existed[i] && !fs.copy(files[i].path, kept(files[i].path))) {
      clean_up();
      return false;
    }
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (fs.rename(staged(files[i].path), files[i].path)) continue;
    // If the third rename fails, targets 0 and 1 are undone.
    for (size_t j = 0; j < i; ++j) {
      if (existed[j])
        fs.rename(kept(files[j].path), files[j].path);
      else
        fs.remove(files[j].path);
    }
    // Has to follow the loop above, which restores from the ".old" copies deleted here.
    clean_up();
    return false;
  }
  clean_up();
  return true;
}

}  // namespace resumaro
