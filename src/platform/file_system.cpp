/*
 * Replaces files so that a reader finds the old content or the whole new one. write_atomic() and
 * copy() share write_from(), which fills a temporary file beside the target, flushes it, renames
 * it over the target and then flushes the folder. Before these steps ask() consults an optional
 * hook that can make one fail or break off. Writes, removals and renames also check
 * folder_still_ours(), so they stop once another folder, or none, stands at the kept path.
 * Temporary files left by a broken write are recognised by name and removed separately.
 */
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace resumaro {

namespace {

constexpr size_t kChunk = 64 * 1024;

bool write_all(int fd, const char* p, size_t n) {
  // write() may take fewer bytes than offered, so the loop goes on from where it stopped; a signal
  // before the first byte is simply retried.
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

// Copies up to `limit` bytes from `in` to `out`; true when `limit` bytes or the whole input (when
// shorter) were copied.
bool pump(int in, int out, size_t limit) {
  char buffer[kChunk];
  while (limit > 0) {
    ssize_t r = ::read(in, buffer, limit < kChunk ? limit : kChunk);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (r == 0) return true;
    if (!write_all(out, buffer, size_t(r))) return false;
    limit -= size_t(r);
  }
  return true;
}

// The folder part as open() needs it: "a.json" gives ".", "/a.json" gives "/", and "/d/a.json"
// gives "/d".
std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The process's file creation mask, read once before any thread runs (reading it means setting
// it): temporary files get the permissions a plain create would have given them.
const mode_t kUmask = [] {
  mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}();

constexpr mode_t kFileMode = 0644;

bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool is_temporary_file_name(std::string_view name) {
  constexpr std::string_view kTmp = ".tmp";
  if (name.size() > kTmp.size() && name.ends_with(kTmp)) return true;
  // The second form is the one mkostemp() makes: "cv.json.tmpAb12Cd" matches through its six
  // letters or digits and the ".tmp" before them. Something must precede ".tmp", so a bare
  // ".tmpAb12Cd", ten characters long, is refused.
  if (name.size() <= kTmp.size() + 6) return false;
  std::string_view tail = name.substr(name.size() - 6);
  for (char c : tail)
    if (!is_name_char(c)) return false;
  return name.substr(name.size() - 6 - kTmp.size(), kTmp.size()) == kTmp;
}

int remove_stale_temporary_files(const std::string& folder) {
  if (folder.empty()) return 0;  // no storage folder: never the current one
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return 0;
  int removed = 0;
  while (dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (!is_temporary_file_name(name)) continue;
    const std::string path = join_path(folder, name);
    struct stat st;
    // lstat() looks at the entry itself, so a symbolic link or a folder with such a name is left
    // alone.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  ::closedir(dir);
  return removed;
}

StorageLock::Result StorageLock::acquire(const std::string& folder, StorageLock& lock,
                                         std::string& error) {
  const std::string path = join_path(folder, kStorageLockFile);
  // Close-on-exec: a program the app starts (the file chooser) must not keep the lock alive.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
  if (fd < 0) {
    error = "cannot use the storage folder " + folder + ": " + std::strerror(errno);
    return Result::Failed;
  }
  // LOCK_NB makes a lock held elsewhere come back at once as Taken instead of blocking. The lock
  // belongs to the open descriptor, so the system drops it when the process ends, however it ends;
  // the lock file itself may stay.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // close() may overwrite errno, which still has to tell Taken from Failed.
    int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) return Result::Taken;
    error = "cannot lock " + path + ": " + std::strerror(e);
    return Result::Failed;
  }
  if (lock.fd_ >= 0) ::close(lock.fd_);
  lock.fd_ = fd;
  return Result::Acquired;
}

StorageLock::~StorageLock() {
  if (fd_ >= 0) ::close(fd_);
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string out(folder);
  // An empty folder adds no slash, so the name stays relative instead of landing in "/".
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

DiskFileSystem::~DiskFileSystem() {
  if (kept_fd_ >= 0) ::close(kept_fd_);
}

void DiskFileSystem::keep_to_folder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0) return;
  if (::fstat(fd, &st) != 0) {
    ::close(fd);
    return;
  }
  // The descriptor stays open to hold the inode: its number cannot be reused while it is held, so
  // a folder deleted and made anew at this path is told apart. If opening or fstat() fails, the
  // folder kept before stays in force.
  if (kept_fd_ >= 0) ::close(kept_fd_);
  kept_fd_ = fd;
  kept_folder_ = folder;
  kept_dev_ = st.st_dev;
  kept_ino_ = st.st_ino;
}

bool DiskFileSystem::folder_still_ours() {
  if (kept_folder_.empty()) return true;
  if (folder_gone()) return false;
  struct stat st {};
  if (::stat(kept_folder_.c_str(), &st) == 0 && st.st_dev == kept_dev_ && st.st_ino == kept_ino_)
    return true;
  // The finding is stored, so later writes are refused even if the old folder returns to its path.
  folder_gone_.store(true, std::memory_order_release);
  return false;
}

bool DiskFileSystem::exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DiskFileSystem::remove(const std::string& path) {
  if (!folder_still_ours()) return false;
  FaultAction action = ask(WriteStep::Remove, path);
  if (action != FaultAction::Proceed) return false;
  // A file that is already absent counts as removed.
  if (::unlink(path.c_str()) != 0) return errno == ENOENT;
  sync_folder_of(path);
  return true;
}

bool DiskFileSystem::rename(const std::string& from, const std::string& to) {
  if (!exists(from) || !folder_still_ours()) return false;
  if (ask(WriteStep::Rename, to) != FaultAction::Proceed) return false;
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  sync_folder_of(to);
  return true;
}

int open_regular_file(const std::string& path, struct stat& st) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the check below
  // can refuse it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return -1;
  // Anything but a regular file is reported as EINVAL, which read_file() turns into Missing.
  int why = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
  if (why != 0) {
    ::close(fd);
    errno = why;
    return -1;
  }
  // Reads of a regular file wait for the disk whatever the flag; it is cleared all the same.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FileRead DiskFileSystem::read_file(const std::string& path, size_t max_bytes) {
  using Status = FileRead::Status;
  struct stat st {};
  int fd = open_regular_file(path, st);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR || errno == EINVAL) return {Status::Missing, {}};
    return {Status::Failed, {}};
  }
  if (size_t(st.st_size) > max_bytes) {
    ::close(fd);
    return {Status::TooLarge, {}};
  }
  if (read_hook_ && read_hook_(path)) {
    ::close(fd);
    return {Status::Failed, {}};
  }
  FileRead out{Status::Ok, {}};
  out.data.reserve(size_t(st.st_size));
  char buffer[kChunk];
  // Read one byte past the cap at most, so that a file that grew since fstat is refused too.
  for (;;) {
    // With a cap of 10 and 4 bytes read, 7 are asked for; if all 7 come, the size is 11 and the
    // file is refused. At exactly 10 one more byte is asked for, and end of file accepts it.
    size_t left = max_bytes - out.data.size();
    ssize_t r = ::read(fd, buffer, left < kChunk ? left + 1 : kChunk);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return {Status::Failed, {}};
    }
    if (r == 0) break;
    out.data.append(buffer, size_t(r));
    if (out.data.size() > max_bytes) {
      ::close(fd);
      return {Status::TooLarge, {}};
    }
  }
  ::close(fd);
  return out;
}

