#include "platform/sdl/image_library.h"

#include <SDL_image.h>
#include <dlfcn.h>

#include <mutex>

namespace resumaro {

namespace {

// The library's file name as its package installs it (its ABI name).
constexpr const char* kLibraryFile = "libSDL2_image-2.0.so.0";

struct Library {
  decltype(&IMG_LoadSizedSVG_RW) load_svg = nullptr;
  decltype(&IMG_LoadTyped_RW) load_typed = nullptr;
  std::string error;
};

const Library& library() {
  static std::once_flag once;
  static Library lib;
  std::call_once(once, [] {
    void* handle = dlopen(kLibraryFile, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      lib.error = std::string("cannot load the image library ") + kLibraryFile + ": " +
                  (why ? why : "unknown error");
      return;
    }
    // Kept loaded: the surfaces it makes are freed by SDL, not by it, but it stays cheap.
    lib.load_svg = reinterpret_cast<decltype(lib.load_svg)>(dlsym(handle, "IMG_LoadSizedSVG_RW"));
    lib.load_typed = reinterpret_cast<decltype(lib.load_typed)>(dlsym(handle, "IMG_LoadTyped_RW"));
    if (!lib.load_svg || !lib.load_typed)
      lib.error = std::string("the image library ") + kLibraryFile + " lacks the functions needed";
  });
  return lib;
}

SDL_Surface* checked(SDL_Surface* surface, std::string& error) {
  if (!surface) error = SDL_GetError();  // where SDL_image reports
  return surface;
}

}  // namespace

SDL_Surface* load_svg_surface(SDL_RWops* rw, int width, int height, std::string& error) {
  const Library& lib = library();
  if (!lib.load_svg) {
    error = lib.error;
    return nullptr;
  }
  return checked(lib.load_svg(rw, width, height), error);
}

SDL_Surface* load_png_surface(SDL_RWops* rw, std::string& error) {
  const Library& lib = library();
  if (!lib.load_typed) {
    error = lib.error;
    return nullptr;
  }
  return checked(lib.load_typed(rw, 0, "PNG"), error);
}

}  // namespace resumaro
