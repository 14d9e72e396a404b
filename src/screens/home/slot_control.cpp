#include "screens/home/slot_control.h"

#include <algorithm>
#include <cmath>

#include "screens/home/slot_changes.h"

namespace resumaro {

void SlotControl::on_press(const Touch& t) {
  HomeState& h = *home_;
  if (h.busy()) return;  // no slot takes a press while slot files are changed
  h.Sclick = slot_;
  h.move = slot_;
  h.isClicked = 1;
  h.clickPositionCVx = t.x;
  h.clickPositionCVy = t.y;
  h.finger = t.id;
}

void SlotControl::on_step() {
  HomeState& h = *home_;
  SlotView& v = h.slot(slot_);
  // Movement: the picture keeps its offset from the point where it was grabbed.
  if (h.move == slot_ && h.isClicked) {
    for (const Touch& t : ctx_.engine.touches()) {
      if (t.id != h.finger) continue;
      v.CVx += t.x - h.clickPositionCVx;
      v.CVy += t.y - h.clickPositionCVy;
      h.clickPositionCVx = t.x;
      h.clickPositionCVy = t.y;
    }
  }
  // Tap versus drag, only for a slot that shows a CV: an empty slot's press is always a tap.
  float dx, dy;
  if (v.icon == 1 && dragged(dx, dy)) {
    h.Sclick = 0;
    h.Dclick = 0;
  }
}

bool SlotControl::dragged(float& dx, float& dy) const {
  const SlotView& v = home_->slot(slot_);
  dx = std::fabs(v.movePixelsCVx - v.CVx);
  dy = std::fabs(v.movePixelsCVy - v.CVy);
  return dx > kDragThreshold || dy > kDragThreshold;
}

float SlotControl::drag_alpha() const {
  const SlotView& v = home_->slot(slot_);
  float dx, dy;
  if (v.icon != 1 || !dragged(dx, dy)) return 0;
  return std::clamp(((dx + dy) / 2 - kDragThreshold) * kDragFadePerUnit, 0.f, 1.f);
}

void SlotControl::on_draw(Canvas& canvas) {
  const SlotView& v = home_->slot(slot_);
  float alpha = drag_alpha();
  if (!v.spriteCV || alpha <= 0) return;
  ImageDraw how;
  how.x = v.CVx;
  how.y = v.CVy;
  how.xscale = how.yscale = kPictureScale;
  how.alpha = alpha;
  canvas.draw_image(*v.spriteCV, how);
}

void SlotControl::on_release(const Touch&) {
  ctx_.audio.play(SoundAsset::klick_snd);
  if (home_->Sclick == slot_) open();
}

void SlotControl::open() {
  AppState& st = ctx_.state;
  st.CVchoise = slot_;
  if (ctx_.slots.has_save(slot_)) {
    ctx_.template_map.read_on_open(slot_, st);
    // Open starts from a new record: nothing of the CV open before shows under this slot. The
    // photo is decoded off the frame loop; the record waits for it meanwhile.
    OpenResult opened = ctx_.slots.Open(ctx_.cv, st, [this](const std::string& path) {
      ctx_.photo_open.start(ctx_.cv, path, ctx_.gfx.max_image_side());
      return ImagePtr{};
    });
    if (opened.status == OpenResult::Status::Opened) {
      ctx_.nav.slide_to(ScreenId::Rm_Tamplate, Slide::fromleft);
      return;
    }
    // Set aside first (the slot shows as busy meanwhile), then said, then a new CV.
    if (opened.status == OpenResult::Status::Unreadable) {
      wait_for_set_aside(ctx_, *home_, slot_, std::move(opened.set_aside));
      return;
    }
  }
  // The file is gone: the slot starts a new CV, as an empty one does.
  New(ctx_.cv, st);
  ctx_.nav.slide_to(ScreenId::Choise_Tamplate, Slide::fromleft);
}

}  // namespace resumaro
