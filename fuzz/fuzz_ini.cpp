// Fuzzes the INI reader and the save-file layout with arbitrary file contents. Besides crashes
// and sanitizer reports it checks the round trips the storage relies on, and that opening a slot
// over another CV leaves nothing of that CV.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "document/save_schema.h"
#include "document/slot_files.h"
#include "fuzz_check.h"
#include "memory_file_system.h"
#include "storage/ini.h"

namespace {

using namespace resumaro;

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class NamedImage final : public Image {
 public:
  explicit NamedImage(std::string name) : name_(std::move(name)) {}
  int width() const override { return 1; }
  int height() const override { return 1; }
  int frame_count() const override { return 1; }
  const std::string& name() const override { return name_; }

 private:
  std::string name_;
};

// Another CV, as it stands in memory when the slot is opened: every field set.
CvRecord other_cv() {
  CvRecord cv;
  for (const SaveKey& k : kSaveKeys) {
    std::visit(
        [&](auto member) {
          using T = std::remove_reference_t<decltype(cv.*member)>;
          if constexpr (std::is_same_v<T, std::string>) cv.*member = "the other CV";
          if constexpr (std::is_same_v<T, int>) cv.*member = 3;
          if constexpr (std::is_same_v<T, double>) cv.*member = 42.5;
        },
        k.field);
  }
  cv.sprite = std::make_shared<NamedImage>("the other CV's photo");
  return cv;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  // Every line handed out lies inside the text; every value read re-encodes to itself.
  scan_ini(text, [&](const IniLine& line) {
    check(line.begin <= line.end && line.end <= text.size());
    check(line.end - line.begin <= kIniMaxLine);
    if (line.kind != IniLine::Kind::Key) return;
    if (auto t = ini_text(line.value)) check(ini_text(ini_quote(*t)) == *t);
    if (auto n = ini_number(line.value)) {
      auto back = ini_number(ini_format_number(*n));
      check(back && same_bits(*back, *n));
    }
  });

  // Any bytes at all, written as a text value, read back unchanged.
  check(ini_text(ini_quote(text)) == std::string(text));

  // Loading the text as a save file, then saving and loading again, is stable.
  CvRecord cv;
  read_save_text(text, cv);
  const std::string saved = write_save_text(cv);
  CvRecord again;
  read_save_text(saved, again);
  check(write_save_text(again) == saved);

  // Writing the photo section into the text in place makes its values the ones read.
  CvRecord photo;
  photo.xscale = 0.3758;
  photo.Rotate = 270;
  photo.flipy = -1;
  IniDocument file{std::string(text)};
  write_photo_section(file, photo);
  CvRecord read = cv;
  read.xscale = read.Rotate = read.flipy = 5;
  SaveTextRead result = read_save_text(file.str(), read);
  check(read.xscale == 0.3758 && read.Rotate == 270 && read.flipy == -1);
  check(result.sprite && *result.sprite == kNoPhoto);

  // Opening the text as slot 1's save file gives the same CV whatever was open before, and a CV
  // that saves and opens again unchanged.
  MemoryFileSystem disk;
  SlotStore store("storage", disk);
  AppState state;
  state.CVchoise = 1;
  disk.files[store.save_path(1)] = std::string(text);
  disk.files[store.photo_path(1)] = "photo bytes";
  PhotoLoader loader = [](const std::string&) { return std::make_shared<NamedImage>("photo file"); };
  CvRecord over_other = other_cv(), over_blank;
  OpenResult opened = store.Open(over_other, state, loader);
  store.Open(over_blank, state, loader);
  check(write_save_text(over_other) == write_save_text(over_blank));
  check(bool(over_other.sprite) == bool(over_blank.sprite));
  check(!over_other.sprite || over_other.sprite->name() == "photo file");
  check(opened.status == (text.size() <= kSaveFileMaxBytes ? OpenResult::Status::Opened
                                                           : OpenResult::Status::Unreadable));
  check(store.Save(over_other, state));
  CvRecord reopened = other_cv();
  check(store.Open(reopened, state, loader).status == OpenResult::Status::Opened);
  check(write_save_text(reopened) == write_save_text(over_other));
  return 0;
}
