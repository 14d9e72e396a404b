#include "platform/png_writer.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace resumaro {

namespace {

struct Sink {
  std::string data;
};

void write_to_sink(png_structp png, png_bytep bytes, png_size_t size) {
  static_cast<Sink*>(png_get_io_ptr(png))->data.append(reinterpret_cast<char*>(bytes), size);
}
void flush_sink(png_structp) {}

bool encode(const Bitmap& bitmap, const PngOptions& options, Sink& sink) {
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.rgba.size() != size_t(bitmap.width) * size_t(bitmap.height) * 4)
    return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Rows are built before setjmp so no object with a destructor lives across the longjmp.
  std::vector<uint8_t> row(size_t(bitmap.width) * (options.drop_alpha ? 3 : 4));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &sink, write_to_sink, flush_sink);
  png_set_IHDR(png, info, png_uint_32(bitmap.width), png_uint_32(bitmap.height), 8,
               options.drop_alpha ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (options.dpi > 0) {
    auto per_metre = png_uint_32(options.dpi / 0.0254 + 0.5);
    png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  }
  png_set_compression_level(png, options.compression);
  png_set_filter(png, 0, PNG_FILTER_NONE);
  png_write_info(png, info);
  for (int y = 0; y < bitmap.height; ++y) {
    const uint8_t* src = bitmap.at(0, y);
    if (options.drop_alpha) {
      for (int x = 0; x < bitmap.width; ++x) std::memcpy(&row[size_t(x) * 3], src + size_t(x) * 4, 3);
      png_write_row(png, row.data());
    } else {
      png_write_row(png, src);
    }
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string encode_png(const Bitmap& bitmap, const PngOptions& options) {
  Sink sink;
  if (!encode(bitmap, options, sink)) return {};
  return std::move(sink.data);
}

bool write_png(const Bitmap& bitmap, const std::string& path, const PngOptions& options) {
  std::string bytes = encode_png(bitmap, options);
  if (bytes.empty()) return false;
  std::string temp = path + ".tmp";
  FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fflush(f) == 0 && ok;
  ok = ::fsync(fileno(f)) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace resumaro
