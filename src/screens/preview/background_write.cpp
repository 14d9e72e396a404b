#include "screens/preview/background_write.h"

namespace resumaro {

bool BackgroundWrite::start(Bitmap picture, std::string path, PngOptions options) {
  if (running()) return false;
  done_.store(false, std::memory_order_relaxed);
  ok_ = false;
  thread_ = std::thread([this, picture = std::move(picture), path = std::move(path), options]() mutable {
    bool ok = write_png(picture, path, options);
    picture = Bitmap{};
    ok_ = ok;
    done_.store(true, std::memory_order_release);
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
