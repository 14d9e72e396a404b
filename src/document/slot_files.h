// The files of the four CV slots in the app's private storage folder: per slot n the save file
// "CV<n>save.sav" (INI, see save_schema.h), the photo "CV<n>Profilpicture.png" and the thumbnail
// "CV<n>icon.png". Every write replaces its file whole or leaves it as it was (FileSystem).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "document/cv_record.h"
#include "platform/file_system.h"
#include "platform/graphics.h"

namespace resumaro {

inline constexpr int kSlotCount = 4;
// A save file larger than this is not ours and is not read (ours take a few kilobytes).
inline constexpr size_t kSaveFileMaxBytes = size_t(4) << 20;
inline constexpr int kThumbnailWidth = 720;
inline constexpr int kThumbnailHeight = 1010;

// Decodes the photo file at `path` (the graphics service's job); null when it cannot.
using PhotoLoader = std::function<ImagePtr(const std::string& path)>;

constexpr bool is_slot(int slot) { return slot >= 1 && slot <= kSlotCount; }

class SlotStore {
 public:
  SlotStore(std::string folder, FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {}

  std::string save_path(int slot) const;
  std::string photo_path(int slot) const;
  std::string icon_path(int slot) const;

  // The operations below work on the open slot `CVchoise` and do nothing (returning false)
  // while it is not 1-4. They return false when the file could not be written or read.

  // Writes the whole record (but the photo image) to the save file, then sets SaveChang to 0.
  // A failed write keeps the old file and leaves SaveChang as it was.
  bool Save(const CvRecord& cv, AppState& state);

  // Fills the record from the save file. No file: nothing changes. Each key that is missing or
  // cannot be read leaves its field as it is; values the editor never produces are kept as read.
  // Then `sprite` -1 means no photo; any other value loads the photo file through `load_photo`
  // (no photo when the file is missing or does not decode); with `sprite` missing or unreadable
  // the photo stays as it is. CV_Tamplate, CVchoise and SaveChang are not touched.
  bool Load(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo);

  // Rewrites only the keys of section "ProfilePicture" in the existing save file; every other
  // byte stays. Without a save file, one holding that section alone is created. A save file that
  // exists but cannot be read is left alone. SaveChang is not touched.
  bool Save_ProfilePicture(const CvRecord& cv, const AppState& state);

  // Writes `frame`, the capture of the top 720 x 1010 of the last drawn frame, unchanged as the
  // thumbnail PNG. A larger capture is cut to its top-left 720 x 1010; a smaller one is refused.
  bool Save_Icon(const AppState& state, const Bitmap& frame);

  // `P_Name` of section "personalty" of the slot's save file, for the home screen's label;
  // nullopt when there is no file or no readable key.
  std::optional<std::string> read_name(int slot) const;

  bool has_save(int slot) const;
  bool has_icon(int slot) const;

  // The home screen's copy and delete: each of the three files that exists in slot `from` is
  // copied over slot `to`'s; each of slot `slot`'s files that exists is removed. False when one
  // of them failed.
  bool copy_slot_files(int from, int to);
  bool remove_slot_files(int slot);

 private:
  std::string slot_file(int slot, const char* suffix) const;

  std::string folder_;
  FileSystem& fs_;
};

}  // namespace resumaro
