// Slot files: what Save writes, what Load reads back, the photo section, the thumbnail, slot
// independence, interrupted writes, and hostile save files.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "document/save_schema.h"
#include "document/slot_files.h"
#include "platform/ini.h"
#include "platform/png_writer.h"
#include "file_helpers.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing::read_bytes;
using testing::write_bytes;

// Temporary folders of these tests are named after them.
struct TempFolder : testing::TempFolder {
  TempFolder() : testing::TempFolder("resumaro-slots") {}
};

// Every file of a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = read_bytes(entry.path().string());
  return files;
}

class FakeImage final : public Image {
 public:
  explicit FakeImage(std::string name) : name_(std::move(name)) {}
  int width() const override { return 4; }
  int height() const override { return 4; }
  int frame_count() const override { return 1; }
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
};
ImagePtr fake_image(const std::string& name) { return std::make_shared<FakeImage>(name); }

// Sets one table field to the value of its kind.
void set_field(CvRecord& cv, const SaveKey& k, const std::string& text, int whole, double number) {
  std::visit(
      [&](auto member) {
        using T = std::remove_reference_t<decltype(cv.*member)>;
        if constexpr (std::is_same_v<T, std::string>) cv.*member = text;
        if constexpr (std::is_same_v<T, int>) cv.*member = whole;
        if constexpr (std::is_same_v<T, double>) cv.*member = number;
      },
      k.field);
}

// Every field but the photo, as text (doubles by their bits), keyed "section/key".
std::map<std::string, std::string> fields_of(const CvRecord& cv) {
  std::map<std::string, std::string> out;
  for (const SaveKey& k : kSaveKeys) {
    std::string value;
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(cv.*member)>;
          if constexpr (std::is_same_v<T, std::string>) value = '"' + cv.*member + '"';
          if constexpr (std::is_same_v<T, int>) value = std::to_string(cv.*member);
          if constexpr (std::is_same_v<T, double>) {
            char bits[sizeof(double)];
            std::memcpy(bits, &(cv.*member), sizeof bits);
            value = std::to_string(cv.*member) + " bits " + std::string(bits, sizeof bits);
          }
        },
        k.field);
    out[std::string(k.section) + "/" + std::string(k.key)] = value;
  }
  return out;
}

// Texts = "sentinel", whole numbers 42, numbers 42.5, and a photo: what Load must not leave.
CvRecord sentinel_record() {
  CvRecord cv;
  for (const SaveKey& k : kSaveKeys) set_field(cv, k, "sentinel", 42, 42.5);
  cv.sprite = fake_image("in memory");
  return cv;
}

const std::vector<std::string>& hostile_texts() {
  static const std::vector<std::string> texts = {
      "",
      "  leading and trailing  ",
      "12 Main St., Apt. 3: ring twice; 2019-2021, \"best\" = yes",
      "a=b ; c # d [e] ]f[",
      "back\\slash\\ and \\\" and \\n",
      "tab\there\nnew line\r\nand CR\r",
      "Zoë Łukasz 日本語 عربي 🎉",
      "\x01\x1f\x7f nul \0 end"s,
      "\"",
  };
  return texts;
}

// A record in which every field differs from the blank one: texts cycle through the hostile
// ones, levels and flags include values the editor never makes, numbers are fractional.
CvRecord filled_record() {
  CvRecord cv;
  int i = 0;
  for (const SaveKey& k : kSaveKeys) {
    const std::string& hostile = hostile_texts()[size_t(i) % hostile_texts().size()];
    set_field(cv, k, hostile + std::to_string(i), 9 - i, -i - 0.1 * i - 1.0 / 3);
    ++i;
  }
  cv.sprite = fake_image("photo");
  return cv;
}

class SlotFiles : public ::testing::Test {
 protected:
  SlotFiles() { state.CVchoise = 1; }
  TempFolder folder;
  DiskFileSystem disk;
  SlotStore store{folder.path(), disk};
  AppState state;
  PhotoLoader loader = [this](const std::string& path) {
    loaded.push_back(path);
    return fake_image("from " + path);
  };
  std::vector<std::string> loaded;
};

