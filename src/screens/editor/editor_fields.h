// The sixty text fields of the five editor pages as one constant table: input request code, CV
// record field, page, prompt of the text-input dialog, the templates that show the field, and
// where the page draws it. Which fields a template hides is read from this table alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "document/cv_record.h"
#include "screens/screen_ids.h"

namespace resumaro {

inline constexpr int kEditorPages = 5;
inline constexpr int kFieldCodes = 60;

// A set of template numbers 1-10, one bit per template.
using TemplateSet = uint16_t;
constexpr TemplateSet templates_all() { return 0x7FE; }
constexpr TemplateSet templates_only(std::initializer_list<int> ts) {
  TemplateSet s = 0;
  for (int t : ts) s = TemplateSet(s | (1u << t));
  return s;
}
constexpr TemplateSet templates_but(std::initializer_list<int> ts) {
  return TemplateSet(templates_all() & ~templates_only(ts));
}
constexpr bool in_set(TemplateSet s, int tamplate) {
  return tamplate >= 1 && tamplate <= 10 && (s >> tamplate) & 1u;
}

struct EditorField {
  int code;                      // input request code, 1-60
  std::string CvRecord::*field;  // where the answer goes
  int page;                      // 1-5
  const char* name;              // the field's name in the record
  const char* label;             // shown beside the field on its page
  const char* prompt;            // the dialog's prompt
  TemplateSet shown;             // templates that show the field (and open its dialog)
  float x, y;                    // top-left of the text on the page
  float limit;                   // widest text in the page font, in canvas units
  float notice_y;                // y of the notice that stands in for a hidden field
};

// All sixty, page by page, each page's fields in drawing order (its table order).
std::span<const EditorField> editor_fields();
// The fields of page 1-5, in drawing order.
std::span<const EditorField> page_fields(int page);
// The field of an input request code; null for codes outside 1-60.
const EditorField* field_of_code(int code);

constexpr bool field_shown(const EditorField& f, int tamplate) { return in_set(f.shown, tamplate); }

// The profile: wrapped to lines of this width at this pitch; its limit is on the unwrapped text.
inline constexpr float kProfileWrapWidth = 560;
inline constexpr float kProfilePitch = 60;
// Lines of the profile the page has room for above the menu band.
inline constexpr int kProfileVisibleLines = 4;

// Editor page of a screen (1-5), or nullopt for other screens; and the screen of a page (a page
// outside 1-5 opens page 1).
std::optional<int> editor_page_of(ScreenId id);
ScreenId editor_page_screen(int page);

// The example in a prompt's parentheses ("e.g. Orvan Telick"), for the empty field's hint.
std::string prompt_example(const char* prompt);

}  // namespace resumaro
