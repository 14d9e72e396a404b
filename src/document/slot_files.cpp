#include "document/slot_files.h"

#include <memory>
#include <string_view>

#include "document/save_schema.h"
#include "imaging/png_writer.h"
#include "storage/ini.h"

namespace resumaro {

// Slot 2 with "icon.png" gives "CV2icon.png" inside folder_. The number is not range-checked here
// or in the three path methods below; the other methods test is_slot before they call them.
std::string SlotStore::slot_file(int slot, const char* suffix) const {
  return join_path(folder_, "CV" + std::to_string(slot) + suffix);
}

std::string SlotStore::save_path(int slot) const { return slot_file(slot, "save.sav"); }
std::string SlotStore::photo_path(int slot) const { return slot_file(slot, "Profilpicture.png"); }
std::string SlotStore::icon_path(int slot) const { return slot_file(slot, "icon.png"); }
std::string SlotStore::page_copy_path(int slot) const { return slot_file(slot, "Pagepicture.jpg"); }

bool SlotStore::has_save(int slot) const { return is_slot(slot) && fs_.exists(save_path(slot)); }
bool SlotStore::has_icon(int slot) const { return is_slot(slot) && fs_.exists(icon_path(slot)); }

bool SlotStore::Save(const CvRecord& cv, AppState& state) {
  // Every refusal comes before the write, so a refused record leaves both the old file and
  // SaveChang as they were.
  if (!is_slot(state.CVchoise) || !savable(cv)) return false;
  const std::string text = write_save_text(cv);
  // The same limit bounds the reads, so a text over 4194304 bytes would be stored but could not be
  // loaded again.
  if (text.size() > kSaveFileMaxBytes) return false;
  if (!fs_.write_atomic(save_path(state.CVchoise), text)) return false;
  state.SaveChang = 0;
  // A record that has a photo again, or one pending, keeps the slot's photo file. `cv` is const,
  // so the removal flag stays set here and a later save may come this way again.
  if (cv.photo_removal_pending && !cv.sprite && !cv.photo_pending)
    remove_deleted_photo(state.CVchoise, text);
  return true;
}

void SlotStore::remove_deleted_photo(int slot, const std::string& text) {
  const std::string photo = photo_path(slot);
  if (!fs_.exists(photo)) return;
  // The photo goes only after a save file that no longer records it: were it removed first and
  // the save then failed, the old save file would record a photo that is gone.
  fs_.wait_for_writes();
  if (fs_.read(save_path(slot), kSaveFileMaxBytes) != text) return;
  fs_.remove(photo);
  if (fs_.exists(page_copy_path(slot))) fs_.remove(page_copy_path(slot));
}

void SlotStore::apply_save_text(const std::string& text, CvRecord& cv, int slot,
                                const PhotoLoader& load_photo) {
  SaveTextRead read = read_save_text(text, cv);
  // Without a value for `sprite` the photo in the record is left alone.
  if (read.sprite) {
    // Cleared before the tests below, so a file without a photo, a missing photo file or an empty
    // loader all end with no photo.
    cv.sprite = nullptr;
    cv.photo_pending = 0;
    const std::string photo = photo_path(slot);
    if (*read.sprite != kNoPhoto && load_photo && fs_.exists(photo)) cv.sprite = load_photo(photo);
  }
}

bool SlotStore::Load(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo) {
  if (!is_slot(state.CVchoise)) return false;
  // No file and an unreadable file give the same false here; Open calls read_file because it must
  // tell them apart.
  std::optional<std::string> text = fs_.read(save_path(state.CVchoise), kSaveFileMaxBytes);
  if (!text) return false;
  apply_save_text(*text, cv, state.CVchoise, load_photo);
  return true;
}

namespace {
// More set-aside copies of one save file than anyone keeps: past it none is made.
constexpr int kMaxSetAsides = 100000;
}  // namespace

std::string SlotStore::free_damaged_name(const std::string& save_file_name) const {
  // Never an older one's name: a set-aside file is a person's CV that we could not read.
  std::string name = save_file_name + std::string(kSaveDamagedSuffix);
  for (int n = 2; fs_.exists(in_folder(name)); ++n) {
    if (n > kMaxSetAsides) return {};
    name = save_file_name + std::string(kSaveDamagedSuffix) + std::to_string(n);
  }
  return name;
}

OpenResult::Status SlotStore::Read(CvRecord& cv, const AppState& state,
                                   const PhotoLoader& load_photo) {
  reset_to_blank(cv);
  if (!is_slot(state.CVchoise)) return OpenResult::Status::NoFile;
  FileRead read = fs_.read_file(save_path(state.CVchoise), kSaveFileMaxBytes);
  switch (read.status) {
    case FileRead::Status::Ok:
      apply_save_text(read.data, cv, state.CVchoise, load_photo);
      return OpenResult::Status::Opened;
    case FileRead::Status::Missing:
      return OpenResult::Status::NoFile;
    case FileRead::Status::TooLarge:
    case FileRead::Status::Failed:
      break;
  }
  return OpenResult::Status::Unreadable;
}

OpenResult SlotStore::Open(CvRecord& cv, const AppState& state, const PhotoLoader& load_photo) {
  OpenResult::Status status = Read(cv, state, load_photo);
  if (status != OpenResult::Status::Unreadable) return {status, {}};
  // The next save of the new CV would replace the file: move it out of the way first (the
  // writes queued after this, that save among them, come after it).
  const std::string path = save_path(state.CVchoise);
  const std::string file_name = path.substr(path.rfind('/') + 1);
  SlotChange aside = in_order({path}, [path, file_name](SlotStore& store, SlotChangeOutcome& out) {
    out.kept_as = store.free_damaged_name(file_name);
    out.ok = !out.kept_as.empty() && store.fs_.rename(path, store.in_folder(out.kept_as));
    if (!out.ok) out.kept_as.clear();
  });
  return {OpenResult::Status::Unreadable, std::move(aside)};
}

bool SlotStore::Save_ProfilePicture(const CvRecord& cv, const AppState& state) {
  if (!is_slot(state.CVchoise)) return false;
  const std::string path = save_path(state.CVchoise);
  // Stays empty when there is no save file, so the write below then creates one with the photo
  // section alone.
  IniDocument file;
  if (fs_.exists(path)) {
    std::optional<std::string> text = fs_.read(path, kSaveFileMaxBytes);
    if (!text) return false;  // keep a file we cannot read rather than overwrite it
    file = IniDocument(std::move(*text));
  }
  write_photo_section(file, cv);
  if (file.str().size() > kSaveFileMaxBytes) return false;  // could not be read back
  return fs_.write_atomic(path, file.str());
}

bool SlotStore::Save_Icon(const AppState& state, const Bitmap& frame) {
  if (!is_slot(state.CVchoise)) return false;
  // The buffer must match the dimensions exactly, since the row copy below relies on them: 720 x
  // 1010 needs 2908800 bytes. The product is formed in size_t so that large dimensions do not
  // overflow int.
  if (frame.width < kThumbnailWidth || frame.height < kThumbnailHeight ||
      frame.rgba.size() != size_t(frame.width) * size_t(frame.height) * 4)
    return false;
  // The pixels are copied now (the capture is the caller's); the PNG is encoded where the file
  // system writes, which may be off the frame loop.
  auto top = std::make_shared<Bitmap>();
  if (frame.width == kThumbnailWidth && frame.height == kThumbnailHeight) {
    *top = frame;
  } else {
    top->width = kThumbnailWidth;
    top->height = kThumbnailHeight;
    top->rgba.reserve(size_t(kThumbnailWidth) * kThumbnailHeight * 4);
    // Copied row by row because a wider frame has further pixels after the first 2880 bytes of
    // each row.
    for (int y = 0; y < kThumbnailHeight; ++y)
      top->rgba.insert(top->rgba.end(), frame.at(0, y), frame.at(0, y) + kThumbnailWidth * 4);
  }
  // The lambda holds its own reference to the pixels, so they outlive this call when the write
  // runs later.
  return fs_.write_atomic_made(icon_path(state.CVchoise),
                               [top]() -> std::optional<std::string> {
                                 std::string png = encode_png(*top);
                                 // An empty result becomes nullopt, so that an empty string is not
                                 // handed over as the contents of the PNG.
                                 if (png.empty()) return std::nullopt;
                                 return png;
                               });
}

bool SlotStore::save_in_flight(int slot) const {
  return is_slot(slot) && fs_.write_pending(save_path(slot));
}

std::optional<std::string> SlotStore::read_name(int slot) const {
  if (!is_slot(slot)) return std::nullopt;
  std::optional<std::string> text = fs_.read(save_path(slot), kSaveFileMaxBytes);
  if (!text) return std::nullopt;
  return IniDocument(std::move(*text)).text(kSectionPersonalty, "P_Name");
}

// ---- copy and delete: staged files and the journal ----

namespace {

constexpr std::string_view kJournalHeader = "resumaro-slot-change 1";
constexpr size_t kJournalMaxBytes = 4096;
// The photo's page copy comes after the photo: a copy made is never older than its photo.
constexpr const char* kSlotFileSuffixes[] = {"save.sav", "Profilpicture.png", "Pagepicture.jpg",
                                             "icon.png"};

std::string slot_file_name(int slot, const char* suffix) {
  return "CV" + std::to_string(slot) + suffix;
}

// One of the twelve slot file names: the only names a journal may act on.
bool is_slot_file_name(std::string_view name) {
  // Names are compared whole, so "CV5save.sav" or a name with a folder part does not match.
  for (int slot = 1; slot <= kSlotCount; ++slot)
    for (const char* suffix : kSlotFileSuffixes)
      if (name == slot_file_name(slot, suffix)) return true;
  return false;
}

}  // namespace

std::string SlotStore::in_folder(std::string_view name) const { return join_path(folder_, name); }

bool SlotStore::carry_out(const std::vector<Step>& steps) {
  // Collects the results without stopping: each file call stands to the left of `&&`, so it runs
  // even after an earlier step failed.
  bool ok = true;
  for (const Step& step : steps) {
    const std::string target = in_folder(step.target);
    if (step.replace) {
      // Gone already: renamed before an interruption.
      const std::string staged = target + std::string(kStagedSuffix);
      if (fs_.exists(staged)) ok = fs_.rename(staged, target) && ok;
    } else {
      ok = fs_.remove(target) && ok;
    }
  }
  return ok;
}

SlotStore::Commit SlotStore::commit(const std::vector<Step>& steps) {
  std::string journal(kJournalHeader);
  journal += '\n';
  for (const Step& step : steps)
    journal += (step.replace ? "replace " : "remove ") + step.target + '\n';
  const std::string journal_path = in_folder(kChangeJournalFile);
  if (!fs_.write_atomic(journal_path, journal)) return Commit::NotMade;
  // From here on the change is made, now or at the next start; in order, stopping at a step
  // that fails. When the first one fails nothing has changed yet, and the change is dropped.
  for (size_t i = 0; i < steps.size(); ++i) {
    if (carry_out({steps[i]})) continue;
    return i == 0 && fs_.remove(journal_path) ? Commit::NotMade : Commit::Pending;
  }
  return fs_.remove(journal_path) ? Commit::Done : Commit::Pending;
}

void SlotStore::remove_staged_files() {
  // Goes through all slots because at start-up nothing tells which slot an unfinished copy was
  // meant for.
  for (int slot = 1; slot <= kSlotCount; ++slot)
    for (const char* suffix : kSlotFileSuffixes) {
      const std::string staged =
          in_folder(slot_file_name(slot, suffix) + std::string(kStagedSuffix));
      if (fs_.exists(staged)) fs_.remove(staged);
    }
}

bool SlotStore::copy_slot_files(int from, int to) {
  if (!is_slot(from) || !is_slot(to) || from == to) return false;
  std::vector<Step> steps;
  bool staged = true;
  for (const char* suffix : kSlotFileSuffixes) {
    const std::string source = slot_file(from, suffix);
    const std::string target_name = slot_file_name(to, suffix);
    // A file the source lacks becomes a removal, or the target would keep its old photo beside the
    // new CV.
    if (!fs_.exists(source)) {
      steps.push_back({false, target_name});
      continue;
    }
    // Copied beside the target, so the slot's own files stay usable if a later copy fails.
    if (!fs_.copy(source, in_folder(target_name) + std::string(kStagedSuffix))) {
      staged = false;
      break;
    }
    steps.push_back({true, target_name});
  }
  Commit done = staged ? commit(steps) : Commit::NotMade;
  // Not done for Pending: the journal then still names the staged files, and the next start has to
  // rename them.
  if (done == Commit::NotMade) remove_staged_files();  // the slot keeps its old files
  return done == Commit::Done;
}

bool SlotStore::write_slot_cv(int slot, const CvRecord& cv, const std::string& photo_png) {
  if (!is_slot(slot) || !savable(cv)) return false;
  const std::string text = write_save_text(cv);
  if (text.size() > kSaveFileMaxBytes) return false;
  std::vector<Step> steps;
  bool staged = fs_.write_atomic(save_path(slot) + std::string(kStagedSuffix), text);
  if (staged) steps.push_back({true, slot_file_name(slot, "save.sav")});
  const std::string photo_name = slot_file_name(slot, "Profilpicture.png");
  if (staged && !photo_png.empty()) {
    staged = fs_.write_atomic(photo_path(slot) + std::string(kStagedSuffix), photo_png);
    steps.push_back({true, photo_name});
  } else if (staged && fs_.exists(photo_path(slot))) {
    steps.push_back({false, photo_name});
  }
  // The old photo's page copy goes; the new photo's is made when the slot is next opened.
  if (staged && fs_.exists(page_copy_path(slot)))
    steps.push_back({false, slot_file_name(slot, "Pagepicture.jpg")});
  Commit done = staged ? commit(steps) : Commit::NotMade;
  if (done == Commit::NotMade) remove_staged_files();  // the slot keeps its old CV
  return done == Commit::Done;
}

bool SlotStore::remove_slot_files(int slot) {
  if (!is_slot(slot)) return false;
  std::vector<Step> steps;
  // Lists all three names without asking which files exist; nothing needs staging for a removal.
  for (const char* suffix : kSlotFileSuffixes)
    steps.push_back({false, slot_file_name(slot, suffix)});
  return commit(steps) == Commit::Done;
}

std::vector<std::string> SlotStore::change_paths(int slot) const {
  std::vector<std::string> paths = {in_folder(kChangeJournalFile)};
  for (const char* suffix : kSlotFileSuffixes) {
    paths.push_back(slot_file(slot, suffix));
    paths.push_back(slot_file(slot, suffix) + std::string(kStagedSuffix));
  }
  return paths;
}

SlotChange SlotStore::in_order(
    std::vector<std::string> changes,
    std::function<void(SlotStore& store, SlotChangeOutcome& out)> change) {
  auto out = std::make_shared<SlotChangeOutcome>();
  fs_.run_in_order(std::move(changes),
                   [folder = folder_, out, change = std::move(change)](FileSystem& disk) {
                     SlotStore store(folder, disk);
                     change(store, *out);
                     out->done.store(true, std::memory_order_release);
                   });
  return out;
}

namespace {

// A change refused before it starts: ended, not ok.
SlotChange refused_change() {
  auto refused = std::make_shared<SlotChangeOutcome>();
  refused->done = true;
  return refused;
}

}  // namespace

SlotChange SlotStore::copy_slot_files_in_order(int from, int to) {
  if (!is_slot(from) || !is_slot(to) || from == to) return refused_change();
  return in_order(change_paths(to), [from, to](SlotStore& store, SlotChangeOutcome& out) {
    out.ok = store.copy_slot_files(from, to);
  });
}

SlotChange SlotStore::remove_slot_files_in_order(int slot) {
  if (!is_slot(slot)) return refused_change();
  return in_order(change_paths(slot), [slot](SlotStore& store, SlotChangeOutcome& out) {
    out.ok = store.remove_slot_files(slot);
  });
}

std::optional<std::vector<SlotStore::Step>> SlotStore::parse_journal(std::string_view text) {
  size_t end = text.find('\n');
  if (end == std::string_view::npos || text.substr(0, end) != kJournalHeader) return std::nullopt;
  text.remove_prefix(end + 1);
  std::vector<Step> steps;
  while (!text.empty()) {
    end = text.find('\n');
    // A last line without its newline rejects the whole journal, as does any other line not in the
    // expected form.
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    bool replace = line.starts_with("replace ");
    if (!replace && !line.starts_with("remove ")) return std::nullopt;
    // The name is what follows the first space: "remove CV3icon.png" gives "CV3icon.png".
    std::string_view name = line.substr(line.find(' ') + 1);
    if (!is_slot_file_name(name)) return std::nullopt;
    steps.push_back({replace, std::string(name)});
  }
  return steps;
}

void SlotStore::finish_interrupted_change() {
  const std::string journal_path = in_folder(kChangeJournalFile);
  FileRead read = fs_.read_file(journal_path, kJournalMaxBytes);
  // Returns before the staged files are removed as well, because the unread journal may still need
  // them.
  if (read.status == FileRead::Status::Failed) return;  // keep everything for the next start
  if (read.status != FileRead::Status::Missing) {
    // Acted on only when every line is ours (a journal is written whole or not at all).
    std::optional<std::vector<Step>> steps;
    // A journal that is too large or does not parse leaves `steps` empty; it is then removed
    // without being acted on.
    if (read.status == FileRead::Status::Ok) steps = parse_journal(read.data);
    if (steps && !carry_out(*steps)) return;  // try again at the next start
    fs_.remove(journal_path);
  }
  // Reached only when there was no journal, or its steps were completed or refused, so no step
  // still waits for a staged file.
  remove_staged_files();
}

}  // namespace resumaro
