// Reducing a rendered page for thumbnails and galleries: an area (box) filter, so small text
// stays smooth instead of aliasing as it would when drawn at a small view.
#pragma once

#include "platform/graphics.h"

namespace resumaro {

// `source` scaled to `width` x `height` (each at least 1 and at most the source's): every output
// pixel is the mean of the source area it covers, pixels partly covered weighted by the part.
// Works row by row, holding two rows of floats beside the output.
Bitmap downscale_area(const RgbaView& source, int width, int height);
inline Bitmap downscale_area(const Bitmap& source, int width, int height) {
  return downscale_area(view_of(source), width, height);
}

// The height that keeps the source's proportions at `width`: round(width * h / w), at least 1.
int proportional_height(int source_width, int source_height, int width);
inline int proportional_height(const Bitmap& source, int width) {
  return proportional_height(source.width, source.height, width);
}

// A slot thumbnail from the full page: the page reduced to the thumbnail's width, its top
// kThumbnailHeight rows, opaque. What the preview's save takes at its first zoom (the page fills
// the screen's width from its top), made without a screen.
Bitmap slot_thumbnail_of_page(const RgbaView& page);

}  // namespace resumaro
