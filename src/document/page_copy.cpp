/*
 * Makes, names and reads back the reduced JPEG that stands in for a large slot photo on the pages.
 * Writing encodes the reduced pixels and then inserts a comment segment with the photo's size and
 * file length. Reading goes the other way: compare the two files' stamps, match the recorded
 * length, decode, and check the pixel size against the one computed from the record. Both sides
 * depend on page_copy_size, so a change to its rounding or to the short side makes existing copies
 * of another size unreadable. Any failed check gives nullopt.
 */
#include "document/page_copy.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "imaging/jpeg_writer.h"

namespace resumaro {

namespace {

constexpr std::string_view kPhotoSuffix = "Profilpicture.png";
constexpr std::string_view kCopySuffix = "Pagepicture.jpg";
// The comment segment that records the photo: "<tag> <width> <height> <file bytes>".
constexpr std::string_view kRecordTag = "resumaro-page-copy 1";

// Rounds up, with a little slack so that floating-point noise cannot add a pixel to an exact
// result. For a 4000 x 3000 photo the scale is 1600/3000: 4000 gives 2133.33 and so 2134, 3000
// gives 1600 and not 1601. The clamp keeps a very thin picture at least one pixel wide and never
// enlarges.
int reduced(int length, double scale) {
  return std::clamp(int(std::ceil(length * scale - 1e-6)), 1, length);
}

bool opaque(const Bitmap& b) {
  for (size_t i = 3; i < b.rgba.size(); i += 4)
    if (b.rgba[i] != 255) return false;
  return true;
}

// A file's length and modification time; nullopt when it is not a regular file.
struct FileStamp {
  uint64_t bytes = 0;
  timespec modified{};
};
std::optional<FileStamp> stamp_of(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{uint64_t(st.st_size), st.st_mtim};
}
// Strict, so a copy with the same time as its photo does not count as older.
bool older(const timespec& a, const timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

// Skips leading spaces, reads one unsigned decimal number and moves `text` past it. A minus sign,
// a missing number or one too large for 64 bits fails.
bool read_number(std::string_view& text, uint64_t& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end == text.data()) return false;
  text.remove_prefix(size_t(end - text.data()));
  return true;
}

}  // namespace

std::string page_copy_path(const std::string& photo_path) {
  if (photo_path.ends_with(kPhotoSuffix))
    return photo_path.substr(0, photo_path.size() - kPhotoSuffix.size()) + std::string(kCopySuffix);
  return photo_path + "-page.jpg";
}

PixelSize page_copy_size(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const double scale = std::min(1.0, double(kPageCopyShortSide) / std::min(width, height));
  return {reduced(width, scale), reduced(height, scale)};
}

// A short side of exactly 1600 gets no copy, as the scale would be 1; 1601 does.
bool wants_page_copy(int width, int height) {
  return width > 0 && height > 0 && std::min(width, height) > kPageCopyShortSide;
}

std::string encode_page_copy_pixels(const Bitmap& copy) {
  if (copy.width <= 0 || copy.height <= 0 || !opaque(copy)) return {};
  return encode_jpeg(copy, kPageCopyQuality);
}

std::string with_page_copy_record(std::string jpeg, int photo_width, int photo_height,
                                  uint64_t photo_file_bytes) {
  // Also passes on the empty result of encode_page_copy_pixels, so a failed encoding never becomes
  // a file with only a record in it.
  if (jpeg.size() < 2) return {};
  std::string record = std::string(kRecordTag) + ' ' + std::to_string(photo_width) + ' ' +
                       std::to_string(photo_height) + ' ' + std::to_string(photo_file_bytes);
  // A JPEG segment's length counts its own two bytes and is stored high byte first.
  // "resumaro-page-copy 1 4000 3000 28000000" has 39 characters, so the length is 41, written as
  // 00 29.
  const size_t length = record.size() + 2;
  std::string segment = "\xFF\xFE";
  segment += char(length >> 8);
  segment += char(length & 0xFF);
  segment += record;
  jpeg.insert(2, segment);  // right after the start-of-image marker
  return jpeg;
}

std::string encode_page_copy(const Bitmap& copy, int photo_width, int photo_height,
                             uint64_t photo_file_bytes) {
  return with_page_copy_record(encode_page_copy_pixels(copy), photo_width, photo_height,
                               photo_file_bytes);
}

std::optional<PageCopyRecord> read_page_copy_record(std::string_view jpeg) {
  if (jpeg.size() < 4 || uint8_t(jpeg[0]) != 0xFF || uint8_t(jpeg[1]) != 0xD8) return std::nullopt;
  // Marker segments up to the first scan; ours is the first comment.
  size_t at = 2;
  while (at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF) {
    const uint8_t marker = uint8_t(jpeg[at + 1]);
    if (marker == 0xDA || marker == 0xD9) break;
    const size_t length = size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]);
    // A length under 2 would wrap around in `length - 2` below, and one past the end would read a
    // cut-off segment.
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    if (marker == 0xFE) {
      std::string_view text = jpeg.substr(at + 4, length - 2);
      if (!text.starts_with(kRecordTag)) return std::nullopt;
      text.remove_prefix(kRecordTag.size());
      uint64_t w = 0, h = 0, bytes = 0;
      // All three numbers must be there with nothing after them, and the sides are bounded before
      // they are narrowed to int.
      if (!read_number(text, w) || !read_number(text, h) || !read_number(text, bytes) ||
          !text.empty() || w == 0 || h == 0 || w > uint64_t(kMaxImageSide) ||
          h > uint64_t(kMaxImageSide))
        return std::nullopt;
      return PageCopyRecord{int(w), int(h), bytes};
    }
    // The length leaves out the two marker bytes: a segment at 2 with length 41 is followed by one
    // at 45.
    at += 2 + length;
  }
  return std::nullopt;
}

