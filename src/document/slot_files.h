// The files of the four CV slots in the app's private storage folder: per slot n the save file
// "CV<n>save.sav" (INI, see save_schema.h), the photo "CV<n>Profilpicture.png" and the thumbnail
// "CV<n>icon.png", and the photo's page copy "CV<n>Pagepicture.jpg" (page_copy.h), which goes
// wherever the photo goes. Every write replaces its file whole or leaves it as it was
// (FileSystem).
//
// In the app the FileSystem is a QueuedFileSystem: Save, Save_ProfilePicture and Save_Icon
// serialise the record (or copy the picture) at once, so the file gets the state of the moment
// of the call, and the writing happens in order on the writer thread. True then means "queued";
// a failure comes back later as the write's outcome (the app then shows it and sets SaveChang
// back to 1). Every read here sees the writes queued before it.
//
// Copying and deleting a slot change up to four files as one: the new files are first staged
// beside their targets ("<file>.incoming"), then the change is written down in the journal
// "slot_change.journal", then carried out, and the journal removed. A process that ends before
// the journal is written leaves the slot as it was; one that ends after it leaves a change that
// finish_interrupted_change() completes at the next start. So a slot always holds either its old
// files or the new ones, never a mix.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/cv_record.h"
#include "platform/file_system.h"
#include "platform/graphics.h"

namespace resumaro {

inline constexpr int kSlotCount = 4;
// A save file larger than this is not ours and is not read. Ours stay far below it, texts at
// their longest (kMaxTextFieldBytes) included: save_schema.cpp checks that at compile time.
inline constexpr size_t kSaveFileMaxBytes = size_t(4) << 20;
inline constexpr std::string_view kChangeJournalFile = "slot_change.journal";
inline constexpr std::string_view kStagedSuffix = ".incoming";
inline constexpr std::string_view kSaveDamagedSuffix = ".damaged";
inline constexpr int kThumbnailWidth = 720;
inline constexpr int kThumbnailHeight = 1010;

// Decodes the photo file at `path` (the graphics service's job); null when it cannot. Load calls
// it after every other key is read, so it may read the record's crop state.
using PhotoLoader = std::function<ImagePtr(const std::string& path)>;

constexpr bool is_slot(int slot) { return slot >= 1 && slot <= kSlotCount; }

// How a change of slot files carried out in order with the queued writes ended
// (FileSystem::run_in_order): written where the writing happens, read on the frame loop once
// ready(). On a FileSystem that writes at once it is ready when the call returns.
struct SlotChangeOutcome {
  bool ready() const { return done.load(std::memory_order_acquire); }
  bool ok = false;
  // A save file set aside: the name it was moved to (in the same folder); empty when it could
  // not be moved.
  std::string kept_as;
  std::atomic<bool> done{false};
};
using SlotChange = std::shared_ptr<const SlotChangeOutcome>;

// What opening a saved slot found.
struct OpenResult {
  enum class Status {
    Opened,      // the record holds the saved CV
    NoFile,      // no save file: the record is a new CV
    Unreadable,  // the save file could not be read at all: the record is a new CV
  };
  Status status = Status::NoFile;
  // Unreadable: the moving aside of the save file.
  SlotChange set_aside;
};

class SlotStore {
 public:
  SlotStore(std::string folder, FileSystem& fs) : folder_(std::move(folder)), fs_(fs) {}

  std::string save_path(int slot) const;
  std::string photo_path(int slot) const;
  std::string icon_path(int slot) const;
  std::string page_copy_path(int slot) const;

  // The operations below work on the open slot `CVchoise` and do nothing (returning false)
  // while it is not 1-4. They return false when the file could not be written or read.

  // Writes the whole record (but the photo image) to the save file, then sets SaveChang to 0.
  // A failed write keeps the old file and leaves SaveChang as it was. A record that could not be
  // read back whole is refused the same way: a text longer than kMaxTextFieldBytes. A number that
  // is not finite is written as its field's blank value.
  // A record whose photo the user deleted (photo_removal_pending, no photo) has the slot photo
  // file (and its page copy) removed as well, once the save file that records no photo is on the
  // disk (this waits for the queued writes); while that save has not landed the file stays, for
  // the next save.
  bool Save(const CvRecord& cv, AppState& state);

  // Fills the record from the save file. No file (or one that cannot be read): nothing changes,
  // false. Each key that is missing or cannot be read leaves its field as it is; values the
  // editor never produces are kept as read, texts longer than kMaxTextFieldBytes are not read.
  // Then `sprite` -1 means no photo; any other value loads the photo file through `load_photo`
  // (no photo when the file is missing or does not decode); with `sprite` missing or unreadable
  // the photo stays as it is. CV_Tamplate, CVchoise and SaveChang are not touched.
  bool Load(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo);

