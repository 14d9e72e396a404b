#pragma once

#include <SDL.h>

#include <string>

namespace resumaro {

// SVG and PNG files read through SDL_image, which is loaded the first time a file is read: a
// page drawn from packed art never needs it, and loading it (and the image formats it brings
// in) at start-up costs every run a few milliseconds.

// The picture in `rw` (not closed), an SVG drawn at width x height or a PNG at its own size;
// null when it cannot be read, with the reason in `error`.
SDL_Surface* load_svg_surface(SDL_RWops* rw, int width, int height, std::string& error);
SDL_Surface* load_png_surface(SDL_RWops* rw, std::string& error);

}  // namespace resumaro
