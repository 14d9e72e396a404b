// Where and how the cropped profile photo lands on the page: the photo box of each template, the
// anchor corner picked from the mirror and turn state, and the clipped draw of one frame.
#pragma once

#include <optional>

#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

inline constexpr float kPageWidth = 2480;
inline constexpr float kPageHeight = 3508;
// Side of the crop editor's box; the page shows the crop enlarged by box size / this.
inline constexpr float kCropBoxSide = 340;

// The photo box of a template (1-10, clamped): a square that may reach past the page edge.
RectF photo_box(int tamplate);

// Whether the template's art lies over the photo: templates 8 and 10 set white texts inside their
// photo boxes, so their backgrounds carry a translucent scrim over the box and the photo goes
// under them (on opaque black). Every other background is opaque and lies under the photo.
bool photo_under_art(int tamplate);

// The colour that fills the photo box when there is no photo to draw, for the templates whose
// box would otherwise show bare black under their art; empty for the others.
std::optional<Color> no_photo_fill(int tamplate);

// Everything the photo layer needs, fixed when the layer is created. Scales and positions are
// kept in double precision: in floats a 600-pixel photo scaled to its box falls a hair short.
struct PhotoPlacement {
  RectF box;                       // the template's photo box
  double picx = 0, picy = 0;       // page point of the crop square's top-left photo pixel
  double left = 0, top = 0;        // the crop square in photo pixels (left, top, outW, outH)
  double out_w = 0, out_h = 0;
  double xscale = 1, yscale = 1;   // drawn scales, signed by the mirror state
  float angle = 0;                 // 0, -90, -180 or -270 degrees (counter-clockwise positive)
};

// Computes the placement from the crop state. Mirror fields are read by their sign and the turn
// is rounded to the nearest quarter turn, so a tampered save file still gives one of the sixteen
// states the anchor table covers. Empty when the crop state holds a non-finite or zero size.
std::optional<PhotoPlacement> place_photo(const CvRecord& cv, int tamplate);

// The draw of the photo for an image of the given size: the crop square limited to the photo's
// own pixels and to the part of the box that lies on the page, with the origin moved to match.
// Empty when nothing of it is visible.
std::optional<ImageDraw> photo_draw(const PhotoPlacement& placement, int image_width,
                                    int image_height);

}  // namespace resumaro
