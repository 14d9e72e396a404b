// File seam: the few file operations the app's storage needs, so that slot files and the template
// map can be tested against a disk that fails on purpose.
//
// Guarantees of an implementation:
//  - paths are plain strings (UTF-8), used as given; nothing is created but the named file (and,
//    while writing, its temporary file "<path>.tmp" in the same folder);
//  - `exists` is true only for a regular file (a folder of that name does not count);
//  - `read` never holds more than `max_bytes` of a file: a larger file is refused as a whole;
//  - `write_atomic` and `copy` replace the target whole or not at all. The data goes to
//    "<path>.tmp", is flushed to the device (fsync), and the temporary file is renamed over the
//    target. When a step fails the target keeps its old content (or stays absent) and the
//    temporary file is removed. Only an interrupted process can leave a stale "<path>.tmp"
//    behind; the next write to the same path truncates it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace resumaro {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool exists(const std::string& path) = 0;
  // Removes the file. True when no file of that name is left (also when there was none).
  virtual bool remove(const std::string& path) = 0;
  // The whole file; nullopt when it is missing, not a regular file, unreadable or larger than
  // `max_bytes`.
  virtual std::optional<std::string> read(const std::string& path, size_t max_bytes) = 0;
  // Replaces `path` with `data`, atomically (see above).
  virtual bool write_atomic(const std::string& path, std::string_view data) = 0;
  // Replaces `to` with a copy of the regular file `from`, atomically. False when `from` is
  // missing.
  virtual bool copy(const std::string& from, const std::string& to) = 0;
};

// The steps of an atomic write (and of a copy), in order.
enum class WriteStep {
  Open,    // create or truncate "<path>.tmp"
  Write,   // write the data into it
  Sync,    // fsync it
  Close,   // close it
  Rename,  // rename it over the target (the folder is then synced; that cannot fail the write)
};

// What a fault hook makes of the step it is asked about.
enum class FaultAction {
  Proceed,  // do the step
  Fail,     // the step fails as an I/O error would (a Write first writes half of the data);
            // the write then cleans up and returns false
  Crash,    // the process "dies" before the step: nothing more is done, nothing is cleaned up,
            // and the call returns false (a Write first writes half of the data)
};

// Test hook: asked before every step of every atomic write and copy, with the target path.
using WriteFaultHook = std::function<FaultAction(WriteStep step, const std::string& target)>;

// The real disk, through POSIX calls (present on Linux, Android and iOS).
class DiskFileSystem : public FileSystem {
 public:
  DiskFileSystem() = default;
  // With a hook for fault injection in tests.
  explicit DiskFileSystem(WriteFaultHook hook) : hook_(std::move(hook)) {}

  bool exists(const std::string& path) override;
  bool remove(const std::string& path) override;
  std::optional<std::string> read(const std::string& path, size_t max_bytes) override;
  bool write_atomic(const std::string& path, std::string_view data) override;
  bool copy(const std::string& from, const std::string& to) override;

 private:
  FaultAction ask(WriteStep step, const std::string& target) const;
  // Writes a source given as a byte string or as an open file descriptor.
  bool write_from(const std::string& target, std::string_view data, int source_fd);

  WriteFaultHook hook_;
};

// Joins a folder and a file name with exactly one '/' between them ("" folder: the name alone).
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace resumaro
