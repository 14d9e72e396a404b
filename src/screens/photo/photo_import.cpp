#include "screens/photo/photo_import.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <thread>
#include <utility>

#include "document/page_copy.h"
#include "platform/frame_wake.h"
#include "platform/png_file.h"

namespace resumaro {

std::string staged_photo_path(const std::string& photo_path) { return photo_path + ".new"; }

namespace {

bool write_file(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace

ImportResult run_import(const std::string& source, const std::string& photo_path,
                        int display_side) {
  ImportResult r;
  r.photo_path = photo_path;
  r.staged_path = staged_photo_path(photo_path);
  r.staged_copy_path = staged_photo_path(page_copy_path(photo_path));
  DecodedImage decoded = decode_image_file(source);
  r.error = decoded.error;
  if (!decoded.ok()) return r;
  const Bitmap& photo = decoded.bitmap;
  const int w = photo.width, h = photo.height;
  bool opaque = true;
  for (size_t i = 3; i < photo.rgba.size() && opaque; i += 4) opaque = photo.rgba[i] == 255;
  // The page copy and its display levels are made while the whole photo is written; the levels
  // are decoded from the copy's JPEG, so they are what the slot shows when it is opened again.
  std::string copy;
  std::thread side;
  if (opaque && wants_page_copy(w, h)) {
    side = std::thread([&] {
      const PixelSize size = page_copy_size(w, h);
      copy = encode_page_copy_pixels(reduce_area(photo, size.width, size.height));
      DecodedImage shown = decode_image(copy);
      if (!shown.ok()) {
        copy.clear();
        return;
      }
      r.levels = make_levels(shown.bitmap, display_side);
      r.levels.width = w;
      r.levels.height = h;
    });
  }
  PngOptions options;
  options.drop_alpha = opaque;  // a photo: no alpha channel to store
  r.written = write_png(photo, r.staged_path, options);
  if (side.joinable()) side.join();
  if (!r.written) return r;
  std::error_code size_error;
  const uintmax_t photo_bytes = std::filesystem::file_size(r.staged_path, size_error);
  if (!copy.empty() && !size_error) {
    r.copy_written =
        write_file(r.staged_copy_path, with_page_copy_record(std::move(copy), w, h, photo_bytes));
    if (r.copy_written) return r;
  }
  // No copy: displayed from the photo reduced as the slot's photo is when it is opened again.
  const double scale = whole_picture_within(kPageCopyShortSide, kMaxImageSide)(w, h).scale;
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
  if (std::rename(result.staged_path.c_str(), result.photo_path.c_str()) != 0) {
    discard_import_file(result);
    return false;
  }
  // The copy after the photo, so it is not older than it. One that cannot be put in place is
  // stale beside the new photo anyway, and made again when the slot is next opened.
  const std::string copy_path = page_copy_path(result.photo_path);
  if (!result.copy_written ||
      std::rename(result.staged_copy_path.c_str(), copy_path.c_str()) != 0) {
    if (result.copy_written) std::remove(result.staged_copy_path.c_str());
    std::remove(copy_path.c_str());
  }
  return true;
}

void discard_import_file(const ImportResult& result) {
  if (result.written) std::remove(result.staged_path.c_str());
  if (result.copy_written) std::remove(result.staged_copy_path.c_str());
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
    wake_frame_loop();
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
