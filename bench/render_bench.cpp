// Figures of the page (each printed beside its goal; nothing here fails):
//  - RenderToolRun/T/C: one whole resumaro-render run of the sample CV in template T, from
//    process start to the written file, pinned to one core (C = 1, goal <= 80 ms; template 10
//    <= 110 ms) or on every core (C = 0, goal <= 40 ms; template 10 <= 45 ms); the median of the
//    repetitions is the figure. With RESUMARO_OTHER_RENDER naming another build's tool (main's),
//    its runs alternate with ours and other_median_ms is its median, for a side-by-side figure.
//  - RenderToolVsChromium: the same run (template 7, every core) beside headless Chromium turning
//    an HTML CV of the same content into a PNG of the same size, in one run (goal: 12 x faster).
//    Skipped when Chromium is not installed (scripts/install-bench-deps).
//  - RenderToolPeakMemory/P: peak resident memory of one run: P = 0 the sample CV without a
//    photo (goal <= 64 MB), P = 1 with the sample photo, P = 2 a saved slot with a 12-megapixel
//    photo (later goal <= 100 MB, with photo decoding reworked).
//  - ExportPageToFile: the export's own part, the drawn page in memory written as the 300 dpi RGB
//    PNG, on every core (goal <= 40 ms); ExportPageToFile1Core the same on one thread.
//  - PageDraw/T: the page drawn straight into the picture in memory (art, photo, texts).
//  - LongCvToolRun/T/P: one resumaro-render run writing page P of a CV whose every text field is
//    at its 4,096-byte limit (scripts/make-long-cv) in template T, on every core: the median of
//    the repetitions beside the goal (<= 60 ms a page), and the run's peak memory (goal <= 100
//    MB). RESUMARO_OTHER_RENDER times another build's tool alongside, as for RenderToolRun.
//  - LongCvLayout/T: that CV's page layout alone (lay_out_page), on this thread, measured by new
//    page graphics each time (nothing measured or shaped yet), as a run of the tool finds them.
// The machine's usable core count is printed with each figure ("cores").
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/cores.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "page_graphics.h"
#include "platform/file_system.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/page_images.h"
#include "render/page_layout.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"

extern char** environ;

