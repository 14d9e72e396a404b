// The app's busy mark: three squares in a row, lit one after another as the frames count on.
#pragma once

#include "platform/graphics.h"

namespace resumaro {

inline constexpr Color kBusyLit = kWhite, kBusyUnlit = rgb(0x8A8F98);

// Three squares `size` wide, `gap` apart, centred on `centre_x` with their top at `top`; the
// one lit moves on every eighth frame.
void draw_busy_squares(Canvas& canvas, float centre_x, float top, float size, float gap,
                       int busy_frames, Color lit = kBusyLit, Color unlit = kBusyUnlit);

}  // namespace resumaro
