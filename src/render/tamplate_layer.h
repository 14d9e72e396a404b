// Background layer: the template's full-page background image at the page origin.
#pragma once

#include "platform/graphics.h"
#include "render/page_images.h"

namespace resumaro {

class Tamplate {
 public:
  // `tamplate` 1-10; other numbers are clamped.
  Tamplate(int tamplate, PageImages images);
  void draw(Canvas& canvas) const;

 private:
  int tamplate_;
  PageImages images_;
};

}  // namespace resumaro