TEST_F(SlotFiles, FileNamesOfEachSlot) {
  EXPECT_EQ(store.save_path(1), folder.path() + "/CV1save.sav");
  EXPECT_EQ(store.photo_path(2), folder.path() + "/CV2Profilpicture.png");
  EXPECT_EQ(store.icon_path(4), folder.path() + "/CV4icon.png");
  SlotStore with_slash(folder.path() + "/", disk);
  EXPECT_EQ(with_slash.save_path(3), folder.path() + "/CV3save.sav");
}

TEST_F(SlotFiles, SaveWritesTheElevenSectionsAndTheirKeysInOrder) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"Tamplate", {"Sxx", "SxxCVchoise", "changTamp"}},
      {"pageno", {"pageno"}},
      {"personalty",
       {"P_Name", "P_Specialty", "P_Birthday", "P_Relationship", "P_Nationality", "P_Languages",
        "P_Adress", "P_Mobile", "P_Email", "male"}},
      {"links", {"L_Facebook", "L_Skype", "L_Twitter", "L_Linkedin", "L_Behance", "L_Website"}},
      {"Referance",
       {"R_Name_1", "R_Position_1", "R_Phone_1", "R_Mail_1", "R_Name_2", "R_Position_2",
        "R_Phone_2", "R_Mail_2"}},
      {"education",
       {"ED_University_1", "ED_Date_1", "ED_Degree_1", "ED_Specialization_1", "ED_University_2",
        "ED_Date_2", "ED_Degree_2", "ED_Specialization_2", "ED_University_3", "ED_Date_3",
        "ED_Degree_3", "ED_Specialization_3", "Profile"}},
      {"experiance",
       {"EX_Position_1", "EX_Date_1", "EX_Place_1", "EX_Achievement_1", "EX_Position_2",
        "EX_Date_2", "EX_Place_2", "EX_Achievement_2", "EX_Position_3", "EX_Date_3", "EX_Place_3",
        "EX_Achievement_3", "EX_Position_4", "EX_Date_4", "EX_Place_4", "EX_Achievement_4"}},
      {"skills",
       {"S_Skill_1", "S_Skill_2", "S_Skill_3", "S_Skill_4", "S_Skill_5", "S_Skill_6", "S_Skill_7",
        "S_Skill_8"}},
      {"skills rectangles",
       {"SK01", "SK02", "SK03", "SK04", "SK05", "SK06", "SK07", "SK08", "SK_Leadership",
        "SK_Creative", "SK_Teamwork", "SK_Communication", "SK_Hardwork"}},
      {"hobies", {"hob1", "hob2", "hob3", "hob4", "hob5", "hob6", "hob7", "hob8", "hob9", "hob10"}},
      {"ProfilePicture",
       {"sprite",
        "left",
        "top",
        "outW",
        "outH",
        "xx",
        "yy",
        "xscale",
        "yFlip",
        "yscale",
        "xFlip",
        "Rotate",
        "imagewidth",
        "imagehigh",
        "constantimgwidth",
        "constantimghigh",
        "boxH",
        "boxW",
        "zoomscale",
        "movespeed",
        "movePixels",
        "clickPositionx",
        "clickPositiony",
        "anglex",
        "angley",
        "flipx",
        "flipy"}},
  };
  ASSERT_TRUE(store.Save(filled_record(), state));

  std::vector<std::pair<std::string, std::vector<std::string>>> found;
  size_t keys = 0;
  scan_ini(read_bytes(store.save_path(1)), [&](const IniLine& line) {
    if (line.kind == IniLine::Kind::Section) {
      found.push_back({std::string(line.section), {}});
    } else {
      ASSERT_FALSE(found.empty());
      found.back().second.push_back(std::string(line.key));
      ++keys;
    }
  });
  EXPECT_EQ(found, expected);
  EXPECT_EQ(keys, 115u);
}

TEST_F(SlotFiles, EveryFieldReadsBackAsSaved) {
  struct Case {
    std::string what;
    CvRecord saved;
  };
  std::vector<Case> cases = {{"blank CV", CvRecord{}}, {"every field set", filled_record()}};
  for (const std::string& text : hostile_texts()) {
    CvRecord cv;
    for (const SaveKey& k : kSaveKeys)
      if (k.kind == SaveKind::Text) set_field(cv, k, text, 0, 0);
    cases.push_back({"every text is: " + text, cv});
  }
  for (const Case& c : cases) {
    ASSERT_TRUE(store.Save(c.saved, state)) << c.what;
    CvRecord back = sentinel_record();
    ASSERT_TRUE(store.Load(back, state, loader)) << c.what;
    EXPECT_EQ(fields_of(back), fields_of(c.saved)) << c.what;
  }
}