FaultAction DiskFileSystem::ask(WriteStep step, const std::string& target) const {
  return hook_ ? hook_(step, target) : FaultAction::Proceed;
}

void DiskFileSystem::sync_folder_of(const std::string& path) const {
  // The result is not reported: by now the change to the folder has been made, and only its
  // survival of a power loss is at stake.
  if (ask(WriteStep::SyncFolder, path) != FaultAction::Proceed) return;
  int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool DiskFileSystem::write_atomic(const std::string& path, std::string_view data) {
  return write_from(path, data, -1);
}

bool DiskFileSystem::copy(const std::string& from, const std::string& to) {
  struct stat st {};
  int in = open_regular_file(from, st);
  if (in < 0) return false;
  bool ok = write_from(to, {}, in);
  ::close(in);
  return ok;
}

bool DiskFileSystem::write_from(const std::string& target, std::string_view data, int source_fd) {
  // A name of its own for every write: two writers of one file never share a temporary file.
  std::string temp = target + ".tmpXXXXXX";
  // Checked before mkostemp(), so nothing is created in a folder that has taken the kept one's
  // place.
  if (!folder_still_ours()) return false;

  if (ask(WriteStep::Open, target) != FaultAction::Proceed) return false;
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  ::fchmod(fd, kFileMode & ~kUmask);
  // A failed step closes and removes the temporary file; a simulated crash only closes it, as the
  // system would for a dead process.
  auto fail = [&] {
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  auto crash = [&] {
    ::close(fd);
    return false;
  };
  auto stop = [&](FaultAction action) { return action == FaultAction::Crash ? crash() : fail(); };

  FaultAction action = ask(WriteStep::Write, target);
  if (source_fd >= 0) {
    struct stat st;
    size_t size = ::fstat(source_fd, &st) == 0 ? size_t(st.st_size) : 0;
    // A faulted write still puts half the content down, so the temporary file is left torn, as by
    // a real interruption: 100 bytes stop at 50.
    size_t limit = action == FaultAction::Proceed ? SIZE_MAX : size / 2;
    if (!pump(source_fd, fd, limit)) return fail();
  } else {
    size_t limit = action == FaultAction::Proceed ? data.size() : data.size() / 2;
    if (!write_all(fd, data.data(), limit)) return fail();
  }
  if (action != FaultAction::Proceed) return stop(action);

  action = ask(WriteStep::Sync, target);
  if (action != FaultAction::Proceed) return stop(action);
  // The content must reach the disk before the rename does, or a power loss could leave the
  // target's name on an empty or partial file.
  if (::fsync(fd) != 0) return fail();

  action = ask(WriteStep::Close, target);
  if (action != FaultAction::Proceed) return stop(action);
  // fail() is not used from here on, since it would close the descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return false;
  }

  action = ask(WriteStep::Rename, target);
  // A crash here leaves a complete temporary file and an untouched target;
  // remove_stale_temporary_files() recognises the leftover.
  if (action == FaultAction::Crash) return false;
  if (action == FaultAction::Fail || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder_of(target);
  return true;
}

}  // namespace resumaro
