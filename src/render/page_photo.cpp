#include "render/page_photo.h"

#include <algorithm>
#include <cmath>

#include "document/page_copy.h"
#include "render/photo_placement.h"

namespace resumaro {

namespace {
// Side of the stand-in kept when the crop shows nothing: the image still reports its size.
constexpr int kNothingShownSide = 64;
}  // namespace

PictureRegion page_photo_region(const CvRecord& cv, int tamplate, int width, int height) {
  std::optional<PhotoPlacement> p = place_photo(cv, tamplate);
  std::optional<ImageDraw> draw;
  if (p) draw = photo_draw(*p, width, height);
  if (!draw || !draw->src) return whole_picture_within(kNothingShownSide, kNothingShownSide)(width, height);
  PictureRegion r;
  r.left = draw->src->x;
  r.top = draw->src->y;
  r.width = draw->src->w;
  r.height = draw->src->h;
  // Page pixels per photo pixel: the frame's detail over the crop square.
  r.scale = std::min(1.0, std::max(std::fabs(p->xscale), std::fabs(p->yscale)));
  return r;
}

namespace {

// The decoded region as the page's one level (no smaller copies: the page is drawn at full size
// only), reduced to what one texture holds.
ImageLevels page_levels(DecodedRegion region, int max_side) {
  ImageLevels levels;
  levels.width = region.width;
  levels.height = region.height;
  levels.area_x = region.area_x;
  levels.area_y = region.area_y;
  levels.area_w = region.area_w;
  levels.area_h = region.area_h;
  Bitmap& b = region.bitmap;
  if (std::max(b.width, b.height) > max_side) {
    double f = double(max_side) / std::max(b.width, b.height);
    b = reduce_area(b, std::max(1, int(b.width * f)), std::max(1, int(b.height * f)));
  }
  levels.levels.push_back(std::move(b));
  return levels;
}

}  // namespace

SlotPhoto read_slot_photo(const std::string& path, int max_side, bool make_copy) {
  if (std::optional<ImageLevels> copy = read_page_copy(path, max_side))
    return {std::move(*copy), {}};
  std::optional<std::string> bytes = read_picture_file(path);
  if (!bytes) return {};
  // Reduced as the copy is; the texture limit applies to the levels only, so a copy made from
  // this has the copy's exact size.
  DecodedRegion decoded =
      decode_region(*bytes, whole_picture_within(kPageCopyShortSide, kMaxImageSide));
  if (!decoded.ok()) return {};
  const PixelSize size = page_copy_size(decoded.width, decoded.height);
  if (make_copy && wants_page_copy(decoded.width, decoded.height) &&
      decoded.bitmap.width == size.width && decoded.bitmap.height == size.height) {
    // Empty for a photo with transparency: that one is drawn from its own file.
    std::string copy =
        encode_page_copy(decoded.bitmap, decoded.width, decoded.height, bytes->size());
    if (!copy.empty()) {
      if (std::optional<ImageLevels> levels = page_copy_levels(copy, max_side))
        return {std::move(*levels), std::move(copy)};
    }
  }
  return {make_levels(decoded, max_side), {}};
}

ImageLevels slot_photo_levels(const std::string& path, int max_side) {
  return read_slot_photo(path, max_side, false).levels;
}

ImagePtr load_page_photo(Graphics& graphics, const std::string& path, const CvRecord& cv,
                         int tamplate) {
  DecodedRegion region = decode_region_file(
      path, [&](int w, int h) { return page_photo_region(cv, tamplate, w, h); });
  if (!region.ok()) return nullptr;
  return graphics.image_from_levels(page_levels(std::move(region), graphics.max_image_side()),
                                    path);
}

std::optional<ImageLevels> page_photo_levels(std::string_view bytes, const CvRecord& cv,
                                             int tamplate, int max_side) {
  DecodedRegion region =
      decode_region(bytes, [&](int w, int h) { return page_photo_region(cv, tamplate, w, h); });
  if (!region.ok()) return std::nullopt;
  return page_levels(std::move(region), max_side);
}

}  // namespace resumaro
