/*
 * Paints the static layer of an editor page: background picture, field labels and section
 * headings. Labels take their height from the same field table that places the answers, so the two
 * move together, while headings have their own coordinates. Page 5 also gets its level bar labels
 * and hobby glyphs.
 */
#include "screens/editor/editor_backdrop.h"

#include "screens/editor/editor_session.h"
#include "screens/editor/skill_controls.h"

namespace resumaro {

namespace {

constexpr ImageAsset kBackgrounds[kEditorPages] = {ImageAsset::ed_back1, ImageAsset::ed_back2,
                                                   ImageAsset::ed_back3, ImageAsset::ed_back4,
                                                   ImageAsset::ed_back5};

struct Heading {
  int page;
  float x, y;
  const char* text;
};
constexpr Heading kHeadings[] = {
    {1, 40, 1112, "Gender"},
    {2, 30, 108, "WEB LINKS"},       {2, 30, 600, "REFERENCE 1"},
    {2, 30, 900, "REFERENCE 2"},     {3, 60, 900, "PROFILE"},
    {5, 60, 650, "PERSONAL SKILLS"}, {5, 60, 1040, "HOBBIES"},
};

constexpr Color kHeadingColour = rgb(0xF2A53A);

}  // namespace

void EditorBackdrop::on_draw(Canvas& canvas) {
  // Pages count from 1 and the array from 0, so page_ must lie within 1 to kEditorPages.
  canvas.draw_image(*ctx_.gfx.asset(kBackgrounds[page_ - 1]), ImageDraw{});

  TextStyle label;
  label.font = kLabelFont;
  label.color = kLabelColour;
  float label_x = page_ == 2 ? 30 : page_ == 5 ? 22 : 40;
  for (const EditorField& f : page_fields(page_)) {
    if (f.code == 33) continue;  // the profile has a heading instead
    canvas.draw_text(label_x, f.y + 3, f.label, label);
  }

  TextStyle heading;
  heading.font = FontId::Colibri30;
  heading.color = kHeadingColour;
  heading.scale = 0.8f;
  for (const Heading& h : kHeadings)
    if (h.page == page_) canvas.draw_text(h.x, h.y, h.text, heading);

  if (page_ == 5) {
    for (const LevelBarSpec& bar : level_bars())
      if (bar.label) canvas.draw_text(60, bar.y + 3, bar.label, label);
    // The glyph number is the toggle's place in hobby_toggles(), counted from 1, so reordering
    // that list changes which glyph is drawn at each position.
    int hobby = 1;
    for (const HobbySpec& h : hobby_toggles())
      draw_hobby_glyph(canvas, ctx_.gfx, hobby++, h.x, h.y, kLabelColour, 0.7f);
  }
}

}  // namespace resumaro
