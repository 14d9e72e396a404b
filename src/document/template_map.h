// The slot template map: the template number (1-10) of each of the four CV slots, kept in one
// protected map file "slot_templates.map" in the storage folder (format: protected_map.h; keys
// "CV1_Tamplate" ... "CV4_Tamplate", values "1" ... "10").
//
// The five operations:
//  1. initialise()      once per launch, before any screen reads the map: load the file, or when
//                       there is none create the map with every slot at 1 and write it at once;
//  2. read_on_open()    opening a saved slot, before Load: reload the file and set CV_Tamplate to
//                       the slot's template;
//  3. write_open_slot() just before every explicit save and export: set slot CVchoise to
//                       CV_Tamplate and write the whole map;
//  4. copy()            a CV copied from slot s onto slot t: reload the file, set CV_Tamplate to
//                       s's template and t's to the same, write the map;
//  5. nothing else touches it (New, Save, the carousel and deleting a slot leave it alone).
// Operations 2-4 do nothing at all while the file is missing (it was removed while the app ran).
//
// A file that cannot be read as a map, or whose value for a slot is missing or not 1-10: those
// slots read as template 1 and the rest as stored. The next write keeps the damaged file beside
// the new one as "slot_templates.map.damaged" before replacing it; if that copy fails, the
// damaged file is not overwritten.
//
// A read that fails (an I/O error) says nothing about the file: the map in memory keeps its last
// known values but counts as unknown, nothing is written over the file while it is unknown, and
// every later operation reads the file again first.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "document/cv_record.h"
#include "platform/file_system.h"

namespace resumaro {

inline constexpr std::string_view kTemplateMapFile = "slot_templates.map";
inline constexpr std::string_view kDamagedSuffix = ".damaged";
inline constexpr int kTemplateCount = 10;

using SlotTemplates = std::array<int, 4>;  // index 0 is slot 1

// "CV<slot>_Tamplate".
std::string template_map_key(int slot);

// The map as stored in a file's bytes.
struct TemplateMapRead {
  SlotTemplates templates{1, 1, 1, 1};
  bool damaged = false;  // not a map, or a slot's value missing or not 1-10
};
TemplateMapRead parse_template_map(std::string_view bytes);
std::string encode_template_map(const SlotTemplates& templates);

class TemplateMap {
 public:
  TemplateMap(std::string folder, FileSystem& fs);

  const std::string& path() const { return path_; }
  // The template of a slot 1-4 in the map in memory.
  int template_of(int slot) const;

  // Operation 1.
  void initialise();
  // Operation 2. False (CV_Tamplate unchanged) without a file or for a slot outside 1-4; false
  // too when the file cannot be read, with CV_Tamplate set from the last values known.
  bool read_on_open(int slot, AppState& state);
  // Operation 3. False without a file, when CVchoise is not 1-4 or CV_Tamplate not 1-10, or
  // when the file cannot be read.
  bool write_open_slot(const AppState& state);
  // Operation 4. False without a file, for slots outside 1-4, or when the file cannot be read.
  bool copy(int from, int to, AppState& state);

  // Whether the map in memory is what the file holds (false after a failed read).
  bool known() const { return known_; }

 private:
  void load_file();
  bool write_file();

  FileSystem& fs_;
  std::string path_;
  SlotTemplates templates_{1, 1, 1, 1};
  bool damaged_ = false;  // the file last read was damaged: keep it before overwriting it
  bool known_ = false;    // the last read of the file succeeded (or the map was written)
};

}  // namespace resumaro
