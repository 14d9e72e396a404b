// Photo layer: the cropped profile photo in the template's photo box. The placement is computed
// once, from the crop state at creation; whether a photo is present is looked up at each draw.
// Without a drawable photo, templates that have a no-photo fill paint their box with it.
#pragma once

#include <optional>

#include "document/cv_record.h"
#include "platform/graphics.h"
#include "render/photo_placement.h"

namespace resumaro {

class Pic {
 public:
  // Reads `cv` now and at each draw; `cv` must outlive the layer.
  Pic(const CvRecord& cv, int tamplate);
  void draw(Canvas& canvas) const;
  // Empty when there was no photo at creation (or its crop state was unusable).
  const std::optional<PhotoPlacement>& placement() const { return placement_; }

 private:
  const CvRecord& cv_;
  RectF box_;
  std::optional<Color> fill_;
  std::optional<PhotoPlacement> placement_;
};

}  // namespace resumaro
