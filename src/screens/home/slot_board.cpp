#include "screens/home/slot_board.h"

#include <algorithm>

#include "screens/home/slot_changes.h"

namespace resumaro {

void load_slot_view(AppContext& ctx, int slot, SlotView& v) {
  v.saved = ctx.slots.has_save(slot);
  v.icon = 0;
  v.spriteCV.reset();
  v.loading.reset();
  v.IconName.clear();
  if (v.saved && ctx.slots.has_icon(slot)) {
    // The picture is decoded off the frame loop; one that cannot be leaves the slot shown, with
    // its label and no picture.
    start_thumbnail_decode(ctx, slot, v);
    v.icon = 1;
    v.IconName = ctx.slots.read_name(slot).value_or(ctx.cv.P_Name);
  }
}

void SlotBoard::on_create() {
  AppState& st = ctx_.state;
  st.SaveChang = 0;
  ctx_.cv.Sxx = 600;
  ctx_.cv.changTamp = 0;
  st.cv = 0;
  st.msg = -1;

  HomeState& h = *home_;
  h = HomeState{};
  for (int n = 1; n <= kSlotCount; ++n) {
    SlotView& v = h.slot(n);
    const SlotGeometry& g = slot_geometry(n);
    v.CVx = v.movePixelsCVx = g.home_x;
    v.CVy = v.movePixelsCVy = g.home_y;
    load_slot_view(ctx_, n, v);
  }
}

void SlotBoard::on_destroy() { drop_thumbnail_decodes(*home_); }

bool SlotBoard::wants_frames() const {
  for (int n = 1; n <= kSlotCount; ++n)
    if (home_->slot_busy(n)) return true;
  return false;
}

void SlotBoard::on_step() {
  HomeState& h = *home_;
  deliver_thumbnails(ctx_, h);
  finish_slot_change(ctx_, h);
  bool waiting = false;
  for (int n = 1; n <= kSlotCount; ++n) waiting = waiting || h.slot_busy(n);
  h.busy_frames = waiting ? h.busy_frames + 1 : 0;
  // A press whose touch vanished without a release of its own (taken by a dialog that opened
  // meanwhile) must not leave a picture hanging in the air.
  if (!h.isClicked) return;
  const auto& touches = ctx_.engine.touches();
  bool held = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == h.finger; });
  if (!held) end_press();
}

void SlotBoard::on_draw(Canvas& canvas) {
  const HomeState& h = *home_;
  TextStyle label;
  label.font = kLabelFont;
  label.color = kBlack;
  label.align = Align::Center;
  // A long name is shrunk to fit between the neighbouring labels.
  constexpr float kLabelRoom = 330;
  const bool marks = h.busy_frames >= std::max(1, ctx_.config.frame_rate / kBusyMarkDelayDivisor);
  for (int n = 1; n <= kSlotCount; ++n) {
    // A copy's target shows the source's picture and name from the drop on, as it will after.
    const SlotView& v = h.copy_target() == n ? h.slot(h.change.from) : h.slot(n);
    if (v.icon != 1) {
      if (marks && h.slot_busy(n)) draw_slot_busy(canvas, n, h.busy_frames);
      continue;
    }
    if (v.loading) {
      draw_slot_loading(canvas, n, marks, h.busy_frames);
    } else if (v.spriteCV) {
      const SlotGeometry& g = slot_geometry(n);
      ImageDraw how;
      how.x = g.home_x;
      how.y = g.home_y;
      how.xscale = how.yscale = kPictureScale;
      canvas.draw_image(*v.spriteCV, how);
    }
    if (marks && h.busy() && h.change.slot == n) draw_slot_busy(canvas, n, h.busy_frames);
    const SlotGeometry& g = slot_geometry(n);
    float width = canvas.text_width(kLabelFont, v.IconName);
    label.scale = width > kLabelRoom ? kLabelRoom / width : 1;
    canvas.draw_text(g.label_x, g.label_y, v.IconName, label);
  }
  if (h.any_cv()) {
    TextStyle hint;
    hint.font = kLabelFont;
    hint.color = kWhite;
    hint.align = Align::Center;
    canvas.draw_text(kHintX, kHintY, kHintText, hint);
  }
}

void SlotBoard::end_press() {
  HomeState& h = *home_;
  h.Sclick = h.Dclick = h.isClicked = h.move = 0;
  h.clickPositionCVx = h.clickPositionCVy = 0;
  h.finger = -1;
  for (SlotView& v : h.slots) {
    v.CVx = v.movePixelsCVx;
    v.CVy = v.movePixelsCVy;
  }
}

void SlotBoard::on_release_anywhere(const Touch& t) {
  HomeState& h = *home_;
  int source = h.move;
  h.Sclick = h.Dclick = h.isClicked = 0;
  for (SlotView& v : h.slots) {
    v.CVx = v.movePixelsCVx;
    v.CVy = v.movePixelsCVy;
  }
  // The drop is judged by where the finger was lifted, not by where the picture is.
  for (int target = 1; target <= kSlotCount; ++target) {
    if (!in_drop_rect(target, t.x, t.y)) continue;
    if (is_slot(source) && source != target && h.slot(source).icon == 1 &&
        h.slot(target).icon == 0 && !h.busy())
      start_copy(ctx_, h, source, target);
  }
  end_press();
}

}  // namespace resumaro
