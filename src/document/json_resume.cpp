/*
 * Turns a CvRecord into JSON Resume text and reads such text back into a record. Tables of member
 * pointers tie record fields to their places in the document, and export and import walk the same
 * tables. What the standard sections can't hold exactly, such as a period as it was typed or a
 * referee's phone, goes under custom.resumaro; on import a typed text kept there is weighed
 * against the standard field, so a value changed by another tool wins. Reading checks size and
 * nesting depth first, then parses, then lets one Importer fill the result. The first fault is
 * thrown as a Refusal and becomes an error beside an otherwise blank result.
 */
#include "document/json_resume.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "document/typed_period.h"
#include "text/utf8_text.h"

namespace resumaro {
namespace {

using Json = nlohmann::ordered_json;
using Text = std::string CvRecord::*;
using Level = int CvRecord::*;
using Number = double CvRecord::*;

// ---- where the record's entries go ----

struct EducationFields {
  Text institution, date, studyType, area;
  // Key of this entry's typed period under custom.resumaro.dates, used when the ISO dates alone
  // would not give the typed text back.
  const char* date_key;
};
// Row order is the slot number: list item i is read into row i, and row i is written as item i.
// The array's length is also the import's limit, so items past it are counted instead of stored.
constexpr std::array<EducationFields, 3> kEducation = {{
    {&CvRecord::ED_University_1, &CvRecord::ED_Date_1, &CvRecord::ED_Degree_1,
     &CvRecord::ED_Specialization_1, "ED_Date_1"},
    {&CvRecord::ED_University_2, &CvRecord::ED_Date_2, &CvRecord::ED_Degree_2,
     &CvRecord::ED_Specialization_2, "ED_Date_2"},
    {&CvRecord::ED_University_3, &CvRecord::ED_Date_3, &CvRecord::ED_Degree_3,
     &CvRecord::ED_Specialization_3, "ED_Date_3"},
}};

struct WorkFields {
  // The place goes out as the job's "name" and the achievement as its "summary".
  Text position, date, name, summary;
  const char* date_key;
};
constexpr std::array<WorkFields, 4> kWork = {{
    {&CvRecord::EX_Position_1, &CvRecord::EX_Date_1, &CvRecord::EX_Place_1,
     &CvRecord::EX_Achievement_1, "EX_Date_1"},
    {&CvRecord::EX_Position_2, &CvRecord::EX_Date_2, &CvRecord::EX_Place_2,
     &CvRecord::EX_Achievement_2, "EX_Date_2"},
    {&CvRecord::EX_Position_3, &CvRecord::EX_Date_3, &CvRecord::EX_Place_3,
     &CvRecord::EX_Achievement_3, "EX_Date_3"},
    {&CvRecord::EX_Position_4, &CvRecord::EX_Date_4, &CvRecord::EX_Place_4,
     &CvRecord::EX_Achievement_4, "EX_Date_4"},
}};

struct SkillFields {
  // An entry counts as filled when it has a name or a level other than 0, so a level without a
  // name is still exported.
  Text name;
  Level level;
};
constexpr std::array<SkillFields, 8> kSkills = {{
    {&CvRecord::S_Skill_1, &CvRecord::SK01},
    {&CvRecord::S_Skill_2, &CvRecord::SK02},
    {&CvRecord::S_Skill_3, &CvRecord::SK03},
    {&CvRecord::S_Skill_4, &CvRecord::SK04},
    {&CvRecord::S_Skill_5, &CvRecord::SK05},
    {&CvRecord::S_Skill_6, &CvRecord::SK06},
    {&CvRecord::S_Skill_7, &CvRecord::SK07},
    {&CvRecord::S_Skill_8, &CvRecord::SK08},
}};

// Names are matched lower case with spaces, '-' and '_' left out.
struct NamedLevel {
  // Written to the file as it stands and folded before a comparison, so it may hold capitals and
  // spaces.
  const char* name;
  Level level;
  // Has to be stored already folded, because the import compares it directly. The first one must
  // not be empty, or a personal skill without a name would match the row.
  std::array<std::string_view, 2> also;
};
constexpr std::array<NamedLevel, 5> kPersonalSkills = {{
    {"Leadership", &CvRecord::SK_Leadership, {"leader", ""}},
    {"Creativity", &CvRecord::SK_Creative, {"creative", ""}},
    {"Teamwork", &CvRecord::SK_Teamwork, {"teamplayer", ""}},
    {"Communication", &CvRecord::SK_Communication, {"communications", ""}},
    {"Hard work", &CvRecord::SK_Hardwork, {"hardworking", ""}},
}};
// Marks the five fixed skills in the "skills" list, so that the import can send them to their own
// fields. It is compared with a folded keyword and so must itself be in folded form.
constexpr std::string_view kPersonalKeyword = "personal";

struct Hobby {
  const char* name;
  Level flag;
  // Other words for the hobby, in folded form; the empty ones that fill up the array are skipped
  // when matching.
  std::array<std::string_view, 4> also;
};
constexpr std::array<Hobby, 10> kHobbies = {{
    {"Baseball", &CvRecord::hob1, {}},
    {"Handball", &CvRecord::hob2, {}},
    {"Cycling", &CvRecord::hob3, {"biking", "bicycling", "bike", "bicycle"}},
    {"Football", &CvRecord::hob4, {"soccer", "", "", ""}},
    {"Reading", &CvRecord::hob5, {"books", "literature", "", ""}},
    {"Music", &CvRecord::hob6, {"singing", "", "", ""}},
    {"Photography", &CvRecord::hob7, {"camera", "photo", "photos", ""}},
    {"Bowling", &CvRecord::hob8, {}},
    {"Swimming", &CvRecord::hob9, {"swim", "", "", ""}},
    {"Gaming", &CvRecord::hob10, {"games", "videogames", "computergames", "gamer"}},
}};

struct Network {
  // Written as the profile's network name; on import both sides are folded, so "linked-in" finds
  // LinkedIn.
  const char* name;
  Text field;
};
constexpr std::array<Network, 5> kNetworks = {{
    {"Facebook", &CvRecord::L_Facebook},
    {"Skype", &CvRecord::L_Skype},
    {"Twitter", &CvRecord::L_Twitter},
    {"LinkedIn", &CvRecord::L_Linkedin},
    {"Behance", &CvRecord::L_Behance},
}};

struct Referee {
  // Name and position go to the standard "references" list, phone and mail to
  // custom.resumaro.references. The two lists are matched by position alone.
  Text name, position, phone, mail;
};
constexpr std::array<Referee, 2> kReferees = {{
    {&CvRecord::R_Name_1, &CvRecord::R_Position_1, &CvRecord::R_Phone_1, &CvRecord::R_Mail_1},
    {&CvRecord::R_Name_2, &CvRecord::R_Position_2, &CvRecord::R_Phone_2, &CvRecord::R_Mail_2},
}};

// Texts kept under custom.resumaro by their field's name.
struct NamedText {
  const char* key;
  Text field;
};
constexpr std::array<NamedText, 3> kCustomTexts = {{
    {"birthday", &CvRecord::P_Birthday},
    {"relationship", &CvRecord::P_Relationship},
    {"nationality", &CvRecord::P_Nationality},
}};

struct NamedNumber {
  const char* key;
  Number field;
};
// The field's own name becomes the JSON key, so renaming one of these CvRecord fields changes the
// file format, and values in files already written would no longer be found.
#define RESUMARO_NUMBER(f) NamedNumber{#f, &CvRecord::f}
// The stated length has to equal the number of rows: a spare element would hold a null key and a
// null member pointer, which the export and import loops would then use.
constexpr std::array<NamedNumber, 26> kCropState = {{
    RESUMARO_NUMBER(left),          RESUMARO_NUMBER(top),
    RESUMARO_NUMBER(outW),          RESUMARO_NUMBER(outH),
    RESUMARO_NUMBER(xx),            RESUMARO_NUMBER(yy),
    RESUMARO_NUMBER(xscale),        RESUMARO_NUMBER(yscale),
    RESUMARO_NUMBER(xFlip),         RESUMARO_NUMBER(yFlip),
    RESUMARO_NUMBER(Rotate),        RESUMARO_NUMBER(imagewidth),
    RESUMARO_NUMBER(imagehigh),     RESUMARO_NUMBER(constantimgwidth),
    RESUMARO_NUMBER(constantimghigh), RESUMARO_NUMBER(boxW),
    RESUMARO_NUMBER(boxH),          RESUMARO_NUMBER(zoomscale),
    RESUMARO_NUMBER(clickPositionx), RESUMARO_NUMBER(clickPositiony),
    RESUMARO_NUMBER(anglex),        RESUMARO_NUMBER(angley),
    RESUMARO_NUMBER(flipx),         RESUMARO_NUMBER(flipy),
    RESUMARO_NUMBER(movespeed),     RESUMARO_NUMBER(movePixels),
}};
constexpr std::array<NamedNumber, 2> kCarousel = {{
    RESUMARO_NUMBER(Sxx),
    RESUMARO_NUMBER(SxxCVchoise),
}};
#undef RESUMARO_NUMBER

// ---- small text helpers ----

std::string folded(std::string_view s) {
  // Brings names to one form for comparison: "Very Good", "very-good" and "very_good" all become
  // "verygood". The result is meant for matching, not for display.
  std::string out;
  for (char c : s) {
    if (c == ' ' || c == '-' || c == '_' || c == '\t') continue;
    // std::tolower needs a value in the range of unsigned char; a plain char from a UTF-8 sequence
    // may be negative, which is undefined behaviour.
    out += char(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

// Returns a view into the caller's bytes, so the result must not outlive them. A text of nothing
// but white space gives an empty view.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool starts_with_nocase(std::string_view s, std::string_view prefix) {
  // Just `s` is lowered, so `prefix` has to be given in lower case.
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

bool is_url_char(char c) {
  // A space, a double quote or an angle bracket is not in the set, so a text holding one is not
  // taken for an address.
  return std::isalnum(static_cast<unsigned char>(c)) ||
         std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(c) != std::string_view::npos;
}

// `typed` as an absolute web address: itself when it is one, with "https://" in front when it is
// a bare host name or address ("www.example.com/me"); empty when it is neither.
std::string web_address(std::string_view typed) {
  if (typed.empty()) return "";
  for (char c : typed)
    if (!is_url_char(c)) return "";
  for (std::string_view scheme : {"http://", "https://"})
    if (starts_with_nocase(typed, scheme)) {
      std::string_view rest = typed.substr(scheme.size());
      return rest.empty() || rest.front() == '/' ? "" : std::string(typed);
    }
  size_t host_end = typed.find_first_of("/?#");
  std::string_view host = typed.substr(0, host_end);
  if (host.find('.') == std::string_view::npos || host.front() == '.' || host.back() == '.' ||
      host.find_first_of(":@[]") != std::string_view::npos)
    return "";
  return "https://" + std::string(typed);
}

// Accepts one '@' with a dotted name on each rule's terms: the local part has no dot at either end
// and no two in a row, and the domain has at least two labels. "me@example" fails for want of a
// dot in the domain. A text refused here is still exported, but under custom.resumaro.
bool is_email(std::string_view s) {
  size_t at = s.find('@');
  if (at == std::string_view::npos || at == 0 || s.find('@', at + 1) != std::string_view::npos)
    return false;
  for (char c : s.substr(0, at))
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string_view(".!#$%&'*+/=?^_`{|}~-").find(c) == std::string_view::npos)
      return false;
  std::string_view local = s.substr(0, at), domain = s.substr(at + 1);
  if (local.front() == '.' || local.back() == '.' || local.find("..") != std::string_view::npos)
    return false;
  if (domain.find('.') == std::string_view::npos) return false;
  size_t start = 0;
  // The loop runs while start equals the size too, so a domain ending in a dot yields one last
  // empty label and is refused.
  while (start <= domain.size()) {
    size_t dot = domain.find('.', start);
    // For the last label `dot` is npos, and passing npos as the count takes the rest of the
    // domain.
    std::string_view label = domain.substr(start, dot == std::string_view::npos ? dot : dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return true;
}

// Splits at commas, trims each part and drops empty ones: "English, , German," gives two
// languages. An empty text gives an empty list.
std::vector<std::string> split_languages(std::string_view typed) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= typed.size()) {
    size_t comma = typed.find(',', start);
    std::string_view part =
        trimmed(typed.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (!part.empty()) out.emplace_back(part);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

// The separator goes in once something has been written, so empty parts at the front leave no
// stray separator, while an empty part further on would.
std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string out;
  for (const std::string& p : parts) {
    if (!out.empty()) out += between;
    out += p;
  }
  return out;
}

// Texts run on as one paragraph: a space after a text that ends a sentence or a clause ("Did
// a. Did b."), "; " after one that does not ("Led the team; cut costs"). Empty texts are skipped;
// a single text comes back as it is (an exported achievement imports back byte for byte).
std::string run_on(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) {
      // The last visible character decides the joiner. "Led the team " followed by "cut costs"
      // gives "Led the team; cut costs", while "Did a." followed by "Did b." gives "Did a. Did
      // b.".
      const size_t end = out.find_last_not_of(" \t\r\n");
      const bool ended = end == std::string::npos || std::string_view(".!?;:").find(out[end]) !=
                                                         std::string_view::npos;
      // Trailing white space is removed here, when another text follows, and not earlier, so that
      // a single text keeps its own.
      out.erase(end == std::string::npos ? 0 : end + 1);
      out += ended ? " " : "; ";
    }
    out += p;
  }
  return out;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four letters of six bits each. A last group of
// one or two bytes is filled up with zero bits and marked with '='. "M" is 0x4D, so n is 0x4D0000,
// the first two indexes are 19 and 16, and the result is "TQ==".
std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // The step through uint8_t stops a negative char from being sign-extended, which would set the
    // bits of the other bytes as well.
    uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= uint8_t(bytes[i + 2]);
    out += kBase64[n >> 18 & 63];
    out += kBase64[n >> 12 & 63];
    out += i + 1 < bytes.size() ? kBase64[n >> 6 & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

// Strict: whole groups of four, padding only at the end.
std::optional<std::string> unbase64(std::string_view text) {
  // An empty text passes and decodes to an empty string, not to nullopt; read_image() tests for
  // that case itself.
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      char c = text[i + k];
      int v;
      // '=' counts as padding just in the last group and at its third or fourth place. Anywhere
      // else it falls through to the lookup, isn't found there and ends the decoding.
      if (c == '=' && i + 4 == text.size() && k >= 2) {
        v = 0;
        ++pad;
      } else if (pad) {
        // After one '=' nothing but another may follow, so "TQ=A" is refused.
        return std::nullopt;
      } else if (const char* p = std::strchr(kBase64, c); p && c) {
        // The index in the alphabet is the six-bit value. strchr also finds the terminating zero
        // of kBase64, so the condition tests `c` too; otherwise a zero byte would pass as value
        // 64.
        v = int(p - kBase64);
      } else {
        return std::nullopt;
      }
      n = n << 6 | uint32_t(v);
    }
    out += char(n >> 16 & 255);
    // One '=' means the group holds two bytes, two mean it holds one.
    if (pad < 2) out += char(n >> 8 & 255);
    if (pad < 1) out += char(n & 255);
  }
  return out;
}

std::string_view media_type_of(std::string_view bytes) {
  // Looks at the leading signature bytes and nothing further. The length is passed with the PNG
  // literal so that the comparison covers exactly eight bytes. An empty result means neither
  // format, and build() then writes no image.
  if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return "image/png";
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF") return "image/jpeg";
  return "";
}

// ---- export ----

void put_text(Json& object, const char* key, const std::string& value) {
  // An empty text is left out of the file, and on import an absent member leaves the field of the
  // fresh record alone.
  if (!value.empty()) object[key] = value;
}

// Writes one period as ISO dates in the entry and, where needed, as typed text in `typed_dates`. A
// text that can't be parsed leaves the entry without dates, and period_of() takes that absence as
// the sign that the typed text still holds.
void put_period(Json& item, Json& typed_dates, const char* date_key, const std::string& typed) {
  if (typed.empty()) return;
  std::optional<IsoPeriod> period = parse_typed_period(typed);
  if (period) {
    item["startDate"] = period->start;
    if (!period->end.empty()) item["endDate"] = period->end;
  }
  // The typed text is kept whenever the dates alone would not give it back.
  if (!period || format_period(*period) != typed) typed_dates[date_key] = typed;
}

// Entries 1 to the last filled one; an empty one before it stays as {} to keep the places.
template <class Entries, class Filled, class Write>
Json entry_list(const Entries& entries, Filled filled, Write write) {
  // Ends up one past the last filled entry: with slots 1 and 3 of 4 filled it is 3, and the list
  // becomes item, {}, item. With nothing filled the list is empty.
  size_t count = 0;
  for (size_t i = 0; i < entries.size(); ++i)
    if (filled(entries[i])) count = i + 1;
  Json list = Json::array();
  for (size_t i = 0; i < count; ++i) {
    Json item = Json::object();
    // `write` must not run for an empty entry: the skills writer adds a level without a condition,
    // so the placeholder would no longer be {}.
    if (filled(entries[i])) write(entries[i], item);
    list.push_back(std::move(item));
  }
  return list;
}

// Keeps the index into kSkillLevelNames within 0 to 4 whatever number the record holds.
int clamped_level(int level) { return std::clamp(level, 0, 4); }

// Builds the whole document. `custom` and `typed_dates` are filled along the way by the sections
// and are moved into place near the end, so a new section that adds to them must come before those
// moves. An empty `photo` gives a document without an image.
Json build(const CvRecord& cv, std::string_view photo) {
  Json custom = Json::object();
  Json typed_dates = Json::object();

  Json basics = Json::object();
  put_text(basics, "name", cv.P_Name);
  put_text(basics, "label", cv.P_Specialty);
  if (cv.sprite && !photo.empty() && !media_type_of(photo).empty())
    basics["image"] = "data:" + std::string(media_type_of(photo)) + ";base64," + base64(photo);
  // The standard member gets an address just when it has the form of one. Other text goes to
  // custom.resumaro.email, from where the import takes it if basics.email is absent.
  if (is_email(cv.P_Email))
    basics["email"] = cv.P_Email;
  else
    put_text(custom, "email", cv.P_Email);
  put_text(basics, "phone", cv.P_Mobile);
  std::string url = web_address(cv.L_Website);
  put_text(basics, "url", url);
  if (url != cv.L_Website) put_text(custom, "website", cv.L_Website);
  put_text(basics, "summary", cv.Profile);
  if (!cv.P_Adress.empty()) basics["location"] = Json{{"address", cv.P_Adress}};
  Json profiles = Json::array();
  for (const Network& n : kNetworks) {
    const std::string& typed = cv.*n.field;
    if (typed.empty()) continue;
    Json p{{"network", n.name}, {"username", typed}};
    // An address ("linkedin.com/in/me") is also given as a link.
    if (typed.find('/') != std::string::npos) put_text(p, "url", web_address(typed));
    profiles.push_back(std::move(p));
  }
  if (!profiles.empty()) basics["profiles"] = std::move(profiles);

  // ordered_json keeps the order of insertion, so the order of the assignments below is the order
  // of the sections in the file.
  Json doc = Json::object();
  doc["basics"] = std::move(basics);

  doc["work"] = entry_list(
      kWork,
      [&](const WorkFields& w) {
        return !(cv.*w.position).empty() || !(cv.*w.date).empty() || !(cv.*w.name).empty() ||
               !(cv.*w.summary).empty();
      },
      [&](const WorkFields& w, Json& item) {
        put_text(item, "name", cv.*w.name);
        put_text(item, "position", cv.*w.position);
        put_period(item, typed_dates, w.date_key, cv.*w.date);
        put_text(item, "summary", cv.*w.summary);
      });

  doc["education"] = entry_list(
      kEducation,
      [&](const EducationFields& e) {
        return !(cv.*e.institution).empty() || !(cv.*e.date).empty() ||
               !(cv.*e.studyType).empty() || !(cv.*e.area).empty();
      },
      [&](const EducationFields& e, Json& item) {
        put_text(item, "institution", cv.*e.institution);
        put_text(item, "area", cv.*e.area);
        put_text(item, "studyType", cv.*e.studyType);
        put_period(item, typed_dates, e.date_key, cv.*e.date);
      });

  // Empty slots between filled ones stay as {}, and the import lets each of them use up a slot,
  // which keeps the later skills in their places.
  Json skills = entry_list(
      kSkills,
      [&](const SkillFields& s) { return !(cv.*s.name).empty() || cv.*s.level != 0; },
      [&](const SkillFields& s, Json& item) {
        put_text(item, "name", cv.*s.name);
        item["level"] = kSkillLevelNames[clamped_level(cv.*s.level)];
      });
  // The personal skills follow the ordinary ones and are written even at level 0. The keyword
  // keeps them from using up ordinary slots when the file is read back.
  for (const NamedLevel& p : kPersonalSkills)
    skills.push_back(Json{{"name", p.name},
                          {"level", kSkillLevelNames[clamped_level(cv.*p.level)]},
                          {"keywords", Json::array({kPersonalKeyword})}});
  doc["skills"] = std::move(skills);

  std::vector<std::string> languages = split_languages(cv.P_Languages);
  Json language_list = Json::array();
  for (const std::string& l : languages) language_list.push_back(Json{{"language", l}});
  doc["languages"] = std::move(language_list);
  // "English,German" would come back as "English, German", so the typed text is kept whenever
  // splitting and joining it changes it.
  if (joined(languages, ", ") != cv.P_Languages) custom["languages"] = cv.P_Languages;

  Json interests = Json::array();
  for (const Hobby& h : kHobbies)
    if (cv.*h.flag != 0) interests.push_back(Json{{"name", h.name}});
  doc["interests"] = std::move(interests);

  doc["references"] = entry_list(
      kReferees,
      [&](const Referee& r) { return !(cv.*r.name).empty() || !(cv.*r.position).empty(); },
      [&](const Referee& r, Json& item) {
        put_text(item, "name", cv.*r.name);
        put_text(item, "reference", cv.*r.position);
      });
  // A list with its own length: a referee with a phone but no name or position is absent from the
  // standard list and still has a place here.
  Json contacts = entry_list(
      kReferees,
      [&](const Referee& r) { return !(cv.*r.phone).empty() || !(cv.*r.mail).empty(); },
      [&](const Referee& r, Json& item) {
        put_text(item, "phone", cv.*r.phone);
        put_text(item, "email", cv.*r.mail);
      });
  if (!contacts.empty()) custom["references"] = std::move(contacts);

  for (const NamedText& t : kCustomTexts) put_text(custom, t.key, cv.*t.field);
  // 1 and 2 have words in the file; any other value is written as its number.
  if (cv.male == 1 || cv.male == 2)
    custom["gender"] = cv.male == 2 ? "female" : "male";
  else
    custom["gender"] = cv.male;
  // Has to come after work and education, whose writers fill typed_dates through put_period().
  if (!typed_dates.empty()) custom["dates"] = std::move(typed_dates);
  // Numbers that are not finite have no JSON form; they read back as their blank values.
  Json crop = Json::object();
  for (const NamedNumber& n : kCropState)
    if (std::isfinite(cv.*n.field)) crop[n.key] = cv.*n.field;
  custom["cropState"] = std::move(crop);
  Json carousel = Json::object();
  for (const NamedNumber& n : kCarousel)
    if (std::isfinite(cv.*n.field)) carousel[n.key] = cv.*n.field;
  carousel["changTamp"] = cv.changTamp;
  custom["carousel"] = std::move(carousel);
  custom["pageno"] = cv.pageno;
  custom["language"] = std::string(language_tag(cv.language));

  doc["custom"] = Json{{"resumaro", std::move(custom)}};
  return doc;
}

std::string dump(const Json& doc) {
  return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// ---- import ----

// The first fault of a file; ends the read.
struct Refusal {
  // The complete message with the path of the value at fault. The struct is not derived from
  // std::exception, so the reader needs a catch clause of its own for it.
  std::string line;
};

const char* kind_name(const Json& v) {
  // The number kinds (integer, unsigned, floating point) share the default branch.
  switch (v.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::string:
      return "a text";
    case Json::value_t::boolean:
      return "true or false";
    case Json::value_t::null:
      return "null";
    default:
      return "a number";
  }
}

[[noreturn]] void refuse_type(const std::string& path, const char* expected, const Json& found) {
  // Gives messages such as "work[2].position: expected a text, found a number". Because this
  // throws, the callers may go on to use the value as the expected type.
  throw Refusal{path + ": expected " + expected + ", found " + kind_name(found)};
}

std::string member_path(const std::string& path, std::string_view key) {
  // An empty path stands for the top of the document, so its members read "work" and not ".work".
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// The member `key` of `object`; null when it is absent or null.
const Json* member(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

const Json* object_at(const Json& object, std::string_view key, const std::string& path) {
  // The pattern shared by the readers below: an absent or null member is no fault and gives an
  // empty result, while a value of another type ends the import. The pointer leads into `object`,
  // so the document has to outlive it.
  const Json* v = member(object, key);
  if (v && !v->is_object()) refuse_type(member_path(path, key), "an object", *v);
  return v;
}

const Json* list_at(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = member(object, key);
  if (v && !v->is_array()) refuse_type(member_path(path, key), "a list", *v);
  return v;
}

std::optional<std::string> text_at(const Json& object, std::string_view key,
                                   const std::string& path) {
  const Json* v = member(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) refuse_type(member_path(path, key), "a text", *v);
  return v->get<std::string>();
}

std::optional<double> number_at(const Json& object, std::string_view key,
                                const std::string& path) {
  const Json* v = member(object, key);
  if (!v) return std::nullopt;
  if (!v->is_number()) refuse_type(member_path(path, key), "a number", *v);
  return v->get<double>();
}

std::string item_path(const std::string& path, size_t i) {
  // The index counts from 0, as in JSON paths: "work[0]" is the first job.
  return path + "[" + std::to_string(i) + "]";
}

// Each item of the list `key`, which must be objects.
template <class Visit>
void each_object(const Json& parent, std::string_view key, const std::string& path, Visit visit) {
  // Calls `visit` with the item, its path and its index, in list order. A return inside the
  // visitor skips that item and goes on with the next. Unlike a null member, a null item in the
  // list is refused, since it is not an object.
  const Json* list = list_at(parent, key, path);
  if (!list) return;
  const std::string list_path = member_path(path, key);
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& item = (*list)[i];
    if (!item.is_object()) refuse_type(item_path(list_path, i), "an object", item);
    visit(item, item_path(list_path, i), i);
  }
}

std::vector<std::string> texts_at(const Json& object, std::string_view key,
                                  const std::string& path) {
  std::vector<std::string> out;
  // An absent list gives an empty vector; an item that is not a text, null included, ends the
  // import.
  const Json* list = list_at(object, key, path);
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& v = (*list)[i];
    if (!v.is_string()) refuse_type(item_path(member_path(path, key), i), "a text", v);
    out.push_back(v.get<std::string>());
  }
  return out;
}

struct Counts {
  size_t work = 0, education = 0, skills = 0, references = 0;
  // Items met after the record's slots ran out. summary() adds the table's size to get the total.
  size_t work_over = 0, education_over = 0, skills_over = 0, references_over = 0;
  // These count losses that do not stop the import: interests without a hobby, level words read as
  // 0, and texts shortened by set().
  size_t interests_unmatched = 0, levels_unknown = 0, texts_cut = 0;
  bool photo_link = false;
};

// Fills the result in place, holding references to it, so `out` must outlive the object. run() may
// throw Refusal halfway with the record partly filled; read_json_resume() then throws that record
// away.
class Importer {
 public:
  explicit Importer(JsonResumeRead& out) : out_(out), cv_(out.cv) {}

  void run(const Json& doc) {
    if (!doc.is_object()) refuse_type("the file", "an object", doc);
    // Both levels of custom.resumaro may be absent. An empty object then stands in, so that the
    // readers below need no null checks.
    const Json* custom = nullptr;
    if (const Json* c = object_at(doc, "custom", "")) custom = object_at(*c, "resumaro", "custom");
    static const Json kEmpty = Json::object();
    const Json& ours = custom ? *custom : kEmpty;
    const std::string ours_path = "custom.resumaro";
    // Must be set before read_work() and read_education(), which reach it through period_of().
    typed_dates_ = object_at(ours, "dates", ours_path);

    read_basics(doc, ours, ours_path);
    read_work(doc);
    read_education(doc);
    read_skills(doc);
    read_languages(doc, ours, ours_path);
    read_interests(doc);
    read_references(doc, ours, ours_path);
    read_ours(ours, ours_path);
    read_language(doc, ours, ours_path);
    // Comes last because the readers above are what fill the counters.
    out_.left_out = summary();
  }

 private:
  void set(Text field, const std::string& value) {
    // Texts up to kMaxTextFieldBytes are kept whole. A longer one ends where cut_at_boundary()
    // puts the cut, and it is counted so that the summary can report it.
    size_t keep = value.size() <= kMaxTextFieldBytes ? value.size()
                                                     : cut_at_boundary(value, kMaxTextFieldBytes);
    if (keep < value.size()) ++counts_.texts_cut;
    cv_.*field = value.substr(0, keep);
  }

  void set_if(Text field, const std::optional<std::string>& value) {
    // An absent text leaves the field as it is, while an empty one that is present clears it.
    if (value) set(field, *value);
  }

  void read_basics(const Json& doc, const Json& ours, const std::string& ours_path) {
    const Json* basics = object_at(doc, "basics", "");
    static const Json kEmpty = Json::object();
    const Json& b = basics ? *basics : kEmpty;
    set_if(&CvRecord::P_Name, text_at(b, "name", "basics"));
    set_if(&CvRecord::P_Specialty, text_at(b, "label", "basics"));
    set_if(&CvRecord::P_Mobile, text_at(b, "phone", "basics"));
    set_if(&CvRecord::Profile, text_at(b, "summary", "basics"));

    std::optional<std::string> email = text_at(b, "email", "basics");
    std::optional<std::string> typed_email = text_at(ours, "email", ours_path);
    // The standard address comes first. The export writes one or the other, so the typed one
    // counts when basics.email is absent.
    set_if(&CvRecord::P_Email, email ? email : typed_email);

    std::optional<std::string> url = text_at(b, "url", "basics");
    std::optional<std::string> typed_site = text_at(ours, "website", ours_path);
    if (typed_site && (!url || *url == web_address(*typed_site)))
      set(&CvRecord::L_Website, *typed_site);
    else
      set_if(&CvRecord::L_Website, url);

    if (const Json* loc = object_at(b, "location", "basics")) {
      std::optional<std::string> address = text_at(*loc, "address", "basics.location");
      std::vector<std::string> parts;
      // Without an "address" the other parts are joined in this order, as in "10115, Berlin, DE";
      // missing and empty ones are skipped.
      for (const char* key : {"postalCode", "city", "region", "countryCode"})
        if (auto part = text_at(*loc, key, "basics.location"); part && !part->empty())
          parts.push_back(*part);
      if (address && !address->empty())
        set(&CvRecord::P_Adress, *address);
      else
        set(&CvRecord::P_Adress, joined(parts, ", "));
    }

    each_object(b, "profiles", "basics", [&](const Json& p, const std::string& path, size_t) {
      std::string network = folded(text_at(p, "network", path).value_or(""));
      std::optional<std::string> username = text_at(p, "username", path);
      std::optional<std::string> link = text_at(p, "url", path);
      // The first profile that fills a network's field wins, and later ones for the same network
      // are ignored. The link stands in when the user name is missing or empty.
      for (const Network& n : kNetworks)
        if (network == folded(n.name) && (cv_.*n.field).empty())
          set(n.field, username && !username->empty() ? *username : link.value_or(""));
    });

    if (std::optional<std::string> image = text_at(b, "image", "basics"); image && !image->empty())
      read_image(*image);
  }

  void read_image(const std::string& image) {
    if (!starts_with_nocase(image, "data:")) {
      counts_.photo_link = true;  // a web address: nothing is fetched
      return;
    }
    size_t comma = image.find(',');
    // 5 is the length of "data:". Without a comma `head` stays empty, so the type stays empty too
    // and the Refusal below is thrown before `comma + 1` is used.
    std::string head = comma == std::string::npos ? "" : folded(image.substr(5, comma - 5));
    std::string type;
    if (head == "image/png;base64") type = "image/png";
    if (head == "image/jpeg;base64" || head == "image/jpg;base64") type = "image/jpeg";
    if (type.empty())
      throw Refusal{"basics.image: only a PNG or JPEG picture in base64 can be taken"};
    std::optional<std::string> bytes = unbase64(std::string_view(image).substr(comma + 1));
    if (!bytes || bytes->empty()) throw Refusal{"basics.image: the picture's base64 is broken"};
    // Set once the base64 has decoded to at least one byte; the type comes from the header of the
    // data URI.
    out_.photo = std::move(*bytes);
    out_.photo_type = type;
  }

  // The period shown for an entry: the typed text kept with it while it still says the same
  // dates, else the dates themselves.
  std::string period_of(const Json& item, const std::string& path, const char* date_key) {
    std::optional<std::string> start = text_at(item, "startDate", path);
    std::optional<std::string> end = text_at(item, "endDate", path);
    std::optional<std::string> typed;
    if (typed_dates_) typed = text_at(*typed_dates_, date_key, "custom.resumaro.dates");
    // A missing date counts as fine here, so an entry without dates goes on to the typed text
    // below.
    bool iso = (!start || is_iso_date(*start)) && (!end || is_iso_date(*end));
    if (!iso) {
      // Dates written some other way are taken as the text they are.
      std::string s = start.value_or(""), e = end.value_or("");
      return s.empty() || e.empty() ? s + e : s + " - " + e;
    }
    std::optional<IsoPeriod> given;
    if (start || end) given = IsoPeriod{start.value_or(""), end.value_or("")};
    if (typed) {
      // A typed text that parses is kept if it gives exactly the dates in the entry. One that
      // doesn't parse is kept if the entry has no dates at all, which is how put_period() leaves
      // it. In other cases the dates were changed after the export, and they win.
      std::optional<IsoPeriod> said = parse_typed_period(*typed);
      if (said ? given && *said == *given : !given) return *typed;
    }
    return given ? format_period(*given) : "";
  }

  void read_work(const Json& doc) {
    each_object(doc, "work", "", [&](const Json& item, const std::string& path, size_t i) {
      // Jobs past the table are counted before their members are read, so a wrong type inside one
      // of them does not end the import.
      if (i >= kWork.size()) return void(++counts_.work_over);
      const WorkFields& w = kWork[i];
      ++counts_.work;
      std::optional<std::string> name = text_at(item, "name", path);
      // "company" is taken as the name when "name" is absent or null.
      if (!name) name = text_at(item, "company", path);
      set_if(w.name, name);
      set_if(w.position, text_at(item, "position", path));
      set(w.date, period_of(item, path, w.date_key));
      // The summary, then the highlights, run on as one paragraph: the achievement is one
      // wrapped text, so a line each would spend a line of a short room on every highlight.
      std::vector<std::string> parts;
      // The summary "Ran the shop" with the highlight "Cut costs" becomes "Ran the shop; Cut
      // costs". Without highlights the summary comes through run_on() unchanged.
      if (std::optional<std::string> summary = text_at(item, "summary", path))
        parts.push_back(*summary);
      for (std::string& h : texts_at(item, "highlights", path)) parts.push_back(std::move(h));
      set(w.summary, run_on(parts));
    });
  }

  void read_education(const Json& doc) {
    each_object(doc, "education", "", [&](const Json& item, const std::string& path, size_t i) {
      // As with jobs, schools past the table are counted and their members left unread.
      if (i >= kEducation.size()) return void(++counts_.education_over);
      const EducationFields& e = kEducation[i];
      ++counts_.education;
      set_if(e.institution, text_at(item, "institution", path));
      set_if(e.studyType, text_at(item, "studyType", path));
      set_if(e.area, text_at(item, "area", path));
      set(e.date, period_of(item, path, e.date_key));
    });
  }

  int level_of(const Json& item, const std::string& path) {
    std::optional<std::string> level = text_at(item, "level", path);
    // No level, or an empty one, means 0 and is not counted as unknown; a word or figure that
    // skill_level_of() can't read also gives 0 but is reported.
    if (!level || level->empty()) return 0;
    int n = skill_level_of(*level);
    if (n < 0) {
      ++counts_.levels_unknown;
      return 0;
    }
    return n;
  }

  void read_skills(const Json& doc) {
    // Counts ordinary slots apart from the list index, because a personal skill uses none: with A,
    // a personal Leadership and B in the list, A gets slot 1 and B slot 2.
    size_t next = 0;
    each_object(doc, "skills", "", [&](const Json& item, const std::string& path, size_t) {
      std::optional<std::string> name = text_at(item, "name", path);
      std::vector<std::string> keywords = texts_at(item, "keywords", path);
      int level = level_of(item, path);
      bool personal = false;
      for (const std::string& k : keywords) personal = personal || folded(k) == kPersonalKeyword;
      if (personal) {
        // A skill marked personal whose name matches no row falls through and is stored as an
        // ordinary skill.
        std::string n = folded(name.value_or(""));
        for (const NamedLevel& p : kPersonalSkills)
          if (n == folded(p.name) || n == p.also[0]) {
            cv_.*p.level = level;
            return;
          }
      }
      if (next >= kSkills.size()) return void(++counts_.skills_over);
      // An empty {} in the list takes a slot as well, which keeps the places that entry_list()
      // preserved.
      const SkillFields& s = kSkills[next++];
      ++counts_.skills;
      set_if(s.name, name);
      cv_.*s.level = level;
    });
  }

  void read_languages(const Json& doc, const Json& ours, const std::string& ours_path) {
    std::vector<std::string> names, shown;
    each_object(doc, "languages", "", [&](const Json& item, const std::string& path, size_t) {
      std::string language = text_at(item, "language", path).value_or("");
      std::string fluency = text_at(item, "fluency", path).value_or("");
      if (language.empty()) return;
      names.push_back(language);
      // A fluency is shown behind the name, as in "German (C1)".
      shown.push_back(fluency.empty() ? language : language + " (" + fluency + ")");
    });
    std::optional<std::string> typed = text_at(ours, "languages", ours_path);
    // The typed text is kept while it splits into the same languages as the list: "English,German"
    // survives for English and German. A language or fluency added by another tool makes the two
    // differ, and the list wins.
    if (typed && joined(split_languages(*typed), ", ") == joined(shown, ", "))
      set(&CvRecord::P_Languages, *typed);
    else
      set(&CvRecord::P_Languages, joined(shown, ", "));
  }

  void read_interests(const Json& doc) {
    each_object(doc, "interests", "", [&](const Json& item, const std::string& path, size_t) {
      std::string name = folded(text_at(item, "name", path).value_or(""));
      std::vector<std::string> keywords = texts_at(item, "keywords", path);
      // `word` has to be folded already. Empty words are turned away first, and the empty fillers
      // in `also` are skipped.
      auto matches = [&](const Hobby& h, const std::string& word) {
        if (word.empty()) return false;
        if (word == folded(h.name)) return true;
        for (std::string_view also : h.also)
          if (!also.empty() && word == also) return true;
        return false;
      };
      // The first matching row takes the interest and the return ends its visit, so one interest
      // sets at most one hobby. Keywords count just when the interest has no name, so a named
      // interest that matches nothing isn't filed under one of its keywords.
      for (const Hobby& h : kHobbies) {
        bool hit = matches(h, name);
        for (const std::string& k : keywords) hit = hit || (name.empty() && matches(h, folded(k)));
        if (hit) {
          cv_.*h.flag = 1;
          return;
        }
      }
      // Reached when no row matched, which includes an interest with neither name nor keywords.
      ++counts_.interests_unmatched;
    });
  }

  void read_references(const Json& doc, const Json& ours, const std::string& ours_path) {
    each_object(doc, "references", "", [&](const Json& item, const std::string& path, size_t i) {
      if (i >= kReferees.size()) return void(++counts_.references_over);
      ++counts_.references;
      set_if(kReferees[i].name, text_at(item, "name", path));
      set_if(kReferees[i].position, text_at(item, "reference", path));
    });
    each_object(ours, "references", ours_path,
                [&](const Json& item, const std::string& path, size_t i) {
                  // Contacts are paired with the standard references by index; those past the
                  // table are skipped and don't add to the count.
                  if (i >= kReferees.size()) return;
                  set_if(kReferees[i].phone, text_at(item, "phone", path));
                  set_if(kReferees[i].mail, text_at(item, "email", path));
                });
  }

  void read_ours(const Json& ours, const std::string& path) {
    for (const NamedText& t : kCustomTexts) set_if(t.field, text_at(ours, t.key, path));
    // Texts are folded first, so "Female" and "F" give 2 and other texts give 1. Among numbers 2
    // stays 2 and the rest become 1; a list, an object or a boolean is refused. Without the member
    // the record keeps its value.
    if (const Json* g = member(ours, "gender")) {
      if (g->is_string()) {
        std::string v = folded(g->get<std::string>());
        cv_.male = v == "female" || v == "f" ? 2 : 1;
      } else if (g->is_number()) {
        double v = g->get<double>();
        cv_.male = v == 2 ? 2 : 1;
      } else {
        refuse_type(member_path(path, "gender"), "a text", *g);
      }
    }
    if (const Json* crop = object_at(ours, "cropState", path)) {
      for (const NamedNumber& n : kCropState)
        if (auto v = number_at(*crop, n.key, path + ".cropState")) {
          cv_.*n.field = *v;
          // One crop number is enough to set this; an empty or absent cropState leaves it as it
          // was.
          out_.crop_state_given = true;
        }
    }
    if (const Json* carousel = object_at(ours, "carousel", path)) {
      for (const NamedNumber& n : kCarousel)
        if (auto v = number_at(*carousel, n.key, path + ".carousel")) cv_.*n.field = *v;
      // Figures other than 0 and 1 are ignored, not refused, and the record keeps its value. The
      // test also makes the conversion to int exact.
      if (auto v = number_at(*carousel, "changTamp", path + ".carousel"); v && (*v == 0 || *v == 1))
        cv_.changTamp = int(*v);
    }
    // Takes whole numbers from 1 to 5; 0, 6 or 2.5 leaves the page number as it was. The range is
    // tested before the conversion, since casting a double too large for an int is undefined
    // behaviour.
    if (auto v = number_at(ours, "pageno", path); v && *v >= 1 && *v <= 5 && *v == std::floor(*v))
      cv_.pageno = int(*v);
  }

  // The page's language: ours, else the document's own (meta.language, a BCP 47 tag that other
  // tools write; a meta of another shape is theirs, not refused); a language the pages do not
  // print leaves English.
  void read_language(const Json& doc, const Json& ours, const std::string& path) {
    std::optional<std::string> tag = text_at(ours, "language", path);
    if (const Json* meta = member(doc, "meta"); !tag && meta && meta->is_object())
      if (const Json* l = member(*meta, "language"); l && l->is_string()) tag = l->get<std::string>();
    // With no tag anywhere the record keeps the language it started with.
    if (tag) cv_.language = language_from_tag(*tag).value_or(CvLanguage::English);
  }

  std::string summary() const {
    std::vector<std::string> parts;
    // Adds a part for one kind of list when something was left over. `fit` is the table's size,
    // which is right because an item is left over just when all slots are taken: 2 jobs too many
    // with 4 slots reads "2 of 6 jobs (4 jobs fit)".
    auto over = [&](size_t extra, size_t fit, const char* one, const char* many) {
      if (!extra) return;
      parts.push_back(std::to_string(extra) + " of " + std::to_string(extra + fit) + " " + many +
                      " (" + std::to_string(fit) + " " + (fit == 1 ? one : many) + " fit)");
    };
    over(counts_.work_over, kWork.size(), "job", "jobs");
    over(counts_.education_over, kEducation.size(), "school", "schools");
    over(counts_.skills_over, kSkills.size(), "skill", "skills");
    over(counts_.references_over, kReferees.size(), "reference", "references");
    if (size_t n = counts_.interests_unmatched)
      parts.push_back(std::to_string(n) + (n == 1 ? " interest" : " interests") +
                      " with no matching hobby");
    if (size_t n = counts_.levels_unknown)
      parts.push_back(std::to_string(n) + (n == 1 ? " skill level" : " skill levels") +
                      " not understood (read as Beginner)");
    if (size_t n = counts_.texts_cut)
      parts.push_back(std::to_string(n) + (n == 1 ? " text" : " texts") + " cut to " +
                      std::to_string(kMaxTextFieldBytes) + " bytes");
    if (counts_.photo_link) parts.push_back("the photo (a web address; nothing is fetched)");
    // An empty text tells the caller that there is nothing to report as left out.
    if (parts.empty()) return "";
    return "Not imported: " + joined(parts, ", ") + ".";
  }

  JsonResumeRead& out_;
  CvRecord& cv_;
  // Leads into the parsed document, which must therefore outlive the import; null when the file
  // keeps no typed dates.
  const Json* typed_dates_ = nullptr;
  Counts counts_;
};

// Line and column (both from 1) of byte offset `byte` (counted from 1, as the parser reports).
std::string position_of(std::string_view text, size_t byte) {
  size_t end = std::min(byte > 0 ? byte - 1 : 0, text.size());
  size_t line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((uint8_t(text[i]) & 0xC0) != 0x80) {
      // UTF-8 continuation bytes (10xxxxxx) are passed over, so a column is a character and not a
      // byte.
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The parser's own words, without its prefix and position.
std::string reason_of(const std::string& what) {
  size_t at = what.find("column ");
  if (at != std::string::npos) at = what.find(": ", at);
  std::string reason = at == std::string::npos ? what : what.substr(at + 2);
  return single_line_text(reason);
}

}  // namespace

// Reads a level from a word or a percentage and returns 0 to 4, or -1 when it is neither.
// Percentages are rounded up to the next step of 20: 20 % gives 39 / 20 - 1 = 0, 21 % gives 40 /
// 20 - 1 = 1, and 100 % gives 119 / 20 - 1 = 4.
int skill_level_of(std::string_view text) {
  std::string_view t = trimmed(text);
  if (!t.empty() && t.back() == '%') {
    std::string_view digits = trimmed(t.substr(0, t.size() - 1));
    // At most three digits are taken, which also keeps the sum below from overflowing.
    if (digits.empty() || digits.size() > 3) return -1;
    int percent = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return -1;
      percent = percent * 10 + (c - '0');
    }
    if (percent > 100) return -1;
    // The templates print level n as 20n + 20 %: each level covers the 20 % up to its figure.
    return percent == 0 ? 0 : std::clamp((percent + 19) / 20 - 1, 0, 4);
  }
  // The row number is the level, and the words must be in folded form. The names that the export
  // takes from kSkillLevelNames have to be found here once folded, or an exported level would read
  // back as unknown.
  static constexpr std::array<std::array<std::string_view, 5>, 5> kWords = {{
      {"beginner", "novice", "basic", "basics", "entry"},
      {"elementary", "familiar", "junior", "fair", "limited"},
      {"intermediate", "competent", "good", "moderate", "average"},
      {"advanced", "proficient", "experienced", "verygood", "strong"},
      {"master", "expert", "excellent", "native", "fluent"},
  }};
  std::string word = folded(t);
  for (size_t level = 0; level < kWords.size(); ++level)
    for (std::string_view w : kWords[level])
      if (word == w) return int(level);
  return -1;
}

JsonResumeWrite write_json_resume(const CvRecord& cv, std::string_view photo_png) {
  JsonResumeWrite out;
  out.text = dump(build(cv, photo_png));
  // The limit is the one read_json_resume() applies, so a file that a photo makes too large is
  // built again without it, and the caller is told through photo_left_out. When no photo would
  // have been written anyway, a second build would change nothing.
  if (out.text.size() > kJsonResumeMaxBytes && cv.sprite && !photo_png.empty()) {
    out.text = dump(build(cv, {}));
    out.photo_left_out = true;
  }
  return out;
}

namespace {

// True when lists and objects open more than `limit` levels deep somewhere in `text`; brackets
// inside texts do not count. Broken JSON is left to the parser.
bool nested_deeper_than(std::string_view text, int limit) {
  // Counts open brackets in one pass without recursion. With a limit of 2, "[[1]]" passes and a
  // third opening bracket ends the scan.
  int depth = 0;
  bool in_text = false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    // Inside a text a backslash skips the character after it, so an escaped quote does not end the
    // text and brackets there stay uncounted.
    if (in_text) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_text = false;
    } else if (c == '"') {
      in_text = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

JsonResumeRead read_json_resume(std::string_view text) {
  JsonResumeRead out;
  // Tested first, so that an oversized text is neither scanned nor parsed.
  if (text.size() > kJsonResumeMaxBytes) {
    // Shifting by 20 turns bytes into units of 1024 * 1024.
    out.error = "the file is larger than " + std::to_string(kJsonResumeMaxBytes >> 20) +
                " MB; a CV takes far less";
    return out;
  }
  // Depth is checked in a pass of its own: the parser's callback, the other way to check it,
  // rescans the parent after every object and makes a long list of objects quadratic.
  if (nested_deeper_than(text, kJsonResumeMaxDepth)) {
    out.error = "nested deeper than " + std::to_string(kJsonResumeMaxDepth) + " levels";
    return out;
  }
  // parse_error and out_of_range derive from Json::exception, so their handlers have to stand
  // before the general one, which would otherwise catch them first.
  try {
    Json doc = Json::parse(text.begin(), text.end());
    Importer(out).run(doc);
  } catch (const Json::parse_error& e) {
    out.error = "not JSON at " + position_of(text, e.byte) + ": " + reason_of(e.what());
  } catch (const Json::out_of_range& e) {
    // The parser's own check of numbers beyond a double ("number overflow parsing '1e400'").
    std::string what = e.what();
    // The number stands in single quotes in the message. The part after the first quote is taken
    // and the closing quote dropped; without quotes the number is left blank.
    size_t quote = what.find('\'');
    std::string number = quote == std::string::npos ? "" : what.substr(quote + 1);
    if (!number.empty() && number.back() == '\'') number.pop_back();
    out.error = "a number too large to hold: " + single_line_text(number);
  } catch (const Refusal& r) {
    out.error = single_line_text(r.line);
  } catch (const Json::exception& e) {
    out.error = single_line_text(e.what());
  } catch (const std::bad_alloc&) {
    out.error = "the file takes too much memory to read";
  }
  // The import may have filled part of the record before the fault. A fault in the third job, for
  // example, comes after the basics are stored. A fresh result carrying just the error replaces
  // it, so the caller does not get half a CV.
  if (!out.error.empty()) {
    JsonResumeRead refused;
    refused.error = std::move(out.error);
    return refused;
  }
  return out;
}

}  // namespace resumaro