  // Opens the open slot's saved CV as the home screen does: the record is first reset to a new
  // CV (so nothing of the CV open before survives, whatever the file lacks), then filled by Load.
  // A save file that exists but cannot be read at all (too large, a failed read) is moved aside
  // to "<save file>.damaged" (or ".damaged2" ... when that name is taken) before anything can
  // overwrite it: in order with the queued writes (a later save of the slot comes after it), its
  // outcome in `set_aside`. CV_Tamplate, CVchoise and SaveChang are not touched.
  OpenResult Open(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo);
  // Open without writing anything: an unreadable save file is left where it is (for readers
  // that may run beside the app, which owns the folder).
  OpenResult::Status Read(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo);

  // Rewrites only the keys of section "ProfilePicture" in the existing save file; every other
  // byte stays. Without a save file, one holding that section alone is created. A save file that
  // exists but cannot be read is left alone. SaveChang is not touched.
  bool Save_ProfilePicture(const CvRecord& cv, const AppState& state);

  // Writes `frame`, the capture of the top 720 x 1010 of the last drawn frame, unchanged as the
  // thumbnail PNG. A larger capture is cut to its top-left 720 x 1010; a smaller one is refused.
  bool Save_Icon(const AppState& state, const Bitmap& frame);

  // Whether a save of the slot's save file was handed to a background writer and its outcome is
  // not known yet: a decision that rests on the save having worked (leaving without asking) waits.
  bool save_in_flight(int slot) const;

  // `P_Name` of section "personalty" of the slot's save file, for the home screen's label;
  // nullopt when there is no file or no readable key.
  std::optional<std::string> read_name(int slot) const;

  bool has_save(int slot) const;
  bool has_icon(int slot) const;

  // The home screen's copy and delete, each all or nothing (see the top of this file). A copy
  // leaves slot `to` with exactly slot `from`'s files: each one `from` has replaces `to`'s, each
  // one it lacks is removed from `to`. A delete removes the slot's four files. False when the
  // change could not be made; the slot then holds its old files (or, when the failure came after
  // the journal was written, the change is completed at the next start).
  bool copy_slot_files(int from, int to);
  bool remove_slot_files(int slot);
  // A whole CV written into `slot` as one such change (an import over a CV): the save file of
  // `cv` and the photo file `photo_png` (empty: the slot's photo file removed) staged, then put
  // in place under the journal, the old photo's page copy removed. The thumbnail is left alone.
  // SaveChang is not touched.
  bool write_slot_cv(int slot, const CvRecord& cv, const std::string& photo_png);
  // The same, carried out in order with the queued writes, off the calling thread where the
  // FileSystem writes there (a copy made after a save of `from` copies what that save wrote).
  // The files they change wait for them meanwhile (see FileSystem::run_in_order).
  SlotChange copy_slot_files_in_order(int from, int to);
  SlotChange remove_slot_files_in_order(int slot);

  // At start-up, before anything reads the slots: completes a copy or deletion that an ended
  // process left written down in the journal, and removes staged files of one that it left
  // before the journal. A journal that cannot be read now is left for the next start.
  void finish_interrupted_change();

 private:
  struct Step {
    bool replace;        // true: the staged file replaces the target; false: remove it
    std::string target;  // file name, no folder
  };
  std::string slot_file(int slot, const char* suffix) const;
  // Save's last step for a deleted photo: `text` is what the save file must hold first.
  void remove_deleted_photo(int slot, const std::string& text);
  std::string in_folder(std::string_view name) const;
  // Writes the journal of `steps`, carries them out in order, removes the journal. Pending: the
  // journal was written and a step after the first failed; the next start completes the change.
  // A failing first step changed nothing: the journal goes and the change is NotMade.
  enum class Commit { NotMade, Pending, Done };
  Commit commit(const std::vector<Step>& steps);
  bool carry_out(const std::vector<Step>& steps);
  // The steps of a journal's text; nullopt unless every line is one of ours.
  static std::optional<std::vector<Step>> parse_journal(std::string_view text);
  void remove_staged_files();
  std::string free_damaged_name(const std::string& save_file_name) const;
  // The four file names of a slot (and their staged copies, and the journal): what a copy into
  // it or a delete of it may change.
  std::vector<std::string> change_paths(int slot) const;
  // Runs `change` on a store of this folder over the FileSystem that writes, in order.
  SlotChange in_order(std::vector<std::string> changes,
                      std::function<void(SlotStore& store, SlotChangeOutcome& out)> change);
  // Load's work on the text of a save file.
  void apply_save_text(const std::string& text, CvRecord& cv, int slot,
                       const PhotoLoader& load_photo);

  std::string folder_;
  FileSystem& fs_;
};

}  // namespace resumaro
