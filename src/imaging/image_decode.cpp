#include "imaging/image_decode.h"

#include <libexif/exif-data.h>
#include <png.h>
#include <turbojpeg.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "imaging/image_header.h"

namespace resumaro {

namespace {

bool within_limits(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide && w * h <= kMaxImagePixels;
}

DecodedImage failed(DecodeError e) { return DecodedImage{Bitmap{}, e}; }

DecodedImage decode_png(std::string_view bytes) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    return failed(DecodeError::NotAnImage);
  if (!within_limits(image.width, image.height)) {
    png_image_free(&image);
    return failed(DecodeError::TooLarge);
  }
  image.format = PNG_FORMAT_RGBA;
  Bitmap out{int(image.width), int(image.height), {}};
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return failed(DecodeError::Broken);
  }
  png_image_free(&image);
  return DecodedImage{std::move(out), DecodeError::None};
}

DecodedImage decode_jpeg(std::string_view bytes) {
  tjhandle tj = tjInitDecompress();
  if (!tj) return failed(DecodeError::Broken);
  auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj, data, (unsigned long)bytes.size(), &w, &h, &subsamp, &colorspace) !=
      0) {
    tjDestroy(tj);
    return failed(DecodeError::NotAnImage);
  }
  if (!within_limits(w, h)) {
    tjDestroy(tj);
    return failed(DecodeError::TooLarge);
  }
  Bitmap out{w, h, {}};
  out.rgba.resize(size_t(w) * size_t(h) * 4);
  // A warning (premature end of data, a corrupt segment) fails the decode: a half-grey photo is
  // not what the person picked.
  int rc = tjDecompress2(tj, data, (unsigned long)bytes.size(), out.rgba.data(), w, w * 4, h,
                         TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_ACCURATEDCT);
  tjDestroy(tj);
  if (rc != 0) return failed(DecodeError::Broken);
  return DecodedImage{std::move(out), DecodeError::None};
}

}  // namespace

DecodedImage decode_image(std::string_view bytes) {
  std::optional<ImageHeader> header = read_image_header(bytes);
  if (!header) return failed(DecodeError::NotAnImage);
  if (!within_limits(header->width, header->height)) return failed(DecodeError::TooLarge);
  if (header->type == ImageType::Png)
    return png_chunks_fit(bytes) ? decode_png(bytes) : failed(DecodeError::Broken);
  DecodedImage d = decode_jpeg(bytes);
  if (d.ok()) {
    int orientation = exif_orientation(bytes);
    if (orientation != 1) d.bitmap = apply_orientation(d.bitmap, orientation);
  }
  return d;
}

std::optional<std::string> read_picture_file(const std::string& path) {
  // Opened without waiting and refused unless a regular file: a FIFO with no writer would hold
  // the open, and the thread joined behind it, for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      size_t(st.st_size) > kMaxImageFileBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes(size_t(st.st_size), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += size_t(r);
  }
  ::close(fd);
  if (got != bytes.size()) return std::nullopt;
  return bytes;
}

DecodedImage decode_image_file(const std::string& path) {
  std::optional<std::string> bytes = read_picture_file(path);
  return bytes ? decode_image(*bytes) : failed(DecodeError::Unreadable);
}

int exif_orientation(std::string_view jpeg_bytes) {
  ExifData* exif = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(jpeg_bytes.data()),
                                           (unsigned int)std::min<size_t>(jpeg_bytes.size(), 0xFFFFFFFFu));
  if (!exif) return 1;
  int value = 1;
  ExifEntry* entry = exif_data_get_entry(exif, EXIF_TAG_ORIENTATION);
  if (entry && entry->format == EXIF_FORMAT_SHORT && entry->components >= 1 && entry->size >= 2) {
    int v = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    if (v >= 1 && v <= 8) value = v;
  }
  exif_data_unref(exif);
  return value;
}

Bitmap apply_orientation(const Bitmap& src, int orientation) {
  if (orientation < 2 || orientation > 8 || src.width <= 0 || src.height <= 0) return src;
  // Orientations 5-8 swap the axes. For each pixel (x, y) of the result, its source pixel:
  bool swap = orientation >= 5;
  Bitmap out{swap ? src.height : src.width, swap ? src.width : src.height, {}};
  out.rgba.resize(src.rgba.size());
  const int W = out.width, H = out.height;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      int sx = x, sy = y;
      switch (orientation) {
        case 2: sx = W - 1 - x; break;                      // mirrored left-right
        case 3: sx = W - 1 - x; sy = H - 1 - y; break;      // upside down
        case 4: sy = H - 1 - y; break;                      // mirrored top-bottom
        case 5: sx = y; sy = x; break;                      // transposed
        case 6: sx = y; sy = W - 1 - x; break;              // turned a quarter clockwise to view
        case 7: sx = H - 1 - y; sy = W - 1 - x; break;      // transversed
        case 8: sx = H - 1 - y; sy = x; break;              // turned a quarter counter-clockwise
      }
      std::memcpy(out.at(x, y), src.at(sx, sy), 4);
    }
  }
  return out;
}

Bitmap reduce_area(const Bitmap& src, int width, int height) {
  width = std::clamp(width, 1, std::max(1, src.width));
  height = std::clamp(height, 1, std::max(1, src.height));
  if (width == src.width && height == src.height) return src;
  if (width * 2 == src.width && height * 2 == src.height) {
    // Exactly half: each pixel is the mean of a 2 x 2 block (the common case of the levels).
    Bitmap dst{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
    for (int y = 0; y < height; ++y) {
      const uint8_t* a = src.at(0, 2 * y);
      const uint8_t* b = src.at(0, 2 * y + 1);
      uint8_t* out = dst.at(0, y);
      for (int x = 0; x < width * 4; ++x) {
        int i = (x / 4) * 8 + x % 4;
        out[x] = uint8_t((a[i] + a[i + 4] + b[i] + b[i + 4] + 2) / 4);
      }
    }
    return dst;
  }
  // Row by row, so no intermediate as large as the source is needed.
  return reduce_area_of(src, 0, 0, src.width, src.height, width, height);
}

ImageLevels make_levels(const Bitmap& full, int max_side) {
  ImageLevels out;
  out.width = full.width;
  out.height = full.height;
  if (full.width <= 0 || full.height <= 0) return out;
  max_side = std::max(max_side, 1);
  int long_side = std::max(full.width, full.height);
  auto scaled = [&](double f, int v) { return std::max(1, int(std::lround(v * f))); };
  if (long_side <= max_side) {
    out.levels.push_back(full);
  } else {
    double f = double(max_side) / long_side;
    out.levels.push_back(reduce_area(full, scaled(f, full.width), scaled(f, full.height)));
  }
  while (std::optional<Bitmap> next = next_level(out.levels.back()))
    out.levels.push_back(std::move(*next));
  return out;
}

std::optional<Bitmap> next_level(const Bitmap& level) {
  constexpr int kSmallestSide = 256;
  if (std::max(level.width, level.height) / 2 < kSmallestSide) return std::nullopt;
  return reduce_area(level, std::max(1, level.width / 2), std::max(1, level.height / 2));
}

}  // namespace resumaro
