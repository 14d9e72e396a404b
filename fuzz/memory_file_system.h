// Files held in memory, for the fuzz targets: every operation succeeds at once.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace resumaro {

// Paths are plain map keys, matched byte for byte with no notion of directories, and the targets
// plant and inspect contents through the same map.
class MemoryFileSystem final : public FileSystem {
 public:
  bool exists(const std::string& path) override { return files.count(path) != 0; }
  // Removing a path that isn't there also returns true.
  bool remove(const std::string& path) override {
    files.erase(path);
    return true;
  }
  // The limit is inclusive: with max_bytes 8, 8 bytes read Ok and 9 give TooLarge with no data.
  FileRead read_file(const std::string& path, size_t max_bytes) override {
    auto it = files.find(path);
    if (it == files.end()) return {FileRead::Status::Missing, {}};
    if (it->second.size() > max_bytes) return {FileRead::Status::TooLarge, {}};
    return {FileRead::Status::Ok, it->second};
  }
  bool write_atomic(const std::string& path, std::string_view data) override {
    files[path] = std::string(data);
    return true;
  }
  bool copy(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return false;
    // Inserting into a std::map leaves `it` valid; an existing target is overwritten.
    files[to] = it->second;
    return true;
  }
  bool rename(const std::string& from, const std::string& to) override {
    auto it = files.find(from);
    if (it == files.end()) return false;
    // Taken out before the erase invalidates `it`; storing afterwards keeps the file when both
    // paths are equal.
    std::string data = std::move(it->second);
    files.erase(it);
    files[to] = std::move(data);
    return true;
  }
  // Indexing a missing path creates an empty file, which exists() then reports.
  std::map<std::string, std::string> files;
};

}  // namespace resumaro
