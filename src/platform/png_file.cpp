/*
 * Encodes a picture whole in memory, then hands the bytes to an atomic disk write, so nothing
 * touches the disk until encoding has ended.
 */
#include "platform/png_file.h"

#include "platform/file_system.h"

namespace resumaro {

namespace {

bool write_file(const std::string& bytes, const std::string& path) {
  // Empty bytes mean there is no picture; stopping here keeps an existing file from being replaced
  // by an empty one.
  if (bytes.empty()) return false;
  // A temporary file of its own, synced and renamed over the target.
  DiskFileSystem disk;
  return disk.write_atomic(path, bytes);
}

}  // namespace

bool write_png(const Bitmap& bitmap, const std::string& path, const PngOptions& options) {
  return write_file(encode_png(bitmap, options), path);
}

bool write_png(const RgbaView& pixels, const std::string& path, const PngOptions& options) {
  return write_file(encode_png(pixels, options), path);
}

bool write_png_rows(int width, int height, const PngRowSource& row, const std::string& path,
                    const PngOptions& options) {
  return write_file(encode_png_rows(width, height, row, options), path);
}

}  // namespace resumaro
