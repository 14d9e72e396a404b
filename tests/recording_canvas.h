// A Canvas that draws nothing and records every call, in order, with deterministic text metrics,
// so renderer tests can say exactly which text went where in which font, colour and alignment.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/asset_table.h"
#include "platform/graphics.h"
#include "render/page_images.h"
#include "text/font_table.h"
#include "text/text_wrap.h"

namespace resumaro::testing {

// An image that is only a name and a size.
class FakeImage final : public Image {
 public:
  FakeImage(std::string name, int frame_width, int height, int frames)
      : name_(std::move(name)), w_(frame_width), h_(height), frames_(frames) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  int frame_count() const override { return frames_; }
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
  int w_, h_, frames_;
};

struct TextCall {
  float x, y;
  std::string text;
  TextStyle style;
  // The lines as the canvas would lay them out (one unless wrapped), with this canvas's metrics.
  std::vector<std::string> lines;
};

struct ImageCall {
  std::string name;  // the image's name
  ImageDraw how;
};

struct OtherCall {
  std::string what;  // "line", "rect", "clear"
};

enum class CallKind { Text, Image, Other };

class RecordingCanvas : public Canvas {
 public:
  // Width of a text: by default half the font's pixel size per byte. Tests may replace it.
  std::function<float(FontId, std::string_view)> measure = [](FontId font, std::string_view s) {
    return float(s.size()) * float(font_spec(font).pixel_size) / 2;
  };

  std::vector<CallKind> order;  // kind of each call, in call order
  std::vector<TextCall> texts;
  std::vector<ImageCall> images;
  std::vector<OtherCall> others;

  void draw_image(const Image& image, const ImageDraw& how) override {
    order.push_back(CallKind::Image);
    images.push_back(ImageCall{image.name(), how});
  }
  void draw_text(float x, float y, std::string_view text, const TextStyle& style) override {
    order.push_back(CallKind::Text);
    TextCall call{x, y, std::string(text), style, {}};
    if (style.wrap_width > 0)
      call.lines = wrap_lines(text, style.wrap_width,
                              [&](std::string_view s) { return measure(style.font, s); });
    else
      call.lines = {std::string(text)};
    texts.push_back(std::move(call));
  }
  float text_width(FontId font, std::string_view text) override { return measure(font, text); }
  float line_height(FontId font) override { return float(font_spec(font).pixel_size); }
  void draw_line(float, float, float, float, float, Color, float) override {
    order.push_back(CallKind::Other);
    others.push_back({"line"});
  }
  void fill_rect(const RectF&, Color, float) override {
    order.push_back(CallKind::Other);
    others.push_back({"rect"});
  }
  void clear(Color) override {
    order.push_back(CallKind::Other);
    others.push_back({"clear"});
  }

  // Images drawn from the asset named `name`, in call order.
  std::vector<ImageCall> images_named(std::string_view name) const {
    std::vector<ImageCall> out;
    for (const ImageCall& c : images)
      if (c.name == name) out.push_back(c);
    return out;
  }
  const TextCall* find_text(std::string_view text) const {
    for (const TextCall& c : texts)
      if (c.text == text) return &c;
    return nullptr;
  }
};

// Stand-ins for every page image, with the frame counts and sizes of the asset table.
inline PageImages fake_page_images() {
  PageImages images;
  for (size_t i = 0; i < kPageImageCount; ++i) {
    const ImageSpec& spec = image_spec(ImageAsset(i));
    images.images[i] =
        std::make_shared<FakeImage>(spec.name, spec.width / spec.frames, spec.height, spec.frames);
  }
  return images;
}

// Whether an image drawn on a page is furniture art (timeline dots, date badges, the icons beside
// fields and headings) rather than a level indicator.
inline bool is_furniture_art(std::string_view name) {
  return name == "entry_dots" || name == "date_badge" || name == "t06_ribbon" ||
         name == "t08_quote" ||
         (name.size() == 9 && name.starts_with("t") && name.ends_with("_icons"));
}

}  // namespace resumaro::testing
