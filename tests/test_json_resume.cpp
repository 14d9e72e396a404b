// JSON Resume documents: a CV exported and imported again is the same CV; a document from
// elsewhere gives what fits and says what did not; hostile files are refused with one line and
// nothing written; what we write has the shapes the schema asks for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "document/json_resume.h"
#include "document/json_resume_slot.h"
#include "document/photo_shrink.h"
#include "document/save_schema.h"
#include "document/slot_files.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/image_decode.h"
#include "imaging/png_writer.h"
#include "platform/file_system.h"
#include "render/sample_cv.h"
#include "within_time.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using namespace std::string_literals;

// An Image with a size and a name but no pixels. The tests need a sprite that is not null, since a
// CV counts as having a photo when its sprite is set, while the picture bytes travel beside the
// record as a PNG string.
class Placeholder final : public Image {
 public:
  int width() const override { return 8; }
  int height() const override { return 6; }
  int frame_count() const override { return 1; }
  const std::string& name() const override { return name_; }

 private:
  std::string name_ = "photo";
};

// Every field of the save file, compared one by one (the photo by whether there is one).
void expect_same_record(const CvRecord& a, const CvRecord& b) {
  // The loop runs over the table of saved fields, so a field added to kSaveKeys is compared here
  // without a change to this function.
  for (const SaveKey& key : kSaveKeys) {
    // key.field is a variant of pointers to members. The generic lambda is compiled once per
    // alternative, and a.*member and b.*member pick the same field in both records.
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(a.*member)>;
          // An imported sprite is another object than the exported one, so comparing the pointers
          // themselves would fail even when both CVs have a photo.
          if constexpr (std::is_same_v<T, ImagePtr>)
            EXPECT_EQ(a.*member == nullptr, b.*member == nullptr) << key.key;
          else
            EXPECT_EQ(a.*member, b.*member) << key.key;
        },
        key.field);
  }
  // The language is compared apart from the table loop.
  EXPECT_EQ(a.language, b.language);
}

// The level fills all four bytes of each pixel, alpha included. Two levels give two different
// files, which lets a test tell an old photo from a new one by its bytes.
std::string small_png(uint8_t level = 200) {
  Bitmap b{8, 6, std::vector<uint8_t>(8 * 6 * 4, level)};
  return encode_png(b);
}

// A CV with every field at an edge: empty, the longest text a field takes, odd Unicode, levels
// 0 and 4, dates that do and do not parse, a website and e-mail that are not addresses.
CvRecord edge_cv() {
  CvRecord cv;
  // Half the cap in spaces: a text of nothing but blanks must come back neither trimmed nor taken
  // for empty.
  const std::string longest(kMaxTextFieldBytes / 2, ' ');
  std::string two_byte;
  while (two_byte.size() + 2 <= kMaxTextFieldBytes) two_byte += "\xC3\xA9";  // é
  // The text with a zero byte is built with its length, 8; from a plain literal the string would
  // end after "nul".
  const std::string odd[] = {
      "",
      two_byte,
      " Zo\xC3\xAB \xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB \xD7\xA2\xD7\x91\xD7\xA8\xD7\x99"
      "\xD7\xAA \"q\" = ; # \\ \t",
      "e\xCC\x81\xE2\x80\x8F\xEF\xBB\xBF line\nbreak \xE4\xB8\xAD\xE6\x96\x87 ",
      std::string("nul\0byte", 8),
      longest,
  };
  // The six texts are dealt out in turn to the text fields in table order, so the seventh text
  // field gets the empty one again. get_if gives null for fields of other types, and n moves on
  // only for texts.
  size_t n = 0;
  for (const SaveKey& key : kSaveKeys)
    if (auto* text = std::get_if<std::string CvRecord::*>(&key.field))
      cv.**text = odd[n++ % std::size(odd)];
  // The named fields below must be set after the loop, which has already put one of the odd texts
  // into every text field of the table.
  cv.ED_Date_1 = "09/2017 \xE2\x80\x93 03/2020";
  cv.ED_Date_2 = "";
  cv.ED_Date_3 = "Summer '19";
  cv.EX_Date_1 = "2020 - now";
  cv.EX_Date_2 = "Jun 2013 - Sep 2009";
  cv.EX_Date_3 = "2013 - 2015";
  cv.EX_Date_4 = "Sep 2009 - Jun 2013";
  cv.L_Website = "my site";
  cv.P_Email = "at@@home";
  // Uneven separators and a trailing comma: the typed text has to survive although the document
  // lists languages as separate items.
  cv.P_Languages = "English,French;  German , ";
  cv.S_Skill_2 = "";  // a hole among the skills, with a level
  cv.SK01 = 0;
  cv.SK02 = 4;
  cv.SK03 = 0;
  cv.SK08 = 4;
  cv.SK_Leadership = 4;
  cv.SK_Hardwork = 0;
  cv.male = 2;
  cv.hob1 = cv.hob10 = 1;
  cv.Rotate = -270;
  // The sum is 0.30000000000000004 as a double, so a writer that rounds to fewer digits would
  // bring back another number.
  cv.xscale = 0.1 + 0.2;
  // A tiny negative number needs its exponent and sign kept; written with fixed decimals it would
  // come back as zero.
  cv.left = -1e-300;
  cv.Sxx = -4800;
  cv.SxxCVchoise = -4200;
  cv.changTamp = 1;
  cv.pageno = 5;
  return cv;
}

