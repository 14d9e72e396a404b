/*
 * Edits and draws the values of the CV record that are not text: skill levels, the gender marker
 * and the hobbies. The tables bind each bar or hobby to a record member through a member pointer,
 * so one class serves all bars and another all hobbies. Bars and hobbies read the record at every
 * draw, while a gender marker keeps its own alpha, set from the record on creation and afterwards
 * by presses on it or its partner.
 */
#include "screens/editor/skill_controls.h"

#include <algorithm>

#include "screens/editor/editor_session.h"

namespace resumaro {

namespace {

using R = CvRecord;

// The first eight bars use the y of the skill fields on page 5, 110 to 530 in steps of 60, so the
// two tables must change together.
constexpr LevelBarSpec kBars[] = {
    {"Pro_S_01", &R::SK01, nullptr, 110},
    {"Pro_S_02", &R::SK02, nullptr, 170},
    {"Pro_S_03", &R::SK03, nullptr, 230},
    {"Pro_S_04", &R::SK04, nullptr, 290},
    {"Pro_S_05", &R::SK05, nullptr, 350},
    {"Pro_S_06", &R::SK06, nullptr, 410},
    {"Pro_S_07", &R::SK07, nullptr, 470},
    {"Pro_S_08", &R::SK08, nullptr, 530},
    {"Pre_SK_Leadership", &R::SK_Leadership, "Leadership", 720},
    {"Pre_SK_Creative", &R::SK_Creative, "Creativity", 780},
    {"Pre_SK_Teamwork", &R::SK_Teamwork, "Teamwork", 840},
    {"Pre_SK_Communication", &R::SK_Communication, "Communication", 900},
    {"Pre_SK_Hardwork", &R::SK_Hardwork, "Hard work", 960},
};

// Segment edges on the canvas: level n from kEdges[n] up to (not including) kEdges[n + 1].
constexpr float kEdges[] = {400, 435, 475, 520, 560, 606};

// The order gives the hobby number and with it the glyph frame: the first row is hobby 1 and frame
// 0.
constexpr HobbySpec kHobbies[] = {
    {"baseball_o", &R::hob1, 256, 1026}, {"handball_o", &R::hob2, 347, 1026},
    {"cycle_o", &R::hob3, 441, 1026},    {"football_o", &R::hob4, 533, 1026},
    {"reading_o", &R::hob5, 70, 1111},   {"music_o", &R::hob6, 162, 1111},
    {"camera_o", &R::hob7, 254, 1111},   {"boling_o", &R::hob8, 347, 1111},
    {"swim_o", &R::hob9, 439, 1111},     {"gaming_o", &R::hob10, 532, 1111},
};

// The two markers: x of each, and its label.
constexpr float kMarkerX[2] = {290, 470};
constexpr const char* kMarkerLabel[2] = {"Male", "Female"};

}  // namespace

std::span<const LevelBarSpec> level_bars() { return kBars; }
std::span<const HobbySpec> hobby_toggles() { return kHobbies; }

// Segments are half-open, so x 475 is level 2 and 474 is level 1. Left of 400, or from 606 on, the
// result is -1, which is no level.
int level_at(float x) {
  for (int n = 0; n < 5; ++n)
    if (x >= kEdges[n] && x < kEdges[n + 1]) return n;
  return -1;
}

void LevelBar::on_held(const Touch& t) {
  int level = level_at(t.x);
  // A touch that slides off the segments keeps the last level.
  if (level < 0) return;
  ctx_.cv.*spec_.level = level;
  ctx_.state.SaveChang = 1;
}

void LevelBar::on_draw(Canvas& canvas) {
  const Image& box = *ctx_.gfx.asset(ImageAsset::input_box);
  ImageDraw how;
  how.x = kLevelBarX;
  how.y = spec_.y;
  // A level from a file outside 0-4 shows as the nearest one; the record keeps it.
  how.frame = std::clamp(ctx_.cv.*spec_.level, 0, box.frame_count() - 1);
  canvas.draw_image(box, how);
}

std::optional<RectF> GenderMarker::hit_area() const {
  return RectF{kMarkerX[value_ - 1], kY, 160, 56};
}

void GenderMarker::on_create() {
  int male = ctx_.cv.male;
  // With neither value stored, both markers are lit until one is pressed.
  if (male == 1 || male == 2)
    alpha_ = male == value_ ? 1.f : 0.f;
  else
    alpha_ = 1;
}

void GenderMarker::on_press(const Touch&) {
  alpha_ = 1;
  if (other) other->set_alpha(0);
  ctx_.cv.male = value_;
}

void GenderMarker::on_draw(Canvas& canvas) {
  float x = kMarkerX[value_ - 1];
  if (alpha_ > 0) {
    ImageDraw how;
    how.x = x;
    how.y = kY;
    how.alpha = alpha_;
    canvas.draw_image(*ctx_.gfx.asset(ImageAsset::ed_marker), how);
  }
  TextStyle label;
  label.font = kFieldFont;
  label.color = alpha_ > 0.5f ? kWhite : kLabelColour;
  label.align = Align::Center;
  canvas.draw_text(x + 80, kY + 12, kMarkerLabel[value_ - 1], label);
}

void HobbyToggle::on_release(const Touch&) {
  int& flag = ctx_.cv.*spec_.flag;
  // A flag other than 0 or 1 is left as it is.
  if (flag == 1)
    flag = 0;
  else if (flag == 0)
    flag = 1;
  ctx_.state.SaveChang = 1;
}

void HobbyToggle::on_draw(Canvas& canvas) {
  if (ctx_.cv.*spec_.flag != 1) return;
  ImageDraw disc;
  disc.x = spec_.x;
  disc.y = spec_.y;
  canvas.draw_image(*ctx_.gfx.asset(ImageAsset::ed_hobby_on), disc);
  draw_hobby_glyph(canvas, ctx_.gfx, hobby_, spec_.x, spec_.y, kWhite, 1);
}

void draw_hobby_glyph(Canvas& canvas, Graphics& gfx, int hobby, float x, float y, Color tint,
                      float alpha) {
  const Image& glyphs = *gfx.asset(ImageAsset::H_White);
  constexpr float kGlyph = 46;
  ImageDraw how;
  how.frame = hobby - 1;
  // One scale for both axes keeps the proportions and makes the glyph 46 high.
  how.xscale = how.yscale = kGlyph / float(glyphs.height());
  how.x = x + (kHobbyCell - kGlyph) / 2;
  how.y = y + (kHobbyCell - kGlyph) / 2;
  how.tint = tint;
  how.alpha = alpha;
  canvas.draw_image(glyphs, how);
}

}  // namespace resumaro
