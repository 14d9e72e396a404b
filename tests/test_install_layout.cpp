// How a program finds its files: the build folder's layout by its marker, an installed one
// relative to bin/; fonts from the build's copies or, installed, the system's by family and style.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app_driver.h"
#include "file_helpers.h"
#include "platform/desktop/program_layout.h"
#include "platform/sdl/font_files.h"
#include "platform/sdl/sdl_graphics.h"
#include "platform/system_fonts.h"
#include "text/font_chain.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

struct LayoutCase {
  const char* name;
  const char* program_dir;  // under the temporary folder
  const char* marker;       // nullptr: no marker file
  bool build_tree;
  const char* data_dir;  // expected, under the temporary folder
  const char* module_dir;
};

TEST(ProgramLayout, BuildFolderByItsMarkerElseTheInstallTreeAroundBin) {
  const LayoutCase cases[] = {
      {"build folder", "build", ".", true, "build/assets", "build"},
      {"build's sub-folder", "build/bench", "..", true, "build/assets", "build"},
      {"installed", "usr/bin", nullptr, false, "usr/share/resumaro", nullptr},
      {"empty marker", "usr/bin", "", false, "usr/share/resumaro", nullptr},
  };
  for (const LayoutCase& c : cases) {
    TempDir tmp;
    const fs::path root(tmp.path());
    fs::create_directories(root / c.program_dir);
    if (c.marker) std::ofstream(root / c.program_dir / kBuildTreeMarker) << c.marker << "\n";
    ProgramLayout layout = layout_for((root / c.program_dir).string());
    EXPECT_EQ(layout.build_tree, c.build_tree) << c.name;
    EXPECT_EQ(layout.data_dir, (root / c.data_dir).lexically_normal().string()) << c.name;
    if (c.module_dir) {
      EXPECT_EQ(layout.module_dir, (root / c.module_dir).lexically_normal().string()) << c.name;
    } else {
      // lib/resumaro or lib/<multiarch>/resumaro under the prefix, never the build folder.
      const std::string lib = (root / "usr/lib/").string();
      EXPECT_EQ(layout.module_dir.rfind(lib, 0), 0u) << c.name << ": " << layout.module_dir;
      EXPECT_EQ(fs::path(layout.module_dir).filename(), "resumaro") << c.name;
    }
  }
}

TEST(ProgramLayout, TheTestsRunFromTheBuildFolder) {
  EXPECT_TRUE(program_layout().build_tree);
  EXPECT_TRUE(fs::exists(default_asset_dir() + "/fonts/regular.ttf"));
}

// Every face the app draws with, as an installed app finds it (an asset folder without fonts/),
// is the very file the build copied for the tests: installed pages are the tests' pages.
TEST(FontFiles, InstalledLookupFindsTheFilesTheBuildCopied) {
  TempDir no_fonts;
  const std::string build_fonts = default_asset_dir() + "/fonts/";
  std::vector<std::pair<std::string, int>> files = {
      {icon_font_file(IconFont::MaterialIcons), 0},
      {icon_font_file(IconFont::MaterialDesignIcons), 0}};
  for (const ChainFace& face : kFontChain) {
    files.emplace_back(face.regular, face.index);
    if (face.bold) files.emplace_back(face.bold, face.index);
  }
  for (const auto& [file, index] : files) {
    std::string error;
    std::optional<FontFile> copy = find_font_file(default_asset_dir(), file, index, error);
    ASSERT_TRUE(copy) << file << ": " << error;
    EXPECT_EQ(copy->path, build_fonts + file);
    std::optional<FontFile> system = find_font_file(no_fonts.path(), file, index, error);
    ASSERT_TRUE(system) << file << ": " << error;
    EXPECT_NE(system->path.rfind(no_fonts.path(), 0), 0u) << file;
    EXPECT_EQ(system->index, index) << file;
    EXPECT_TRUE(read_bytes(system->path) == read_bytes(copy->path))
        << file << " found as " << system->path;
  }
}

TEST(FontFiles, MainFamilyIsDebiansOwnLatoWhenInstalled) {
  TempDir no_fonts;
  std::string error;
  std::optional<FontFile> bold = find_font_file(no_fonts.path(), "bold.ttf", 0, error);
  ASSERT_TRUE(bold) << error;
  EXPECT_EQ(bold->path, "/usr/share/fonts/truetype/lato/Lato-Bold.ttf");
}

TEST(FontFiles, AStandInOfAnotherFamilyOrStyleIsNoMatch) {
  struct Case {
    const char* family;
    const char* style;
    const char* file;  // expected file name; nullptr: no match
  } cases[] = {
      {"Noto Sans", "Bold", "NotoSans-Bold.ttf"},
      {"noto sans arabic", "regular", "NotoSansArabic-Regular.ttf"},  // names match in any case
      {"Resumaro No Such Family", "Regular", nullptr},
      {"Lato", "Ultra Expanded Oblique", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<SystemFont> found = find_system_font(c.family, c.style);
    if (c.file) {
      ASSERT_TRUE(found) << c.family;
      EXPECT_EQ(fs::path(found->path).filename(), c.file) << c.family;
    } else {
      EXPECT_FALSE(found) << c.family << " " << c.style << " answered by " << found->path;
    }
  }
}

TEST(FontFiles, ANameOfNoFontWeUseIsNotFoundAndSaysWhich) {
  TempDir no_fonts;
  std::string error;
  EXPECT_FALSE(find_font_file(no_fonts.path(), "Unknown-Regular.ttf", 0, error));
  EXPECT_NE(error.find("Unknown-Regular.ttf"), std::string::npos) << error;
}

}  // namespace
}  // namespace resumaro::testing
