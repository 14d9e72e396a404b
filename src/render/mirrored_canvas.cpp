/*
 * Each override adjusts only what depends on horizontal direction and hands the draw to target_,
 * so y, thickness, color and alpha pass through unchanged. Neither canvas keeps state between
 * draws, so calls may come in any order.
 */
#include "render/mirrored_canvas.h"

namespace resumaro {

MirroredCanvas::MirroredCanvas(Canvas& target, float width)
    : ForwardingCanvas(target), width_(width) {}

void MirroredCanvas::draw_image(const Image& image, const ImageDraw& how) {
  // Mirror o translate(x, y) o turn(a) o scale(sx, sy) = translate(W - x, y) o turn(-a) o
  // scale(-sx, sy).
  ImageDraw mirrored = how;
  // The negative xscale makes the image extend the other way from its new anchor, and the angle
  // flips because a reflection reverses the sense of a turn.
  mirrored.x = width_ - how.x;
  mirrored.xscale = -how.xscale;
  mirrored.angle = -how.angle;
  target_.draw_image(image, mirrored);
}

void MirroredCanvas::draw_text(float x, float y, std::string_view text, const TextStyle& style) {
  TextStyle mirrored = style;
  switch (style.align) {
    case Align::Left:
      mirrored.align = Align::Right;
      break;
    case Align::Right:
      mirrored.align = Align::Left;
      break;
    // Centred text extends equally to both sides, so moving its anchor is enough.
    case Align::Center:
      break;
  }
  target_.draw_text(width_ - x, y, text, mirrored);
}

void MirroredCanvas::draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                               float alpha) {
  target_.draw_line(width_ - x1, y1, width_ - x2, y2, thickness, color, alpha);
}

void MirroredCanvas::fill_rect(const RectF& rect, Color color, float alpha) {
  // A rect is anchored at its left edge, which mirrors the old right edge, hence the extra -
  // rect.w: with width 600, x 50 and w 100 give x 450.
  target_.fill_rect(RectF{width_ - rect.x - rect.w, rect.y, rect.w, rect.h}, color, alpha);
}

void ShiftedCanvas::draw_image(const Image& image, const ImageDraw& how) {
  // Scale and angle stay as given, so the image moves without flipping.
  ImageDraw moved = how;
  moved.x += dx_;
  target_.draw_image(image, moved);
}

void ShiftedCanvas::draw_text(float x, float y, std::string_view text, const TextStyle& style) {
  target_.draw_text(x + dx_, y, text, style);
}

void ShiftedCanvas::draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                              float alpha) {
  target_.draw_line(x1 + dx_, y1, x2 + dx_, y2, thickness, color, alpha);
}

void ShiftedCanvas::fill_rect(const RectF& rect, Color color, float alpha) {
  target_.fill_rect(RectF{rect.x + dx_, rect.y, rect.w, rect.h}, color, alpha);
}

}  // namespace resumaro
