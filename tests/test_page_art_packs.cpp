// The art's build-time pixel packs and the page drawn from them: every pack holds exactly what
// SDL_image rasterises from its SVG now, and every template's page drawn from the packs (straight
// into one picture in memory, as the render tool does, and streamed into a render target, as the
// preview does) matches, within 3 levels a channel, the page drawn the way it was before the
// packs (the SVGs rasterised at load time, a render target, a read-back).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app_driver.h"
#include "base/asset_table.h"
#include "file_helpers.h"
#include "imaging/pixel_pack.h"
#include "platform/sdl/sdl_graphics.h"
#include "recording_canvas.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

std::unique_ptr<Graphics> svg_graphics() {
  testing::shared_host();  // SDL started
  GraphicsOptions o;
  o.asset_dir = default_asset_dir();
  o.only_page_assets = true;
  o.art_from_svg = true;
  std::string error;
  auto g = create_headless_graphics(o, error);
  EXPECT_TRUE(g) << error;
  return g;
}

std::unique_ptr<SurfaceGraphics> page_graphics() {
  testing::shared_host();
  GraphicsOptions o;
  o.asset_dir = default_asset_dir();
  o.only_page_assets = true;
  std::string error;
  auto g = create_surface_graphics(o, 2480, 3508, error);
  EXPECT_TRUE(g) << error;
  return g;
}

TEST(ArtPacks, EveryPackIsAFreshRasterOfItsSvg) {
  for (const ImageSpec& spec : kImageTable) {
    if (spec.kind != AssetKind::Svg) continue;
    SCOPED_TRACE(spec.file);
    Bitmap fresh =
        rasterise_svg_file(std::string(RESUMARO_ART_SOURCES) + "/" + spec.file, spec.width, spec.height);
    ASSERT_EQ(fresh.width, spec.width);
    std::string pack_file = default_asset_dir() + "/images/" + spec.file;
    pack_file.replace(pack_file.size() - 4, 4, ".px");
    std::string bytes = testing::read_bytes(pack_file);
    std::optional<PixelPack> pack = PixelPack::parse(bytes);
    ASSERT_TRUE(pack);
    ASSERT_EQ(pack->width(), spec.width);
    ASSERT_EQ(pack->height(), spec.height);
    Bitmap unpacked{spec.width, spec.height, std::vector<uint8_t>(fresh.rgba.size())};
    ASSERT_TRUE(pack->unpack(unpacked.rgba.data(), size_t(spec.width) * 4));
    EXPECT_TRUE(unpacked.rgba == fresh.rgba) << "the pack is stale: rebuild the assets";
  }
}

TEST(ArtPacks, BrokenPacksAreRefused) {
  Bitmap b{3, 300, std::vector<uint8_t>(3 * 300 * 4, 200)};
  std::string good = pack_pixels(view_of(b));
  ASSERT_TRUE(PixelPack::parse(good));
  EXPECT_TRUE(PixelPack::parse(good)->opaque() == false);  // alpha 200
  EXPECT_FALSE(PixelPack::parse(good.substr(0, good.size() - 1)));
  EXPECT_FALSE(PixelPack::parse(good + "x"));
  EXPECT_FALSE(PixelPack::parse("RPX1"));
  std::string corrupt = good;
  corrupt[corrupt.size() - 3] ^= 0x5A;
  std::optional<PixelPack> p = PixelPack::parse(corrupt);
  ASSERT_TRUE(p);
  std::vector<uint8_t> out(b.rgba.size());
  EXPECT_FALSE(p->unpack(out.data(), 12));
}

// The page is painted whole without clearing it first: the art is opaque wherever the photo does
// not lie under it, and where it does the renderer fills the page black first.
TEST(ArtPacks, EveryBackgroundIsOpaqueUnlessThePhotoLiesUnderIt) {
  for (int t = 1; t <= 10; ++t) {
    const ImageSpec& spec = image_spec(ImageAsset(size_t(ImageAsset::Tamp01) + size_t(t - 1)));
    std::string pack_file = default_asset_dir() + "/images/" + spec.file;
    pack_file.replace(pack_file.size() - 4, 4, ".px");
    std::string bytes = testing::read_bytes(pack_file);
    std::optional<PixelPack> pack = PixelPack::parse(bytes);
    ASSERT_TRUE(pack) << t;
    if (!photo_under_art(t)) {
      EXPECT_TRUE(pack->opaque()) << "template " << t;
    }
  }
}

// The render tool's sample mode unpacks the photo the build packed: it must be the photo drawn
// now, pixel for pixel (a stale pack would put an old photo on every sample page); bytes that
// are not its pack give nothing, so the tool draws the photo instead.
TEST(ArtPacks, TheSamplePhotoPackHoldsTheSamplePhoto) {
  std::string bytes = testing::read_bytes(default_asset_dir() + "/images/" + kSamplePhotoPack);
  Bitmap packed = sample_photo_from_pack(bytes);
  Bitmap drawn = sample_photo();
  ASSERT_EQ(packed.width, drawn.width);
  ASSERT_EQ(packed.height, drawn.height);
  EXPECT_TRUE(packed.rgba == drawn.rgba);
  EXPECT_EQ(sample_photo_from_pack(bytes.substr(0, bytes.size() / 2)).width, 0);
  Bitmap other{8, 8, std::vector<uint8_t>(8 * 8 * 4, 255)};
  EXPECT_EQ(sample_photo_from_pack(pack_pixels(view_of(other))).width, 0);
}

