// The slot template map: its five operations, its protected file, and damaged or missing files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "document/slot_files.h"
#include "document/template_map.h"
#include "file_helpers.h"
#include "storage/protected_map.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

using testing::read_bytes;
using testing::write_bytes;

// Temporary folders of these tests are named after them.
struct TempFolder : testing::TempFolder {
  TempFolder() : testing::TempFolder("resumaro-map") {}
};

// The map as its file holds it; nullopt when the file is missing or damaged.
std::optional<ProtectedMap> stored(const TemplateMap& map) {
  // A missing file and one that decode_protected_map rejects both end as nullopt, so a comparison
  // with map_of(...) fails for either.
  if (!fs::exists(map.path())) return std::nullopt;
  return decode_protected_map(read_bytes(map.path()));
}

// Expected file content for slots 1 to 4, in that order: map_of(1, 6, 1, 1) has template 6 in slot
// 2. Tests compare whole maps, so a key or value too many in the file shows up as well as a wrong
// one.
ProtectedMap map_of(int a, int b, int c, int d) {
  return {{"CV1_Tamplate", std::to_string(a)},
          {"CV2_Tamplate", std::to_string(b)},
          {"CV3_Tamplate", std::to_string(c)},
          {"CV4_Tamplate", std::to_string(d)}};
}

// map and slots work in the same temporary folder and through the same disk, which injects no
// faults. folder and disk must stay declared before them, because members are built in declaration
// order and these two are used to build the rest.
class TemplateMapTest : public ::testing::Test {
 protected:
  TempFolder folder;
  DiskFileSystem disk;
  TemplateMap map{folder.path(), disk};
  SlotStore slots{folder.path(), disk};
  AppState state;

  // An explicit save of the open slot: the map first, then the save file.
  void explicit_save() {
    // A failing ASSERT returns from this helper only: the calling test records the failure and
    // runs on. ASSERT also needs a function returning void.
    ASSERT_TRUE(map.write_open_slot(state));
    ASSERT_TRUE(slots.Save(CvRecord{}, state));
  }
};

TEST_F(TemplateMapTest, FirstLaunchCreatesEverySlotAtOneAndALaterLaunchKeepsIt) {
  // The fixture has already constructed map, so this shows that construction creates no file;
  // initialise does.
  ASSERT_FALSE(fs::exists(map.path()));
  map.initialise();
  EXPECT_EQ(map.path(), folder.path() + "/slot_templates.map");
  EXPECT_EQ(stored(map), map_of(1, 1, 1, 1));

  // write_open_slot takes both numbers from the state: CVchoise is the slot, counted from 1, and
  // CV_Tamplate the template to store for it.
  state.CVchoise = 2;
  state.CV_Tamplate = 6;
  ASSERT_TRUE(map.write_open_slot(state));

  // A second object on the same folder has nothing in memory from the first, so its 6 must come
  // from the file. It also shows that initialise loads an existing file instead of resetting it to
  // ones.
  TemplateMap next_launch(folder.path(), disk);
  next_launch.initialise();
  EXPECT_EQ(next_launch.template_of(2), 6);
  EXPECT_EQ(next_launch.template_of(1), 1);
  EXPECT_EQ(stored(next_launch), map_of(1, 6, 1, 1));
}

// The photo import saves the CV without touching the map, so a template chosen but not explicitly
// saved is dropped on reopening. Slot 1 goes back to its stored 4, slot 3 to the 1 that initialise
// gave it.
TEST_F(TemplateMapTest, ACvSavedOnlyByThePhotoImportReopensWithTheSlotsPreviousTemplate) {
  map.initialise();
  // Slot 1 was once saved explicitly with template 4; slot 3 never was.
  state.CVchoise = 1;
  state.CV_Tamplate = 4;
  explicit_save();

  for (int slot : {1, 3}) {
    state.CVchoise = slot;
    CvRecord cv;
    New(cv, state);
    state.CV_Tamplate = 9;               // chosen on the carousel
    ASSERT_TRUE(slots.Save(cv, state));  // the photo import's save touches no map
    // 2 is neither the carousel's 9 nor an expected result, so the check below passes only if
    // read_on_open really sets the field.
    state.CV_Tamplate = 2;
    ASSERT_TRUE(map.read_on_open(slot, state));
    EXPECT_EQ(state.CV_Tamplate, slot == 1 ? 4 : 1) << "slot " << slot;
  }
}