TEST(JsonResume, AnExportImportsAsTheSameRecord) {
  struct Case {
    const char* what;
    CvRecord cv;
    bool photo;
  };
  CvRecord sample_with_photo = sample_cv();
  set_fitted_photo(sample_with_photo, std::make_shared<Placeholder>());
  CvRecord edge_with_photo = edge_cv();
  // The sprite is set directly here, so the odd crop numbers from edge_cv stay and must themselves
  // survive the round trip.
  edge_with_photo.sprite = std::make_shared<Placeholder>();
  // Only later entries are filled. If the export simply skipped the empty ones before them, the
  // third job would come back as the first.
  CvRecord entries_with_holes;
  entries_with_holes.EX_Place_3 = "Only the third job";
  entries_with_holes.ED_Degree_2 = "Only the second school";
  entries_with_holes.S_Skill_5 = "Fifth";
  entries_with_holes.R_Phone_2 = "+1 555";
  entries_with_holes.R_Name_2 = "Second referee";
  const Case cases[] = {
      {"the sample CV", sample_cv(), false},
      {"the sample CV with a photo", sample_with_photo, true},
      {"a blank CV", CvRecord{}, false},
      {"a CV at every edge", edge_cv(), false},
      {"a CV at every edge with a photo", edge_with_photo, true},
      {"entries with empty ones before them", entries_with_holes, false},
  };
  const std::string png = small_png();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    JsonResumeWrite written = write_json_resume(c.cv, c.photo ? png : "");
    EXPECT_FALSE(written.photo_left_out);
    JsonResumeRead read = read_json_resume(written.text);
    ASSERT_TRUE(read.ok()) << read.error;
    // An empty left_out means the import had nothing to report as lost.
    EXPECT_EQ(read.left_out, "");
    EXPECT_EQ(read.photo, c.photo ? png : "");
    // Our own export carries the crop state even when there is no photo, as half of these cases
    // show.
    EXPECT_EQ(read.crop_state_given, true);
    // The reader hands the photo back as bytes and leaves the sprite unset, so it is set here to
    // let the records match on having one.
    if (c.photo) read.cv.sprite = std::make_shared<Placeholder>();
    expect_same_record(read.cv, c.cv);
  }
}

TEST(JsonResume, TypedDatesAreIsoDatesWhenTheyParseAndKeptVerbatimWhenNot) {
  CvRecord cv;
  cv.EX_Position_1 = cv.EX_Position_2 = cv.EX_Position_3 = "Job";
  cv.EX_Date_1 = "Sep 2009 - Jun 2013";
  cv.EX_Date_2 = "2020 - now";
  cv.EX_Date_3 = "Summer '19";
  Json doc = Json::parse(write_json_resume(cv, "").text);
  // "Sep 2009 - Jun 2013" is split into two ISO months, "2009-09" and "2013-06". A bare year, as
  // in the next job, stays a year because no month may be invented.
  EXPECT_EQ(doc["work"][0]["startDate"], "2009-09");
  EXPECT_EQ(doc["work"][0]["endDate"], "2013-06");
  EXPECT_EQ(doc["work"][1]["startDate"], "2020");
  EXPECT_FALSE(doc["work"][1].contains("endDate")) << "ongoing";
  EXPECT_FALSE(doc["work"][2].contains("startDate"));
  // The typed text is kept under the custom section only when the ISO dates would not give it
  // back.
  const Json& dates = doc["custom"]["resumaro"]["dates"];
  EXPECT_FALSE(dates.contains("EX_Date_1")) << "the dates give it back";
  // The reader writes an open end as "Now" with a capital, so the typed "now" could not be rebuilt
  // from the start date alone.
  EXPECT_EQ(dates["EX_Date_2"], "2020 - now");
  EXPECT_EQ(dates["EX_Date_3"], "Summer '19");

  // Dates changed in another program win over the typed text kept beside them.
  doc["work"][1]["startDate"] = "2021-02";
  // Three outcomes in one read: the first job is rebuilt from its dates, the second has a changed
  // start that no longer agrees with the kept text, and the third has no dates, so its kept text
  // is used.
  JsonResumeRead read = read_json_resume(doc.dump());
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.cv.EX_Date_1, "Sep 2009 - Jun 2013");
  EXPECT_EQ(read.cv.EX_Date_2, "Feb 2021 - Now");
  EXPECT_EQ(read.cv.EX_Date_3, "Summer '19");
}

