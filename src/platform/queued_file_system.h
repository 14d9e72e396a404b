// A FileSystem whose file writes happen on one background thread, in the order they were asked
// for, so the frame loop never waits for a write, an fsync or a rename.
//
// Guarantees, on top of those of the FileSystem it wraps:
//  - write_atomic() and write_atomic_made() only queue the write and return true; the writer
//    thread then carries it out through the wrapped FileSystem (so the target is replaced whole
//    or keeps its old content). Its outcome comes back through take_outcomes();
//  - reads see queued writes: exists() is true for a path with a queued write, and read_file()
//    gives the bytes queued last for it. A write whose bytes are made on the writer
//    (write_atomic_made) is waited for before its path is read;
//  - copy(), rename() and remove() first wait until every queued write has ended, then run on
//    the calling thread: they never overtake a queued write;
//  - run_in_order() queues a task like a write: the writer runs it with the wrapped FileSystem
//    between the writes queued before and after it. exists() and read_file() of the files it
//    names wait for it; it reports no outcome here (it hands back its own);
//  - the destructor (and drain()) carries out every queued write before it returns: nothing
//    queued is lost when the app ends.
// Calls other than from the writer are meant for one thread (the frame loop).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace resumaro {

// How a queued write ended.
struct WriteOutcome {
  std::string path;
  bool ok = false;
  // A later write of the same path was queued after this one: that one holds the newer bytes
  // and reports for itself.
  bool superseded = false;
};

class QueuedFileSystem final : public FileSystem {
 public:
  explicit QueuedFileSystem(FileSystem& disk);
  ~QueuedFileSystem() override;
  QueuedFileSystem(const QueuedFileSystem&) = delete;
  QueuedFileSystem& operator=(const QueuedFileSystem&) = delete;

  bool exists(const std::string& path) override;
  bool remove(const std::string& path) override;
  FileRead read_file(const std::string& path, size_t max_bytes) override;
  bool write_atomic(const std::string& path, std::string_view data) override;
  bool write_atomic_made(const std::string& path,
                         std::function<std::optional<std::string>()> make) override;
  bool copy(const std::string& from, const std::string& to) override;
  bool rename(const std::string& from, const std::string& to) override;
  bool write_pending(const std::string& path) override;
  void wait_for_writes() override { drain(); }
  void run_in_order(std::vector<std::string> changes,
                    std::function<void(FileSystem& disk)> task) override;

  // The number of the frame now running: a write queued in it reports no earlier than the next.
  void begin_frame(uint64_t frame) { frame_ = frame; }
  // Outcomes of the writes that ended and were queued before the current frame, in order.
  std::vector<WriteOutcome> take_outcomes();
  // Waits until every queued write has ended.
  void drain();

 private:
  struct Job {
    uint64_t ticket;
    uint64_t frame;
    std::string path;
    std::shared_ptr<const std::string> data;                // known bytes, or
    std::function<std::optional<std::string>()> make;       // bytes made on the writer, or
    std::function<void(FileSystem&)> task;                  // a task (path unused)
    std::vector<std::string> changes;                       // the files the task may change
  };
  struct Ended {
    uint64_t frame;
    uint64_t ticket;
    WriteOutcome outcome;
  };
  bool queue(Job job);
  void run();
  void wait_for_path(std::unique_lock<std::mutex>& lock, const std::string& path);

  FileSystem& disk_;
  uint64_t frame_ = 0;
  uint64_t next_ticket_ = 1;
  std::mutex mutex_;
  std::condition_variable wake_, ended_;
  std::deque<Job> queue_;
  bool working_ = false;  // the writer is carrying out a job taken off the queue
  bool stop_ = false;
  // Per path: the last queued write's (or task's) ticket and bytes (null when made on the
  // writer or changed by a task), until it has ended.
  struct Latest {
    uint64_t ticket;
    std::shared_ptr<const std::string> data;
    bool task = false;  // whether the file will be there is known once the task has run
  };
  std::map<std::string, Latest> latest_;
  std::map<std::string, uint64_t> newest_;  // per path: the ticket of its last queued write
  // Per path: writes queued whose outcome was not taken yet.
  std::map<std::string, int> unreported_;
  std::vector<Ended> ended_list_;
  std::thread writer_;
};

}  // namespace resumaro
