/*
 * Draws the photo with the placement fixed at construction, and falls back to the template's fill,
 * if it has one, when no draw results.
 */
#include "render/pic_layer.h"

#include <algorithm>

namespace resumaro {

Pic::Pic(const CvRecord& cv, int tamplate)
    : cv_(cv), box_(photo_box(tamplate)), fill_(no_photo_fill(tamplate)) {
  // A photo set only after construction has no placement, so draw() takes the fallback.
  if (cv.sprite) placement_ = place_photo(cv, tamplate);
}

void Pic::draw(Canvas& canvas) const {
  const Image* photo = cv_.sprite.get();
  if (photo && placement_) {
    if (auto how = photo_draw(*placement_, photo->width(), photo->height())) {
      canvas.begin_structure(StructureTag::Figure);
      canvas.draw_image(*photo, *how);
      canvas.end_structure(StructureTag::Figure);
      return;
    }
  }
  if (fill_) {
    // The part of the box on the page.
    float x0 = std::max(box_.x, 0.f), y0 = std::max(box_.y, 0.f);
    // Template 8's box starts at x = -150 and is 1120 wide, so its fill spans 0 to 970.
    float x1 = std::min(box_.x + box_.w, kPageWidth), y1 = std::min(box_.y + box_.h, kPageHeight);
    if (x1 > x0 && y1 > y0) canvas.fill_rect(RectF{x0, y0, x1 - x0, y1 - y0}, *fill_);
  }
}

}  // namespace resumaro
