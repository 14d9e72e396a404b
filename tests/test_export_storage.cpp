// The export's pieces on their own: the file-name rule, the counter file, and the desktop's
// shared storage (the XDG picture folder as xdg-user-dir finds it, the folder made on demand,
// the file handed to its opener as one argument).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "file_helpers.h"
#include "platform/desktop/desktop_shared_storage.h"
#include "platform/desktop/xdg_folders.h"
#include "platform/file_system.h"
#include "screens/preview/export_name.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

// The order of the steps shows in "../../x": both slashes first turn into underscores, giving
// ".._.._x", and then the leading dots go, leaving "_.._x". Control characters are dropped rather
// than replaced, so "tab\there\x7F" closes up to "tabhere".
TEST(ExportName, TypedTextBecomesAFileNameInsideTheFolder) {
  std::string long_ascii(150, 'x');
  std::string euro;
  for (int i = 0; i < 40; ++i) euro += "\xE2\x82\xAC";  // 3 bytes each: 120 bytes
  struct Case {
    std::string typed, name;
  } cases[] = {
      {"My CV", "My CV"},
      {"../../x", "_.._x"},
      {"a/b\\c", "a_b_c"},
      {"/", "_"},
      {"..", "CV7"},
      {".", "CV7"},
      {"...", "CV7"},
      {"", "CV7"},
      {"\n\t", "CV7"},
      {std::string("\0\0", 2), "CV7"},
      {".bashrc", "bashrc"},
      {"..a..", "a.."},
      {"tab\there\x7F", "tabhere"},
      {long_ascii, std::string(100, 'x')},
      {euro, euro.substr(0, 99)},  // byte 100 would split the 34th sign
      {"Zoë Łukasiewicz", "Zoë Łukasiewicz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The 7 shows up only where nothing of the typed text is left, as with "..." or "\n\t". A lone
    // "/" is not such a case, since it has already become "_".
    std::string name = export_file_name(c.typed, 7);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(name.find('/'), std::string::npos);
    // The limit counts bytes, not characters, so 40 euro signs (120 bytes) come back as 33 signs.
    EXPECT_LE(name.size(), kExportNameMaxBytes);
  }
}

TEST(ExportCounter, ReadsOneWhenMissingAndWritesTheNextAtOnce) {
  TempFolder tmp;
  DiskFileSystem files;
  std::string path = tmp.path() + "/CV_num.ini";
  // There is no file yet, so the first call hands out 1 and stores 2. The next calls must find the
  // number the call before them left on disk.
  EXPECT_EQ(take_export_number(files, path), 1);
  EXPECT_EQ(take_export_number(files, path), 2);
  EXPECT_EQ(take_export_number(files, path), 3);
  // A hand-edited file keeps its other lines; a value that is no count of exports reads as 1.
  struct Case {
    const char* text;
    int n;
  } cases[] = {{"; mine\n[CV]\nnum=41\nother=\"x\"\n", 41},
               {"[CV]\nnum=abc\n", 1},
               {"[CV]\nnum=-5\n", 1},
               {"[CV]\nnum=2.5\n", 1},
               {"[Other]\nnum=9\n", 1},
               {"garbage\x01\x02", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    write_bytes(path, c.text);
    EXPECT_EQ(take_export_number(files, path), c.n);
    // The second take shows that a bad value was replaced and not just read as 1: after "num=-5"
    // the first call returns 1 and stores 2, which this one returns.
    EXPECT_EQ(take_export_number(files, path), c.n + 1);
  }
  // Written afresh because the loop left its last row in the file. Comparing all the bytes proves
  // that the comment, the line order and the quoted neighbour survive the rewrite.
  write_bytes(path, "; mine\n[CV]\nnum=41\nother=\"x\"\n");
  take_export_number(files, path);
  EXPECT_EQ(read_bytes(path), "; mine\n[CV]\nnum=42\nother=\"x\"\n");
}

TEST(XdgFolders, ReadsThePictureFolderAsXdgUserDirDoes) {
  const std::string home = "/home/ann";
  struct Case {
    const char* text;
    // No value means that no line gave a usable folder. The last usable assignment wins, so a
    // later relative path leaves the earlier "/a" standing. A leading $HOME or ${HOME} is
    // expanded, while any other unescaped dollar sign rejects the line.
    std::optional<std::string> value;
  } cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/ann/Bilder"},
      {"# comment\n  XDG_PICTURES_DIR=\"${HOME}/Pics/\"\n", "/home/ann/Pics"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
      {"XDG_PICTURES_DIR=/srv/plain # note\n", "/srv/plain"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"\n", "/home/ann/My \"Pics\" $1"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/ann"},
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"/b\"\n", "/b"},
      {"XDG_PICTURES_DIR=\"/a\"\nXDG_PICTURES_DIR=\"relative\"\n", "/a"},
      {"XDG_PICTURES_DIR=\"Pictures\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEX/p\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$USER/p\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"\n", std::nullopt},
      {"XDG_PICTURES_DIR=\"/unterminated\n", std::nullopt},
      {"XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n", std::nullopt},
      {"XDG_PICTURES_DIRX=\"/x\"\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(user_dirs_value(c.text, "XDG_PICTURES_DIR", home), c.value);
  }
}

TEST(XdgFolders, UsesTheConfigFolderOnlyWhenAbsoluteAndFallsBackToHomePictures) {
  TempFolder tmp;
  std::string home = tmp.path() + "/home";
  fs::create_directories(home + "/.config");
  fs::create_directories(tmp.path() + "/cfg");
  // The two files name different folders, so each result below tells which of them was read.
  write_bytes(home + "/.config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Default\"\n");
  write_bytes(tmp.path() + "/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Other\"\n");
  EXPECT_EQ(xdg_pictures_dir({home, tmp.path() + "/cfg"}), home + "/Other");
  EXPECT_EQ(xdg_pictures_dir({home, ""}), home + "/Default");
  EXPECT_EQ(xdg_pictures_dir({home, "cfg"}), home + "/Default");  // relative: ignored
  // An absolute config folder without the file leads straight to Pictures; the file under .config,
  // which would give "Default", is not tried.
  EXPECT_EQ(xdg_pictures_dir({home, tmp.path() + "/none"}), home + "/Pictures");
  // Without a home folder the answer is empty, not "/Pictures" at the root.
  EXPECT_EQ(xdg_pictures_dir({"", ""}), "");
}

TEST(DesktopSharedStorage, MakesTheFolderInPicturesAndRefusesOneTakenByAFile) {
  TempFolder tmp;
  std::string home = tmp.path() + "/home";
  fs::create_directories(home);
  // The config folder does not exist and neither does Pictures, so the call below has to fall back
  // to the default and create both levels.
  DesktopSharedStorage storage({home, tmp.path() + "/no-config"});
  EXPECT_TRUE(storage.write_permission_granted());
  std::optional<PublicFolder> f = storage.public_folder("Resumaro");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->path, home + "/Pictures/Resumaro");
  EXPECT_EQ(f->shown, "Pictures/Resumaro");
  EXPECT_TRUE(fs::is_directory(f->path));
  EXPECT_TRUE(storage.public_folder("Resumaro"));  // already there
  // The name must be a single folder name; both of these would lead out of the picture folder.
  EXPECT_FALSE(storage.public_folder("../x"));
  EXPECT_FALSE(storage.public_folder(".."));

  // "Resumaro" taken by a regular file: no folder (and the file is left alone).
  std::string other = tmp.path() + "/other";
  // Pictures is made beforehand, so the file named "Resumaro" is the only obstacle.
  fs::create_directories(other + "/Pictures");
  write_bytes(other + "/Pictures/Resumaro", "not a folder");
  DesktopSharedStorage taken({other, ""});
  EXPECT_FALSE(taken.public_folder("Resumaro"));
  EXPECT_EQ(read_bytes(other + "/Pictures/Resumaro"), "not a folder");

  // A picture folder outside the home folder is shown as it is.
  fs::create_directories(home + "/.config");
  write_bytes(home + "/.config/user-dirs.dirs",
              "XDG_PICTURES_DIR=\"" + tmp.path() + "/shared pics\"\n");
  // The empty config folder makes this object read the file just written under home. The shared
  // folder lies beside home, not below it, so there is no home prefix to drop from the shown path.
  DesktopSharedStorage outside({home, ""});
  std::optional<PublicFolder> o = outside.public_folder("Resumaro");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->shown, tmp.path() + "/shared pics/Resumaro");
}

// The path reaches the opener as one argument, never through a shell.
TEST(DesktopSharedStorage, HandsTheFileToItsOpenerAsOneArgument) {
  TempFolder tmp;
  std::string path = tmp.path() + "/a b; touch pwned $(id) 'q'.png";
  // With touch as the opener, the argument it receives becomes visible as the name of a new file.
  DesktopSharedStorage storage({tmp.path(), ""}, {"touch"});
  ASSERT_TRUE(storage.share_image(path));
  // The opener may still be running when share_image returns, so the file gets up to 500 waits of
  // 10 ms, about 5 seconds, to appear.
  for (int i = 0; i < 500 && !fs::exists(path); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(path));
  std::vector<std::string> made;
  for (const auto& e : fs::directory_iterator(tmp.path())) made.push_back(e.path().filename());
  // The whole listing is compared, because a path split at its first space would have left a file
  // named "a" here.
  EXPECT_EQ(made, std::vector<std::string>{"a b; touch pwned $(id) 'q'.png"});
  // An opener that cannot be started has to be reported to the caller as a failure.
  DesktopSharedStorage missing({tmp.path(), ""}, {"/nonexistent/opener"});
  EXPECT_FALSE(missing.share_image(path));
}

}  // namespace
}  // namespace resumaro::testing