TEST(JsonResume, LevelsAreNamedAndReadBackFromTheirUsualNames) {
  // The names written on export must read back as the same number, so names and parser have to be
  // changed together.
  for (int level = 0; level <= 4; ++level)
    EXPECT_EQ(skill_level_of(kSkillLevelNames[level]), level);
  struct Case {
    const char* text;
    int level;
  };
  // Names are matched without regard to case or outer spaces. Percentages fall into five bands
  // with the upper end included: 20% is 0, 21% is 1, 60% is 2, 80% is 3, 100% is 4. Anything else
  // gives -1, such as 101%, a negative share, a lone percent sign or a number without one.
  const Case cases[] = {
      {"beginner", 0}, {"Novice", 0},      {"Basic", 0},       {"Fair", 1},
      {"intermediate", 2}, {"Competent", 2}, {"Proficient", 3}, {"EXPERT", 4},
      {"very good", 3}, {" Master ", 4},    {"20%", 0},         {"0%", 0},
      {"21 %", 1},      {"60%", 2},         {"80%", 3},         {"100%", 4},
      {"101%", -1},     {"-5%", -1},        {"%", -1},          {"Wizard", -1},
      {"", -1},         {"3", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(skill_level_of(c.text), c.level) << c.text;
}

TEST(JsonResume, AFileFromElsewhereGivesWhatFitsAndSaysWhatDidNot) {
  // The lists are longer than the record has room for, and some entries are empty objects or use
  // older keys such as "company". The counts in the message at the end follow from these lists, so
  // a change here changes that text too.
  Json doc = Json::parse(R"({
    "basics": {"name": "Ada", "label": "Engineer", "email": "ada@example.org",
               "url": "https://ada.example.org", "summary": "Builds things.",
               "location": {"city": "Leeds", "countryCode": "GB"},
               "profiles": [{"network": "LinkedIn", "url": "https://linkedin.com/in/ada"},
                            {"network": "twitter", "username": "@ada"},
                            {"network": "Mastodon", "username": "@ada@social"}],
               "image": "https://ada.example.org/me.jpg"},
    "work": [{"company": "One", "position": "P1", "startDate": "2020-01-15",
              "highlights": ["Did a.", "Did b."]},
             {"name": "Two", "startDate": "Spring 2019"}, {}, {}, {"name": "Five"},
             {"name": "Six"}],
    "education": [{"institution": "U1", "studyType": "BSc", "area": "Maths",
                   "startDate": "2010", "endDate": "2013"}, {}, {}, {"institution": "U4"}],
    "skills": [{"name": "s1", "level": "Expert"}, {"name": "s2", "level": "45%"},
               {"name": "s3", "level": "Wizard"}, {"name": "s4"}, {"name": "s5"},
               {"name": "s6"}, {"name": "s7"}, {"name": "s8"}, {"name": "s9"}, {"name": "s10"},
               {"name": "Team work", "level": "Advanced", "keywords": ["Personal"]},
               {"name": "Charm", "keywords": ["personal"]}],
    "languages": [{"language": "English", "fluency": "Native"}, {"language": "German"}],
    "interests": [{"name": "Soccer"}, {"name": "Video games"}, {"name": "Knitting"},
                  {"name": "Chess"}, {"keywords": ["photography"]}],
    "references": [{"name": "R1", "reference": "Boss"}, {"name": "R2"}, {"name": "R3"}],
    "volunteer": [{"organization": "Ignored"}],
    "meta": {"version": "v1.0.0"}
  })");
  JsonResumeRead read = read_json_resume(doc.dump());
  ASSERT_TRUE(read.ok()) << read.error;
  const CvRecord& cv = read.cv;
  EXPECT_EQ(cv.P_Name, "Ada");
  EXPECT_EQ(cv.P_Specialty, "Engineer");
  EXPECT_EQ(cv.P_Email, "ada@example.org");
  EXPECT_EQ(cv.L_Website, "https://ada.example.org");
  // The address is put together from the parts of the location that are present, joined by a
  // comma.
  EXPECT_EQ(cv.P_Adress, "Leeds, GB");
  EXPECT_EQ(cv.L_Linkedin, "https://linkedin.com/in/ada");
  EXPECT_EQ(cv.L_Twitter, "@ada");
  // The fluency goes in brackets after the language and is dropped, brackets and all, where there
  // is none.
  EXPECT_EQ(cv.P_Languages, "English (Native), German");
  EXPECT_EQ(cv.EX_Place_1, "One");
  // The day of "2020-01-15" is lost because the typed form holds a month and a year, and a missing
  // end date reads as ongoing.
  EXPECT_EQ(cv.EX_Date_1, "Jan 2020 - Now");
  EXPECT_EQ(cv.EX_Achievement_1, "Did a. Did b.");
  // A start date that does not parse is passed on as it stands, with no "Now" added.
  EXPECT_EQ(cv.EX_Date_2, "Spring 2019");
  // An empty entry keeps its place: the fourth job stays blank, and "Five" does not move up into
  // it.
  EXPECT_EQ(cv.EX_Place_4, "");
  EXPECT_EQ(cv.ED_University_1, "U1");
  EXPECT_EQ(cv.ED_Degree_1, "BSc");
  EXPECT_EQ(cv.ED_Specialization_1, "Maths");
  EXPECT_EQ(cv.ED_Date_1, "2010 - 2013");
  EXPECT_EQ(cv.S_Skill_1, "s1");
  EXPECT_EQ(cv.SK01, 4);
  EXPECT_EQ(cv.SK02, 2);
  // "Wizard" is not a known level, so the skill is kept at the lowest level and the message counts
  // it.
  EXPECT_EQ(cv.SK03, 0);
  EXPECT_EQ(cv.S_Skill_8, "s8");
  // The keyword "personal" in either case, together with a known name, sends an entry to the
  // personal skills, where it takes none of the eight ordinary places.
  EXPECT_EQ(cv.SK_Teamwork, 3);
  // Soccer and video games match by name, and the last interest has no name and matches by its
  // keyword. Knitting and chess are the two reported as unmatched.
  EXPECT_EQ(cv.hob4 + cv.hob10 + cv.hob7, 3) << "football, gaming, photography";
  EXPECT_EQ(cv.hob1 + cv.hob2 + cv.hob3 + cv.hob5 + cv.hob6 + cv.hob8 + cv.hob9, 0);
  EXPECT_EQ(cv.R_Name_1, "R1");
  EXPECT_EQ(cv.R_Position_1, "Boss");
  EXPECT_EQ(cv.R_Name_2, "R2");
  // The document gives no gender, and the field then holds 1.
  EXPECT_EQ(cv.male, 1);
  EXPECT_EQ(read.photo, "");
  // Without our custom section there is no crop state, which tells the slot import that a photo
  // would still have to be fitted.
  EXPECT_FALSE(read.crop_state_given);
  // "Charm" is no personal skill of ours: it is a ninth skill, one more than fit.
  EXPECT_EQ(read.left_out,
            "Not imported: 2 of 6 jobs (4 jobs fit), 1 of 4 schools (3 schools fit), 3 of 11 "
            "skills (8 skills fit), 1 of 3 references (2 references fit), 2 interests with no "
            "matching hobby, 1 skill level not understood (read as Beginner), the photo (a web "
            "address; nothing is fetched).");
}

TEST(JsonResume, TooLongTextsAreCutAtACharacterAndSaidSo) {
  std::string name;
  while (name.size() < kMaxTextFieldBytes + 10) name += "\xE2\x82\xAC";  // €, three bytes
  // The name is 1369 euro signs, 4107 bytes, and stands in two fields so that the message has to
  // count both cuts.
  Json doc = {{"basics", {{"name", name}, {"summary", name}}}};
  JsonResumeRead read = read_json_resume(doc.dump());
  ASSERT_TRUE(read.ok()) << read.error;
  // 4096 leaves a remainder of 1 when divided by 3, so the cut falls at 4095 bytes, after 1365
  // whole characters. A cut at exactly 4096 would leave a broken character at the end.
  EXPECT_EQ(read.cv.P_Name.size(), kMaxTextFieldBytes - kMaxTextFieldBytes % 3);
  EXPECT_EQ(read.cv.P_Name, name.substr(0, read.cv.P_Name.size()));
  EXPECT_EQ(read.left_out, "Not imported: 2 texts cut to 4096 bytes.");
}

// A job's highlights follow its summary in the achievement; nothing is dropped for want of room
// until the field's own limit, and that cut is said.
TEST(JsonResume, AJobsHighlightsFollowItsSummary) {
  struct Case {
    const char* work;
    const char* achievement;
  };
  // A part that ends in a full stop is followed by a space, any other part by "; ". Blanks at the
  // end of the summary are dropped before joining and empty highlights are skipped, but a summary
  // that stands alone is kept exactly as typed.
  const Case cases[] = {
      {R"({"summary": "Ran the desk.", "highlights": ["Cut costs by 20%", "Hired four"]})",
       "Ran the desk. Cut costs by 20%; Hired four"},
      {R"({"summary": "Ran the desk", "highlights": ["Did a.", "Did b."]})",
       "Ran the desk; Did a. Did b."},
      {R"({"summary": "Ran the desk.  ", "highlights": ["", "Did a."]})", "Ran the desk. Did a."},
      {R"({"summary": "", "highlights": ["Did a.", "Did b."]})", "Did a. Did b."},
      {R"({"summary": "Kept as typed.  "})", "Kept as typed.  "},
  };
  for (const Case& c : cases) {
    JsonResumeRead read = read_json_resume(std::string(R"({"work": [)") + c.work + "]}");
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.cv.EX_Achievement_1, c.achievement) << c.work;
    EXPECT_EQ(read.left_out, "") << c.work;
  }

  // The summary leaves ten bytes of room: "; " takes two and "Won the " the other eight. The
  // second highlight does not fit at all.
  const std::string long_summary(kMaxTextFieldBytes - 10, 'a');
  Json work = Json::object();
  work["summary"] = long_summary;
  work["highlights"] = Json::array({"Won the prize", "Led the team"});
  JsonResumeRead read = read_json_resume(Json::object({{"work", Json::array({work})}}).dump());
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.cv.EX_Achievement_1.size(), kMaxTextFieldBytes);
  EXPECT_EQ(read.cv.EX_Achievement_1,
            (long_summary + "; Won the prize").substr(0, kMaxTextFieldBytes));
  // The field counts as one cut text, however many highlights were lost by it.
  EXPECT_EQ(read.left_out, "Not imported: 1 text cut to 4096 bytes.");
}

