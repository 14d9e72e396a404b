/*
 * Handles the two share buttons, which both pass an address from the config to device.open_url.
 * The link acts at once on a release it was armed for; the app button plays a click and waits for
 * its timer. Each is tinted darker while armed or counting down.
 */
#include "screens/home/share_controls.h"

#include <cmath>

namespace resumaro {

// For the area {396, 62, 210, 60} this gives {198, 31, 105, 30}.
RectI ShareLinkControl::anchor() const {
  auto half = [](float v) { return int(std::lround(v / 2)); };
  const RectF& r = kShareLinkArea;
  return RectI{half(r.x), half(r.y), half(r.w), half(r.h)};
}

void ShareLinkControl::on_release(const Touch&) {
  // A release whose press began elsewhere finds armed_ false and does nothing.
  if (!armed_) return;
  ctx_.device.set_share_anchor(anchor());
  ctx_.device.open_url(ctx_.config.maker_site_url);
}

void ShareLinkControl::on_draw(Canvas& canvas) {
  const RectF& r = kShareLinkArea;
  ImageDraw how;
  how.x = r.x;
  how.y = r.y;
  if (armed_) how.tint = rgb(0xD0D0D0);
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::home_share_url), how);
  TextStyle caption;
  caption.font = FontId::hacon_bold;
  caption.scale = 0.8f;
  caption.color = kWhite;
  caption.align = Align::Center;
  // Centred in the part of the pill right of the link icon (which ends at x 53).
  constexpr float kTextLeft = 56, kTextRight = 8;
  float lh = canvas.line_height(caption.font) * caption.scale;
  // The centre is 396 + 56 + (210 - 56 - 8) / 2 = 525.
  canvas.draw_text(r.x + kTextLeft + (r.w - kTextLeft - kTextRight) / 2,
                   std::round(r.y + (r.h - lh) / 2), "Share URL", caption);
}

void ShareAppControl::on_release(const Touch&) {
  ctx_.audio.play(SoundAsset::klick_snd);
  set_timer(kTimer, kDelayFrames);
}

void ShareAppControl::on_timer(int timer) {
  if (timer == kTimer) ctx_.device.open_url(ctx_.config.app_download_url);
}

void ShareAppControl::on_draw(Canvas& canvas) {
  ImageDraw how;
  how.x = kShareAppArea.x;
  how.y = kShareAppArea.y;
  if (timer_left(kTimer) > 0) how.tint = rgb(0xD0D0D0);
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::home_share_app), how);
}

}  // namespace resumaro