TEST_F(SlotFiles, PhotoFollowsTheSpriteKey) {
  struct Case {
    const char* what;
    std::string sprite_line;  // as written in the save file; empty: no such key
    bool photo_file;
    bool decodes;
    bool decoded;          // whether the photo file is handed to the loader
    const char* expected;  // name of the photo after Load, or null for none
  };
  const Case cases[] = {
      {"no photo, stale photo file", "sprite=-1", true, true, false, nullptr},
      {"photo and its file", "sprite=1", true, true, true, "from photo"},
      {"any value but -1 means a photo", "sprite=0", true, true, true, "from photo"},
      {"photo file missing", "sprite=1", false, true, false, nullptr},
      {"photo file does not decode", "sprite=1", true, false, true, nullptr},
      {"hand-written -1.0", "sprite=-1.0", true, true, false, nullptr},
      {"sprite key missing keeps the photo", "", true, true, false, "in memory"},
      {"unreadable sprite keeps the photo", "sprite=yes", true, true, false, "in memory"},
  };
  for (const Case& c : cases) {
    write_bytes(store.save_path(1), "[ProfilePicture]\n" + c.sprite_line + "\nleft=2\n");
    std::error_code ignored;
    fs::remove(store.photo_path(1), ignored);
    if (c.photo_file) write_bytes(store.photo_path(1), "png bytes");
    loaded.clear();
    CvRecord cv = sentinel_record();
    PhotoLoader load = [&](const std::string& path) -> ImagePtr {
      loaded.push_back(path);
      return c.decodes ? fake_image("from photo") : nullptr;
    };
    ASSERT_TRUE(store.Load(cv, state, load)) << c.what;
    if (c.expected) {
      ASSERT_TRUE(cv.sprite) << c.what;
      EXPECT_EQ(cv.sprite->name(), c.expected) << c.what;
    } else {
      EXPECT_FALSE(cv.sprite) << c.what;
    }
    EXPECT_EQ(loaded, c.decoded ? std::vector{store.photo_path(1)} : std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(cv.left, 2) << c.what;
  }
}

TEST_F(SlotFiles, LoadWithoutASaveFileChangesNothing) {
  CvRecord cv = sentinel_record();
  EXPECT_FALSE(store.Load(cv, state, loader));
  EXPECT_EQ(fields_of(cv), fields_of(sentinel_record()));
  EXPECT_TRUE(cv.sprite);
}

TEST_F(SlotFiles, LoadLeavesTemplateSlotAndSaveFlagAlone) {
  ASSERT_TRUE(store.Save(filled_record(), state));
  state.CV_Tamplate = 7;
  state.SaveChang = 1;
  CvRecord cv;
  ASSERT_TRUE(store.Load(cv, state, loader));
  EXPECT_EQ(state.CV_Tamplate, 7);
  EXPECT_EQ(state.SaveChang, 1);
  EXPECT_EQ(state.CVchoise, 1);
}

TEST_F(SlotFiles, SaveClearsTheSaveFlagOnlyWhenTheFileIsWritten) {
  state.SaveChang = 1;
  ASSERT_TRUE(store.Save(CvRecord{}, state));
  EXPECT_EQ(state.SaveChang, 0);

  DiskFileSystem failing([](WriteStep step, const std::string&) {
    return step == WriteStep::Rename ? FaultAction::Fail : FaultAction::Proceed;
  });
  SlotStore failing_store(folder.path(), failing);
  state.SaveChang = 1;
  EXPECT_FALSE(failing_store.Save(filled_record(), state));
  EXPECT_EQ(state.SaveChang, 1);
}

TEST_F(SlotFiles, ProfilePictureAfterSaveKeepsTheOtherSectionsByteForByte) {
  CvRecord cv = filled_record();
  cv.sprite = nullptr;
  ASSERT_TRUE(store.Save(cv, state));
  const std::string saved = read_bytes(store.save_path(1));
  const size_t photo_section = saved.find("[ProfilePicture]");
  ASSERT_NE(photo_section, std::string::npos);

  CvRecord imported = cv;
  imported.sprite = fake_image("new photo");
  imported.xscale = 0.123456789;
  imported.Rotate = 270;
  imported.P_Name = "changed in memory only";
  state.SaveChang = 1;
  ASSERT_TRUE(store.Save_ProfilePicture(imported, state));
  EXPECT_EQ(state.SaveChang, 1);

  const std::string after = read_bytes(store.save_path(1));
  EXPECT_EQ(after.substr(0, photo_section), saved.substr(0, photo_section));
  CvRecord back;
  ASSERT_TRUE(store.Load(back, state, loader));
  EXPECT_EQ(back.xscale, 0.123456789);
  EXPECT_EQ(back.Rotate, 270);
  EXPECT_EQ(back.P_Name, cv.P_Name);
  EXPECT_EQ(IniDocument(after).number(kSectionProfilePicture, "sprite"), kHasPhoto);
}

TEST_F(SlotFiles, ProfilePictureWithoutSaveFileWritesThatSectionAlone) {
  CvRecord cv;
  cv.sprite = fake_image("p");
  cv.zoomscale = 1.5;
  ASSERT_TRUE(store.Save_ProfilePicture(cv, state));
  std::vector<std::string> sections;
  int keys = 0;
  scan_ini(read_bytes(store.save_path(1)), [&](const IniLine& line) {
    if (line.kind == IniLine::Kind::Section) sections.emplace_back(line.section);
    if (line.kind == IniLine::Kind::Key) ++keys;
  });
  EXPECT_EQ(sections, std::vector<std::string>{"ProfilePicture"});
  EXPECT_EQ(keys, 27);
  CvRecord back = sentinel_record();
  ASSERT_TRUE(store.Load(back, state, loader));
  EXPECT_EQ(back.zoomscale, 1.5);
  EXPECT_EQ(back.P_Name, "sentinel");
}

TEST_F(SlotFiles, ProfilePictureKeepsEveryHandWrittenLineOutsideItsKeys) {
  const std::string hand =
      "; mine\n[personalty]\nP_Name = Ann  ; typed\n\n[ProfilePicture]\n# crop\nxscale=2\n\n"
      "[later]\nkeep=me\n";
  write_bytes(store.save_path(1), hand);
  CvRecord cv;
  cv.xscale = 0.5;
  ASSERT_TRUE(store.Save_ProfilePicture(cv, state));
  const std::string after = read_bytes(store.save_path(1));
  EXPECT_TRUE(
      after.starts_with("; mine\n[personalty]\nP_Name = Ann  ; typed\n\n[ProfilePicture]\n"
                        "# crop\nxscale=0.5\n"))
      << after;
  EXPECT_TRUE(after.ends_with("\n\n[later]\nkeep=me\n")) << after;
  EXPECT_EQ(IniDocument(after).number(kSectionProfilePicture, "flipy"), 1);
}

TEST_F(SlotFiles, ProfilePictureLeavesASaveFileItCannotReadAlone) {
  const std::string huge(kSaveFileMaxBytes + 1, 'x');
  write_bytes(store.save_path(1), huge);
  EXPECT_FALSE(store.Save_ProfilePicture(CvRecord{}, state));
  EXPECT_EQ(fs::file_size(store.save_path(1)), huge.size());
}

// Decodes a PNG file to RGBA with libpng.
Bitmap decode_png(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Bitmap out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) return Bitmap{};
  return out;
}

