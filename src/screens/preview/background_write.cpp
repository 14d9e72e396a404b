#include "screens/preview/background_write.h"

#include "platform/frame_wake.h"

namespace resumaro {

bool BackgroundWrite::start(std::function<bool()> job) {
  if (running()) return false;
  done_.store(false, std::memory_order_relaxed);
  ok_ = false;
  thread_ = std::thread([this, job = std::move(job)]() mutable {
    bool ok = job();
    job = nullptr;  // what it held (pictures, the PDF page) goes here, not on the frame loop
    ok_ = ok;
    done_.store(true, std::memory_order_release);
    wake_frame_loop();
  });
  return true;
}

std::optional<bool> BackgroundWrite::result() {
  if (!running() || !done_.load(std::memory_order_acquire)) return std::nullopt;
  thread_.join();
  return ok_;
}

void BackgroundWrite::wait() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace resumaro
