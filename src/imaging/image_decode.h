// Decoding of outside pictures (gallery photos, the slot files) into pixels, by content: only PNG
// and JPEG, their size read from the header and checked before any pixel memory is taken. A
// JPEG's EXIF orientation is applied, so the pixels are the picture as the person saw it.
// Pure CPU work with no shared state: safe to run on a worker thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bitmap.h"

namespace resumaro {

// Largest outside picture decoded: a 48-megapixel phone photo is refused, a 12- or 24-megapixel
// one passes, and a decompression bomb never reaches the decoder.
inline constexpr int kMaxImageSide = 10'000;
inline constexpr long long kMaxImagePixels = 40'000'000;
// A file larger than this is not read at all (an uncompressed 40-megapixel PNG is 160 MB).
inline constexpr size_t kMaxImageFileBytes = size_t(256) << 20;

enum class DecodeError {
  None,
  Unreadable,  // missing, not a regular file, larger than kMaxImageFileBytes
  NotAnImage,  // neither PNG nor JPEG by content, or its header is broken
  TooLarge,    // header claims more than the limits above
  Broken,      // truncated or damaged data
};

struct DecodedImage {
  Bitmap bitmap;  // empty unless error is None
  DecodeError error = DecodeError::None;
  bool ok() const { return error == DecodeError::None; }
};

// Decodes PNG or JPEG bytes into RGBA, orientation applied.
DecodedImage decode_image(std::string_view bytes);
// The bytes of a picture file: none when it is missing, empty, unreadable or larger than
// kMaxImageFileBytes.
std::optional<std::string> read_picture_file(const std::string& path);
// Reads the file (at most kMaxImageFileBytes) and decodes it.
DecodedImage decode_image_file(const std::string& path);

// EXIF orientation (1-8) of JPEG bytes; 1 when there is none or it is out of range.
int exif_orientation(std::string_view jpeg_bytes);
// The picture as seen once EXIF orientation `orientation` (1-8) is applied.
Bitmap apply_orientation(const Bitmap& bitmap, int orientation);

// The picture reduced by area averaging to `width` x `height` (each at most the source's).
Bitmap reduce_area(const Bitmap& bitmap, int width, int height);
// The area (x, y, w, h) of the picture, clipped to it, reduced to `width` x `height` (each at
// most the area's own size); needs only two output rows of sums beside the result.
Bitmap reduce_area_of(const Bitmap& bitmap, double x, double y, double w, double h, int width,
                      int height);

// A picture and its reduced copies, for display: level 0 has a long side of at most `max_side`,
// each next level half the previous, down to about 256 pixels. `width` and `height` are the
// full picture's size, the units in which the picture is drawn whatever level is used.
struct ImageLevels {
  int width = 0, height = 0;
  // The part of the picture the levels hold, in picture units (area_w 0: all of it). Each level
  // spans exactly this rectangle; nothing outside it can be drawn.
  double area_x = 0, area_y = 0, area_w = 0, area_h = 0;
  std::vector<Bitmap> levels;
};
ImageLevels make_levels(const Bitmap& full, int max_side);
// The level after `level` (half its size), or none once that would fall below about 256 pixels.
std::optional<Bitmap> next_level(const Bitmap& level);

// ---- decoding only what is shown ----

// Shorter side of a photo held for display in the app (the crop box and the page). The widest
// photo frame, template 10's, is 2480 page pixels: at the fit the crop square (the shorter side)
// fills it one to one, and the narrower frames (1120 pixels at most) keep full detail up to a
// zoom of 2.2. The crop box (340 canvas units) keeps it to the deepest zoom, a fifth of the
// shorter side: 496 pixels over 340 units. A 40-megapixel photo is then held in 25 MB, not 160.
inline constexpr int kDisplayPhotoShortSide = 2480;

// A part of a picture and the detail kept of it, in the picture's pixels as seen (orientation
// applied). `scale` is the number of pixels kept per picture pixel, at most 1.
struct PictureRegion {
  double left = 0, top = 0, width = 0, height = 0;  // width or height 0: the whole picture
  double scale = 1;
};
// Picks the region once the picture's size as seen is known from its header.
using RegionChooser = std::function<PictureRegion(int width, int height)>;

struct DecodedRegion {
  Bitmap bitmap;               // the region (clipped to the picture), reduced by area to `scale`
  int width = 0, height = 0;   // the whole picture's size as seen
  double area_x = 0, area_y = 0, area_w = 0, area_h = 0;  // what `bitmap` spans, picture units
  DecodeError error = DecodeError::None;
  bool ok() const { return error == DecodeError::None; }
};

// Decodes only the chosen region at the chosen detail, with the same header guard and EXIF
// orientation as decode_image: a JPEG at the smallest of the scales 1/2, 1/4 and 1/8 that keeps
// the detail, reading only the rows and columns the region needs; a PNG row by row, each row
// reduced as it arrives. Neither is held whole at full size (an interlaced or 16-bit PNG, or
// one with a gamma of its own, is decoded whole first, as decode_image does).
DecodedRegion decode_region(std::string_view bytes, const RegionChooser& choose);
DecodedRegion decode_region_file(const std::string& path, const RegionChooser& choose);

// The whole picture, reduced (never enlarged) so that its shorter side is at most `short_cap`
// and its longer side at most `long_cap`.
RegionChooser whole_picture_within(int short_cap, int long_cap);

// Display levels of a decoded region: level 0 is its bitmap (reduced to `max_side` if longer);
// the size and area are carried over.
ImageLevels make_levels(const DecodedRegion& region, int max_side);

}  // namespace resumaro
