// Our linear scaler against SDL's own linear stretch: the same bytes for every case, on one
// thread and on several, for the whole destination and for parts of it; and drawn through the
// graphics, against the software renderer's own scaled copy.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <random>
#include <utility>
#include <vector>

#include "app_driver.h"
#include "imaging/linear_stretch.h"
#include "platform/sdl/sdl_graphics.h"

namespace resumaro {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr noise_surface(int w, int h, uint32_t seed) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32),
               SDL_FreeSurface);
  std::mt19937 rng(seed);
  for (int y = 0; y < h; ++y) {
    auto* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
    // Smooth ramps with noise on top: every channel (alpha too) takes values across 0..255, and
    // neighbours differ by small and large steps.
    for (int x = 0; x < w * 4; ++x) row[x] = uint8_t((x * 7 + y * 13) / 3 + (rng() % 97));
  }
  return s;
}

TEST(LinearStretch, SameBytesAsSdl) {
  struct Case {
    int src_w, src_h;
    SDL_Rect from;  // w == 0: the whole source
    int dst_w, dst_h;
    StretchPart part;  // width == 0: the whole destination
  } cases[] = {
      {64, 48, {}, 200, 150, {}},                       // up, non-integer
      {300, 200, {}, 97, 61, {}},                       // down, non-integer
      {100, 80, {13, 7, 61, 44}, 122, 88, {}},          // a part of the source, doubled
      {40, 30, {}, 41, 29, {}},                         // nearly its own size
      {1, 1, {}, 5, 7, {}},                             // one source pixel
      {1, 10, {}, 9, 3, {}},                            // one source column
      {10, 1, {}, 3, 9, {}},                            // one source row
      {50, 40, {}, 1, 1, {}},                           // one destination pixel
      {50, 40, {}, 1, 40, {}},                          // one destination column
      {3, 3, {}, 1000, 2, {}},                          // far up one way, down the other
      {5000, 4, {}, 3, 2, {}},                          // far down
      {2, 2, {}, 3, 3, {}},                             // only edge pixels
      {97, 131, {5, 9, 80, 111}, 300, 500, {20, 30, 200, 400}},  // a part of the destination
      {97, 131, {}, 300, 500, {250, 470, 50, 30}},     // its bottom right corner
      {97, 131, {}, 300, 500, {0, 0, 1, 500}},         // its first column
      {600, 800, {40, 60, 520, 700}, 2480, 3339, {}},  // a photo up to a page (many threads)
      {2480, 3508, {300, 500, 1300, 2000}, 936, 1440, {0, 100, 720, 1280}},  // a page zoomed out
  };
  for (const Case& c : cases) {
    SDL_Rect from = c.from.w > 0 ? c.from : SDL_Rect{0, 0, c.src_w, c.src_h};
    StretchPart part = c.part.width > 0 ? c.part : StretchPart{0, 0, c.dst_w, c.dst_h};
    SCOPED_TRACE(::testing::Message() << c.src_w << "x" << c.src_h << " (" << from.x << "," << from.y
                                    << " " << from.w << "x" << from.h << ") -> " << c.dst_w << "x"
                                    << c.dst_h << " part " << part.left << "," << part.top << " "
                                    << part.width << "x" << part.height);
    SurfacePtr src = noise_surface(c.src_w, c.src_h, uint32_t(c.src_w * 31 + c.dst_h));
    SurfacePtr want(SDL_CreateRGBSurfaceWithFormat(0, c.dst_w, c.dst_h, 32, SDL_PIXELFORMAT_RGBA32),
                    SDL_FreeSurface);
    ASSERT_EQ(SDL_SoftStretchLinear(src.get(), &from, want.get(), nullptr), 0) << SDL_GetError();
    StretchSource s{static_cast<const uint8_t*>(src->pixels) + size_t(from.y) * size_t(src->pitch) +
                        size_t(from.x) * 4,
                    size_t(src->pitch), from.w, from.h};
    for (auto [threads, handing] : {std::pair{1, false}, {3, false}, {0, false}, {4, true}}) {
      SCOPED_TRACE(::testing::Message() << threads << " threads" << (handing ? ", bands handed on" : ""));
      const size_t pitch = size_t(part.width) * 4 + 12;  // rows with a gap after them
      std::vector<uint8_t> written(pitch * size_t(part.height), 0xA5), got = written;
      // Handed on: each band copied out as it is handed, so a band handed before it was
      // written, or not at all, shows.
      int next_top = 0;
      StretchBandDone copy_out = [&](int top, int rows) {
        EXPECT_EQ(top, next_top) << "bands in order, none left out";
        next_top = top + rows;
        std::copy_n(written.data() + size_t(top) * pitch, size_t(rows) * pitch,
                    got.data() + size_t(top) * pitch);
      };
      ASSERT_TRUE(stretch_linear(s, c.dst_w, c.dst_h, part, written.data(), pitch, threads,
                                 handing ? copy_out : StretchBandDone{}));
      if (handing)
        EXPECT_EQ(next_top, part.height);
      else
        got = written;
      int differing = 0;
      for (int y = 0; y < part.height; ++y) {
        const uint8_t* w = static_cast<const uint8_t*>(want->pixels) +
                           size_t(part.top + y) * size_t(want->pitch) + size_t(part.left) * 4;
        const uint8_t* g = got.data() + size_t(y) * pitch;
        if (std::memcmp(w, g, size_t(part.width) * 4) != 0) ++differing;
        for (size_t k = size_t(part.width) * 4; k < pitch; ++k)
          if (g[k] != 0xA5) ++differing;  // nothing written past the row
      }
      EXPECT_EQ(differing, 0) << "rows differing";
    }
  }
}

