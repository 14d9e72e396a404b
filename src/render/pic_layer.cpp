#include "render/pic_layer.h"

namespace resumaro {

Pic::Pic(const CvRecord& cv, int tamplate) : cv_(cv) {
  if (cv.sprite) placement_ = place_photo(cv, tamplate);
}

void Pic::draw(Canvas& canvas) const {
  const Image* photo = cv_.sprite.get();
  if (!photo || !placement_) return;
  if (auto how = photo_draw(*placement_, photo->width(), photo->height()))
    canvas.draw_image(*photo, *how);
}

}  // namespace resumaro
