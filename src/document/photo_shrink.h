// A stored photo made small enough to travel in a size-capped file (the JSON Resume export), and
// the crop state moved with it so the page shows the same part of the photo.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

// The crop state's photo-pixel values (the square's start and side, the photo's size) for a copy
// of the photo scaled by `fx` across and `fy` down, its scales the other way: the crop box and
// the page show the same part of the copy as of the original. Box-unit values stay.
void scale_crop_state(CvRecord& cv, double fx, double fy);

struct ShrunkPhoto {
  std::string bytes;  // the new photo file: JPEG, or PNG for a photo with transparency
  CvRecord cv;        // the record with its crop state scaled to the new photo
  int width = 0, height = 0;
  int quality = 0;  // the JPEG's quality; 0 for a PNG
};

// Accepts a candidate: the record (crop scaled) and the photo file it would carry.
using PhotoFits = std::function<bool(const CvRecord& cv, std::string_view photo)>;

// Copies of `photo` (decoded, as seen), largest first, until one `fits`: first reduced to what the
// widest photo frame of any template shows of the crop at 300 dpi (never enlarged), at falling
// JPEG quality; then smaller still, down to a crop square of kShrinkMinCropSide pixels. Empty when
// none fits. CPU work only.
inline constexpr int kShrinkMinCropSide = 320;
std::optional<ShrunkPhoto> shrink_photo(const Bitmap& photo, const CvRecord& cv,
                                        const PhotoFits& fits);

}  // namespace resumaro
