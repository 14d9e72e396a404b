// The export's work off the frame loop: one job at a time (encoding and writing the page's files,
// drawing its photo into the PDF) runs on a worker thread; the frame loop asks each frame whether
// it has ended.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace resumaro {

class BackgroundWrite {
 public:
  BackgroundWrite() = default;
  BackgroundWrite(const BackgroundWrite&) = delete;
  BackgroundWrite& operator=(const BackgroundWrite&) = delete;
  // A job still running is waited for, so a file is never left half written by us.
  ~BackgroundWrite() { wait(); }

  // Starts `job` on the worker; what it captures is freed there once it has run. Only one job at
  // a time: false (nothing started) while one runs.
  bool start(std::function<bool()> job);
  bool running() const { return thread_.joinable(); }
  // Once the job has ended: what it returned (then never again until the next start). nullopt
  // while it runs or when none was started.
  std::optional<bool> result();

 private:
  void wait();

  std::thread thread_;
  std::atomic<bool> done_{false};
  bool ok_ = false;  // set by the worker before done_
};

}  // namespace resumaro
