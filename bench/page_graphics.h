// The page-sized drawing surface the page benchmarks share: one per process, headless, with
// only the page's assets.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/sdl/sdl_graphics.h"
#include "render/photo_placement.h"

namespace resumaro {

inline SurfaceGraphics& page_graphics() {
  static std::unique_ptr<SurfaceGraphics> g = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GraphicsOptions options;
    options.asset_dir = default_asset_dir();
    options.only_page_assets = true;
    std::string error;
    auto made = create_surface_graphics(options, int(kPageWidth), int(kPageHeight), error);
    if (!made) {
      std::fprintf(stderr, "benchmark: no page surface: %s\n", error.c_str());
      std::exit(1);
    }
    return made;
  }();
  return *g;
}

}  // namespace resumaro
