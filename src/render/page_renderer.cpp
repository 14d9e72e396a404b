#include "render/page_renderer.h"

#include "render/mirrored_canvas.h"
#include "render/photo_placement.h"

namespace resumaro {

PageRenderer::PageRenderer(const CvRecord& cv, int tamplate, const PageImages& images, int page)
    : page_(page == 2 ? 2 : 1),
      mirrored_(right_to_left(cv.language)),
      photo_shift_(kPageWidth - 2 * photo_box(tamplate).x - photo_box(tamplate).w),
      photo_under_art_(photo_under_art(tamplate)),
      background_(tamplate, images, page_),
      photo_(cv, tamplate),
      text_(cv, tamplate, images, page_) {}

void PageRenderer::draw(Canvas& canvas) const {
  for (int step = 0; step < step_count(); ++step) draw_step(canvas, step);
}

void PageRenderer::draw_step(Canvas& canvas, int step) const {
  if (!mirrored_) {
    draw_layer(canvas, canvas, step);
    return;
  }
  MirroredCanvas mirror(canvas, kPageWidth);
  draw_layer(mirror, canvas, step);
}

void PageRenderer::draw_layer(Canvas& canvas, Canvas& target, int step) const {
  auto draw_photo = [&] {
    if (!mirrored_) {
      photo_.draw(canvas);
      return;
    }
    // Unmirrored, in its mirrored box: the face stays as the person cropped it.
    ShiftedCanvas shifted(target, photo_shift_);
    photo_.draw(shifted);
  };
  if (page_ == 2) {
    // The continuation page: no photo. Where the art is translucent over the photo box, the
    // page's black lies under it as on page 1 (the continuation's strips cover that box).
    switch (step) {
      case 0:
        if (photo_under_art_) canvas.fill_rect(RectF{0, 0, kPageWidth, kPageHeight}, kBlack);
        background_.draw(canvas);
        break;
      case 1: text_.draw(canvas); break;
      default: break;
    }
    return;
  }
  if (photo_under_art_) {
    // The art's window over the photo box is translucent: black shows where there is no photo.
    switch (step) {
      case 0: canvas.fill_rect(RectF{0, 0, kPageWidth, kPageHeight}, kBlack); break;
      case 1: draw_photo(); break;
      case 2: background_.draw(canvas); break;
      case 3: text_.draw(canvas); break;
      default: break;
    }
    return;
  }
  switch (step) {
    case 0: background_.draw(canvas); break;
    case 1: draw_photo(); break;
    case 2: text_.draw(canvas); break;
    default: break;
  }
}

}  // namespace resumaro
