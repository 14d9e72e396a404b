// Text through the font chain: what a fresh start pays for its first line (faces open on first
// use), and the cost of measuring lines of one script and of several.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sdl/sdl_graphics.h"
#include "platform/sdl/text_shaper.h"
#include "text/text_wrap.h"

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

// Wrapping a description at a column's width with the shaper's measure (lines already shaped
// once, as on a page laid out again): 0 Latin prose, which breaks at spaces only; 1 Chinese,
// between characters; 2 Thai, between the words its dictionary finds.
void WrapParagraph(benchmark::State& state) {
  static const char* kTexts[] = {
      "Led the redesign of a booking app used in three languages by two million travellers, cut "
      "support calls by a third and mentored four junior designers through their first year.",
      "我是一名产品设计师，在北京和上海工作了十年，专注于移动应用的用户体验设计、设计系统的建立以及跨文"
      "化团队的协作。我喜欢把复杂的问题变得简单明了。",
      "ออกแบบระบบการจองสำหรับโรงแรมในกรุงเทพมหานครและเชียงใหม่ซึ่งมีผู้ใช้งานมากกว่าหนึ่งล้านคนต่อเดือน"};
  TextShaper shaper(default_asset_dir());
  std::string error;
  if (!shaper.init(error)) state.SkipWithError(error.c_str());
  const char* text = kTexts[state.range(0)];
  auto measure = [&](std::string_view s) { return float(shaper.width(FontId::font_26, s)); };
  wrap_lines(text, 950, measure);
  for (auto _ : state) benchmark::DoNotOptimize(wrap_lines(text, 950, measure));
}
BENCHMARK(WrapParagraph)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
