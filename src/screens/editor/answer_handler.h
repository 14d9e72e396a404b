// The answer handler of one editor page: takes the text-input dialog's replies for the fields of
// its page and draws those fields' texts from the CV record every frame.
//
// An accepted text goes into the pending field (`Mtype`) when the page owns that code and the
// text fits the field (its width limit in the page font, and the byte limit of a field); a text
// that does not fit is refused: the field keeps its text and the same field's dialog opens again
// at once with the refused text selected and the reason shown in it. The text the dialog opened
// with, accepted unchanged, changes nothing (`SaveChang` included). A cancel changes nothing,
// `Mtype` included. Tab in the dialog ("advance" "next" / "prev") opens the next or previous
// field the template shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/editor/editor_session.h"
#include "render/text_fit.h"

namespace resumaro {

class AnswerHandler final : public Component {
 public:
  AnswerHandler(AppContext& ctx, std::shared_ptr<EditorSession> session)
      : ctx_(ctx), session_(std::move(session)) {
    depth = 800;
  }

  void on_create() override;
  void on_reply(const ReplyRecord& reply) override;
  void on_draw(Canvas& canvas) override;
  const EditorSession& session() const { return *session_; }

 private:
  void advance(const EditorField& from, int step);
  void draw_field(Canvas& canvas, const EditorField& f, size_t index);
  void draw_profile(Canvas& canvas, const EditorField& f);

  AppContext& ctx_;
  std::shared_ptr<EditorSession> session_;
  std::vector<FittedText> fitted_;  // one per field of the page
  std::vector<std::string> hints_;  // the prompt's example, shown in an empty field
  std::string profile_source_;
  std::vector<std::string> profile_lines_;
};

}  // namespace resumaro
