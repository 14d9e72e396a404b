/*
 * Moves a CV between a save slot and JSON Resume text. Export has the store read the slot while a
 * callback keeps the photo file's bytes, then writes the document, and tries reduced copies of the
 * photo if it comes back without one. Import has two steps: prepare_json_import parses the text
 * and settles the photo as PNG bytes without touching the store, and write_json_import puts that
 * result into the slot. Failures return one line in `error`, so check ok() before using the rest.
 */
#include "document/json_resume_slot.h"

#include <optional>

#include "document/photo_shrink.h"
#include "imaging/image_decode.h"
#include "imaging/image_header.h"
#include "imaging/png_writer.h"

namespace resumaro {
namespace {

std::string slot_name(int slot) { return "slot " + std::to_string(slot); }

}  // namespace

SlotJsonExport export_slot_json(SlotStore& store, FileSystem& fs, int slot) {
  SlotJsonExport out;
  if (!is_slot(slot)) {
    out.error = "slot " + std::to_string(slot) + " is outside 1-4";
    return out;
  }
  if (!store.has_save(slot)) {
    out.error = slot_name(slot) + " holds no CV (no " + store.save_path(slot) + ")";
    return out;
  }
  std::string photo;
  // Runs during store.Read and leaves the file's bytes in `photo` for embedding. Only the header
  // is parsed, since the sprite made here holds just a size; the bytes are moved out after that
  // parse, which still needs them.
  auto load_photo = [&](const std::string& path) -> ImagePtr {
    std::optional<std::string> bytes = fs.read(path, kMaxImageFileBytes);
    if (!bytes) return nullptr;
    std::optional<ImageHeader> header = read_image_header(*bytes);
    if (!header) return nullptr;
    photo = std::move(*bytes);
    return std::make_shared<SizeOnlyImage>(header->width, header->height, path);
  };
  CvRecord cv;
  AppState state;
  state.CVchoise = slot;
  if (store.Read(cv, state, load_photo) != OpenResult::Status::Opened) {
    out.error = "cannot read the save file " + store.save_path(slot);
    return out;
  }
  JsonResumeWrite written = write_json_resume(cv, cv.sprite ? std::string_view(photo) : "");
  if (written.photo_left_out) {
    // The stored photo is too large to travel: a smaller copy goes instead, its crop moved with it.
    DecodedImage decoded = decode_image(photo);
    photo = std::string();
    std::optional<JsonResumeWrite> smaller;
    std::optional<ShrunkPhoto> shrunk;
    // Each attempt writes the whole document, because the text around the picture counts towards
    // the cap too. The check before it spares hopeless ones: 786,432 picture bytes become exactly
    // 1,048,576 characters and go on, one byte more becomes 1,048,580 and is turned down at once.
    if (decoded.ok())
      shrunk = shrink_photo(decoded.bitmap, cv, [&](const CvRecord& moved, std::string_view bytes) {
        // Base64 takes four bytes for three: a picture larger than the cap that way never fits.
        if ((bytes.size() + 2) / 3 * 4 > kJsonResumeMaxBytes) return false;
        JsonResumeWrite attempt = write_json_resume(moved, bytes);
        if (attempt.photo_left_out) return false;
        smaller = std::move(attempt);
        return true;
      });
    // Otherwise `written` stays the first document, complete but without its photo, and its
    // photo_left_out is what the caller gets.
    if (shrunk && smaller) {
      written = std::move(*smaller);
      out.photo_reduced = true;
      out.photo_width = shrunk->width;
      out.photo_height = shrunk->height;
      out.photo_quality = shrunk->quality;
    }
  }
  out.text = std::move(written.text);
  out.photo_left_out = written.photo_left_out;
  return out;
}

PreparedJsonImport prepare_json_import(std::string_view text, const PhotoFit& fit) {
  PreparedJsonImport out;
  JsonResumeRead read = read_json_resume(text);
  if (!read.ok()) {
    out.error = read.error;
    return out;
  }
  if (!read.photo.empty()) {
    DecodedImage decoded = decode_image(read.photo);
    std::optional<ImageHeader> header = read_image_header(read.photo);
    bool claims_png = read.photo_type == "image/png";
    // Decoding alone is not enough: a JPEG labelled image/png is refused, and so is a PNG labelled
    // image/jpeg.
    if (!decoded.ok() || !header || (header->type == ImageType::Png) != claims_png) {
      out.error = "basics.image: not a " + std::string(claims_png ? "PNG" : "JPEG") +
                  " picture that can be read";
      return out;
    }
    if (header->type == ImageType::Png) {
      out.photo_png = std::move(read.photo);  // a good PNG is kept byte for byte
    } else {
      bool opaque = true;
      // Looks at the alpha byte of each pixel and stops at the first that is not 255; the alpha
      // channel is dropped only when none is found.
      for (size_t i = 3; i < decoded.bitmap.rgba.size() && opaque; i += 4)
        opaque = decoded.bitmap.rgba[i] == 255;
      PngOptions options;
      options.drop_alpha = opaque;
      out.photo_png = encode_png(decoded.bitmap, options);
      // Must be an error here: an empty photo_png means "no photo" to the write step, which would
      // then store the CV without its picture.
      if (out.photo_png.empty()) {
        out.error = "basics.image: the picture cannot be stored as PNG";
        return out;
      }
    }
    read.cv.sprite =
        std::make_shared<SizeOnlyImage>(decoded.bitmap.width, decoded.bitmap.height, "imported");
    // A crop state from the document wins. The fit runs after the sprite is set, and an empty
    // `fit` is skipped, as calling it would throw.
    if (!read.crop_state_given && fit)
      fit(read.cv, decoded.bitmap.width, decoded.bitmap.height);
  }
  out.cv = std::move(read.cv);
  out.left_out = std::move(read.left_out);
  return out;
}

SlotJsonImport write_json_import(SlotStore& store, FileSystem&, int slot,
                                 PreparedJsonImport prepared, bool replace) {
  SlotJsonImport out;
  if (!is_slot(slot)) {
    out.error = "slot " + std::to_string(slot) + " is outside 1-4";
    return out;
  }
  if (!prepared.ok()) {
    out.error = prepared.error;
    return out;
  }
  if (store.has_save(slot) && !replace) {
    out.status = SlotJsonImport::Status::Occupied;
    out.error = slot_name(slot) + " already holds a CV";
    return out;
  }
  // Both files as one change: a process ended midway leaves the old CV with its old photo or
  // the new one with its own, completed at the next start.
  if (!store.write_slot_cv(slot, prepared.cv, prepared.photo_png)) {
    out.status = SlotJsonImport::Status::WriteFailed;
    out.error = "cannot write the CV into " + store.save_path(slot);
    return out;
  }
  out.status = SlotJsonImport::Status::Imported;
  out.left_out = std::move(prepared.left_out);
  out.name = prepared.cv.P_Name;
  return out;
}

SlotJsonImport import_slot_json(SlotStore& store, FileSystem& fs, int slot, std::string_view text,
                                bool replace, const PhotoFit& fit) {
  return write_json_import(store, fs, slot, prepare_json_import(text, fit), replace);
}

}  // namespace resumaro
