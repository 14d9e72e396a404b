// Figures of the page renderer on the software renderer (one core):
//  - ExportPage: the full 2480 x 3508 page drawn, read back in bands and written as PNG, as the
//    render tool and the export do (goal: median at most 80 ms);
//  - PreviewFrame: the page drawn onto the 720 x 1280 screen through the preview's view, with the
//    art loaded and the texts cached (goal: at most 2 ms a frame);
//  - RenderToolPeakMemory: peak resident memory of one resumaro-render run (goal: under 120 MB).
// Figures only: nothing here fails.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/png_writer.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

constexpr int kPageW = 2480, kPageH = 3508;

Graphics& graphics() {
  static std::unique_ptr<Graphics> g = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    GraphicsOptions options;
    options.asset_dir = default_asset_dir();
    options.only_page_assets = true;
    std::string error;
    auto made = create_headless_graphics(options, error);
    if (!made) {
      std::fprintf(stderr, "render_bench: %s\n", error.c_str());
      std::exit(1);
    }
    return made;
  }();
  return *g;
}

// The sample CV with its photo, as the gallery shows it.
const CvRecord& sample() {
  static CvRecord cv = [] {
    CvRecord c = sample_cv();
    set_fitted_photo(c, graphics().image_from_bitmap(sample_photo(), "sample photo"));
    return c;
  }();
  return cv;
}

std::string temp_png() { return "/tmp/resumaro-bench-" + std::to_string(getpid()) + ".png"; }

void ExportPage(benchmark::State& state) {
  Graphics& g = graphics();
  const int tamplate = int(state.range(0));
  PageRenderer renderer(sample(), tamplate, page_images_from(g, tamplate));
  ImagePtr page = g.create_target(kPageW, kPageH);
  const std::string out = temp_png();
  PngOptions png;
  png.drop_alpha = true;
  png.dpi = 300;
  Bitmap band;
  for (auto _ : state) {
    g.set_target(page);
    g.clear(kWhite);
    renderer.draw(g);
    int band_top = -1;
    auto row = [&](int y) -> const uint8_t* {
      if (band_top < 0 || y >= band_top + band.height) {
        band_top = y;
        band = g.read_pixels(RectI{0, y, kPageW, std::min(128, kPageH - y)});
      }
      return band.at(0, y - band_top);
    };
    if (!write_png_rows(kPageW, kPageH, row, out, png)) state.SkipWithError("cannot write");
  }
  g.set_target(nullptr);
  std::remove(out.c_str());
}

// The parts of an export, one at a time, to see where the time goes.
void ExportDrawOnly(benchmark::State& state) {
  Graphics& g = graphics();
  const int tamplate = int(state.range(0));
  PageRenderer renderer(sample(), tamplate, page_images_from(g, tamplate));
  ImagePtr page = g.create_target(kPageW, kPageH);
  g.set_target(page);
  for (auto _ : state) {
    g.clear(kWhite);
    renderer.draw(g);
    benchmark::DoNotOptimize(g.read_pixels(RectI{0, 0, 1, 1}));
  }
  g.set_target(nullptr);
}

void ExportReadBackOnly(benchmark::State& state) {
  Graphics& g = graphics();
  ImagePtr page = g.create_target(kPageW, kPageH);
  g.set_target(page);
  g.clear(kWhite);
  for (auto _ : state) benchmark::DoNotOptimize(g.read_pixels(RectI{0, 0, kPageW, kPageH}));
  g.set_target(nullptr);
}

void ExportEncodeOnly(benchmark::State& state) {
  Graphics& g = graphics();
  const int tamplate = int(state.range(0));
  PageRenderer renderer(sample(), tamplate, page_images_from(g, tamplate));
  ImagePtr page = g.create_target(kPageW, kPageH);
  g.set_target(page);
  g.clear(kWhite);
  renderer.draw(g);
  Bitmap pixels = g.read_pixels(RectI{0, 0, kPageW, kPageH});
  g.set_target(nullptr);
  PngOptions png;
  png.drop_alpha = true;
  png.dpi = 300;
  png.compression = int(state.range(1));
  size_t bytes = 0;
  for (auto _ : state) bytes = encode_png(pixels, png).size();
  state.counters["file_KB"] = double(bytes) / 1024;
}

// One preview frame: the screen canvas seeing the page through the view. Arg 0: the whole
// preview world (2480 x 4408, zoom 1, as on entering the preview); arg 1: zoomed in to a quarter.
void PreviewFrame(benchmark::State& state) {
  Graphics& g = graphics();
  const int tamplate = 7;
  PageRenderer renderer(sample(), tamplate, page_images_from(g, tamplate));
  const RectF view = state.range(0) == 0 ? RectF{0, 0, 2480, 4408} : RectF{620, 900, 620, 1102};
  auto frame = [&] {
    g.set_target(nullptr);
    g.set_view(view);
    g.clear(kBlack);
    renderer.draw(g);
  };
  frame();  // loads nothing more afterwards: art decoded, texts cached
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(g.read_pixels(RectI{0, 0, 1, 1}));
  }
  g.reset_view();
}

// The preview frame's layers one at a time (arg: 0 background, 1 photo, 2 texts), whole world.
void PreviewLayer(benchmark::State& state) {
  Graphics& g = graphics();
  const int tamplate = 7;
  PageImages images = page_images_from(g, tamplate);
  Tamplate background(tamplate, images);
  Pic photo(sample(), tamplate);
  Text text(sample(), tamplate, images);
  auto frame = [&] {
    g.set_target(nullptr);
    g.set_view(RectF{0, 0, 2480, 4408});
    if (state.range(0) == 0) background.draw(g);
    if (state.range(0) == 1) photo.draw(g);
    if (state.range(0) == 2) text.draw(g);
  };
  frame();
  for (auto _ : state) {
    frame();
    benchmark::DoNotOptimize(g.read_pixels(RectI{0, 0, 1, 1}));
  }
  g.reset_view();
}

// One run of the render tool on the sample CV; the figure is its peak resident set as
// /usr/bin/time reports it ("Maximum resident set size"). Measured through /usr/bin/time rather
// than wait4 on our own child: a child spawned from this process starts as a copy of it, and its
// peak would include this process's pages.
void RenderToolPeakMemory(benchmark::State& state) {
  const std::string out = temp_png();
  const std::string cmd = "/usr/bin/time -f 'peak_kb=%M' '" + std::string(RESUMARO_RENDER_TOOL) +
                          "' --sample --template " + std::to_string(state.range(0)) + " --out '" +
                          out + "' 2>&1";
  long peak_kb = 0;
  for (auto _ : state) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
      state.SkipWithError("cannot run /usr/bin/time");
      break;
    }
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, p))
      if (std::sscanf(line, "peak_kb=%ld", &kb) == 1) peak_kb = std::max(peak_kb, kb);
    if (pclose(p) != 0) {
      state.SkipWithError("resumaro-render failed");
      break;
    }
  }
  state.counters["peak_MB"] = double(peak_kb) / 1024.0;
  std::remove(out.c_str());
}

BENCHMARK(ExportPage)
    ->Arg(1)
    ->Arg(7)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->UseRealTime();
BENCHMARK(ExportDrawOnly)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportReadBackOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(ExportEncodeOnly)->ArgsProduct({{1, 10}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(PreviewFrame)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PreviewLayer)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(RenderToolPeakMemory)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
