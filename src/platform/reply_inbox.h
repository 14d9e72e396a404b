// A locked hand-over of reply records from other threads (a picker's waiting thread, the phone's
// UI thread) to the frame loop, which moves them into its ReplyQueue once per frame.
#pragma once

#include <mutex>
#include <utility>
#include <vector>

#include "platform/frame_wake.h"
#include "platform/reply.h"

namespace resumaro {

class ReplyInbox {
 public:
  void post(ReplyRecord reply) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.push_back(std::move(reply));
    }
    wake_frame_loop();
  }
  // Called on the frame loop: every record posted so far goes to `into`, in posting order.
  void drain_into(ReplyQueue& into) {
    std::vector<ReplyRecord> taken;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      taken.swap(pending_);
    }
    for (ReplyRecord& r : taken) into.post(std::move(r));
  }

 private:
  std::mutex mutex_;
  std::vector<ReplyRecord> pending_;
};

}  // namespace resumaro
