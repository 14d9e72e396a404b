// Runs a piece of work on a thread of its own and says whether it ended within a generous bound,
// so a test of something that used to hang or take tens of seconds fails instead of stalling the
// suite. Work that does not end is left running (detached): it must own everything it touches.
#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace resumaro::testing {

template <class Work>
bool ends_within(std::chrono::seconds bound, Work work) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> ended = done->get_future();
  std::thread([done, work = std::move(work)]() mutable {
    work();
    done->set_value();
  }).detach();
  return ended.wait_for(bound) == std::future_status::ready;
}

}  // namespace resumaro::testing
