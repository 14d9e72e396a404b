// Two files written as one (the export's PNG and PDF): killed at any step, the next start leaves
// both old or both new, and no file of the write behind; only files the write made are removed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "platform/write_together.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::write_bytes;

std::vector<std::string> names_in(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteTogether, KilledAtAnyStepTheNextStartLeavesBothOldOrBothNew) {
  testing::TempFolder tmp{"resumaro-together"};
  const std::string dir = tmp.path() + "/pictures", storage = tmp.path() + "/storage";
  const std::string journal = storage + "/export.journal";
  const std::string png = dir + "/CV.png", pdf = dir + "/CV.pdf";
  const std::vector<std::string> own = {"CV.pdf.old", "CV.pdf.tmp", "CV.png.old", "CV.png.tmp"};
  struct Case {
    const char* what;
    bool existed;  // older files of the name were there
  } cases[] = {{"over older files", true}, {"new files", false}};
  for (const Case& c : cases) {
    bool completed = false;
    for (int kill_at = 0; !completed && kill_at < 100; ++kill_at) {
      SCOPED_TRACE(std::string(c.what) + ", killed at step " + std::to_string(kill_at));
      fs::remove_all(dir);
      fs::remove_all(storage);
      fs::create_directories(dir);
      fs::create_directories(storage);
      for (const std::string& f : own) write_bytes(dir + "/" + f, "mine");
      if (c.existed) {
        write_bytes(png, "old png");
        write_bytes(pdf, "old pdf");
      }
      int steps = 0;
      bool dead = false;
      DiskFileSystem dying([&](WriteStep, const std::string&) {
        if (dead || steps++ == kill_at) dead = true;
        return dead ? FaultAction::Crash : FaultAction::Proceed;
      });
      bool ok = write_together(dying, {{png, "new png"}, {pdf, "new pdf"}}, journal);
      completed = !dead;
      if (completed) {
        EXPECT_TRUE(ok);  // (killed while clearing up, the files are in place all the same)
      }
      DiskFileSystem disk;  // the next start
      finish_written_together(disk, journal);
      const bool old_pair = c.existed ? read_bytes(png) == "old png" && read_bytes(pdf) == "old pdf"
                                      : !fs::exists(png) && !fs::exists(pdf);
      const bool new_pair = read_bytes(png) == "new png" && read_bytes(pdf) == "new pdf";
      EXPECT_TRUE(old_pair || new_pair) << read_bytes(png) << " / " << read_bytes(pdf);
      if (completed) {
        EXPECT_TRUE(new_pair);
      }
      std::vector<std::string> expected = own;
      if (c.existed || new_pair) expected.insert(expected.end(), {"CV.pdf", "CV.png"});
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(names_in(dir), expected) << "a side file left, or one of the person's gone";
      for (const std::string& f : own) EXPECT_EQ(read_bytes(dir + "/" + f), "mine");
      EXPECT_FALSE(fs::exists(journal));
    }
    EXPECT_TRUE(completed) << c.what;
  }
}

// A journal that names files not of our making is not acted on.
TEST(WriteTogether, AJournalNamingOtherFilesIsDroppedUnused) {
  testing::TempFolder tmp{"resumaro-together"};
  const std::string journal = tmp.path() + "/export.journal";
  write_bytes(tmp.path() + "/a.png", "keep");
  write_bytes(tmp.path() + "/b.png", "keep too");
  write_bytes(journal, "resumaro-write-together 1 renaming\n" + tmp.path() + "/a.png\t" +
                           tmp.path() + "/b.png\t\n");
  DiskFileSystem disk;
  finish_written_together(disk, journal);
  EXPECT_EQ(read_bytes(tmp.path() + "/a.png"), "keep");
  EXPECT_EQ(read_bytes(tmp.path() + "/b.png"), "keep too");
  EXPECT_FALSE(fs::exists(journal));
}

}  // namespace
}  // namespace resumaro
