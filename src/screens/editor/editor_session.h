// What the components of one open editor page share: the page number and the answers that were
// refused as too long (offered again when the field's dialog next opens). Lives with the screen.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "screens/app_context.h"
#include "screens/editor/editor_fields.h"

namespace resumaro {

// Colours and fonts of the editor pages.
inline constexpr Color kFieldText = kWhite;
inline constexpr Color kNoticeColour = rgb(0xFFA040);
inline constexpr Color kLabelColour = rgb(0xA9BCD9);
inline constexpr Color kHintColour = rgb(0x8FA3C2);
inline constexpr FontId kFieldFont = FontId::hacon_bold;
inline constexpr FontId kNoticeFont = FontId::hacen_20;
inline constexpr FontId kLabelFont = FontId::hacen_20;

inline constexpr char kNoticeText[] = "Not available for this template";
inline constexpr char kTooLongText[] = "Too long, please try again.";
inline constexpr char kSaveFailedText[] = "Could not save this CV.";
inline constexpr char kExitQuestionText[] = "Are you sure EXIT without save ?";

// Bands of every page: the page icons above, the menu below.
inline constexpr float kTopBarHeight = 100;
inline constexpr float kMenuBandTop = 1198;
// Right edge of what a field's text may cover on the canvas.
inline constexpr float kFieldRightEdge = 700;

// The touch area of a field's row (and where its highlight lies).
RectF field_row(const EditorField& f);

// Whether `text` may go into field `f`: as wide as its limit at most (in `canvas`'s page font)
// and no longer than a field holds.
bool text_fits_field(Canvas& canvas, const EditorField& f, std::string_view text);

struct EditorSession {
  explicit EditorSession(int page_number) : page(page_number) {}
  int page;
  std::map<int, std::string> refused;  // by input request code
  // The field whose dialog opened with the field's own text, and that text as the dialog shows
  // it (one line): an answer equal to it is no change (the prefill is ours, not the person's).
  int untouched_code = 0;
  std::string untouched_text;
};

// Sets `Mtype` to the field's code and opens its text-input dialog with its current text (or
// the text last refused for it, selected, with `reason` shown) and a fit test in the page font.
void open_field_dialog(AppContext& ctx, EditorSession& session, const EditorField& f,
                       const std::string& reason = {});

}  // namespace resumaro
