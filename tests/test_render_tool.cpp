// resumaro-render run as a program: a saved slot becomes the same page the renderer draws in
// process, written as a 2480 x 3508 RGB PNG marked 300 dpi; every failure exits 2 with one line.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_driver.h"
#include "cv_shapes.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "platform/file_system.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_graphics.h"
#include "recording_canvas.h"
#include "render/fit_report.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "tool_runner.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;

using testing::ToolRun;
// Arguments travel as one shell command string, so a path has to go through here before it is
// joined to the options.
std::string quote(const std::string& s) { return testing::shell_quote(s); }

// Runs the tool with `args` (already quoted) under `env_prefix`, capturing both streams.
ToolRun run_tool(const std::string& args, const testing::TempDir& tmp,
                 const std::string& env_prefix = "") {
  // `env_prefix` goes on as it stands, so a caller ends it with a space, as the "env -u ... "
  // prefix further down does.
  return testing::run_tool(RESUMARO_RENDER_TOOL, args, tmp.path(), env_prefix);
}

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 09 B0 gives 9 * 256 + 176 =
// 2480. Each byte goes through uint8_t because a plain char may be signed, and B0 would otherwise
// widen to a negative number. The caller makes sure that at + 3 lies inside the string.
uint32_t be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
         uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
}

// What the tests need to know of a PNG's header. `colour_type` and `unit` start at -1 because 0 is
// a valid value for both, so a chunk that was never found cannot pass for a real one.
struct PngFacts {
  uint32_t width = 0, height = 0;
  int depth = 0, colour_type = -1;
  bool has_phys = false;
  uint32_t ppm_x = 0, ppm_y = 0;
  int unit = -1;
};

// Walks the file chunk by chunk: 4 bytes of length, 4 of type, the data, 4 of CRC. Pixels are not
// decoded and CRCs are not checked. Bytes that are no PNG give the default facts, which fail the
// callers' checks.
PngFacts png_facts(const std::string& bytes) {
  PngFacts f;
  // 33 bytes are the 8-byte signature plus a whole IHDR chunk: 4 + 4 + 13 + 4 = 25.
  if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return f;
  size_t at = 8;
  while (at + 8 <= bytes.size()) {
    uint32_t len = be32(bytes, at);
    std::string type = bytes.substr(at + 4, 4);
    size_t data = at + 8;
    // A chunk that claims more data than the file holds ends the walk; the facts read before it
    // are kept.
    if (data + len > bytes.size()) break;
    if (type == "IHDR") {
      f.width = be32(bytes, data);
      f.height = be32(bytes, data + 4);
      f.depth = uint8_t(bytes[data + 8]);
      f.colour_type = uint8_t(bytes[data + 9]);
    } else if (type == "pHYs") {
      f.has_phys = true;
      f.ppm_x = be32(bytes, data);
      f.ppm_y = be32(bytes, data + 4);
      f.unit = uint8_t(bytes[data + 8]);
    }
    at = data + len + 4;  // and the CRC
  }
  return f;
}

// The ASSERT in here only leaves this helper, not the test that called it; that test is marked
// failed but runs on.
void expect_page_png(const std::string& path) {
  ASSERT_TRUE(fs::exists(path)) << path;
  PngFacts f = png_facts(testing::read_bytes(path));
  EXPECT_EQ(f.width, 2480u);
  EXPECT_EQ(f.height, 3508u);
  EXPECT_EQ(f.depth, 8);
  EXPECT_EQ(f.colour_type, 2) << "RGB, no alpha";
  EXPECT_TRUE(f.has_phys);
  // 300 dots per inch over 0.0254 m per inch is 11811.02, stored as the whole number 11811.
  EXPECT_EQ(f.ppm_x, 11811u);
  EXPECT_EQ(f.ppm_y, 11811u);
  EXPECT_EQ(f.unit, 1) << "pixels per metre";
}

