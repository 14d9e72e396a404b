// The carousel's ‹ and › beside the centred picture: a click (pressed and released over it)
// steps the strip one template that way. Each is shown, and takes clicks, only while there is a
// template on its side.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

class CarouselStrip;
class SwipeSensor;

// Touch area of the chevron on `side` (-1 left: previous template, +1 right: next), screen units.
RectF chevron_area(int side);
// Whether that chevron is shown with the strip at `strip_x`.
bool chevron_shown(int side, int strip_x);

class CarouselChevron final : public Component {
 public:
  CarouselChevron(AppContext& ctx, SwipeSensor& sensor, const CarouselStrip& strip, int side)
      : ctx_(ctx), sensor_(sensor), strip_(strip), side_(side) {
    depth = 50;
  }

  std::optional<RectF> hit_area() const override;
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_release_anywhere(const Touch& t) override;
  void on_draw(Canvas& canvas) override;

  int side() const { return side_; }

 private:
  AppContext& ctx_;
  SwipeSensor& sensor_;
  const CarouselStrip& strip_;
  int side_;
  int finger_ = -1;  // the touch that pressed it
};

}  // namespace resumaro
