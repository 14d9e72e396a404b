// Headless driver of the whole app: the real App on SDL's dummy drivers with the software
// renderer, a temporary storage folder, scripted touches and replies, and access to state, files
// and pixels. Scenario tests build on it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/photo_picker.h"
#include "platform/reply_inbox.h"
#include "platform/sdl/sdl_host.h"

namespace resumaro::testing {

// Device services that record what the app asked for.
class RecordingDevice final : public DeviceServices {
 public:
  void disable_power_saving() override { ++power_saving_calls; }
  void set_system_ui_visibility(int flags) override { ui_flags.push_back(flags); }
  bool open_url(const std::string& url) override {
    urls.push_back(url);
    return true;
  }
  void set_share_anchor(const RectI& area) override { anchors.push_back(area); }
  void start_text_entry(const RectI& area) override {
    text_entry_areas.push_back(area);
    text_entry_on = true;
  }
  void stop_text_entry() override {
    ++text_entry_stops;
    text_entry_on = false;
  }
  int power_saving_calls = 0;
  bool text_entry_on = false;
  std::vector<RectI> text_entry_areas;  // one per start
  int text_entry_stops = 0;
  std::vector<int> ui_flags;
  std::vector<std::string> urls;
  std::vector<RectI> anchors;
};

// Shared storage that records what the app asked for. The public folder is a folder inside the
// test's storage ("<storage>pictures/<name>", made on first lookup) unless `folder` is set;
// `no_folder` makes the lookup fail; `permission` is what the permission test answers, and
// `grant_on_request` whether a request grants it.
class RecordingSharedStorage final : public SharedStorage {
 public:
  bool write_permission_granted() override {
    ++permission_tests;
    return permission;
  }
  void request_write_permission() override {
    ++permission_requests;
    if (grant_on_request) permission = true;
  }
  std::optional<PublicFolder> public_folder(const std::string& name) override {
    lookups.push_back(name);
    if (no_folder) return std::nullopt;
    std::string path = folder.empty() ? base + "pictures/" + name : folder;
    if (folder.empty()) std::filesystem::create_directories(path);
    return PublicFolder{path, "Pictures/" + name};
  }
  void notify_media_library(const std::string& path) override { media_notices.push_back(path); }
  void prepare_share() override { ++share_preparations; }
  bool share_image(const std::string& path) override {
    shared.push_back(path);
    return true;
  }

  std::string base;  // the test's storage folder, ends with '/'
  std::string folder;
  bool no_folder = false;
  bool permission = true;
  bool grant_on_request = true;
  int permission_tests = 0, permission_requests = 0, share_preparations = 0;
  std::vector<std::string> lookups, media_notices, shared;
};

class RecordingAudio final : public Audio {
 public:
  void play(SoundAsset s) override { played.push_back(s); }
  int count(SoundAsset s) const { return int(std::count(played.begin(), played.end(), s)); }
  std::vector<SoundAsset> played;
};

// A photo picker whose answers the test scripts: it records what the app asked for, and
// pick() / cancel() answer an open picker as the platform would.
class ScriptedPicker final : public PhotoPicker {
 public:
  PickerPlatform platform() const override { return os; }
  bool gallery_permitted() override { return permitted; }
  void request_gallery_permission() override { ++permission_requests; }
  std::string document_folder() override { return folder; }
  bool open(const std::string& target_path) override {
    ++opened;
    open_paths.push_back(target_path);
    return true;
  }
  void collect_replies(ReplyQueue& into) override { inbox.drain_into(into); }

  // The person picks `path` (Android and desktop name it in the reply; iOS does not).
  void pick(const std::string& path) {
    ReplyRecord r;
    r.values["type"] = kGalleryReplyType;
    r.values[kReplyOs] = os == PickerPlatform::Ios ? kPickerOsIos
                         : os == PickerPlatform::Android ? kPickerOsAndroid
                                                         : kPickerOsDesktop;
    if (os != PickerPlatform::Ios) r.values[kReplyPath] = path;
    inbox.post(std::move(r));
  }
  // A picture dropped on the window, answered as a pick that no gallery button asked for.
  void drop(const std::string& path) {
    ReplyRecord r;
    r.values["type"] = kGalleryReplyType;
    r.values[kReplyOs] = kPickerOsDesktop;
    r.values[kReplyPath] = path;
    r.values[kReplyDropped] = "1";
    inbox.post(std::move(r));
  }

