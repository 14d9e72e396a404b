// Figures of whole app frames on the headless host (software renderer):
//  - PreviewOpening: from the frame that switches to the preview `Rm_Tamplate` (no slide) until
//    its page picture and half-size copy are in: the longest of those frames is the figure
//    (goal: no frame over 50 ms), with the opening frame and the frames it took;
//  - PreviewFrameWhileZooming: one frame of the preview `Rm_Tamplate` showing the sample CV while
//    two fingers pinch, so the view changes every frame (pan, pinch, the three page layers drawn
//    through the new view, the band);
//  - CarouselFrameWhileSwiping: one frame of the template chooser while a finger drags the strip.
// Each is run in several repetitions; the median is the figure. Nothing here fails.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "bench_app.h"
#include "platform/sdl/sdl_host.h"
#include "render/sample_cv.h"
#include "screens/preview/preview_page.h"

namespace resumaro {
namespace {

std::string temp_storage() {
  char dir[] = "/tmp/resumaro-bench-XXXXXX";
  if (!mkdtemp(dir)) return "/tmp/";
  return std::string(dir) + "/";
}

// The app on screen `to`, with the sample CV (and its photo) open in slot 1 on `tamplate`.
std::unique_ptr<App> app_on(ScreenId to, int tamplate, SilentAudio& audio, IdleDevice& device) {
  AppConfig config;
  config.storage_dir = temp_storage();
  static NoSharedStorage storage;
  auto app =
      std::make_unique<App>(config, host().graphics(), audio, device, host().picker(), storage);
  app->start();
  app->frame({});
  app->cv() = sample_cv();
  set_fitted_photo(app->cv(), host().graphics().image_from_bitmap(sample_photo(), "sample photo"));
  app->state().CVchoise = 1;
  app->state().CV_Tamplate = tamplate;
  app->cv().Sxx = 600.0 * (2 - tamplate);
  app->go_to(to);
  for (int i = 0; i < 60; ++i) app->frame({});  // first use decodes the art; the slide ends
  return app;
}

void PreviewFrameWhileZooming(benchmark::State& state) {
  SilentAudio audio;
  IdleDevice device;
  auto app = app_on(ScreenId::Rm_Tamplate, int(state.range(0)), audio, device);
  app->frame({touch(InputEvent::Kind::Down, 200, 500, 0)});
  app->frame({touch(InputEvent::Kind::Down, 260, 560, 1)});
  int step = 0;
  for (auto _ : state) {
    // The second finger goes out and back: the zoom changes in every frame.
    int k = step++ % 120;
    float spread = float(k < 60 ? k : 120 - k) * 6;
    app->frame({touch(InputEvent::Kind::Move, 260 + spread, 560 + spread, 1)});
  }
  app->frame({touch(InputEvent::Kind::Up, 260, 560, 1), touch(InputEvent::Kind::Up, 200, 500, 0)});
}
BENCHMARK(PreviewFrameWhileZooming)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void PreviewOpening(benchmark::State& state) {
  SilentAudio audio;
  IdleDevice device;
  auto app = app_on(ScreenId::Rm_MainMenu, int(state.range(0)), audio, device);
  double longest = 0, opening = 0, frames = 0;
  for (auto _ : state) {
    app->go_to(ScreenId::Rm_MainMenu);
    app->frame({});
    app->go_to(ScreenId::Rm_Tamplate);
    longest = 0;
    int n = 0;
    const PreviewPage* page = nullptr;
    while (n < 1000 && !(page && page->settled())) {
      auto start = std::chrono::steady_clock::now();
      app->frame({});
      double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (n == 0) opening = ms;
      longest = std::max(longest, ms);
      ++n;
      page = nullptr;
      for (auto& c : app->engine().screen().components())
        if (auto* p = dynamic_cast<const PreviewPage*>(c.get())) page = p;
    }
    frames = n;
    state.SetIterationTime(longest / 1000);
  }
  state.counters["opening_frame_ms"] = opening;
  state.counters["frames_until_ready"] = frames;
  state.counters["goal_ms"] = 50;
}
BENCHMARK(PreviewOpening)
    ->Arg(1)
    ->Arg(7)
    ->Arg(10)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void CarouselFrameWhileSwiping(benchmark::State& state) {
  SilentAudio audio;
  IdleDevice device;
  auto app = app_on(ScreenId::Choise_Tamplate, 5, audio, device);
  app->frame({touch(InputEvent::Kind::Down, 360, 560, 0)});
  int step = 0;
  for (auto _ : state) {
    // Left and right at speed 20, so the strip swings about template 5 and neighbours show.
    int k = step++ % 60;
    float dx = k < 30 ? -80.f : 80.f;
    app->frame({touch(InputEvent::Kind::Move, 360 + dx, 560, 0)});
  }
  app->frame({touch(InputEvent::Kind::Up, 360, 560, 0)});
}
BENCHMARK(CarouselFrameWhileSwiping)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(240)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
