// A CV slot exported to a JSON Resume document, and a document imported into a slot, through the
// slot store: the one seam that the command-line tool and the app use.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "document/json_resume.h"
#include "document/slot_files.h"
#include "platform/file_system.h"

namespace resumaro {

struct SlotJsonExport {
  std::string error;  // one line; empty when exported
  std::string text;   // the document
  // The stored photo would take the document over kJsonResumeMaxBytes: a reduced copy is
  // embedded instead (a JPEG of `photo_quality`, or a PNG (quality 0) when it has transparency),
  // its crop state scaled with it; or, when not even the smallest copy fits, no photo.
  bool photo_reduced = false;
  int photo_width = 0, photo_height = 0, photo_quality = 0;
  bool photo_left_out = false;
  bool ok() const { return error.empty(); }
};

// The CV saved in `slot` (1-4) as a document, with the stored photo embedded (reduced when it is
// too large for the document).
SlotJsonExport export_slot_json(SlotStore& store, FileSystem& fs, int slot);

// Sets the crop state of a newly imported photo of `width` x `height` pixels (the photo
// editor's fit), for a document whose photo came without one.
using PhotoFit = std::function<void(CvRecord& cv, double width, double height)>;

// A document read and its photo checked, ready to be written into a slot.
struct PreparedJsonImport {
  std::string error;      // one line when the document is refused
  CvRecord cv;            // with a stand-in `sprite` when there is a photo
  std::string photo_png;  // the photo file to write; empty: no photo
  std::string left_out;   // one line saying what did not fit (JsonResumeRead::left_out)
  bool ok() const { return error.empty(); }
};

// Reads `text` and checks its photo (it must decode as the PNG or JPEG it claims to be; a JPEG
// becomes a PNG). Touches no file: pure work, safe off the frame loop.
PreparedJsonImport prepare_json_import(std::string_view text, const PhotoFit& fit);

struct SlotJsonImport {
  enum class Status { Imported, Refused, Occupied, WriteFailed };
  Status status = Status::Refused;
  std::string error;     // one line unless Imported
  std::string left_out;  // one line saying what did not fit
  std::string name;      // the imported CV's name
  bool ok() const { return status == Status::Imported; }
};

// Writes a prepared document as slot `slot`'s CV: the save file and the photo file as one change
// (SlotStore::write_slot_cv; a document without a photo removes the slot's old photo file).
// Nothing is written for a refused document, or (unless `replace`) when the slot already has a
// save file. The template map is left alone.
SlotJsonImport write_json_import(SlotStore& store, FileSystem& fs, int slot,
                                 PreparedJsonImport prepared, bool replace);

// Both steps at once.
SlotJsonImport import_slot_json(SlotStore& store, FileSystem& fs, int slot, std::string_view text,
                                bool replace, const PhotoFit& fit);

}  // namespace resumaro
