/*
 * Turns touches on a field's row into its highlight and its dialog: on_create claims the
 * spotlight, on_step counts it down, and on_draw lights the row while it or a hold lasts.
 */
#include "screens/editor/field_control.h"

namespace resumaro {

void FieldControl::on_create() {
  if (ctx_.fit.spotlight != field_.name) return;
  // Cleared so that the request lights a field once.
  ctx_.fit.spotlight.clear();
  spotlight_ = kSpotlightFrames;
}

void FieldControl::on_release(const Touch&) {
  if (!field_shown(field_, ctx_.state.CV_Tamplate)) return;
  open_field_dialog(ctx_, *session_, field_);
}

void FieldControl::on_step() {
  bool any_down = false;
  for (const Touch& t : ctx_.engine.touches()) any_down = any_down || t.down;
  // on_release leaves hold_ set, so it is dropped here.
  if (!any_down) hold_ = 0;
  if (spotlight_ > 0) --spotlight_;
}

void FieldControl::on_draw(Canvas& canvas) {
  if (!hold_ && !spotlight_) return;
  const Image& row = *ctx_.gfx.asset(ImageAsset::ed_row);
  RectF r = field_row(field_);
  ImageDraw how;
  how.x = r.x;
  how.y = r.y;
  how.xscale = r.w / float(row.width());
  how.yscale = r.h / float(row.height());
  canvas.draw_image(row, how);
}

}  // namespace resumaro
