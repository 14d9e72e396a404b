// The photo picker on desktop: the desktop's file chooser (zenity), started as a child process
// with an argument array, never through a shell, and waited for on a thread of its own so the
// frame loop keeps running. Files dropped on the window are answered as picks too.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/photo_picker.h"
#include "platform/reply_inbox.h"

namespace resumaro {

class FileChooserPicker final : public PhotoPicker {
 public:
  // `program` is looked up on PATH; tests hand in a stand-in.
  explicit FileChooserPicker(std::string program = "zenity") : program_(std::move(program)) {}
  // Ends a chooser that is still open and waits for its thread.
  ~FileChooserPicker() override;

  PickerPlatform platform() const override { return PickerPlatform::Desktop; }
  bool gallery_permitted() override { return true; }  // a desktop user's files are theirs
  void request_gallery_permission() override {}
  std::string document_folder() override { return {}; }
  bool open(const std::string& target_path) override;
  void collect_replies(ReplyQueue& into) override { inbox_.drain_into(into); }

  // A file dropped on the window: answered as a pick of that file.
  void dropped(const std::string& path);
  bool chooser_open() const { return open_; }
  // The arguments the chooser is started with (after the program's name).
  static std::vector<std::string> chooser_arguments();

 private:
  void wait_for_chooser(pid_t pid, int output);
  void answer(const std::string& path, bool dropped);

  std::string program_;
  ReplyInbox inbox_;
  std::mutex thread_mutex_;
  std::thread waiter_;
  std::atomic<pid_t> child_{0};
  std::atomic<bool> open_{false};
};

}  // namespace resumaro
