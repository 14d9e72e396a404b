// The photo of a slot being opened, decoded off the frame loop: its page copy in a few tens of
// milliseconds, or, where the slot has none yet, the 12-megapixel photo itself in about half a
// second (the copy is then made from it), far longer than a frame may. Opening a slot reads the
// save file at once and starts the decode; the record then waits for its photo (`photo_pending`),
// which the screens show as busy and which a save keeps as stored. The finished decode is put in
// place by the frame loop, no earlier than the frame after its start, and only while the record
// still waits for that very decode (a new photo, a deleted one or another slot opened since
// makes it go unused).
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "document/cv_record.h"
#include "imaging/image_decode.h"
#include "platform/file_system.h"
#include "platform/graphics_service.h"

namespace resumaro {

class SlotPhotoOpen {
 public:
  // Pixels handed to the device per frame once a decode has finished (a 12-megapixel photo's
  // display levels are about 43 MB).
  static constexpr size_t kUploadBytesPerFrame = size_t(8) << 20;

  SlotPhotoOpen() = default;
  ~SlotPhotoOpen();  // waits for running decodes
  SlotPhotoOpen(const SlotPhotoOpen&) = delete;
  SlotPhotoOpen& operator=(const SlotPhotoOpen&) = delete;

  // Starts decoding the photo file `path` for display (at most `max_side` pixels long, as
  // Graphics::load_image_file holds photos) and marks `cv` as waiting for it.
  void start(CvRecord& cv, const std::string& path, int max_side);
  // Puts a finished decode in place when `cv` still waits for it (once a frame, on the frame
  // loop); true when the record's photo changed. A photo that does not decode leaves the CV
  // without one, as a missing file does. A page copy made by the decode (the photo had none
  // fresh) is then written beside the photo through `files`, in order with the slot's writes.
  bool deliver(CvRecord& cv, Graphics& gfx, FileSystem* files = nullptr);
  // Whether a decode runs or waits to be delivered.
  bool busy() const { return !jobs_.empty(); }
  // Waits until every running decode has finished (tests, benchmarks).
  void wait();

 private:
  struct Job {
    uint64_t ticket = 0;
    std::string path;
    bool just_started = true;  // frame loop only
    std::atomic<bool> done{false};
    ImageLevels levels;  // empty when the file did not decode
    std::string new_page_copy;  // to be stored beside the photo; empty: none
    std::unique_ptr<ImageBuild> build;  // the upload under way
    std::thread worker;
  };
  uint64_t next_ticket_ = 1;
  std::list<Job> jobs_;
};

}  // namespace resumaro
