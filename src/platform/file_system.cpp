#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace resumaro {

namespace {

constexpr size_t kChunk = 64 * 1024;

bool write_all(int fd, const char* p, size_t n) {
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

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void sync_folder(const std::string& path) {
  int fd = ::open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string join_path(std::string_view folder, std::string_view name) {
  std::string out(folder);
  if (!out.empty() && out.back() != '/') out += '/';
  out += name;
  return out;
}

bool DiskFileSystem::exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DiskFileSystem::remove(const std::string& path) {
  if (::unlink(path.c_str()) == 0) return true;
  return errno == ENOENT;
}

std::optional<std::string> DiskFileSystem::read(const std::string& path, size_t max_bytes) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > max_bytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  out.reserve(size_t(st.st_size));
  char buffer[kChunk];
  // Read one byte past the cap at most, so that a file that grew since fstat is refused too.
  for (;;) {
    size_t left = max_bytes - out.size();
    ssize_t r = ::read(fd, buffer, left < kChunk ? left + 1 : kChunk);
    if (r < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    if (r == 0) break;
    out.append(buffer, size_t(r));
    if (out.size() > max_bytes) {
      ::close(fd);
      return std::nullopt;
    }
  }
  ::close(fd);
  return out;
}

FaultAction DiskFileSystem::ask(WriteStep step, const std::string& target) const {
  return hook_ ? hook_(step, target) : FaultAction::Proceed;
}

bool DiskFileSystem::write_atomic(const std::string& path, std::string_view data) {
  return write_from(path, data, -1);
}

bool DiskFileSystem::copy(const std::string& from, const std::string& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st;
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && write_from(to, {}, in);
  ::close(in);
  return ok;
}

bool DiskFileSystem::write_from(const std::string& target, std::string_view data, int source_fd) {
  const std::string temp = target + ".tmp";

  if (ask(WriteStep::Open, target) != FaultAction::Proceed) return false;
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return false;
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
    size_t limit = action == FaultAction::Proceed ? SIZE_MAX : size / 2;
    if (!pump(source_fd, fd, limit)) return fail();
  } else {
    size_t limit = action == FaultAction::Proceed ? data.size() : data.size() / 2;
    if (!write_all(fd, data.data(), limit)) return fail();
  }
  if (action != FaultAction::Proceed) return stop(action);

  action = ask(WriteStep::Sync, target);
  if (action != FaultAction::Proceed) return stop(action);
  if (::fsync(fd) != 0) return fail();

  action = ask(WriteStep::Close, target);
  if (action != FaultAction::Proceed) return stop(action);
  if (::close(fd) != 0) {
    ::unlink(temp.c_str());
    return false;
  }

  action = ask(WriteStep::Rename, target);
  if (action == FaultAction::Crash) return false;
  if (action == FaultAction::Fail || ::rename(temp.c_str(), target.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  sync_folder(target);
  return true;
}

}  // namespace resumaro
