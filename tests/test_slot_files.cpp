// Slot files: what Save writes, what Load reads back, the photo section, the thumbnail, slot
// independence, interrupted writes, and hostile save files.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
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
#include <thread>
#include <type_traits>
#include <vector>

#include "document/save_schema.h"
#include "document/slot_files.h"
#include "file_helpers.h"
#include "imaging/png_writer.h"
#include "platform/queued_file_system.h"
#include "storage/ini.h"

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

// Temporary files of atomic writes left in a folder.
std::vector<std::string> temporary_files(const std::string& folder) {
  // The iterator stays in the top level of the folder, so a temporary file inside a subfolder
  // would not be found. The order is whatever the file system gives; callers here only ask whether
  // the list is empty.
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (is_temporary_file_name(entry.path().filename().string()))
      found.push_back(entry.path().filename().string());
  return found;
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  // Keyed by name, so two snapshots compare equal exactly when the same names hold the same bytes,
  // whatever order the folder lists them in. Entries are read as files, so it is meant for folders
  // that hold no subfolder.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder))
    files[entry.path().filename().string()] = read_bytes(entry.path().string());
  return files;
}

// Stands for a decoded photo without any pixels. Its name is what the tests look at: it tells a
// photo that was in the record before Load ("in memory") from one that the loader returned ("from
// ...").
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
  // The field is a variant of pointers to members, and the lambda is instantiated once per
  // alternative. Just one of text, whole and number is used for a given key; the other two
  // arguments are ignored, so callers may pass dummies for them.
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
            // std::to_string prints six decimals, so 1.0/3 and 0.333333 would look alike. The raw
            // bytes appended after it make the comparison exact and also tell -0.0 from 0.0, which
            // operator== does not.
            char bits[sizeof(double)];
            std::memcpy(bits, &(cv.*member), sizeof bits);
            value = std::to_string(cv.*member) + " bits " + std::string(bits, sizeof bits);
          }
        },
        k.field);
    // Section and key together form the map key, so equal key names in two sections could not
    // overwrite each other here.
    out[std::string(k.section) + "/" + std::string(k.key)] = value;
  }
  return out;
}

// Texts = "sentinel", whole numbers 42, numbers 42.5, and a photo: what Load must not leave.
CvRecord sentinel_record() {
  CvRecord cv;
  // A value that is still "sentinel", 42 or 42.5 after Load shows that Load did not set that
  // field. The whole-number and fractional markers differ, so a failure also tells which kind of
  // field was left.
  for (const SaveKey& k : kSaveKeys) set_field(cv, k, "sentinel", 42, 42.5);
  cv.sprite = fake_image("in memory");
  return cv;
}

const std::vector<std::string>& hostile_texts() {
  // The entry with the zero byte needs its s suffix: built from a plain literal, the string would
  // end at the first \0 and the rest would be lost. The list is built on first use and shared
  // after that.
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
    // The nine texts repeat by position and the position is appended, so two fields with the same
    // hostile text still differ and a swap of keys shows. Position 10 gives text 10 % 9 = 1, "
    // leading and trailing  10".
    const std::string& hostile = hostile_texts()[size_t(i) % hostile_texts().size()];
    // At position 10 a whole number becomes 9 - 10 = -1 and a double -10 - 1 - 0.333... =
    // -11.333.... The third has no finite binary or decimal form, so a writer that rounds to a few
    // digits fails the bitwise comparison.
    set_field(cv, k, hostile + std::to_string(i), 9 - i, -i - 0.1 * i - 1.0 / 3);
    ++i;
  }
  cv.sprite = fake_image("photo");
  return cv;
}

// Every test gets its own folder and a disk without faults. Tests that need a failing, slow or
// recording disk build a second SlotStore on the same folder and use this one to prepare files or
// to check paths.
class SlotFiles : public ::testing::Test {
 protected:
  // The store methods that take the state work on the slot it names, so tests that don't set
  // CVchoise work on slot 1.
  SlotFiles() { state.CVchoise = 1; }
  TempFolder folder;
  DiskFileSystem disk;
  // Members are initialized in the order they are declared, so folder and disk have to stand above
  // the store that is built from them.
  SlotStore store{folder.path(), disk};
  AppState state;
  // Returns an image for any path and never looks at the file's bytes, which is why tests can
  // write plain words as a photo. The recorded paths show whether the loader was asked at all.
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
  // A folder given with a trailing slash must not lead to a doubled one in the path.
  SlotStore with_slash(folder.path() + "/", disk);
  EXPECT_EQ(with_slash.save_path(3), folder.path() + "/CV3save.sav");
}

TEST_F(SlotFiles, SaveWritesTheElevenSectionsAndTheirKeysInOrderThenTheLanguage) {
  // Pairs in vectors rather than maps, so that the comparison at the end also checks the order of
  // the sections and of the keys within them.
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
      {"resumaro", {"language"}},
  };
  ASSERT_TRUE(store.Save(filled_record(), state));

  std::vector<std::pair<std::string, std::vector<std::string>>> found;
  size_t keys = 0;
  scan_ini(read_bytes(store.save_path(1)), [&](const IniLine& line) {
    if (line.kind == IniLine::Kind::Section) {
      found.push_back({std::string(line.section), {}});
    } else {
      // Keys are added to the last section seen, and back() on an empty vector is undefined.
      // Inside this lambda the assertion returns from the lambda, not from the test, which is
      // enough to skip the access.
      ASSERT_FALSE(found.empty());
      found.back().second.push_back(std::string(line.key));
      ++keys;
    }
  });
  EXPECT_EQ(found, expected);
  // The eleven sections hold 3 + 1 + 10 + 6 + 8 + 13 + 16 + 8 + 13 + 10 + 27 = 115 keys, and the
  // language makes 116.
  EXPECT_EQ(keys, 116u);
}

