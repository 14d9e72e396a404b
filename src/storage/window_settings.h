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
#include <utility>

#include "platform/file_system.h"
#include "platform/window_memory.h"

namespace resumaro {

inline constexpr char kSettingsFile[] = "settings.ini";

// What the file in `storage_dir` says; nullopt when it is missing or holds no usable size (a
// hand-edited "width=-3" or "height=1e9" counts as none).
std::optional<WindowSettings> read_window_settings(FileSystem& files, const std::string& storage_dir);

// Writes the window's keys into the file, keeping the rest of it. False when it cannot be written.
bool write_window_settings(FileSystem& files, const std::string& storage_dir,
                           const WindowSettings& settings);

// The window's size kept in that file, for the host.
class WindowSettingsFile final : public WindowMemory {
 public:
  WindowSettingsFile(FileSystem& files, std::string storage_dir)
      : files_(files), storage_dir_(std::move(storage_dir)) {}
  std::optional<WindowSettings> read() override {
    return read_window_settings(files_, storage_dir_);
  }
  void write(const WindowSettings& settings) override {
    write_window_settings(files_, storage_dir_, settings);
  }

 private:
  FileSystem& files_;
  std::string storage_dir_;
};

}  // namespace resumaro
