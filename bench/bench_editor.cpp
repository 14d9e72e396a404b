// Figure of one editor frame on the headless host (software renderer, one core): page 4
// `get_info_experiance` with template 9, which shows all sixteen experience fields, filled from
// the sample CV (the achievements run past the canvas and are drawn cut), with a finger held on
// a field so its row is lit. Several repetitions; the median is the figure. Nothing here fails.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "bench_app.h"
#include "platform/sdl/sdl_host.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

void EditorFrameFullPage4(benchmark::State& state) {
  SilentAudio audio;
  IdleDevice device;
  AppConfig config;
  char dir[] = "/tmp/resumaro-bench-XXXXXX";
  config.storage_dir = mkdtemp(dir) ? std::string(dir) + "/" : "/tmp/";
  NoSharedStorage storage;
  App app(config, host().graphics(), audio, device, host().picker(), storage);
  app.start();
  app.frame({});
  app.cv() = sample_cv();
  // The sample fills three entries; the fourth repeats the first.
  app.cv().EX_Position_4 = app.cv().EX_Position_1;
  app.cv().EX_Date_4 = app.cv().EX_Date_1;
  app.cv().EX_Place_4 = app.cv().EX_Place_1;
  app.cv().EX_Achievement_4 = app.cv().EX_Achievement_1;
  app.state().CVchoise = 1;
  app.state().CV_Tamplate = 9;
  app.go_to(ScreenId::get_info_experiance);
  for (int i = 0; i < 60; ++i) app.frame({});  // first use decodes the art; the slide ends
  app.frame({touch(InputEvent::Kind::Down, 500, 400)});
  for (auto _ : state) app.frame({});
}
BENCHMARK(EditorFrameFullPage4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
