/*
 * Paints the carousel's fixed surroundings and an indicator that follows the strip. Both draw
 * methods work from current state and keep nothing between frames. The indicator reads the strip's
 * live x, not the stored template choice, so it changes during a glide, before any snap.
 */
#include "screens/chooser/chooser_backdrop.h"

#include <string>

#include "screens/chooser/carousel_strip.h"

namespace resumaro {

namespace {

// A hair off the band's orange: the slide snapshot keys out the band colour, the accents stay.
constexpr Color kAccent = rgb(0xF2A53A);
constexpr Color kSoftText = rgb(0xC9D6EA);
constexpr float kDotsY = 934;
constexpr float kDotSpacing = 34;

}  // namespace

void ChooserBackdrop::on_draw(Canvas& canvas) {
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::car_back), ImageDraw{});

  TextStyle title;
  title.font = FontId::font_50_B;
  title.color = kWhite;
  title.align = Align::Center;
  canvas.draw_text(360, 58, "Choose a template", title);

  TextStyle hint;
  hint.font = FontId::font_26;
  hint.color = kSoftText;
  hint.align = Align::Center;
  canvas.draw_text(360, 1150, "Swipe to browse \xC2\xB7 tap to choose", hint);
}

void CarouselDots::on_draw(Canvas& canvas) {
  // Halfway counts as the later template: strip x 300 gives 2 - 300 / 600 = 1.5, rounded to 2.
  int centred = centred_template(strip_.x());
  const Image& dot = *ctx_.gfx.asset(ImageAsset::car_dot);
  for (int n = 1; n <= kTemplateCount; ++n) {
    bool current = n == centred;
    float size = current ? 22 : 14;
    // 5.5 is the middle of 1 to 10, which centres the row on 360: dot 1 at 207, dot 10 at 513.
    float cx = 360 + (float(n) - 5.5f) * kDotSpacing;
    ImageDraw how;
    how.x = cx - size / 2;
    how.y = kDotsY - size / 2;
    how.xscale = size / float(dot.width());
    how.yscale = size / float(dot.height());
    how.tint = current ? kAccent : kWhite;
    how.alpha = current ? 1 : 0.4f;
    canvas.draw_image(dot, how);
  }
  TextStyle label;
  label.font = FontId::font_30_B;
  label.color = kWhite;
  label.align = Align::Center;
  canvas.draw_text(360, 960,
                   "Template " + std::to_string(centred) + " of " + std::to_string(kTemplateCount),
                   label);
}

}  // namespace resumaro
