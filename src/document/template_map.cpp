/*
 * Keeps an in-memory copy of the slots' template numbers in step with one file. Bytes read from
 * the FileSystem pass through decode_protected_map and parse_template_map into templates_, and go
 * back through encode_template_map and write_atomic. Two flags steer this: known_ false blocks
 * writing, and damaged_ makes the next write copy the old file first. Opening and copying a slot
 * reload the file before using a value; write_open_slot reloads only while known_ is false.
 */
#include "document/template_map.h"

#include <charconv>

#include "document/slot_files.h"
#include "storage/protected_map.h"

namespace resumaro {

namespace {

bool is_template(int t) { return t >= 1 && t <= kTemplateCount; }

}  // namespace

std::string template_map_key(int slot) { return "CV" + std::to_string(slot) + "_Tamplate"; }

TemplateMapRead parse_template_map(std::string_view bytes) {
  TemplateMapRead result;
  std::optional<ProtectedMap> map = decode_protected_map(bytes);
  if (!map) {
    result.damaged = true;
    return result;
  }
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    auto entry = map->find(template_map_key(slot));
    int value = 0;
    if (entry != map->end()) {
      const std::string& text = entry->second;
      // from_chars stops at the first character that is not part of a number, so "7x" would yield
      // 7 without the end check. Empty text or a number too large for int is an error; value is
      // then 0, which is_template refuses, and the slot keeps its default of 1.
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || end != text.data() + text.size()) value = 0;
    }
    if (is_template(value)) {
      result.templates[size_t(slot - 1)] = value;
    } else {
      result.damaged = true;
    }
  }
  return result;
}

std::string encode_template_map(const SlotTemplates& templates) {
  ProtectedMap map;
  for (int slot = 1; slot <= kSlotCount; ++slot)
    map[template_map_key(slot)] = std::to_string(templates[size_t(slot - 1)]);
  return encode_protected_map(map);
}

TemplateMap::TemplateMap(std::string folder, FileSystem& fs)
    : fs_(fs), path_(join_path(folder, kTemplateMapFile)) {}

int TemplateMap::template_of(int slot) const {
  return is_slot(slot) ? templates_[size_t(slot - 1)] : 1;
}

void TemplateMap::load_file() {
  FileRead file = fs_.read_file(path_, kProtectedMapMaxBytes);
  TemplateMapRead read;
  switch (file.status) {
    case FileRead::Status::Ok:
      read = parse_template_map(file.data);
      break;
    case FileRead::Status::TooLarge:  // not ours
      read.damaged = true;
      break;
    case FileRead::Status::Missing:  // gone between the test and the read
    case FileRead::Status::Failed:
      known_ = false;  // keep the values in memory, and write nothing over the file
      return;
  }
  templates_ = read.templates;
  damaged_ = read.damaged;
  known_ = true;
}

bool TemplateMap::write_file() {
  if (!known_) return false;
  if (damaged_ && fs_.exists(path_) && !fs_.copy(path_, path_ + std::string(kDamagedSuffix)))
    return false;
  if (!fs_.write_atomic(path_, encode_template_map(templates_))) return false;
  // Cleared only after the new map was accepted, so after a failed write the next attempt copies
  // the damaged file again.
  damaged_ = false;
  return true;
}

void TemplateMap::initialise() {
  if (fs_.exists(path_)) {
    load_file();
    return;
  }
  templates_ = {1, 1, 1, 1};
  damaged_ = false;
  known_ = true;
  // The result is not needed: if no file comes of this, the later operations find none and return
  // false.
  write_file();
}

bool TemplateMap::read_on_open(int slot, AppState& state) {
  if (!is_slot(slot) || !fs_.exists(path_)) return false;
  load_file();
  state.CV_Tamplate = templates_[size_t(slot - 1)];
  return known_;
}

bool TemplateMap::write_open_slot(const AppState& state) {
  if (!is_slot(state.CVchoise) || !is_template(state.CV_Tamplate) || !fs_.exists(path_))
    return false;
  if (!known_) load_file();  // the other slots' values must be the file's
  if (!known_) return false;
  templates_[size_t(state.CVchoise - 1)] = state.CV_Tamplate;
  return write_file();
}

bool TemplateMap::copy(int from, int to, AppState& state) {
  if (!is_slot(from) || !is_slot(to) || !fs_.exists(path_)) return false;
  load_file();
  if (!known_) return false;
  state.CV_Tamplate = templates_[size_t(from - 1)];
  templates_[size_t(to - 1)] = state.CV_Tamplate;
  return write_file();
}

}  // namespace resumaro