TEST_F(TemplateMapTest, CopyingSlotOneOntoDeletedSlotTwoGivesItSlotOnesTemplate) {
  map.initialise();
  state.CVchoise = 1;
  state.CV_Tamplate = 5;
  explicit_save();
  state.CVchoise = 2;
  state.CV_Tamplate = 8;
  explicit_save();

  ASSERT_TRUE(slots.remove_slot_files(2));
  EXPECT_EQ(stored(map), map_of(5, 8, 1, 1));  // deleting leaves the key

  // Neither slot's key holds 3, so the 5 expected below proves that copy also puts the copied
  // template into the state.
  state.CV_Tamplate = 3;
  ASSERT_TRUE(slots.copy_slot_files(1, 2));
  // CV files and map entry are copied by separate calls. Without this one slot 2 would still have
  // the key 8 from before its deletion and would open with that template.
  ASSERT_TRUE(map.copy(1, 2, state));
  EXPECT_EQ(state.CV_Tamplate, 5);
  EXPECT_EQ(stored(map), map_of(5, 5, 1, 1));

  state.CV_Tamplate = 3;
  ASSERT_TRUE(map.read_on_open(2, state));
  EXPECT_EQ(state.CV_Tamplate, 5);
}

TEST_F(TemplateMapTest, SavingSlotFourChangesOnlyItsKey) {
  // The file is there before initialise runs, so it is loaded rather than created. Four different
  // values make a change to a wrong slot visible.
  write_bytes(map.path(), encode_protected_map(map_of(2, 3, 4, 5)));
  map.initialise();
  state.CVchoise = 4;
  state.CV_Tamplate = 10;
  ASSERT_TRUE(map.write_open_slot(state));
  EXPECT_EQ(stored(map), map_of(2, 3, 4, 10));
}

TEST_F(TemplateMapTest, ReadOnOpenReplacesTheMapInMemoryFromTheFile) {
  map.initialise();
  // Changes the file behind the map's back: memory still holds the ones from initialise.
  write_bytes(map.path(), encode_protected_map(map_of(7, 7, 7, 7)));
  ASSERT_TRUE(map.read_on_open(3, state));
  EXPECT_EQ(state.CV_Tamplate, 7);
  // Slot 1 was not the slot opened, so its 7 shows that the whole file was taken over, not just
  // the key of slot 3.
  EXPECT_EQ(map.template_of(1), 7);
}

TEST_F(TemplateMapTest, OperationsTwoToFourDoNothingWhileTheFileIsMissing) {
  struct Case {
    const char* what;
    std::function<bool(TemplateMap&, AppState&)> run;
  };
  const Case cases[] = {
      {"read on open", [](TemplateMap& m, AppState& s) { return m.read_on_open(2, s); }},
      {"write open slot", [](TemplateMap& m, AppState& s) { return m.write_open_slot(s); }},
      {"copy", [](TemplateMap& m, AppState& s) { return m.copy(1, 2, s); }},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    TemplateMap m(dir.path(), disk);
    // The order matters: the values are loaded into memory first and the file is removed
    // afterwards. With no file at initialise, the map would create one and the case would test
    // nothing.
    write_bytes(m.path(), encode_protected_map(map_of(3, 4, 5, 6)));
    m.initialise();
    fs::remove(m.path());
    AppState s;
    s.CVchoise = 2;
    s.CV_Tamplate = 9;
    // Had it worked from memory, read on open would have put 4 into the state and copy 3; the 9
    // has to stay. None of the three may bring the file back either.
    EXPECT_FALSE(c.run(m, s)) << c.what;
    EXPECT_EQ(s.CV_Tamplate, 9) << c.what;
    EXPECT_FALSE(fs::exists(m.path())) << c.what;
    // Losing the file does not lose the values already known: slot 2 still answers 4.
    EXPECT_EQ(m.template_of(2), 4) << c.what;
  }
}

TEST_F(TemplateMapTest, WritesRefuseValuesOutsideTheirRange) {
  map.initialise();
  const std::string before = read_bytes(map.path());
  // Each pair breaks one bound by one: slots run from 1 to 4 and templates from 1 to 10.
  const std::pair<int, int> bad[] = {{0, 3}, {5, 3}, {1, 0}, {1, 11}};  // slot, template
  for (auto [slot, templ] : bad) {
    state.CVchoise = slot;
    state.CV_Tamplate = templ;
    EXPECT_FALSE(map.write_open_slot(state)) << slot << " " << templ;
  }
  // copy checks its own slot arguments, here a source below the range and then a destination above
  // it.
  EXPECT_FALSE(map.copy(0, 2, state));
  EXPECT_FALSE(map.copy(1, 5, state));
  EXPECT_EQ(read_bytes(map.path()), before);
}

