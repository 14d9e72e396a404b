// The desktop window's size, remembered between runs in "settings.ini" of the private storage
// folder (never in a slot's file):
//
//   [window]
//   width=585
//   height=1040
//   maximized=0
//
// Other sections and keys of the file are kept as they are when the window's keys are written.
#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace resumaro {

inline constexpr char kSettingsFile[] = "settings.ini";

struct WindowSettings {
  int width = 0, height = 0;  // the window's size when last not maximised, in points
  bool maximized = false;
};

// What the file in `storage_dir` says; nullopt when it is missing or holds no usable size (a
// hand-edited "width=-3" or "height=1e9" counts as none).
std::optional<WindowSettings> read_window_settings(FileSystem& files, const std::string& storage_dir);

// Writes the window's keys into the file, keeping the rest of it. False when it cannot be written.
bool write_window_settings(FileSystem& files, const std::string& storage_dir,
                           const WindowSettings& settings);

}  // namespace resumaro
