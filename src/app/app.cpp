#include "app/app.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/transition.h"
#include "platform/memory_release.h"
#include "platform/write_together.h"
#include "screens/preview/export_button.h"
#include "screens/editor/editor_session.h"
#include "screens/photo/photo_import.h"

namespace resumaro {

App::App(AppConfig config, Graphics& gfx, Audio& audio, DeviceServices& device,
         PhotoPicker& picker, SharedStorage& shared_storage, WriteFaultHook write_hook)
    : config_(std::move(config)),
      gfx_(gfx),
      picker_(picker),
      audio_(audio),
      disk_(std::move(write_hook)),
      files_(disk_),
      slots_(config_.storage_dir, files_),
      template_map_(config_.storage_dir, files_),
      engine_([this](int id) { return build_screen(ScreenId(id), ctx_, hooks_); }, gfx),
      dialogs_(gfx, engine_.replies(), device),
      ctx_{cv_,     state_,   config_, gfx,    audio_,        device, engine_,      *this,
           dialogs_, files_,  slots_,  template_map_, picker, photo_import_, photo_open_,
           shared_storage, json_import_, fit_} {
  // The folder as the app found (and locked) it: if it is removed or replaced while the app runs,
  // nothing more is written there, and the user is told.
  disk_.keep_to_folder(config_.storage_dir);
  state_.new_cv_language = language_for_locales(device.preferred_locales());
  engine_.before_draw = [this](Screen& s) {
    gfx_.set_target(nullptr);
    if (s.view) gfx_.set_view(*s.view);
  };
  // The dialogs are drawn over every screen in canvas units and take the input while open.
  engine_.after_draw = [this](Canvas& canvas) {
    gfx_.reset_view();
    dialogs_.draw(canvas);
  };
  // While an import runs off the frame loop the screen waits: touches and keys go nowhere.
  // A screen sliding in takes no input until its slide has been drawn (the dialogs still do).
  engine_.input_filter = [this](const InputEvent& e) {
    return dialogs_.filter(e) || photo_import_.busy() || json_import_.busy() || sliding_in();
  };
  engine_.modal_open = [this] {
    return dialogs_.is_open() || photo_import_.busy() || json_import_.busy() || sliding_in();
  };
  // Start-up storage steps: what an ended run left half done is finished or cleared first.
  hooks_.initialise_storage = [this] {
    slots_.finish_interrupted_change();
    finish_written_together(disk_, config_.storage_dir + kExportJournalFile);
    files_.drain();  // no write of ours may be under way while temporary files are cleared
    remove_stale_temporary_files(config_.storage_dir);
    // A photo staged by an import that never put it in place (the app was killed between the
    // two): the slot keeps its old photo, and the copy (tens of megabytes) goes.
    for (int slot = 1; slot <= kSlotCount; ++slot) {
      for (const std::string& file : {slots_.photo_path(slot), slots_.page_copy_path(slot)}) {
        const std::string staged = staged_photo_path(file);
        if (files_.exists(staged)) files_.remove(staged);
      }
    }
    template_map_.initialise();
  };
}

App::~App() {
  // The quit path: what the user saved is on the disk before the process ends.
  files_.drain();
  photo_open_.wait();
}

void App::confirm_when_saved(int slot, const RectF& over) {
  // A save refused before it was queued has no outcome to wait for.
  confirm_slot_ = slots_.save_in_flight(slot) ? slot : 0;
  confirm_over_ = over;
}

void App::on_write_outcome(const WriteOutcome& outcome, bool& told) {
  // A later write of the same file reports for itself; this one's bytes are out of date.
  if (outcome.superseded) return;
  // The template is stored in the map: a map not written is a save that failed, whatever the
  // save file's own outcome (which comes after it and must not say "Saved").
  if (!outcome.ok && outcome.path == template_map_.path()) {
    confirm_slot_ = 0;
    if (is_slot(state_.CVchoise)) state_.SaveChang = 1;
    if (!told) dialogs_.message(kSaveFailedText);
    told = true;
    return;
  }
  if (confirm_slot_ > 0 && outcome.path == slots_.save_path(confirm_slot_)) {
    if (outcome.ok)
      dialogs_.notice(kSavedNoticeText, int(std::lround(kSavedNoticeSeconds * config_.frame_rate)),
                      confirm_over_);
    confirm_slot_ = 0;
  }
  if (outcome.ok) return;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    if (outcome.path != slots_.save_path(slot)) continue;
    if (slot == state_.CVchoise) state_.SaveChang = 1;
    // A lost storage folder is said once for all the saves it fails.
    if (!told && !disk_.folder_gone())
      dialogs_.message(kSaveFailedText);
    else if (!told && !folder_gone_told_)
      dialogs_.message(kStorageFolderGoneText);
    folder_gone_told_ = folder_gone_told_ || disk_.folder_gone();
    told = true;
  }
}

void App::start() { engine_.start(int(ScreenId::logo)); }

void App::request_close() {
  if (close_question_ > 0 || quit_requested_) return;
  if (state_.SaveChang != 1) {
    quit_requested_ = true;
    return;
  }
  close_question_ = dialogs_.question(kExitQuestionText);
}

