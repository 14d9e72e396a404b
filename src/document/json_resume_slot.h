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
  bool photo_left_out = false;  // the stored photo was too large to embed
  bool ok() const { return error.empty(); }
};

// The CV saved in `slot` (1-4) as a document, with the stored photo embedded.
SlotJsonExport export_slot_json(SlotStore& store, FileSystem& fs, int slot);

// Sets the crop state of a newly imported photo of `width` x `height` pixels (the photo
// editor's fit), for a document whose photo came without one.
using PhotoFit = std::function<void(CvRecord& cv, double width, double height)>;

struct SlotJsonImport {
  enum class Status { Imported, Refused, Occupied, WriteFailed };
  Status status = Status::Refused;
  std::string error;     // one line unless Imported
  std::string left_out;  // one line saying what did not fit (JsonResumeRead::left_out)
  std::string name;      // the imported CV's name
  bool ok() const { return status == Status::Imported; }
};

// Reads `text` and writes it as slot `slot`'s CV: the photo (checked to decode as PNG or JPEG
// first) into the slot's photo file as a PNG, then the save file. Nothing is written when the
// document is refused, or (unless `replace`) when the slot already has a save file. A document
// without a photo removes the slot's old photo file. The slot template map is left alone.
SlotJsonImport import_slot_json(SlotStore& store, FileSystem& fs, int slot, std::string_view text,
                                bool replace, const PhotoFit& fit);

}  // namespace resumaro
