// Figures of a CV with a phone's 12-megapixel photo (phone_photo.h) in its slot, each printed
// beside its goal (nothing here fails):
//  - ImportPhonePhoto: from the picker's answer to the photo ready to show: the import's work
//    off the frame loop (decode, turn upright, the stored files) and the picture made of it
//    (goal <= 500 ms).
//  - OpenSlotPhoto: what opening the slot decodes for the screens and the page.
//  - PagePhoneTool/T: one resumaro-render run of the slot in template T on every core, beside the
//    same CV without its photo: added_ms is what the photo adds (goal <= 60 ms). frame_dpi is the
//    detail the photo frame gets with the crop at its fit (goal >= 300; template 10's full-page
//    frame >= 190).
//  - PdfPagePhone/T: the CV's PDF page with that photo, drawn and finished in process (goal
//    <= 40 ms, template 10 <= 60 ms); photo_ms is the photo's draw alone.
//  - PdfExportPhone/T: the same page as the export makes it (PdfDrawing: recorded, replayed a
//    part a step with the steps run back to back, the photo drawn on a worker), then finished.
// The tool run is the one named by RESUMARO_BENCH_RENDER_TOOL when that is set, so two builds'
// tools can be measured on the same slot.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "render/document_details.h"
#include "base/cores.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "page_graphics.h"
#include "phone_photo.h"
#include "platform/file_system.h"
#include "platform/pdf/pdf_page.h"
#include "render/page_images.h"
#include "render/page_photo.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "screens/photo/photo_import.h"
#include "screens/preview/pdf_drawing.h"

extern char** environ;

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

const std::string& temp_dir() {
  static const std::string dir = [] {
    char pattern[] = "/tmp/resumaro-phone-bench-XXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/";
  }();
  return dir;
}

struct RemoveTempDir {
  ~RemoveTempDir() {
    std::error_code ignored;
    if (temp_dir() != "/tmp/") fs::remove_all(temp_dir(), ignored);
  }
} remove_temp_dir;

const std::string& phone_jpeg_path() {
  static const std::string path = [] {
    std::string p = temp_dir() + "phone.jpg";
    write_phone_jpeg(p);
    return p;
  }();
  return path;
}

// A storage folder with slot 1 saved from the sample CV (template 7 in the map), its photo
// imported from the phone's JPEG as the app imports it and fitted; without `photo`, the same CV
// with no photo.
std::string phone_slot(bool photo) {
  const std::string dir = temp_dir() + (photo ? "with-photo" : "no-photo");
  fs::create_directories(dir);
  DiskFileSystem disk;
  SlotStore store(dir, disk);
  CvRecord cv = sample_cv();
  cv.sprite = nullptr;
  if (photo) {
    ImportResult r = run_import(phone_jpeg_path(), store.photo_path(1), 4096);
    if (!commit_import_file(r)) std::fprintf(stderr, "benchmark: the import failed\n");
    set_fitted_photo(cv, std::make_shared<SizeOnlyImage>(r.levels.width, r.levels.height));
  }
  AppState app;
  app.CVchoise = 1;
  app.CV_Tamplate = 7;
  store.Save(cv, app);
  TemplateMap map(dir, disk);
  map.initialise();
  map.write_open_slot(app);
  return dir;
}

const std::string& slot_with_photo() {
  static const std::string dir = phone_slot(true);
  return dir;
}
const std::string& slot_without_photo() {
  static const std::string dir = phone_slot(false);
  return dir;
}