Bitmap pattern(int width, int height, int seed = 0) {
  Bitmap b{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 4)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* p = b.at(x, y);
      p[0] = uint8_t(x + seed);
      p[1] = uint8_t(y);
      p[2] = uint8_t(x ^ y);
      p[3] = uint8_t(255 - (x + y) % 7);  // some transparency, which must survive
    }
  return b;
}

TEST_F(SlotFiles, ThumbnailIsTheCaptureUnchanged) {
  const Bitmap capture = pattern(720, 1010);
  ASSERT_TRUE(store.Save_Icon(state, capture));
  Bitmap back = decode_png(read_bytes(store.icon_path(1)));
  EXPECT_EQ(back.width, 720);
  EXPECT_EQ(back.height, 1010);
  EXPECT_TRUE(back.rgba == capture.rgba);

  // A whole frame is cut to its top 1010 rows.
  const Bitmap frame = pattern(720, 1280);
  ASSERT_TRUE(store.Save_Icon(state, frame));
  back = decode_png(read_bytes(store.icon_path(1)));
  ASSERT_EQ(back.height, 1010);
  EXPECT_TRUE(std::equal(back.rgba.begin(), back.rgba.end(), frame.rgba.begin()));

  // A capture too small (or broken) is refused and the old thumbnail stays.
  const std::string before = read_bytes(store.icon_path(1));
  EXPECT_FALSE(store.Save_Icon(state, pattern(720, 1000)));
  EXPECT_FALSE(store.Save_Icon(state, Bitmap{720, 1010, {}}));
  EXPECT_TRUE(read_bytes(store.icon_path(1)) == before);
}

