// The SDL graphics service on the software renderer: image placement (mirror, turn, frames,
// sub-rectangles, tint), lines, text alignment, views, capture, and the outside-image guard.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "app_driver.h"
#include "imaging/image_decode.h"
#include "imaging/image_header.h"
#include "imaging/png_writer.h"
#include "platform/sdl/image_library.h"

namespace resumaro::testing {
namespace {

Bitmap solid(int w, int h, std::array<uint8_t, 4> c) {
  Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::copy(c.begin(), c.end(), b.at(x, y));
  return b;
}

// A 40 x 20 picture: left half red, right half green, so mirroring and turning show.
ImagePtr two_colour(Graphics& g) {
  Bitmap b = solid(40, 20, {255, 0, 0, 255});
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) {
      b.at(x, y)[0] = 0;
      b.at(x, y)[1] = 255;
    }
  return g.image_from_bitmap(b, "two colour");
}

struct Fixture : ::testing::Test {
  Graphics& g = shared_host().graphics();
  void SetUp() override {
    g.set_target(nullptr);
    g.clear(kBlack);
  }
  std::array<uint8_t, 4> at(int x, int y) {
    Bitmap b = g.read_pixels(RectI{x, y, 1, 1});
    return {b.rgba[0], b.rgba[1], b.rgba[2], b.rgba[3]};
  }
  bool red(int x, int y) { auto p = at(x, y); return p[0] > 200 && p[1] < 50; }
  bool green(int x, int y) { auto p = at(x, y); return p[1] > 200 && p[0] < 50; }
  bool black(int x, int y) { auto p = at(x, y); return p[0] < 10 && p[1] < 10 && p[2] < 10; }
};

using GraphicsTest = Fixture;

TEST_F(GraphicsTest, MirroredImageExtendsTheOtherWayFromItsOrigin) {
  ImagePtr img = two_colour(g);
  ImageDraw how;
  how.x = 200;
  how.y = 100;
  how.xscale = -2;  // 80 wide, to the left of x 200, green half first
  g.draw_image(*img, how);
  EXPECT_TRUE(green(125, 110));
  EXPECT_TRUE(red(190, 110));
  EXPECT_TRUE(black(205, 110));
  EXPECT_TRUE(black(115, 110));
}

TEST_F(GraphicsTest, ImagesReachingPastTheTargetEdgeKeepTheirPlace) {
  ImagePtr img = two_colour(g);
  ImageDraw left;  // 160 wide from x -100: red to x -20, green from -20 to 60
  left.x = -100;
  left.y = 10;
  left.xscale = left.yscale = 4;
  g.draw_image(*img, left);
  EXPECT_TRUE(green(2, 20));
  EXPECT_TRUE(green(58, 20));
  EXPECT_TRUE(black(62, 20));
  ImageDraw right = left;  // mirrored, anchored at x 760: green from 600 to 680, red past it
  right.x = 760;
  right.xscale = -4;
  right.y = 200;
  g.draw_image(*img, right);
  EXPECT_TRUE(black(598, 210));
  EXPECT_TRUE(green(602, 210));
  EXPECT_TRUE(green(678, 210));
  EXPECT_TRUE(red(682, 210));
  EXPECT_TRUE(red(719, 210));
  ImageDraw below = left;  // reaching past the bottom edge: rows keep their scale
  below.x = 300;
  below.y = 1250;
  g.draw_image(*img, below);
  EXPECT_TRUE(red(310, 1279));
  EXPECT_TRUE(black(310, 1249));
}

TEST_F(GraphicsTest, PositiveAngleTurnsCounterClockwiseAboutTheOrigin) {
  ImagePtr img = two_colour(g);
  ImageDraw how;
  how.x = 300;
  how.y = 300;
  how.angle = 90;  // the image's +x axis now points up the screen
  g.draw_image(*img, how);
  EXPECT_TRUE(red(305, 290));    // first half just above the origin
  EXPECT_TRUE(green(305, 270));  // second half further up
  EXPECT_TRUE(black(305, 310));
  ImageDraw cw = how;
  cw.x = 500;
  cw.angle = -90;  // a quarter turn clockwise: +x points down
  g.draw_image(*img, cw);
  EXPECT_TRUE(red(495, 310));
  EXPECT_TRUE(green(495, 330));
}

TEST_F(GraphicsTest, FramesSubRectanglesAndTint) {
  // Three frames of 10 x 10: white, grey, white.
  Bitmap strip = solid(30, 10, {255, 255, 255, 255});
  for (int y = 0; y < 10; ++y)
    for (int x = 10; x < 20; ++x) std::fill_n(strip.at(x, y), 3, uint8_t(128));
  ImagePtr img = g.image_from_bitmap(strip, "strip");
  ASSERT_EQ(img->frame_count(), 1);  // a bitmap image is one frame; frames come from the assets
  ImageDraw how;
  how.x = 10;
  how.y = 10;
  how.src = RectF{10, 0, 10, 10};
  how.tint = Color{255, 0, 0};
  g.draw_image(*img, how);
  auto p = at(15, 15);
  EXPECT_NEAR(p[0], 128, 3);
  EXPECT_NEAR(p[1], 0, 3);
  EXPECT_TRUE(black(21, 15));

  // A five-frame asset: frame index past the end is clamped to the last frame.
  const ImagePtr& indicator = g.asset(ImageAsset::blue_gray_box);
  EXPECT_EQ(indicator->frame_count(), 5);
  ImageDraw last;
  last.frame = 4;
  g.clear(kBlack);
  g.draw_image(*indicator, last);
  Bitmap a = g.read_pixels(RectI{0, 0, indicator->width(), indicator->height()});
  ImageDraw beyond;
  beyond.frame = 99;
  g.clear(kBlack);
  g.draw_image(*indicator, beyond);
  Bitmap b = g.read_pixels(RectI{0, 0, indicator->width(), indicator->height()});
  EXPECT_EQ(a.rgba, b.rgba);
}

// A 10 x 10 picture whose columns are told apart by red (20 * x + 10) and rows by green.
ImagePtr ramp(Graphics& g) {
  Bitmap b = solid(10, 10, {0, 0, 0, 255});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      b.at(x, y)[0] = uint8_t(20 * x + 10);
      b.at(x, y)[1] = uint8_t(20 * y + 10);
    }
  return g.image_from_bitmap(b, "ramp");
}