// Four flat quarters, each of another colour: red tells left from right and green top from bottom,
// so a flipped or misplaced photo cannot look right.
Bitmap photo_bitmap() {
  Bitmap b{300, 200, std::vector<uint8_t>(300 * 200 * 4)};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) {
      uint8_t* p = b.at(x, y);
      p[0] = uint8_t(x < 150 ? 220 : 20);
      p[1] = uint8_t(y < 100 ? 40 : 180);
      p[2] = 90;
      p[3] = 255;
    }
  return b;
}

// A storage folder with slot 2 saved (sample CV with a photo) and the map giving it template 3.
struct SavedSlot : ::testing::Test {
  testing::TempDir tmp;
  std::string data;
  CvRecord cv = sample_cv();
  DiskFileSystem disk;

  // An ASSERT that fails in here keeps the test body from running. The order matters for the
  // folder, which must exist before the photo, the slot and the map are written into it.
  void SetUp() override {
    data = tmp.path() + "data";
    fs::create_directory(data);
    ASSERT_TRUE(write_png(photo_bitmap(), data + "/CV2Profilpicture.png"));
    // The fake is given the same 300 x 200 size as the PNG just written; change one and the other
    // has to follow.
    set_fitted_photo(cv, std::make_shared<testing::FakeImage>("photo", 300, 200, 1));
    AppState state;
    // Slot 2 is also the 2 in the photo's file name, and the 3 is what the tests expect when they
    // pass no --template.
    state.CVchoise = 2;
    state.CV_Tamplate = 3;
    SlotStore store(data, disk);
    ASSERT_TRUE(store.Save(cv, state));
    TemplateMap map(data, disk);
    map.initialise();
    ASSERT_TRUE(map.write_open_slot(state));
  }

  // `extra` must already be quoted for the shell. Tests that need a different data folder, or
  // none, build their arguments without this.
  std::string args(const std::string& extra) { return "--data-dir " + quote(data) + " " + extra; }

  // The page drawn in this process, as the tool should have drawn it.
  Bitmap in_process(const CvRecord& record, int tamplate) {
    Graphics& g = testing::shared_host().graphics();
    ImagePtr page = g.create_target(2480, 3508);
    // The pixels are read while the page is still the target. The canvas is shared between tests,
    // so the target is reset before returning, or later drawing would land on this page.
    g.set_target(page);
    g.clear(kWhite);
    PageRenderer(record, tamplate, page_images_from(g, tamplate)).draw(g);
    Bitmap b = g.read_pixels(RectI{0, 0, 2480, 3508});
    g.set_target(nullptr);
    return b;
  }

  // Brings a PNG back to pixels through the same canvas, so both sides of a comparison are read
  // the same way. A file that does not load fails the test and gives an empty Bitmap.
  Bitmap decoded(const std::string& png) {
    Graphics& g = testing::shared_host().graphics();
    ImagePtr img = g.load_image_file(png);
    EXPECT_TRUE(img);
    if (!img) return {};
    ImagePtr page = g.create_target(2480, 3508);
    g.set_target(page);
    // Black, where the in-process page starts white: a part the PNG leaves uncovered or
    // transparent shows up as a difference instead of blending in.
    g.clear(kBlack);
    g.draw_image(*img, ImageDraw{});
    Bitmap b = g.read_pixels(RectI{0, 0, 2480, 3508});
    g.set_target(nullptr);
    return b;
  }

  // Fraction of sampled pixels that differ by more than 3 in a channel.
  double differing(const Bitmap& a, const Bitmap& b) {
    // Every fifth pixel each way makes 496 * 702 = 348192 samples, so a limit of 0.001 lets about
    // 348 of them differ. Both bitmaps must be full pages, since the loops do not look at their
    // sizes.
    int bad = 0, n = 0;
    for (int y = 0; y < 3508; y += 5)
      for (int x = 0; x < 2480; x += 5, ++n)
        for (int c = 0; c < 3; ++c)
          if (std::abs(a.at(x, y)[c] - b.at(x, y)[c]) > 3) {
            // A pixel counts once however many of its channels are off; the break leaves only the
            // channel loop.
            ++bad;
            break;
          }
    return double(bad) / n;
  }
};

