// The slow parts of importing a dropped CV document, run off the frame loop. First the file is
// read (at most kJsonResumeMaxBytes) and checked, photo included, without writing anything; the
// frame loop takes the result and asks. After a yes the slot's files are written and its
// thumbnail made from its own page: the files written and the photo decoded on a worker, the
// page drawn one layer a frame and read back in bands (the graphics belong to the frame loop),
// then reduced and written as the thumbnail on a worker. The screen waits meanwhile.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "document/json_resume_slot.h"
#include "platform/graphics_service.h"
#include "render/page_renderer.h"

namespace resumaro {

struct JsonImportRead {
  std::string path;  // the dropped file
  PreparedJsonImport prepared;  // error set when the file cannot be imported
};

// The work of one read, on the calling thread.
JsonImportRead read_json_import(const std::string& path);

// What writing an answered import did.
struct JsonImportWritten {
  std::string path;      // the dropped file
  int slot = 0;
  SlotJsonImport done;   // the slot's save and photo files
  bool thumbnail = false;  // its thumbnail was written from its page
};

class JsonImportJob {
 public:
  JsonImportJob() = default;
  ~JsonImportJob() { wait(); }
  JsonImportJob(const JsonImportJob&) = delete;
  JsonImportJob& operator=(const JsonImportJob&) = delete;

  // Starts reading a dropped file. False while a job runs or its result is not taken.
  bool start(const std::string& path);
  // A job runs or its result waits: the screen shows that it is busy and takes no input.
  bool busy() const { return busy_; }
  // The slot's files are being written (rather than the file read).
  bool writing() const { return busy_ && stage_ != Stage::Reading; }
  // The finished read, once; never in the call of the frame that started it.
  std::optional<JsonImportRead> take();

  // Starts writing an answered read into `slot` of the storage folder `storage_dir` (as the
  // slot store there does), its thumbnail drawn in template `tamplate` with the photo held in
  // textures of at most `max_image_side`. False while busy.
  bool start_write(const std::string& storage_dir, int slot, int tamplate, int max_image_side,
                   JsonImportRead read);
  // The frame loop's share of the writing, once a frame: at most one page layer or one band of
  // the read-back.
  void advance(Graphics& gfx);
  // The finished write, once; never in the frame that started it.
  std::optional<JsonImportWritten> take_written();

  // Forgets the job, running or not: the screen that waits for it is going. busy() is false from
  // now on; the next start() first lets a worker still running end.
  void abandon();
  void wait() {
    if (worker_.joinable()) worker_.join();
  }

 private:
  enum class Stage { Reading, Writing, Drawing, Finishing };
  void run(std::function<void()> work);
  bool worker_done() const { return done_.load(std::memory_order_acquire); }
  void begin_drawing(Graphics& gfx);
  bool new_page(Graphics& gfx);
  void draw_frame(Graphics& gfx);
  void finish_without_thumbnail();
  void release_drawing();

  std::atomic<bool> busy_{false};
  std::atomic<bool> done_{false};
  bool just_started_ = false;  // frame loop only
  Stage stage_ = Stage::Reading;
  std::thread worker_;
  JsonImportRead result_;

  // The write, then the thumbnail.
  std::string storage_dir_;
  int tamplate_ = 1;
  JsonImportWritten written_;
  CvRecord cv_;           // the imported CV as the page draws it
  std::optional<ImageLevels> photo_;  // its photo, decoded for the page
  std::optional<PageRenderer> renderer_;
  ImagePtr page_;         // the full-size page target
  uint64_t drawn_at_ = 0;  // the graphics' targets generation the page is drawn in
  int next_step_ = 0;      // drawing steps, then read-back bands
  std::shared_ptr<Bitmap> pixels_;
};

}  // namespace resumaro