TEST_F(GraphicsTest, ASourceSpillingOffThePictureDrawsOnlyItsOwnPixelsWhereTheyBelong) {
  // The source rectangle is drawn at scale 4 with its corner at (100, 100); the part of it that
  // lies outside the 10 x 10 picture stays empty and the rest does not move.
  struct Case {
    const char* name;
    RectF src;
    bool mirror_x, mirror_y;
  };
  const Case cases[] = {
      {"off the left", {-5, 0, 10, 10}, false, false},
      {"off the right", {5, 0, 10, 10}, false, false},
      {"off the top", {0, -3, 10, 10}, false, false},
      {"off the bottom", {0, 4, 10, 10}, false, false},
      {"off every side", {-2, -2, 14, 14}, false, false},
      {"off the left, mirrored", {-5, 0, 10, 10}, true, false},
      {"off the right, mirrored", {5, 0, 10, 10}, true, false},
      {"off the top, mirrored both ways", {0, -3, 10, 10}, true, true},
      {"off the bottom, mirrored top-bottom", {0, 4, 10, 10}, false, true},
  };
  ImagePtr img = ramp(g);
  constexpr float kScale = 4, kX = 100, kY = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g.clear(kBlack);
    ImageDraw how;
    how.x = c.mirror_x ? kX + c.src.w * kScale : kX;
    how.y = c.mirror_y ? kY + c.src.h * kScale : kY;
    how.xscale = c.mirror_x ? -kScale : kScale;
    how.yscale = c.mirror_y ? -kScale : kScale;
    how.src = c.src;
    g.draw_image(*img, how);
    // Each screen cell of the asked rectangle shows its own source pixel, or nothing.
    for (int j = 0; j < int(c.src.h); ++j)
      for (int i = 0; i < int(c.src.w); ++i) {
        int u = int(c.src.x) + (c.mirror_x ? int(c.src.w) - 1 - i : i);
        int v = int(c.src.y) + (c.mirror_y ? int(c.src.h) - 1 - j : j);
        auto p = at(int(kX + i * kScale + kScale / 2), int(kY + j * kScale + kScale / 2));
        if (u < 0 || u >= 10 || v < 0 || v >= 10) {
          ASSERT_TRUE(p[0] < 5 && p[1] < 5) << "cell " << i << "," << j << " should be empty";
        } else {
          ASSERT_NEAR(p[0], 20 * u + 10, 3) << "cell " << i << "," << j;
          ASSERT_NEAR(p[1], 20 * v + 10, 3) << "cell " << i << "," << j;
        }
      }
  }
}

