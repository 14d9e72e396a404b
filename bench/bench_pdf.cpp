// The sample CV's page written as a PDF, per template: drawing through the PDF canvas and
// finishing the document (fonts subset, pictures compressed). Counters give the file's size and
// where the time went: starting the surface, background and small art, the photo, the texts
// (lines and boxes included) and finishing, each in milliseconds per page. Goals: one page in at
// most 60 ms, a Latin-script CV with its photo in at most 150 KB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "page_graphics.h"
#include "platform/pdf/pdf_page.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/document_details.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"

namespace {

using namespace resumaro;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Forwards every call to the page and adds its time to the kind of drawing it is.
class TimedCanvas final : public Canvas {
 public:
  explicit TimedCanvas(Canvas& to) : to_(to) {}
  double art = 0, photo = 0, text = 0;

  void draw_image(const Image& image, const ImageDraw& how) override {
    auto start = Clock::now();
    to_.draw_image(image, how);
    (image.name() == "sample" ? photo : art) += ms_since(start);
  }
  void draw_text(float x, float y, std::string_view s, const TextStyle& style) override {
    auto start = Clock::now();
    to_.draw_text(x, y, s, style);
    text += ms_since(start);
  }
  float text_width(FontId font, std::string_view s) override { return to_.text_width(font, s); }
  float line_height(FontId font) override { return to_.line_height(font); }
  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha) override {
    auto start = Clock::now();
    to_.draw_line(x1, y1, x2, y2, thickness, color, alpha);
    text += ms_since(start);
  }
  void fill_rect(const RectF& rect, Color color, float alpha) override {
    auto start = Clock::now();
    to_.fill_rect(rect, color, alpha);
    text += ms_since(start);
  }
  void clear(Color color) override {
    auto start = Clock::now();
    to_.clear(color);
    art += ms_since(start);
  }
  bool writes_structure() const override { return to_.writes_structure(); }
  void begin_structure(StructureTag tag) override { to_.begin_structure(tag); }
  void end_structure(StructureTag tag) override { to_.end_structure(tag); }
  void begin_link(std::string_view uri) override { to_.begin_link(uri); }
  void end_link() override { to_.end_link(); }

 private:
  Canvas& to_;
};

// A camera's photo: the sample enlarged to the largest photo the app keeps (2480 px on its short
// side) with sensor noise, which deflates badly and makes a large JPEG.
Bitmap camera_photo() {
  Bitmap small = sample_photo(), out;
  out.width = out.height = 2480;
  out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
  uint32_t seed = 12345;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const uint8_t* p = small.at(x * small.width / out.width, y * small.height / out.height);
      uint8_t* q = out.at(x, y);
      for (int c = 0; c < 3; ++c) {
        seed = seed * 1664525u + 1013904223u;
        q[c] = uint8_t(std::clamp(int(p[c]) + int(seed >> 28) - 8, 0, 255));
      }
      q[3] = 255;
    }
  return out;
}

void pdf_page(benchmark::State& state, const Bitmap& picture) {
  const int tamplate = int(state.range(0));
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, page_graphics().image_from_bitmap(picture, "sample"));
  PageRenderer renderer(cv, tamplate, page_images_from(page_graphics(), tamplate));
  size_t bytes = 0;
  double setup = 0, art = 0, photo = 0, text = 0, finish = 0;
  for (auto _ : state) {
    std::string error;
    auto start = Clock::now();
    std::unique_ptr<PdfPage> page = create_pdf_page(page_graphics(), cv.P_Name, error);
    setup += ms_since(start);
    if (!page) {
      state.SkipWithError(error.c_str());
      break;
    }
    page->set_details(document_details(cv));
    TimedCanvas timed(page->canvas());
    renderer.draw(timed);
    art += timed.art;
    photo += timed.photo;
    text += timed.text;
    start = Clock::now();
    std::optional<std::string> pdf = page->finish(error);
    finish += ms_since(start);
    if (!pdf) state.SkipWithError(error.c_str());
    bytes = pdf ? pdf->size() : 0;
  }
  const double n = double(state.iterations());
  state.counters["KB"] = double(bytes) / 1024;
  state.counters["KB_goal"] = 150;
  state.counters["ms_goal"] = 60;
  state.counters["setup_ms"] = setup / n;
  state.counters["art_ms"] = art / n;
  state.counters["photo_ms"] = photo / n;
  state.counters["text_ms"] = text / n;
  state.counters["finish_ms"] = finish / n;
}
void BM_PdfPage(benchmark::State& state) { pdf_page(state, sample_photo()); }
BENCHMARK(BM_PdfPage)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

// The size goal is the sample's; this shows what a camera's photo costs beside it.
void BM_PdfPageCameraPhoto(benchmark::State& state) {
  static const Bitmap photo = camera_photo();
  pdf_page(state, photo);
}
BENCHMARK(BM_PdfPageCameraPhoto)->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
