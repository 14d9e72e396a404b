#include "screens/photo/photo_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "platform/png_file.h"

namespace resumaro {

std::string staged_photo_path(const std::string& photo_path) { return photo_path + ".new"; }

ImportResult run_import(const std::string& source, const std::string& photo_path,
                        int display_side) {
  ImportResult r;
  r.photo_path = photo_path;
  r.staged_path = staged_photo_path(photo_path);
  DecodedImage decoded = decode_image_file(source);
  r.error = decoded.error;
  if (!decoded.ok()) return r;
  bool opaque = true;
  for (size_t i = 3; i < decoded.bitmap.rgba.size() && opaque; i += 4)
    opaque = decoded.bitmap.rgba[i] == 255;
  PngOptions options;
  options.drop_alpha = opaque;  // a photo: no alpha channel to store
  r.written = write_png(decoded.bitmap, r.staged_path, options);
  if (!r.written) return r;
  // The display copy is held at the size the app draws photos at; the full picture goes before
  // the smaller copies are made.
  const int w = decoded.bitmap.width, h = decoded.bitmap.height;
  const double scale = whole_picture_within(kDisplayPhotoShortSide, display_side)(w, h).scale;
  // Sized as the slot's photo is when the slot is opened again.
  auto sized = [scale](int v) { return std::max(1, int(std::ceil(v * scale - 1e-6))); };
  Bitmap display =
      scale < 1 ? reduce_area(decoded.bitmap, sized(w), sized(h)) : std::move(decoded.bitmap);
  decoded.bitmap = Bitmap{};
  r.levels = make_levels(display, display_side);
  r.levels.width = w;
  r.levels.height = h;
  return r;
}

bool commit_import_file(const ImportResult& result) {
  if (!result.written) return false;
  if (std::rename(result.staged_path.c_str(), result.photo_path.c_str()) == 0) return true;
  std::remove(result.staged_path.c_str());
  return false;
}

void discard_import_file(const ImportResult& result) {
  if (result.written) std::remove(result.staged_path.c_str());
}

PhotoImporter::~PhotoImporter() {
  wait();
  if (done_) discard_import_file(result_);
}

bool PhotoImporter::start(const std::string& source, const std::string& photo_path,
                          int display_side) {
  if (busy_) return false;
  if (worker_.joinable()) worker_.join();
  busy_ = true;
  done_ = false;
  just_started_ = true;
  worker_ = std::thread([this, source, photo_path, display_side] {
    result_ = run_import(source, photo_path, display_side);
    done_ = true;
  });
  return true;
}

std::optional<ImportResult> PhotoImporter::take() {
  // However fast the job, its result is taken in a later call than the one of its start's frame,
  // so the page shows that it waits for at least one frame and behaves the same on every machine.
  if (std::exchange(just_started_, false)) return std::nullopt;
  if (!busy_ || !done_) return std::nullopt;
  if (worker_.joinable()) worker_.join();
  done_ = false;
  busy_ = false;
  return std::move(result_);
}

void PhotoImporter::wait() {
  if (worker_.joinable()) worker_.join();
}

}  // namespace resumaro
