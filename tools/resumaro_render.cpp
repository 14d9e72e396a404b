// resumaro-render: draws a CV slot's page headless, exactly as the app's export does, and writes
// it as a 2480 x 3508 RGB PNG marked 300 dpi. Also renders the built-in sample CV.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/crop_fit.h"
#include "document/cv_record.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "imaging/png_writer.h"
#include "platform/file_system.h"
#include "platform/pdf/pdf_page.h"
#include "platform/png_file.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/write_together.h"
#include "render/document_details.h"
#include "render/fit_report.h"
#include "render/page_downscale.h"
#include "render/page_images.h"
#include "render/page_photo.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "render/text_layer.h"
#include "tool_args.h"

namespace {

using namespace resumaro;

using tool::kExitFailure;
constexpr int kPageDpi = 300;

constexpr const char* kUsage =
    "Usage:\n"
    "  resumaro-render --data-dir DIR --slot N --out FILE.png|FILE.pdf [--template T]\n"
    "                  [--page P] [--width W] [--language TAG]\n"
    "  resumaro-render --sample [--blank] [--no-photo] --out FILE.png|FILE.pdf\n"
    "                  [--template T] [--page P] [--width W] [--language TAG]\n"
    "\n"
    "Draws a CV page as the app's export does and writes it as an RGB PNG of 2480 x 3508\n"
    "pixels with a pHYs chunk of 300 dpi (A4 when printed), or, when FILE ends in .pdf, as\n"
    "an A4 PDF whose text is real text. A CV that runs to a second page writes it beside\n"
    "the first: FILE.png and FILE-page2.png, or both pages in FILE.pdf.\n"
    "\n"
    "  --data-dir DIR  the app's private storage folder (holds CV<N>save.sav, the photo\n"
    "                  CV<N>Profilpicture.png and the slot template map)\n"
    "  --slot N        the CV slot, 1-4; its save file must exist\n"
    "  --template T    the template, 1-10; by default the slot's entry in the template map\n"
    "  --sample        draw the built-in sample CV (with its sample photo) instead of a slot;\n"
    "                  the template defaults to 1\n"
    "  --blank         with --sample: draw an empty CV instead (no photo)\n"
    "  --no-photo      with --sample: leave the photo out\n"
    "  --out FILE.png  where to write the page (replaced whole, or left as it was)\n"
    "  --page P        write page P only (1 or 2), as FILE; page 2 of a one-page CV is an\n"
    "                  error\n"
    "  --width W       write the page scaled down to W pixels wide (1-2480; the height keeps\n"
    "                  the page's proportions), each pixel the average of the page pixels it\n"
    "                  covers; no dpi is recorded (the carousel's thumbnails)\n"
    "  --language TAG  print the page's headings and labels in this language instead of the\n"
    "                  CV's own: en, de, fr, es, pt, it, nl, pl, tr, ru, ar (drawn mirrored,\n"
    "                  right to left) or zh-Hans\n"
    "  --help          show this text\n"
    "\n"
    "Every text the page draws other than as typed (shrunk, cut, left out) and every typed\n"
    "field the template does not show is printed on stderr, one line per field: its record\n"
    "name, then what happened; the page is written all the same. A CV on two pages prints\n"
    "\"runs to 2 pages\" and a line for each field continued on page 2.\n"
    "\n"
    "Runs without a display. Exit status: 0 written; 2 on any failure (missing or unreadable\n"
    "input, a slot outside 1-4, a template outside 1-10, an output that cannot be written),\n"
    "with one line on stderr saying why.\n";

struct Options {
  std::string data_dir, out;
  std::optional<int> slot, tamplate, width, page;
  std::optional<CvLanguage> language;
  bool sample = false, blank = false, no_photo = false;
};

[[noreturn]] void fail(const std::string& message) { tool::fail("resumaro-render", message); }

using tool::parse_int;

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail(std::string(arg) + " needs a value (see --help)");
      return argv[++i];
    };
    auto number = [&](const char* what) {
      std::string v = value();
      std::optional<int> n = parse_int(v);
      if (!n) fail(std::string(what) + " must be a whole number, not \"" + v + "\"");
      return *n;
    };
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--data-dir") {
      o.data_dir = value();
    } else if (arg == "--slot") {
      o.slot = number("--slot");
    } else if (arg == "--template") {
      o.tamplate = number("--template");
    } else if (arg == "--width") {
      o.width = number("--width");
    } else if (arg == "--page") {
      o.page = number("--page");
    } else if (arg == "--out") {
      o.out = value();
    } else if (arg == "--language") {
      std::string v = value();
      o.language = language_from_tag(v);
      if (!o.language) fail("language \"" + v + "\" is not one the pages print (see --help)");
    } else if (arg == "--sample") {
      o.sample = true;
    } else if (arg == "--blank") {
      o.blank = true;
    } else if (arg == "--no-photo") {
      o.no_photo = true;
    } else {
      fail("unknown argument \"" + std::string(arg) + "\" (see --help)");
    }
  }
  if (o.out.empty()) fail("--out FILE.png is required (see --help)");
  if (o.tamplate && (*o.tamplate < 1 || *o.tamplate > kTemplateCount))
    fail("template " + std::to_string(*o.tamplate) + " is outside 1-10");
  if (o.width && is_pdf_path(o.out)) fail("--width goes with a PNG, not a PDF");
  if (o.page && *o.page != 1 && *o.page != 2)
    fail("page " + std::to_string(*o.page) + " is outside 1-2");
  if (o.width && (*o.width < 1 || *o.width > int(kPageWidth)))
    fail("width " + std::to_string(*o.width) + " is outside 1-2480");
  if (o.sample) {
    if (o.slot || !o.data_dir.empty()) fail("--sample takes no --slot or --data-dir");
  } else {
    if (o.blank || o.no_photo) fail("--blank and --no-photo go with --sample");
    if (o.data_dir.empty()) fail("--data-dir DIR is required (or --sample; see --help)");
    if (!o.slot) fail("--slot N is required (see --help)");
    if (!is_slot(*o.slot)) fail("slot " + std::to_string(*o.slot) + " is outside 1-4");
  }
  return o;
}