TEST_F(SavedSlot, RendersTheSlotInItsMappedTemplateLikeTheRendererInProcess) {
  std::string out = tmp.path() + "page.png";
  ToolRun r = run_tool(args("--slot 2 --out " + quote(out)), tmp);
  ASSERT_EQ(r.status, 0) << r.err;
  expect_page_png(out);

  CvRecord expected = cv;
  Graphics& g = testing::shared_host().graphics();
  // stderr holds the page's fit report, one line per field: the slot's CV has fields that
  // template 3 does not show.
  FitReport report = fit_report(g, expected, 3);
  std::string lines;
  for (const FitEntry& e : report.fitted) lines += describe(e) + "\n";
  for (const std::string& h : report.hidden) lines += describe_hidden(h) + "\n";
  // Without a hidden field both sides of the next check could be empty, and it would prove
  // nothing.
  EXPECT_FALSE(report.hidden.empty());
  EXPECT_EQ(r.err, lines);
  // From here on the real photo from the slot's folder replaces the fake, since this record is
  // drawn and compared with the tool's page.
  set_fitted_photo(expected, g.load_image_file(data + "/CV2Profilpicture.png"));
  Bitmap tool = decoded(out);
  ASSERT_EQ(tool.width, 2480);
  EXPECT_LT(differing(tool, in_process(expected, 3)), 0.001);
  // and not merely some page: without the photo, or in another template, it differs
  CvRecord no_photo = cv;
  no_photo.sprite = nullptr;
  // These two guard the comparison itself: if `differing` or `decoded` were blind to the photo or
  // the layout, the match above would mean little. Each must exceed 1 %, ten times the limit for a
  // match.
  EXPECT_GT(differing(tool, in_process(no_photo, 3)), 0.01);
  EXPECT_GT(differing(tool, in_process(expected, 4)), 0.01);
}

