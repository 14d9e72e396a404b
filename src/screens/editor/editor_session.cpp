/*
 * Works out a field's touch row, tests whether a text fits it, and opens its dialog, noting in the
 * session which text the dialog started from.
 */
#include "screens/editor/editor_session.h"

#include "text/utf8_text.h"

namespace resumaro {

RectF field_row(const EditorField& f) {
  // A profile at y 214 starts at 200 and is 994 high, ending at 1194, 4 above the menu band.
  if (f.code == 33)  // the profile: its lines down to the menu band
    return RectF{0, f.y - 14, 720, kMenuBandTop - 4 - (f.y - 14)};
  // Skill names share their rows with the level bars, which start at x 390.
  float width = f.page == 5 ? 385 : 720;
  return RectF{0, f.y - 14, width, 60};
}

bool text_fits_field(Canvas& canvas, const EditorField& f, std::string_view text) {
  return text.size() <= kMaxTextFieldBytes && canvas.text_width(kFieldFont, text) <= f.limit;
}

void open_field_dialog(AppContext& ctx, EditorSession& session, const EditorField& f,
                       const std::string& reason) {
  ctx.state.Mtype = f.code;
  TextPrompt p;
  p.prompt = f.prompt;
  auto refused = session.refused.find(f.code);
  if (refused != session.refused.end()) {
    p.initial = refused->second;
    p.initial_selected = !reason.empty();
    p.reason = reason;
    // The refused text is not the field's stored one, so no field is marked untouched.
    session.untouched_code = 0;
  } else {
    p.initial = ctx.cv.*f.field;
    std::string shown = single_line_text(p.initial);
    shown.resize(cut_at_boundary(shown, kMaxTextFieldBytes));
    session.untouched_code = f.code;
    session.untouched_text = std::move(shown);
  }
  Graphics& gfx = ctx.gfx;
  // The fit test keeps this pointer and a reference to gfx, so both must outlive the dialog.
  const EditorField* field = &f;
  p.fits = [&gfx, field](std::string_view text) { return text_fits_field(gfx, *field, text); };
  p.max_bytes = kMaxTextFieldBytes;
  ctx.dialogs.text_input(p);
}

}  // namespace resumaro
