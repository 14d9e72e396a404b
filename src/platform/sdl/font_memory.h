// Font files mapped into memory once per process and shared by every font opened from them, so
// opening a face at another size reads no file: the text renderer reads the glyphs it needs
// straight from the mapping, and the pages it never touches stay on disk.
#pragma once

#include <SDL_ttf.h>

#include <string>

namespace resumaro {

// Opens face `index` of the font file at `path` at `px` pixels from its mapping (made on the
// first ask and kept until the process ends); reads the file by path where it cannot be mapped.
// Null on failure. Callers hold font_library_mutex() as for any font opening.
TTF_Font* open_mapped_font(const std::string& path, int px, int index);

}  // namespace resumaro