TEST_F(GraphicsTest, APictureHeldAsReducedCopiesIsDrawnInItsFullSizeUnits) {
  // 800 x 400 held as copies of at most 200 pixels: sizes, sources and scales are the full
  // picture's, whichever copy a draw reads.
  Bitmap full = solid(800, 400, {255, 0, 0, 255});
  for (int y = 0; y < 400; ++y)
    for (int x = 400; x < 800; ++x) {
      full.at(x, y)[0] = 0;
      full.at(x, y)[1] = 255;
    }
  ImagePtr img = g.image_from_levels(make_levels(full, 200), "reduced");
  ASSERT_TRUE(img);
  EXPECT_EQ(img->width(), 800);
  EXPECT_EQ(img->height(), 400);
  ImageDraw how;
  how.x = 100;
  how.y = 100;
  how.xscale = how.yscale = 0.25f;  // 200 x 100
  how.src = RectF{300, 0, 200, 400};  // 100 red columns, then 100 green
  g.draw_image(*img, how);
  EXPECT_TRUE(red(110, 150));
  EXPECT_TRUE(green(140, 150));
  EXPECT_TRUE(black(155, 150));  // the source is 50 units wide on screen
  EXPECT_TRUE(black(120, 205));
}

TEST_F(GraphicsTest, ThickLineCoversItsWidthAndNoMore) {
  g.draw_line(100, 200, 300, 200, 5, kWhite);
  EXPECT_FALSE(black(200, 198));
  EXPECT_FALSE(black(200, 201));
  EXPECT_TRUE(black(200, 195));
  EXPECT_TRUE(black(200, 205));
  EXPECT_TRUE(black(305, 200));
}

TEST_F(GraphicsTest, TextAlignmentPlacesTheTextAboutX) {
  TextStyle s;
  s.font = FontId::font_36_B;
  s.color = kWhite;
  float w = g.text_width(s.font, "MMMM");
  ASSERT_GT(w, 40);
  auto ink_span = [&](int y0, int y1) {
    Bitmap b = g.read_pixels(RectI{0, y0, 720, y1 - y0});
    int lo = 720, hi = -1;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < 720; ++x)
        if (b.at(x, y)[0] > 128) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  s.align = Align::Left;
  g.draw_text(100, 0, "MMMM", s);
  s.align = Align::Center;
  g.draw_text(360, 100, "MMMM", s);
  s.align = Align::Right;
  g.draw_text(600, 200, "MMMM", s);
  auto [l0, l1] = ink_span(0, 90);
  auto [c0, c1] = ink_span(100, 190);
  auto [r0, r1] = ink_span(200, 290);
  EXPECT_NEAR(l0, 100, 6);
  EXPECT_NEAR((c0 + c1) / 2.0, 360, 4);
  EXPECT_NEAR(r1, 600, 6);
  EXPECT_NEAR(l1 - l0, r1 - r0, 2);
}

TEST_F(GraphicsTest, WrappedTextPutsLinesOnePitchApart) {
  TextStyle s;
  s.font = FontId::font_30;
  s.color = kWhite;
  s.wrap_width = g.text_width(s.font, "word word") + 1;
  s.line_pitch = 100;
  g.draw_text(10, 10, "word word word", s);
  auto ink_rows = [&](int y0) {
    Bitmap b = g.read_pixels(RectI{0, y0, 720, 90});
    int right = -1;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < 720; ++x)
        if (b.at(x, y)[0] > 128) right = std::max(right, x);
    return right;
  };
  int first = ink_rows(10), second = ink_rows(110);
  EXPECT_GT(first, second + 20);  // two words, then one
  EXPECT_GT(second, 0);
}

TEST_F(GraphicsTest, ViewMapsWorldUnitsOntoTheTarget) {
  g.set_view(RectF{0, 0, 2480, 4408});
  g.fill_rect(RectF{1240, 2204, 1240, 2204}, kWhite);  // the world's bottom-right quarter
  g.reset_view();
  EXPECT_FALSE(black(370, 650));
  EXPECT_TRUE(black(350, 630));
}