// Files of every slot, distinct.
void fill_all_slots(SlotStore& store, AppState& state) {
  for (int slot = 1; slot <= 4; ++slot) {
    state.CVchoise = slot;
    CvRecord cv = filled_record();
    cv.P_Name = "slot " + std::to_string(slot);
    ASSERT_TRUE(store.Save(cv, state));
    ASSERT_TRUE(store.Save_Icon(state, pattern(720, 1010)));
    write_bytes(store.photo_path(slot), "photo of " + std::to_string(slot));
  }
}

TEST_F(SlotFiles, WritingSlotThreeChangesNothingOfTheOthers) {
  fill_all_slots(store, state);
  const auto before = snapshot(folder.path());

  state.CVchoise = 3;
  CvRecord cv;
  cv.P_Name = "new";
  cv.sprite = fake_image("p");
  ASSERT_TRUE(store.Save(cv, state));
  ASSERT_TRUE(store.Save_ProfilePicture(cv, state));
  ASSERT_TRUE(store.Save_Icon(state, pattern(800, 1100, 3)));

  auto after = snapshot(folder.path());
  EXPECT_TRUE(after["CV3save.sav"] != before.at("CV3save.sav"));
  EXPECT_TRUE(after["CV3icon.png"] != before.at("CV3icon.png"));
  for (const char* name : {"CV3save.sav", "CV3icon.png"}) {
    after.erase(name);
  }
  auto others = before;
  others.erase("CV3save.sav");
  others.erase("CV3icon.png");
  EXPECT_TRUE(after == others);  // slots 1, 2, 4 and slot 3's photo untouched, no stray files
}

TEST_F(SlotFiles, NothingHappensWithoutAnOpenSlot) {
  for (int slot : {0, 5, -1}) {
    state.CVchoise = slot;
    CvRecord cv = sentinel_record();
    EXPECT_FALSE(store.Save(cv, state));
    EXPECT_FALSE(store.Save_ProfilePicture(cv, state));
    EXPECT_FALSE(store.Save_Icon(state, pattern(720, 1010)));
    EXPECT_FALSE(store.Load(cv, state, loader));
    EXPECT_FALSE(store.read_name(slot));
  }
  EXPECT_TRUE(snapshot(folder.path()).empty());
}

TEST_F(SlotFiles, NameOfASlotForTheHomeScreen) {
  struct Case {
    const char* what;
    std::optional<std::string> file;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"saved name", write_save_text([] {
         CvRecord cv;
         cv.P_Name = " Ann \"Lee\" ";
         return cv;
       }()),
       " Ann \"Lee\" "},
      {"no save file", std::nullopt, std::nullopt},
      {"no name key", "[personalty]\nP_Email=\"a@b\"\n", std::nullopt},
      {"name in another section", "[links]\nP_Name=\"x\"\n", std::nullopt},
      {"unreadable name", "[personalty]\nP_Name=\"cut", std::nullopt},
      {"typed by hand", "[personalty]\r\nP_Name = Ann Lee\r\n", "Ann Lee"},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    fs::remove(store.save_path(2), ignored);
    if (c.file) write_bytes(store.save_path(2), *c.file);
    EXPECT_EQ(store.read_name(2), c.name) << c.what;
  }
}

