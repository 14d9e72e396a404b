#include "screens/editor/editor_menu.h"

#include "screens/editor/editor_session.h"
#include "screens/editor/page_icons.h"

namespace resumaro {

namespace {

void leave_for_home(AppContext& ctx) { ctx.nav.slide_to(ScreenId::Rm_MainMenu, Slide::fromright); }

// Indexed by the value of MenuAction, like the labels and the image frames, so all must keep the
// enum's order. With a width of 210 the gaps are equal: 24 + 210 = 234, and the next button starts
// at 255.
constexpr float kButtonX[3] = {24, 255, 486};
constexpr const char* kButtonLabel[3] = {"Exit", "Preview", "Save"};

}  // namespace

bool editor_exit(AppContext& ctx) {
  ctx.audio.play(SoundAsset::klick_snd);
  return editor_exit_decide(ctx);
}

bool exit_asks(AppContext& ctx) {
  return !ctx.slots.has_save(ctx.state.CVchoise) || ctx.state.SaveChang == 1;
}

bool editor_exit_decide(AppContext& ctx) {
  // A save still being written may yet fail: leaving without a question waits for its outcome.
  if (ctx.slots.save_in_flight(ctx.state.CVchoise)) return false;
  if (exit_asks(ctx)) {
    ctx.state.msg = ctx.dialogs.question(kExitQuestionText);
    return true;
  }
  // Nor does it leave from under a dialog opened meanwhile: its answer may change the CV.
  if (ctx.engine.modal_open && ctx.engine.modal_open()) return false;
  leave_for_home(ctx);
  return true;
}

void editor_preview(AppContext& ctx) {
  ctx.audio.play(SoundAsset::klick_snd);
  ctx.nav.slide_to(ScreenId::Rm_Tamplate, Slide::fromleft);
}

void editor_save(AppContext& ctx) {
  ctx.audio.play(SoundAsset::klick_snd);
  // The map is written only while its file exists (write_open_slot does nothing otherwise).
  ctx.template_map.write_open_slot(ctx.state);
  // A failed write keeps the old file and SaveChang; the user must know the CV is not stored.
  if (!ctx.slots.Save(ctx.cv, ctx.state))
    ctx.dialogs.message(kSaveFailedText);
  else
    ctx.nav.confirm_when_saved(ctx.state.CVchoise,
                               RectF{kButtonX[int(MenuAction::Save)], MenuButton::kY,
                                     MenuButton::kWidth, MenuButton::kHeight});
}

std::optional<RectF> MenuButton::hit_area() const {
  return RectF{kButtonX[int(action_)], kY, kWidth, kHeight};
}

const char* MenuButton::name() const {
  switch (action_) {
    case MenuAction::Exit: return "menu_popup_o";
    case MenuAction::Preview: return "prev_popup_o";
    case MenuAction::Save: return "save_popup_o";
  }
  return "";
}

void MenuButton::on_release(const Touch&) {
  held_ = false;
  switch (action_) {
    case MenuAction::Exit:
      if (!exit_wait_->waiting) exit_wait_->waiting = !editor_exit(ctx_);
      break;
    case MenuAction::Preview: editor_preview(ctx_); break;
    case MenuAction::Save: editor_save(ctx_); break;
  }
}

void MenuButton::on_step() {
  bool any_down = false;
  for (const Touch& t : ctx_.engine.touches()) any_down = any_down || t.down;
  if (!any_down) held_ = false;
}

void MenuButton::on_draw(Canvas& canvas) {
  float x = kButtonX[int(action_)];
  ImageDraw how;
  how.x = x;
  how.y = kY;
  how.frame = int(action_);
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::ed_menu), how);
  if (held_) canvas.fill_rect(RectF{x, kY, kWidth, kHeight}, kWhite, 0.18f);
  TextStyle label;
  label.font = kFieldFont;
  label.color = kWhite;
  canvas.draw_text(x + 78, kY + 16, kButtonLabel[int(action_)], label);
}

void EditorMenuKeeper::on_step() {
  ExitWait& w = *exit_wait_;
  if (!w.waiting) return;
  // A dialog's answer arrives in the frame after it closed: leaving waits for it (asking need
  // not, and may stand over a dialog).
  if (ctx_.engine.modal_open && ctx_.engine.modal_open())
    w.settle_frames = 2;
  else if (w.settle_frames > 0)
    --w.settle_frames;
  if (w.settle_frames > 0 && !exit_asks(ctx_)) return;
  w.waiting = !editor_exit_decide(ctx_);
}

void EditorMenuKeeper::on_reply(const ReplyRecord& reply) {
  if (reply.get(kReplyType) != kQuestionReplyType) return;
  // Replies carry the id as text; an answer to another question is ignored.
  if (reply.get(kReplyId) != std::to_string(ctx_.state.msg)) return;
  if (reply.get(kReplyStatus) != kReplyYes) return;
  leave_for_home(ctx_);
}

void EditorMenuKeeper::on_key(const InputEvent& e) {
  if (e.repeat) return;
  if (e.key == KeyCode::Escape && !e.ctrl) {
    if (!exit_wait_->waiting) exit_wait_->waiting = !editor_exit(ctx_);
    return;
  }
  if (!e.ctrl) return;
  switch (e.key) {
    case KeyCode::S: editor_save(ctx_); break;
    case KeyCode::Digit1: open_editor_page(ctx_, 1); break;
    case KeyCode::Digit2: open_editor_page(ctx_, 2); break;
    case KeyCode::Digit3: open_editor_page(ctx_, 3); break;
    case KeyCode::Digit4: open_editor_page(ctx_, 4); break;
    case KeyCode::Digit5: open_editor_page(ctx_, 5); break;
    default: break;
  }
}

}  // namespace resumaro
