// Shared-storage seam: what the export needs of the device beyond the app's private storage.
//
// Guarantees of an implementation:
//  - write_permission_granted() answers at once; request_write_permission() returns at once and
//    does not wait for the user (the caller tests again straight after);
//  - public_folder(name) returns the absolute path (no trailing '/') of a folder of that name in
//    the device's shared picture storage, creating it when missing, into which the app can write
//    files; nullopt when no such folder can be had. `shown` says where it is in the words a user
//    knows ("Pictures/Resumaro");
//  - notify_media_library(path) tells the device's picture library of a new file, given as
//    "/" folder "/" file; it never blocks and reports nothing;
//  - share_image(path) hands the image file at `path` to the system's share sheet (or, on
//    desktop, its handler for the file) and returns at once, without waiting for the user; false
//    when it could not be handed over. prepare_share() readies the share service before that.
// None of these runs a shell or passes a path through one. On phones these are backed by the
// platform (permission API, the media store, the share sheet); the desktop one is in
// platform/desktop/.
#pragma once

#include <optional>
#include <string>

namespace resumaro {

struct PublicFolder {
  std::string path;   // absolute
  std::string shown;  // for messages: where the user finds it
};

class SharedStorage {
 public:
  virtual ~SharedStorage() = default;
  virtual bool write_permission_granted() = 0;
  virtual void request_write_permission() = 0;
  virtual std::optional<PublicFolder> public_folder(const std::string& name) = 0;
  virtual void notify_media_library(const std::string& path) = 0;
  virtual void prepare_share() = 0;
  virtual bool share_image(const std::string& path) = 0;
};

}  // namespace resumaro
