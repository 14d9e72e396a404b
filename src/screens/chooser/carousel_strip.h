// The carousel strip: holds the strip position, moves it by the sensor's speed each frame,
// applies the end stops and places the ten template thumbnails it creates.
#pragma once

#include <array>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/chooser/carousel.h"

namespace resumaro {

// Where the thumbnails stand on the 720 x 1280 screen: their top edge, and their size (the page's
// proportions at the carousel's 480-unit width).
inline constexpr float kCarouselPictureTop = 196;
inline constexpr float kCarouselPictureWidth = 2 * kThumbnailHalfWidth;
inline constexpr float kCarouselPictureHeight = kCarouselPictureWidth * 3508.f / 2480.f;  // 679

// One template's picture on the strip, centred on its x; no behaviour of its own.
class TemplateThumbnail final : public Component {
 public:
  TemplateThumbnail(AppContext& ctx, int number) : ctx_(ctx), number_(number) { depth = 500; }
  void on_draw(Canvas& canvas) override;
  int number() const { return number_; }
  float x = 0;  // centre line, screen units

 private:
  AppContext& ctx_;
  int number_;
};

class CarouselStrip final : public Component {
 public:
  CarouselStrip(AppContext& ctx, CarouselValues& values) : ctx_(ctx), values_(values) {}

  // Takes x from `Sxx` and creates the thumbnails.
  void on_create() override;
  void on_step() override;

  int x() const { return x_; }
  void set_x(int x) { x_ = x; }
  // Where thumbnail n (1-10) was placed in the last frame.
  float thumbnail_x(int n) const { return thumbnails_.at(size_t(n - 1))->x; }

 private:
  void place();

  AppContext& ctx_;
  CarouselValues& values_;
  int x_ = kStripRightEnd;
  std::array<TemplateThumbnail*, kTemplateCount> thumbnails_{};
};

}  // namespace resumaro