// Only the art a template draws is decoded for it; whatever its page draws is among that art.
TEST(PageArt, HoldsEveryImageTheTemplateDrawsAndOneBackground) {
  CvRecord cv = sample_cv();
  for (int* h : {&cv.hob1, &cv.hob2, &cv.hob3, &cv.hob4, &cv.hob5, &cv.hob6, &cv.hob7, &cv.hob8,
                 &cv.hob9, &cv.hob10})
    *h = 1;
  for (int t = 1; t <= 10; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    std::vector<ImageAsset> art = page_art(t);
    testing::RecordingCanvas canvas;
    PageRenderer(cv, t, testing::fake_page_images()).draw(canvas);
    for (const testing::ImageCall& call : canvas.images) {
      bool listed = false;
      for (ImageAsset id : art) listed = listed || call.name == image_spec(id).name;
      EXPECT_TRUE(listed) << call.name << " is drawn but not loaded";
    }
    int backgrounds = 0;
    for (ImageAsset id : art) backgrounds += id >= ImageAsset::Tamp01 && id <= ImageAsset::Tamp10;
    EXPECT_EQ(backgrounds, 1);
    // background, at most two indicator images, the hobby icons and three of furniture art
    EXPECT_LT(art.size(), 8u) << "more art than one template's page draws";
  }
}

struct PageCase {
  int tamplate;
  bool photo;
};

class PagesFromPacks : public ::testing::TestWithParam<PageCase> {};

TEST_P(PagesFromPacks, MatchThePagesDrawnFromTheSvgs) {
  const auto [tamplate, with_photo] = GetParam();
  Bitmap before;
  {
    auto g = svg_graphics();
    ASSERT_TRUE(g);
    CvRecord cv = sample_cv();
    if (with_photo) set_fitted_photo(cv, g->image_from_bitmap(sample_photo(), "photo"));
    ImagePtr target = g->create_target(2480, 3508);
    g->set_target(target);
    g->clear(kWhite);
    PageRenderer(cv, tamplate, page_images_from(*g, tamplate)).draw(*g);
    before = g->read_pixels(RectI{0, 0, 2480, 3508});
    g->set_target(nullptr);
  }
  ASSERT_EQ(before.width, 2480);
  auto count_off = [&](const RgbaView& now, std::string& where) {
    long off = 0;
    int worst = 0;
    for (int y = 0; y < 3508; ++y) {
      const uint8_t* a = before.at(0, y);
      const uint8_t* b = now.row(y);
      for (int x = 0; x < 2480; ++x)
        for (int c = 0; c < 3; ++c) {
          int d = std::abs(int(a[x * 4 + c]) - int(b[x * 4 + c]));
          off += d > 3;
          if (d > worst) {
            worst = d;
            where = std::to_string(d) + " at " + std::to_string(x) + "," + std::to_string(y);
          }
        }
    }
    return off;
  };
  {
    // The app's way: the packs streamed by bands into a render target (the preview's picture).
    Graphics& app = testing::shared_host().graphics();
    CvRecord cv = sample_cv();
    if (with_photo) set_fitted_photo(cv, app.image_from_bitmap(sample_photo(), "photo"));
    ImagePtr target = app.create_target(2480, 3508, true);
    app.set_target(target);
    PageRenderer(cv, tamplate, page_images_from(app, tamplate)).draw(app);
    Bitmap streamed = app.read_pixels(RectI{0, 0, 2480, 3508});
    app.set_target(nullptr);
    ASSERT_EQ(streamed.width, 2480);
    std::string where;
    EXPECT_EQ(count_off(view_of(streamed), where), 0) << "render target: largest difference " << where;
  }
  auto g = page_graphics();
  ASSERT_TRUE(g);
  CvRecord cv = sample_cv();
  if (with_photo) set_fitted_photo(cv, g->image_from_bitmap(sample_photo(), "photo"));
  PageRenderer(cv, tamplate, page_images_from(*g, tamplate)).draw(*g);
  RgbaView now = g->pixels();
  ASSERT_EQ(now.width, 2480);
  ASSERT_EQ(now.height, 3508);
  std::string where;
  EXPECT_EQ(count_off(now, where), 0) << "picture in memory: largest difference " << where;
}

std::vector<PageCase> page_cases() {
  std::vector<PageCase> cases;
  for (int t = 1; t <= 10; ++t) cases.push_back({t, true});
  // the photo windows of the translucent art, empty
  cases.push_back({8, false});
  cases.push_back({10, false});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Templates, PagesFromPacks, ::testing::ValuesIn(page_cases()),
                         [](const auto& info) {
                           std::string name = "T";
                           name += std::to_string(info.param.tamplate);
                           name += info.param.photo ? "_photo" : "_no_photo";
                           return name;
                         });

}  // namespace
}  // namespace resumaro