  PickerPlatform os = PickerPlatform::Desktop;
  bool permitted = true;
  std::string folder;
  int permission_requests = 0;
  int opened = 0;
  std::vector<std::string> open_paths;
  ReplyInbox inbox;
};

// One headless host per test process: creating it decodes fonts and checks every asset file.
Host& shared_host();

// A fresh temporary folder, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }  // ends with '/'

 private:
  std::string path_;
};

class AppDriver {
 public:
  explicit AppDriver(int frame_rate = 60, std::string storage_dir = {},
                     WriteFaultHook write_hook = {});

  App& app() { return *app_; }
  CvRecord& cv() { return app_->cv(); }
  AppState& state() { return app_->state(); }
  ScreenId screen() { return app_->screen_id(); }
  Graphics& gfx() { return shared_host().graphics(); }
  RecordingAudio& audio() { return audio_; }
  RecordingDevice& device() { return device_; }
  ScriptedPicker& picker() { return picker_; }
  RecordingSharedStorage& shared_storage() { return shared_storage_; }
  const std::string& storage() const { return storage_dir_; }
  int frame_rate() const { return frame_rate_; }

  // Runs n frames, delivering the queued input with the first of them. Unless told otherwise,
  // every file write the app queued in a frame has ended when the frame returns (a disk that
  // keeps up with the frames); outcomes still reach the app only in the next frame.
  void run(int frames = 1);
  // Whether run() waits for the app's queued writes after each frame (tests of the background
  // writer itself turn it off).
  bool finish_writes_each_frame = true;
  // Runs frames until the screen is `id` (at most `limit`), then until a slide onto it has ended
  // (the screen takes no input while it slides in); false if it never came.
  bool run_until(ScreenId id, int limit = 1000);
  // Runs frames until no screen is sliding in.
  void settle();
  // Skips logo and title: runs until the home screen has started.
  void to_home();

  // Touches at canvas points, delivered with the next frame.
  void press(float x, float y, int finger = 0);
  void move(float x, float y, int finger = 0);
  void release(float x, float y, int finger = 0);
  void wheel(float notches, float x, float y);
  // A key going down (Enter, Escape), delivered with the next frame.
  void key(KeyCode key);
  void key(KeyCode key, bool ctrl, bool shift = false, bool repeat = false);
  // Committed text (typing, a paste) and the input method's composition, with the next frame.
  void type_text(std::string utf8);
  void compose(std::string utf8, int cursor);
  // Ctrl held (or not) on the touch and wheel events queued from now on (desktop gestures).
  void hold_ctrl(bool held) { ctrl_ = held; }
  // Press, then release at the same point on the next frame.
  void tap(float x, float y, int finger = 0);
  // Where the open dialog on top shows the button that answers `a` (a test failure if none).
  RectF dialog_button(AppDialogs::Answer a) {
    for (const auto& b : app_->dialogs().top().buttons)
      if (b.answer == a) return b.rect;
    ADD_FAILURE() << "no such button";
    return {};
  }
  // Taps that button in its middle.
  void tap_dialog_button(AppDialogs::Answer a) {
    RectF r = dialog_button(a);
    tap(r.x + r.w / 2, r.y + r.h / 2);
  }
  void reply(ReplyRecord record) { app_->engine().replies().post(std::move(record)); }

  // A pixel of the frame last drawn, RGBA.
  std::array<uint8_t, 4> pixel(int x, int y);
  Bitmap frame_bitmap() { return gfx().capture_last_frame(RectI{0, 0, 720, 1280}); }

  // The first component of type T on the running screen, or null.
  template <class T>
  T* find() {
    for (auto& c : app_->engine().screen().components())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

 private:
  std::unique_ptr<TempDir> own_dir_;
  std::string storage_dir_;
  int frame_rate_;
  RecordingAudio audio_;
  RecordingDevice device_;
  ScriptedPicker picker_;
  RecordingSharedStorage shared_storage_;
  std::unique_ptr<App> app_;
  std::vector<InputEvent> queued_;
  bool ctrl_ = false;
};

}  // namespace resumaro::testing
