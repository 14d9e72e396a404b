// A full sample CV (every field filled with text of realistic length, all hobbies, varied levels)
// and a sample portrait drawn in code. The carousel thumbnails, the template gallery and the
// render tool's sample mode draw the templates from these.
#pragma once

#include <string_view>

#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

// The sample CV, without a photo (sprite null, crop state blank).
CvRecord sample_cv();

// A 600 x 750 head-and-shoulders silhouette on a soft backdrop, opaque.
Bitmap sample_photo();

// The build keeps sample_photo() as a pixel pack of this name in the asset folder's images/:
// unpacking it costs a tenth of drawing it.
inline constexpr const char* kSamplePhotoPack = "sample_photo.px";
// The photo from the pack's bytes; empty when they are not a pack of the sample photo's size.
Bitmap sample_photo_from_pack(std::string_view bytes);

// Sets `photo` as the CV's photo with the crop state of a freshly imported photo: the square of
// the shorter side, centred, filling the 340-unit crop box, unmirrored and unturned.
void set_fitted_photo(CvRecord& cv, ImagePtr photo);

}  // namespace resumaro