TEST_F(TemplateMapTest, DamagedMapFilesReadAsTemplateOneAndAreKeptBesideTheNewOne) {
  struct Expect {
    SlotTemplates templates;
    bool damaged;
  };
  // A damaged file can still give values: missing_key.map yields 2, 5, 1 and 9 although it counts
  // as damaged. The other damaged files fall back to 1 in all four slots. A surplus key is no
  // damage.
  const std::map<std::string, Expect> expectations = {
      {"good.map", {{3, 10, 1, 7}, false}},        {"extra_key.map", {{4, 6, 8, 10}, false}},
      {"missing_key.map", {{2, 5, 1, 9}, true}},   {"out_of_range.map", {{1, 1, 1, 1}, true}},
      {"empty.map", {{1, 1, 1, 1}, true}},         {"garbage.map", {{1, 1, 1, 1}, true}},
      {"truncated.map", {{1, 1, 1, 1}, true}},     {"hand_edited.map", {{1, 1, 1, 1}, true}},
      {"wrong_version.map", {{1, 1, 1, 1}, true}}, {"header_only.map", {{1, 1, 1, 1}, true}},
      {"duplicate_key.map", {{1, 1, 1, 1}, true}}, {"crlf.map", {{1, 1, 1, 1}, true}},
      {"plain_ini.map", {{1, 1, 1, 1}, true}},
  };
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(RESUMARO_TEST_DATA "/maps"))
    files.push_back(entry.path().string());
  // A data file added without an expectation, or removed, fails here instead of going untested. A
  // renamed one makes at() throw below.
  ASSERT_EQ(files.size(), expectations.size());

  for (const std::string& file : files) {
    const std::string name = fs::path(file).filename().string();
    const std::string bytes = read_bytes(file);
    const Expect& expect = expectations.at(name);

    TempFolder dir;
    TemplateMap m(dir.path(), disk);
    write_bytes(m.path(), bytes);
    // The bytes must be in place by now, since initialise would otherwise create a fresh map in
    // this folder.
    m.initialise();
    for (int slot = 1; slot <= 4; ++slot)
      EXPECT_EQ(m.template_of(slot), expect.templates[size_t(slot - 1)]) << name << slot;
    EXPECT_EQ(read_bytes(m.path()), bytes) << name << ": initialise must not rewrite it";

    AppState s;
    // Reading a damaged file counts as success with fallback values; it is a missing or unreadable
    // file that makes read_on_open return false.
    ASSERT_TRUE(m.read_on_open(4, s)) << name;
    EXPECT_EQ(s.CV_Tamplate, expect.templates[3]) << name;

    s.CVchoise = 1;
    s.CV_Tamplate = 2;
    ASSERT_TRUE(m.write_open_slot(s)) << name;
    // The write starts from the values as they were read and replaces slot 1 alone: good.map goes
    // from 3, 10, 1, 7 to 2, 10, 1, 7, and a fully damaged file becomes 2, 1, 1, 1.
    SlotTemplates now = expect.templates;
    now[0] = 2;
    EXPECT_EQ(stored(m), map_of(now[0], now[1], now[2], now[3])) << name;
    const std::string kept = m.path() + ".damaged";
    EXPECT_EQ(fs::exists(kept), expect.damaged) << name;
    if (expect.damaged) {
      EXPECT_EQ(read_bytes(kept), bytes) << name;
    }

    // The repaired map is no longer damaged: the next write keeps no second copy.
    fs::remove(kept);
    s.CV_Tamplate = 3;
    ASSERT_TRUE(m.write_open_slot(s)) << name;
    EXPECT_FALSE(fs::exists(kept)) << name;
  }
}

TEST_F(TemplateMapTest, AnOversizedMapFileIsDamaged) {
  std::string huge = encode_protected_map(map_of(2, 2, 2, 2));
  // Adding the limit itself to the map's own bytes puts the file over the limit however long the
  // encoded map is. Slot 1 then reads as 1 instead of the 2 that was encoded.
  huge.append(kProtectedMapMaxBytes, ' ');
  write_bytes(map.path(), huge);
  map.initialise();
  EXPECT_EQ(map.template_of(1), 1);
}

