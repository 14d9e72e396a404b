// Fuzzes the INI reader and the save-file layout with arbitrary file contents. Besides crashes
// and sanitizer reports it checks the round trips the storage relies on.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/save_schema.h"
#include "platform/ini.h"

namespace {

using namespace resumaro;

void check(bool ok) {
  if (!ok) std::abort();
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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
  return 0;
}