// The slot's photo is loaded as only the part the page shows; the PDF must still lay it where
// the PNG does.
TEST_F(SavedSlot, APdfShowsTheSlotsPhotoWhereThePngDoes) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  // A photo large enough that only its crop square is decoded, patterned so that any shift or
  // stretch shows.
  Bitmap photo{3000, 2000, std::vector<uint8_t>(size_t(3000) * 2000 * 4)};
  // Red rises from left to right, green from top to bottom, and blue flips between 20 and 230 in
  // 400-pixel squares. At x 1500, y 1000 red and green are both 127, and 3 + 2 is odd, so blue is
  // 230.
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x) {
      uint8_t* p = photo.at(x, y);
      p[0] = uint8_t(x * 255 / photo.width);
      p[1] = uint8_t(y * 255 / photo.height);
      p[2] = uint8_t((x / 400 + y / 400) % 2 ? 230 : 20);
      p[3] = 255;
    }
  ASSERT_TRUE(write_png(photo, data + "/CV2Profilpicture.png"));
  // The slot is saved again because its photo now has another size. The map is left alone: SetUp
  // already gave slot 2 template 3.
  set_fitted_photo(cv, std::make_shared<testing::FakeImage>("photo", 3000, 2000, 1));
  AppState state;
  state.CVchoise = 2;
  state.CV_Tamplate = 3;
  ASSERT_TRUE(SlotStore(data, disk).Save(cv, state));
  std::string png = tmp.path() + "page.png", pdf = tmp.path() + "page.pdf";
  // The two runs differ only in the name given to --out.
  ASSERT_EQ(run_tool(args("--slot 2 --out " + quote(png)), tmp).status, 0);
  ASSERT_EQ(run_tool(args("--slot 2 --out " + quote(pdf)), tmp).status, 0);
  std::string ppm = tmp.path() + "raster";
  // At 300 dpi a raster pixel matches a page pixel of the PNG, so the same x and y can be used in
  // both. With -singlefile the output is named raster.ppm, without a page number.
  ASSERT_EQ(std::system(("pdftoppm -r 300 -singlefile " + quote(pdf) + " " + quote(ppm)).c_str()), 0);
  std::string raster = testing::read_bytes(ppm + ".ppm");
  int w = 0, h = 0, maxval = 0, consumed = 0;
  // %n does not count as a conversion, so a full header returns 3. For "P6", "2480 3508" and "255"
  // on lines of their own, `consumed` is 16; one whitespace byte follows and the pixels start at
  // 17.
  ASSERT_EQ(std::sscanf(raster.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &consumed), 3);
  const size_t at = size_t(consumed) + 1;
  // Proves three bytes per pixel and no trailing data, so the indexing below stays inside the
  // string.
  ASSERT_EQ(raster.size(), at + size_t(w) * size_t(h) * 3);
  Bitmap page = decoded(png);
  ASSERT_EQ(page.width, 2480);
  RectF box = photo_box(3);
  int off = 0, n = 0;
  for (int y = int(box.y); y < int(box.y + box.h); ++y)
    for (int x = int(box.x); x < int(box.x + box.w); ++x, ++n) {
      // Rows are stepped by the raster's own width `w`, not by 2480.
      const uint8_t* b = reinterpret_cast<const uint8_t*>(raster.data()) + at + (size_t(y) * w + x) * 3;
      // The wide tolerance leaves room for resampling in the rasteriser. The blue squares still
      // give a shift away: they differ by 210, while the red slope alone would need a shift of
      // some 750 photo pixels to pass 63.
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(page.at(x, y)[c]) - int(b[c])) > 63) {
          ++off;
          break;
        }
    }
  EXPECT_LT(double(off) / n, 0.02) << off << " of " << n << " photo pixels differ";
}

// The map still says template 3, so a page that matches template 9 can only come from the option.
TEST_F(SavedSlot, TemplateOptionOverridesTheMap) {
  std::string out = tmp.path() + "page.png";
  ToolRun r = run_tool(args("--slot 2 --template 9 --out " + quote(out)), tmp);
  ASSERT_EQ(r.status, 0) << r.err;
  CvRecord expected = cv;
  set_fitted_photo(
      expected, testing::shared_host().graphics().load_image_file(data + "/CV2Profilpicture.png"));
  EXPECT_LT(differing(decoded(out), in_process(expected, 9)), 0.001);
}

TEST_F(SavedSlot, RunsWithoutADisplayOrDriverSettings) {
  // The prefix strips the variables from the tool's environment only; the test process keeps its
  // own.
  std::string out = tmp.path() + "page.png";
  ToolRun r = run_tool(args("--slot 2 --out " + quote(out)), tmp,
                       "env -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER -u DISPLAY -u WAYLAND_DISPLAY ");
  EXPECT_EQ(r.status, 0) << r.err;
  expect_page_png(out);
}

TEST_F(SavedSlot, EveryFailureExitsTwoWithOneLineAndWritesNothing) {
  std::string out = tmp.path() + "never.png";
  std::string o = " --out " + quote(out);
  struct Case {
    const char* what;
    std::string args;
    const char* says;  // part of the message
  };
  // Most cases add `o`, so a run that wrongly went through would leave never.png behind for the
  // check in the loop to find.
  const Case cases[] = {
      {"slot 0", args("--slot 0" + o), "outside 1-4"},
      {"slot 5", args("--slot 5" + o), "outside 1-4"},
      {"slot not a number", args("--slot two" + o), "whole number"},
      {"template 0", args("--slot 2 --template 0" + o), "outside 1-10"},
      {"template 11", args("--slot 2 --template 11" + o), "outside 1-10"},
      {"slot without a save file", args("--slot 3" + o), "CV3save.sav"},
      {"missing data folder", "--data-dir " + quote(tmp.path() + "nowhere") + " --slot 2" + o,
       "CV2save.sav"},
      {"no --out", args("--slot 2"), "--out"},
      {"no --slot", args("") + o, "--slot"},
      {"no --data-dir", "--slot 2" + o, "--data-dir"},
      {"unknown option", args("--slot 2 --colour" + o), "--colour"},
      {"value missing", args("--slot"), "needs a value"},
      {"output folder missing",
       args("--slot 2 --out " + quote(tmp.path() + "no/such/dir/page.png")), "cannot write"},
  };
  for (const Case& c : cases) {
    ToolRun r = run_tool(c.args, tmp);
    EXPECT_EQ(r.status, 2) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.what << ": " << r.err;
    // Counting line ends catches both a silent failure and a message followed by usage text or a
    // second complaint.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.what << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.what;
  }
}

