// The number controls of the editor: the thirteen level bars and the ten hobby toggles of page 5,
// and the two gender markers of page 1. Their values live in the CV record.
#pragma once

#include <span>

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

// ---- level bars ----
struct LevelBarSpec {
  const char* name;  // the bar's name
  int CvRecord::*level;
  const char* label;  // for the personal skills; null for the skill bars (their row is a field)
  float y;
};
std::span<const LevelBarSpec> level_bars();
inline constexpr float kLevelBarX = 390;
// Level set by a touch at canvas x; -1 outside the bar's segments (x below 400 or from 606 on).
int level_at(float x);

// Every frame a touch is held over it, sets its level from the touch's x (and SaveChang, within
// the segments); draws the `input_box` frame of its level.
class LevelBar final : public Component {
 public:
  LevelBar(AppContext& ctx, const LevelBarSpec& spec) : ctx_(ctx), spec_(spec) { depth = 700; }
  std::optional<RectF> hit_area() const override { return RectF{386, spec_.y - 10, 244, 60}; }
  void on_held(const Touch& t) override;
  void on_draw(Canvas& canvas) override;
  const LevelBarSpec& spec() const { return spec_; }

 private:
  AppContext& ctx_;
  const LevelBarSpec& spec_;
};

// ---- gender ----
// `personal_circle1_o` (male = 1) and `personal_circle2_o` (male = 2): a radio pair of which only
// the chosen marker is seen; both answer to a press. The choice leaves SaveChang alone.
class GenderMarker final : public Component {
 public:
  static constexpr float kY = 1102;
  GenderMarker(AppContext& ctx, int value) : ctx_(ctx), value_(value) { depth = 700; }
  std::optional<RectF> hit_area() const override;
  void on_create() override;
  void on_press(const Touch&) override;
  void on_draw(Canvas& canvas) override;
  int value() const { return value_; }
  float alpha() const { return alpha_; }
  void set_alpha(float a) { alpha_ = a; }
  // The other marker of the pair, set when both exist.
  GenderMarker* other = nullptr;

 private:
  AppContext& ctx_;
  int value_;
  float alpha_ = 1;
};

// ---- hobbies ----
struct HobbySpec {
  const char* name;  // the toggle's name
  int CvRecord::*flag;
  float x, y;
};
std::span<const HobbySpec> hobby_toggles();
inline constexpr float kHobbyCell = 80;

// A release over it turns its flag 0 <-> 1 (any other value stays) and sets SaveChang; draws the
// chosen look while its flag is 1 (the unchosen look is the page's art).
class HobbyToggle final : public Component {
 public:
  HobbyToggle(AppContext& ctx, const HobbySpec& spec, int hobby)
      : ctx_(ctx), spec_(spec), hobby_(hobby) {
    depth = 700;
  }
  std::optional<RectF> hit_area() const override {
    return RectF{spec_.x - 4, spec_.y - 4, kHobbyCell + 4, kHobbyCell + 4};
  }
  void on_release(const Touch&) override;
  void on_draw(Canvas& canvas) override;
  const HobbySpec& spec() const { return spec_; }

 private:
  AppContext& ctx_;
  const HobbySpec& spec_;
  int hobby_;  // 1-10
};

// Draws hobby `hobby` (1-10)'s glyph centred in its cell at (x, y).
void draw_hobby_glyph(Canvas& canvas, Graphics& gfx, int hobby, float x, float y, Color tint,
                      float alpha);

}  // namespace resumaro
