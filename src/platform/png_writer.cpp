/*
 * Turns RGBA rows into PNG bytes with libpng, collected in a memory sink and then returned or
 * written to disk. Bitmaps are checked for size and wrapped as a row source, so they and
 * row-by-row pictures share one encoding loop. A failure can leave part of a PNG in the sink, so
 * callers use its data only after encode() returns true.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

#include "platform/file_system.h"

namespace resumaro {

namespace {

struct Sink {
  std::string data;
};

void write_to_sink(png_structp png, png_bytep bytes, png_size_t size) {
  static_cast<Sink*>(png_get_io_ptr(png))->data.append(reinterpret_cast<char*>(bytes), size);
}
void flush_sink(png_structp) {}

bool encode(int width, int height, const PngRowSource& rows, const PngOptions& options,
            Sink& sink) {
  if (width <= 0 || height <= 0) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Rows are built before setjmp so no object with a destructor lives across the longjmp.
  std::vector<uint8_t> row(size_t(width) * (options.drop_alpha ? 3 : 4));
  // libpng errors in the calls below jump back here, where both structs are freed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, write_to_sink, flush_sink);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               options.drop_alpha ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (options.dpi > 0) {
    // pHYs counts whole pixels per metre: 300 dpi / 0.0254 is 11811.02, stored as 11811.
    auto per_metre = png_uint_32(options.dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  }
  png_set_compression_level(png, options.compression);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rows(y);
    // png_error() does not return; it jumps to the setjmp branch above, so a null row fails the
    // whole encode.
    if (!src) png_error(png, "no row");
    if (options.drop_alpha) {
      // Packs four-byte pixels into three: pixel 1 moves from bytes 4-6 to bytes 3-5.
      for (int x = 0; x < width; ++x) std::memcpy(&row[size_t(x) * 3], src + size_t(x) * 4, 3);
      png_write_row(png, row.data());
    } else {
      png_write_row(png, src);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// Rows are read through bare pointers, so the buffer must match the size exactly: 2 x 3 pixels
// need 24 bytes.
bool bitmap_is_whole(const Bitmap& bitmap) {
  return bitmap.width > 0 && bitmap.height > 0 &&
         bitmap.rgba.size() == size_t(bitmap.width) * size_t(bitmap.height) * 4;
}

// The source holds a reference, so `bitmap` must outlive it.
PngRowSource rows_of(const Bitmap& bitmap) {
  return [&bitmap](int y) { return bitmap.at(0, y); };
}

}  // namespace

std::string encode_png(const Bitmap& bitmap, const PngOptions& options) {
  Sink sink;
  if (!bitmap_is_whole(bitmap) ||
      !encode(bitmap.width, bitmap.height, rows_of(bitmap), options, sink))
    return {};
  return std::move(sink.data);
}

bool write_png(const Bitmap& bitmap, const std::string& path, const PngOptions& options) {
  if (!bitmap_is_whole(bitmap)) return false;
  return write_png_rows(bitmap.width, bitmap.height, rows_of(bitmap), path, options);
}

bool write_png_rows(int width, int height, const PngRowSource& row, const std::string& path,
                    const PngOptions& options) {
  Sink sink;
  if (!encode(width, height, row, options, sink)) return false;
  // A temporary file of its own, synced and renamed over the target.
  DiskFileSystem disk;
  return disk.write_atomic(path, sink.data);
}

}  // namespace resumaro
