// Figures of the fit report (printed; nothing here fails):
//  - FitReport/T: the report of the sample CV on template T, measured by the page's graphics
//    (their text measures warm after the first run), the layout pass that the preview, the
//    export prompt and resumaro-cv import ask for. Goal: well under a frame (16 ms); the preview
//    asks for it in a frame of its own and keeps it per text revision and template.
//  - FitReportAllTemplates: the ten reports resumaro-cv import makes.
#include <benchmark/benchmark.h>

#include "page_graphics.h"
#include "render/fit_report.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

void FitReportOne(benchmark::State& state) {
  SurfaceGraphics& g = page_graphics();
  CvRecord cv = sample_cv();
  int tamplate = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(fit_report(g, cv, tamplate));
}
BENCHMARK(FitReportOne)->Name("FitReport")->DenseRange(1, 10)->Unit(benchmark::kMillisecond);

void FitReportAllTemplates(benchmark::State& state) {
  SurfaceGraphics& g = page_graphics();
  CvRecord cv = sample_cv();
  for (auto _ : state)
    for (int t = 1; t <= 10; ++t) benchmark::DoNotOptimize(fit_report(g, cv, t));
}
BENCHMARK(FitReportAllTemplates)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
