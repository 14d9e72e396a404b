// Figures of the gallery export (the PNG and the PDF) on the headless host (software renderer),
// the sample CV exported from the open panel with a name typed into the prompt: on template 6 with
// the sample photo (600 x 750), and on template 10, whose photo frame spans the page, with a
// 3000 x 4000 photo loaded as the app loads a slot's photo:
//  - time: the work of the export from the press to the files on disk, without the chain's frame
//    waits: the frame in which the button is released (slot, map and thumbnail saved) plus the
//    frames from the answer to the written files (the page read back and the PDF drawn on the
//    frame loop, a part a frame, then finished, encoded and written by the worker while frames
//    go on);
//  - longest_frame_ms: the longest single frame of the whole export, beside goal_ms, the 50 ms
//    the frame loop must never stall beyond; longest_write_frame_ms the longest from the answer
//    to the end (the page read, the PDF drawn, the files written), without the release frame,
//    whose saving of the slot waits for the disk (fsync) and varies with it;
//  - added_peak_MB: the highest resident memory during the export above the memory just before
//    the press (the peak is reset through /proc/self/clear_refs first).
// RESUMARO_BENCH_APP_MALLOC=1 runs it with the app's malloc limits (platform/memory_release.h).
// Nothing here fails.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "bench_app.h"
#include "platform/memory_release.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_host.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "screens/preview/export_button.h"
#include "screens/preview/preview_screen.h"

namespace resumaro {
namespace {

using Clock = std::chrono::steady_clock;

class FolderStorage final : public SharedStorage {
 public:
  explicit FolderStorage(std::string folder) : folder_(std::move(folder)) {}
  bool write_permission_granted() override { return true; }
  void request_write_permission() override {}
  std::optional<PublicFolder> public_folder(const std::string&) override {
    std::filesystem::create_directories(folder_);
    return PublicFolder{folder_, folder_};
  }
  void notify_media_library(const std::string&) override {}
  void prepare_share() override {}
  bool share_image(const std::string&) override { return true; }

