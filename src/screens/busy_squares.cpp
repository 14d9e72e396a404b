/*
 * Keeps no state between draws: the caller's frame count alone picks the lit square.
 */
#include "screens/busy_squares.h"

namespace resumaro {

void draw_busy_squares(Canvas& canvas, float centre_x, float top, float size, float gap,
                       int busy_frames, Color lit_color, Color unlit_color) {
  // Size 20 and gap 10 make a row 80 wide, starting at centre_x - 40.
  const float x0 = centre_x - (3 * size + 2 * gap) / 2;
  const int lit = (busy_frames / 8) % 3;
  for (int i = 0; i < 3; ++i)
    canvas.fill_rect(RectF{x0 + float(i) * (size + gap), top, size, size},
                     i == lit ? lit_color : unlit_color);
}

}  // namespace resumaro