void App::take_close_answer() {
  if (close_question_ == 0) return;
  std::vector<ReplyRecord> replies = engine_.replies().take();
  for (ReplyRecord& r : replies) {
    if (r.get(kReplyType) == kQuestionReplyType &&
        r.get(kReplyId) == std::to_string(close_question_)) {
      quit_requested_ = r.get(kReplyStatus) == kReplyYes;
      close_question_ = 0;
      continue;  // the app's own: no screen's question
    }
    engine_.replies().post(std::move(r));
  }
}

void App::frame(const std::vector<InputEvent>& input) {
  // Replies of services answering from other threads join this frame's reply step.
  picker_.collect_replies(engine_.replies());
  take_close_answer();
  // Work finished off the frame loop joins the frame before anything of it runs.
  files_.begin_frame(++frame_serial_);
  bool told = false;
  for (const WriteOutcome& outcome : files_.take_outcomes()) on_write_outcome(outcome, told);
  // Said once, whichever write found the folder gone.
  if (!folder_gone_told_ && disk_.folder_gone() && !told) {
    folder_gone_told_ = true;
    dialogs_.message(kStorageFolderGoneText);
  }
  photo_open_.deliver(cv_, gfx_, &files_);
  audio_.begin_frame();
  const ScreenId before = screen_id();
  engine_.frame(input);
  if (screen_id() != before) screen_changed(before);
  if (give_back_in_ > 0 && --give_back_in_ == 0) give_back_free_memory();
  dialogs_.sync_text_entry();
  dialogs_.count_down_notice();
  if (slide_frames_left_ > 0) --slide_frames_left_;
  if (std::exchange(slide_requested_, false)) {
    // The overlay draws the slide while its frame counter is below 0.3 x frame rate, and its
    // cleanup ends it after 25 frames at the latest.
    double duration = 0.3 * config_.frame_rate;
    slide_frames_left_ = std::min(int(std::ceil(duration)), Transition::kCleanupFrames);
  }
}

// The screen left took its pictures with it (the preview's page, the editor's photo views); on
// the home screen the open CV's decoded photo goes too, since opening a slot decodes it anew.
// The freed memory goes back to the system once the slide is over and the renderer has let go
// of what it still drew with.
void App::screen_changed(ScreenId left) {
  const ScreenId now = screen_id();
  if (now == ScreenId::Rm_MainMenu && cv_.photo_pending == 0) cv_.sprite.reset();
  const bool heavy = left == ScreenId::Rm_Tamplate || (left >= ScreenId::get_info_personality &&
                                                       left <= ScreenId::get_info_skills);
  if (heavy) gfx_.drop_caches();
  // The toolbar's art is the preview's alone (its bar and panel are 11 MB as textures).
  if (left == ScreenId::Rm_Tamplate) gfx_.drop_art(ImageAsset::tb_bar, ImageAsset::tb_icons);
  if (heavy || now == ScreenId::Rm_MainMenu) give_back_in_ = kGiveBackFrames;
}

int App::frames_until_due() const {
  if (slide_frames_left_ > 0 || slide_requested_) return 1;
  int due = std::min(engine_.frames_until_due(), dialogs_.notice_frames_until_due());
  return give_back_in_ > 0 ? std::min(due, give_back_in_) : due;
}

void App::skip_frames(int frames) {
  if (give_back_in_ > 1) give_back_in_ = std::max(1, give_back_in_ - frames);
  engine_.skip_frames(frames);
  dialogs_.skip_notice_frames(frames);
}

// The Saved notice stands on the Save control of the screen that asked for it: another screen
// drops it, and a save still being written then shows none (the editor pages share their menu,
// so a change of page keeps it).
void App::leave_notice_for(ScreenId to) {
  auto editor = [](ScreenId s) {
    return s >= ScreenId::get_info_personality && s <= ScreenId::get_info_skills;
  };
  if (editor(screen_id()) && editor(to)) return;
  dialogs_.notice({}, 0, {});
  confirm_slot_ = 0;
}

void App::slide_to(ScreenId to, Slide direction) {
  leave_notice_for(to);
  tran_end(gfx_, state_);
  if (direction == Slide::fromleft)
    state_.fromleft = 1;
  else
    state_.fromright = 1;
  engine_.go_to(int(to));
  slide_requested_ = true;
}

void App::go_to(ScreenId to) {
  leave_notice_for(to);
  engine_.go_to(int(to));
}

Bitmap App::screen_picture(const RectI& rect) {
  ImagePtr target = gfx_.create_target(kCanvasWidth, kCanvasHeight);
  if (!target) return gfx_.capture_last_frame(rect);
  gfx_.set_target(target);
  Screen& s = engine_.screen();
  if (s.view) gfx_.set_view(*s.view);
  engine_.draw_components(gfx_, [](const Component& c) {
    return dynamic_cast<const Transition*>(&c) == nullptr;
  });
  Bitmap picture = gfx_.read_pixels(rect);
  gfx_.set_target(nullptr);
  return picture;
}

bool App::clickable_at(float x, float y) {
  if (dialogs_.is_open()) {
    for (const AppDialogs::Button& b : dialogs_.top().buttons)
      if (b.rect.contains(x, y)) return true;
    return false;
  }
  return engine_.clickable_at(x, y);
}

}  // namespace resumaro