TEST(JsonResume, InvalidUtf8InTheRecordIsReplacedWhenWritten) {
  CvRecord cv;
  // The first bad byte can never occur in UTF-8 and the last one starts a character that does not
  // follow. Each becomes one replacement character. This has to happen on writing, because the
  // reader refuses a document with invalid UTF-8.
  cv.P_Name = "bad \xFF name \xC3";
  JsonResumeWrite written = write_json_resume(cv, "");
  JsonResumeRead read = read_json_resume(written.text);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.cv.P_Name, "bad \xEF\xBF\xBD name \xEF\xBF\xBD");
}

// ---- hostile files ----

std::string nested(size_t depth, const char* open, const char* close) {
  std::string s;
  for (size_t i = 0; i < depth; ++i) s += open;
  for (size_t i = 0; i < depth; ++i) s += close;
  return s;
}

// error_has is a part of the message that must appear, not the whole of it, so the wording around
// it may change.
struct Hostile {
  const char* what;
  std::string text;
  const char* error_has;
};

// Used both for reading alone and for importing into a slot, so a case added here is checked in
// both places.
std::vector<Hostile> hostile_files() {
  // A valid document padded with blanks to one byte over the cap, so its size is the only reason
  // to refuse it.
  std::string over_cap = R"({"basics": {"name": "A"}})";
  over_cap.resize(kJsonResumeMaxBytes + 1, ' ');
  return {
      {"not JSON", "Name: Ada\nJob: engineer\n", "not JSON at line 1, column 1"},
      {"empty", "", "not JSON at line 1, column 1"},
      {"cut short", "{\n  \"basics\": {\"name\": \"A\"", "not JSON at line 2, column 25"},
      {"trailing junk", "{}\n}", "not JSON at line 2, column 1"},
      {"10,000 lists deep", nested(10'000, "[", "]"), "nested deeper than 64 levels"},
      {"10,000 objects deep", nested(10'000, "{\"a\":", "}"), "nested deeper than 64 levels"},
      {"65 levels", "{\"x\": " + nested(64, "[", "]") + "}", "nested deeper than 64"},
      {"larger than 1 MB", over_cap, "larger than 1 MB"},
      {"invalid UTF-8", "{\"basics\": {\"name\": \"A\xFF\"}}", "not JSON at line 1, column 23"},
      {"a lone surrogate", R"({"basics": {"name": "\ud800"}})", "not JSON at line 1"},
      {"1e400", R"({"custom": {"resumaro": {"pageno": 1e400}}})", "a number too large to hold: 1e400"},
      {"-1e400 in a list", R"({"skills": [], "x": [-1e400]})", "a number too large to hold: -1e400"},
      {"a list at the top", "[]", "the file: expected an object, found a list"},
      {"a text at the top", "\"cv\"", "the file: expected an object, found a text"},
      {"a photo that is no picture type", R"({"basics": {"image": "data:text/html;base64,AAAA"}})",
       "basics.image: only a PNG or JPEG picture"},
      {"a photo with broken base64", R"({"basics": {"image": "data:image/png;base64,A*=="}})",
       "basics.image: the picture's base64 is broken"},
  };
}

TEST(JsonResume, HostileFilesAreRefusedWithOneLine) {
  for (const Hostile& h : hostile_files()) {
    SCOPED_TRACE(h.what);
    JsonResumeRead read = read_json_resume(h.text);
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error.find(h.error_has), std::string::npos) << read.error;
    // The message may quote parts of the file, and a line break among them must not split it.
    EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    // A refused file must leave the record blank, not filled up to the point where the error was
    // found.
    expect_same_record(read.cv, CvRecord{});
  }
  // Just within the depth cap is fine.
  EXPECT_TRUE(read_json_resume("{\"x\": " + nested(63, "[", "]") + "}").ok());
}

// A long list of objects anywhere (here under "meta", which is not read) reads in a moment; the
// parse used to rescan the list after every object, twenty seconds for a megabyte. Brackets
// inside texts are no levels.
TEST(JsonResume, ALongListOfObjectsReadsInAMomentAndBracketsInTextsAreNoLevels) {
  // The list stops 16 bytes short of the cap, which leaves room for one more object and the
  // closing brackets. The result stays under the size limit and is refused for nothing else.
  std::string text = R"({"basics": {"name": "A"}, "meta": [)";
  while (text.size() < kJsonResumeMaxBytes - 16) text += "{},";
  text += "{}]}";
  // The result is shared and the text copied into the task, so the task owns what it touches even
  // if it outlasts the five seconds.
  auto read = std::make_shared<JsonResumeRead>();
  ASSERT_TRUE(testing::ends_within(std::chrono::seconds(5),
                                   [read, text] { *read = read_json_resume(text); }));
  ASSERT_TRUE(read->ok()) << read->error;
  EXPECT_EQ(read->cv.P_Name, "A");

  // 71 brackets in all would break the limit of 64 if they counted as levels. The escaped quote
  // before them checks that the scan does not take it for the end of the text.
  const std::string brackets(70, '[');
  JsonResumeRead named = read_json_resume(R"({"basics": {"name": "\"[)" + brackets + R"("}})");
  ASSERT_TRUE(named.ok()) << named.error;
  EXPECT_EQ(named.cv.P_Name, "\"[" + brackets);
}

// Every value of a full export in turn replaced by one of the wrong type: each is refused, the
// message naming the place.
TEST(JsonResume, AWrongTypeAnywhereIsRefusedNamingItsPlace) {
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, std::make_shared<Placeholder>());
  // These typed texts do not fit the standard keys as they stand, so the export also has to keep
  // them as typed, which gives the walk more places to spoil.
  cv.EX_Date_2 = "2020 - now";
  cv.L_Website = "my site";
  cv.P_Email = "not mail";
  cv.P_Languages = "English,French";
  const Json doc = Json::parse(write_json_resume(cv, small_png()).text);
  std::vector<Json::json_pointer> places;
  // Collects a pointer to every value below the root, lists and objects included as well as what
  // is in them. It is a std::function because a lambda cannot call itself by name.
  std::function<void(const Json&, const Json::json_pointer&)> walk =
      [&](const Json& v, const Json::json_pointer& at) {
        if (!at.empty()) places.push_back(at);
        if (v.is_object())
          for (auto it = v.begin(); it != v.end(); ++it) walk(it.value(), at / it.key());
        if (v.is_array())
          for (size_t i = 0; i < v.size(); ++i) walk(v[i], at / i);
      };
  walk(doc, Json::json_pointer());
  // Guards the loop below against passing because there was nearly nothing to check.
  ASSERT_GT(places.size(), 100u);
  for (const Json::json_pointer& place : places) {
    SCOPED_TRACE(place.to_string());
    // Each round starts from a fresh copy, so exactly one value is wrong and the message can only
    // mean that one.
    Json bad = doc;
    const Json& old = bad[place];
    // A text becomes true, a number becomes the text "7", an object becomes a list, and a list or
    // a boolean becomes a text. old refers into bad, so the replacement is chosen before bad is
    // changed.
    Json wrong = old.is_string() ? Json(true) : old.is_number() ? Json("7") :
                 old.is_object() ? Json::array() : Json("list");
    if (place.back() == "gender") wrong = Json::array();  // it takes a text or a number
    bad[place] = wrong;
    JsonResumeRead read = read_json_resume(bad.dump());
    ASSERT_FALSE(read.ok());
    // The last step of the pointer is a key or a list index. Messages write an index in square
    // brackets, so it is searched for as "[2]"; a bare 2 could match some other digit in the
    // message.
    const std::string last = place.back();
    const bool index = !last.empty() && std::isdigit(static_cast<unsigned char>(last[0]));
    EXPECT_NE(read.error.find(index ? "[" + last + "]" : last), std::string::npos) << read.error;
    EXPECT_NE(read.error.find("expected"), std::string::npos) << read.error;
  }
}

