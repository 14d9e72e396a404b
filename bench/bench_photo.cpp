// Figures of the profile photo on the headless host (software renderer):
//  - ImportPhoto: the work of one import of a 4000 x 3000 JPEG taken sideways (EXIF
//    orientation 6): decode, turn upright, write the whole PNG, make the display copies. It runs
//    off the frame loop; the figure says how long the page shows that it is busy.
//    DecodeOnly and WritePngOnly split it.
//  - LoadStoredPhoto: reading that photo's stored PNG back when its slot is opened.
//  - EditorFrameWithPhoto: one frame of editor page 1 with that photo in the crop box, turned a
//    quarter and zoomed in, while a finger pans it.
// Each is run in several repetitions; the median is the figure. Nothing here fails.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <turbojpeg.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "bench_app.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_host.h"
#include "screens/photo/crop_state.h"
#include "screens/photo/photo_import.h"

namespace resumaro {
namespace {

// Folders made here, removed when the run ends.
struct TempFolders {
  std::vector<std::string> made;
  ~TempFolders() {
    std::error_code ignored;
    for (const std::string& d : made) std::filesystem::remove_all(d, ignored);
  }
};

std::string temp_folder() {
  static TempFolders folders;
  char dir[] = "/tmp/resumaro-bench-XXXXXX";
  if (!mkdtemp(dir)) return "/tmp";
  folders.made.push_back(dir);
  return dir;
}

// A photo-like 4000 x 3000 picture (smooth shading with fine detail), as a JPEG tagged as taken
// with the phone turned.
const std::string& phone_jpeg_path() {
  static std::string path = [] {
    const int w = 4000, h = 3000;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        double shade = 0.5 + 0.5 * std::sin(x * 0.003) * std::cos(y * 0.004);
        int detail = ((x * 7 + y * 13) ^ (x * y)) & 31;
        p[0] = uint8_t(std::min(255.0, 200 * shade + detail));
        p[1] = uint8_t(std::min(255.0, 150 * (1 - shade) + 60 + detail));
        p[2] = uint8_t(std::min(255.0, 90 + 100 * shade));
      }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
    std::string jpeg(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(tj);
    // EXIF with orientation 6 after the start marker
    const char exif[] = "\xFF\xE1\x00\x22" "Exif\0\0" "II*\0\x08\0\0\0" "\x01\0"
                        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0" "\0\0\0\0";
    jpeg.insert(2, std::string(exif, sizeof exif - 1));
    std::string file = temp_folder() + "/phone.jpg";
    std::ofstream(file, std::ios::binary) << jpeg;
    std::printf("test photo: 4000 x 3000 JPEG, %zu bytes, EXIF orientation 6\n", jpeg.size());
    return file;
  }();
  return path;
}

void ImportPhoto(benchmark::State& state) {
  const std::string target = temp_folder() + "/CV1Profilpicture.png";
  for (auto _ : state) {
    ImportResult r = run_import(phone_jpeg_path(), target, 4096);
    if (!r.ok()) state.SkipWithError("import failed");
    commit_import_file(r);
  }
}
BENCHMARK(ImportPhoto)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void DecodeOnly(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(decode_image_file(phone_jpeg_path()));
}
BENCHMARK(DecodeOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void WritePngOnly(benchmark::State& state) {
  DecodedImage d = decode_image_file(phone_jpeg_path());
  const std::string target = temp_folder() + "/photo.png";
  PngOptions options;
  options.drop_alpha = true;
  for (auto _ : state) write_png(d.bitmap, target, options);
}
BENCHMARK(WritePngOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Opening a slot reads its stored photo back (on the frame loop, today): PNG decode, the display
// copies and their textures.
void LoadStoredPhoto(benchmark::State& state) {
  const std::string stored = temp_folder() + "/CV1Profilpicture.png";
  commit_import_file(run_import(phone_jpeg_path(), stored, 4096));
  for (auto _ : state) benchmark::DoNotOptimize(host().graphics().load_image_file(stored));
}
BENCHMARK(LoadStoredPhoto)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5)
    ->ReportAggregatesOnly(true);

void EditorFrameWithPhoto(benchmark::State& state) {
  SilentAudio audio;
  IdleDevice device;
  NoPicker picker;
  NoSharedStorage storage;
  AppConfig config;
  config.storage_dir = temp_folder() + "/";
  auto app = std::make_unique<App>(config, host().graphics(), audio, device, picker, storage);
  app->start();
  app->frame({});
  app->state().CVchoise = 1;
  ImportResult r = run_import(phone_jpeg_path(), config.storage_dir + "CV1Profilpicture.png",
                              host().graphics().max_image_side());
  commit_import_file(r);
  app->cv().sprite = host().graphics().image_from_levels(r.levels, "photo");
  initial_fit(app->cv(), r.levels.width, r.levels.height);
  for (int i = 0; i < 10; ++i) zoom_in(app->cv());
  turn_clockwise(app->cv());
  app->go_to(ScreenId::get_info_personality);
  for (int i = 0; i < 60; ++i) app->frame({});
  app->frame({touch(InputEvent::Kind::Down, 340, 300)});
  int step = 0;
  for (auto _ : state) {
    int k = step++ % 60;
    float dx = float(k < 30 ? k : 60 - k) * 4;
    app->frame({touch(InputEvent::Kind::Move, 340 + dx, 300 + dx / 2)});
  }
  app->frame({touch(InputEvent::Kind::Up, 340, 300)});
}
BENCHMARK(EditorFrameWithPhoto)->Unit(benchmark::kMillisecond)->Iterations(240)->Repetitions(7)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