// Drawn through the graphics: an opaque picture scaled by our scaler must land exactly as the
// same pixels held in a target, which the software renderer scales itself (inside the screen,
// and through its temporary picture when the copy reaches past an edge).
TEST(LinearStretch, DrawsWhatTheRenderersScaledCopyDraws) {
  testing::shared_host();  // SDL started
  GraphicsOptions o;
  o.asset_dir = default_asset_dir();
  std::string error;
  std::unique_ptr<Graphics> window = create_headless_graphics(o, error);
  ASSERT_TRUE(window) << error;
  std::unique_ptr<SurfaceGraphics> page = create_surface_graphics(o, 800, 900, error);
  ASSERT_TRUE(page) << error;
  SurfacePtr noise = noise_surface(157, 113, 7);
  Bitmap bitmap{157, 113, std::vector<uint8_t>(157 * 113 * 4)};
  for (int y = 0; y < 113; ++y)
    std::memcpy(bitmap.at(0, y), static_cast<const uint8_t*>(noise->pixels) + size_t(y) * size_t(noise->pitch),
                157 * 4);
  for (size_t i = 3; i < bitmap.rgba.size(); i += 4) bitmap.rgba[i] = 255;  // opaque
  struct Case {
    const char* what;
    float x, y, xscale, yscale;
    std::optional<RectF> src;
  } cases[] = {
      {"up", 10.3f, 20.7f, 2.37f, 1.9f, {}},
      {"down", 100, 200, 0.41f, 0.63f, {}},
      {"a part of it", 40, 60, 3.3f, 2.2f, RectF{10.5f, 7.2f, 80, 60}},
      {"past the top left", -40.5f, -30, 3.1f, 3.1f, {}},
      {"past the bottom right", 600, 700, 2.2f, 2.7f, {}},
      {"past every edge", -500, -800, 9.3f, 14.2f, {}},
  };
  for (Graphics* g : {window.get(), static_cast<Graphics*>(page.get())}) {
    ImagePtr picture = g->image_from_bitmap(bitmap, "noise");
    ImagePtr target = g->create_target(157, 113, true);
    ASSERT_TRUE(picture && target);
    g->set_target(target);
    g->draw_image(*picture, ImageDraw{});
    ASSERT_TRUE(g->read_pixels(RectI{0, 0, 157, 113}).rgba == bitmap.rgba);
    g->set_target(nullptr);
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << (g == window.get() ? "canvas texture, " : "page, ") << c.what);
      ImageDraw how;
      how.x = c.x;
      how.y = c.y;
      how.xscale = c.xscale;
      how.yscale = c.yscale;
      how.src = c.src;
      Bitmap drawn[2];
      const Image* from[2] = {picture.get(), target.get()};
      for (int i = 0; i < 2; ++i) {
        g->set_target(nullptr);
        g->clear(Color{90, 120, 150});
        g->draw_image(*from[i], how);
        drawn[i] = g == window.get() ? g->read_pixels(RectI{0, 0, kCanvasWidth, kCanvasHeight})
                                     : Bitmap{};
        if (g != window.get()) {
          RgbaView v = page->pixels();
          drawn[i] = Bitmap{v.width, v.height, std::vector<uint8_t>(v.pixels, v.pixels + v.pitch * size_t(v.height))};
        }
      }
      ASSERT_FALSE(drawn[0].rgba.empty());
      int differing = 0;
      for (size_t k = 0; k < drawn[0].rgba.size(); ++k) differing += drawn[0].rgba[k] != drawn[1].rgba[k];
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST(LinearStretch, RefusesWhatItCannotScale) {
  std::vector<uint8_t> pixels(4 * 4 * 4, 1), out(8 * 8 * 4, 0);
  StretchSource s{pixels.data(), 16, 4, 4};
  EXPECT_FALSE(stretch_linear(s, 8, 8, StretchPart{4, 0, 5, 8}, out.data(), 32));  // past the right
  EXPECT_FALSE(stretch_linear(s, 0, 8, StretchPart{0, 0, 0, 8}, out.data(), 32));  // no width
  EXPECT_FALSE(stretch_linear(StretchSource{pixels.data(), 16, 70000, 1}, 8, 8,
                              StretchPart{0, 0, 8, 8}, out.data(), 32));  // past SDL's limit
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint8_t b) { return b == 0; }));
}

}  // namespace
}  // namespace resumaro
