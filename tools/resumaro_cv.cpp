// resumaro-cv: a CV slot written out as a JSON Resume file, and such a file read into a slot; for
// backups in an open format and for CVs made with other builders.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/json_resume.h"
#include "document/json_resume_slot.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "platform/file_system.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/fit_report.h"
#include "render/page_downscale.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "screens/fit_notices.h"
#include "screens/photo/crop_state.h"
#include "text/utf8_text.h"
#include "tool_args.h"

namespace {

using namespace resumaro;

using tool::kExitFailure;

// Printed exactly as typed, so its numbers don't follow the code: "1-4" has to agree with is_slot,
// and "1 MB" with kJsonResumeMaxBytes, from which the error messages work out their own figure.
constexpr const char* kUsage =
    "Usage:\n"
    "  resumaro-cv export --data-dir DIR --slot N --out FILE.json\n"
    "  resumaro-cv import --data-dir DIR --slot N [--force] FILE.json\n"
    "\n"
    "Writes a CV slot as a JSON Resume document (schema 1.x), or reads one into a slot.\n"
    "Fields the schema has no place for (birthday, gender, the referees' phones and mails,\n"
    "the photo's crop, typed dates that are not plain dates) go under custom.resumaro, so an\n"
    "exported file imports back as the same CV. The photo travels as basics.image, a data URI;\n"
    "one too large for the file travels as a reduced JPEG, its crop scaled with it (a note\n"
    "on stderr says so).\n"
    "\n"
    "  --data-dir DIR  the app's private storage folder (holds CV<N>save.sav and the photo\n"
    "                  CV<N>Profilpicture.png)\n"
    "  --slot N        the CV slot, 1-4\n"
    "  --out FILE.json where to write the document (replaced whole, or left as it was)\n"
    "  --force         import over a slot that already holds a CV\n"
    "  --help          show this text\n"
    "\n"
    "Import takes what fits (four jobs, three schools, eight skills, two references, the ten\n"
    "hobbies among the interests) and prints one line saying what did not. It refuses files\n"
    "larger than 1 MB or that are not JSON Resume, writing nothing. The photo goes into the\n"
    "slot's photo file, the slot gets a thumbnail of its page, and its template is left as it\n"
    "is (a new slot's is template 1). Then it says whether the CV runs to two pages in that\n"
    "template and lists, one line each, the fields that template cuts, leaves out or does not\n"
    "show, with the templates that show each whole.\n"
    "Import does not run while the app has DIR open.\n"
    "\n"
    "Exit status: 0 done; 2 on any failure, with one line on stderr saying why.\n";

// An empty string or an unset slot means "not given", so an option passed with an empty value is
// reported as missing. `out` belongs to export and `file` to import; parse refuses the other
// pairing.
struct Options {
  std::string command, data_dir, out, file;
  std::optional<int> slot;
  bool force = false;
};

// The callers lean on [[noreturn]]: they dereference optionals right after a check, and switch
// cases that end in fail need no break.
[[noreturn]] void fail(const std::string& message) { tool::fail("resumaro-cv", message); }

using tool::parse_int;

// Gathers the words in whatever order they come, then checks them together. What it returns has a
// known command, a slot within 1-4 and an existing folder, so run_export and run_import use
// *o.slot without asking again.
Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Steps `i` past the value, so the loop never reads it as a word of its own. The next word is
    // taken whatever it looks like: "--out --force" names a file "--force".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) fail(std::string(arg) + " needs a value (see --help)");
      return argv[++i];
    };
    // Exits on the spot, before the checks for required options further down, so "import --help"
    // works without a folder or a slot.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    } else if (arg == "--data-dir") {
      o.data_dir = value();
    } else if (arg == "--slot") {
      std::string v = value();
      o.slot = parse_int(v);
      if (!o.slot) fail("--slot must be a whole number, not \"" + v + "\"");
    } else if (arg == "--out") {
      o.out = value();
    } else if (arg == "--force") {
      o.force = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // The size test lets a lone "-" through as a plain word. A file whose name starts with a
      // dash has to be given with a path, such as "./-cv.json".
      fail("unknown option \"" + std::string(arg) + "\" (see --help)");
    } else if (o.command.empty()) {
      // The first plain word is the command and the second the file; options may stand between
      // them.
      o.command = arg;
    } else if (o.file.empty()) {
      o.file = arg;
    } else {
      fail("unexpected argument \"" + std::string(arg) + "\" (see --help)");
    }
  }
  if (o.command != "export" && o.command != "import")
    fail(o.command.empty() ? "say export or import (see --help)"
                           : "unknown command \"" + o.command + "\" (see --help)");
  if (o.data_dir.empty()) fail("--data-dir DIR is required (see --help)");
  if (!o.slot) fail("--slot N is required (see --help)");
  if (!is_slot(*o.slot)) fail("slot " + std::to_string(*o.slot) + " is outside 1-4");
  if (o.command == "export") {
    if (o.out.empty()) fail("export needs --out FILE.json (see --help)");
    // A plain word after "export" was stored as `file` by the loop, which doesn't know the
    // command's rules; it is refused here.
    if (o.force || !o.file.empty()) fail("export takes only --data-dir, --slot and --out");
  } else {
    if (o.file.empty()) fail("import needs the FILE.json to read (see --help)");
    if (!o.out.empty()) fail("import takes no --out");
  }
  struct stat st;
  // stat follows symbolic links, so a link to a folder is accepted.
  if (stat(o.data_dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    fail("no folder " + o.data_dir);
  return o;
}

// Takes no StorageLock, unlike run_import, so a running app doesn't stop an export. The output is
// written only once the whole document is there, and a failed export never touches o.out.
int run_export(const Options& o, DiskFileSystem& fs) {
  SlotStore store(o.data_dir, fs);
  SlotJsonExport exported = export_slot_json(store, fs, *o.slot);
  if (!exported.ok()) fail(exported.error);
  if (!fs.write_atomic(o.out, exported.text)) fail("cannot write " + o.out);
  // The file is already written here, so both messages leave the exit status at 0. A photo_quality
  // of 0 stands for PNG and drops the "at quality" words. The shift turns bytes into whole MB:
  // 1048576 >> 20 is 1.
  if (exported.photo_reduced)
    std::fprintf(stderr,
                 "resumaro-cv: note: the stored photo would take the file over %zu MB; it is "
                 "embedded as a %s of %d x %d pixels%s, enough for the page\n",
                 kJsonResumeMaxBytes >> 20, exported.photo_quality ? "JPEG" : "PNG",
                 exported.photo_width, exported.photo_height,
                 exported.photo_quality
                     ? (" at quality " + std::to_string(exported.photo_quality)).c_str()
                     : "");
  else if (exported.photo_left_out)
    std::fprintf(stderr,
                 "resumaro-cv: warning: the photo is left out: even reduced it would take the "
                 "file over %zu MB\n",
                 kJsonResumeMaxBytes >> 20);
  return 0;
}

// The imported slot as the app will open it: the record and the template the map gives it,
// with headless graphics that measure and draw as the app's page does.
struct SlotPage {
  // Declared before `cv` so that it is destroyed after it: the record's photo is loaded through
  // these graphics.
  std::unique_ptr<Graphics> graphics;
  CvRecord cv;
  int tamplate = 1;
};

std::optional<SlotPage> open_slot_page(const std::string& dir, int slot, DiskFileSystem& fs,
                                       std::string& error) {
  // The last argument, 0, keeps a driver the user has already set. Both variables must be in place
  // before SDL starts, hence before the graphics are created.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  GraphicsOptions options;
  options.asset_dir = default_asset_dir();
  options.only_page_assets = true;
  SlotPage page;
  page.graphics = create_headless_graphics(options, error);
  if (!page.graphics) return std::nullopt;
  TemplateMap map(dir, fs);
  // A map that is missing, or that can't be read within 1 MB, leaves template 1. Slots count from
  // 1 and the array from 0: slot 3 reads templates[2].
  if (std::optional<std::string> bytes = fs.read(map.path(), size_t(1) << 20))
    page.tamplate = parse_template_map(*bytes).templates[size_t(slot - 1)];
  SlotStore store(dir, fs);
  AppState state;
  state.CVchoise = slot;
  state.CV_Tamplate = page.tamplate;
  // Refers to the object the pointer owns, not to `page`, so moving `page` doesn't disturb it.
  Graphics& g = *page.graphics;
  store.Read(page.cv, state, [&](const std::string& path) { return g.load_image_file(path); });
  return page;
}

// The slot's thumbnail as the preview's save takes it at its first zoom: the page drawn in the
// slot's template, the screen's width wide, its top rows. The home screen shows a slot without
// one as empty. Returns a warning, or "" when written.
std::string write_thumbnail(SlotPage& page, const std::string& dir, int slot, DiskFileSystem& fs) {
  // The target is set and cleared before the page is drawn, and the pixels are read back while it
  // is still the target, which it remains on return.
  Graphics& graphics = *page.graphics;
  PageRenderer renderer(page.cv, page.tamplate, page_images_from(graphics, page.tamplate));
  ImagePtr target = graphics.create_target(int(kPageWidth), int(kPageHeight));
  if (!target) return "no thumbnail drawn: cannot create the page";
  graphics.set_target(target);
  graphics.clear(kWhite);
  renderer.draw(graphics);
  Bitmap pixels = graphics.read_pixels(RectI{0, 0, int(kPageWidth), int(kPageHeight)});
  // A read that failed shows only in the size of the bitmap.
  if (pixels.width != int(kPageWidth)) return "no thumbnail drawn: cannot read the page back";
  AppState state;
  state.CVchoise = slot;
  SlotStore store(dir, fs);
  if (!store.Save_Icon(state, slot_thumbnail_of_page(view_of(pixels))))
    return "cannot write the thumbnail " + store.icon_path(slot);
  return "";
}

// Whether the CV runs to two pages in the slot's template; what that template does not show as
// typed, one line per field with the templates that show that field whole; and, for a slot new to the app, which template it opens in and which
// templates show every text whole.
void print_fit(SlotPage& page, int slot, bool fresh) {
  // Each template is measured once up front, because whole_in looks through all ten reports again
  // for every field it is asked about. Template t is at reports[t - 1].
  constexpr int kTemplates = 10;
  std::vector<FitReport> reports;
  for (int t = 1; t <= kTemplates; ++t)
    reports.push_back(fit_report(*page.graphics, page.cv, t));
  auto whole_in = [&](const std::string& field) {
    std::vector<int> ts;
    for (int t = 1; t <= kTemplates; ++t) {
      const FitReport& r = reports[size_t(t - 1)];
      // A report that doesn't mention the field is not enough: the template must also be one that
      // shows the field at all.
      if (!r.names(field) && !r.hides(field) && template_shows_field(t, field)) ts.push_back(t);
    }
    return template_list(ts);
  };
  const FitReport& mine = reports[size_t(page.tamplate - 1)];
  if (fresh)
    std::printf("Slot %d is new: the app shows it in template %d (change it in the preview).\n",
                slot, page.tamplate);
  if (std::string pages = describe_pages(mine); !pages.empty()) {
    // "runs to 2 pages in template 3"; the template goes before any detail after a colon.
    const std::string in = " in template " + std::to_string(page.tamplate);
    // find gives npos when there is no colon, and insert throws beyond the end, so min turns that
    // case into an append. With a colon, "runs to 2 pages: ..." has it at 15 and becomes "runs to
    // 2 pages in template 3: ...".
    pages.insert(std::min(pages.find(':'), pages.size()), in);
    std::printf("The CV %s.\n", pages.c_str());
  }
  if (!mine.fitted.empty() || !mine.hidden.empty()) {
    std::printf("Template %d does not show every text as typed:\n", page.tamplate);
    for (const FitEntry& e : mine.fitted)
      std::printf("  %s%s\n", describe(e).c_str(),
                  e.label ? "" : ("; whole in " + whole_in(e.field)).c_str());
    for (const std::string& field : mine.hidden)
      std::printf("  %s; whole in %s\n", describe_hidden(field).c_str(), whole_in(field).c_str());
  }
  // An existing slot whose template shows everything as typed gets no such line; a new slot always
  // does, to help in choosing a template.
  if (fresh || !mine.fitted.empty() || !mine.hidden.empty()) {
    std::vector<int> all;
    for (int t = 1; t <= kTemplates; ++t) {
      const FitReport& r = reports[size_t(t - 1)];
      if (r.fitted.empty() && r.hidden.empty()) all.push_back(t);
    }
    std::string named = template_list(all);
    // The list opens the sentence. The cast is needed because toupper is undefined for negative
    // char values.
    named[0] = char(std::toupper(static_cast<unsigned char>(named[0])));
    std::printf("%s %s every text whole.\n", named.c_str(), all.size() <= 1 ? "shows" : "show");
  }
}

// Everything that can refuse the file comes before the lock, and the lock before the first write
// to the folder. Once the slot is written, trouble with the page or thumbnail is only a warning.
int run_import(const Options& o, DiskFileSystem& fs) {
  FileRead input = fs.read_file(o.file, kJsonResumeMaxBytes);
  switch (input.status) {
    case FileRead::Status::Ok:
      break;
    case FileRead::Status::Missing:
      fail("no file " + o.file);
    case FileRead::Status::TooLarge:
      fail(o.file + ": the file is larger than " + std::to_string(kJsonResumeMaxBytes >> 20) +
           " MB; a CV takes far less");
    case FileRead::Status::Failed:
      fail("cannot read " + o.file);
  }
  // A file we refuse leaves the folder untouched, lock file and all.
  PreparedJsonImport prepared = prepare_json_import(
      input.data, [](CvRecord& cv, double w, double h) { initial_fit(cv, w, h); });
  if (!prepared.ok()) fail(o.file + ": " + prepared.error);
  // The app's own claim on the folder: its writes and ours must not cross.
  StorageLock lock;
  std::string error;
  // `lock` lives until the function returns, so the claim covers the thumbnail as well as the
  // slot's own files.
  switch (StorageLock::acquire(o.data_dir, lock, error)) {
    case StorageLock::Result::Acquired:
      break;
    case StorageLock::Result::Taken:
      fail("the app is running on " + o.data_dir + "; close it first");
    case StorageLock::Result::Failed:
      fail(error);
  }
  SlotStore store(o.data_dir, fs);
  // Asked before the import writes the save, after which every slot would look used.
  const bool fresh = !store.has_save(*o.slot);
  SlotJsonImport imported = write_json_import(store, fs, *o.slot, std::move(prepared), o.force);
  // Tested ahead of the general failure because the slot is at fault here, not the file, and
  // --force is the way on.
  if (imported.status == SlotJsonImport::Status::Occupied)
    fail(imported.error + " (give --force to replace it)");
  if (!imported.ok()) fail(o.file + ": " + imported.error);
  const std::string name = single_line_text(imported.name);
  std::printf("Imported %s into slot %d.\n",
              name.empty() ? "a CV without a name" : ("\"" + name + "\"").c_str(), *o.slot);
  if (!imported.left_out.empty()) std::printf("%s\n", imported.left_out.c_str());
  std::string warning;
  if (std::optional<SlotPage> page = open_slot_page(o.data_dir, *o.slot, fs, warning)) {
    print_fit(*page, *o.slot, fresh);
    // Redirected stdout is buffered and stderr is not; without the flush a warning could land
    // ahead of the report in a shared log.
    std::fflush(stdout);
    warning = write_thumbnail(*page, o.data_dir, *o.slot, fs);
  } else {
    std::fflush(stdout);
    // Here `warning` still holds the reason open_slot_page gave; in the other branch
    // write_thumbnail's result replaced it.
    warning = "no thumbnail drawn: " + warning;
  }
  if (!warning.empty()) std::fprintf(stderr, "resumaro-cv: warning: %s\n", warning.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o = parse(argc, argv);
  DiskFileSystem fs;
  return o.command == "export" ? run_export(o, fs) : run_import(o, fs);
}