// ---- the shapes the schema asks for ----

// The formats the schema names (date, uri, email), checked by hand.
bool digits(std::string_view s) {
  // The check for empty is needed because all_of is true for an empty range.
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
// Takes a year, a year and month, or a full date: "2013", "2013-06", "2013-06-30". The length
// decides which, and the fixed positions are read only once the length is known to reach them.
bool date_shape(const std::string& d) {
  auto two = [&](size_t at, int lo, int hi) {
    // The digits are checked before stoi runs, since stoi throws on text that holds no number.
    return digits(d.substr(at, 2)) && std::stoi(d.substr(at, 2)) >= lo && std::stoi(d.substr(at, 2)) <= hi;
  };
  if (d.size() == 4) return digits(d);
  if (d.size() == 7) return digits(d.substr(0, 4)) && d[4] == '-' && two(5, 1, 12);
  return d.size() == 10 && digits(d.substr(0, 4)) && d[4] == '-' && two(5, 1, 12) && d[7] == '-' &&
         two(8, 1, 31);
}
bool printable_ascii(std::string_view s) {
  // Spaces and control characters fail the lower bound, DEL the upper. A byte above 127 fails one
  // or the other, depending on whether char is signed.
  return std::all_of(s.begin(), s.end(), [](char c) { return c > ' ' && c < 127; });
}
bool url_shape(const std::string& u) {
  // Holds the length of the scheme prefix, 8 or 7, and 0 when there is none.
  size_t scheme = u.rfind("https://", 0) == 0 ? 8 : u.rfind("http://", 0) == 0 ? 7 : 0;
  if (!scheme || !printable_ascii(u)) return false;
  std::string host = u.substr(scheme, u.find_first_of("/?#", scheme) - scheme);
  return host.find('.') != std::string::npos && host.front() != '.' && host.back() != '.';
}
bool email_shape(const std::string& e) {
  size_t at = e.find('@');
  // Exactly one @, not at the start, with a dot somewhere after it that does not end the address.
  // "at@@home" fails on the second @.
  return at != std::string::npos && at > 0 && e.find('@', at + 1) == std::string::npos &&
         printable_ascii(e) && e.find('.', at) != std::string::npos && e.back() != '.';
}
bool image_shape(const std::string& i) {
  const std::string head = "data:image/png;base64,";
  // The prefix is checked before the subtraction, which would wrap around for a text shorter than
  // the prefix. Padded base64 comes in groups of four characters.
  if (i.rfind(head, 0) != 0 || (i.size() - head.size()) % 4 != 0) return false;
  return std::all_of(i.begin() + long(head.size()), i.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='; });
}

// Keys read with at() must be in every export, even that of a nearly empty CV, because at() throws
// when one is missing. The others are optional and are looked up with contains first, since
// operator[] on a const document needs the key to exist.
void expect_schema_shapes(const Json& doc) {
  ASSERT_TRUE(doc.is_object());
  const Json& b = doc.at("basics");
  for (const char* key : {"name", "label", "phone", "summary"})
    if (b.contains(key)) {
      EXPECT_TRUE(b[key].is_string()) << key;
    }
  if (b.contains("email")) {
    EXPECT_TRUE(email_shape(b["email"])) << b["email"];
  }
  if (b.contains("url")) {
    EXPECT_TRUE(url_shape(b["url"])) << b["url"];
  }
  if (b.contains("image")) {
    EXPECT_TRUE(image_shape(b["image"]));
  }
  if (b.contains("location")) {
    EXPECT_TRUE(b["location"]["address"].is_string());
  }
  // A missing list of profiles is read as an empty one. Where a profile is written, network and
  // username are required and the url is optional.
  for (const Json& p : b.value("profiles", Json::array())) {
    EXPECT_TRUE(p.at("network").is_string());
    EXPECT_TRUE(p.at("username").is_string());
    if (p.contains("url")) {
      EXPECT_TRUE(url_shape(p["url"])) << p["url"];
    }
  }
  for (const char* list : {"work", "education"})
    for (const Json& item : doc.at(list))
      for (const char* key : {"startDate", "endDate"})
        if (item.contains(key)) {
          EXPECT_TRUE(date_shape(item[key])) << item[key];
        }
  for (const Json& s : doc.at("skills")) {
    if (s.contains("level")) {
      EXPECT_TRUE(s["level"].is_string());
    }
    for (const Json& k : s.value("keywords", Json::array())) EXPECT_TRUE(k.is_string());
  }
  for (const Json& l : doc.at("languages")) EXPECT_TRUE(l.at("language").is_string());
  for (const Json& i : doc.at("interests")) EXPECT_TRUE(i.at("name").is_string());
  for (const Json& r : doc.at("references"))
    for (auto it = r.begin(); it != r.end(); ++it) EXPECT_TRUE(it.value().is_string());
}

TEST(JsonResume, AnExportHasTheShapesTheSchemaAsksFor) {
  CvRecord sample = sample_cv();
  set_fitted_photo(sample, std::make_shared<Placeholder>());
  // Addresses in the forms people type: without a scheme, with nothing after the scheme, and with
  // a space inside. The first kind can be completed; the other two must not appear as a url.
  CvRecord addresses;
  addresses.L_Website = "www.example.com/~me?x=1";
  addresses.L_Linkedin = "linkedin.com/in/me";
  addresses.L_Behance = "http://";
  addresses.L_Facebook = "https://exa mple.com/";
  addresses.P_Email = "first.last+cv@sub.example.co.uk";
  addresses.EX_Position_1 = "Job";
  addresses.EX_Date_1 = "2001 - 2001";
  // The edge CV matters here because its website and e-mail are no addresses, so the export has to
  // leave them out of the fields with a fixed format.
  for (const CvRecord& cv : {sample, edge_cv(), addresses}) {
    Json doc = Json::parse(write_json_resume(cv, small_png()).text);
    expect_schema_shapes(doc);
  }
  Json doc = Json::parse(write_json_resume(addresses, "").text);
  EXPECT_EQ(doc["basics"]["url"], "https://www.example.com/~me?x=1");
  EXPECT_EQ(doc["basics"]["email"], "first.last+cv@sub.example.co.uk");
  // The index follows the order in which the export lists the profiles and must change with it.
  EXPECT_EQ(doc["basics"]["profiles"][1]["url"], "https://linkedin.com/in/me");
}

TEST(JsonResume, APhotoTooLargeToImportAgainIsLeftOut) {
  CvRecord cv = sample_cv();
  cv.sprite = std::make_shared<Placeholder>();
  std::string huge = small_png();
  // Base64 writes four characters for every three bytes, so a photo as large as the cap cannot fit
  // in the document. Only its size matters here; the bytes added are no picture.
  huge.resize(kJsonResumeMaxBytes, 'x');
  JsonResumeWrite written = write_json_resume(cv, huge);
  EXPECT_TRUE(written.photo_left_out);
  // What is written must stay within the cap the reader applies, or our own export would be
  // refused on import.
  EXPECT_LE(written.text.size(), kJsonResumeMaxBytes);
  JsonResumeRead read = read_json_resume(written.text);
  ASSERT_TRUE(read.ok()) << read.error;
  EXPECT_EQ(read.photo, "");
  EXPECT_EQ(read.cv.P_Name, cv.P_Name);
}

TEST(ShrinkPhoto, SmallerCopiesUntilOneFitsWithTheCropMovedAlong) {
  // The crop: the top half of a 1200 x 1600 photo, zoomed so that its square is 800 pixels.
  CvRecord cv;
  // The square is 800 photo pixels wide and is shown at 340 / 800 = 0.425, so width times scale is
  // 340. A smaller copy has to keep that product.
  cv.left = 200;
  cv.top = 100;
  cv.outW = cv.outH = 800;
  cv.xscale = cv.yscale = 340.0 / 800;
  cv.constantimgwidth = 1200;
  cv.constantimghigh = 1600;
  Bitmap opaque = testing::photo_like(1200, 1600);
  Bitmap clear = opaque;
  // Index 3 is the alpha byte of the first pixel, and steps of 97 * 4 land on the alpha of every
  // 97th pixel after it. A few pixels that are not opaque are enough to call for a PNG.
  for (size_t i = 3; i < clear.rgba.size(); i += 97 * 4) clear.rgba[i] = 100;
  struct Case {
    const char* what;
    const Bitmap& photo;
    size_t budget;
    std::string_view magic;
  } cases[] = {
      {"opaque: a JPEG", opaque, 60'000, "\xFF\xD8\xFF"},
      {"with transparency: a PNG", clear, 600'000, "\x89PNG"},
      {"nothing fits", opaque, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One entry for each copy offered, so the order of the sizes can be checked afterwards.
    std::vector<int> widths;
    std::optional<ShrunkPhoto> shrunk =
        shrink_photo(c.photo, cv, [&](const CvRecord& moved, std::string_view bytes) {
          DecodedImage d = decode_image(bytes);
          EXPECT_TRUE(d.ok());
          // The square covers the same part of the photo, in the copy's pixels.
          const double f = double(d.bitmap.width) / 1200;
          // For a copy 600 pixels wide f is 0.5 and the left edge moves from 200 to 100, while the
          // size shown on the page stays at 340.
          EXPECT_NEAR(moved.left, 200 * f, 1e-9);
          EXPECT_NEAR(moved.outW * moved.xscale, 340, 1e-9);
          // Compared as a share of the height and more loosely than the left edge, which leaves
          // room for a height rounded to whole pixels.
          EXPECT_NEAR(moved.top / moved.constantimghigh, 100.0 / 1600, 1e-3);
          EXPECT_EQ(moved.constantimgwidth, d.bitmap.width);
          widths.push_back(d.bitmap.width);
          // The callback decides whether a copy fits; false asks for a smaller one.
          return bytes.size() <= c.budget;
        });
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.front(), 1200) << "never enlarged: the crop already shows fewer than 2480";
    // Read backwards the widths must rise, so no later copy is wider than the one before it.
    EXPECT_TRUE(std::is_sorted(widths.rbegin(), widths.rend()));
    if (c.magic.empty()) {
      EXPECT_FALSE(shrunk);
      // Down to a square of about kShrinkMinCropSide pixels, no further.
      EXPECT_GE(widths.back() * 800 / 1200, kShrinkMinCropSide);
      // The square's side in the copy is the width times 800 / 1200. The last try must end less
      // than a factor of 0.8 above the floor, so giving up too early fails as well.
      EXPECT_LT(widths.back() * 800 / 1200, kShrinkMinCropSide / 0.8);
      continue;
    }
    ASSERT_TRUE(shrunk);
    // The first bytes show the format that was really written: a JPEG for opaque photos, a PNG
    // where transparency has to be kept.
    EXPECT_EQ(std::string_view(shrunk->bytes).substr(0, c.magic.size()), c.magic);
    EXPECT_LE(shrunk->bytes.size(), c.budget);
  }
}

// ---- into a slot ----

struct SlotFolder : ::testing::Test {
  testing::TempFolder tmp{"resumaro-json"};
  DiskFileSystem disk;
  SlotStore store{tmp.path(), disk};
  // Records the photo's size in the crop state, so a test can see from these two numbers that
  // fitting took place.
  PhotoFit fit = [](CvRecord& cv, double w, double h) {
    cv.constantimgwidth = w;
    cv.constantimghigh = h;
  };

  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp.path()))
      names.push_back(e.path().filename().string());
    // The order of a directory listing is unspecified, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SlotFolder, RefusedFilesWriteNothing) {
  std::vector<Hostile> cases = hostile_files();
  // Two more files with sound base64 whose content is not the picture type they declare, which
  // shows only when the picture itself is looked at.
  cases.push_back({"a PNG data URI that holds no PNG",
                   R"({"basics": {"image": "data:image/png;base64,aGVsbG8gd29ybGQ="}})",
                   "basics.image: not a PNG picture"});
  // The base64 is borrowed from an export: everything after the comma of its data URI is put
  // behind a JPEG prefix.
  cases.push_back({"a JPEG data URI that holds a PNG",
                   R"({"basics": {"image": "data:image/jpeg;base64,)" + [] {
                     std::string png = small_png();
                     CvRecord cv;
                     cv.sprite = std::make_shared<Placeholder>();
                     Json doc = Json::parse(write_json_resume(cv, png).text);
                     std::string uri = doc["basics"]["image"];
                     return uri.substr(uri.find(',') + 1);
                   }() + R"("}})",
                   "basics.image: not a JPEG picture"});
  for (const Hostile& h : cases) {
    SCOPED_TRACE(h.what);
    // Replacing is allowed here, so a refusal can come only from the file itself and not from the
    // slot being taken.
    SlotJsonImport imported = import_slot_json(store, disk, 2, h.text, true, fit);
    EXPECT_EQ(imported.status, SlotJsonImport::Status::Refused);
    EXPECT_NE(imported.error.find(h.error_has), std::string::npos) << imported.error;
    // The folder has to stay entirely empty, with no temporary file left behind either.
    EXPECT_EQ(files(), std::vector<std::string>{});
  }
}

