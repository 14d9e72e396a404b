#include "screens/home/slot_delete_control.h"

#include "screens/home/slot_changes.h"

namespace resumaro {

std::string SlotDeleteControl::question_text(int slot) {
  return "Delete CV-" + std::to_string(slot) + ", Are you sure ?";
}

void SlotDeleteControl::on_press(const Touch&) {
  if (!home_->busy()) home_->Dclick = slot_;
}

void SlotDeleteControl::on_release(const Touch&) {
  HomeState& h = *home_;
  if (h.Dclick != slot_ || !ctx_.slots.has_save(slot_)) return;
  ctx_.state.cv = slot_;
  ctx_.state.msg = ctx_.dialogs.question(question_text(slot_));
  // The badge overlaps a corner of the slot's own control: the tap that asks must not also open
  // the slot (the delete controls are created first, so this runs before the slot's release).
  h.Sclick = 0;
}

void SlotDeleteControl::on_reply(const ReplyRecord& reply) {
  if (slot_ != 1) return;  // the first control answers for all four
  AppState& st = ctx_.state;
  if (st.msg < 0 || reply.get(kReplyId) != std::to_string(st.msg)) return;
  if (reply.get(kReplyStatus) != kReplyYes) return;
  if (is_slot(st.cv) && !home_->busy()) start_delete(ctx_, *home_, st.cv);
  st.cv = 0;
}

void SlotDeleteControl::on_draw(Canvas& canvas) {
  if (!home_->slot(slot_).saved) return;
  RectF r = delete_area(slot_);
  ImageDraw how;
  how.x = r.x;
  how.y = r.y;
  if (home_->Dclick == slot_) how.tint = rgb(0xC8C8C8);  // pressed
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::home_delete), how);
}

}  // namespace resumaro