TEST_F(SlotFiles, EveryFieldReadsBackAsSaved) {
  struct Case {
    std::string what;
    CvRecord saved;
  };
  std::vector<Case> cases = {{"blank CV", CvRecord{}}, {"every field set", filled_record()}};
  // Here the texts are stored bare. In filled_record a number follows them, so the trailing
  // blanks, the final line break and the empty text would not be at the end of a value there.
  for (const std::string& text : hostile_texts()) {
    CvRecord cv;
    for (const SaveKey& k : kSaveKeys)
      if (k.kind == SaveKind::Text) set_field(cv, k, text, 0, 0);
    cases.push_back({"every text is: " + text, cv});
  }
  for (const Case& c : cases) {
    ASSERT_TRUE(store.Save(c.saved, state)) << c.what;
    // Starting from the sentinel rather than from a blank record matters most for the blank CV: an
    // empty text or a default number that was not written, or not read, would otherwise go
    // unnoticed.
    CvRecord back = sentinel_record();
    ASSERT_TRUE(store.Load(back, state, loader)) << c.what;
    EXPECT_EQ(fields_of(back), fields_of(c.saved)) << c.what;
  }
}

TEST_F(SlotFiles, PhotoFollowsTheSpriteKey) {
  // Each row combines what the sprite key says, whether the photo file exists and whether it
  // decodes. A null expected name means that even the photo already in the record must be gone
  // after Load.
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
    // The key after the sprite line is there to show that Load goes on: left must become 2 in
    // every row, also where the sprite value cannot be read or the photo is missing.
    write_bytes(store.save_path(1), "[ProfilePicture]\n" + c.sprite_line + "\nleft=2\n");
    std::error_code ignored;
    // The rows share one folder, so the photo file of the row before has to go first. Otherwise
    // "photo file missing" would find the one written for the row above it.
    fs::remove(store.photo_path(1), ignored);
    if (c.photo_file) write_bytes(store.photo_path(1), "png bytes");
    loaded.clear();
    CvRecord cv = sentinel_record();
    // Used instead of the fixture's loader because it has to fail on demand. A null image stands
    // for a file that does not decode, and Load must still return true then.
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
    // The loader has to be asked exactly once with the slot's photo path, or not at all: not for
    // sprite=-1, not for a missing file, and not when the key gives no usable value.
    EXPECT_EQ(loaded, c.decoded ? std::vector{store.photo_path(1)} : std::vector<std::string>{})
        << c.what;
    EXPECT_EQ(cv.left, 2) << c.what;
  }
}

TEST_F(SlotFiles, LoadWithoutASaveFileChangesNothing) {
  CvRecord cv = sentinel_record();
  EXPECT_FALSE(store.Load(cv, state, loader));
  // A failed Load must not clear the record first and then find that there is nothing to read. The
  // sentinel values and the photo are all still there.
  EXPECT_EQ(fields_of(cv), fields_of(sentinel_record()));
  EXPECT_TRUE(cv.sprite);
}

TEST_F(SlotFiles, LoadLeavesTemplateSlotAndSaveFlagAlone) {
  ASSERT_TRUE(store.Save(filled_record(), state));
  state.CV_Tamplate = 7;
  state.SaveChang = 1;
  // The file just saved holds keys of its own for template and slot, such as SxxCVchoise and
  // changTamp. They belong to the record, and reading them must not move the application's state
  // to another slot or template.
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

  // The callback is asked at each step of a write and decides its fate. Failing at the rename is
  // the latest point at which the target is still the old file, so a flag cleared any earlier
  // would be caught here.
  DiskFileSystem failing([](WriteStep step, const std::string&) {
    return step == WriteStep::Rename ? FaultAction::Fail : FaultAction::Proceed;
  });
  SlotStore failing_store(folder.path(), failing);
  state.SaveChang = 1;
  EXPECT_FALSE(failing_store.Save(filled_record(), state));
  EXPECT_EQ(state.SaveChang, 1);
}

// A deleted photo's file goes only once the save that records no photo is on the disk: behind
// the background writer, a save whose write fails later keeps it for the next save.
TEST_F(SlotFiles, ADeletedPhotoGoesWithTheSaveThatRecordsNoPhoto) {
  for (bool write_fails : {false, true}) {
    SCOPED_TRACE(write_fails ? "the write fails" : "the write lands");
    CvRecord cv;
    cv.sprite = fake_image("photo");
    ASSERT_TRUE(store.Save(cv, state));
    // Save does not produce the photo file, so the test puts it there itself.
    write_bytes(store.photo_path(1), "the photo");
    const std::string old_save = read_bytes(store.save_path(1));
    cv.sprite = nullptr;
    // The record now has no photo but still remembers that a photo file waits to be removed. Save
    // acts on this mark; the removal depends on the save reaching the disk, not on Save having
    // been called.
    cv.photo_removal_pending = true;
    DiskFileSystem flaky([&](WriteStep step, const std::string&) {
      return write_fails && step == WriteStep::Rename ? FaultAction::Fail : FaultAction::Proceed;
    });
    {
      // The inner block matters: the checks below read the disk directly and not through the
      // queue, so the queue has to be gone, with its work done, before they run.
      QueuedFileSystem queued(flaky);
      SlotStore behind(folder.path(), queued);
      EXPECT_TRUE(behind.Save(cv, state));  // queued: its outcome comes later
    }
    // File and save have to move together. If the write failed, both the photo and the old save
    // are still there; if it landed, both are replaced. A photo removed beside an old save would
    // leave that save pointing at nothing.
    EXPECT_EQ(fs::exists(store.photo_path(1)), write_fails);
    EXPECT_EQ(read_bytes(store.save_path(1)) == old_save, write_fails);
    ASSERT_TRUE(store.Save(cv, state));  // the next save, on a sound disk
    EXPECT_FALSE(fs::exists(store.photo_path(1)));
  }
}