// The slot's template from the slot template map, as the app reads it on opening the slot.
// `warning` gets a line to print once the page is written (a failing run prints only its error).
int template_from_map(const std::string& dir, int slot, FileSystem& fs, std::string& warning) {
  TemplateMap map(dir, fs);
  if (!fs.exists(map.path())) fail("no slot template map " + map.path() + " (give --template T)");
  std::optional<std::string> bytes = fs.read(map.path(), size_t(1) << 20);
  if (!bytes) fail("cannot read the slot template map " + map.path());
  TemplateMapRead read = parse_template_map(*bytes);
  // The app reads a damaged entry as template 1; so does the export, but say so.
  if (read.damaged)
    warning = "resumaro-render: warning: " + map.path() + " is damaged; damaged entries read as 1";
  return read.templates[size_t(slot - 1)];
}

// The page's texts laid out and rendered on other threads while this one sets up and draws the
// art and the photo: they are what costs most in a page. From a copy of the CV (its texts are
// all they read; the photo is set on the CV meanwhile).
void lay_out_texts_ahead(SurfaceGraphics& graphics, const CvRecord& cv, int tamplate) {
  struct Ahead {
    CvRecord cv;
    Text text;
    Ahead(const CvRecord& c, int t) : cv(c), text(cv, t, PageImages{}) {}
  };
  auto ahead = std::make_shared<const Ahead>(cv, tamplate);
  std::vector<TextAheadItem> items;
  for (int i = 0; i < ahead->text.item_count(); ++i)
    items.push_back({ahead->text.item_font(i), ahead->text.item_text(i)});
  graphics.lay_out_texts_ahead(std::move(items), [ahead](Canvas& canvas, int item) {
    ahead->text.draw_item(canvas, item);
  });
}

