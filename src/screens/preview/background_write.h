// One PNG written off the frame loop: the picture is handed to a worker thread, which encodes and
// writes it (through a temporary file renamed over the target, so the target is whole or as it
// was); the frame loop asks each frame whether it has ended.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/graphics.h"
#include "platform/png_writer.h"

namespace resumaro {

class BackgroundWrite {
 public:
  BackgroundWrite() = default;
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;
  // A write still running is waited for, so the file is never left half written by us.
  ~BackgroundWrite() { wait(); }

  // Starts writing `picture` to `path`; the picture is freed as soon as it is written. Only one
  // write at a time: false (nothing started) while one runs.
  bool start(Bitmap picture, std::string path, PngOptions options);
  bool running() const { return thread_.joinable(); }
  // Once the write has ended: whether the file was written (then never again until the next
  // start). nullopt while it runs or when none was started.
  std::optional<bool> result();

 private:
  void wait();

  std::thread thread_;
  std::atomic<bool> done_{false};
  bool ok_ = false;  // set by the worker before done_
};

}  // namespace resumaro
