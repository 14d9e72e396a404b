// The CV record as a JSON Resume document (schema 1.x), for a backup in an open format and for
// CVs made elsewhere. Export writes everything the record holds: what the schema has a place for
// goes there (`basics`, `basics.profiles`, `work`, `education`, `skills`, `languages`,
// `interests`, `references`), the rest (birthday, relationship, nationality, gender, the
// referees' phones and mails, typed dates that are not plain dates, the crop state, the carousel
// position and editor page) under `custom.resumaro`. Importing an export gives the same record
// back, field for field.
//
// Entries keep their places: entry n of the record is item n of its list; an empty entry before
// a filled one is written as `{}`. A skill with the keyword "personal" and the name of one of the
// five personal skills is that personal skill.
//
// Reading is strict about the file and lenient about what it says: a file that is not JSON, is
// larger than kJsonResumeMaxBytes, nests deeper than kJsonResumeMaxDepth, holds a number out of
// range or a value of the wrong type anywhere (null counts as absent) is refused with one line;
// a valid file gives what fits into the record, and one line saying what did not.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "document/cv_record.h"

namespace resumaro {

inline constexpr size_t kJsonResumeMaxBytes = size_t(1) << 20;
inline constexpr int kJsonResumeMaxDepth = 64;

// Level names, 0-4.
inline constexpr const char* kSkillLevelNames[5] = {"Beginner", "Elementary", "Intermediate",
                                                    "Advanced", "Master"};

struct JsonResumeWrite {
  std::string text;          // the document, UTF-8 (invalid bytes in the record become U+FFFD)
  bool photo_left_out = false;  // the photo would have made the file larger than the read cap
};

// `photo_png` is the stored photo file's bytes, embedded as `basics.image` (a data URI) when the
// record has a photo; empty: no image. A photo that would take the file over
// kJsonResumeMaxBytes is left out (and said so), so that every export can be imported again.
JsonResumeWrite write_json_resume(const CvRecord& cv, std::string_view photo_png);

struct JsonResumeRead {
  std::string error;  // one line when the file is refused; then nothing else is set
  CvRecord cv;        // starts from a blank record; `sprite` stays null
  // The picture of `basics.image` (a data URI), as bytes, not yet checked to be a picture.
  std::string photo;
  std::string photo_type;  // its media type, "image/png" or "image/jpeg"
  bool crop_state_given = false;  // the crop state came with the file
  std::string left_out;  // one line listing what did not fit; empty when everything did

  bool ok() const { return error.empty(); }
};

JsonResumeRead read_json_resume(std::string_view text);

// 0-4 for a level name ("Beginner" ... "Master", their usual synonyms, case ignored) or a
// percentage "N%" (as the templates print a level: 20% is 0, 100% is 4); -1 otherwise.
int skill_level_of(std::string_view text);

}  // namespace resumaro
