// JPEG encoding of an opaque picture into memory (libturbojpeg), for a photo that has to fit a
// size budget. The alpha channel is ignored.
#pragma once

#include <string>

#include "base/bitmap.h"

namespace resumaro {

// `bitmap` as a baseline JPEG of `quality` (1-100, clamped), chroma at half resolution as
// cameras store it; empty on failure. Pure CPU work: safe on a worker thread.
std::string encode_jpeg(const Bitmap& bitmap, int quality);

}  // namespace resumaro