TEST_F(GraphicsTest, RenderTargetAndCaptureOfTheLastFrame) {
  g.fill_rect(RectF{0, 0, 720, 1010}, Color{10, 20, 30});
  ImagePtr page = g.create_target(2480, 3508);
  ASSERT_TRUE(page);
  g.set_target(page);
  g.clear(kWhite);
  Bitmap pixels = g.read_pixels(RectI{2470, 3500, 10, 8});
  EXPECT_EQ(pixels.width, 10);
  EXPECT_EQ(pixels.rgba[0], 255);
  // Capturing reads the screen canvas even while a target is selected, and keeps the target.
  Bitmap shot = g.capture_last_frame(RectI{0, 0, 720, 1010});
  EXPECT_EQ(shot.height, 1010);
  EXPECT_EQ(shot.at(719, 1009)[2], 30);
  EXPECT_EQ(g.read_pixels(RectI{0, 0, 1, 1}).rgba[0], 255);
  g.set_target(nullptr);
}

// What is dropped when a screen that drew a page is left (the scaled copies kept, the textures
// made of packed art) and the art let go with a screen draw the same pixels once made again; a
// picture held elsewhere outlives the art it was let go as.
TEST_F(GraphicsTest, DroppedCachesAndArtDrawTheSamePixelsAgain) {
  // The toolbar's bar is packed art drawn scaled through a texture; its panel a texture at once.
  auto draw = [&](const Image& bar, const Image& panel) {
    g.clear(kBlack);
    for (int pass = 0; pass < 2; ++pass) {  // a scaled copy is kept from its second time
      g.fill_rect(RectF{0, 0, 720, 500}, kBlack);
      ImageDraw b;
      b.xscale = b.yscale = 0.25f;
      g.draw_image(bar, b);
      ImageDraw p;
      p.y = 300;
      p.xscale = p.yscale = 0.3f;
      g.draw_image(panel, p);
    }
    return g.read_pixels(RectI{0, 0, 720, 500});
  };
  auto draw_assets = [&] {
    return draw(*g.asset(ImageAsset::tb_bar), *g.asset(ImageAsset::tb_panel));
  };
  const Bitmap before = draw_assets();
  ASSERT_EQ(before.width, 720);
  const ImagePtr bar = g.asset(ImageAsset::tb_bar);
  g.drop_caches();
  EXPECT_EQ(g.asset(ImageAsset::tb_bar), bar) << "the asset itself stays; its texture went";
  EXPECT_EQ(draw_assets().rgba, before.rgba);

  const ImagePtr panel = g.asset(ImageAsset::tb_panel);
  std::weak_ptr<const Image> icons = g.asset(ImageAsset::tb_icons);
  g.drop_art(ImageAsset::tb_bar, ImageAsset::tb_icons);
  EXPECT_TRUE(icons.expired());
  EXPECT_NE(g.asset(ImageAsset::tb_bar), bar) << "asked again, it is loaded anew";
  EXPECT_NE(g.asset(ImageAsset::tb_panel), panel);
  EXPECT_EQ(draw_assets().rgba, before.rgba);
  // The old pictures, held here, still draw as they did.
  EXPECT_EQ(draw(*bar, *panel).rgba, before.rgba);
}

// ---- outside images ----

std::string png_bytes(int w, int h) { return encode_png(solid(w, h, {1, 2, 3, 255})); }

// SDL_image is loaded on first use: SVG drawn at the asked size, PNG at its own, anything else
// refused with a reason (the asset loader puts it in its message).
TEST(ImageLibrary, DrawsSvgReadsPngAndRefusesTheRestWithAReason) {
  struct Case {
    std::string bytes;
    bool svg;
    int w, h;  // 0: refused
  };
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='20'>"
      "<rect width='10' height='20' fill='#ff0000'/></svg>";
  const Case cases[] = {
      {svg, true, 30, 60},
      {png_bytes(7, 5), false, 7, 5},
      {"not a picture", false, 0, 0},
      {"<svg", true, 0, 0},
  };
  for (const Case& c : cases) {
    SDL_RWops* rw = SDL_RWFromConstMem(c.bytes.data(), int(c.bytes.size()));
    ASSERT_TRUE(rw);
    std::string error;
    SDL_Surface* s = c.svg ? load_svg_surface(rw, 30, 60, error) : load_png_surface(rw, error);
    SDL_RWclose(rw);
    if (c.w == 0) {
      EXPECT_EQ(s, nullptr) << c.bytes;
      EXPECT_FALSE(error.empty()) << c.bytes;
      continue;
    }
    ASSERT_NE(s, nullptr) << error;
    EXPECT_EQ(s->w, c.w);
    EXPECT_EQ(s->h, c.h);
    SDL_FreeSurface(s);
  }
}

