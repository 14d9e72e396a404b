// A plain screen body for screens whose controls are not built yet: a ground and the screen's
// name, so the flow between screens can be seen and tested.
#pragma once

#include <string>

#include "engine/engine.h"

namespace resumaro {

class Placeholder final : public Component {
 public:
  Placeholder(std::string title, Color ground) : title_(std::move(title)), ground_(ground) {
    depth = 1000;
  }
  void on_draw(Canvas& canvas) override {
    float w = screen ? screen->width() : 720, h = screen ? screen->height() : 1280;
    canvas.fill_rect(RectF{0, 0, w, h}, ground_);
    TextStyle style;
    style.font = FontId::font_36_B;
    style.color = kWhite;
    style.align = Align::Center;
    style.scale = w / 720;
    canvas.draw_text(w / 2, 120 * style.scale, title_, style);
  }

 private:
  std::string title_;
  Color ground_;
};

}  // namespace resumaro
