// Background layer: the template's full-page background image at the page origin; on page 2 the
// template's continuation page made from the same art (continuation_page.h).
#pragma once

#include "platform/graphics.h"
#include "render/page_images.h"

namespace resumaro {

class Tamplate {
 public:
  // `tamplate` 1-10; other numbers are clamped. `page` 2 draws the continuation page.
  Tamplate(int tamplate, PageImages images, int page = 1);
  void draw(Canvas& canvas) const;

 private:
  int tamplate_;
  int page_;
  PageImages images_;
};

}  // namespace resumaro
