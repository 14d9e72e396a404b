// Shared storage on a desktop: the picture folder of the XDG user folders, no permission to ask
// for, no media library to tell, and the file's default handler (xdg-open) as the share sheet.
#pragma once

#include <string>
#include <vector>

#include "platform/desktop/xdg_folders.h"
#include "platform/shared_storage.h"

namespace resumaro {

class DesktopSharedStorage final : public SharedStorage {
 public:
  // `opener`: the program (and leading arguments) that opens a file; the path is appended as one
  // more argument.
  explicit DesktopSharedStorage(DesktopEnvironment env = DesktopEnvironment::of_process(),
                                std::vector<std::string> opener = {"xdg-open"})
      : env_(std::move(env)), opener_(std::move(opener)) {}

  bool write_permission_granted() override { return true; }
  void request_write_permission() override {}
  // "<pictures>/<name>", each missing folder on the way created; `shown` is the path from the
  // home folder when it lies inside it.
  std::optional<PublicFolder> public_folder(const std::string& name) override;
  void notify_media_library(const std::string&) override {}
  void prepare_share() override {}
  bool share_image(const std::string& path) override;

 private:
  DesktopEnvironment env_;
  std::vector<std::string> opener_;
};

}  // namespace resumaro
