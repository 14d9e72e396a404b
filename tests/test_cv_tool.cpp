// resumaro-cv run as a program: a slot exported and imported into another is the same CV with
// the same photo and a thumbnail; an occupied slot needs --force; every bad input exits 2 with
// one line on stderr and leaves the storage folder as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "document/json_resume.h"
#include "document/save_schema.h"
#include "document/slot_files.h"
#include "document/template_map.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/image_decode.h"
#include "imaging/png_writer.h"
#include "platform/file_system.h"
#include "render/sample_cv.h"
#include "screens/photo/crop_state.h"
#include "tool_runner.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

using testing::ToolRun;
// Tool arguments travel as one string, so a path has to be quoted to arrive as a single argument.
std::string quote(const std::string& s) { return testing::shell_quote(s); }

// An image with a size and a name but no pixels, for code that asks a photo for nothing more.
class Placeholder final : public Image {
 public:
  int width() const override { return 1; }
  int height() const override { return 1; }
  int frame_count() const override { return 1; }
  const std::string& name() const override { return name_; }

 private:
  // A member, not a literal in name(), because name() returns a reference that must outlive the
  // call.
  std::string name_ = "photo";
};

// The photo loader handed to SlotStore::Open. It ignores the path and decodes nothing, so a slot
// that opens with it proves nothing about the photo file; tests compare that file's bytes
// separately.
ImagePtr placeholder(const std::string&) { return std::make_shared<Placeholder>(); }

// File name to content for the folder's direct entries. Comparing two snapshots shows a file
// added, removed or rewritten, even one rewritten at the same length.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    files[e.path().filename().string()] = read_bytes(e.path().string());
  return files;
}

// A storage folder whose slot 2 holds the sample CV with a photo, and the map giving it 3.
struct CvTool : ::testing::Test {
  // Members are initialised in the order they are declared: data needs tmp, and store needs data
  // and disk. Moving one up would build it from an unconstructed member.
  testing::TempFolder tmp{"resumaro-cv-tool"};
  std::string data = tmp.path() + "/data";
  DiskFileSystem disk;
  SlotStore store{data, disk};
  CvRecord cv = sample_cv();
  std::string photo;

  void SetUp() override {
    fs::create_directory(data);
    photo = encode_png(testing::quadrants(60, 40));
    write_bytes(store.photo_path(2), photo);
    set_fitted_photo(cv, std::make_shared<SizeOnlyImage>(60, 40, "photo"));
    for (int i = 0; i < 4; ++i) zoom_in(cv);  // a crop of its own, not the fit of a new photo
    AppState state;
    state.CVchoise = 2;
    state.CV_Tamplate = 3;
    ASSERT_TRUE(store.Save(cv, state));
    TemplateMap map(data, disk);
    map.initialise();
    ASSERT_TRUE(map.write_open_slot(state));
  }

  ToolRun run(const std::string& args) { return testing::run_tool(RESUMARO_CV_TOOL, args, tmp.path()); }
  std::string in_data(int slot) { return "--data-dir " + quote(data) + " --slot " + std::to_string(slot); }

  // Loads a slot's save as the store reads it. EXPECT is used because ASSERT needs a void
  // function: a failed open is reported, and the record is still returned.
  CvRecord open(int slot) {
    CvRecord r;
    AppState state;
    state.CVchoise = slot;
    EXPECT_EQ(store.Open(r, state, placeholder).status, OpenResult::Status::Opened);
    return r;
  }
};

// Compares the text a save would hold, so a difference in a field that is not saved does not
// count, while the crop and every other saved value does.
void expect_same_save(const CvRecord& a, const CvRecord& b) {
  EXPECT_EQ(write_save_text(a), write_save_text(b));
}

TEST_F(CvTool, HelpListsBothUses) {
  ToolRun r = run("--help");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("resumaro-cv export --data-dir DIR --slot N --out FILE.json"), std::string::npos);
  EXPECT_NE(r.out.find("resumaro-cv import --data-dir DIR --slot N [--force] FILE.json"),
            std::string::npos);
}

