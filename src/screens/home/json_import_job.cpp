/*
 * Runs one import at a time through its stages: Reading alone for a read; Writing, Drawing and
 * Finishing for a write. The worker and the frame loop take turns with the shared members: the
 * frame loop touches what a worker fills only after worker_done() and wait(). A write moves on
 * only while advance() is called every frame. busy_ stays set until take() or take_written() hands
 * the result over, or abandon() gives it up.
 */
#include "screens/home/json_import_job.h"

#include <algorithm>
#include <utility>

#include "platform/file_system.h"
#include "platform/frame_wake.h"
#include "render/page_downscale.h"
#include "render/page_images.h"
#include "render/page_photo.h"
#include "render/photo_placement.h"
#include "screens/photo/crop_state.h"

namespace resumaro {

namespace {

// The page is read back in this many bands, one a frame (the whole takes about 25 ms).
constexpr int kReadBands = 4;

}  // namespace

JsonImportRead read_json_import(const std::string& path) {
  JsonImportRead out;
  out.path = path;
  DiskFileSystem fs;
  // The size limit goes into the read itself, so a file that is too large comes back as a status
  // and not as data.
  FileRead input = fs.read_file(path, kJsonResumeMaxBytes);
  switch (input.status) {
    case FileRead::Status::Ok:
      out.prepared = prepare_json_import(
          input.data, [](CvRecord& cv, double w, double h) { initial_fit(cv, w, h); });
      break;
    case FileRead::Status::Missing:
      out.prepared.error = "The file is not there any more.";
      break;
    case FileRead::Status::TooLarge:
      // The shift turns bytes into whole megabytes: 8388608 would read as 8.
      out.prepared.error = "The file is larger than " +
                           std::to_string(kJsonResumeMaxBytes >> 20) + " MB; a CV takes far less.";
      break;
    case FileRead::Status::Failed:
      out.prepared.error = "The file cannot be read.";
      break;
  }
  return out;
}

// The previous thread must be joined before this: assigning to a std::thread that is still
// joinable ends the program.
void JsonImportJob::run(std::function<void()> work) {
  done_.store(false, std::memory_order_relaxed);
  worker_ = std::thread([this, work = std::move(work)] {
    work();
    // Set after the work and with release order, so that a frame loop that sees it through
    // worker_done() also sees all the work wrote. The wake comes last, so the woken frame finds
    // the flag set.
    done_.store(true, std::memory_order_release);
    wake_frame_loop();
  });
}

bool JsonImportJob::start(const std::string& path) {
  if (busy_) return false;
  // After abandon() busy_ is false though a worker may still run; joining it first keeps it from
  // writing into the members set below.
  wait();
  release_drawing();
  busy_ = true;
  just_started_ = true;
  stage_ = Stage::Reading;
  run([this, path] { result_ = read_json_import(path); });
  return true;
}

std::optional<JsonImportRead> JsonImportJob::take() {
  if (stage_ != Stage::Reading) return std::nullopt;
  // The first call after a start gives nothing even if the worker has ended, so the busy state
  // lasts into a later call.
  if (std::exchange(just_started_, false)) return std::nullopt;
  if (!busy_ || !worker_done()) return std::nullopt;
  wait();
  busy_ = false;
  return std::move(result_);
}

bool JsonImportJob::start_write(const std::string& storage_dir, int slot, int tamplate,
                                int max_image_side, JsonImportRead read) {
  if (busy_) return false;
  wait();
  release_drawing();
  busy_ = true;
  just_started_ = true;
  stage_ = Stage::Writing;
  storage_dir_ = storage_dir;
  tamplate_ = tamplate;
  // A fresh record, so that the thumbnail flag of an earlier write does not carry over.
  written_ = JsonImportWritten{};
  written_.path = read.path;
  written_.slot = slot;
  photo_.reset();
  // The lambda is mutable because it gives `prepared` away at its end; cv_ and photo_ must be
  // filled from it before that.
  run([this, slot, max_image_side, prepared = std::move(read.prepared)]() mutable {
    // The photo is decoded for the page before its bytes go into the slot's photo file.
    cv_ = prepared.cv;
    if (!prepared.photo_png.empty())
      photo_ = page_photo_levels(prepared.photo_png, cv_, tamplate_, max_image_side);
    DiskFileSystem fs;
    SlotStore store(storage_dir_, fs);
    written_.done = write_json_import(store, fs, slot, std::move(prepared), false);
  });
  return true;
}

void JsonImportJob::advance(Graphics& gfx) {
  if (!busy_ || stage_ == Stage::Reading) return;
  if (stage_ == Stage::Writing) {
    if (!worker_done()) return;
    wait();
    // A failed write skips the drawing but still goes through Finishing, so that take_written()
    // delivers its error.
    if (!written_.done.ok()) {
      finish_without_thumbnail();
      return;
    }
    begin_drawing(gfx);
    return;
  }
  if (stage_ == Stage::Drawing) draw_frame(gfx);
}

void JsonImportJob::begin_drawing(Graphics& gfx) {
  // The record's photo stands for the stored file only; the page draws the decoded one.
  cv_.sprite = photo_ ? gfx.image_from_levels(*photo_, "imported photo") : nullptr;
  photo_.reset();
  renderer_.emplace(cv_, tamplate_, page_images_from(gfx, tamplate_));
  // Set before new_page(): on failure finish_without_thumbnail() moves on to Finishing, which a
  // later assignment here would undo.
  stage_ = Stage::Drawing;
  if (!new_page(gfx)) finish_without_thumbnail();
}

// Starts the page from its first layer on a new target, and drops bands already read, since they
// belong to the lost page.
bool JsonImportJob::new_page(Graphics& gfx) {
  page_ = gfx.create_target(int(kPageWidth), int(kPageHeight), true);
  drawn_at_ = gfx.targets_generation();
  next_step_ = 0;
  pixels_.reset();
  return page_ != nullptr;
}

void JsonImportJob::draw_frame(Graphics& gfx) {
  // The system dropped the targets' pixels: the page is drawn again.
  if (drawn_at_ != gfx.targets_generation()) {
    if (!new_page(gfx)) finish_without_thumbnail();
    return;
  }
  const int steps = renderer_->step_count();
  if (next_step_ < steps) {
    gfx.set_target(page_);
    renderer_->draw_step(gfx, next_step_++);
    gfx.set_target(nullptr);
    return;
  }
  const int page_w = int(kPageWidth), page_h = int(kPageHeight);
  // next_step_ counts on past the layers: with 10 layers, 0 to 9 draw and 10 to 13 read bands 0 to
  // 3.
  const int band = next_step_++ - steps;
  if (band == 0) {
    pixels_ = std::make_shared<Bitmap>();
    pixels_->width = page_w;
    pixels_->height = page_h;
    pixels_->rgba.resize(size_t(page_w) * size_t(page_h) * 4);
  }
  // Multiplying before dividing makes the bands meet without gap or overlap: a height of 1001 is
  // cut at 0, 250, 500, 750 and 1001.
  const int top = page_h * band / kReadBands, bottom = page_h * (band + 1) / kReadBands;
  gfx.set_target(page_);
  Bitmap rows = gfx.read_pixels(RectI{0, top, page_w, bottom - top});
  gfx.set_target(nullptr);
  // A band of another size would not fit its place in pixels_, so the thumbnail is given up and
  // the written files stand.
  if (rows.width != page_w || rows.height != bottom - top) {
    finish_without_thumbnail();
    return;
  }
  std::copy(rows.rgba.begin(), rows.rgba.end(),
            pixels_->rgba.begin() + ptrdiff_t(size_t(top) * size_t(page_w) * 4));
  if (band + 1 < kReadBands) return;
  // Reduced, encoded and written off the frame loop.
  std::shared_ptr<Bitmap> page = std::move(pixels_);
  // The page's pixels were moved out just before, as this call would drop them; the worker's
  // lambda now keeps them alive.
  release_drawing();
  stage_ = Stage::Finishing;
  run([this, page] {
    DiskFileSystem fs;
    SlotStore store(storage_dir_, fs);
    AppState state;
    state.CVchoise = written_.slot;
    written_.thumbnail = store.Save_Icon(state, slot_thumbnail_of_page(view_of(*page)));
  });
}

// No worker runs here, so done_ has to read true for take_written() to accept the stage;
// written_.thumbnail stays false.
void JsonImportJob::finish_without_thumbnail() {
  release_drawing();
  stage_ = Stage::Finishing;
  done_.store(true, std::memory_order_release);
}

// For the frame loop only, and never while a worker may be filling cv_, whose sprite is cleared
// here.
void JsonImportJob::release_drawing() {
  renderer_.reset();
  page_.reset();
  pixels_.reset();
  cv_.sprite.reset();
}

std::optional<JsonImportWritten> JsonImportJob::take_written() {
  // Leaves before just_started_ is touched: the flag then belongs to a read, and take() must find
  // it still set.
  if (stage_ == Stage::Reading) return std::nullopt;
  if (std::exchange(just_started_, false)) return std::nullopt;
  if (stage_ != Stage::Finishing || !busy_ || !worker_done()) return std::nullopt;
  wait();
  busy_ = false;
  return std::move(written_);
}

// Does not join, so the leaving screen is not held up. Files being written are still finished, but
// with busy_ false advance() draws nothing, so an import given up in Writing gets no thumbnail.
void JsonImportJob::abandon() {
  busy_ = false;
  just_started_ = false;
  // A worker may still be writing the record; drawing things belong to the frame loop alone.
  if (stage_ == Stage::Drawing) release_drawing();
}

}  // namespace resumaro
