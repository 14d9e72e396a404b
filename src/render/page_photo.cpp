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

ImagePtr load_page_photo(Graphics& graphics, const std::string& path, const CvRecord& cv,
                         int tamplate) {
  DecodedRegion region = decode_region_file(
      path, [&](int w, int h) { return page_photo_region(cv, tamplate, w, h); });
  if (!region.ok()) return nullptr;
  // The page is drawn at full size only: one level, no smaller copies.
  ImageLevels levels;
  levels.width = region.width;
  levels.height = region.height;
  levels.area_x = region.area_x;
  levels.area_y = region.area_y;
  levels.area_w = region.area_w;
  levels.area_h = region.area_h;
  const int side = graphics.max_image_side();
  Bitmap& b = region.bitmap;
  if (std::max(b.width, b.height) > side) {
    double f = double(side) / std::max(b.width, b.height);
    b = reduce_area(b, std::max(1, int(b.width * f)), std::max(1, int(b.height * f)));
  }
  levels.levels.push_back(std::move(b));
  return graphics.image_from_levels(levels, path);
}

}  // namespace resumaro