TEST_F(SlotFiles, CopyAndRemoveTheFilesOfASlot) {
  fill_all_slots(store, state);
  std::error_code ignored;
  fs::remove(store.photo_path(1), ignored);  // slot 1 has no photo file: slot 2's old one stays
  ASSERT_TRUE(store.remove_slot_files(2));
  EXPECT_FALSE(store.has_save(2));
  EXPECT_FALSE(store.has_icon(2));
  EXPECT_FALSE(fs::exists(store.photo_path(2)));
  EXPECT_TRUE(store.remove_slot_files(2));  // nothing left to remove is no failure

  const auto before = snapshot(folder.path());
  ASSERT_TRUE(store.copy_slot_files(1, 2));
  auto after = snapshot(folder.path());
  EXPECT_TRUE(after["CV2save.sav"] == before.at("CV1save.sav"));
  EXPECT_TRUE(after["CV2icon.png"] == before.at("CV1icon.png"));
  EXPECT_EQ(after.count("CV2Profilpicture.png"), 0u);
  after.erase("CV2save.sav");
  after.erase("CV2icon.png");
  EXPECT_TRUE(after == before);
  EXPECT_EQ(store.read_name(2), "slot 1");
}

// ---- the file seam ----

TEST(DiskFiles, ReadsUpToTheCapAndOnlyRegularFiles) {
  TempFolder folder;
  DiskFileSystem disk;
  const std::string file = folder.path() + "/f";
  write_bytes(file, std::string(1000, 'a'));
  EXPECT_EQ(disk.read(file, 1000), std::string(1000, 'a'));
  EXPECT_EQ(disk.read(file, SIZE_MAX), std::string(1000, 'a'));
  EXPECT_FALSE(disk.read(file, 999));
  EXPECT_FALSE(disk.read(folder.path() + "/missing", 10));

  const std::string dir = folder.path() + "/CV1save.sav";
  fs::create_directory(dir);
  EXPECT_FALSE(disk.exists(dir));
  EXPECT_FALSE(disk.read(dir, 10));
  EXPECT_FALSE(disk.write_atomic(dir, "x"));
  EXPECT_FALSE(fs::exists(dir + ".tmp"));

  EXPECT_FALSE(disk.copy(folder.path() + "/missing", folder.path() + "/g"));
  EXPECT_FALSE(fs::exists(folder.path() + "/g"));
  EXPECT_TRUE(disk.remove(folder.path() + "/missing"));
  EXPECT_TRUE(disk.remove(file));
  EXPECT_FALSE(fs::exists(file));
}

// ---- interrupted writes ----

struct WriteOperation {
  const char* name;
  std::string file;  // the file it replaces
  std::function<bool(SlotStore&, AppState&)> run;
};

