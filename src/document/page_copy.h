// The slot photo's page copy: "CV<n>Pagepicture.jpg" beside "CV<n>Profilpicture.png", the photo
// reduced to what the pages draw of it, so that a page with a 12-megapixel photo decodes a few
// megapixels of JPEG instead of a 28 MB PNG. The photo file stays as it is (whole, at its own
// size); the copy is derived from it and can always be made again: a missing or stale copy only
// makes the page slower.
//
// The copy records the photo it was made from (its size as seen and its file's length): the
// crop state stays in the photo's own pixels, and the copy is drawn as a picture of the photo's
// size (ImageLevels' width and height), so every crop maps onto it by the scale. A copy is
// stale when its record does not match the photo file or it is older than that file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bitmap.h"
#include "imaging/image_decode.h"

namespace resumaro {

// Shorter side of the page copy. Templates 1-9's photo frames are at most 1,120 page pixels: at
// the crop's fit the shorter side fills the frame, so these get 300 dpi and more. Template 10's
// full-width frame (2,480) gets about 190 dpi: a copy at its full detail would cost a page about
// as much as the photo itself.
inline constexpr int kPageCopyShortSide = 1600;
inline constexpr int kPageCopyQuality = 92;
// A page copy larger than this is not ours and is not read.
inline constexpr size_t kPageCopyMaxBytes = size_t(24) << 20;

// The page copy's file for the slot photo file `photo_path` ("...Profilpicture.png" becomes
// "...Pagepicture.jpg"; any other name gets "-page.jpg" appended).
std::string page_copy_path(const std::string& photo_path);

// The copy's size for a photo of `width` x `height` as seen: the shorter side at most
// kPageCopyShortSide, never enlarged (the same rounding as the reduction uses).
struct PixelSize {
  int width = 0, height = 0;
};
PixelSize page_copy_size(int width, int height);
// Whether a photo of that size gets a page copy: only one larger than the copy.
bool wants_page_copy(int width, int height);

// The copy's file: `copy` (the photo reduced to page_copy_size, opaque) as JPEG, recording the
// photo's size and the byte length of the photo file it stands for. Empty when `copy` has
// transparency (such a photo is drawn from its own file) or cannot be encoded.
std::string encode_page_copy(const Bitmap& copy, int photo_width, int photo_height,
                             uint64_t photo_file_bytes);
// The same in two steps, for a copy made before the photo file is written: the pixels' JPEG
// (empty as above), then the record added to it.
std::string encode_page_copy_pixels(const Bitmap& copy);
std::string with_page_copy_record(std::string jpeg, int photo_width, int photo_height,
                                  uint64_t photo_file_bytes);

// What a page copy's file records; nullopt when it records nothing of ours.
struct PageCopyRecord {
  int photo_width = 0, photo_height = 0;
  uint64_t photo_file_bytes = 0;
};
std::optional<PageCopyRecord> read_page_copy_record(std::string_view jpeg);

// The page copy of the photo file `photo_path` as display levels (each at most `max_side` long)
// reporting the photo's own size; nullopt when there is no copy, it is stale or it does not
// decode to the size it should have. Pure work with no graphics: safe on a worker.
std::optional<ImageLevels> read_page_copy(const std::string& photo_path, int max_side);

// The page copy's pixels alone (what read_page_copy's first level holds when the device takes
// the copy whole), with the photo's size; nullopt as for read_page_copy. For a reader that wants
// the pixels without display levels (the PDF page).
struct PageCopyPixels {
  Bitmap pixels;
  int photo_width = 0, photo_height = 0;
};
std::optional<PageCopyPixels> read_page_copy_pixels(const std::string& photo_path);

// The copy's levels from its encoded bytes (as read_page_copy, once the bytes are checked):
// the levels hold exactly what a later read of the file gives.
std::optional<ImageLevels> page_copy_levels(std::string_view jpeg, int max_side);

}  // namespace resumaro
