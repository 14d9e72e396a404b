// The template chooser's look around the strip: background, title, the page dots and number of
// the template nearest the centre, and the usage hint.
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

class CarouselStrip;

class ChooserBackdrop final : public Component {
 public:
  ChooserBackdrop(AppContext& ctx, const CarouselStrip& strip) : ctx_(ctx), strip_(strip) {
    depth = 1000;
  }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
  const CarouselStrip& strip_;
};

// Drawn over the thumbnails: the page dots and the template number.
class CarouselDots final : public Component {
 public:
  CarouselDots(AppContext& ctx, const CarouselStrip& strip) : ctx_(ctx), strip_(strip) {
    depth = 100;
  }
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
  const CarouselStrip& strip_;
};

}  // namespace resumaro
