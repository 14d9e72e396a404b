// Files written as one (the export's PNGs and PDF): killed at any step, the next start leaves
// all old or all new, and no file of the write behind; only files the write made are removed. A
// file removed with the change is there exactly when the old files are.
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

// A one-page export over a two-page one: the older second page goes with the change. Killed at any
// step, the next start leaves the old pair with the old second page, or the new pair without it.
TEST(WriteTogether, AFileRemovedWithTheChangeGoesExactlyWhenTheNewFilesArrive) {
  testing::TempFolder tmp{"resumaro-together"};
  const std::string dir = tmp.path() + "/pictures", storage = tmp.path() + "/storage";
  const std::string journal = storage + "/export.journal";
  const std::string png = dir + "/CV.png", pdf = dir + "/CV.pdf", stale = dir + "/CV-page2.png";
  bool completed = false;
  for (int kill_at = 0; !completed && kill_at < 100; ++kill_at) {
    SCOPED_TRACE("killed at step " + std::to_string(kill_at));
    fs::remove_all(dir);
    fs::remove_all(storage);
    fs::create_directories(dir);
    fs::create_directories(storage);
    write_bytes(png, "old png");
    write_bytes(pdf, "old pdf");
    write_bytes(stale, "old page 2");
    int steps = 0;
    bool dead = false;
    DiskFileSystem dying([&](WriteStep, const std::string&) {
      if (dead || steps++ == kill_at) dead = true;
      return dead ? FaultAction::Crash : FaultAction::Proceed;
    });
    bool ok =
        write_together(dying, {{stale, "", true}, {png, "new png"}, {pdf, "new pdf"}}, journal);
    completed = !dead;
    if (completed) {
      EXPECT_TRUE(ok);
    }
    DiskFileSystem disk;
    finish_written_together(disk, journal);
    const bool old_set = read_bytes(png) == "old png" && read_bytes(pdf) == "old pdf" &&
                         read_bytes(stale) == "old page 2";
    const bool new_set =
        read_bytes(png) == "new png" && read_bytes(pdf) == "new pdf" && !fs::exists(stale);
    EXPECT_TRUE(old_set || new_set) << read_bytes(png) << " / " << read_bytes(pdf) << " / "
                                    << (fs::exists(stale) ? read_bytes(stale) : "gone");
    if (completed) {
      EXPECT_TRUE(new_set);
    }
    std::vector<std::string> expected = {"CV.pdf", "CV.png"};
    if (old_set) expected.insert(expected.begin(), "CV-page2.png");
    EXPECT_EQ(names_in(dir), expected) << "a side file left";
    EXPECT_FALSE(fs::exists(journal));
  }
  EXPECT_TRUE(completed);
}

// A rename that fails midway puts a removed file back with the others; a file to remove that is
// not there is no failure.
TEST(WriteTogether, AFailedRenamePutsTheRemovedFileBack) {
  testing::TempFolder tmp{"resumaro-together"};
  const std::string dir = tmp.path(), journal = dir + "/export.journal";
  const std::string png = dir + "/CV.png", stale = dir + "/CV-page2.png";
  write_bytes(png, "old png");
  write_bytes(stale, "old page 2");
  fs::create_directories(dir + "/CV.pdf/inside");  // a folder with content: no rename over it
  DiskFileSystem disk;
  EXPECT_FALSE(write_together(disk, {{stale, "", true}, {png, "new png"}, {dir + "/CV.pdf", "pdf"}},
                              journal));
  EXPECT_EQ(read_bytes(png), "old png");
  EXPECT_EQ(read_bytes(stale), "old page 2");
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"CV-page2.png", "CV.pdf", "CV.png"}));
  fs::remove_all(dir + "/CV.pdf");
  fs::remove(stale);
  EXPECT_TRUE(write_together(disk, {{stale, "", true}, {png, "new png"}}, journal));
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"CV.png"}));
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