void ImportPhonePhoto(benchmark::State& state) {
  const std::string target = temp_dir() + "import/CV1Profilpicture.png";
  fs::create_directories(temp_dir() + "import");
  phone_jpeg_path();
  for (auto _ : state) {
    ImportResult r = run_import(phone_jpeg_path(), target, page_graphics().max_image_side());
    if (!r.ok() || !commit_import_file(r)) {
      state.SkipWithError("import failed");
      break;
    }
    benchmark::DoNotOptimize(page_graphics().image_from_levels(std::move(r.levels), "photo"));
  }
  state.counters["photo_file_MB"] = double(fs::file_size(target)) / (1 << 20);
  state.counters["goal_ms"] = 500;
  state.counters["cores"] = double(usable_cores());
}
BENCHMARK(ImportPhonePhoto)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void OpenSlotPhoto(benchmark::State& state) {
  const std::string path = slot_with_photo() + "/CV1Profilpicture.png";
  for (auto _ : state)
    benchmark::DoNotOptimize(slot_photo_levels(path, page_graphics().max_image_side()));
}
BENCHMARK(OpenSlotPhoto)
    ->Iterations(5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// ---- the page by the tool ----

std::string render_tool() {
  const char* named = std::getenv("RESUMARO_BENCH_RENDER_TOOL");
  return named && *named ? named : RESUMARO_RENDER_TOOL;
}

// Wall time of one run in milliseconds, or a negative number when it failed.
double run_ms(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  auto start = Clock::now();
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double ms = ms_since(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void PagePhoneTool(benchmark::State& state) {
  const int tamplate = int(state.range(0));
  auto argv = [&](const std::string& dir) {
    return std::vector<std::string>{render_tool(),
                                    "--data-dir",
                                    dir,
                                    "--slot",
                                    "1",
                                    "--template",
                                    std::to_string(tamplate),
                                    "--out",
                                    temp_dir() + "page.png"};
  };
  const auto with = argv(slot_with_photo()), without = argv(slot_without_photo());
  std::vector<double> pages, bare;
  for (auto _ : state) {
    const double a = run_ms(with), b = run_ms(without);
    if (a < 0 || b < 0) {
      state.SkipWithError("resumaro-render failed");
      return;
    }
    pages.push_back(a);
    bare.push_back(b);
    state.SetIterationTime(a / 1000);
  }
  state.counters["page_ms"] = median(pages);
  state.counters["no_photo_ms"] = median(bare);
  state.counters["added_ms"] = median(pages) - median(bare);
  state.counters["goal_added_ms"] = 60;
  // The detail the frame gets at the fit: the held picture's pixels across the crop square
  // (the photo's shorter side) over the frame's page pixels, at 300 page pixels an inch.
  const ImageLevels held = slot_photo_levels(slot_with_photo() + "/CV1Profilpicture.png", 1 << 14);
  if (!held.levels.empty()) {
    const double across = std::min(held.levels[0].width, held.levels[0].height);
    state.counters["frame_dpi"] = across / photo_box(tamplate).w * 300;
    state.counters["goal_dpi"] = tamplate == 10 ? 190 : 300;
  }
  state.counters["cores"] = double(usable_cores());
}
BENCHMARK(PagePhoneTool)
    ->DenseRange(1, 10)
    ->ArgName("template")
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- the PDF page ----

// Forwards every call to the page and adds the photo's draws to `photo_ms`.
class PhotoTimer final : public Canvas {
 public:
  PhotoTimer(Canvas& to, const Image* photo) : to_(to), photo_(photo) {}
  double photo_ms = 0;
  void draw_image(const Image& image, const ImageDraw& how) override {
    auto start = Clock::now();
    to_.draw_image(image, how);
    if (&image == photo_) photo_ms += ms_since(start);
  }
  void draw_text(float x, float y, std::string_view s, const TextStyle& style) override {
    to_.draw_text(x, y, s, style);
  }
  float text_width(FontId font, std::string_view s) override { return to_.text_width(font, s); }
  float line_height(FontId font) override { return to_.line_height(font); }
  void draw_line(float x1, float y1, float x2, float y2, float thickness, Color color,
                 float alpha) override {
    to_.draw_line(x1, y1, x2, y2, thickness, color, alpha);
  }
  void fill_rect(const RectF& rect, Color color, float alpha) override {
    to_.fill_rect(rect, color, alpha);
  }
  void clear(Color color) override { to_.clear(color); }

 private:
  Canvas& to_;
  const Image* photo_;
};

// The slot's photo as the app holds it once the slot is open.
ImagePtr held_photo() {
  static ImagePtr photo = page_graphics().image_from_levels(
      slot_photo_levels(slot_with_photo() + "/CV1Profilpicture.png",
                        page_graphics().max_image_side()),
      "photo");
  return photo;
}

void PdfPagePhone(benchmark::State& state) {
  const int tamplate = int(state.range(0));
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, held_photo());
  PageRenderer renderer(cv, tamplate, page_images_from(page_graphics(), tamplate));
  double photo_ms = 0;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string error;
    std::unique_ptr<PdfPage> page = create_pdf_page(page_graphics(), cv.P_Name, error);
    if (!page) {
      state.SkipWithError(error.c_str());
      return;
    }
    PhotoTimer timed(page->canvas(), cv.sprite.get());
    renderer.draw(timed);
    photo_ms += timed.photo_ms;
    std::optional<std::string> pdf = page->finish(error);
    if (!pdf) {
      state.SkipWithError(error.c_str());
      return;
    }
    bytes = pdf->size();
  }
  state.counters["photo_ms"] = photo_ms / double(state.iterations());
  state.counters["KB"] = double(bytes) / 1024;
  state.counters["goal_ms"] = tamplate == 10 ? 60 : 40;
}
BENCHMARK(PdfPagePhone)
    ->DenseRange(1, 10)
    ->ArgName("template")
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void PdfExportPhone(benchmark::State& state) {
  const int tamplate = int(state.range(0));
  const std::string photo_file = slot_with_photo() + "/CV1Profilpicture.png";
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, held_photo());
  PageRenderer renderer(cv, tamplate, page_images_from(page_graphics(), tamplate));
  for (auto _ : state) {
    PdfDrawing drawing;
    std::string error;
    if (!drawing.start(page_graphics(), renderer, cv.sprite, document_details(cv), error, nullptr,
                       photo_file)) {
      state.SkipWithError(error.c_str());
      return;
    }
    PdfDrawing::Status status = PdfDrawing::Status::Drawing;
    // Back to back, but leaving the core to the worker while it draws the photo.
    while ((status = drawing.step()) == PdfDrawing::Status::Drawing) std::this_thread::yield();
    std::unique_ptr<PdfPage> page = drawing.take_page();
    if (status != PdfDrawing::Status::Done || !page || !page->finish(error)) {
      state.SkipWithError("the PDF was not made");
      return;
    }
  }
  state.counters["goal_ms"] = tamplate == 10 ? 60 : 40;
}
BENCHMARK(PdfExportPhone)
    ->DenseRange(1, 10)
    ->ArgName("template")
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
