/*
 * Draws a strip and a notice for each field of the page that the current template hides.
 */
#include "screens/editor/notice_layer.h"

#include "screens/editor/editor_session.h"

namespace resumaro {

void NoticeLayer::on_draw(Canvas& canvas) {
  const Image& strip = *ctx_.gfx.asset(ImageAsset::ed_notice);
  TextStyle style;
  style.font = kNoticeFont;
  style.color = kNoticeColour;
  // The strip starts 10 left of the text, so the extra 24 leaves 14 on its right.
  const float strip_width = canvas.text_width(kNoticeFont, kNoticeText) + 24;
  for (const EditorField& f : page_fields(page_)) {
    if (field_shown(f, ctx_.state.CV_Tamplate)) continue;
    ImageDraw how;
    how.x = f.x - 10;
    how.y = f.notice_y - 7;
    how.xscale = strip_width / float(strip.width());
    canvas.draw_image(strip, how);
    canvas.draw_text(f.x, f.notice_y, kNoticeText, style);
  }
}

}  // namespace resumaro
