/*
 * Chooses between build folder and install tree by reading the marker beside the program, and
 * keeps the answer for the running program in a static.
 */
#include "platform/desktop/program_layout.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace resumaro {

namespace {

// The path made plain ("a/b/../c/." is "a/c"), without a trailing slash.
std::string normal(const std::filesystem::path& p) {
  std::filesystem::path n = p.lexically_normal();
  // A trailing slash shows as an empty filename: "a/c/" becomes "a/c", while the root "/" stays.
  if (!n.has_filename() && n.has_parent_path() && n != n.root_path()) n = n.parent_path();
  return n.string();
}

std::string running_program_dir() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return ".";
  return exe.parent_path().string();
}

}  // namespace

ProgramLayout layout_for(const std::string& program_dir) {
  namespace fs = std::filesystem;
  const fs::path dir(program_dir);
  ProgramLayout layout;
  std::ifstream marker(dir / kBuildTreeMarker);
  std::string to_root;
  // An absent or empty marker means installed. With ".." in "/w/out/tests", the root is "/w/out"
  // and the data folder "/w/out/assets".
  if (marker && std::getline(marker, to_root) && !to_root.empty()) {
    const fs::path root = dir / to_root;
    layout.build_tree = true;
    layout.data_dir = normal(root / "assets");
    layout.module_dir = normal(root);
    return layout;
  }
  layout.data_dir = normal(dir / RESUMARO_BIN_TO_DATA);
  layout.module_dir = normal(dir / RESUMARO_BIN_TO_MODULES);
  return layout;
}

const ProgramLayout& program_layout() {
  static const ProgramLayout layout = layout_for(running_program_dir());
  return layout;
}

}  // namespace resumaro
