// Where the font files the app draws with are found. The build folder's asset folder holds
// copies of them under fonts/ (the tests draw with exactly those); an installed app has none and
// uses the system's installed fonts, asked for by family and style (platform/system_fonts.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/asset_table.h"

namespace resumaro {

struct FontFile {
  std::string path;
  int index = 0;  // face inside a collection file (.ttc)
};

// The file name an icon font goes by (as the font chain's names, text/font_chain.h, do).
const char* icon_font_file(IconFont font);

// The font `file` (a file name of the font chain or an icon font; `index`: its face in a
// collection): `asset_dir`/fonts/`file` when the asset folder holds it, else the installed font
// of its family and style. nullopt, with `error` naming the family and style, when neither is
// there. Answers are kept: each name is looked up once per process.
std::optional<FontFile> find_font_file(const std::string& asset_dir, std::string_view file,
                                       int index, std::string& error);

// The family and style a font file name stands for; false for a name of no font we use.
bool font_family_of(std::string_view file, std::string& family, std::string& style);

}  // namespace resumaro