TEST(SlotFileWrites, AnInterruptedWriteLeavesTheOldOrTheNewFileWhole) {
  CvRecord old_cv = filled_record();
  CvRecord new_cv;
  new_cv.P_Name = "the new one";
  new_cv.sprite = fake_image("p");
  new_cv.xscale = 0.25;
  const Bitmap capture = pattern(720, 1010);
  const std::vector<WriteOperation> operations = {
      {"Save", "CV1save.sav", [&](SlotStore& s, AppState& a) { return s.Save(new_cv, a); }},
      {"Save_ProfilePicture", "CV1save.sav",
       [&](SlotStore& s, AppState& a) { return s.Save_ProfilePicture(new_cv, a); }},
      {"Save_Icon", "CV1icon.png",
       [&](SlotStore& s, AppState& a) { return s.Save_Icon(a, capture); }},
      {"copy_slot_files", "CV2save.sav",
       [&](SlotStore& s, AppState&) { return s.copy_slot_files(3, 2); }},
  };
  // Old files, and the slot 3 that is copied over slot 2; made once, copied for every case.
  TempFolder with_old_files, without_old_files;
  {
    DiskFileSystem disk;
    AppState state;
    for (const std::string* dir : {&with_old_files.path(), &without_old_files.path()}) {
      SlotStore store(*dir, disk);
      state.CVchoise = 3;
      ASSERT_TRUE(store.Save(new_cv, state));
    }
    SlotStore store(with_old_files.path(), disk);
    for (int slot : {1, 2}) {
      state.CVchoise = slot;
      ASSERT_TRUE(store.Save(old_cv, state));
      ASSERT_TRUE(store.Save_Icon(state, pattern(1000, 1200, 5)));
    }
  }
  auto prepare = [&](const std::string& dir, bool with_old) {
    fs::copy(with_old ? with_old_files.path() : without_old_files.path(), dir);
  };

  for (const WriteOperation& op : operations) {
    for (bool with_old : {true, false}) {
      // The file as the operation writes it when nothing goes wrong.
      TempFolder clean;
      prepare(clean.path(), with_old);
      const std::string old_bytes =
          with_old ? read_bytes(clean.path() + "/" + op.file) : std::string();
      {
        DiskFileSystem disk;
        SlotStore store(clean.path(), disk);
        AppState state;
        state.CVchoise = 1;
        ASSERT_TRUE(op.run(store, state)) << op.name;
      }
      const std::string new_bytes = read_bytes(clean.path() + "/" + op.file);
      ASSERT_TRUE(new_bytes != old_bytes) << op.name;

      for (WriteStep step : {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Close,
                             WriteStep::Rename}) {
        for (FaultAction action : {FaultAction::Fail, FaultAction::Crash}) {
          const std::string what = std::string(op.name) + " step " + std::to_string(int(step)) +
                                   (action == FaultAction::Crash ? " crash" : " fail") +
                                   (with_old ? " over old file" : " no old file");
          TempFolder dir;
          prepare(dir.path(), with_old);
          bool fired = false;
          DiskFileSystem faulty([&](WriteStep s, const std::string&) {
            if (s != step || fired) return FaultAction::Proceed;
            fired = true;
            return action;
          });
          SlotStore store(dir.path(), faulty);
          AppState state;
          state.CVchoise = 1;
          EXPECT_FALSE(op.run(store, state)) << what;
          EXPECT_TRUE(fired) << what;

          const std::string path = dir.path() + "/" + op.file;
          if (with_old || fs::exists(path)) {
            const std::string bytes = read_bytes(path);
            EXPECT_TRUE(bytes == old_bytes || bytes == new_bytes) << what;
          }
          if (action == FaultAction::Fail) {
            EXPECT_FALSE(fs::exists(path + ".tmp")) << what << ": temporary file left";
          }

          // The next write after the interruption succeeds and cleans up.
          DiskFileSystem disk;
          SlotStore again(dir.path(), disk);
          EXPECT_TRUE(op.run(again, state)) << what;
          EXPECT_TRUE(read_bytes(path) == new_bytes) << what;
          EXPECT_FALSE(fs::exists(path + ".tmp")) << what;
        }
      }
    }
  }
}

// ---- hostile save files ----

