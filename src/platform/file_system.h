// File seam: the few file operations the app's storage needs, so that slot files and the template
// map can be tested against a disk that fails on purpose.
//
// Guarantees of an implementation:
//  - paths are plain strings (UTF-8), used as given; nothing is created but the named file (and,
//    while writing, a temporary file of its own in the same folder);
//  - `exists` is true only for a regular file (a folder of that name does not count);
//  - `read_file` never holds more than `max_bytes` of a file: a larger file is refused as a whole,
//    and it tells a missing file, a file too large and a failed read apart;
//  - `write_atomic` and `copy` replace the target whole or not at all. The data goes to a
//    temporary file of a name no other write uses ("<path>.tmp" and six more characters), is
//    flushed to the device (fsync), and the temporary file is renamed over the target; then the
//    folder is synced. When a step fails the target keeps its old content (or stays absent) and
//    the temporary file is removed. Only an interrupted process can leave a stale temporary file
//    behind (remove_stale_temporary_files clears them);
//  - `remove` and `rename` sync the folder afterwards, so that a finished remove or rename
//    survives a power cut.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace resumaro {

// What reading a whole file found.
struct FileRead {
  enum class Status {
    Ok,        // `data` holds the whole file
    Missing,   // no regular file of that name
    TooLarge,  // larger than the cap: not ours, not read
    Failed,    // it is there but could not be read (an I/O error, no permission)
  };
  Status status = Status::Missing;
  std::string data;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual bool exists(const std::string& path) = 0;
  // Removes the file. True when no file of that name is left (also when there was none).
  virtual bool remove(const std::string& path) = 0;
  // The whole file, or why not.
  virtual FileRead read_file(const std::string& path, size_t max_bytes) = 0;
  // Replaces `path` with `data`, atomically (see above).
  virtual bool write_atomic(const std::string& path, std::string_view data) = 0;
  // Replaces `to` with a copy of the regular file `from`, atomically. False when `from` is
  // missing.
  virtual bool copy(const std::string& from, const std::string& to) = 0;
  // Renames the regular file `from` over `to` (same folder), replacing it in one step.
  virtual bool rename(const std::string& from, const std::string& to) = 0;
  // Replaces `path` with the bytes `make` gives (false, nothing written, when it gives none).
  // An implementation that writes off the calling thread may call `make` there too, so it must
  // own everything it uses.
  virtual bool write_atomic_made(const std::string& path,
                                 std::function<std::optional<std::string>()> make) {
    std::optional<std::string> data = make();
    return data && write_atomic(path, *data);
  }
  // Whether a write of `path` was handed on and its outcome is not known yet (only a
  // FileSystem that writes in the background has such writes).
  virtual bool write_pending(const std::string&) { return false; }
  // Waits until every write handed on has ended (nothing to wait for when writes are done at
  // once).
  virtual void wait_for_writes() {}
  // Runs `task` on the FileSystem that does the writing, after every write handed on before it
  // and before every one handed on after it. `changes` names the files it may change or
  // remove: until it has ended, exists() and reads of them wait for it. A task may run on
  // another thread: it owns what it uses and hands its outcome back itself. Here, at once.
  virtual void run_in_order(std::vector<std::string> changes,
                            std::function<void(FileSystem& disk)> task) {
    (void)changes;
    task(*this);
  }

  // The whole file; nullopt when it is missing, not a regular file, unreadable or larger than
  // `max_bytes`.
  std::optional<std::string> read(const std::string& path, size_t max_bytes) {
    FileRead r = read_file(path, max_bytes);
    if (r.status != FileRead::Status::Ok) return std::nullopt;
    return std::move(r.data);
  }
};

// The steps of the file operations that change the disk, in order.
enum class WriteStep {
  Open,        // create the temporary file
  Write,       // write the data into it
  Sync,        // fsync it
  Close,       // close it
  Rename,      // rename it over the target (also the step of `rename`)
  Remove,      // unlink a file (`remove`)
  SyncFolder,  // fsync the folder after a rename or remove; a failure there fails nothing
};