// An import over a CV (resumaro-cv import --force) ended by a kill at any step: after the next
// start the slot holds the old CV with its old photo or the new one with its new photo (or none),
// never the new photo under the old CV.
TEST_F(SlotFolder, AnImportOverACvKilledAtAnyStepLeavesOldOrNewNeverAMix) {
  // Level 200 against 90 for the incoming photo, so the two differ in their bytes and a mix can be
  // recognised.
  const std::string old_png = small_png();
  CvRecord incoming = edge_cv();
  incoming.P_Name = "New person";
  incoming.sprite = std::make_shared<Placeholder>();
  JsonResumeWrite doc = write_json_resume(incoming, small_png(90));
  ASSERT_FALSE(doc.photo_left_out);
  CvRecord incoming_without = incoming;
  incoming_without.sprite = nullptr;
  JsonResumeWrite doc_without = write_json_resume(incoming_without, "");
  for (bool with_photo : {true, false}) {
    bool completed = false;
    // Each round dies one write step later than the last, until an import runs to its end
    // untouched. The bound of 200 only keeps a faulty import from looping forever, and the check
    // after the loop makes sure the end was reached.
    for (int kill_at = 0; !completed && kill_at < 200; ++kill_at) {
      SCOPED_TRACE((with_photo ? "with a photo, killed at step " : "no photo, killed at step ") +
                   std::to_string(kill_at));
      // Clears what the previous round left. files() returns a finished list, so removing files
      // while going through it is fine.
      for (const std::string& f : files()) fs::remove(tmp.path() + "/" + f);
      CvRecord old_cv;
      old_cv.P_Name = "Old person";
      old_cv.sprite = std::make_shared<Placeholder>();
      AppState state;
      state.CVchoise = 2;
      // The old CV is saved through the healthy disk, so the steps counted below belong to the
      // import alone.
      ASSERT_TRUE(store.Save(old_cv, state));
      testing::write_bytes(store.photo_path(2), old_png);

      int steps = 0;
      bool dead = false;
      DiskFileSystem dying([&](WriteStep, const std::string&) {
        // With kill_at 2 the first two steps go through and the third crashes. From then on every
        // step crashes, since a process that was killed writes nothing more.
        if (dead || steps++ == kill_at) dead = true;
        return dead ? FaultAction::Crash : FaultAction::Proceed;
      });
      SlotStore killed(tmp.path(), dying);
      SlotJsonImport r = import_slot_json(killed, dying, 2,
                                          with_photo ? doc.text : doc_without.text, true, fit);
      completed = !dead;
      if (completed) {
        EXPECT_TRUE(r.ok()) << r.error;
      }
      // The next start.
      store.finish_interrupted_change();
      CvRecord back;
      ASSERT_TRUE(store.Load(back, state, {}));
      const bool photo_there = fs::exists(store.photo_path(2));
      const std::string photo = photo_there ? testing::read_bytes(store.photo_path(2)) : "";
      // The name shows which CV survived, and the photo must belong to that one. An import that
      // ran to its end may not leave the old CV.
      if (back.P_Name == "Old person") {
        EXPECT_FALSE(completed);
        // EXPECT_TRUE around the comparison keeps a failure from printing the bytes of both
        // pictures.
        EXPECT_TRUE(photo == old_png) << "the old CV's photo";
      } else {
        EXPECT_EQ(back.P_Name, "New person");
        if (with_photo) {
          EXPECT_TRUE(photo_there && photo != old_png) << "the new CV's photo";
        } else {
          EXPECT_FALSE(photo_there) << "the old photo under a CV that has none";
        }
      }
    }
    EXPECT_TRUE(completed);
  }
}

