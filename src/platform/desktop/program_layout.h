// Where a program finds its data (art, sounds, and in the build folder the copied fonts) and its
// modules (the PDF writer). In the build folder, which a marker file beside the build's programs
// tells, they lie where the build puts them. Anywhere else the program is installed: they lie in
// the install tree around it, at the paths from bin/ recorded when the build was configured, so
// an install under any prefix finds its own files and never the build folder's.
#pragma once

#include <string>

namespace resumaro {

// The marker's name; it holds the path from its folder to the build folder, e.g. "." or "..".
inline constexpr const char* kBuildTreeMarker = "resumaro-build-tree";

struct ProgramLayout {
  bool build_tree = false;
  std::string data_dir;    // holds images/ and sounds/ (and fonts/ in the build folder)
  std::string module_dir;  // holds the PDF writer
};

// The layout for a program in `program_dir`.
ProgramLayout layout_for(const std::string& program_dir);
// The layout of the running program (found once).
const ProgramLayout& program_layout();

}  // namespace resumaro
