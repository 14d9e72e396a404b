// PNG files: the encoder's output written to a path through a temporary file renamed over it,
// so an existing file is either kept or replaced whole.
#pragma once

#include <string>

#include "imaging/png_writer.h"

namespace resumaro {

// Writes `bitmap` to `path`. Returns false, leaving no partial file, on any failure.
bool write_png(const Bitmap& bitmap, const std::string& path, const PngOptions& options = {});
// The same for pixels held elsewhere (a drawing surface), read in place.
bool write_png(const RgbaView& pixels, const std::string& path, const PngOptions& options = {});
// The same for a picture handed over one row at a time (see PngRowSource).
bool write_png_rows(int width, int height, const PngRowSource& row, const std::string& path,
                    const PngOptions& options = {});

}  // namespace resumaro
