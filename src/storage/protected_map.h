// Protected key-value map: a small map of text keys to text values kept in one file that is read
// back only through load_protected_map, which recognises a damaged or hand-edited file.
//
// File format, version 1 (all text, UTF-8):
//
//   resumaro-map 1 <crc> <size>\n
//   <body>
//
//  - <crc> is the CRC-32 (IEEE 802.3, as zlib computes it) of <body>, 8 lowercase hex digits;
//    <size> is the length of <body> in bytes, in decimal.
//  - <body> holds one line per entry, in key order: "<key>"="<value>"\n, key and value quoted and
//    escaped as INI text values are (see ini.h).
//  - A file is read only when all of this holds exactly: the version is known, the size and the
//    checksum match, every line is one entry, and no key stands twice. Anything else is damaged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace resumaro {

inline constexpr int kProtectedMapVersion = 1;
// A map file larger than this is damaged (ours take a few hundred bytes).
inline constexpr size_t kProtectedMapMaxBytes = 64 * 1024;

using ProtectedMap = std::map<std::string, std::string, std::less<>>;

std::string encode_protected_map(const ProtectedMap& map);
std::optional<ProtectedMap> decode_protected_map(std::string_view bytes);

enum class ProtectedMapStatus { Loaded, Missing, Damaged };
struct ProtectedMapLoad {
  ProtectedMapStatus status = ProtectedMapStatus::Missing;
  ProtectedMap map;  // empty unless Loaded
};

// Missing when no file of that name exists; Damaged when it exists but cannot be read as a map.
ProtectedMapLoad load_protected_map(FileSystem& fs, const std::string& path);
// Writes the whole map atomically (see FileSystem::write_atomic).
bool save_protected_map(FileSystem& fs, const std::string& path, const ProtectedMap& map);

// CRC-32 (IEEE 802.3) of `bytes`.
uint32_t crc32_of(std::string_view bytes);

}  // namespace resumaro