TEST_F(SlotFiles, ProfilePictureAfterSaveKeepsTheOtherSectionsByteForByte) {
  CvRecord cv = filled_record();
  // Saved without a photo first, so that the sprite key has to change from "none" to "photo" when
  // the section is rewritten later in the test.
  cv.sprite = nullptr;
  ASSERT_TRUE(store.Save(cv, state));
  const std::string saved = read_bytes(store.save_path(1));
  const size_t photo_section = saved.find("[ProfilePicture]");
  ASSERT_NE(photo_section, std::string::npos);

  CvRecord imported = cv;
  imported.sprite = fake_image("new photo");
  imported.xscale = 0.123456789;
  imported.Rotate = 270;
  // This change is in memory only and lies outside the photo section. It must not slip into the
  // file, and since it is still unsaved, SaveChang has to stay 1 after Save_ProfilePicture.
  imported.P_Name = "changed in memory only";
  state.SaveChang = 1;
  ASSERT_TRUE(store.Save_ProfilePicture(imported, state));
  EXPECT_EQ(state.SaveChang, 1);

  const std::string after = read_bytes(store.save_path(1));
  // Compares everything ahead of the section header, byte for byte. Parsing both files and
  // comparing values would miss a change in spacing or quoting.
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
  // The 27 keys of the ProfilePicture list in the section test above, sprite included.
  EXPECT_EQ(keys, 27);
  CvRecord back = sentinel_record();
  ASSERT_TRUE(store.Load(back, state, loader));
  EXPECT_EQ(back.zoomscale, 1.5);
  // No other section exists in this file, and Load leaves a field alone when its key is absent, so
  // the name is still the one the record held before.
  EXPECT_EQ(back.P_Name, "sentinel");
}

TEST_F(SlotFiles, ProfilePictureKeepsEveryHandWrittenLineOutsideItsKeys) {
  // The comments, odd spacing, blank lines and the section at the end are things a plain rewrite
  // from the record would lose. Of the photo keys just xscale is present, so the remaining ones
  // have to be added.
  const std::string hand =
      "; mine\n[personalty]\nP_Name = Ann  ; typed\n\n[ProfilePicture]\n# crop\nxscale=2\n\n"
      "[later]\nkeep=me\n";
  write_bytes(store.save_path(1), hand);
  CvRecord cv;
  cv.xscale = 0.5;
  ASSERT_TRUE(store.Save_ProfilePicture(cv, state));
  const std::string after = read_bytes(store.save_path(1));
  // xscale is replaced where it stands, under its comment, from 2 to 0.5. The name keeps its
  // spaces around the equals sign and its trailing comment.
  EXPECT_TRUE(
      after.starts_with("; mine\n[personalty]\nP_Name = Ann  ; typed\n\n[ProfilePicture]\n"
                        "# crop\nxscale=0.5\n"))
      << after;
  // The blank line still stands directly above [later], so the added keys went to the end of their
  // own section and not below that line or into the next section.
  EXPECT_TRUE(after.ends_with("\n\n[later]\nkeep=me\n")) << after;
  EXPECT_EQ(IniDocument(after).number(kSectionProfilePicture, "flipy"), 1);
}

TEST_F(SlotFiles, ProfilePictureLeavesASaveFileItCannotReadAlone) {
  // One byte over the limit. Refusing matters because a file that cannot be read is not the same
  // as no file: treating it as absent would write the photo section alone and lose everything else
  // in it.
  const std::string huge(kSaveFileMaxBytes + 1, 'x');
  write_bytes(store.save_path(1), huge);
  EXPECT_FALSE(store.Save_ProfilePicture(CvRecord{}, state));
  EXPECT_EQ(fs::file_size(store.save_path(1)), huge.size());
}

// Decodes a PNG file to RGBA with libpng.
Bitmap decode_png(const std::string& bytes) {
  // libpng wants the structure zeroed and the version filled in before the first call. If reading
  // fails at either stage, an empty bitmap comes back, which the size checks of the caller then
  // catch.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Bitmap out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  // The output format has to be chosen after the header is read and before the buffer is sized,
  // since PNG_IMAGE_SIZE depends on it. With RGBA it is width * height * 4 bytes, and a row stride
  // of 0 means rows without padding.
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
      // The channels wrap at 256: column 300 with seed 0 gives 44. The seed shifts only the red
      // channel, which is enough to make two images of one size differ.
      p[0] = uint8_t(x + seed);
      p[1] = uint8_t(y);
      p[2] = uint8_t(x ^ y);
      // Alpha runs from 249 to 255, so no pixel is fully transparent and an encoder that drops
      // alpha or multiplies it into the colors changes the bytes.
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
  // The height has to be settled before the bytes are compared. The comparison covers as many
  // bytes as were decoded, 720 * 1010 * 4 = 2,908,800, which is just the start of the 1280-row
  // frame.
  ASSERT_EQ(back.height, 1010);
  EXPECT_TRUE(std::equal(back.rgba.begin(), back.rgba.end(), frame.rgba.begin()));

  // A capture too small (or broken) is refused and the old thumbnail stays.
  const std::string before = read_bytes(store.icon_path(1));
  // Ten rows short of the 1010 that a thumbnail needs.
  EXPECT_FALSE(store.Save_Icon(state, pattern(720, 1000)));
  // The size is right but there are no pixels behind it. Trusting width and height alone would
  // read past the end of an empty vector.
  EXPECT_FALSE(store.Save_Icon(state, Bitmap{720, 1010, {}}));
  EXPECT_TRUE(read_bytes(store.icon_path(1)) == before);
}