 private:
  std::string folder_;
};

long status_kb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
  return -1;
}

// The canvas centre of a toolbar control as it stands now.
void centre(App& app, ToolbarControl c, float& x, float& y) {
  const PreviewState& s = dynamic_cast<PreviewScreen&>(app.engine().screen()).state();
  RectF r = toolbar_rect(toolbar_row(c), s);
  x = (r.x + r.w / 2 - s.view.x) * 720.f / s.view.w;
  y = (r.y + r.h / 2 - s.view.y) * 1280.f / s.view.h;
}

// The sample photo enlarged to 3000 x 4000 and written as a PNG file, loaded as the app loads the
// photo of a slot it opens.
ImagePtr large_photo(const std::string& dir) {
  Bitmap small = sample_photo();
  Bitmap big{3000, 4000, std::vector<uint8_t>(size_t(3000) * 4000 * 4)};
  for (int y = 0; y < big.height; ++y)
    for (int x = 0; x < big.width; ++x) {
      const uint8_t* p = small.at(x * small.width / big.width, y * small.height / big.height);
      std::copy(p, p + 4, big.at(x, y));
    }
  std::string path = dir + "large photo.png";
  if (!write_png(big, path)) return nullptr;
  return host().graphics().load_image_file(path);
}

void GalleryExport(benchmark::State& state) {
  const int tamplate = int(state.range(0));
  const bool large = state.range(1) != 0;
  char dir[] = "/tmp/resumaro-bench-export-XXXXXX";
  if (!mkdtemp(dir)) return;
  std::string storage_dir = std::string(dir) + "/";
  SilentAudio audio;
  IdleDevice device;
  FolderStorage shared(storage_dir + "Resumaro");
  AppConfig config;
  config.storage_dir = storage_dir;
  auto app = std::make_unique<App>(config, host().graphics(), audio, device, host().picker(), shared);
  app->start();
  app->frame({});
  app->cv() = sample_cv();
  ImagePtr photo = large ? large_photo(storage_dir)
                         : host().graphics().image_from_bitmap(sample_photo(), "sample photo");
  if (!photo) {
    state.SkipWithError("no photo");
    return;
  }
  set_fitted_photo(app->cv(), photo);
  app->state().CVchoise = 1;
  app->state().CV_Tamplate = tamplate;
  app->go_to(ScreenId::Rm_Tamplate);
  for (int i = 0; i < 60; ++i) app->frame({});
  float x, y;
  centre(*app, ToolbarControl::static_export, x, y);
  app->frame({touch(InputEvent::Kind::Down, x, y)});
  app->frame({touch(InputEvent::Kind::Up, x, y)});
  for (int i = 0; i < 5; ++i) app->frame({});
  auto& preview = dynamic_cast<PreviewScreen&>(app->engine().screen());

  double longest = 0, longest_write = 0, added_mb = 0;
  bool writing = false;
  int n = 0;
  for (auto _ : state) {
    // The PDF is renamed into place last.
    std::string file = storage_dir + "Resumaro/Bench " + std::to_string(n++) + ".pdf";
    auto timed_frame = [&](const std::vector<InputEvent>& in) {
      auto t0 = Clock::now();
      app->frame(in);
      double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      longest = std::max(longest, ms);
      if (writing) longest_write = std::max(longest_write, ms);
      return ms;
    };
    centre(*app, ToolbarControl::Tow_Gallery, x, y);
    timed_frame({touch(InputEvent::Kind::Down, x, y)});
    long before_kb = status_kb("VmRSS:");
    std::ofstream("/proc/self/clear_refs") << "5";  // peak resident memory from here
    double work_ms = timed_frame({touch(InputEvent::Kind::Up, x, y)});
    for (int i = 0; i < ExportButton::kFirstWait + ExportButton::kPageWait; ++i) timed_frame({});
    // The name typed into the prompt over the offered one, and Enter.
    std::vector<InputEvent> answer;
    auto key = [](KeyCode k) {
      InputEvent e;
      e.kind = InputEvent::Kind::Key;
      e.key = k;
      return e;
    };
    for (int i = 0; i < 8; ++i) answer.push_back(key(KeyCode::Backspace));
    InputEvent typed;
    typed.kind = InputEvent::Kind::Text;
    typed.text = "Bench " + std::to_string(n - 1);
    answer.push_back(typed);
    answer.push_back(key(KeyCode::Enter));
    auto t0 = Clock::now();
    writing = true;
    timed_frame(answer);
    while (!std::filesystem::exists(file)) timed_frame({});
    work_ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    while (preview.state().Pause == 1) timed_frame({});
    writing = false;
    long peak_kb = status_kb("VmHWM:");
    added_mb = std::max(added_mb, double(peak_kb - before_kb) / 1024.0);
    state.SetIterationTime(work_ms / 1000.0);
    // The message dialog says where the file went; close it for the next round.
    InputEvent esc;
    esc.kind = InputEvent::Kind::Key;
    esc.key = KeyCode::Escape;
    app->frame({esc});
  }
  state.counters["longest_frame_ms"] = longest;
  state.counters["longest_write_frame_ms"] = longest_write;
  state.counters["goal_ms"] = 50;
  state.counters["added_peak_MB"] = added_mb;
  app.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(GalleryExport)
    ->ArgNames({"template", "large_photo"})
    ->Args({6, 0})
    ->Args({10, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace resumaro

// RESUMARO_BENCH_APP_MALLOC=1 sets the malloc limits the app sets at start (main.cpp), which
// decide when freed memory goes back to the system: the export timed as the app runs it.
int main(int argc, char** argv) {
  if (const char* app_malloc = std::getenv("RESUMARO_BENCH_APP_MALLOC");
      app_malloc && std::string(app_malloc) == "1")
    resumaro::give_back_large_frees();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
