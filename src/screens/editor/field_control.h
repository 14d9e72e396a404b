// The field control of one text field: an invisible touch area over the field's row that lights
// the row while a touch is held on it and, on a release over it, opens the field's text-input
// dialog (when the template shows the field). A field the preview's fit notice sent the user to
// is lit for a moment when the page opens.
#pragma once

#include <memory>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/editor/editor_session.h"

namespace resumaro {

class FieldControl final : public Component {
 public:
  FieldControl(AppContext& ctx, std::shared_ptr<EditorSession> session, const EditorField& field)
      : ctx_(ctx), session_(std::move(session)), field_(field) {
    depth = 900;
  }

  std::optional<RectF> hit_area() const override { return field_row(field_); }
  void on_press(const Touch&) override { hold_ = 1; }
  void on_enter(const Touch&) override { hold_ = 1; }
  void on_leave(const Touch&) override { hold_ = 0; }
  void on_create() override;
  void on_release(const Touch&) override;
  void on_step() override;
  void on_draw(Canvas& canvas) override;
  bool wants_frames() const override { return spotlight_ > 0; }

  const EditorField& field() const { return field_; }
  int hold() const { return hold_; }
  // Frames the field stays lit for having been sent to.
  int spotlight() const { return spotlight_; }
  static constexpr int kSpotlightFrames = 90;

 private:
  AppContext& ctx_;
  std::shared_ptr<EditorSession> session_;
  const EditorField& field_;
  int hold_ = 0;
  int spotlight_ = 0;
};

}  // namespace resumaro