// Files of every slot, distinct.
void fill_all_slots(SlotStore& store, AppState& state) {
  for (int slot = 1; slot <= 4; ++slot) {
    // The loop leaves slot 4 open, so a caller that goes on using the state has to set CVchoise
    // itself. A failed assertion returns from this helper and not from the calling test.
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
  // Other dimensions and another seed than the 720 by 1010 pattern of fill_all_slots, so the new
  // icon is certain to differ from the old one.
  ASSERT_TRUE(store.Save_Icon(state, pattern(800, 1100, 3)));

  auto after = snapshot(folder.path());
  // This index operator adds an empty entry when the file is missing. That is harmless here, since
  // the comparison then fails and the entry is erased before the snapshots are compared as a
  // whole.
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
  // Slots run from 1 to 4, so these are the values next to both ends and a negative one. The empty
  // folder at the end shows that no file such as CV0save.sav was made either.
  for (int slot : {0, 5, -1}) {
    state.CVchoise = slot;
    CvRecord cv = sentinel_record();
    EXPECT_FALSE(store.Save(cv, state));
    EXPECT_FALSE(store.Save_ProfilePicture(cv, state));
    EXPECT_FALSE(store.Save_Icon(state, pattern(720, 1010)));
    EXPECT_FALSE(store.Load(cv, state, loader));
    // Takes the slot number itself instead of the state, so it has to check the range on its own.
    EXPECT_FALSE(store.read_name(slot));
  }
  EXPECT_TRUE(snapshot(folder.path()).empty());
}

TEST_F(SlotFiles, NameOfASlotForTheHomeScreen) {
  // An empty optional for the file means that none is written; for the name, that read_name must
  // report no name, which is different from an empty one.
  struct Case {
    const char* what;
    std::optional<std::string> file;
    std::optional<std::string> name;
  };
  const Case cases[] = {
      {"saved name", write_save_text([] {
         // Built by the same function that makes the text of a save, so the quotes inside the name
         // and the spaces around it go through the real escaping and must come back unchanged.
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
    // The row before may have left a save file, and "no save file" needs it gone.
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
  // Uses count because the index operator would insert an empty entry for the photo, and the
  // comparison of the whole snapshots below would then fail.
  EXPECT_EQ(after.count("CV2Profilpicture.png"), 0u);
  // With the two files that the copy had to add taken out, the rest must equal the folder before
  // it, so slots 1, 3 and 4 are unchanged and nothing extra was left behind.
  after.erase("CV2save.sav");
  after.erase("CV2icon.png");
  EXPECT_TRUE(after == before);
  EXPECT_EQ(store.read_name(2), "slot 1");
}

// Behind the background writer a copy and a delete run in order with the writes: a copy right
// after a save of its source copies what was saved, and reads of the changed slot wait for the
// change, so they see it at once.
TEST_F(SlotFiles, InOrderCopyAndDeleteComeAfterTheQueuedWritesAndReadsSeeThem) {
  DiskFileSystem slow([](WriteStep step, const std::string&) {
    // The delay at the sync step keeps the save busy while the copy is requested. A copy that did
    // not wait its turn would find no source file, or an old one.
    if (step == WriteStep::Sync) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return FaultAction::Proceed;
  });
  QueuedFileSystem queued(slow);
  SlotStore behind(folder.path(), queued);
  CvRecord cv;
  cv.P_Name = "saved last";
  ASSERT_TRUE(behind.Save(cv, state));
  SlotChange copied = behind.copy_slot_files_in_order(1, 2);
  // has_save goes first on purpose: asking about the slot being changed waits for the change, and
  // only after that may the test expect ready() to be true. The delete below follows the same
  // pattern.
  EXPECT_TRUE(behind.has_save(2));
  EXPECT_TRUE(copied->ready());
  EXPECT_TRUE(copied->ok);
  EXPECT_EQ(behind.read_name(2), "saved last");
  SlotChange removed = behind.remove_slot_files_in_order(2);
  EXPECT_FALSE(behind.has_save(2));
  EXPECT_TRUE(removed->ready() && removed->ok);
  // The last checks go to the disk directly, past the queue, so nothing may still be waiting in
  // it.
  queued.drain();
  EXPECT_EQ(read_bytes(store.save_path(1)), write_save_text(cv));
  EXPECT_FALSE(fs::exists(store.save_path(2)));
}

// ---- the file seam ----

TEST(DiskFiles, ReadsUpToTheCapAndOnlyRegularFiles) {
  TempFolder folder;
  DiskFileSystem disk;
  const std::string file = folder.path() + "/f";
  write_bytes(file, std::string(1000, 'a'));
  EXPECT_EQ(disk.read(file, 1000), std::string(1000, 'a'));
  // The largest possible cap must work as "no limit"; arithmetic such as cap + 1 would wrap to 0.
  EXPECT_EQ(disk.read(file, SIZE_MAX), std::string(1000, 'a'));
  // One byte over the cap gives nothing at all rather than the first 999 bytes, so a caller cannot
  // mistake a cut file for a whole one.
  EXPECT_FALSE(disk.read(file, 999));
  EXPECT_FALSE(disk.read(folder.path() + "/missing", 10));

  // A folder that bears the name of a save file. It counts neither as existing nor as readable,
  // and a write over it has to fail and clear its own temporary file.
  const std::string dir = folder.path() + "/CV1save.sav";
  fs::create_directory(dir);
  EXPECT_FALSE(disk.exists(dir));
  EXPECT_FALSE(disk.read(dir, 10));
  EXPECT_FALSE(disk.write_atomic(dir, "x"));
  EXPECT_TRUE(temporary_files(folder.path()).empty());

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
  // Gets the store and state of the current case and returns the result of the store method, so
  // the same operation can run on a sound disk, on a faulty one and again after the restart.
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
    // Slot 3 goes into both folders, because the copy needs its source even in the cases where the
    // target has no old file.
    for (const std::string* dir : {&with_old_files.path(), &without_old_files.path()}) {
      SlotStore store(*dir, disk);
      state.CVchoise = 3;
      ASSERT_TRUE(store.Save(new_cv, state));
    }
    SlotStore store(with_old_files.path(), disk);
    for (int slot : {1, 2}) {
      state.CVchoise = slot;
      ASSERT_TRUE(store.Save(old_cv, state));
      // Size and seed differ from the capture that the Save_Icon case writes, so old and new
      // thumbnails can be told apart.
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
      // Without this the check "old or new" further down would prove nothing, as both would be the
      // same bytes.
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
            // The fault strikes the first time the step is reached and later steps proceed, since
            // one operation can make several writes. The flag also proves that the step occurred;
            // otherwise a case could pass without any fault.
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
          // Without an old file it is fine for the target to be absent after the interruption. If
          // it is there, it has to be whole.
          if (with_old || fs::exists(path)) {
            const std::string bytes = read_bytes(path);
            EXPECT_TRUE(bytes == old_bytes || bytes == new_bytes) << what;
          }
          // A failed write is still running and can clean up after itself. A crash cannot, so its
          // leftovers are allowed until the next start.
          if (action == FaultAction::Fail) {
            EXPECT_TRUE(temporary_files(dir.path()).empty()) << what << ": temporary file left";
          }

          // The next start finishes or clears what the interruption left, and the next write
          // succeeds.
          DiskFileSystem disk;
          SlotStore again(dir.path(), disk);
          // Follows the order of a start: a change that was written down is finished first, and
          // then the leftover temporary files are swept.
          again.finish_interrupted_change();
          remove_stale_temporary_files(dir.path());
          if (with_old || fs::exists(path)) {
            const std::string bytes = read_bytes(path);
            EXPECT_TRUE(bytes == old_bytes || bytes == new_bytes) << what;
          }
          EXPECT_TRUE(temporary_files(dir.path()).empty()) << what;
          EXPECT_FALSE(fs::exists(dir.path() + "/" + std::string(kChangeJournalFile))) << what;
          EXPECT_TRUE(op.run(again, state)) << what;
          EXPECT_TRUE(read_bytes(path) == new_bytes) << what;
        }
      }
    }
  }
}

// ---- hostile save files ----

TEST_F(SlotFiles, EveryHostileSaveFileLoadsWithoutHarm) {
  // Names the fields worth checking in one file. Since the record starts as the sentinel, an
  // expected "sentinel", 42 or 42.5 says that the key is absent or its value was rejected.
  struct Expect {
    std::map<std::string, std::string> texts;
    std::map<std::string, double> numbers;
    // The sentinel record brings a photo along, so true can mean that it was kept because no
    // usable sprite key was found. False needs a key that says there is none.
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
  // Guards against a wrong or empty data folder, where the loop below would pass without testing
  // anything.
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
    // A file without an entry in the table still had to load and to give finite numbers; there is
    // just nothing more to compare.
    if (it == expectations.end()) continue;
    for (const auto& [key, text] : it->second.texts) EXPECT_EQ(texts[key], text) << name << key;
    for (const auto& [key, number] : it->second.numbers) {
      EXPECT_EQ(numbers[key], number) << name << " " << key;
      // -0.0 == 0.0 holds, so the sign is compared separately. The xscale of odd_numbers.sav is
      // expected to keep its minus.
      EXPECT_EQ(std::signbit(numbers[key]), std::signbit(number)) << name << " " << key;
    }
    if (it->second.photo) {
      EXPECT_EQ(bool(cv.sprite), *it->second.photo) << name;
    }
  }
}

TEST_F(SlotFiles, AnEnormousSaveFileIsNotRead) {
  std::string huge = write_save_text(filled_record());
  // The front of the file is a complete, valid save and only the padding takes it over the limit.
  // Reading up to the limit and parsing that would succeed, so this shows that the size itself
  // leads to the refusal.
  huge.append(kSaveFileMaxBytes, '\n');
  write_bytes(store.save_path(1), huge);
  CvRecord cv = sentinel_record();
  EXPECT_FALSE(store.Load(cv, state, loader));
  EXPECT_EQ(fields_of(cv), fields_of(sentinel_record()));
  EXPECT_FALSE(store.read_name(1));
}

TEST_F(SlotFiles, KeysAroundAnOverLongLineAreRead) {
  // The value alone is longer than a line may be. The line has to be skipped up to its real end,
  // or its remainder would be taken for a new line and P_Mobile after it could be lost.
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

// ---- two writers, stale temporary files, the storage lock ----

namespace resumaro {
namespace {

// A second writer of the same file runs while the first is between creating its temporary file
// and writing into it (two running copies of the app). Each finishes with its own file whole.
TEST(TwoWriters, NeverShareATemporaryFile) {
  TempFolder folder;
  const std::string target = folder.path() + "/CV1save.sav";
  // Different letters and lengths: if the writers shared a temporary file, the result would hold
  // b's or be longer than 1000 bytes.
  const std::string first(1000, 'a'), second(5000, 'b');
  DiskFileSystem other;
  bool interleaved = false;
  DiskFileSystem disk([&](WriteStep step, const std::string&) {
    // At the write step the first writer's temporary file is already open. The flag lets the
    // second writer in once, and that one uses its own disk without a callback, so it does not
    // come back here.
    if (step == WriteStep::Write && !interleaved) {
      interleaved = true;
      EXPECT_TRUE(other.write_atomic(target, second));
    }
    return FaultAction::Proceed;
  });
  EXPECT_TRUE(disk.write_atomic(target, first));
  ASSERT_TRUE(interleaved);
  // Both writes succeed and the later rename wins. The first writer was held up in the middle, so
  // its rename comes last and its bytes stay.
  EXPECT_EQ(read_bytes(target), first);
  EXPECT_TRUE(temporary_files(folder.path()).empty());
}

TEST(StaleTemporaryFiles, OnlyTemporaryFilesOfWritesAreRemoved) {
  TempFolder folder;
  // The names that count as temporary end in .tmp, either bare or followed by six letters or
  // digits.
  const std::vector<std::string> stale = {"CV1save.sav.tmp", "CV1save.sav.tmpAb12Cd",
                                          "slot_templates.map.tmpzzzzzz"};
  // Near misses of that pattern: no .tmp, another ending, two characters instead of six, a
  // character that is neither letter nor digit, and no dot before tmp.
  const std::vector<std::string> kept = {"CV1save.sav", "CV1save.sav.damaged", "notes.tmpab",
                                         "CV2icon.png.tmpAb12C!", "tmpAb12Cd"};
  for (const auto& name : stale) write_bytes(folder.path() + "/" + name, "x");
  for (const auto& name : kept) write_bytes(folder.path() + "/" + name, "x");
  // A folder is left alone even when its name fits, and it is not counted in the result.
  fs::create_directory(folder.path() + "/folder.tmp");
  EXPECT_EQ(remove_stale_temporary_files(folder.path()), int(stale.size()));
  for (const auto& name : stale) EXPECT_FALSE(fs::exists(folder.path() + "/" + name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(fs::exists(folder.path() + "/" + name)) << name;
  EXPECT_TRUE(fs::is_directory(folder.path() + "/folder.tmp"));
  EXPECT_EQ(remove_stale_temporary_files(""), 0);  // no folder is never the current one
}

TEST(StorageLockFile, OneHolderAtATimeUntilItLetsGo) {
  TempFolder folder;
  std::string error;
  // Made outside the inner block so that it outlives the first lock. The end of the block destroys
  // the first one, and this same object can then acquire what it was refused before.
  auto second = std::make_unique<StorageLock>();
  {
    StorageLock first;
    ASSERT_EQ(StorageLock::acquire(folder.path(), first, error), StorageLock::Result::Acquired)
        << error;
    EXPECT_EQ(StorageLock::acquire(folder.path(), *second, error), StorageLock::Result::Taken);
    EXPECT_FALSE(second->held());
  }
  EXPECT_EQ(StorageLock::acquire(folder.path(), *second, error), StorageLock::Result::Acquired);
  // A folder that does not exist is a failure of its own kind, not a lock held by somebody else,
  // and the error text has to name the path.
  EXPECT_EQ(StorageLock::acquire(folder.path() + "/missing/folder", *second, error),
            StorageLock::Result::Failed);
  EXPECT_NE(error.find("missing/folder"), std::string::npos) << error;
}

// ---- opening a slot ----

// Opening a slot gives the same record whatever CV was open before: nothing of it survives.
TEST_F(SlotFiles, OpeningASlotShowsNothingOfTheCvOpenBefore) {
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"garbage", "\x89PNG\r\n\x1a\n not a save file at all \xff\xfe"},
      {"only a name", "[personalty]\nP_Name=\"Ann\"\n"},
      {"no sprite key", "[personalty]\nP_Name=\"Ann\"\n[ProfilePicture]\nleft=2\n"},
      {"a photo", "[ProfilePicture]\nsprite=1\n"},
      {"every key", write_save_text(filled_record())},
  };
  write_bytes(store.photo_path(1), "png bytes");
  for (const auto& [what, text] : files) {
    write_bytes(store.save_path(1), text);
    CvRecord from_other = sentinel_record();
    CvRecord from_blank;
    // Load keeps the fields that a file does not mention, while Open must not. The same file is
    // opened over a full record and over a blank one, and equal results mean that nothing of the
    // earlier record came through.
    EXPECT_EQ(store.Open(from_other, state, loader).status, OpenResult::Status::Opened) << what;
    store.Open(from_blank, state, loader);
    EXPECT_EQ(fields_of(from_other), fields_of(from_blank)) << what;
    EXPECT_EQ(bool(from_other.sprite), bool(from_blank.sprite)) << what;
    if (from_other.sprite) {
      // Comparing presence is not enough when the file does have a photo: the old image could have
      // stayed in place of the loaded one.
      EXPECT_NE(from_other.sprite->name(), "in memory") << what;
    }
  }
}

TEST_F(SlotFiles, AnUnreadableSaveFileIsMovedAsideAndOpensAsANewCv) {
  // Older set-aside files are never overwritten, however many there are.
  auto damaged_name = [](int n) {
    // The first file has no number, the second is .damaged2, and so on up to .damaged100 in the
    // last row.
    return std::string("CV1save.sav.damaged") + (n == 1 ? "" : std::to_string(n));
  };
  struct Case {
    const char* what;
    bool too_large;  // else the read fails
    int older;       // set-aside files there before: .damaged, .damaged2, ...
    const char* kept_as;
  } cases[] = {
      {"too large", true, 0, "CV1save.sav.damaged"},
      {"failed read", false, 0, "CV1save.sav.damaged"},
      {"an older damaged file stays", true, 1, "CV1save.sav.damaged2"},
      {"the hundredth gets a free name too", true, 99, "CV1save.sav.damaged100"},
  };
  for (const Case& c : cases) {
    std::error_code ignored;
    // Clears what the rows before left, up to the highest name used in the table, so that each row
    // starts with exactly its own older files.
    for (int n = 1; n <= 100; ++n) fs::remove(folder.path() + "/" + damaged_name(n), ignored);
    for (int n = 1; n <= c.older; ++n)
      write_bytes(folder.path() + "/" + damaged_name(n), "older " + std::to_string(n));
    std::string bytes = write_save_text(filled_record());
    if (c.too_large) bytes.append(kSaveFileMaxBytes, '\n');
    write_bytes(store.save_path(1), bytes);
    // The first argument would be the callback for write steps and is left empty. The second is
    // asked about reads, and true makes the read fail, which is wanted in the row where the file
    // is not too large.
    DiskFileSystem failing_reads({}, [&](const std::string&) { return !c.too_large; });
    SlotStore reader(folder.path(), failing_reads);
    CvRecord cv = sentinel_record();
    OpenResult r = reader.Open(cv, state, loader);
    EXPECT_EQ(r.status, OpenResult::Status::Unreadable) << c.what;
    ASSERT_TRUE(r.set_aside && r.set_aside->ready()) << c.what;  // this disk writes at once
    EXPECT_EQ(r.set_aside->kept_as, c.kept_as) << c.what;
    EXPECT_EQ(fields_of(cv), fields_of(CvRecord{})) << c.what;
    EXPECT_FALSE(cv.sprite) << c.what;
    EXPECT_FALSE(fs::exists(store.save_path(1))) << c.what;
    // The file is moved as it is, even when it is too large to be read, so nothing of the user's
    // data is cut or lost.
    EXPECT_TRUE(read_bytes(folder.path() + "/" + c.kept_as) == bytes) << c.what;
    for (int n = 1; n <= c.older; ++n)
      EXPECT_EQ(read_bytes(folder.path() + "/" + damaged_name(n)), "older " + std::to_string(n))
          << c.what;
  }
}

// ---- what Save writes, Load reads ----

// A text of n bytes, each escaped as "\xHH" in the file.
std::string control_bytes(size_t n) { return std::string(n, '\x01'); }
// A text of about n bytes of two-byte characters, cut at a character boundary.
std::string two_byte_text(size_t n) {
  // Adds whole characters only: for n = 5 the result has 4 bytes, since a third character would
  // need a sixth byte.
  std::string s;
  while (s.size() + 2 <= n) s += "\xC3\xA9";
  return s;
}

TEST_F(SlotFiles, WhateverSaveAcceptsLoadGivesBack) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  struct Case {
    const char* what;
    std::function<void(CvRecord&)> change;
    bool accepted;
    // Left empty where the record should come back exactly as it was saved.
    std::function<void(CvRecord&)> expected_change;  // what Load gives beside the change
  };
  auto every_text = [](std::string text) {
    return [text](CvRecord& cv) {
      for (const SaveKey& k : kSaveKeys)
        if (k.kind == SaveKind::Text) set_field(cv, k, text, 0, 0);
    };
  };
  const Case cases[] = {
      {"every text at the limit, all escaped", every_text(control_bytes(kMaxTextFieldBytes)), true,
       {}},
      {"every text at the limit, two-byte characters",
       every_text(two_byte_text(kMaxTextFieldBytes)), true, {}},
      {"one text a byte over the limit",
       [](CvRecord& cv) { cv.Profile = std::string(kMaxTextFieldBytes + 1, 'p'); }, false, {}},
      {"every text over the limit", every_text(std::string(kMaxTextFieldBytes + 1, 'x')), false,
       {}},
      {"not a number and infinities",
       [&](CvRecord& cv) {
         cv.xscale = nan;
         cv.Sxx = inf;
         cv.zoomscale = -inf;
         cv.Rotate = 90;
       },
       true,
       [](CvRecord& cv) {
         cv.xscale = CvRecord{}.xscale;
         cv.Sxx = CvRecord{}.Sxx;
         cv.zoomscale = CvRecord{}.zoomscale;
       }},
  };
  for (const Case& c : cases) {
    // A distinct CV is saved first, so that a refused save can be seen to leave that file byte for
    // byte, with the flag still set.
    CvRecord before = filled_record();
    before.P_Name = "the CV saved before";
    ASSERT_TRUE(store.Save(before, state)) << c.what;
    const std::string old_file = read_bytes(store.save_path(1));
    CvRecord cv = filled_record();
    c.change(cv);
    state.SaveChang = 1;
    EXPECT_EQ(store.Save(cv, state), c.accepted) << c.what;
    CvRecord back = sentinel_record();
    ASSERT_TRUE(store.Load(back, state, loader)) << c.what;
    if (!c.accepted) {
      EXPECT_TRUE(read_bytes(store.save_path(1)) == old_file) << c.what;
      EXPECT_EQ(state.SaveChang, 1) << c.what;
      continue;
    }
    CvRecord expected = cv;
    if (c.expected_change) c.expected_change(expected);
    EXPECT_EQ(fields_of(back), fields_of(expected)) << c.what;
    // Ties the limits together: even with every text full and every byte written as four
    // characters, the file must stay within what Load is willing to read.
    EXPECT_LE(read_bytes(store.save_path(1)).size(), kSaveFileMaxBytes) << c.what;
  }
}

// A hand-written text longer than any the editor makes is not read: a record that Load gives
// can always be saved again.
TEST_F(SlotFiles, LoadNeverGivesARecordThatSaveRefuses) {
  write_bytes(store.save_path(1), "[personalty]\nP_Name=\"" + std::string(kMaxTextFieldBytes + 1, 'n') +
                                      "\"\nP_Email=\"" + std::string(kMaxTextFieldBytes, 'e') +
                                      "\"\n");
  CvRecord cv;
  ASSERT_EQ(store.Open(cv, state, loader).status, OpenResult::Status::Opened);
  // The text that is one byte too long is dropped as a whole, not cut, and Open started from a
  // blank record. The text exactly at the limit is kept.
  EXPECT_EQ(cv.P_Name, "");
  EXPECT_EQ(cv.P_Email.size(), kMaxTextFieldBytes);
  EXPECT_TRUE(store.Save(cv, state));
}

// ---- copy and delete ----

// Slots 1 and 2 with distinct files; slot 1 has no photo, slot 2 has one.
void two_slots(SlotStore& store) {
  // Uses a state of its own, so the caller's open slot does not change. The folder ends up with
  // five files: two saves, two icons and one photo.
  AppState st;
  for (int slot : {1, 2}) {
    st.CVchoise = slot;
    CvRecord cv;
    cv.P_Name = "slot " + std::to_string(slot);
    ASSERT_TRUE(store.Save(cv, st));
    write_bytes(store.icon_path(slot), "icon of " + std::to_string(slot));
  }
  write_bytes(store.photo_path(2), "photo of 2");
}

std::map<std::string, std::string> slot_files_of(const std::string& folder, int slot) {
  std::map<std::string, std::string> out;
  for (const char* suffix : {"save.sav", "Profilpicture.png", "icon.png"}) {
    const std::string name = "CV" + std::to_string(slot) + suffix;
    // Keyed by the part after the slot number, so the maps of two different slots can be compared
    // directly. A missing file has no entry, which makes an extra photo show up as a difference.
    if (fs::exists(folder + "/" + name)) out[suffix] = read_bytes(folder + "/" + name);
  }
  return out;
}

TEST_F(SlotFiles, ACopyLeavesTheTargetWithExactlyTheSourcesFiles) {
  two_slots(store);
  ASSERT_TRUE(store.copy_slot_files(1, 2));
  EXPECT_EQ(slot_files_of(folder.path(), 2), slot_files_of(folder.path(), 1));
  EXPECT_FALSE(fs::exists(store.photo_path(2)));  // slot 2's old photo went with its CV
  EXPECT_TRUE(temporary_files(folder.path()).empty());
  // A save and an icon for each of the two slots.
  EXPECT_EQ(snapshot(folder.path()).size(), 4u);  // no staged files, no journal
}

// A copy interrupted anywhere leaves the target as it was, or (once the change is written down)
// whole after the next start; a failed step leaves nothing of the attempt behind.
TEST_F(SlotFiles, AnInterruptedCopyOrDeleteLeavesTheOldOrTheNewSlot) {
  struct Op {
    const char* what;
    std::function<bool(SlotStore&)> run;
    int slot;  // the slot it changes
  };
  const Op ops[] = {
      {"copy 1 onto 2", [](SlotStore& s) { return s.copy_slot_files(1, 2); }, 2},
      {"delete 2", [](SlotStore& s) { return s.remove_slot_files(2); }, 2},
  };
  for (const Op& op : ops) {
    // The steps the change takes when nothing goes wrong.
    std::vector<std::pair<WriteStep, std::string>> steps;
    std::map<std::string, std::string> old_files, new_files;
    {
      TempFolder clean;
      DiskFileSystem recording([&](WriteStep s, const std::string& t) {
        steps.push_back({s, t});
        return FaultAction::Proceed;
      });
      SlotStore s(clean.path(), recording);
      two_slots(s);
      // Preparing the slots went through the same recording disk. Its steps are dropped, so that
      // position 0 is the first step of the copy or delete itself.
      steps.clear();
      old_files = slot_files_of(clean.path(), op.slot);
      ASSERT_TRUE(op.run(s));
      new_files = slot_files_of(clean.path(), op.slot);
    }
    ASSERT_GT(steps.size(), 5u);
    for (size_t i = 0; i < steps.size(); ++i) {
      for (FaultAction action : {FaultAction::Fail, FaultAction::Crash}) {
        if (steps[i].first == WriteStep::SyncFolder) continue;  // failing there fails nothing
        const std::string what = std::string(op.what) + ", step " + std::to_string(i) +
                                 (action == FaultAction::Crash ? " crash" : " fail");
        TempFolder dir;
        {
          // The slots are prepared on a separate disk, so that the counter of the faulty one
          // starts with the operation, just as the recorded list does.
          DiskFileSystem plain;
          SlotStore s(dir.path(), plain);
          two_slots(s);
        }
        size_t seen = 0;
        DiskFileSystem faulty([&](WriteStep, const std::string&) {
          // Counts the steps and strikes at position i alone. Going by position rather than by
          // kind of step reaches each of the several writes, renames and removes in one operation.
          return seen++ == i ? action : FaultAction::Proceed;
        });
        SlotStore s(dir.path(), faulty);
        bool ok = op.run(s);
        auto now = slot_files_of(dir.path(), op.slot);
        if (!ok && action == FaultAction::Fail && now == old_files) {
          // Failed before the change was written down: nothing of it is left.
          EXPECT_TRUE(temporary_files(dir.path()).empty()) << what;
          // The five files that two_slots made: no journal and no staged copy remains.
          EXPECT_EQ(snapshot(dir.path()).size(), 5u) << what;
        }
        // The next start.
        DiskFileSystem plain;
        SlotStore next(dir.path(), plain);
        next.finish_interrupted_change();
        remove_stale_temporary_files(dir.path());
        now = slot_files_of(dir.path(), op.slot);
        // Compares the slot's files as a set, so a mixture is caught as well, such as slot 1's
        // save beside the old photo of slot 2.
        EXPECT_TRUE(now == old_files || now == new_files) << what;
        EXPECT_EQ(slot_files_of(dir.path(), 1).size(), 2u) << what;  // the source untouched
        EXPECT_TRUE(temporary_files(dir.path()).empty()) << what;
        EXPECT_FALSE(fs::exists(dir.path() + "/" + std::string(kChangeJournalFile))) << what;
      }
    }
  }
}

TEST_F(SlotFiles, AJournalNamingAnyOtherFileIsNotActedOn) {
  two_slots(store);
  const std::string journals[] = {
      "resumaro-slot-change 1\nremove ../CV1save.sav\n",
      "resumaro-slot-change 1\nremove CV2save.sav\nremove /etc/passwd\n",
      "resumaro-slot-change 1\nremove slot_templates.map\n",
      "resumaro-slot-change 2\nremove CV2save.sav\n",
      "resumaro-slot-change 1\nremove CV2save.sav",  // cut short
  };
  // Taken before any journal is written. Equality afterwards therefore also means that the
  // rejected journal itself was removed.
  const auto before = snapshot(folder.path());
  for (const std::string& journal : journals) {
    // The second journal has a valid line before the bad one. Since CV2save.sav must survive, the
    // journal has to be checked as a whole before its first line is carried out.
    write_bytes(folder.path() + "/" + std::string(kChangeJournalFile), journal);
    store.finish_interrupted_change();
    EXPECT_EQ(snapshot(folder.path()), before) << journal;
  }
}

TEST_F(SlotFiles, ADeleteIsSyncedToTheFolderAfterEveryRemove) {
  two_slots(store);
  std::vector<std::pair<WriteStep, std::string>> steps;
  DiskFileSystem recording([&](WriteStep s, const std::string& t) {
    steps.push_back({s, t});
    return FaultAction::Proceed;
  });
  SlotStore s(folder.path(), recording);
  ASSERT_TRUE(s.remove_slot_files(2));
  for (const std::string& file : {store.save_path(2), store.photo_path(2), store.icon_path(2)}) {
    auto removed = std::find(steps.begin(), steps.end(), std::pair{WriteStep::Remove, file});
    ASSERT_NE(removed, steps.end()) << file;
    // The search starts at the removal, so a folder sync that came before it does not count.
    // Without a later sync, a power loss could bring the removed file back.
    EXPECT_NE(std::find(removed, steps.end(), std::pair{WriteStep::SyncFolder, file}), steps.end())
        << file;
  }
  EXPECT_FALSE(fs::exists(store.save_path(2)));
}

}  // namespace
}  // namespace resumaro