TEST(ImageHeader, ReadsDimensionsOfPngAndJpegAndRefusesTheRest) {
  auto png = read_image_header(png_bytes(7, 5));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->type, ImageType::Png);
  EXPECT_EQ(png->width, 7);
  EXPECT_EQ(png->height, 5);
  // JPEG: SOI, an APP0 segment, then SOF0 claiming 40000 x 30000.
  std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x75\x30\x9C\x40", 17);
  auto j = read_image_header(jpeg);
  ASSERT_TRUE(j);
  EXPECT_EQ(j->type, ImageType::Jpeg);
  EXPECT_EQ(j->width, 40000);
  EXPECT_EQ(j->height, 30000);
  const std::string refused[] = {"", "GIF89a....", std::string("\x89PNG\r\n\x1a\n", 8),
                                 std::string("\xFF\xD8\xFF\xE0\x00\x01", 6),  // bad length
                                 std::string("\xFF\xD8\xFF\xDA\x00\x04\x00\x00", 8)};
  for (const std::string& bytes : refused) EXPECT_FALSE(read_image_header(bytes)) << bytes.size();
}

TEST(OutsideImages, LoadsSmallPngRefusesBombsAndForeignFiles) {
  Graphics& g = shared_host().graphics();
  TempDir dir;
  auto write = [&](const std::string& name, const std::string& bytes) {
    std::ofstream(dir.path() + name, std::ios::binary) << bytes;
    return dir.path() + name;
  };
  ImagePtr ok = g.load_image_file(write("ok.png", png_bytes(30, 20)));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->width(), 30);
  // A PNG header that claims 40000 x 40000: refused before any decoding.
  std::string bomb = png_bytes(1, 1);
  bomb[16] = 0; bomb[17] = 0; bomb[18] = char(0x9C); bomb[19] = 0x40;
  bomb[20] = 0; bomb[21] = 0; bomb[22] = char(0x9C); bomb[23] = 0x40;
  EXPECT_FALSE(g.load_image_file(write("bomb.png", bomb)));
  EXPECT_FALSE(g.load_image_file(write("text.png", "not an image at all")));
  EXPECT_FALSE(g.load_image_file(write("trunc.png", png_bytes(30, 20).substr(0, 60))));
  EXPECT_FALSE(g.load_image_file(dir.path() + "missing.png"));
  std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>";
  EXPECT_FALSE(g.load_image_file(write("pic.svg", svg)));
}

// What a photo costs is its pixel count, read from the header: a file far larger than its pixels
// need (here a small PNG carrying a 65 MiB private chunk, as large as a stored full-size photo)
// still loads.
TEST(OutsideImages, ALargeFileWithinThePixelGuardLoads) {
  Graphics& g = shared_host().graphics();
  TempDir dir;
  std::string png = png_bytes(64, 48);
  const size_t after_ihdr = 8 + 25;  // signature, then IHDR: length, type, 13 bytes, CRC
  const uint32_t size = 65u << 20;
  std::string chunk;
  for (int shift : {24, 16, 8, 0}) chunk += char((size >> shift) & 0xFF);
  std::string body = "ruPd" + std::string(size, '\0');
  uint32_t crc = uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
  chunk += body;
  for (int shift : {24, 16, 8, 0}) chunk += char((crc >> shift) & 0xFF);
  png.insert(after_ihdr, chunk);
  const std::string path = dir.path() + "large.png";
  std::ofstream(path, std::ios::binary) << png;
  ASSERT_GT(std::filesystem::file_size(path), size_t(64) << 20);
  ImagePtr image = g.load_image_file(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 64);
  EXPECT_EQ(image->height(), 48);
}

}  // namespace
}  // namespace resumaro::testing