TEST_F(CvTool, ASlotExportedAndImportedIntoAnotherIsTheSameCv) {
  const std::string json = tmp.path() + "/cv.json";
  const std::string map_before = read_bytes(data + "/" + std::string(kTemplateMapFile));
  ToolRun exported = run("export " + in_data(2) + " --out " + quote(json));
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.err, "");
  nlohmann::json doc = nlohmann::json::parse(read_bytes(json));
  EXPECT_EQ(doc["basics"]["name"], "Clara Whitfield");

  ToolRun imported = run("import " + in_data(4) + " " + quote(json));
  ASSERT_EQ(imported.status, 0) << imported.err;
  // Then what the new slot's template 1 does not show (FitLines below).
  EXPECT_EQ(imported.out.substr(0, imported.out.find('\n') + 1),
            "Imported \"Clara Whitfield\" into slot 4.\n");
  EXPECT_EQ(imported.err, "");
  expect_same_save(open(4), open(2));
  EXPECT_EQ(read_bytes(store.photo_path(4)), photo);
  // The home screen shows the slot: it has its thumbnail, the page's top.
  DecodedImage thumbnail = decode_image(read_bytes(store.icon_path(4)));
  ASSERT_TRUE(thumbnail.ok());
  EXPECT_EQ(thumbnail.bitmap.width, kThumbnailWidth);
  EXPECT_EQ(thumbnail.bitmap.height, kThumbnailHeight);
  // The template map is left alone.
  EXPECT_EQ(read_bytes(data + "/" + std::string(kTemplateMapFile)), map_before);
}

// Mean of each 8 x 8 block of RGB: noise and re-encoding average out, a crop moved by a few page
// pixels does not.
Bitmap blocks_of(const Bitmap& b) {
  // Whole blocks only: a rest of under 8 pixels at the right or bottom is dropped, so a page 2480
  // wide gives 310 blocks. Alpha stays at the 255 filled in below, as the loop writes just three
  // channels.
  Bitmap out{b.width / 8, b.height / 8, {}};
  out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 255);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int dy = 0; dy < 8; ++dy)
          for (int dx = 0; dx < 8; ++dx) sum += b.at(x * 8 + dx, y * 8 + dy)[c];
        // The sum is at most 64 * 255 = 16320, so the mean never exceeds 255 and fits the byte.
        out.at(x, y)[c] = uint8_t(sum / 64);
      }
  return out;
}

// The worst single channel difference in the first `rows` rows, alpha left out. A maximum is used
// because an average would hide a small misplaced area. Both bitmaps need that many rows, and b
// must be at least as wide as a.
int largest_difference(const Bitmap& a, const Bitmap& b, int rows) {
  int worst = 0;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
  return worst;
}

TEST_F(CvTool, APhotoTooLargeForTheFileTravelsReducedAndThePageShowsTheSamePart) {
  // A 3000 x 4000 phone photo with sensor noise: its PNG is many times the file's cap.
  Bitmap picture = testing::photo_like(3000, 4000);
  // A fixed seed gives the same noise on each run. The multiplication wraps, as unsigned
  // arithmetic may, and the top five bits (0 to 31) less 16 shift a channel by -16 to 15; a
  // channel of 250 with a shift of 15 is clamped to 255.
  uint32_t seed = 12345;
  for (size_t i = 0; i < picture.rgba.size(); ++i) {
    // Every fourth byte is alpha and is left as it was.
    if (i % 4 == 3) continue;
    seed = seed * 1664525u + 1013904223u;
    picture.rgba[i] = uint8_t(std::clamp(int(picture.rgba[i]) + int(seed >> 27) - 16, 0, 255));
  }
  write_bytes(store.photo_path(1), encode_png(picture));
  // Guards the premise: if the noisy picture compressed well, the export would have no need to
  // reduce it and the test would pass without trying that path.
  ASSERT_GT(fs::file_size(store.photo_path(1)), 4 * kJsonResumeMaxBytes);
  // Fitted, then mirrored and turned: the crop is in photo pixels along both axes.
  CvRecord large = sample_cv();
  set_fitted_photo(large, std::make_shared<SizeOnlyImage>(3000, 4000));
  large.top += 300;
  large.Rotate = -90;
  large.yFlip = -1;
  AppState state;
  state.CVchoise = 1;
  ASSERT_TRUE(store.Save(large, state));

  const std::string json = tmp.path() + "/large.json";
  ToolRun exported = run("export " + in_data(1) + " --out " + quote(json));
  ASSERT_EQ(exported.status, 0) << exported.err;
  // rfind with position 0 matches only at the start. The export succeeds with a note on stderr, so
  // text there does not by itself mean failure.
  EXPECT_EQ(exported.err.rfind("resumaro-cv: note: ", 0), 0u) << exported.err;
  // The reduced size keeps the 3:4 shape: 2480 * 4000 / 3000 = 3306.7, rounded to 3307.
  EXPECT_NE(exported.err.find("JPEG of 2480 x 3307"), std::string::npos) << exported.err;
  EXPECT_LE(fs::file_size(json), kJsonResumeMaxBytes);
  EXPECT_EQ(nlohmann::json::parse(read_bytes(json))["basics"]["image"].get<std::string>().rfind(
                "data:image/jpeg;base64,", 0),
            0u);

  ToolRun imported = run("import " + in_data(3) + " " + quote(json));
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "");
  const std::string stored = read_bytes(store.photo_path(3));
  // A PNG file begins with one non-text byte followed by these three letters, so the JPEG from the
  // file was encoded again on import.
  EXPECT_EQ(stored.substr(1, 3), "PNG");  // stored as the app stores photos

  // Template 10's frame is the widest; template 3's shows the crop smaller.
  for (int tamplate : {10, 3}) {
    SCOPED_TRACE(tamplate);
    // Renders a slot with the template given on the command line, so both slots are drawn alike
    // whatever the map says. The file name lacks the template, and the second round overwrites the
    // first, whose bitmaps are already decoded.
    auto page = [&](int slot) {
      const std::string out = tmp.path() + "/page" + std::to_string(slot) + ".png";
      ToolRun r = testing::run_tool(RESUMARO_RENDER_TOOL,
                                    "--data-dir " + quote(data) + " --slot " + std::to_string(slot) +
                                        " --template " + std::to_string(tamplate) + " --out " +
                                        quote(out),
                                    tmp.path());
      EXPECT_EQ(r.status, 0) << r.err;
      return blocks_of(decode_image(read_bytes(out)).bitmap);
    };
    Bitmap original = page(1), back = page(3);
    ASSERT_EQ(original.width, 310);
    // Twelve levels on a block's mean leave room for the loss from scaling and JPEG, while a crop
    // in the wrong place, turn or mirror would exceed it.
    EXPECT_LE(largest_difference(original, back, original.height), 12);
  }
}