namespace resumaro {
namespace {

namespace fs = std::filesystem;
constexpr int kPageW = 2480, kPageH = 3508;

std::string temp_dir() {
  static std::string dir = [] {
    char pattern[] = "/tmp/resumaro-bench-XXXXXX";
    return std::string(mkdtemp(pattern) ? pattern : "/tmp") + "/";
  }();
  return dir;
}

// Runs `argv` and waits; wall time in seconds, or a negative number when it failed.
double run_timed(const std::vector<std::string>& argv, const std::string& out_file = "/dev/null") {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, out_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

// One core of those this process may use, for pinning a child to.
std::string one_core() {
  cpu_set_t set;
  sched_getaffinity(0, sizeof set, &set);
  for (int i = CPU_SETSIZE - 1; i >= 0; --i)
    if (CPU_ISSET(i, &set)) return std::to_string(i);
  return "0";
}

std::vector<std::string> tool_run(int tamplate, bool one_core_only, const std::string& extra = "",
                                  const char* tool = RESUMARO_RENDER_TOOL) {
  std::vector<std::string> argv;
  if (one_core_only) argv = {"taskset", "-c", one_core()};
  argv.insert(argv.end(), {tool, "--sample", "--template", std::to_string(tamplate), "--out",
                           temp_dir() + "page.png"});
  if (!extra.empty()) argv.push_back(extra);
  return argv;
}

// Another build's resumaro-render to time side by side with this one's (RESUMARO_OTHER_RENDER
// names it, e.g. the main branch's build): its runs alternate with ours in the same loop, so both
// see the same machine.
const char* other_tool() { return std::getenv("RESUMARO_OTHER_RENDER"); }

void set_machine_counters(benchmark::State& state) {
  state.counters["cores"] = double(usable_cores());
}

void RenderToolRun(benchmark::State& state) {
  const int tamplate = int(state.range(0));
  const bool pinned = state.range(1) == 1;
  const auto argv = tool_run(tamplate, pinned);
  const char* other = other_tool();
  std::vector<double> other_s;
  for (auto _ : state) {
    double s = run_timed(argv);
    if (s < 0) {
      state.SkipWithError("resumaro-render failed");
      break;
    }
    state.SetIterationTime(s);
    if (other) other_s.push_back(run_timed(tool_run(tamplate, pinned, "", other)));
  }
  // The goals: the sample page in templates 1-7, and template 10 with its full-page photo.
  const bool full_photo = tamplate == 10;
  state.counters["goal_ms"] = pinned ? (full_photo ? 110 : 80) : (full_photo ? 45 : 40);
  if (!other_s.empty()) {
    std::sort(other_s.begin(), other_s.end());
    state.counters["other_median_ms"] = other_s[other_s.size() / 2] * 1000;
  }
  set_machine_counters(state);
}
BENCHMARK(RenderToolRun)
    ->ArgsProduct({{1, 3, 7, 10}, {1, 0}})
    ->ArgNames({"template", "one_core"})
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// ---- the same CV as an HTML page, for Chromium ----

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else out += c;
  }
  return out;
}

// The sample CV laid out like template 7: a dark column with photo, contact and skill bars, and
// the main column with profile, experience, education and references; 2480 x 3508 CSS pixels.
std::string html_cv(const std::string& photo_file) {
  const CvRecord cv = sample_cv();
  auto e = [](const std::string& s) { return escape(s); };
  auto bar = [](int level) {
    return "<div class=bar><div style='width:" + std::to_string(level * 20 + 20) + "%'></div></div>";
  };
  std::string h =
      "<!doctype html><html><head><meta charset=utf-8><style>"
      "html,body{margin:0;width:2480px;height:3508px;overflow:hidden;font-family:Lato,sans-serif}"
      ".side{position:absolute;left:0;top:0;width:950px;height:3508px;background:#1d2b3a;color:#fff}"
      ".side img{width:872px;height:872px;margin:48px 39px;object-fit:cover}"
      ".side h2,.main h2{font-size:60px;letter-spacing:4px;margin:60px 0 20px}"
      ".side p{font-size:36px;margin:10px 80px}.side h2{margin-left:80px}"
      ".bar{height:24px;background:#44586e;margin:8px 80px 30px}.bar div{height:24px;background:#3bb8cc}"
      ".main{position:absolute;left:1050px;top:60px;width:1330px;color:#222}"
      ".main h1{font-size:130px;margin:0}.main .spec{font-size:60px;color:#3b7fa0}"
      ".main p{font-size:36px;line-height:52px;margin:8px 0}.main b{font-size:42px}"
      "</style></head><body><div class=side>";
  h += "<img src='file://" + photo_file + "'>";
  h += "<h2>CONTACT</h2><p>" + e(cv.P_Adress) + "</p><p>" + e(cv.P_Mobile) + "</p><p>" +
       e(cv.P_Email) + "</p><p>" + e(cv.L_Website) + "</p><p>" + e(cv.L_Linkedin) + "</p>";
  h += "<h2>SKILLS</h2>";
  const std::string* skills[] = {&cv.S_Skill_1, &cv.S_Skill_2, &cv.S_Skill_3, &cv.S_Skill_4,
                                 &cv.S_Skill_5, &cv.S_Skill_6, &cv.S_Skill_7, &cv.S_Skill_8};
  const int levels[] = {cv.SK01, cv.SK02, cv.SK03, cv.SK04, cv.SK05, cv.SK06, cv.SK07, cv.SK08};
  for (int i = 0; i < 8; ++i) h += "<p>" + e(*skills[i]) + "</p>" + bar(levels[i]);
  h += "<h2>PERSONAL</h2><p>" + e(cv.P_Birthday) + "</p><p>" + e(cv.P_Nationality) + "</p><p>" +
       e(cv.P_Languages) + "</p></div><div class=main>";
  h += "<h1>" + e(cv.P_Name) + "</h1><div class=spec>" + e(cv.P_Specialty) + "</div>";
  h += "<h2>PROFILE</h2><p>" + e(cv.Profile) + "</p><h2>EXPERIENCE</h2>";
  const std::string* ex[4][4] = {
      {&cv.EX_Position_1, &cv.EX_Date_1, &cv.EX_Place_1, &cv.EX_Achievement_1},
      {&cv.EX_Position_2, &cv.EX_Date_2, &cv.EX_Place_2, &cv.EX_Achievement_2},
      {&cv.EX_Position_3, &cv.EX_Date_3, &cv.EX_Place_3, &cv.EX_Achievement_3},
      {&cv.EX_Position_4, &cv.EX_Date_4, &cv.EX_Place_4, &cv.EX_Achievement_4}};
  for (auto& x : ex)
    h += "<p><b>" + e(*x[0]) + "</b> " + e(*x[1]) + "<br>" + e(*x[2]) + "</p><p>" + e(*x[3]) + "</p>";
  h += "<h2>EDUCATION</h2>";
  const std::string* ed[3][4] = {
      {&cv.ED_University_1, &cv.ED_Date_1, &cv.ED_Degree_1, &cv.ED_Specialization_1},
      {&cv.ED_University_2, &cv.ED_Date_2, &cv.ED_Degree_2, &cv.ED_Specialization_2},
      {&cv.ED_University_3, &cv.ED_Date_3, &cv.ED_Degree_3, &cv.ED_Specialization_3}};
  for (auto& x : ed)
    h += "<p><b>" + e(*x[0]) + "</b> " + e(*x[1]) + "<br>" + e(*x[2]) + " - " + e(*x[3]) + "</p>";
  h += "<h2>REFERENCES</h2><p><b>" + e(cv.R_Name_1) + "</b> " + e(cv.R_Position_1) + "<br>" +
       e(cv.R_Phone_1) + " " + e(cv.R_Mail_1) + "</p><p><b>" + e(cv.R_Name_2) + "</b> " +
       e(cv.R_Position_2) + "<br>" + e(cv.R_Phone_2) + " " + e(cv.R_Mail_2) + "</p>";
  return h + "</div></body></html>";
}

std::string chromium_binary() {
  for (const char* p : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
    if (fs::exists(p)) return p;
  return {};
}

std::vector<std::string> chromium_run(const std::string& html, const std::string& png,
                                      const std::string& profile) {
  std::vector<std::string> argv = {chromium_binary(), "--headless", "--disable-gpu",
                                   "--no-first-run", "--disable-background-networking",
                                   "--disable-component-update", "--disable-sync",
                                   "--user-data-dir=" + profile, "--hide-scrollbars",
                                   "--window-size=2480,3508", "--screenshot=" + png,
                                   "file://" + html};
  if (geteuid() == 0) argv.insert(argv.begin() + 1, "--no-sandbox");
  return argv;
}

// Peak resident set (MB) of `argv` as /usr/bin/time reports it ("Maximum resident set size";
// for a process tree, its largest process). Measured through /usr/bin/time rather than wait4 on
// our own child: a child spawned from this process starts as a copy of it, and its peak would
// include this process's pages.
double peak_mb(std::vector<std::string> argv) {
  const std::string report = temp_dir() + "time.txt";
  argv.insert(argv.begin(), {"/usr/bin/time", "-o", report, "-f", "%M"});
  if (run_timed(argv) < 0) return -1;
  std::ifstream in(report);
  long kb = 0;
  in >> kb;
  return double(kb) / 1024.0;
}

void RenderToolVsChromium(benchmark::State& state) {
  if (chromium_binary().empty()) {
    state.SkipWithError("no chromium (run scripts/install-bench-deps)");
    return;
  }
  const std::string photo = temp_dir() + "photo.png", html = temp_dir() + "cv.html";
  write_png(sample_photo(), photo);
  std::ofstream(html) << html_cv(photo);
  const auto tool = tool_run(7, false);
  std::vector<double> ours, theirs;
  int n = 0;
  for (auto _ : state) {
    const std::string profile = temp_dir() + "profile-" + std::to_string(n++);
    fs::create_directories(profile);
    double a = run_timed(tool);
    double b = run_timed(chromium_run(html, temp_dir() + "chromium.png", profile));
    fs::remove_all(profile);
    if (a < 0 || b < 0) {
      state.SkipWithError("a run failed");
      return;
    }
    ours.push_back(a);
    theirs.push_back(b);
    state.SetIterationTime(a);
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  state.counters["ours_ms"] = median(ours) * 1000;
  state.counters["chromium_ms"] = median(theirs) * 1000;
  state.counters["times_faster"] = median(theirs) / median(ours);
  state.counters["goal_times_faster"] = 12;
  state.counters["ours_peak_MB"] = peak_mb(tool);
  fs::create_directories(temp_dir() + "profile-peak");
  state.counters["chromium_peak_MB"] =
      peak_mb(chromium_run(html, temp_dir() + "chromium.png", temp_dir() + "profile-peak"));
  fs::remove_all(temp_dir() + "profile-peak");
  set_machine_counters(state);
}
BENCHMARK(RenderToolVsChromium)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// A storage folder with slot 1 saved from the sample CV and a 12-megapixel photo.
std::string slot_with_big_photo() {
  const std::string dir = temp_dir() + "data";
  fs::create_directories(dir);
  const int w = 4000, h = 3000;
  Bitmap photo{w, h, std::vector<uint8_t>(size_t(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = photo.at(x, y);
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(y * 255 / h);
      p[2] = uint8_t((x ^ y) & 0x3F);
      p[3] = 255;
    }
  write_png(photo, dir + "/CV1Profilpicture.png");
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, std::make_shared<SizeOnlyImage>(w, h));
  AppState app;
  app.CVchoise = 1;
  app.CV_Tamplate = 7;
  DiskFileSystem disk;
  SlotStore(dir, disk).Save(cv, app);
  TemplateMap map(dir, disk);
  map.initialise();
  map.write_open_slot(app);
  return dir;
}

void RenderToolPeakMemory(benchmark::State& state) {
  std::vector<std::string> argv;
  if (state.range(0) == 2)
    argv = {RESUMARO_RENDER_TOOL, "--data-dir", slot_with_big_photo(), "--slot", "1",
            "--out", temp_dir() + "page.png"};
  else
    argv = tool_run(7, false, state.range(0) == 0 ? "--no-photo" : "");
  double peak = 0;
  for (auto _ : state) peak = std::max(peak, peak_mb(argv));
  state.counters["peak_MB"] = peak;
  state.counters["goal_MB"] = state.range(0) == 2 ? 100 : 64;
  set_machine_counters(state);
}
BENCHMARK(RenderToolPeakMemory)
    ->DenseRange(0, 2)
    ->ArgName("photo")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// ---- in process ----

const CvRecord& sample_with_photo(Graphics& g) {
  static CvRecord cv = [&] {
    CvRecord c = sample_cv();
    set_fitted_photo(c, g.image_from_bitmap(sample_photo(), "sample photo"));
    return c;
  }();
  return cv;
}

void PageDraw(benchmark::State& state) {
  SurfaceGraphics& g = page_graphics();
  const int tamplate = int(state.range(0));
  PageRenderer renderer(sample_with_photo(g), tamplate, page_images_from(g, tamplate));
  for (auto _ : state) {
    renderer.draw(g);
    benchmark::DoNotOptimize(g.pixels());
  }
}
BENCHMARK(PageDraw)->Arg(1)->Arg(7)->Arg(10)->Unit(benchmark::kMillisecond);

// A CV that runs to two pages (four jobs with long achievements): each page drawn alone, to set
// beside PageDraw's one page. Goal: the same time per page as a one-page CV.
const CvRecord& runs_over(Graphics& g) {
  static CvRecord cv = [&] {
    CvRecord c = sample_with_photo(g);
    std::string a =
        "Led the redesign of the booking flow used by two million travellers, ran weekly "
        "usability sessions, built the design system with four engineers and mentored three "
        "junior designers through their first year; cut support calls by a third.";
    a += " " + a + " " + a;
    c.EX_Achievement_1 = c.EX_Achievement_2 = c.EX_Achievement_3 = c.EX_Achievement_4 = a;
    return c;
  }();
  return cv;
}

void TwoPageDraw(benchmark::State& state) {
  SurfaceGraphics& g = page_graphics();
  const int tamplate = int(state.range(0));
  const int page = int(state.range(1));
  PageRenderer renderer(runs_over(g), tamplate, page_images_from(g, tamplate), page);
  if (renderer.page_count(g) != 2) state.SkipWithError("the CV does not run to two pages");
  for (auto _ : state) {
    renderer.draw(g);
    benchmark::DoNotOptimize(g.pixels());
  }
}
BENCHMARK(TwoPageDraw)
    ->ArgsProduct({{6, 10}, {1, 2}})
    ->ArgNames({"template", "page"})
    ->Unit(benchmark::kMillisecond);

// The preview keeps the page it drew in memory (PreviewPage::page_pixels); the export writes it.
void export_page(benchmark::State& state, int threads) {
  SurfaceGraphics& g = page_graphics();
  PageRenderer(sample_with_photo(g), 7, page_images_from(g, 7)).draw(g);
  RgbaView v = g.pixels();
  Bitmap page{v.width, v.height, std::vector<uint8_t>(v.pixels, v.pixels + v.pitch * size_t(v.height))};
  PngOptions png;
  png.drop_alpha = true;
  png.dpi = 300;
  png.threads = threads;
  const std::string out = temp_dir() + "export.png";
  for (auto _ : state)
    if (!write_png(page, out, png)) state.SkipWithError("cannot write");
  state.counters["file_KB"] = double(fs::file_size(out)) / 1024;
  state.counters["goal_ms"] = 40;
  set_machine_counters(state);
}
void ExportPageToFile(benchmark::State& state) { export_page(state, 0); }
void ExportPageToFile1Core(benchmark::State& state) { export_page(state, 1); }
BENCHMARK(ExportPageToFile)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ExportPageToFile1Core)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

// ---- a CV with every text field at its limit ----

// A storage folder with slot 1 written by scripts/make-long-cv.
const std::string& long_cv_dir() {
  static const std::string dir = [] {
    const std::string d = temp_dir() + "longcv";
    if (run_timed({RESUMARO_SOURCE_DIR "/scripts/make-long-cv", d}) < 0) return std::string();
    return d;
  }();
  return dir;
}

std::vector<std::string> long_cv_run(int tamplate, int page, const char* tool = RESUMARO_RENDER_TOOL) {
  return {tool, "--data-dir", long_cv_dir(), "--slot", "1", "--template", std::to_string(tamplate),
          "--page", std::to_string(page), "--out", temp_dir() + "long.png"};
}

void LongCvToolRun(benchmark::State& state) {
  if (long_cv_dir().empty()) {
    state.SkipWithError("scripts/make-long-cv failed");
    return;
  }
  const int tamplate = int(state.range(0)), page = int(state.range(1));
  const char* other = other_tool();
  std::vector<double> other_s;
  for (auto _ : state) {
    double s = run_timed(long_cv_run(tamplate, page));
    if (s < 0) {
      state.SkipWithError("resumaro-render failed");
      break;
    }
    state.SetIterationTime(s);
    if (other) other_s.push_back(run_timed(long_cv_run(tamplate, page, other)));
  }
  state.counters["goal_ms"] = 60;
  state.counters["peak_MB"] = peak_mb(long_cv_run(tamplate, page));
  state.counters["goal_MB"] = 100;
  if (!other_s.empty()) {
    std::sort(other_s.begin(), other_s.end());
    state.counters["other_median_ms"] = other_s[other_s.size() / 2] * 1000;
  }
  set_machine_counters(state);
}
BENCHMARK(LongCvToolRun)
    ->ArgsProduct({{1, 3, 7, 10}, {1, 2}})
    ->ArgNames({"template", "page"})
    ->Iterations(5)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void LongCvLayout(benchmark::State& state) {
  if (long_cv_dir().empty()) {
    state.SkipWithError("scripts/make-long-cv failed");
    return;
  }
  DiskFileSystem disk;
  CvRecord cv;
  AppState app;
  app.CVchoise = 1;
  if (!SlotStore(long_cv_dir(), disk).Load(cv, app, [](const std::string&) { return nullptr; })) {
    state.SkipWithError("cannot read the long CV");
    return;
  }
  const int tamplate = int(state.range(0));
  GraphicsOptions options;
  options.asset_dir = default_asset_dir();
  options.only_page_assets = true;
  int pages = 0;
  for (auto _ : state) {
    // New graphics each time: their fonts open and their glyphs load as in a run of the tool.
    state.PauseTiming();
    std::string error;
    std::unique_ptr<SurfaceGraphics> g = create_surface_graphics(options, kPageW, kPageH, error);
    if (!g) {
      state.SkipWithError(error.c_str());
      break;
    }
    const PageImages images = page_images_from(*g, tamplate);
    state.ResumeTiming();
    pages = lay_out_page(*g, cv, tamplate, &images).page_count();
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = pages;
  state.counters["goal_ms"] = 60;
}
BENCHMARK(LongCvLayout)->Arg(1)->Arg(3)->Arg(7)->Arg(10)->ArgName("template")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace resumaro

BENCHMARK_MAIN();
