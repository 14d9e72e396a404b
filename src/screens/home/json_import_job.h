// The slow part of importing a dropped CV document, run off the frame loop: the file is read
// (at most kJsonResumeMaxBytes) and checked, photo included, without writing anything. The frame
// loop takes the result, asks, and writes the slot.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "document/json_resume_slot.h"

namespace resumaro {

struct JsonImportRead {
  std::string path;  // the dropped file
  PreparedJsonImport prepared;  // error set when the file cannot be imported
};

// The work of one job, on the calling thread.
JsonImportRead read_json_import(const std::string& path);

class JsonImportJob {
 public:
  JsonImportJob() = default;
  ~JsonImportJob() { wait(); }
  JsonImportJob(const JsonImportJob&) = delete;
  JsonImportJob& operator=(const JsonImportJob&) = delete;

  // False while a job runs or its result is not taken.
  bool start(const std::string& path);
  // A job runs or its result waits: the screen shows that it is busy and takes no input.
  bool busy() const { return busy_; }
  // The finished job's result, once; never in the call of the frame that started it.
  std::optional<JsonImportRead> take();
  // Forgets the job, running or not: the screen that waits for it is going. busy() is false from
  // now on; the next start() first lets a job still running end.
  void abandon() {
    busy_ = false;
    just_started_ = false;
  }
  void wait() {
    if (worker_.joinable()) worker_.join();
  }

 private:
  std::atomic<bool> busy_{false};
  std::atomic<bool> done_{false};
  bool just_started_ = false;  // frame loop only
  std::thread worker_;
  JsonImportRead result_;
};

}  // namespace resumaro