// The thumbnail an import writes is the page's top as the preview's save takes it, not a
// template's carousel picture.
TEST_F(CvTool, TheImportedSlotsThumbnailIsItsOwnPage) {
  const std::string json = tmp.path() + "/cv.json";
  ASSERT_EQ(run("export " + in_data(2) + " --out " + quote(json)).status, 0);
  // This first import fills the slot, which is why the second one below needs --force.
  ASSERT_EQ(run("import " + in_data(1) + " " + quote(json)).status, 0);
  TemplateMap map(data, disk);
  AppState state;
  state.CVchoise = 1;
  state.CV_Tamplate = 7;  // the slot keeps its own template; give it one unlike slot 2's
  ASSERT_TRUE(map.write_open_slot(state));
  // Slot 2's template is 3 and this slot's is now 7, so a thumbnail drawn with the exporting
  // slot's template would not match the page rendered below.
  ASSERT_EQ(run("import " + in_data(1) + " --force " + quote(json)).status, 0);

  // No --template is given here, so the renderer uses the slot's own, and width 720 brings the
  // page to the thumbnail's scale.
  const std::string reduced = tmp.path() + "/reduced.png";
  ToolRun r = testing::run_tool(RESUMARO_RENDER_TOOL,
                                "--data-dir " + quote(data) + " --slot 1 --width 720 --out " +
                                    quote(reduced),
                                tmp.path());
  ASSERT_EQ(r.status, 0) << r.err;
  Bitmap page = decode_image(read_bytes(reduced)).bitmap;
  Bitmap thumbnail = decode_image(read_bytes(store.icon_path(1))).bitmap;
  ASSERT_EQ(thumbnail.width, kThumbnailWidth);
  ASSERT_EQ(thumbnail.height, kThumbnailHeight);
  // The page is taller than the thumbnail, so only the thumbnail's rows are compared.
  EXPECT_LE(largest_difference(page, thumbnail, kThumbnailHeight), 3);
  // largest_difference skips alpha, so opacity is sampled separately, every 97 rows.
  for (int y = 0; y < kThumbnailHeight; y += 97)
    EXPECT_EQ(thumbnail.at(5, y)[3], 255) << "a thumbnail is opaque";
}

