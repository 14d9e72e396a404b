#include "render/page_renderer.h"

#include "render/photo_placement.h"

namespace resumaro {

PageRenderer::PageRenderer(const CvRecord& cv, int tamplate, const PageImages& images)
    : photo_under_art_(photo_under_art(tamplate)),
      background_(tamplate, images),
      photo_(cv, tamplate),
      text_(cv, tamplate, images) {}

void PageRenderer::draw(Canvas& canvas) const {
  if (photo_under_art_) {
    // The art's window over the photo box is translucent: black shows where there is no photo.
    canvas.fill_rect(RectF{0, 0, kPageWidth, kPageHeight}, kBlack);
    photo_.draw(canvas);
    background_.draw(canvas);
  } else {
    background_.draw(canvas);
    photo_.draw(canvas);
  }
  text_.draw(canvas);
}

}  // namespace resumaro