// What a fault hook makes of the step it is asked about.
enum class FaultAction {
  Proceed,  // do the step
  Fail,     // the step fails as an I/O error would (a Write first writes half of the data);
            // the operation then cleans up and returns false
  Crash,    // the process "dies" before the step: nothing more is done, nothing is cleaned up,
            // and the call returns false (a Write first writes half of the data)
};

// Test hook: asked before every step of every write, copy, rename and remove, with the target
// path (the file written, renamed over or removed).
using WriteFaultHook = std::function<FaultAction(WriteStep step, const std::string& target)>;
// Test hook: asked before every read; true makes the read fail as an I/O error would.
using ReadFaultHook = std::function<bool(const std::string& path)>;

// The real disk, through POSIX calls (present on Linux, Android and iOS).
class DiskFileSystem : public FileSystem {
 public:
  DiskFileSystem() = default;
  // With hooks for fault injection in tests.
  explicit DiskFileSystem(WriteFaultHook hook, ReadFaultHook read_hook = {})
      : hook_(std::move(hook)), read_hook_(std::move(read_hook)) {}

  // From now on every change (write, copy, rename, remove) first checks that `folder` is still
  // the folder it names now (same device and inode): once it was removed or replaced (a second
  // copy of the app may then lock a new one of that name), nothing more is changed and
  // folder_gone() is true. Safe to call folder_gone() from any thread.
  // The folder is held open meanwhile, so a new folder made in its place cannot take its inode.
  void keep_to_folder(const std::string& folder);
  ~DiskFileSystem() override;
  bool folder_gone() const { return folder_gone_.load(std::memory_order_acquire); }

  bool exists(const std::string& path) override;
  bool remove(const std::string& path) override;
  FileRead read_file(const std::string& path, size_t max_bytes) override;
  bool write_atomic(const std::string& path, std::string_view data) override;
  bool copy(const std::string& from, const std::string& to) override;
  bool rename(const std::string& from, const std::string& to) override;

 private:
  FaultAction ask(WriteStep step, const std::string& target) const;
  void sync_folder_of(const std::string& path) const;
  // Writes a source given as a byte string or as an open file descriptor.
  bool write_from(const std::string& target, std::string_view data, int source_fd);

  // False (and folder_gone() true from then on) once the kept folder is not the one it was.
  bool folder_still_ours();

  WriteFaultHook hook_;
  ReadFaultHook read_hook_;
  std::string kept_folder_;
  int kept_fd_ = -1;
  dev_t kept_dev_ = 0;
  ino_t kept_ino_ = 0;
  std::atomic<bool> folder_gone_{false};
};

// Whether `name` (a file name without folder) is a temporary file of an atomic write: "<name>.tmp"
// with six more letters or digits, or a bare "<name>.tmp" as earlier versions wrote.
bool is_temporary_file_name(std::string_view name);
// Removes the temporary files that interrupted writes left in `folder` (not in folders below it).
// Only for a folder this process owns (see StorageLock): another running copy's writes in
// progress would go too. Returns how many were removed; an empty `folder` names none.
int remove_stale_temporary_files(const std::string& folder);

// The claim of one running app on its storage folder: an advisory lock on the file
// "instance.lock" in it, which the system releases when the process ends in any way.
class StorageLock {
 public:
  enum class Result { Acquired, Taken, Failed };
  // Takes the lock on `folder`. Taken: another process holds it. Failed: the lock file cannot
  // be made or locked; `error` says why.
  static Result acquire(const std::string& folder, StorageLock& lock, std::string& error);

  StorageLock() = default;
  ~StorageLock();
  StorageLock(const StorageLock&) = delete;
  StorageLock& operator=(const StorageLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

inline constexpr std::string_view kStorageLockFile = "instance.lock";

// Opens `path` for reading only if it is a regular file: without waiting (a FIFO with no writer
// would block the open for ever) and checked after the open, so nothing can be swapped in
// between. The descriptor, or -1 with errno set (EINVAL for anything but a regular file);
// `st` gets its status.
int open_regular_file(const std::string& path, struct stat& st);

// Joins a folder and a file name with exactly one '/' between them ("" folder: the name alone).
std::string join_path(std::string_view folder, std::string_view name);

}  // namespace resumaro
