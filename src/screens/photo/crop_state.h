// Operations on the crop state of the CV record: the square of the photo the CV shows, its
// scale, mirror flags, quarter turn and anchor. Fields and units are those of CvRecord; the crop
// box is 340 x 340 at (170, 135) on the editor page. Every operation here assumes a photo is set;
// the controls do nothing without one.
#pragma once

#include "document/crop_fit.h"
#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

inline constexpr RectF kCropBox{170, 135, 340, 340};

struct Point {
  double x = 0, y = 0;
};

// The quarter turn of `Rotate` as 0, -90, -180 or -270 (a hand-edited value rounds to the nearest).
int quarter_turn_of(double rotate);
// The crop-box corner where the square's top-left photo pixel goes for these mirror and turn
// values, so that the mirrored and turned square covers the box.
Point crop_anchor(double yFlip, double xFlip, double Rotate);


// Mirrors as seen on the screen, whatever the turn; the anchor follows.
void mirror_left_right(CvRecord& cv);  // H_flip
void mirror_top_bottom(CvRecord& cv);  // V_flip
// A quarter turn clockwise; the anchor follows.
void turn_clockwise(CvRecord& cv);

// One frame of zoom; false when the stop rule holds and nothing changed.
bool zoom_in(CvRecord& cv);
bool zoom_out(CvRecord& cv);

// Finger pan: the press, then one step per frame with the touch's position.
void pan_start(CvRecord& cv, double x, double y);
void pan_step(CvRecord& cv, double x, double y);

// How the crop preview draws the photo in the crop box.
ImageDraw crop_preview_draw(const CvRecord& cv);

}  // namespace resumaro