TEST_F(TemplateMapTest, ADamagedFileIsNotOverwrittenWhenItsCopyCannotBeKept) {
  const std::string damaged = "not a map at all";
  write_bytes(map.path(), damaged);
  // Only writing the kept copy fails; each step on the map file itself would succeed. The refusal
  // below must therefore come from the missing copy.
  DiskFileSystem failing_copy([](WriteStep step, const std::string& target) {
    return step == WriteStep::Write && target.ends_with(".damaged") ? FaultAction::Fail
                                                                    : FaultAction::Proceed;
  });
  TemplateMap m(folder.path(), failing_copy);
  m.initialise();
  state.CVchoise = 1;
  state.CV_Tamplate = 4;
  EXPECT_FALSE(m.write_open_slot(state));
  EXPECT_EQ(read_bytes(m.path()), damaged);

  // Same folder and same damaged file, now without faults: the copy is kept first and the save
  // goes through. The state still asks for template 4 in slot 1.
  TemplateMap healthy_disk(folder.path(), disk);
  healthy_disk.initialise();
  ASSERT_TRUE(healthy_disk.write_open_slot(state));
  EXPECT_EQ(read_bytes(m.path() + ".damaged"), damaged);
  EXPECT_EQ(stored(healthy_disk), map_of(4, 1, 1, 1));
}

TEST_F(TemplateMapTest, AnInterruptedMapWriteLeavesTheOldOrTheNewMap) {
  const std::string old_bytes = encode_protected_map(map_of(3, 3, 3, 3));
  const std::string new_bytes = encode_protected_map(map_of(3, 8, 3, 3));
  for (WriteStep step :
       {WriteStep::Open, WriteStep::Write, WriteStep::Sync, WriteStep::Close, WriteStep::Rename}) {
    // Five steps times two kinds of fault give ten runs, each in its own folder so that leftovers
    // of one cannot help or spoil the next.
    for (FaultAction action : {FaultAction::Fail, FaultAction::Crash}) {
      TempFolder dir;
      DiskFileSystem faulty([&](WriteStep s, const std::string&) {
        return s == step ? action : FaultAction::Proceed;
      });
      TemplateMap m(dir.path(), faulty);
      write_bytes(m.path(), old_bytes);
      m.initialise();
      AppState s;
      s.CVchoise = 2;
      s.CV_Tamplate = 8;
      EXPECT_FALSE(m.write_open_slot(s));
      // Even a fault at Write or Sync leaves the old bytes whole, which rules out writing into the
      // map file in place.
      EXPECT_EQ(read_bytes(m.path()), old_bytes) << int(step) << " " << int(action);

      // Stands for the next start, without faults. Whatever the interrupted write left in the
      // folder must not hinder reading the old 3 or saving the 8.
      TemplateMap after(dir.path(), disk);
      ASSERT_TRUE(after.read_on_open(2, s));
      EXPECT_EQ(s.CV_Tamplate, 3);
      s.CV_Tamplate = 8;
      ASSERT_TRUE(after.write_open_slot(s));
      EXPECT_EQ(read_bytes(m.path()), new_bytes);
    }
  }
}

