// The slot photo loaded for drawing one page: only the part of the crop square that the page
// shows, at the detail the template's photo frame has at full page size. The image reports the
// whole photo's size, so the crop state's photo-pixel coordinates draw the same square.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/cv_record.h"
#include "platform/graphics_service.h"

namespace resumaro {

// The slot photo as every page is drawn from it, in the app (the crop box, the preview, the
// export) and in resumaro-render alike, so the exported page and the tool's page are one: its
// page copy (document/page_copy.h) when that is there and fresh, else the whole photo reduced so
// that its shorter side is at most kPageCopyShortSide; as display levels each at most `max_side`
// long, reporting the photo's own size. No levels when the file is missing, refused or broken.
// Pure work with no graphics: safe on a worker.
struct SlotPhoto {
  ImageLevels levels;
  // With `make_copy`, when the photo wants a page copy and had none fresh: the copy's file, to
  // be stored beside the photo; the levels are then this copy's, as the next read gives them.
  std::string new_page_copy;
};
SlotPhoto read_slot_photo(const std::string& path, int max_side, bool make_copy);
// read_slot_photo without making a copy (for readers beside the app, which write nothing).
ImageLevels slot_photo_levels(const std::string& path, int max_side);

// What to decode of a photo of `width` x `height` (as seen) for `cv`'s crop in `tamplate`.
PictureRegion page_photo_region(const CvRecord& cv, int tamplate, int width, int height);

// Decodes the photo file at `path` for `cv`'s crop state (read now) in `tamplate`; null when the
// file is missing, refused or broken.
ImagePtr load_page_photo(Graphics& graphics, const std::string& path, const CvRecord& cv,
                         int tamplate);

// The same from the photo file's bytes, as levels for Graphics::image_from_levels, each at most
// `max_side` long (the device's texture limit): no graphics needed, safe on a worker. Empty when
// the bytes do not decode.
std::optional<ImageLevels> page_photo_levels(std::string_view bytes, const CvRecord& cv,
                                             int tamplate, int max_side);

}  // namespace resumaro
