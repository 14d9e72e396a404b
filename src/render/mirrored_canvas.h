// A page drawn mirrored, for a CV that runs right to left: every draw lands at its mirror image
// about the page's vertical centre line. An anchor x becomes kPageWidth - x; a text's alignment
// is swapped (a left-aligned text becomes right-aligned at the mirrored anchor, so texts of any
// width start at the mirrored edge), its glyphs are not mirrored; images (the background art,
// level indicators, furniture) are drawn mirrored from the same source by a negative scale.
#pragma once

#include "platform/graphics.h"

namespace resumaro {

// What both canvases below hand on to the canvas they draw onto unchanged: measures, the clear,
// the document's structure and its links.
class ForwardingCanvas : public Canvas {
 public:
  explicit ForwardingCanvas(Canvas& target) : target_(target) {}

  float text_width(FontId font, std::string_view text) override {
    return target_.text_width(font, text);
  }
  float line_height(FontId font) override { return target_.line_height(font); }
  void clear(Color color) override { target_.clear(color); }
  bool writes_structure() const override { return target_.writes_structure(); }
  void begin_structure(StructureTag tag) override { target_.begin_structure(tag); }
  void end_structure(StructureTag tag) override { target_.end_structure(tag); }
  void begin_link(std::string_view uri) override { target_.begin_link(uri); }
  void end_link() override { target_.end_link(); }

 protected:
  Canvas& target_;
};

class MirroredCanvas final : public ForwardingCanvas {
 public:
  // Draws onto `target`, which must outlive it; `width` is the page's width in its units.
  explicit MirroredCanvas(Canvas& target, float width);

  void draw_image(const Image& image, const ImageDraw& how) override;
  void draw_text(float x, float y, std::string_view text, const TextStyle& style) override;
  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha = 1) override;
  void fill_rect(const RectF& rect, Color color, float alpha = 1) override;

 private:
  float width_;
};

// Draws onto `target` moved `dx` to the right, unmirrored: the photo in its mirrored box keeps
// the face as the person cropped it.
class ShiftedCanvas final : public ForwardingCanvas {
 public:
  ShiftedCanvas(Canvas& target, float dx) : ForwardingCanvas(target), dx_(dx) {}

  void draw_image(const Image& image, const ImageDraw& how) override;
  void draw_text(float x, float y, std::string_view text, const TextStyle& style) override;
  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha = 1) override;
  void fill_rect(const RectF& rect, Color color, float alpha = 1) override;

 private:
  float dx_;
};

}  // namespace resumaro
