// The whole CV page: background, photo and text layers over one another, drawn onto a canvas in
// page coordinates (2480 x 3508, one unit per page pixel). The preview and the export draw the
// same page through this; the caller sets the view or the render target.
#pragma once

#include "document/cv_record.h"
#include "platform/graphics.h"
#include "render/page_images.h"
#include "render/pic_layer.h"
#include "render/tamplate_layer.h"
#include "render/text_layer.h"

namespace resumaro {

class PageRenderer {
 public:
  // Reads `cv` at creation (photo placement, hobby places) and at each draw; `cv` must outlive
  // the renderer. `tamplate` 1-10; other numbers are clamped. `page` 1 draws the CV's first
  // page, 2 its continuation (what page 1's columns had no room for); see page_count().
  PageRenderer(const CvRecord& cv, int tamplate, const PageImages& images, int page = 1);

  int page() const { return page_; }
  bool mirrored() const { return mirrored_; }
  // The pages the CV runs to in this template (1 or 2), laid out now with `canvas` when it has
  // not been yet.
  int page_count(Canvas& canvas) const { return fit_report(canvas).pages; }

  // Background, then the photo over it, then the texts, indicators and hobby icons. Where the
  // template's art lies over the photo (photo_under_art), the page is first filled black, then
  // the photo, then the background. A CV in a right-to-left language (its language at creation)
  // is drawn mirrored (mirrored_canvas.h), every page alike; its photo keeps its own side.
  void draw(Canvas& canvas) const;

  // The same drawing in steps, for a caller that spreads a full-size page over several frames:
  // drawing steps 0 ... step_count() - 1 in order equals draw(). The first step paints every
  // pixel of the page (opaque art, or the black ground under the photo).
  int step_count() const { return page_ == 2 ? 2 : photo_under_art_ ? 4 : 3; }
  void draw_step(Canvas& canvas, int step) const;

  const Tamplate& background() const { return background_; }
  const Pic& photo() const { return photo_; }
  const Text& text() const { return text_; }
  // What the last draw could not show as typed (laid out now with `canvas` before any draw).
  FitReport fit_report(Canvas& canvas) const { return text_.fit_report(canvas); }

 private:
  // One step onto `canvas` (mirrored or not); `target` is the canvas under it.
  void draw_layer(Canvas& canvas, Canvas& target, int step) const;

  int page_;
  bool mirrored_;
  float photo_shift_;  // how far the photo moves to its mirrored box
  bool photo_under_art_;
  Tamplate background_;
  Pic photo_;
  Text text_;
};

}  // namespace resumaro