TEST_F(CvTool, AnOccupiedSlotIsReplacedOnlyWithForce) {
  const std::string json = tmp.path() + "/other.json";
  // Empty job objects count as jobs: the four of them fill the slots and the named fifth is the
  // one reported as left out.
  write_bytes(json, R"({"basics": {"name": "Other"}, "work": [{}, {}, {}, {}, {"name": "5th"}],
                        "interests": [{"name": "Chess"}]})");
  const auto before = snapshot(data);
  ToolRun refused = run("import " + in_data(2) + " " + quote(json));
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "resumaro-cv: slot 2 already holds a CV (give --force to replace it)\n");
  auto after = snapshot(data);
  // A refused import may leave the lock file behind; erasing a key that is absent does nothing, so
  // both outcomes pass.
  after.erase(std::string(kStorageLockFile));
  EXPECT_TRUE(after == before) << "the storage folder changed";

  ToolRun forced = run("import " + in_data(2) + " --force " + quote(json));
  ASSERT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(forced.out,
            "Imported \"Other\" into slot 2.\n"
            "Not imported: 1 of 5 jobs (4 jobs fit), 1 interest with no matching hobby.\n");
  EXPECT_EQ(store.read_name(2), "Other");
  EXPECT_FALSE(fs::exists(store.photo_path(2))) << "the old CV's photo went with it";
}

// After the import, whether the CV runs to two pages (or more) in the slot's template, and the
// fields that template does not show as typed, one line each with the templates that show them
// whole; a new slot also says which template it opens in. The CVs are ones every layout reports
// alike (two long achievements: the first job, alone taller than template 1's experience panel,
// goes on from page 1 onto page 2, which then holds only the start of the second; templates 9
// and 10 hold the second whole; a Skype name that only templates 7-10 have a place for; short
// texts that fit anywhere).
TEST_F(CvTool, ImportListsWhatTheSlotsTemplateCutsOrHidesAndWhichTemplatesShowIt) {
  std::string words;
  while (words.size() < 4000) words += "Shipped a release. ";
  // A job whose achievement is about a thousand characters: three of them take two pages.
  std::string achievement;
  for (int i = 0; i < 3; ++i)
    achievement += "Led the redesign of the booking flow used by two million travellers, ran "
                   "weekly usability sessions, built the design system with four engineers and "
                   "mentored three junior designers through their first year; cut support calls "
                   "by a third and raised completed bookings from 61 to 74 percent. ";
  const std::string job =
      R"({"name": "Acme", "position": "Designer", "summary": ")" + achievement + R"("})";
  struct Case {
    const char* what;
    std::string json;
    int slot;
    const char* force;
    std::vector<std::string> lines;  // after "Imported ..."; with a '*': what starts and ends it
  };
  const Case cases[] = {
      {"a new slot, two achievements no page holds and a Skype name",
       R"({"basics": {"name": "Ada", "profiles": [{"network": "Skype", "username": "ada.l"}]},
           "work": [{"name": "Acme", "summary": ")" + words + R"("},
                    {"name": "Initech", "summary": ")" + words + R"("}]})",
       3, "",
       {"Slot 3 is new: the app shows it in template 1 (change it in the preview).",
        "The CV needs more than 2 pages in template 1: *",
        "Template 1 does not show every text as typed:",
        "  EX_Achievement_2: cut after 5 lines; whole in templates 9, 10",
        "  L_Skype: not shown by this template; whole in templates 7-10",
        "Template 9 shows every text whole."}},
      {"an occupied slot in template 3, a Skype name",
       R"({"basics": {"name": "Ada", "profiles": [{"network": "Skype", "username": "ada.l"}]}})",
       2, " --force",
       {"Template 3 does not show every text as typed:",
        "  L_Skype: not shown by this template; whole in templates 7-10",
        "Templates 7-10 show every text whole."}},
      {"an occupied slot in template 3, three jobs that continue on page 2",
       R"({"basics": {"name": "Ada"}, "work": [)" + job + "," + job + "," + job + "]}", 2,
       " --force", {"The CV runs to 2 pages in template 3."}},
      {"a new slot whose CV fits everywhere", R"({"basics": {"name": "Ada"}})", 4, "",
       {"Slot 4 is new: the app shows it in template 1 (change it in the preview).",
        "Templates 1-10 show every text whole."}},
      {"an occupied slot whose CV fits: nothing more to say", R"({"basics": {"name": "Ada"}})", 2,
       " --force", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string json = tmp.path() + "/in.json";
    write_bytes(json, c.json);
    ToolRun r = run("import " + in_data(c.slot) + c.force + " " + quote(json));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    std::vector<std::string> lines;
    for (size_t at = 0; at < r.out.size();) {
      size_t end = r.out.find('\n', at);
      lines.push_back(r.out.substr(at, end - at));
      at = end == std::string::npos ? r.out.size() : end + 1;
    }
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Imported \"Ada\" into slot " + std::to_string(c.slot) + ".");
    lines.erase(lines.begin());
    ASSERT_EQ(lines.size(), c.lines.size()) << r.out;
    for (size_t i = 0; i < lines.size(); ++i) {
      const std::string& want = c.lines[i];
      if (const size_t star = want.find('*'); star != std::string::npos) {
        // What happened to it is the layout's to say; which templates show it whole is ours.
        EXPECT_TRUE(lines[i].starts_with(want.substr(0, star))) << lines[i];
        EXPECT_TRUE(lines[i].ends_with(want.substr(star + 1))) << lines[i];
      } else {
        EXPECT_EQ(lines[i], want);
      }
    }
  }
}

