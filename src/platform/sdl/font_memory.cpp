#include "platform/sdl/font_memory.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace resumaro {

namespace {

struct Mapping {
  const void* data = nullptr;  // null: the file could not be mapped
  size_t size = 0;
};

Mapping map_file(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  struct stat st {};
  Mapping m;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
    void* p = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p != MAP_FAILED) m = {p, size_t(st.st_size)};
  }
  ::close(fd);  // the mapping stays
  return m;
}

// Mappings by path; never unmapped (a process opens a few dozen files at most, and fonts opened
// from one may live until the end).
const Mapping& mapping_of(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, Mapping> mappings;
  std::lock_guard lock(mutex);
  auto it = mappings.find(path);
  if (it == mappings.end()) it = mappings.emplace(path, map_file(path)).first;
  return it->second;
}

}  // namespace

TTF_Font* open_mapped_font(const std::string& path, int px, int index) {
  const Mapping& m = mapping_of(path);
  if (!m.data || m.size > size_t(INT32_MAX)) return TTF_OpenFontIndex(path.c_str(), px, index);
  SDL_RWops* rw = SDL_RWFromConstMem(m.data, int(m.size));
  if (!rw) return nullptr;
  return TTF_OpenFontIndexRW(rw, 1, px, index);  // frees `rw` when closed, or on failure
}

}  // namespace resumaro
