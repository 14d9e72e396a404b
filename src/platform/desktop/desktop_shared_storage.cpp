/*
 * Finds or creates a named folder inside the user's picture folder, and opens an image in an
 * external program. A folder request resolves the picture folder from the stored environment,
 * creates the path piece by piece and then derives a shorter form for display.
 */
#include "platform/desktop/desktop_shared_storage.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/desktop/spawn_detached.h"

namespace resumaro {

namespace {

bool is_folder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates each missing folder of the absolute `path`; false when one is taken by a file or
// cannot be made.
bool make_folders(const std::string& path) {
  // For "/a/b" this tries "/a" and then "/a/b": starting at 1 skips the root slash, and running up
  // to size() takes in the last part.
  for (size_t at = 1; at <= path.size(); ++at) {
    if (at != path.size() && path[at] != '/') continue;
    std::string part = path.substr(0, at);
    if (is_folder(part)) continue;
    // Another process may create the folder between the check and mkdir, so EEXIST is accepted
    // when a folder is there now.
    if (::mkdir(part.c_str(), 0777) != 0 && !(errno == EEXIST && is_folder(part))) return false;
  }
  return is_folder(path);
}

}  // namespace

std::optional<PublicFolder> DesktopSharedStorage::public_folder(const std::string& name) {
  std::string pictures = xdg_pictures_dir(env_);
  // The name has to be a single path component, so that the result lies directly inside the
  // picture folder.
  if (pictures.empty() || name.empty() || name.find('/') != std::string::npos || name == "." ||
      name == "..")
    return std::nullopt;
  std::string path = pictures == "/" ? "/" + name : pictures + "/" + name;
  if (!make_folders(path)) return std::nullopt;
  PublicFolder folder{path, path};
  const std::string& home = env_.home;
  // The slash test keeps "/home/user2/x" from counting as inside "/home/user".
  if (!home.empty() && path.size() > home.size() + 1 && path.compare(0, home.size(), home) == 0 &&
      path[home.size()] == '/')
    folder.shown = path.substr(home.size() + 1);
  return folder;
}

bool DesktopSharedStorage::share_image(const std::string& path) {
  std::vector<std::string> argv = opener_;
  argv.push_back(path);
  return spawn_detached(argv);
}

}  // namespace resumaro