TEST_F(CvTool, ImportWaitsForTheAppToLeaveTheFolder) {
  const std::string json = tmp.path() + "/cv.json";
  write_bytes(json, R"({"basics": {"name": "Ann"}})");
  StorageLock app;  // as the running app holds it
  std::string error;
  // The lock is held by the test process while the import runs in another. The import does not
  // block until it is free but exits 2 at once.
  ASSERT_EQ(StorageLock::acquire(data, app, error), StorageLock::Result::Acquired) << error;
  ToolRun r = run("import " + in_data(3) + " " + quote(json));
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the app is running on"), std::string::npos) << r.err;
  EXPECT_FALSE(store.has_save(3));
}

TEST_F(CvTool, BadInputExitsTwoWithOneLineAndWritesNothing) {
  const std::string dir = tmp.path();
  write_bytes(dir + "/not.json", "Name: Ada\n");
  write_bytes(dir + "/types.json", R"({"basics": {"name": ["Ada"]}})");
  write_bytes(dir + "/deep.json", std::string(10'000, '['));
  write_bytes(dir + "/photo.json",
              R"({"basics": {"image": "data:image/png;base64,aGVsbG8gd29ybGQ="}})");
  {
    // 100 MB, most of it a hole: the tool must refuse it by its size, unread.
    std::ofstream big(dir + "/big.json", std::ios::binary);
    big << "{}";
    big.seekp(100 << 20);
    big << ' ';
  }
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"import " + in_data(3) + " " + quote(dir + "/not.json"), "not JSON at line 1, column 1"},
      {"import " + in_data(3) + " " + quote(dir + "/types.json"),
       "basics.name: expected a text, found a list"},
      {"import " + in_data(3) + " " + quote(dir + "/deep.json"), "nested deeper than 64 levels"},
      {"import " + in_data(3) + " " + quote(dir + "/big.json"), "larger than 1 MB"},
      {"import " + in_data(3) + " " + quote(dir + "/photo.json"), "basics.image: not a PNG"},
      {"import " + in_data(3) + " " + quote(dir + "/missing.json"), "no file"},
      {"import " + in_data(3), "import needs the FILE.json"},
      {"import " + in_data(5) + " " + quote(dir + "/not.json"), "slot 5 is outside 1-4"},
      {"export " + in_data(1) + " --out " + quote(dir + "/out.json"), "slot 1 holds no CV"},
      // Export only reads: an unreadable save file stays where it is (a running app may own it).
      {"export " + in_data(4) + " --out " + quote(dir + "/out.json"), "cannot read the save file"},
      {"export " + in_data(2), "export needs --out"},
      {"export " + in_data(2) + " --out " + quote(dir + "/no/such/folder/out.json"), "cannot write"},
      {"export --data-dir " + quote(dir + "/nowhere") + " --slot 2 --out x.json", "no folder"},
      {"copy " + in_data(2), "unknown command \"copy\""},
      {"export --slot 2 --out x.json", "--data-dir DIR is required"},
      {"export " + in_data(2) + " --out x.json --colour", "unknown option \"--colour\""},
      {"", "say export or import"},
  };
  write_bytes(data + "/CV4save.sav", std::string(kSaveFileMaxBytes + 1, '\n'));
  const auto before = snapshot(data);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    EXPECT_EQ(r.err.rfind("resumaro-cv: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(snapshot(data) == before) << "the storage folder changed";
    EXPECT_FALSE(fs::exists(dir + "/out.json"));
  }
}

}  // namespace
}  // namespace resumaro
