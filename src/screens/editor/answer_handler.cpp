#include "screens/editor/answer_handler.h"

#include <algorithm>

#include "text/text_wrap.h"

namespace resumaro {

void AnswerHandler::on_create() {
  ctx_.cv.pageno = session_->page;
  ctx_.state.Mtype = 0;
  for (const EditorField& f : page_fields(session_->page)) hints_.push_back(prompt_example(f.prompt));
  fitted_.resize(hints_.size());
}

void AnswerHandler::on_reply(const ReplyRecord& reply) {
  const std::string type = reply.get(kReplyType);
  // Any other kind (a cancel, the photo picker's answer) changes nothing, Mtype included.
  if (type != kInputTextReplyType) return;
  const std::string data = reply.get(kReplyData);
  const EditorField* f = field_of_code(ctx_.state.Mtype);
  ctx_.state.Mtype = 0;
  if (!f || f->page != session_->page) {
    ctx_.state.SaveChang = 1;
    return;
  }
  // The text the dialog opened with, accepted as it was: nothing changes (a text of several
  // lines keeps its breaks, which the one-line dialog cannot show).
  const bool untouched = session_->untouched_code == f->code && data == session_->untouched_text;
  session_->untouched_code = 0;
  if (!untouched) {
    if (!text_fits_field(ctx_.gfx, *f, data)) {
      // Straight back in the same dialog, selected, with the reason: what is typed next
      // replaces it and nothing typed is lost.
      ctx_.state.SaveChang = 1;
      session_->refused[f->code] = data;
      open_field_dialog(ctx_, *session_, *f, kTooLongText);
      return;
    }
    ctx_.cv.*f->field = data;
    session_->refused.erase(f->code);
    ctx_.state.SaveChang = 1;
  }
  const std::string step = reply.get(kReplyAdvance);
  if (step == kAdvanceNext) advance(*f, +1);
  if (step == kAdvancePrev) advance(*f, -1);
}

void AnswerHandler::advance(const EditorField& from, int step) {
  std::span<const EditorField> fields = page_fields(session_->page);
  int i = int(&from - fields.data());
  for (i += step; i >= 0 && i < int(fields.size()); i += step) {
    if (field_shown(fields[size_t(i)], ctx_.state.CV_Tamplate)) {
      open_field_dialog(ctx_, *session_, fields[size_t(i)]);
      return;
    }
  }
}

void AnswerHandler::on_draw(Canvas& canvas) {
  std::span<const EditorField> fields = page_fields(session_->page);
  for (size_t i = 0; i < fields.size(); ++i) {
    const EditorField& f = fields[i];
    if (!field_shown(f, ctx_.state.CV_Tamplate)) continue;  // neither drawn nor measured
    if (f.code == 33)
      draw_profile(canvas, f);
    else
      draw_field(canvas, f, i);
  }
}

void AnswerHandler::draw_field(Canvas& canvas, const EditorField& f, size_t index) {
  const std::string& text = ctx_.cv.*f.field;
  // Within its limit and the canvas; a longer text (from a file, or measured in another font) is
  // kept whole in the record and only shown cut.
  const float room = std::min(f.limit, kFieldRightEdge - f.x);
  if (text.empty()) {
    TextStyle hint;
    hint.font = kLabelFont;
    hint.color = kHintColour;
    hint.alpha = 0.55f;
    canvas.draw_text(f.x, f.y + 3, fitted_[index].get(canvas, kLabelFont, hints_[index], room),
                     hint);
    return;
  }
  TextStyle style;
  style.font = kFieldFont;
  style.color = kFieldText;
  canvas.draw_text(f.x, f.y, fitted_[index].get(canvas, kFieldFont, text, room), style);
}

void AnswerHandler::draw_profile(Canvas& canvas, const EditorField& f) {
  const std::string& text = ctx_.cv.*f.field;
  TextStyle style;
  style.font = kFieldFont;
  style.color = kFieldText;
  if (text.empty()) {
    style.font = kLabelFont;
    style.color = kHintColour;
    style.alpha = 0.55f;
    canvas.draw_text(f.x, f.y + 3, "e.g. I am a good communicator with proven inter personal",
                     style);
    return;
  }
  if (text != profile_source_ || profile_lines_.empty()) {
    profile_source_ = text;
    profile_lines_ = wrap_lines(text, kProfileWrapWidth, [&](std::string_view s) {
      return canvas.text_width(kFieldFont, s);
    });
    // The page has room for a few lines above the menu: the last one shown ends in an ellipsis
    // when more follow (the whole text is in the dialog).
    if (profile_lines_.size() > size_t(kProfileVisibleLines)) {
      std::string last = profile_lines_[size_t(kProfileVisibleLines - 1)] + " " +
                         profile_lines_[size_t(kProfileVisibleLines)];
      profile_lines_.resize(size_t(kProfileVisibleLines));
      last = fit_with_ellipsis(canvas, kFieldFont, last, kProfileWrapWidth);
      if (last.size() < 3 || last.compare(last.size() - 3, 3, kEllipsis) != 0) last += kEllipsis;
      profile_lines_.back() = last;
    }
    for (std::string& line : profile_lines_)
      if (canvas.text_width(kFieldFont, line) > kProfileWrapWidth)  // one word wider than a line
        line = fit_with_ellipsis(canvas, kFieldFont, line, kProfileWrapWidth);
  }
  for (size_t i = 0; i < profile_lines_.size(); ++i)
    canvas.draw_text(f.x, f.y + float(i) * kProfilePitch, profile_lines_[i], style);
}

}  // namespace resumaro
