// The asynchronous reply channel: dialogs, pickers and the share sheet answer later, as key-value
// records delivered by the frame loop to every component of the running screen.
#pragma once

#include <map>
#include <utility>
#include <string>
#include <vector>

namespace resumaro {

struct ReplyRecord {
  std::map<std::string, std::string> values;
  // The value of `key` as text; empty when absent.
  std::string get(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string{} : it->second;
  }
};

// Replies posted during a frame are delivered at the reply step of the next frame.
class ReplyQueue {
 public:
  void post(ReplyRecord reply) { pending_.push_back(std::move(reply)); }
  std::vector<ReplyRecord> take() { return std::exchange(pending_, {}); }
  bool empty() const { return pending_.empty(); }

 private:
  std::vector<ReplyRecord> pending_;
};

}  // namespace resumaro