TEST_F(SlotFolder, ExportAndImportThroughTheSlotFilesKeepTheCvAndItsPhoto) {
  CvRecord cv = edge_cv();
  cv.sprite = std::make_shared<Placeholder>();
  AppState state;
  state.CVchoise = 1;
  const std::string png = small_png();
  testing::write_bytes(store.photo_path(1), png);
  ASSERT_TRUE(store.Save(cv, state));

  SlotJsonExport exported = export_slot_json(store, disk, 1);
  ASSERT_TRUE(exported.ok()) << exported.error;
  // Slot 3 is still empty, so the import needs no leave to replace anything.
  SlotJsonImport imported = import_slot_json(store, disk, 3, exported.text, false, fit);
  ASSERT_TRUE(imported.ok()) << imported.error;
  EXPECT_EQ(imported.left_out, "");
  // A photo that is already a PNG comes through byte for byte.
  EXPECT_EQ(testing::read_bytes(store.photo_path(3)), png);

  CvRecord back;
  state.CVchoise = 3;
  // The loader passed in returns an image without reading the file. The record then has a sprite
  // like the original, and the photo's bytes were compared above.
  ASSERT_EQ(store.Open(back, state,
                       [](const std::string&) -> ImagePtr { return std::make_shared<Placeholder>(); })
                .status,
            OpenResult::Status::Opened);
  expect_same_record(back, cv);

  // The slot now holds a CV: without leave to replace it, nothing changes.
  const std::string saved = testing::read_bytes(store.save_path(3));
  SlotJsonImport again = import_slot_json(store, disk, 3, R"({"basics": {"name": "B"}})", false, fit);
  EXPECT_EQ(again.status, SlotJsonImport::Status::Occupied);
  EXPECT_EQ(testing::read_bytes(store.save_path(3)), saved);

  // Replaced by a CV without a photo: the old photo goes with the old CV.
  SlotJsonImport replaced = import_slot_json(store, disk, 3, R"({"basics": {"name": "B"}})", true, fit);
  ASSERT_TRUE(replaced.ok()) << replaced.error;
  EXPECT_FALSE(fs::exists(store.photo_path(3)));
  EXPECT_EQ(store.read_name(3), "B");
}

