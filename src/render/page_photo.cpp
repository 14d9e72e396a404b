#include "render/page_photo.h"

#include <algorithm>
#include <cmath>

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

ImageLevels slot_photo_levels(const std::string& path, int max_side) {
  DecodedRegion decoded =
      decode_region_file(path, whole_picture_within(kDisplayPhotoShortSide, max_side));
  if (!decoded.ok()) return {};
  return make_levels(decoded, max_side);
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
