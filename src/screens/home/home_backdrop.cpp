#include "screens/home/home_backdrop.h"

namespace resumaro {

void HomeBackdrop::on_draw(Canvas& canvas) {
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::home_back), ImageDraw{});
  // The logo's last animation frame, small, beside the app's name.
  const Image& logo = *ctx_.gfx.asset(ImageAsset::logo);
  ImageDraw mark;
  mark.x = 30;
  mark.y = 44;
  mark.frame = logo.frame_count() - 1;
  mark.xscale = mark.yscale = 96.f / float(logo.height());
  canvas.draw_image(logo, mark);
  TextStyle title;
  title.font = FontId::hacon_bold;
  title.color = kWhite;
  canvas.draw_text(136, 72, "Resumaro", title);
}

}  // namespace resumaro
