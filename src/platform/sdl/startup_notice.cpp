#include "platform/sdl/startup_notice.h"

#include <SDL.h>

#include <string_view>

namespace resumaro {

bool show_startup_notice(const std::string& text) {
  // The hint falls back to the environment variable of the same name.
  const char* driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (driver) {
    const std::string_view d(driver);
    if (d == "dummy" || d == "offscreen") return false;
  }
  // Allowed before SDL_Init; fails (and returns) when there is no display to show it on.
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Resumaro", text.c_str(), nullptr) ==
         0;
}

}  // namespace resumaro
