// Art for the PDF page from its SVG source: each frame recorded once as vectors that the page
// can draw (and the file hold) once however often it is shown, in the tint it is drawn in.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

#include "platform/graphics.h"

struct _RsvgHandle;  // librsvg's document, as its header names it

namespace resumaro {

// The file's bytes; empty when it cannot be read.
std::string read_file(const std::string& path);

// `svg` with every colour written #RGB or #RRGGBB multiplied by `tint`, as the PNG's tint
// multiplies the art's pixels (our art names its colours in no other way).
std::string tinted_svg(const std::string& svg, Color tint);

// A parsed SVG document, released when the last holder lets go.
using SvgDocument = std::shared_ptr<::_RsvgHandle>;

// `svg` parsed; null when it does not parse.
SvgDocument parse_svg(const std::string& svg);

// Frame `frame` (of `frames` side by side) of the document drawn into a `width` x `height` box,
// as a cairo recording of that frame alone: what lies wholly in other frames is left out, so no
// edge of a neighbour can show along the frame's border. Null when it does not draw.
cairo_surface_t* record_svg(const SvgDocument& svg, int width, int height, int frame,
                            int frames);

}  // namespace resumaro