namespace {

// The copy's pixels, checked against its record; nullopt unless they are the size it records.
std::optional<PageCopyPixels> copy_pixels(std::string_view jpeg) {
  std::optional<PageCopyRecord> record = read_page_copy_record(jpeg);
  if (!record) return std::nullopt;
  // Recomputed from the recorded photo size, so a 4000 x 3000 record needs a 2134 x 1600 picture.
  // Any other size would break the scale by which crops are mapped onto the copy.
  const PixelSize size = page_copy_size(record->photo_width, record->photo_height);
  DecodedImage decoded = decode_image(jpeg);
  if (!decoded.ok() || decoded.bitmap.width != size.width || decoded.bitmap.height != size.height)
    return std::nullopt;
  return PageCopyPixels{std::move(decoded.bitmap), record->photo_width, record->photo_height};
}

// The bytes of the photo file's page copy when it is fresh (see the top of page_copy.h).
std::optional<std::string> fresh_copy_bytes(const std::string& photo_path) {
  const std::string copy_path = page_copy_path(photo_path);
  std::optional<FileStamp> photo = stamp_of(photo_path), copy = stamp_of(copy_path);
  // The stamps are compared first, so a missing, outdated or oversized copy is turned down without
  // reading it.
  if (!photo || !copy || older(copy->modified, photo->modified) || copy->bytes > kPageCopyMaxBytes)
    return std::nullopt;
  std::optional<std::string> bytes = read_picture_file(copy_path);
  if (!bytes) return std::nullopt;
  std::optional<PageCopyRecord> record = read_page_copy_record(*bytes);
  // Catches a photo replaced by a file with an older modification time, which the time check lets
  // through, provided its length differs.
  if (!record || record->photo_file_bytes != photo->bytes) return std::nullopt;
  return bytes;
}

}  // namespace

std::optional<ImageLevels> page_copy_levels(std::string_view jpeg, int max_side) {
  std::optional<PageCopyPixels> copy = copy_pixels(jpeg);
  if (!copy) return std::nullopt;
  ImageLevels levels;
  // The decoded copy is level 0 itself (not a copy of it) unless the device cannot hold it.
  if (std::max(copy->pixels.width, copy->pixels.height) <= std::max(max_side, 1)) {
    levels.levels.push_back(std::move(copy->pixels));
    // Each level is made from the one before it, until next_level has no smaller one to give.
    while (std::optional<Bitmap> next = next_level(levels.levels.back()))
      levels.levels.push_back(std::move(*next));
  } else {
    levels = make_levels(copy->pixels, max_side);
  }
  // Reports the photo's size, not the copy's, because crop states are in photo pixels. Only
  // `pixels` was moved from above, so these fields still hold.
  levels.width = copy->photo_width;
  levels.height = copy->photo_height;
  return levels;
}

std::optional<ImageLevels> read_page_copy(const std::string& photo_path, int max_side) {
  std::optional<std::string> bytes = fresh_copy_bytes(photo_path);
  if (!bytes) return std::nullopt;
  return page_copy_levels(*bytes, max_side);
}

std::optional<PageCopyPixels> read_page_copy_pixels(const std::string& photo_path) {
  std::optional<std::string> bytes = fresh_copy_bytes(photo_path);
  if (!bytes) return std::nullopt;
  return copy_pixels(*bytes);
}

}  // namespace resumaro