// A read that fails is no sign of damage: the good file is never replaced because of it, and the
// next read takes its values.
TEST_F(TemplateMapTest, AFailedReadOfAGoodMapIsNotDamage) {
  struct Case {
    const char* what;
    std::vector<int> failing_reads;  // which reads of the file fail (0 is the first)
    std::function<void(TemplateMap&, AppState&)> run;
    SlotTemplates stored_after;
    int opened_template;  // CV_Tamplate after run, 0: not checked
  };
  const Case cases[] = {
      {"start-up read fails, then a save of slot 1",
       {0},
       [](TemplateMap& m, AppState& s) {
         // Read 0 fails here, so the save has to read again before it writes: read 1 gives 3, 7,
         // 5, 9 and slot 1 becomes 2. Saving on top of default ones would lose 7, 5 and 9.
         m.initialise();
         s.CVchoise = 1;
         s.CV_Tamplate = 2;
         EXPECT_TRUE(m.write_open_slot(s));
       },
       {2, 7, 5, 9},
       0},
      {"start-up read fails, then slot 3 opens",
       {0},
       [](TemplateMap& m, AppState& s) {
         m.initialise();
         EXPECT_TRUE(m.read_on_open(3, s));
       },
       {3, 7, 5, 9},
       5},
      {"every read fails: saves and copies write nothing",
       {0, 1, 2, 3, 4, 5},
       [](TemplateMap& m, AppState& s) {
         m.initialise();
         EXPECT_FALSE(m.read_on_open(2, s));
         s.CVchoise = 4;
         s.CV_Tamplate = 6;
         EXPECT_FALSE(m.write_open_slot(s));
         EXPECT_FALSE(m.copy(1, 4, s));
         // known() stays false as long as no read has succeeded, and without known values there is
         // nothing a save or copy could build on.
         EXPECT_FALSE(m.known());
       },
       {3, 7, 5, 9},
       0},
      {"the read on open fails: the values known stay, and the next save reads again",
       {1},
       [](TemplateMap& m, AppState& s) {
         m.initialise();
         EXPECT_FALSE(m.read_on_open(2, s));
         // Read 0 worked and read 1 failed, so the call reports failure but still hands out the
         // known 7. With a missing file the state is left alone instead.
         EXPECT_EQ(s.CV_Tamplate, 7);
         s.CVchoise = 2;
         s.CV_Tamplate = 4;
         EXPECT_TRUE(m.write_open_slot(s));
       },
       {3, 4, 5, 9},
       0},
  };
  for (const Case& c : cases) {
    TempFolder dir;
    int reads = 0;
    // The first argument, the write hook, is empty; the second is asked before each read and
    // returns true to make it fail. The counter runs across the whole case, not per operation.
    DiskFileSystem flaky({}, [&](const std::string&) {
      int n = reads++;
      return std::find(c.failing_reads.begin(), c.failing_reads.end(), n) != c.failing_reads.end();
    });
    TemplateMap m(dir.path(), flaky);
    write_bytes(m.path(), encode_protected_map(map_of(3, 7, 5, 9)));
    AppState s;
    c.run(m, s);
    const auto& t = c.stored_after;
    // stored() reads through read_bytes and not through flaky, so this check neither fails nor
    // uses up a read number.
    EXPECT_EQ(stored(m), map_of(t[0], t[1], t[2], t[3])) << c.what;
    EXPECT_FALSE(fs::exists(m.path() + ".damaged")) << c.what;
    if (c.opened_template) {
      EXPECT_EQ(s.CV_Tamplate, c.opened_template) << c.what;
    }
  }
}

TEST(ProtectedMapFile, HostileKeysAndValuesReadBack) {
  // Separators, quotes, backslashes, line breaks, control bytes and UTF-8 have to survive the text
  // format. The s suffix keeps the text behind the NUL, where a plain literal would end.
  ProtectedMap map = {{"", ""},
                      {"a=b", "\"quoted\" \\ back"},
                      {"line\nbreak", "tab\there\r\n"},
                      {"\x01\x7f", "nul \0 inside"s},
                      {"Zoë 日本", "🎉"}};
  EXPECT_EQ(decode_protected_map(encode_protected_map(map)), map);
  // An empty map is valid content at this level and must not come back as nullopt.
  EXPECT_EQ(decode_protected_map(encode_protected_map({})), ProtectedMap{});
}

TEST(ProtectedMapFile, EveryChangedByteIsRecognised) {
  const std::string bytes = encode_protected_map(map_of(3, 10, 1, 7));
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Three kinds of change: the lowest bit, the bit that switches an ASCII letter's case ('a'
    // 0x61 becomes 'A' 0x41), and the top bit, which takes an ASCII byte out of ASCII.
    for (int delta : {1, 0x20, 0x80}) {
      std::string changed = bytes;
      changed[i] = char(changed[i] ^ delta);
      std::optional<ProtectedMap> read = decode_protected_map(changed);
      // A change that still reads (a hex digit's letter case) must read the same map.
      if (read) {
        EXPECT_EQ(*read, map_of(3, 10, 1, 7)) << "byte " << i;
      }
    }
    // Covers each shorter length, from the empty text at i = 0 to one byte short of the whole.
    EXPECT_FALSE(decode_protected_map(bytes.substr(0, i))) << "cut at " << i;
  }
}

TEST(ProtectedMapFile, ChecksumIsTheStandardCrc32) {
  // The well-known check value of CRC-32 as zlib computes it, for the nine digits as text.
  EXPECT_EQ(crc32_of("123456789"), 0xCBF43926u);
  EXPECT_EQ(crc32_of(""), 0u);
}

}  // namespace
}  // namespace resumaro
