// The two share controls of the home screen: one hands the maker's web address to the share
// sheet, the other the address of the app's download page (both configured in AppConfig).
#pragma once

#include "engine/engine.h"
#include "screens/app_context.h"

namespace resumaro {

inline constexpr RectF kShareLinkArea{396, 62, 210, 60};
inline constexpr RectF kShareAppArea{626, 62, 60, 60};

// Captioned "Share URL"; acts on a tap (pressed and released over it).
class ShareLinkControl final : public Component {
 public:
  explicit ShareLinkControl(AppContext& ctx) : ctx_(ctx) { depth = 20; }

  std::optional<RectF> hit_area() const override { return kShareLinkArea; }
  void on_press(const Touch&) override { armed_ = true; }
  void on_release(const Touch&) override;
  void on_release_anywhere(const Touch&) override { armed_ = false; }
  void on_draw(Canvas& canvas) override;

  // Where the share sheet opens as a pop-over: the control's rectangle, each value halved and
  // rounded. The desktop's share sheet (the browser) has no use for it.
  RectI anchor() const;

 private:
  AppContext& ctx_;
  bool armed_ = false;
};

// Acts on any release over it: the click sound, and 5 frames later the share sheet.
class ShareAppControl final : public Component {
 public:
  static constexpr int kTimer = 0;
  static constexpr int kDelayFrames = 5;

  explicit ShareAppControl(AppContext& ctx) : ctx_(ctx) { depth = 20; }

  std::optional<RectF> hit_area() const override { return kShareAppArea; }
  void on_release(const Touch&) override;
  void on_timer(int timer) override;
  void on_draw(Canvas& canvas) override;

 private:
  AppContext& ctx_;
};

}  // namespace resumaro
