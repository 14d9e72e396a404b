// The slow part of a photo import, run off the frame loop: the picked file is read and decoded
// (header checked first, EXIF orientation applied), written whole as PNG beside the slot photo
// file, and, while that is written, reduced to its page copy (document/page_copy.h), from which
// it is displayed. The frame loop takes the result and puts both files in place.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "imaging/image_decode.h"

namespace resumaro {

struct ImportResult {
  DecodeError error = DecodeError::None;
  bool written = false;     // the new photo file is complete at `staged_path`
  std::string staged_path;  // beside the slot photo file; renamed over it to put it in place
  std::string photo_path;
  // The page copy staged beside its file, when the photo has one (see page_copy.h).
  bool copy_written = false;
  std::string staged_copy_path;
  ImageLevels levels;       // the picture for display (full size in levels.width, height)
  bool ok() const { return error == DecodeError::None && written; }
};

class PhotoImporter {
 public:
  PhotoImporter() = default;
  ~PhotoImporter();  // waits for a running job
  PhotoImporter(const PhotoImporter&) = delete;
  PhotoImporter& operator=(const PhotoImporter&) = delete;

  // Starts importing `source` as the future slot photo file `photo_path`, with display copies of
  // at most `display_side` pixels. False while a job is running or its result not taken.
  bool start(const std::string& source, const std::string& photo_path, int display_side);
  // A job runs or its result waits to be taken: the page waits and shows that it is busy.
  bool busy() const { return busy_ || placing_; }
  // The page is putting a taken result in place over a few frames (its picture goes to the
  // device a part a frame): the page still counts as busy meanwhile.
  void set_placing(bool placing) { placing_ = placing; }
  // The finished job's result, once; empty while it runs or when there is none, and at the first
  // call after start() (which the frame loop makes in the frame that started the job).
  std::optional<ImportResult> take();
  // Waits until the running job, if any, has finished (tests and shutdown).
  void wait();

  // The slot whose gallery button opened the picker last (0: none). The picker does not hold
  // the app, so its answer may come when another CV is open: it is for this slot only.
  int picker_slot = 0;

 private:
  std::atomic<bool> busy_{false};
  bool placing_ = false;  // frame loop only
  std::atomic<bool> done_{false};
  bool just_started_ = false;  // frame loop only
  std::thread worker_;
  ImportResult result_;
};

// Where an import stages the new photo file beside `photo_path` before renaming it over it. One
// left by a run that ended between the two is removed at the next start.
std::string staged_photo_path(const std::string& photo_path);

// The work of one job, on the calling thread.
ImportResult run_import(const std::string& source, const std::string& photo_path,
                        int display_side);

// Puts a finished job's file in place over the slot photo file, then its page copy over the
// slot's (an old copy goes when the new photo has none); false (and the staged files removed)
// when the photo cannot be, which leaves the old photo file as it was.
bool commit_import_file(const ImportResult& result);
// Removes a finished job's staged files.
void discard_import_file(const ImportResult& result);

}  // namespace resumaro