// "F.png" -> "F-page2.png": where page 2 goes beside page 1.
std::string page2_path(const std::string& out) {
  const size_t dot = out.rfind('.');
  const size_t slash = out.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return out + "-page2";
  return out.substr(0, dot) + "-page2" + out.substr(dot);
}

// Where a write of the pages of `out` notes what it is doing, beside them: a run that ended
// midway is finished (or undone) by the next run for the same file.
std::string journal_path(const std::string& out) { return out + ".resumaro-journal"; }

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);

  // No display needed: the software renderer draws into memory.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  // The page is drawn straight into one picture in memory and encoded from there.
  std::string error;
  GraphicsOptions graphics_options;
  graphics_options.asset_dir = default_asset_dir();

  // The sample photo is read from its build-time pack (or drawn, when the pack is missing) while
  // SDL starts and the fonts open.
  std::future<Bitmap> sample_photo_pixels;
  if (o.sample && !o.blank && !o.no_photo)
    sample_photo_pixels = std::async(std::launch::async, [dir = graphics_options.asset_dir] {
      DiskFileSystem disk;
      std::optional<std::string> bytes =
          disk.read(dir + "/images/" + kSamplePhotoPack, size_t(16) << 20);
      Bitmap photo = bytes ? sample_photo_from_pack(*bytes) : Bitmap{};
      return photo.width > 0 ? photo : sample_photo();
    });
  graphics_options.only_page_assets = true;
  graphics_options.texts_drawn_once = true;
  const int width = int(kPageWidth), height = int(kPageHeight);
  std::unique_ptr<SurfaceGraphics> graphics =
      create_surface_graphics(graphics_options, width, height, error);
  // From here on a failure first ends the work running beside the main thread (the art drawn
  // ahead, the sample photo): exiting past it would tear SDL down under a running thread.
  auto fail_joined = [&](const std::string& message) {
    graphics.reset();
    if (sample_photo_pixels.valid()) sample_photo_pixels.wait();
    fail(message);
  };
  if (!graphics) fail_joined(error);

  CvRecord cv;
  int tamplate = o.tamplate.value_or(1);
  DiskFileSystem fs;
  // A run for this file that ended while writing its pages is finished or undone first.
  finish_written_together(fs, journal_path(o.out));
  std::string warning;
  std::optional<FitReport> report;
  auto done = [&] {
    if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    // What the page could not show as typed, one line per field; the page is written all the same.
    if (report) {
      if (std::string pages = describe_pages(*report); !pages.empty())
        std::fprintf(stderr, "%s\n", pages.c_str());
      for (const std::string& m : report->moved)
        std::fprintf(stderr, "%s\n", describe_moved(m).c_str());
      for (const FitEntry& e : report->fitted) std::fprintf(stderr, "%s\n", describe(e).c_str());
      for (const std::string& h : report->hidden)
        std::fprintf(stderr, "%s\n", describe_hidden(h).c_str());
    }
    return 0;
  };
  const bool png_out = !is_pdf_path(o.out);
  if (o.sample) {
    graphics->load_art_ahead(page_art(tamplate));
    if (!o.blank) cv = sample_cv();
    if (o.language) cv.language = *o.language;
    if (png_out) lay_out_texts_ahead(*graphics, cv, tamplate);
    if (!o.blank && sample_photo_pixels.valid())
      set_fitted_photo(cv, graphics->image_from_bitmap(sample_photo_pixels.get(), "sample"));
  } else {
    SlotStore store(o.data_dir, fs);
    int slot = *o.slot;
    if (!store.has_save(slot)) fail_joined("no save file " + store.save_path(slot));
    if (!o.tamplate) tamplate = template_from_map(o.data_dir, slot, fs, warning);
    graphics->load_art_ahead(page_art(tamplate));
    AppState state;
    state.CVchoise = slot;
    state.CV_Tamplate = tamplate;
    bool photo_failed = false;
    // The photo is held as the app holds it, so the page is the one the app exports.
    auto load_photo = [&](const std::string& path) -> ImagePtr {
      ImageLevels levels = slot_photo_levels(path, graphics->max_image_side());
      photo_failed = levels.levels.empty();
      if (photo_failed) return nullptr;
      return graphics->image_from_levels(std::move(levels), path);
    };
    if (!store.Load(cv, state, load_photo))
      fail_joined("cannot read the save file " + store.save_path(slot));
    if (photo_failed) fail_joined("cannot read the photo file " + store.photo_path(slot));
    // As the app does once the photo is in: a crop the editor could not have made is the fit.
    if (cv.sprite) make_crop_sound(cv, cv.sprite->width(), cv.sprite->height());
    if (o.language) cv.language = *o.language;
    if (png_out) lay_out_texts_ahead(*graphics, cv, tamplate);
  }

  // Every template's art paints the whole page (or the page is first filled under its photo),
  // so the fresh picture needs no clearing; page 2 is drawn over page 1's pixels likewise.
  const PageImages images = page_images_from(*graphics, tamplate);
  PageRenderer first(cv, tamplate, images);
  PageRenderer second(cv, tamplate, images, 2);
  const bool only_second = o.page == 2;
  auto no_second = [&] { fail_joined("the CV fits on one page: it has no page 2"); };
  if (is_pdf_path(o.out)) {
    std::unique_ptr<PdfPage> page = create_pdf_page(*graphics, cv.P_Name, error);
    if (!page) fail_joined(error);
    page->set_details(document_details(cv));
    report = first.fit_report(page->canvas());
    if (only_second && report->pages < 2) no_second();
    if (!only_second) first.draw(page->canvas());
    if (report->pages > 1 && o.page != 1) {
      if (!only_second) page->next_page();
      second.draw(page->canvas());
    }
    std::optional<std::string> pdf = page->finish(error);
    if (!pdf) fail_joined(error);
    if (!fs.write_atomic(o.out, *pdf)) fail_joined("cannot write " + o.out);
    return done();
  }
  // What `graphics` holds, encoded as a PNG.
  auto encoded = [&]() {
    RgbaView pixels = graphics->pixels();
    if (pixels.width != width) fail_joined("cannot read the drawn page");
    PngOptions png;
    png.drop_alpha = true;
    if (o.width && *o.width != width) {
      // A reduced page is a picture of the page, not the page: no print size.
      Bitmap small = downscale_area(pixels, *o.width, proportional_height(width, height, *o.width));
      return encode_png(small, png);
    }
    png.dpi = kPageDpi;
    return encode_png(pixels, png);
  };
  // The pages are written as one: a failed write leaves every target as it was.
  auto write = [&](const std::vector<FileBytes>& files) {
    for (const FileBytes& f : files)
      if (f.bytes.empty()) fail_joined("cannot encode " + f.path);
    if (!write_together(fs, files, journal_path(o.out)))
      fail_joined("cannot write " + files.front().path +
                  (files.size() > 1 ? " and " + files.back().path : std::string()));
  };
  std::vector<FileBytes> pages;
  if (!only_second) {
    first.draw(*graphics);
    report = first.fit_report(*graphics);
    pages.push_back({o.out, encoded()});
  }
  const std::string second_path = only_second ? o.out : page2_path(o.out);
  if (o.page == 1 || (!only_second && report->pages < 2)) {
    write(pages);
    if (o.page == 1) return done();
    // A one-page CV leaves no page 2 of an earlier run beside it.
    if (fs.exists(second_path) && !fs.remove(second_path))
      fail_joined("cannot remove the old " + second_path);
    return done();
  }
  second.draw(*graphics);
  report = second.fit_report(*graphics);
  if (report->pages < 2) no_second();
  pages.push_back({second_path, encoded()});
  write(pages);
  return done();
}
