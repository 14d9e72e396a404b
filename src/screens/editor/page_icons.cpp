/*
 * Draws the tabs of the top bar and opens a page with a click sound, shared by the icons and the
 * desktop keys.
 */
#include "screens/editor/page_icons.h"

#include "screens/editor/editor_fields.h"
#include "screens/editor/editor_session.h"

namespace resumaro {

namespace {
constexpr const char* kPageNames[kEditorPages] = {"Personal", "Links", "Education", "Experience",
                                                  "Skills"};
}

void open_editor_page(AppContext& ctx, int page) {
  ctx.audio.play(SoundAsset::klick_snd);
  ctx.nav.go_to(editor_page_screen(page));
}

void PageIcon::on_draw(Canvas& canvas) {
  bool open = page_ == open_;
  // Pages count from 1: page 2 starts at 144, and the five tabs of 144 fill 720.
  float x = float(page_ - 1) * kPageIconWidth;
  ImageDraw tab;
  tab.x = x;
  tab.y = 0;
  tab.frame = open ? 1 : 0;
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::ed_tab), tab);
  const Image& icons = *ctx_.gfx.asset(ImageAsset::ed_page_icons);
  ImageDraw icon;
  // Half of the width left over goes on each side, which centres the icon in its tab.
  icon.x = x + (kPageIconWidth - float(icons.width())) / 2;
  icon.y = 10;
  icon.frame = page_ - 1;
  icon.alpha = open ? 1 : 0.6f;
  canvas.draw_image(icons, icon);
  TextStyle label;
  label.font = FontId::Colibri30;
  label.color = open ? kWhite : kLabelColour;
  label.align = Align::Center;
  label.scale = 0.7f;
  canvas.draw_text(x + kPageIconWidth / 2, 64, kPageNames[page_ - 1], label);
}

}  // namespace resumaro
