// The app: owns the CV record, the app state and the engine, and implements the changes of
// screen. Platform services are handed in, so the same object runs in a window, headless in
// tests, and on phones.
#pragma once

#include <memory>
#include <vector>

#include "app/app_dialogs.h"
#include "app/once_per_frame_audio.h"
#include "app/screen_table.h"
#include "document/cv_record.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "engine/engine.h"
#include "platform/queued_file_system.h"
#include "screens/app_context.h"

namespace resumaro {

// Said when the storage folder was removed or replaced while the app ran: nothing more is saved.
inline constexpr char kStorageFolderGoneText[] =
    "The folder Resumaro keeps your CVs in was removed. Nothing more can be saved: close Resumaro "
    "and start it again.";

class App final : public Navigator {
 public:
  // `write_hook` reaches the disk under the background writer (tests make writes fail or slow).
  App(AppConfig config, Graphics& gfx, Audio& audio, DeviceServices& device, PhotoPicker& picker,
      SharedStorage& shared_storage, WriteFaultHook write_hook = {});
  // Carries out every file write still queued before it returns.
  ~App() override;

  // Starts the logo screen (which runs the start-up steps).
  void start();
  // One frame: the engine's frame with this frame's input, drawn into the screen canvas.
  void frame(const std::vector<InputEvent>& input);
  // Frames from now until the app needs one, whatever it draws (Engine::frames_until_due, with
  // the app's own notice and slide), and frames the host slept through instead (skip_frames,
  // at most frames_until_due() - 1).
  int frames_until_due() const;
  void skip_frames(int frames);

  void slide_to(ScreenId to, Slide direction) override;
  void go_to(ScreenId to) override;
  Bitmap screen_picture(const RectI& rect) override;
  void confirm_when_saved(int slot, const RectF& over) override;
  // The window's close (its button, the window manager): with unsaved changes (SaveChang) the
  // app asks first, as Exit does, and only Yes ends the run; with none it ends at once. A close
  // while the question is open asks nothing more.
  void request_close();
  // The run is to end: the frame loop stops (and the queued writes are finished).
  bool quit_requested() const { return quit_requested_; }
  // Whether a click at this canvas point acts on something (a dialog's button while one is open,
  // else a control of the running screen): the desktop pointer shows a hand there.
  bool clickable_at(float x, float y);

  CvRecord& cv() { return cv_; }
  AppState& state() { return state_; }
  Engine& engine() { return engine_; }
  AppContext& context() { return ctx_; }
  AppDialogs& dialogs() { return dialogs_; }
  PhotoImporter& photo_import() { return photo_import_; }
  SlotPhotoOpen& photo_open() { return photo_open_; }
  // Waits until every queued file write has ended (tests; the quit path).
  void finish_writes() { files_.drain(); }
  JsonImportJob& json_import() { return json_import_; }
  const AppConfig& config() const { return config_; }
  ScreenId screen_id() { return ScreenId(engine_.screen().id()); }
  // Whether the screen entered by a slide is still sliding in: its touches, wheel and keys are
  // dropped meanwhile (a second click of a double click must not act on the incoming screen).
  bool sliding_in() const { return slide_frames_left_ > 0; }

 private:
  void leave_notice_for(ScreenId to);
  // After a change of screen: what the screen left held goes back to the system, the heap
  // kGiveBackFrames frames later (give_back_in_ counts them down; 0: nothing to give).
  void screen_changed(ScreenId left);
  static constexpr int kGiveBackFrames = 30;
  int give_back_in_ = 0;

  AppConfig config_;
  Graphics& gfx_;
  PhotoPicker& picker_;
  OncePerFrameAudio audio_;  // what the screens play through
  PhotoImporter photo_import_;
  JsonImportJob json_import_;
  CvRecord cv_;
  AppState state_;
  FitNotices fit_;
  DiskFileSystem disk_;
  QueuedFileSystem files_;  // every write of the app's storage, in order, off the frame loop
  SlotPhotoOpen photo_open_;
  uint64_t frame_serial_ = 0;
  bool folder_gone_told_ = false;  // the storage folder's loss was said
  int confirm_slot_ = 0;  // a Save waits for its outcome to show the "Saved" notice; 0: none
  RectF confirm_over_;    // the Save control that notice stands on
  bool slide_requested_ = false;  // slide_to was called during this frame
  int slide_frames_left_ = 0;     // frames of the incoming screen's slide still to come
  int close_question_ = 0;        // id of the open question of a window close; 0: none
  bool quit_requested_ = false;
  // The answer to the window close's question, taken before the screen sees replies.
  void take_close_answer();
  SlotStore slots_;           // in config_.storage_dir
  TemplateMap template_map_;  // in config_.storage_dir
  Engine engine_;
  AppDialogs dialogs_;
  AppContext ctx_;
  ScreenHooks hooks_;

  // A write that ended in the background: a failed save of a slot is shown and its changes count
  // as unsaved again.
  void on_write_outcome(const WriteOutcome& outcome, bool& told);
};

}  // namespace resumaro