TEST_F(SlotFolder, APhotoWithoutCropStateIsFittedAndAJpegStoredAsPng) {
  struct Case {
    const char* type;
    std::string bytes;
  };
  const Bitmap picture = testing::quadrants(40, 30);
  const Case cases[] = {{"png", encode_png(picture)}, {"jpeg", testing::jpeg_of(picture)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The document has no custom section, so it brings no crop state. The export serves only to
    // turn the bytes into base64; its own prefix is cut off and the type under test put in its
    // place.
    Json doc = {{"basics", {{"name", "P"}, {"image", "data:image/"s + c.type + ";base64," +
                                                         [&] {
                                                           CvRecord cv;
                                                           cv.sprite = std::make_shared<Placeholder>();
                                                           std::string uri = Json::parse(
                                                               write_json_resume(cv, c.bytes).text)
                                                               ["basics"]["image"];
                                                           return uri.substr(uri.find(',') + 1);
                                                         }()}}}};
    // The second case goes into the slot the first one filled, so replacing has to be allowed.
    SlotJsonImport imported = import_slot_json(store, disk, 4, doc.dump(), true, fit);
    ASSERT_TRUE(imported.ok()) << imported.error;
    CvRecord back;
    AppState state;
    state.CVchoise = 4;
    store.Open(back, state,
               [](const std::string&) -> ImagePtr { return std::make_shared<Placeholder>(); });
    EXPECT_TRUE(back.sprite);
    // 40 and 30 are the picture's own size, put there by fit.
    EXPECT_EQ(back.constantimgwidth, 40);
    EXPECT_EQ(back.constantimghigh, 30);
    DecodedImage stored = decode_image(testing::read_bytes(store.photo_path(4)));
    ASSERT_TRUE(stored.ok());
    // Bytes 1 to 3 of a PNG file spell "PNG". The test holds for the JPEG case too, so that
    // picture was encoded anew before it was stored.
    EXPECT_EQ(testing::read_bytes(store.photo_path(4)).substr(1, 3), "PNG");
    EXPECT_EQ(stored.bitmap.width, 40);
  }
}

TEST_F(SlotFolder, AFailedSaveLeavesTheSlotAsItWas) {
  AppState state;
  state.CVchoise = 2;
  CvRecord old;
  old.P_Name = "Old";
  old.sprite = std::make_shared<Placeholder>();
  // Any bytes will do as the old photo, since the test compares the file with itself before and
  // after.
  testing::write_bytes(store.photo_path(2), "old photo");
  ASSERT_TRUE(store.Save(old, state));
  // Reads the save file and the photo anew at each call, so the same check gives the state before
  // and after the import.
  const auto before = [&] {
    return std::pair{testing::read_bytes(store.save_path(2)), testing::read_bytes(store.photo_path(2))};
  };
  auto kept = before();

  // Fails just the rename that would put the new save file of slot 2 in place. Other steps go
  // through, those for the photo among them, so the import has to make sure the old photo is still
  // there afterwards. Unlike a crash, a failure lets the import carry on and report it.
  DiskFileSystem failing([&](WriteStep step, const std::string& target) {
    return step == WriteStep::Rename && target == store.save_path(2) ? FaultAction::Fail
                                                                      : FaultAction::Proceed;
  });
  SlotStore failing_store(tmp.path(), failing);
  CvRecord cv;
  cv.sprite = std::make_shared<Placeholder>();
  SlotJsonImport imported = import_slot_json(failing_store, failing, 2,
                                             write_json_resume(cv, small_png()).text, true, fit);
  EXPECT_EQ(imported.status, SlotJsonImport::Status::WriteFailed);
  EXPECT_EQ(before(), kept);
}

}  // namespace
}  // namespace resumaro
