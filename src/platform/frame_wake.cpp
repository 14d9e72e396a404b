/*
 * Forwards wake-ups through one atomic, replaceable callback pointer.
 */
#include "platform/frame_wake.h"

#include <atomic>

namespace resumaro {

namespace {
std::atomic<void (*)()> g_waker{nullptr};
}  // namespace

void wake_frame_loop() {
  // Loaded once, so a concurrent reset cannot null it before the call.
  if (void (*waker)() = g_waker.load(std::memory_order_acquire)) waker();
}

void set_frame_loop_waker(void (*waker)()) { g_waker.store(waker, std::memory_order_release); }

}  // namespace resumaro
