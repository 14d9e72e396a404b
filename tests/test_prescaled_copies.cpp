// Scaled copies of the art drawn again at the same size are scaled once and kept (the preview's
// toolbar while the page zooms under it): the kept copy must draw exactly the pixels the scaled
// copy drew, blended or not, tinted, translucent, and reaching past the screen's edges.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_driver.h"
#include "platform/sdl/sdl_graphics.h"

namespace resumaro {
namespace {

TEST(PrescaledCopies, DrawWhatTheScaledCopyDrew) {
  testing::shared_host();  // SDL started
  GraphicsOptions o;
  o.asset_dir = default_asset_dir();
  std::string error;
  std::unique_ptr<Graphics> g = create_headless_graphics(o, error);
  ASSERT_TRUE(g) << error;
  struct Case {
    ImageAsset image;
    int frame;
    float x, y, xscale, yscale;
    Color tint;
    float alpha;
  } cases[] = {
      {ImageAsset::tb_bar, 0, 0, 1000, 720.f / 2420, 0.3f, kWhite, 1},     // the bar, opaque
      {ImageAsset::tb_bar, 0, -37.5f, 1100, 0.41f, 0.41f, kWhite, 0.6f},   // past the left edge
      {ImageAsset::tb_panel, 0, 300, 1200, 0.5f, 0.5f, Color{200, 90, 40}, 1},  // past the bottom
      {ImageAsset::tb_icons, 2, 100.2f, 80.7f, 1.7f, 1.7f, Color{20, 30, 200}, 1},
      {ImageAsset::H_White, 3, 650, -20, 2.3f, 1.1f, kWhite, 0.8f},       // past the top right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(image_spec(c.image).name);
    ImageDraw how;
    how.x = c.x;
    how.y = c.y;
    how.frame = c.frame;
    how.xscale = c.xscale;
    how.yscale = c.yscale;
    how.tint = c.tint;
    how.alpha = c.alpha;
    const Image& image = *g->asset(c.image);
    Bitmap drawn[2];
    for (Bitmap& b : drawn) {  // the first time scaled as asked, the second from the kept copy
      g->set_target(nullptr);
      g->clear(Color{90, 120, 150});
      g->draw_image(image, how);
      b = g->read_pixels(RectI{0, 0, kCanvasWidth, kCanvasHeight});
    }
    ASSERT_EQ(drawn[0].rgba.size(), size_t(kCanvasWidth) * kCanvasHeight * 4);
    EXPECT_TRUE(drawn[0].rgba == drawn[1].rgba);
  }
}

}  // namespace
}  // namespace resumaro
