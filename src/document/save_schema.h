// The layout of a slot save file: its eleven sections and 115 keys, in the order they are
// written, each naming the CV record field it holds. Saving and loading both walk this one table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "document/cv_record.h"
#include "storage/ini.h"

namespace resumaro {

// Text: quoted text. Whole: an int field (levels, flags, page); a value that is not a whole
// number is not read. Number: a double. Photo: `sprite`, written as -1 (no photo) or 1.
enum class SaveKind { Text, Whole, Number, Photo };

using SaveField = std::variant<std::string CvRecord::*, int CvRecord::*, double CvRecord::*,
                               ImagePtr CvRecord::*>;

struct SaveKey {
  std::string_view section;
  std::string_view key;
  SaveKind kind;
  SaveField field;
};

constexpr SaveKind save_kind_of(std::string CvRecord::*) { return SaveKind::Text; }
constexpr SaveKind save_kind_of(int CvRecord::*) { return SaveKind::Whole; }
constexpr SaveKind save_kind_of(double CvRecord::*) { return SaveKind::Number; }
constexpr SaveKind save_kind_of(ImagePtr CvRecord::*) { return SaveKind::Photo; }

inline constexpr std::string_view kSectionTamplate = "Tamplate";
inline constexpr std::string_view kSectionPersonalty = "personalty";
inline constexpr std::string_view kSectionProfilePicture = "ProfilePicture";

inline constexpr std::array<std::string_view, 11> kSaveSections = {
    kSectionTamplate, "pageno", "personalty",        "links",  "Referance",     "education",
    "experiance",     "skills", "skills rectangles", "hobies", "ProfilePicture"};

// The key is the field's own name.
#define RESUMARO_SAVE_KEY(section, field) \
  SaveKey { section, #field, save_kind_of(&CvRecord::field), &CvRecord::field }

inline constexpr std::array<SaveKey, 115> kSaveKeys = {{
    // ---- Tamplate ----
    RESUMARO_SAVE_KEY("Tamplate", Sxx),
    RESUMARO_SAVE_KEY("Tamplate", SxxCVchoise),
    RESUMARO_SAVE_KEY("Tamplate", changTamp),
    // ---- pageno ----
    RESUMARO_SAVE_KEY("pageno", pageno),
    // ---- personalty ----
    RESUMARO_SAVE_KEY("personalty", P_Name),
    RESUMARO_SAVE_KEY("personalty", P_Specialty),
    RESUMARO_SAVE_KEY("personalty", P_Birthday),
    RESUMARO_SAVE_KEY("personalty", P_Relationship),
    RESUMARO_SAVE_KEY("personalty", P_Nationality),
    RESUMARO_SAVE_KEY("personalty", P_Languages),
    RESUMARO_SAVE_KEY("personalty", P_Adress),
    RESUMARO_SAVE_KEY("personalty", P_Mobile),
    RESUMARO_SAVE_KEY("personalty", P_Email),
    RESUMARO_SAVE_KEY("personalty", male),
    // ---- links ----
    RESUMARO_SAVE_KEY("links", L_Facebook),
    RESUMARO_SAVE_KEY("links", L_Skype),
    RESUMARO_SAVE_KEY("links", L_Twitter),
    RESUMARO_SAVE_KEY("links", L_Linkedin),
    RESUMARO_SAVE_KEY("links", L_Behance),
    RESUMARO_SAVE_KEY("links", L_Website),
    // ---- Referance ----
    RESUMARO_SAVE_KEY("Referance", R_Name_1),
    RESUMARO_SAVE_KEY("Referance", R_Position_1),
    RESUMARO_SAVE_KEY("Referance", R_Phone_1),
    RESUMARO_SAVE_KEY("Referance", R_Mail_1),
    RESUMARO_SAVE_KEY("Referance", R_Name_2),
    RESUMARO_SAVE_KEY("Referance", R_Position_2),
    RESUMARO_SAVE_KEY("Referance", R_Phone_2),
    RESUMARO_SAVE_KEY("Referance", R_Mail_2),
    // ---- education ----
    RESUMARO_SAVE_KEY("education", ED_University_1),
    RESUMARO_SAVE_KEY("education", ED_Date_1),
    RESUMARO_SAVE_KEY("education", ED_Degree_1),
    RESUMARO_SAVE_KEY("education", ED_Specialization_1),
    RESUMARO_SAVE_KEY("education", ED_University_2),
    RESUMARO_SAVE_KEY("education", ED_Date_2),
    RESUMARO_SAVE_KEY("education", ED_Degree_2),
    RESUMARO_SAVE_KEY("education", ED_Specialization_2),
    RESUMARO_SAVE_KEY("education", ED_University_3),
    RESUMARO_SAVE_KEY("education", ED_Date_3),
    RESUMARO_SAVE_KEY("education", ED_Degree_3),
    RESUMARO_SAVE_KEY("education", ED_Specialization_3),
    RESUMARO_SAVE_KEY("education", Profile),
    // ---- experiance ----
    RESUMARO_SAVE_KEY("experiance", EX_Position_1),
    RESUMARO_SAVE_KEY("experiance", EX_Date_1),
    RESUMARO_SAVE_KEY("experiance", EX_Place_1),
    RESUMARO_SAVE_KEY("experiance", EX_Achievement_1),
    RESUMARO_SAVE_KEY("experiance", EX_Position_2),
    RESUMARO_SAVE_KEY("experiance", EX_Date_2),
    RESUMARO_SAVE_KEY("experiance", EX_Place_2),
    RESUMARO_SAVE_KEY("experiance", EX_Achievement_2),
    RESUMARO_SAVE_KEY("experiance", EX_Position_3),
    RESUMARO_SAVE_KEY("experiance", EX_Date_3),
    RESUMARO_SAVE_KEY("experiance", EX_Place_3),
    RESUMARO_SAVE_KEY("experiance", EX_Achievement_3),
    RESUMARO_SAVE_KEY("experiance", EX_Position_4),
    RESUMARO_SAVE_KEY("experiance", EX_Date_4),
    RESUMARO_SAVE_KEY("experiance", EX_Place_4),
    RESUMARO_SAVE_KEY("experiance", EX_Achievement_4),
    // ---- skills ----
    RESUMARO_SAVE_KEY("skills", S_Skill_1),
    RESUMARO_SAVE_KEY("skills", S_Skill_2),
    RESUMARO_SAVE_KEY("skills", S_Skill_3),
    RESUMARO_SAVE_KEY("skills", S_Skill_4),
    RESUMARO_SAVE_KEY("skills", S_Skill_5),
    RESUMARO_SAVE_KEY("skills", S_Skill_6),
    RESUMARO_SAVE_KEY("skills", S_Skill_7),
    RESUMARO_SAVE_KEY("skills", S_Skill_8),
    // ---- skills rectangles ----
    RESUMARO_SAVE_KEY("skills rectangles", SK01),
    RESUMARO_SAVE_KEY("skills rectangles", SK02),
    RESUMARO_SAVE_KEY("skills rectangles", SK03),
    RESUMARO_SAVE_KEY("skills rectangles", SK04),
    RESUMARO_SAVE_KEY("skills rectangles", SK05),
    RESUMARO_SAVE_KEY("skills rectangles", SK06),
    RESUMARO_SAVE_KEY("skills rectangles", SK07),
    RESUMARO_SAVE_KEY("skills rectangles", SK08),
    RESUMARO_SAVE_KEY("skills rectangles", SK_Leadership),
    RESUMARO_SAVE_KEY("skills rectangles", SK_Creative),
    RESUMARO_SAVE_KEY("skills rectangles", SK_Teamwork),
    RESUMARO_SAVE_KEY("skills rectangles", SK_Communication),
    RESUMARO_SAVE_KEY("skills rectangles", SK_Hardwork),
    // ---- hobies ----
    RESUMARO_SAVE_KEY("hobies", hob1),
    RESUMARO_SAVE_KEY("hobies", hob2),
    RESUMARO_SAVE_KEY("hobies", hob3),
    RESUMARO_SAVE_KEY("hobies", hob4),
    RESUMARO_SAVE_KEY("hobies", hob5),
    RESUMARO_SAVE_KEY("hobies", hob6),
    RESUMARO_SAVE_KEY("hobies", hob7),
    RESUMARO_SAVE_KEY("hobies", hob8),
    RESUMARO_SAVE_KEY("hobies", hob9),
    RESUMARO_SAVE_KEY("hobies", hob10),
    // ---- ProfilePicture ----
    RESUMARO_SAVE_KEY("ProfilePicture", sprite),
    RESUMARO_SAVE_KEY("ProfilePicture", left),
    RESUMARO_SAVE_KEY("ProfilePicture", top),
    RESUMARO_SAVE_KEY("ProfilePicture", outW),
    RESUMARO_SAVE_KEY("ProfilePicture", outH),
    RESUMARO_SAVE_KEY("ProfilePicture", xx),
    RESUMARO_SAVE_KEY("ProfilePicture", yy),
    RESUMARO_SAVE_KEY("ProfilePicture", xscale),
    RESUMARO_SAVE_KEY("ProfilePicture", yFlip),
    RESUMARO_SAVE_KEY("ProfilePicture", yscale),
    RESUMARO_SAVE_KEY("ProfilePicture", xFlip),
    RESUMARO_SAVE_KEY("ProfilePicture", Rotate),
    RESUMARO_SAVE_KEY("ProfilePicture", imagewidth),
    RESUMARO_SAVE_KEY("ProfilePicture", imagehigh),
    RESUMARO_SAVE_KEY("ProfilePicture", constantimgwidth),
    RESUMARO_SAVE_KEY("ProfilePicture", constantimghigh),
    RESUMARO_SAVE_KEY("ProfilePicture", boxH),
    RESUMARO_SAVE_KEY("ProfilePicture", boxW),
    RESUMARO_SAVE_KEY("ProfilePicture", zoomscale),
    RESUMARO_SAVE_KEY("ProfilePicture", movespeed),
    RESUMARO_SAVE_KEY("ProfilePicture", movePixels),
    RESUMARO_SAVE_KEY("ProfilePicture", clickPositionx),
    RESUMARO_SAVE_KEY("ProfilePicture", clickPositiony),
    RESUMARO_SAVE_KEY("ProfilePicture", anglex),
    RESUMARO_SAVE_KEY("ProfilePicture", angley),
    RESUMARO_SAVE_KEY("ProfilePicture", flipx),
    RESUMARO_SAVE_KEY("ProfilePicture", flipy),
}};

#undef RESUMARO_SAVE_KEY

// The CV's language stands in a section of its own after the eleven (readers that know only
// those pass over it), as its tag: language = "de". A file without it reads as English.
inline constexpr std::string_view kSectionResumaro = "resumaro";
inline constexpr std::string_view kKeyLanguage = "language";

// Value written for `sprite`.
inline constexpr int kNoPhoto = -1;
inline constexpr int kHasPhoto = 1;

// Whether the reader gives back every text of `cv`: none is longer than kMaxTextFieldBytes.
bool savable(const CvRecord& cv);
// The whole save file of `cv`: every section and key of the table, in table order, then the
// language section. A number that
// is not finite (which the reader would refuse) is written as the field's blank value.
std::string write_save_text(const CvRecord& cv);
// Sets the keys of section "ProfilePicture" in `file` in place, leaving every other byte alone.
void write_photo_section(IniDocument& file, const CvRecord& cv);

// What reading a save text found beside the fields it set.
struct SaveTextRead {
  std::optional<double> sprite;  // the `sprite` value, when it could be read
};
// Sets every field whose key is in `text` and can be read as its kind; every other field keeps
// its value (so does a text longer than kMaxTextFieldBytes, which no record the editor made can
// hold). `sprite` itself is left alone: the caller decides about the photo.
SaveTextRead read_save_text(std::string_view text, CvRecord& cv);

// The table entry for a key; null when the save file has no such key.
const SaveKey* find_save_key(std::string_view section, std::string_view key);

}  // namespace resumaro
