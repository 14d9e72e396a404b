#include "screens/preview/pages_mark.h"

namespace resumaro {

namespace {

constexpr FontId kFont = FontId::hacen_20;
constexpr Color kTabColour = rgb(0x16283D);
constexpr Color kTabEdge = rgb(0x6FA8DC);
constexpr Color kInk = rgb(0xD6E6F5);

}  // namespace

bool PagesMark::shown() const {
  const PreviewState& s = screen_.state();
  return s.pages == 2 && s.Pause == 0;
}

bool PagesMark::more_below() const {
  const PreviewState& s = screen_.state();
  return s.view.y + s.view.h < s.world_h - 0.5f;
}

void PagesMark::on_draw(Canvas& canvas) {
  if (!shown()) return;
  Graphics& gfx = ctx_.gfx;
  gfx.reset_view();  // drawn in canvas units, whatever the view
  canvas.fill_rect(kTab, kTabEdge);
  canvas.fill_rect(RectF{kTab.x + 2, kTab.y + 2, kTab.w - 4, kTab.h - 4}, kTabColour);
  TextStyle style;
  style.font = kFont;
  style.color = kInk;
  const float pad = 12, lh = canvas.line_height(kFont);
  canvas.draw_text(kTab.x + pad, kTab.y + (kTab.h - lh) / 2, kText, style);
  // The chevron: two strokes meeting at its tip, below (more to see) or above (the foot reached).
  const float cx = kTab.x + kTab.w - pad - 9, cy = kTab.y + kTab.h / 2, half = 8, rise = 5;
  const float dir = more_below() ? 1.f : -1.f;
  canvas.draw_line(cx - half, cy - rise * dir, cx, cy + rise * dir, 3, kInk);
  canvas.draw_line(cx, cy + rise * dir, cx + half, cy - rise * dir, 3, kInk);
  if (screen_.view) gfx.set_view(*screen_.view);
}

}  // namespace resumaro