TEST_F(SlotFiles, EveryHostileSaveFileLoadsWithoutHarm) {
  struct Expect {
    std::map<std::string, std::string> texts;
    std::map<std::string, double> numbers;
    std::optional<bool> photo;  // expected presence; unset: not checked
  };
  // Fields not named keep the sentinel values; all numbers stay finite.
  const std::map<std::string, Expect> expectations = {
      {"hand_edited.sav",
       {{{"P_Name", "Jane Doe"},
         {"P_Specialty", "Engineer; \"senior\""},
         {"P_Birthday", "1 May 1990 ; not a comment"},
         {"P_Email", "jane@example.org"},
         {"L_Website", "https://example.org/?a=b#c"},
         {"P_Adress", "sentinel"}},
        {{"Sxx", -4800},
         {"SxxCVchoise", 600},
         {"changTamp", 1},
         {"pageno", 3},
         {"male", 42},
         {"SK01", 9},
         {"SK02", 42},
         {"SK03", -3},
         {"hob1", 3},
         {"hob2", 1},
         {"xscale", 0.3758},
         {"Rotate", 42.5}},
        false}},
      {"truncated.sav",
       {{{"P_Name", "Jane Doe"}, {"P_Adress", "sentinel"}, {"P_Mobile", "sentinel"}},
        {{"Sxx", -1800}, {"SK01", 42}},
        true}},
      {"unterminated.sav",
       {{{"P_Name", "sentinel"}, {"P_Specialty", "sentinel"}, {"P_Birthday", "sentinel"}},
        {{"hob1", 1}},
        true}},
      {"broken_headers.sav",
       {{{"P_Name", "sentinel"},
         {"P_Specialty", "sentinel"},
         {"P_Birthday", "sentinel"},
         {"P_Email", "sentinel"},
         {"P_Mobile", "sentinel"},
         {"P_Adress", "six"}},
        {},
        true}},
      {"nul_bytes.sav",
       {{{"P_Name", "Ja\0ne"s}, {"P_Specialty", "Nul\0here"s}}, {{"hob1", 42}}, true}},
      {"odd_numbers.sav",
       {{},
        {{"Sxx", 42.5},
         {"SxxCVchoise", 42.5},
         {"changTamp", 42},
         {"pageno", 42},
         {"xscale", -0.0},
         {"yscale", 1e308},
         {"left", 42.5},
         {"top", 0.3333333333333333},
         {"Rotate", 42.5},
         {"zoomscale", 2.5}},
        true}},
      {"wrong_types.sav",
       {{{"P_Name", "42"}},
        {{"male", 42}, {"SK01", 42}, {"SK02", 42}, {"SK03", 42}, {"xscale", 42.5}},
        true}},
      {"utf16.sav", {{{"P_Name", "sentinel"}}, {}, true}},
      {"empty.sav", {{{"P_Name", "sentinel"}}, {}, true}},
  };

  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(RESUMARO_TEST_DATA "/saves"))
    files.push_back(entry.path().string());
  ASSERT_GE(files.size(), 10u);
  write_bytes(store.photo_path(1), "png bytes");
  for (const std::string& file : files) {
    const std::string name = fs::path(file).filename().string();
    write_bytes(store.save_path(1), read_bytes(file));
    CvRecord cv = sentinel_record();
    ASSERT_TRUE(store.Load(cv, state, loader)) << name;

    std::map<std::string, double> numbers;
    std::map<std::string, std::string> texts;
    for (const SaveKey& k : kSaveKeys) {
      std::visit(
          [&](auto member) {
            using T = std::remove_reference_t<decltype(cv.*member)>;
            if constexpr (std::is_same_v<T, std::string>) texts[std::string(k.key)] = cv.*member;
            if constexpr (std::is_arithmetic_v<T>) {
              numbers[std::string(k.key)] = double(cv.*member);
              EXPECT_TRUE(std::isfinite(double(cv.*member))) << name << " " << k.key;
            }
          },
          k.field);
    }
    auto it = expectations.find(name);
    if (it == expectations.end()) continue;
    for (const auto& [key, text] : it->second.texts) EXPECT_EQ(texts[key], text) << name << key;
    for (const auto& [key, number] : it->second.numbers) {
      EXPECT_EQ(numbers[key], number) << name << " " << key;
      EXPECT_EQ(std::signbit(numbers[key]), std::signbit(number)) << name << " " << key;
    }
    if (it->second.photo) {
      EXPECT_EQ(bool(cv.sprite), *it->second.photo) << name;
    }
  }
}

TEST_F(SlotFiles, AnEnormousSaveFileIsNotRead) {
  std::string huge = write_save_text(filled_record());
  huge.append(kSaveFileMaxBytes, '\n');
  write_bytes(store.save_path(1), huge);
  CvRecord cv = sentinel_record();
  EXPECT_FALSE(store.Load(cv, state, loader));
  EXPECT_EQ(fields_of(cv), fields_of(sentinel_record()));
  EXPECT_FALSE(store.read_name(1));
}

TEST_F(SlotFiles, KeysAroundAnOverLongLineAreRead) {
  const std::string file = "[personalty]\nP_Name=\"before\"\nP_Email=\"" +
                           std::string(kIniMaxLine + 1, 'e') + "\"\nP_Mobile=\"after\"\n";
  write_bytes(store.save_path(1), file);
  CvRecord cv = sentinel_record();
  ASSERT_TRUE(store.Load(cv, state, loader));
  EXPECT_EQ(cv.P_Name, "before");
  EXPECT_EQ(cv.P_Email, "sentinel");
  EXPECT_EQ(cv.P_Mobile, "after");
}

}  // namespace
}  // namespace resumaro
