/*
 * Turns the bytes of a PNG or JPEG into an upright RGBA bitmap and shrinks bitmaps for display.
 * decode_image reads the size from the header and refuses it if out of bounds, then picks the
 * decoder by the type found in the bytes; a JPEG's pixels are finally moved as its EXIF
 * orientation says. Failures travel as a DecodeError beside an empty bitmap. make_levels builds
 * its chain through reduce_area and next_level, each level made from the one before it.
 */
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
#include <thread>

#include "base/cores.h"
#include "imaging/image_header.h"

namespace resumaro {

namespace {

// The sides are tested before the product, so w * h is at most 100,000,000 when it is computed.
// Both tests matter: 8000 x 6000 passes on its sides but is refused for its 48,000,000 pixels.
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
  // Checked again on the size libpng itself read, since that size decides the allocation below.
  if (!within_limits(image.width, image.height)) {
    png_image_free(&image);
    return failed(DecodeError::TooLarge);
  }
  // Set between the two libpng calls, this makes the second convert palette, grey or 16-bit pixels
  // to four 8-bit channels, which the buffer size counts on.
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
  // Released before rc is looked at, so success and failure both free the handle.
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
  // Only a JPEG gets here. Turning it needs the source and the result at once, so orientation 1
  // skips the copy.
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
  // The open descriptor is examined, not the path, so the file checked is the one read even if the
  // path is replaced meanwhile.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 ||
      size_t(st.st_size) > kMaxImageFileBytes) {
    ::close(fd);
    return std::nullopt;
  }
  std::string bytes(size_t(st.st_size), '\0');
  size_t got = 0;
  // read may deliver less than asked, so it continues from `got`; an interrupted call is retried,
  // while end of file or an error stops the loop.
  while (got < bytes.size()) {
    ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += size_t(r);
  }
  ::close(fd);
  // A file that shrank after fstat comes up short and is refused, rather than passed on with a
  // tail of zeros.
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
    // The value is stored in the file's own byte order: the bytes 00 06 are 6 big-endian but 1536
    // little-endian, which the range test would turn into 1.
    int v = exif_get_short(entry->data, exif_data_get_byte_order(exif));
    if (v >= 1 && v <= 8) value = v;
  }
  exif_data_unref(exif);
  return value;
}

Bitmap apply_orientation(const Bitmap& src, int orientation) {
  if (orientation < 2 || orientation > 8 || src.width <= 0 || src.height <= 0) return src;
  // Orientations 5-8 swap the axes.
  bool swap = orientation >= 5;
  Bitmap out{swap ? src.height : src.width, swap ? src.width : src.height, {}};
  out.rgba.resize(src.rgba.size());
  const int W = out.width, H = out.height;
  // The source pixel of result pixel (x, y) is (x0 + x * xx + y * xy, y0 + x * yx + y * yy).
  int x0 = 0, y0 = 0, xx = 1, xy = 0, yx = 0, yy = 1;
  // W and H are the result's sides, so for 5-8 the source is H wide and W high. Example: a 3 x 2
  // source with orientation 6 gives W = 2, H = 3; result (0, 0) reads source (0, 1), the bottom
  // left, and result (1, 2) reads (2, 0), the top right.
  switch (orientation) {
    case 2: x0 = W - 1, xx = -1; break;                          // mirrored left-right
    case 3: x0 = W - 1, xx = -1, y0 = H - 1, yy = -1; break;     // upside down
    case 4: y0 = H - 1, yy = -1; break;                          // mirrored top-bottom
    case 5: xx = 0, xy = 1, yx = 1, yy = 0; break;               // transposed
    case 6: xx = 0, xy = 1, y0 = W - 1, yx = -1, yy = 0; break;  // turned a quarter clockwise
    case 7: x0 = H - 1, xx = 0, xy = -1, y0 = W - 1, yx = -1, yy = 0; break;  // transversed
    case 8: x0 = H - 1, xx = 0, xy = -1, yx = 1, yy = 0; break;  // a quarter counter-clockwise
  }
  const uint8_t* from = src.rgba.data();
  uint8_t* to = out.rgba.data();
  const size_t src_pitch = size_t(src.width) * 4;
  // In square tiles, so that a turn reads the source's rows a tile at a time (a 12-megapixel
  // photo turned pixel by pixel along whole rows misses the cache at every pixel), and in bands
  // of rows on several threads.
  constexpr int kTile = 64;
  // Writes only result rows top to bottom - 1 and just reads the source, so bands that do not
  // overlap need no lock.
  auto rows = [&](int top, int bottom) {
    for (int ty = top; ty < bottom; ty += kTile)
      for (int tx = 0; tx < W; tx += kTile) {
        const int y_end = std::min(ty + kTile, bottom), x_end = std::min(tx + kTile, W);
        for (int y = ty; y < y_end; ++y) {
          uint8_t* d = to + (size_t(y) * W + tx) * 4;
          for (int x = tx; x < x_end; ++x, d += 4) {
            const int sx = x0 + x * xx + y * xy, sy = y0 + x * yx + y * yy;
            std::memcpy(d, from + size_t(sy) * src_pitch + size_t(sx) * 4, 4);
          }
        }
      }
  };
  // One band per 256 result rows, at most 8 or the usable cores: 511 rows stay on the calling
  // thread, 512 may use two.
  const int bands = std::clamp(std::min(usable_cores(), 8), 1, std::max(1, H / (4 * kTile)));
  if (bands == 1) {
    rows(0, H);
    return out;
  }
  std::vector<std::thread> workers;
  // Rounded up so that the bands cover every row: 1000 rows in 3 bands give 334, 334 and 332.
  const int band_rows = (H + bands - 1) / bands;
  for (int b = 1; b < bands; ++b) {
    const int top = std::min(H, b * band_rows), bottom = std::min(H, top + band_rows);
    if (top < bottom) workers.emplace_back(rows, top, bottom);
  }
  rows(0, std::min(H, band_rows));
  // The workers use this function's locals by reference, so they must end before it returns.
  for (std::thread& w : workers) w.join();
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
        // x counts bytes, not pixels: x = 5 is channel 1 of pixel 1, so i = 9 and bytes 9 and 13
        // of both rows are averaged. The 2 added rounds to nearest: a sum of 43 gives 11, not 10.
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
    // 4000 x 3000 with max_side 1600 gives f = 0.4 and a first level of 1600 x 1200; 800 x 600 and
    // 400 x 300 follow, and the chain stops there because 200 is below 256.
    double f = double(max_side) / long_side;
    out.levels.push_back(reduce_area(full, scaled(f, full.width), scaled(f, full.height)));
  }
  while (std::optional<Bitmap> next = next_level(out.levels.back()))
    out.levels.push_back(std::move(*next));
  return out;
}

std::optional<Bitmap> next_level(const Bitmap& level) {
  constexpr int kSmallestSide = 256;
  // The longer side decides: 512 still yields a level of 256, 511 yields none. The shorter side
  // may go far lower, held at 1.
  if (std::max(level.width, level.height) / 2 < kSmallestSide) return std::nullopt;
  return reduce_area(level, std::max(1, level.width / 2), std::max(1, level.height / 2));
}

}  // namespace resumaro
