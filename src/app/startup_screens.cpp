/*
 * Takes the app from launch to the main menu: one timer ends the logo screen, and a second timer
 * or the first release ends the title. The logo's frame is derived from counted steps, while the
 * title's pen advances as it is drawn.
 */
#include "app/startup_screens.h"

#include <algorithm>

namespace resumaro {

void Startup::on_create() {
  reset_to_blank(ctx_.cv);
  ctx_.device.disable_power_saving();
  ctx_.device.set_system_ui_visibility(0);
  ctx_.state.fromleft = 0;
  ctx_.state.fromright = 0;
  ctx_.state.transition_snapshot.reset();
  ctx_.state.CVchoise = 0;
  if (initialise_storage_) initialise_storage_();
  set_timer(kTimer, kFrames);
}

void Startup::on_timer(int timer) {
  if (timer != kTimer) return;
  ctx_.nav.go_to(ScreenId::resumaro);
  ctx_.audio.play(SoundAsset::intro_snd);
}

// At 60 frames per second, 90 steps give 90 * 20 / 60 = frame 30. The lower bound of 1 keeps a
// zero frame rate from dividing by zero.
int LogoAnimation::shown_frame() const {
  const Image& logo = *ctx_.gfx.asset(ImageAsset::logo);
  // 20 animation frames per second, whatever the frame rate; then hold the last frame.
  int f = frames_ * 20 / std::max(1, ctx_.config.frame_rate);
  return std::min(f, logo.frame_count() - 1);
}

void LogoAnimation::on_draw(Canvas& canvas) {
  const Image& logo = *ctx_.gfx.asset(ImageAsset::logo);
  canvas.fill_rect(RectF{0, 0, 720, 1280}, rgb(0xF4F6FA));
  ImageDraw how;
  how.x = (720 - float(logo.width())) / 2;
  how.y = (1280 - float(logo.height())) / 2 - 40;
  how.frame = shown_frame();
  canvas.draw_image(logo, how);
}

void TitleScreen::on_create() {
  // Drawn once per frame, the pen goes from -50 to 5 at 30 units per second, about 1.8 seconds.
  offset_ = -50;
  set_timer(kTimer, kFrames);
}

void TitleScreen::on_draw(Canvas& canvas) {
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::title_back), ImageDraw{});
  TextStyle title;
  title.font = FontId::font_60;
  title.color = kWhite;
  title.scale = 1.2f;
  title.wrap_width = 300;
  title.line_pitch = 77;
  canvas.draw_text(106, 682, "Resumaro", title);
  canvas.draw_line(111, 791, float(313 + offset_), 791, 5, kWhite);
  ImageDraw pen;
  pen.x = float(256 + offset_);
  pen.y = 245;
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::pen), pen);
  if (offset_ < 5) offset_ += 30.0 / ctx_.config.frame_rate;
}

void TitleScreen::on_timer(int timer) {
  if (timer == kTimer) leave();
}

void TitleScreen::leave() {
  // The timer can still fire after a release, so the flag lets only the first of them start the
  // slide.
  if (left_) return;
  left_ = true;
  ctx_.nav.slide_to(ScreenId::Rm_MainMenu, Slide::fromleft);
}

}  // namespace resumaro
