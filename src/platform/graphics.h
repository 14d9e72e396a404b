// Drawing seam: what every screen and the page renderer draw through.
//
// Implementations (platform/sdl/sdl_graphics.*, and the recording canvas of the tests) guarantee:
//  - coordinates are floats in the current view's units (canvas units, or world units on a
//    screen with a view, see Canvas::set_view); y grows downward;
//  - draw calls take effect in call order (later calls paint over earlier ones);
//  - a multi-frame image is one horizontal strip of equal frames; Image::width() is one frame;
//  - nothing here reads a clock or keeps state between frames except caches.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace resumaro {

// 24-bit RGB colour.
struct Color {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Color&, const Color&) = default;
};
inline constexpr Color kWhite{255, 255, 255};
inline constexpr Color kBlack{0, 0, 0};
constexpr Color rgb(uint32_t hex) {
  return Color{uint8_t(hex >> 16), uint8_t(hex >> 8), uint8_t(hex)};
}

struct RectF {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(const RectF&, const RectF&) = default;
};
struct RectI {
  int x = 0, y = 0, w = 0, h = 0;
  friend bool operator==(const RectI&, const RectI&) = default;
};

// Every font asset the app uses. The typeface and pixel size of each is one table in
// platform/font_table.h.
enum class FontId : uint8_t {
  font_23,
  font_26,
  font_26_B,
  font_30,
  font_30_B,
  font_36,
  font_36_B,
  font_39,
  font_39_B,
  font_40_B,
  font_50_B,
  font_60,
  font_60_B,
  font_80_B,
  font_100_B,
  Colibri30,
  hacon_bold,
  hacen_20,
  kCount
};

enum class Align : uint8_t { Left, Center, Right };

// A CPU-side RGBA picture, rows top to bottom, 4 bytes per pixel in R, G, B, A order.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  uint8_t* at(int x, int y) { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
  const uint8_t* at(int x, int y) const {
    return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
  }
};

// RGBA pixels in memory seen without a copy: row y starts `pitch` bytes after row y - 1.
struct RgbaView {
  const uint8_t* pixels = nullptr;
  size_t pitch = 0;
  int width = 0;
  int height = 0;
  const uint8_t* row(int y) const { return pixels + size_t(y) * pitch; }
};
inline RgbaView view_of(const Bitmap& b) {
  return RgbaView{b.rgba.data(), size_t(b.width) * 4, b.width, b.height};
}

// An image held by the graphics service (a texture, a render target or a test stand-in).
class Image {
 public:
  virtual ~Image() = default;
  virtual int width() const = 0;  // of one frame
  virtual int height() const = 0;
  virtual int frame_count() const = 0;
  // Name of the asset it was loaded from, or a description; for tests and error messages.
  virtual const std::string& name() const = 0;
};
using ImagePtr = std::shared_ptr<Image>;

// An image known only by its size: stands for a photo where its pixels are not needed (the slot
// files record only that there is one, and the crop is fitted to its size).
class SizeOnlyImage final : public Image {
 public:
  SizeOnlyImage(int width, int height, std::string name = "photo")
      : width_(width), height_(height), name_(std::move(name)) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  int frame_count() const override { return 1; }
  const std::string& name() const override { return name_; }

 private:
  int width_, height_;
  std::string name_;
};

// How one image is drawn. The image's origin (top-left corner of the source rectangle) is placed
// at (x, y). Negative scales mirror about that point. `angle` is in degrees, positive turning
// counter-clockwise on screen, about (x, y). Tint multiplies colours (white = untinted).
struct ImageDraw {
  float x = 0, y = 0;
  int frame = 0;
  float xscale = 1, yscale = 1;
  float angle = 0;
  Color tint = kWhite;
  float alpha = 1;
  std::optional<RectF> src;  // sub-rectangle of the frame, in image pixels; whole frame if unset
};

// How one text is drawn. y is the top of the first line. With wrap_width > 0 the text is broken
// at spaces into lines no wider than wrap_width (see text_wrap.h), line n at y + n * line_pitch,
// each aligned about x. `scale` enlarges the glyphs (and the wrap width and pitch with them).
struct TextStyle {
  FontId font = FontId::font_36;
  Color color = kBlack;
  Align align = Align::Left;
  float wrap_width = 0;
  float line_pitch = 0;
  float scale = 1;
  float alpha = 1;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void draw_image(const Image& image, const ImageDraw& how) = 0;
  virtual void draw_text(float x, float y, std::string_view text, const TextStyle& style) = 0;
  // Width in units of `text` drawn on one line in `font` at scale 1.
  virtual float text_width(FontId font, std::string_view text) = 0;
  // Height in units of one line of `font`.
  virtual float line_height(FontId font) = 0;
  // A line `thickness` units wide centred on the segment, square ends.
  virtual void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                         float alpha = 1) = 0;
  virtual void fill_rect(const RectF& rect, Color color, float alpha = 1) = 0;
  // Clears the whole current target.
  virtual void clear(Color color) = 0;
};

}  // namespace resumaro
