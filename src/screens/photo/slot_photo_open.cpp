#include "screens/photo/slot_photo_open.h"

#include <utility>

#include "document/crop_fit.h"
#include "document/page_copy.h"
#include "platform/frame_wake.h"
#include "render/page_photo.h"

namespace resumaro {

SlotPhotoOpen::~SlotPhotoOpen() { wait(); }

void SlotPhotoOpen::start(CvRecord& cv, const std::string& path, int max_side) {
  Job& job = jobs_.emplace_back();
  job.ticket = next_ticket_++;
  job.path = path;
  cv.photo_pending = job.ticket;
  job.worker = std::thread([&job, path, max_side] {
    SlotPhoto photo = read_slot_photo(path, max_side, true);
    job.levels = std::move(photo.levels);
    job.new_page_copy = std::move(photo.new_page_copy);
    job.done.store(true, std::memory_order_release);
    wake_frame_loop();
  });
}

bool SlotPhotoOpen::deliver(CvRecord& cv, Graphics& gfx, FileSystem* files) {
  bool changed = false;
  for (auto it = jobs_.begin(); it != jobs_.end();) {
    Job& job = *it;
    // However fast the decode, the frame that started it does not see it end: the busy state
    // lasts at least a frame on every machine.
    if (std::exchange(job.just_started, false) || !job.done.load(std::memory_order_acquire)) {
      ++it;
      continue;
    }
    if (job.worker.joinable()) job.worker.join();
    if (cv.photo_pending != job.ticket) {  // not wanted any more
      it = jobs_.erase(it);
      continue;
    }
    if (job.levels.levels.empty() && !job.build) {
      cv.sprite = nullptr;  // it did not decode: no photo
    } else {
      // The pictures go to the device over a few frames, a part of them each.
      if (!job.build && files && !job.new_page_copy.empty())
        files->write_atomic(page_copy_path(job.path), std::exchange(job.new_page_copy, {}));
      if (!job.build) job.build = gfx.build_image_from_levels(std::move(job.levels), job.path);
      if (!job.build->step(kUploadBytesPerFrame)) {
        ++it;
        continue;
      }
      cv.sprite = job.build->image();
      // A crop state from the file that the editor could not have made becomes the fit.
      make_crop_sound(cv, job.build->image()->width(), job.build->image()->height());
    }
    cv.photo_pending = 0;
    changed = true;
    it = jobs_.erase(it);
  }
  return changed;
}

void SlotPhotoOpen::wait() {
  for (Job& job : jobs_)
    if (job.worker.joinable()) job.worker.join();
}

}  // namespace resumaro
