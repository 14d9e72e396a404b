/*
 * Turns file writes into numbered jobs and carries them out one at a time on writer_, with mutex_
 * released during the disk work. The calling thread records each path's last job in latest_, where
 * reads look first: they answer from the entry, wait for it to go, or find none and ask the disk.
 * When a job ends, the writer removes the entries still carrying its ticket and wakes waiters
 * through ended_. A write also leaves an outcome in ended_list_, which take_outcomes() hands over
 * once a later frame has begun.
 */
#include "platform/queued_file_system.h"

#include "platform/frame_wake.h"

namespace resumaro {

QueuedFileSystem::QueuedFileSystem(FileSystem& disk) : disk_(disk) {
  // Started in the body, when the queue, mutex and conditions that run() uses already exist.
  writer_ = std::thread([this] { run(); });
}

QueuedFileSystem::~QueuedFileSystem() {
  drain();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex: otherwise the writer could test stop_, miss the notify and sleep on,
    // leaving join() waiting.
    stop_ = true;
  }
  wake_.notify_all();
  writer_.join();
}

void QueuedFileSystem::run() {
  for (;;) {
    std::unique_lock<std::mutex> lock(mutex_);
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and nothing is left to write
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Set under the same lock as the pop, or drain() could see an empty queue and return with this
    // job still unwritten.
    working_ = true;
    lock.unlock();

    if (job.task) {
      job.task(disk_);
      job.task = nullptr;
      lock.lock();
      for (const std::string& path : job.changes) {
        auto latest = latest_.find(path);
        // A newer job may own the entry by now: if ticket 5 ends while ticket 7 of the same path
        // is queued, the entry stays for 7.
        if (latest != latest_.end() && latest->second.ticket == job.ticket) latest_.erase(latest);
      }
      working_ = false;
      lock.unlock();
      ended_.notify_all();
      wake_frame_loop();
      continue;
    }
    // Stays false when make() returns nullopt: nothing is written and the outcome reports a
    // failure.
    bool ok = false;
    if (job.data) {
      ok = disk_.write_atomic(job.path, *job.data);
    } else if (std::optional<std::string> made = job.make()) {
      ok = disk_.write_atomic(job.path, *made);
    }
    job.make = nullptr;  // what it holds (a picture) goes now, not with the next job

    lock.lock();
    auto latest = latest_.find(job.path);
    if (latest != latest_.end() && latest->second.ticket == job.ticket) latest_.erase(latest);
    ended_list_.push_back({job.frame, job.ticket, {job.path, ok, false}});
    working_ = false;
    lock.unlock();
    ended_.notify_all();
    wake_frame_loop();  // the outcome is for the next frame to take
  }
}

bool QueuedFileSystem::queue(Job job) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Numbered under the lock that also covers the push, so ticket order is queue order.
  job.ticket = next_ticket_++;
  job.frame = frame_;
  latest_[job.path] = {job.ticket, job.data};
  // Unlike latest_, this stays after the write has ended, for take_outcomes() to compare with.
  newest_[job.path] = job.ticket;
  ++unreported_[job.path];
  queue_.push_back(std::move(job));
  wake_.notify_one();
  return true;
}

void QueuedFileSystem::run_in_order(std::vector<std::string> changes,
                                    std::function<void(FileSystem& disk)> task) {
  std::lock_guard<std::mutex> lock(mutex_);
  // newest_ and unreported_ are left alone, so a task neither supersedes a write nor makes
  // write_pending() true.
  Job job{next_ticket_++, frame_, {}, nullptr, {}, std::move(task), std::move(changes)};
  for (const std::string& path : job.changes) latest_[path] = {job.ticket, nullptr, true};
  queue_.push_back(std::move(job));
  wake_.notify_one();
}

bool QueuedFileSystem::write_atomic(const std::string& path, std::string_view data) {
  return queue({0, 0, path, std::make_shared<const std::string>(data), {}, {}, {}});
}

bool QueuedFileSystem::write_atomic_made(const std::string& path,
                                         std::function<std::optional<std::string>()> make) {
  return queue({0, 0, path, nullptr, std::move(make), {}, {}});
}

void QueuedFileSystem::wait_for_path(std::unique_lock<std::mutex>& lock, const std::string& path) {
  ended_.wait(lock, [&] { return !latest_.contains(path); });
}

bool QueuedFileSystem::exists(const std::string& path) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    auto latest = latest_.find(path);
    if (latest != latest_.end() && !latest->second.task) return true;
    if (latest != latest_.end()) wait_for_path(lock, path);
  }
  return disk_.exists(path);
}

FileRead QueuedFileSystem::read_file(const std::string& path, size_t max_bytes) {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    auto latest = latest_.find(path);
    if (latest != latest_.end() && !latest->second.data) {
      wait_for_path(lock, path);  // its bytes are being made (or changed): read them once written
    } else if (latest != latest_.end()) {
      const std::string& data = *latest->second.data;
      if (data.size() > max_bytes) return {FileRead::Status::TooLarge, {}};
      return {FileRead::Status::Ok, data};
    }
  }
  // No write of this path is queued, and only this thread queues them: the disk is current.
  return disk_.read_file(path, max_bytes);
}

bool QueuedFileSystem::remove(const std::string& path) {
  drain();
  return disk_.remove(path);
}

bool QueuedFileSystem::copy(const std::string& from, const std::string& to) {
  drain();
  return disk_.copy(from, to);
}

bool QueuedFileSystem::rename(const std::string& from, const std::string& to) {
  drain();
  return disk_.rename(from, to);
}

bool QueuedFileSystem::write_pending(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  // The count falls when the outcome is taken, not when the write ends, so this can be true with
  // the bytes already on disk.
  auto it = unreported_.find(path);
  return it != unreported_.end() && it->second > 0;
}

std::vector<WriteOutcome> QueuedFileSystem::take_outcomes() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WriteOutcome> out;
  std::vector<Ended> kept;
  for (Ended& e : ended_list_) {
    // Not in the frame that queued it: a write reports a frame later however fast the disk is.
    if (e.frame >= frame_) {
      // Queued in frame 7, an outcome is kept throughout frame 7 and handed over from frame 8 on.
      kept.push_back(std::move(e));
      continue;
    }
    // With tickets 3 and 5 for one path, 3 is superseded (5 > 3) and 5 is not.
    e.outcome.superseded = newest_[e.outcome.path] > e.ticket;
    if (--unreported_[e.outcome.path] <= 0) unreported_.erase(e.outcome.path);
    out.push_back(std::move(e.outcome));
  }
  ended_list_ = std::move(kept);
  return out;
}

void QueuedFileSystem::drain() {
  std::unique_lock<std::mutex> lock(mutex_);
  ended_.wait(lock, [this] { return queue_.empty() && !working_; });
}

}  // namespace resumaro
