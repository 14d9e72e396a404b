// Fuzzes the JSON Resume reader with arbitrary files. Besides crashes and sanitizer reports it
// checks that a refusal is one line, that every text read fits a field, and that what was read,
// written and read again is the same record.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "document/json_resume.h"
#include "document/save_schema.h"

using namespace resumaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  JsonResumeRead read = read_json_resume(text);
  if (!read.ok()) {
    check(read.error.find('\n') == std::string::npos);
    check(write_save_text(read.cv) == write_save_text(CvRecord{}));
    return 0;
  }
  check(read.left_out.find('\n') == std::string::npos);
  for (const SaveKey& key : kSaveKeys)
    if (auto* field = std::get_if<std::string CvRecord::*>(&key.field))
      check((read.cv.**field).size() <= kMaxTextFieldBytes);

  JsonResumeWrite written = write_json_resume(read.cv, {});
  JsonResumeRead again = read_json_resume(written.text);
  check(again.ok());
  check(again.left_out.empty());
  check(write_save_text(again.cv) == write_save_text(read.cv));
  return 0;
}
