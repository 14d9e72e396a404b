#include "app/transition.h"

#include <cmath>

namespace resumaro {

void key_out_bottom_left(Bitmap& bitmap) {
  if (bitmap.width <= 0 || bitmap.height <= 0) return;
  const uint8_t* key = bitmap.at(0, bitmap.height - 1);
  uint8_t kr = key[0], kg = key[1], kb = key[2];
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      uint8_t* p = bitmap.at(x, y);
      if (p[0] == kr && p[1] == kg && p[2] == kb) p[3] = 0;
      else p[3] = 255;
    }
  }
}

void tran_end(Graphics& gfx, AppState& state) {
  Bitmap frame = gfx.capture_last_frame(RectI{0, 0, kCanvasWidth, kCanvasHeight});
  key_out_bottom_left(frame);
  state.transition_snapshot = gfx.image_from_bitmap(frame, "transition snapshot");
}

void Transition::on_create() {
  offset_ = 0;
  counter_ = 0;
  // On the preview the snapshot covers its 2480 x 4408 view; elsewhere the screen one to one.
  bool tall = screen && screen->height() > 4000;
  distance_ = tall ? 1240 : 360;
  scale_ = tall ? 3.4444 : 1;
  if (ctx_.state.fromleft) destination_ = -distance_;
  else if (ctx_.state.fromright) destination_ = distance_;
  else destination_ = 0;
  duration_ = 0.3 * ctx_.config.frame_rate;
  set_timer(kCleanupTimer, kCleanupFrames);
}

void Transition::on_draw(Canvas& canvas) {
  AppState& s = ctx_.state;
  last_alpha_ = 0;
  if (!(s.fromleft || s.fromright) || !s.transition_snapshot || counter_ >= duration_) return;
  // With both flags set (a second slide within 25 frames), fromleft wins.
  double dest = s.fromleft ? -distance_ : distance_;
  destination_ = dest;
  offset_ = easy_out(counter_, 0, dest, duration_);
  ++counter_;
  double alpha = 1 - offset_ / dest;
  last_alpha_ = alpha;
  ImageDraw how;
  how.x = float(offset_);
  how.y = 0;
  how.xscale = how.yscale = float(scale_);
  how.alpha = float(alpha);
  // On a screen with a view the overlay sits on the view's origin.
  if (screen && screen->view) {
    how.x += screen->view->x;
    how.y += screen->view->y;
  }
  canvas.draw_image(*s.transition_snapshot, how);
}

void Transition::on_timer(int timer) {
  if (timer != kCleanupTimer) return;
  ctx_.state.transition_snapshot.reset();
  ctx_.state.fromleft = 0;
  ctx_.state.fromright = 0;
}

}  // namespace resumaro