TEST_F(SavedSlot, MissingMapNeedsATemplateAndABrokenPhotoFails) {
  std::string out = tmp.path() + "page.png";
  // With the map gone nothing ties slot 2 to a template: the run fails and names the option that
  // would help, and the same run with --template succeeds.
  fs::remove(TemplateMap(data, disk).path());
  ToolRun r = run_tool(args("--slot 2 --out " + quote(out)), tmp);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--template"), std::string::npos) << r.err;
  EXPECT_EQ(run_tool(args("--slot 2 --template 2 --out " + quote(out)), tmp).status, 0);

  // The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
  // the tool starts.
  std::ofstream(data + "/CV2Profilpicture.png", std::ios::binary) << "not a picture";
  // The successful run above left a page here; it has to go, or the last check would find that
  // one.
  fs::remove(out);
  r = run_tool(args("--slot 2 --template 2 --out " + quote(out)), tmp);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("CV2Profilpicture.png"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(SavedSlot, ADamagedMapWarnsOnSuccessAndStaysOneLineOnFailure) {
  std::string out = tmp.path() + "page.png";
  std::ofstream(TemplateMap(data, disk).path(), std::ios::binary) << "not a map";
  ToolRun r = run_tool(args("--slot 2 --out " + quote(out)), tmp);
  EXPECT_EQ(r.status, 0);
  // Only the warning and the written page are checked, not which template the tool falls back to.
  EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(out));

  // The map is still damaged, yet the error must be the only line: the warning may not be printed
  // beside it.
  r = run_tool(args("--slot 2 --out " + quote(tmp.path() + "no/such/dir/page.png")), tmp);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
}

// A CV that runs over is written as F.png and F-page2.png together: when page 2 cannot be
// written, page 1 is as it was before the run (an old page kept, a new one not left behind).
TEST_F(SavedSlot, BothPagesAreWrittenOrNeither) {
  AppState state;
  state.CVchoise = 2;
  state.CV_Tamplate = 3;
  // Replaces the sample CV in slot 2; the map entry from SetUp still applies.
  ASSERT_TRUE(SlotStore(data, disk).Save(testing::runs_over(), state));
  struct Case {
    const char* what;
    bool old_page;       // an F.png of an earlier run is there
    bool page2_blocked;  // F-page2.png is a folder with a file in it: it cannot be replaced
  };
  const Case cases[] = {
      {"fresh folder", false, false},
      {"over an earlier run", true, false},
      {"page 2 cannot be written", false, true},
      {"page 2 cannot be written over an earlier run", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = tmp.path() + "out/";
    // Each case starts from an empty folder, so neither pages nor the blocking folder carry over
    // from the one before.
    fs::remove_all(dir);
    fs::create_directory(dir);
    const std::string out = dir + "cv.png", second = dir + "cv-page2.png";
    if (c.old_page) testing::write_bytes(out, "page of an earlier run");
    if (c.page2_blocked) {
      fs::create_directory(second);
      testing::write_bytes(second + "/keep", "x");
    }
    // 620 is a quarter of the full 2480, and both pages must come out at that width.
    ToolRun r = run_tool(args("--slot 2 --width 620 --out " + quote(out)), tmp);
    if (!c.page2_blocked) {
      ASSERT_EQ(r.status, 0) << r.err;
      EXPECT_EQ(png_facts(testing::read_bytes(out)).width, 620u);
      EXPECT_EQ(png_facts(testing::read_bytes(second)).width, 620u);
      EXPECT_NE(r.err.find("runs to 2 pages"), std::string::npos) << r.err;
    } else {
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
      // Page 2 was needed here too, but the note about running to 2 pages must not join the error.
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      if (c.old_page)
        EXPECT_EQ(testing::read_bytes(out), "page of an earlier run");
      else
        EXPECT_FALSE(fs::exists(out));
      // The blocking folder must survive with its content; a tool that cleared it away to make
      // room would fail here.
      EXPECT_TRUE(fs::exists(second + "/keep"));
    }
    // Nothing of the write is left beside the pages.
    for (const auto& e : fs::directory_iterator(dir)) {
      // In the blocked cases cv-page2.png is the folder itself, which this allows; a temporary
      // file under another name is not.
      const std::string name = e.path().filename().string();
      EXPECT_TRUE(name == "cv.png" || name == "cv-page2.png") << name << " left behind";
    }
  }
}

TEST(RenderTool, HelpExplainsAndExitsZero) {
  testing::TempDir tmp;
  ToolRun r = run_tool("--help", tmp);
  EXPECT_EQ(r.status, 0);
  // Help is looked for on standard output, where the failures above are read from standard error.
  for (const char* word : {"--data-dir", "--slot", "--out", "--template", "--sample", "300 dpi"})
    EXPECT_NE(r.out.find(word), std::string::npos) << word;
}

// The file holds exactly the page drawn in memory: libpng decodes it to the same pixels, for an
// opaque template and for the one whose art is blended over its photo.
TEST(RenderTool, SampleModeWritesExactlyThePageDrawnInMemory) {
  testing::shared_host();  // SDL started
  GraphicsOptions options;
  options.asset_dir = default_asset_dir();
  options.only_page_assets = true;
  std::string error;
  // A surface separate from the shared canvas, made once and drawn on for both templates.
  auto page = create_surface_graphics(options, 2480, 3508, error);
  ASSERT_TRUE(page) << error;
  for (int t : {5, 10}) {
    SCOPED_TRACE("template " + std::to_string(t));
    testing::TempDir tmp;
    std::string out = tmp.path() + "sample.png";
    // Sample mode takes neither a data folder nor a slot.
    ToolRun r = run_tool("--sample --template " + std::to_string(t) + " --out " + quote(out), tmp);
    ASSERT_EQ(r.status, 0) << r.err;
    expect_page_png(out);

    CvRecord cv = sample_cv();
    set_fitted_photo(cv, page->image_from_bitmap(sample_photo(), "sample"));
    PageRenderer(cv, t, page_images_from(*page, t)).draw(*page);
    RgbaView drawn = page->pixels();

    std::string bytes = testing::read_bytes(out);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    // Set between the two libpng calls: the first fills in the file's own format, and this asks
    // for three bytes per pixel instead. The buffer size is worked out from the format, so it
    // comes after. The stride of 0 in the last call means rows without padding.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    // Counts channels, not pixels, over the whole page and with no tolerance. The decoded row has
    // 3 bytes per pixel and the drawn one 4: for x = 10 that is bytes 30 to 32 against 40 to 42.
    long off = 0;
    for (int y = 0; y < 3508; ++y)
      for (int x = 0; x < 2480; ++x)
        for (int c = 0; c < 3; ++c)
          off += rgb[(size_t(y) * 2480 + size_t(x)) * 3 + size_t(c)] != drawn.row(y)[x * 4 + c];
    EXPECT_EQ(off, 0);
  }
}

}  // namespace
}  // namespace resumaro
