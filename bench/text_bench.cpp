// Text through the font chain: what a fresh start pays for its first line (faces open on first
// use), and the cost of measuring lines of one script and of several.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/text_shaper.h"

namespace resumaro {
namespace {

// A new shaper and its first Latin line: the font work the render tool does before drawing.
void FirstLineOfAFreshShaper(benchmark::State& state) {
  const std::string dir = default_asset_dir();
  for (auto _ : state) {
    TextShaper shaper(dir);
    std::string error;
    if (!shaper.init(error)) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(shaper.width(FontId::font_36, "Clara Whitfield"));
  }
}
BENCHMARK(FirstLineOfAFreshShaper)->Unit(benchmark::kMillisecond);

// Measuring one line, faces already open: 0 Latin, 1 Latin with diacritics, 2 Arabic and
// Chinese with a Latin word.
void MeasureLine(benchmark::State& state) {
  static const char* kLines[] = {"Senior UX Designer, Northwind Labs",
                                 "Zoë Łukasiewicz-Ørsted, Université de Genève",
                                 "ليلى حداد, Product Designer · 产品设计师"};
  TextShaper shaper(default_asset_dir());
  std::string error;
  if (!shaper.init(error)) state.SkipWithError(error.c_str());
  const char* line = kLines[state.range(0)];
  shaper.width(FontId::font_30, line);
  for (auto _ : state) benchmark::DoNotOptimize(shaper.width(FontId::font_30, line));
}
BENCHMARK(MeasureLine)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
