/*
 * Holds one constant table of the editor's text fields and answers the questions the editor pages
 * ask of it. The rows are grouped by page, so a page's fields are a contiguous slice cut out with
 * kPageStart, while a request code is found by searching the rows. The compiler checks the table
 * against kPageStart, so rows and offsets must be changed together. The remaining functions
 * convert between screen ids and page numbers and cut an empty field's hint out of its dialog
 * prompt. Nothing here changes at run time, so calls may come in any order.
 */
#include "screens/editor/editor_fields.h"

#include <array>

namespace resumaro {

namespace {

using R = CvRecord;
// These three short names fill the template column of the table. Bit t stands for template t and
// bit 0 stays clear, so kAll is 0x7FE.
constexpr TemplateSet kAll = templates_all();
// The full set with the listed bits cleared: but({7}) is 0x7FE without 0x080, which gives 0x77E.
constexpr TemplateSet but(std::initializer_list<int> ts) { return templates_but(ts); }
// Just the listed bits: only({6, 9}) is 0x040 | 0x200, which gives 0x240.
constexpr TemplateSet only(std::initializer_list<int> ts) { return templates_only(ts); }

// Prompts shared by several fields; each has two blanks between its label and the parenthesis.
constexpr const char* kRefName = "Name  (e.g. Desmor Kallet)";
constexpr const char* kRefPosition = "Position  (e.g. Director, Matrix media)";
constexpr const char* kRefPhone = "Phone  (e.g. +555 123 5566)";
constexpr const char* kRefMail = "Mail  (e.g. desmor.kallet@example.org)";
constexpr const char* kUniversity = "University  (e.g. NORTH CAROLINA UNIVERSITY)";
constexpr const char* kEdYear = "Year  (e.g. Dec 2002 - Nov 2006)";
constexpr const char* kDegree = "Degree  (e.g. M.Sc. Electric)";
// The text in the parentheses need not start with "e.g.": prompt_example returns whatever stands
// there, so the empty field shows "What you learned".
constexpr const char* kSpecialization = "Specialization  (What you learned)";
constexpr const char* kExPosition = "Position  (e.g. Supervising Designer)";
constexpr const char* kExYear = "Year  (e.g. Jun 2010 - Feb 2017)";
constexpr const char* kPlace = "Place  (e.g. MEDIA DESIGN STUDIOS)";
constexpr const char* kAchievement = "Achievement  (What you achieved)";

// clang-format off
constexpr EditorField kFields[] = {
    // ---- page 1: personal details, x 300 ----
    {1, &R::P_Name, 1, "P_Name", "Name", "Name  (e.g. Orvan Telick)", kAll, 300, 560, 349, 560},
    {2, &R::P_Specialty, 1, "P_Specialty", "Specialty", "Specialty  (e.g. Graphic Designer)", kAll, 300, 620, 386, 620},
    {3, &R::P_Birthday, 1, "P_Birthday", "Birthday", "Birthday  (e.g. 12th January 1997)", kAll, 300, 680, 306, 680},
    {4, &R::P_Relationship, 1, "P_Relationship", "Relationship", "Relationship  (e.g. Single)", but({1, 4, 7}), 300, 740, 204, 745},
    {5, &R::P_Nationality, 1, "P_Nationality", "Nationality", "Nationality  (e.g. American)", but({7}), 300, 800, 204, 805},
    {6, &R::P_Languages, 1, "P_Languages", "Languages", "Languages  (e.g. English,Germany)", but({4, 7}), 300, 860, 306, 865},
    {7, &R::P_Adress, 1, "P_Adress", "Address", "Address  (e.g. 27 Larkspur Lane, Millbrook)", but({6}), 300, 920, 425, 925},
    {8, &R::P_Mobile, 1, "P_Mobile", "Mobile", "Mobile  (+e.g. +555 301 2299)", kAll, 300, 980, 306, 980},
    {9, &R::P_Email, 1, "P_Email", "Email", "Email  (e.g. orvan.telick@example.com)", kAll, 300, 1040, 437, 1040},
    // ---- page 2: links and references, x 260 ----
    {10, &R::L_Facebook, 2, "L_Facebook", "Facebook", "Facebook  (e.g. facebook.example.com/otelick)", but({2}), 260, 150, 424, 150},
    {11, &R::L_Skype, 2, "L_Skype", "Skype", "Skype  (e.g. OrvanTelick)", only({7, 8, 9, 10}), 260, 210, 424, 210},
    {12, &R::L_Twitter, 2, "L_Twitter", "Twitter", "Twitter  (e.g. twitter.example.com/otelick)", only({7, 8, 9, 10}), 260, 270, 424, 270},
    {13, &R::L_Linkedin, 2, "L_Linkedin", "Linkedin", "Linkedin  (e.g. linkedin.example.com/in/otelick)", only({8, 9, 10}), 260, 330, 424, 330},
    {14, &R::L_Behance, 2, "L_Behance", "Behance", "Behance  (e.g. behance.example.com/otelick)", only({8, 9, 10}), 260, 390, 424, 390},
    {15, &R::L_Website, 2, "L_Website", "Website", "Website  (e.g. www.orvantelick.example.org )", only({8, 9, 10}), 260, 450, 424, 450},
    {16, &R::R_Name_1, 2, "R_Name_1", "Name", kRefName, but({1, 2, 10}), 260, 642, 386, 642},
    {17, &R::R_Position_1, 2, "R_Position_1", "Position", kRefPosition, but({1, 2, 10}), 260, 702, 452, 702},
    {18, &R::R_Phone_1, 2, "R_Phone_1", "Phone", kRefPhone, but({1, 2, 10}), 260, 762, 407, 761},
    // The referees' e-mails are offered only where the page draws them: templates 3 to 6.
    {19, &R::R_Mail_1, 2, "R_Mail_1", "Mail", kRefMail, only({3, 4, 5, 6}), 260, 822, 489, 821},
    {20, &R::R_Name_2, 2, "R_Name_2", "Name", kRefName, but({1, 2, 8, 10}), 260, 942, 386, 941},
    {21, &R::R_Position_2, 2, "R_Position_2", "Position", kRefPosition, but({1, 2, 8, 10}), 260, 1002, 452, 1000},
    {22, &R::R_Phone_2, 2, "R_Phone_2", "Phone", kRefPhone, but({1, 2, 8, 10}), 260, 1062, 407, 1060},
    {23, &R::R_Mail_2, 2, "R_Mail_2", "Mail", kRefMail, only({3, 4, 5, 6}), 260, 1122, 489, 1120},
    // ---- page 3: education and profile, x 300 ----
    {58, &R::ED_University_1, 3, "ED_University_1", "University", kUniversity, kAll, 300, 110, 425, 110},
    {24, &R::ED_Date_1, 3, "ED_Date_1", "Year", kEdYear, kAll, 300, 170, 295, 170},
    {25, &R::ED_Degree_1, 3, "ED_Degree_1", "Degree", kDegree, kAll, 300, 230, 407, 230},
    {26, &R::ED_Specialization_1, 3, "ED_Specialization_1", "Specialization", kSpecialization, kAll, 300, 290, 2190, 290},
    {59, &R::ED_University_2, 3, "ED_University_2", "University", kUniversity, kAll, 300, 370, 425, 370},
    {27, &R::ED_Date_2, 3, "ED_Date_2", "Year", kEdYear, kAll, 300, 430, 295, 430},
    {28, &R::ED_Degree_2, 3, "ED_Degree_2", "Degree", kDegree, kAll, 300, 490, 407, 490},
    {29, &R::ED_Specialization_2, 3, "ED_Specialization_2", "Specialization", kSpecialization, kAll, 300, 550, 2190, 550},
    {60, &R::ED_University_3, 3, "ED_University_3", "University", kUniversity, but({1, 2, 3, 7, 9}), 300, 630, 425, 630},
    {30, &R::ED_Date_3, 3, "ED_Date_3", "Year", kEdYear, but({1, 2, 3, 7, 9}), 300, 690, 295, 690},
    {31, &R::ED_Degree_3, 3, "ED_Degree_3", "Degree", kDegree, but({1, 2, 3, 7, 9}), 300, 750, 407, 750},
    {32, &R::ED_Specialization_3, 3, "ED_Specialization_3", "Specialization", kSpecialization, but({1, 2, 3, 7, 9}), 300, 810, 2190, 810},
    {33, &R::Profile, 3, "Profile", "Profile", "Profile  (e.g. I am a good communicator with proven inter personal skills and ...", kAll, 60, 950, 5091, 950},
    // ---- page 4: experience, x 300 ----
    {34, &R::EX_Position_1, 4, "EX_Position_1", "Position", kExPosition, kAll, 300, 110, 425, 110},
    {35, &R::EX_Date_1, 4, "EX_Date_1", "Year", kExYear, kAll, 300, 170, 295, 170},
    {36, &R::EX_Place_1, 4, "EX_Place_1", "Place", kPlace, kAll, 300, 230, 489, 230},
    {37, &R::EX_Achievement_1, 4, "EX_Achievement_1", "Achievement", kAchievement, kAll, 300, 290, 2190, 290},
    {38, &R::EX_Position_2, 4, "EX_Position_2", "Position", kExPosition, kAll, 300, 385, 425, 385},
    {39, &R::EX_Date_2, 4, "EX_Date_2", "Year", kExYear, kAll, 300, 445, 295, 445},
    {40, &R::EX_Place_2, 4, "EX_Place_2", "Place", kPlace, kAll, 300, 505, 489, 505},
    {41, &R::EX_Achievement_2, 4, "EX_Achievement_2", "Achievement", kAchievement, kAll, 300, 565, 2190, 565},
    {42, &R::EX_Position_3, 4, "EX_Position_3", "Position", kExPosition, but({1, 2, 5, 7}), 300, 660, 425, 660},
    {43, &R::EX_Date_3, 4, "EX_Date_3", "Year", kExYear, but({1, 2, 5, 7}), 300, 720, 295, 720},
    {44, &R::EX_Place_3, 4, "EX_Place_3", "Place", kPlace, but({1, 2, 5, 7}), 300, 780, 489, 780},
    {45, &R::EX_Achievement_3, 4, "EX_Achievement_3", "Achievement", kAchievement, but({1, 2, 5, 7}), 300, 840, 2190, 840},
    {46, &R::EX_Position_4, 4, "EX_Position_4", "Position", kExPosition, only({6, 9}), 300, 935, 425, 935},
    {47, &R::EX_Date_4, 4, "EX_Date_4", "Year", kExYear, only({6, 9}), 300, 995, 295, 995},
    {48, &R::EX_Place_4, 4, "EX_Place_4", "Place", kPlace, only({6, 9}), 300, 1055, 489, 1055},
    {49, &R::EX_Achievement_4, 4, "EX_Achievement_4", "Achievement", kAchievement, only({6, 9}), 300, 1115, 2190, 1115},
    // ---- page 5: skills, x 60 ----
    {50, &R::S_Skill_1, 5, "S_Skill_1", "1", "Skill_1  (e.g. Photoshop)", kAll, 60, 110, 221, 110},
    {51, &R::S_Skill_2, 5, "S_Skill_2", "2", "Skill_2  (e.g. Photoshop)", kAll, 60, 170, 221, 170},
    {52, &R::S_Skill_3, 5, "S_Skill_3", "3", "Skill_3  (e.g. Photoshop)", kAll, 60, 230, 221, 230},
    {53, &R::S_Skill_4, 5, "S_Skill_4", "4", "Skill_4  (e.g. Photoshop)", kAll, 60, 290, 221, 290},
    {54, &R::S_Skill_5, 5, "S_Skill_5", "5", "Skill_5  (e.g. Photoshop)", kAll, 60, 350, 221, 350},
    {55, &R::S_Skill_6, 5, "S_Skill_6", "6", "Skill_6  (e.g. Photoshop)", but({5, 7}), 60, 410, 221, 410},
    {56, &R::S_Skill_7, 5, "S_Skill_7", "7", "Skill_7  (e.g. Photoshop)", only({2, 8, 9, 10}), 60, 470, 221, 470},
    {57, &R::S_Skill_8, 5, "S_Skill_8", "8", "Skill_8  (e.g. Photoshop)", only({2, 8, 9, 10}), 60, 530, 221, 530},
};
// clang-format on
static_assert(std::size(kFields) == kFieldCodes);

// Where each page's fields begin in kFields.
constexpr std::array<size_t, kEditorPages + 1> kPageStart = {0, 9, 23, 36, 52, 60};

// Evaluated by the compiler through the static_assert below. A page number outside 1-5 would read
// kPageStart out of bounds, which a constant expression may not do, so that mistake stops the
// build too.
constexpr bool table_is_sound() {
  // One slot more than there are codes, so that a code is its own index; slot 0 stays unused.
  bool seen[kFieldCodes + 1] = {};
  for (size_t i = 0; i < std::size(kFields); ++i) {
    const EditorField& f = kFields[i];
    // The range tests must come before seen[f.code], which they keep within the array.
    if (f.code < 1 || f.code > kFieldCodes || seen[f.code]) return false;
    seen[f.code] = true;
    // Row i has to lie in the half-open range of its page. Code 10 is row 9 on page 2, and 9 <= 9
    // < 23 holds; a row added to page 1 without moving the later offsets would fail here.
    if (i < kPageStart[size_t(f.page - 1)] || i >= kPageStart[size_t(f.page)]) return false;
  }
  // With exactly kFieldCodes rows, no repeated code and none out of range, no code can be missing
  // either.
  return true;
}
static_assert(table_is_sound(), "every code once, pages in order");

}  // namespace

// The span views the static table, so pointers and references to its rows stay valid for the whole
// run.
std::span<const EditorField> editor_fields() { return kFields; }

// Returns a view of the table's own rows, not copies. AnswerHandler::advance depends on that: it
// finds a field's index by subtracting the span's start from the field's address.
std::span<const EditorField> page_fields(int page) {
  // An unknown page gives an empty span, so a loop over it does nothing.
  if (page < 1 || page > kEditorPages) return {};
  // The length is the next page's start minus this one's: page 3 begins at row 23 and has 36 - 23
  // = 13 rows. The sixth offset, 60, closes page 5.
  return std::span<const EditorField>(kFields).subspan(
      kPageStart[size_t(page - 1)], kPageStart[size_t(page)] - kPageStart[size_t(page - 1)]);
}

// A search rather than an index, because codes do not follow row order: code 58 opens page 3,
// right after code 23.
const EditorField* field_of_code(int code) {
  for (const EditorField& f : kFields)
    if (f.code == code) return &f;
  // Code 0 ends here as well; AnswerHandler sets Mtype to 0 when no field is pending.
  return nullptr;
}

// Works by distance from the first editor screen, so the five editor screens must stay consecutive
// in ScreenId, in page order.
std::optional<int> editor_page_of(ScreenId id) {
  int n = int(id) - int(ScreenId::get_info_personality) + 1;
  // Screens declared before the first editor page give zero or less, those after the last give
  // more than 5.
  if (n < 1 || n > kEditorPages) return std::nullopt;
  return n;
}

// The inverse of editor_page_of, resting on the same ScreenId order: page 4 is the first editor
// screen plus 3.
ScreenId editor_page_screen(int page) {
  if (page < 1 || page > kEditorPages) page = 1;
  return ScreenId(int(ScreenId::get_info_personality) + page - 1);
}

// The prompt must not be null, since a std::string is built from it.
std::string prompt_example(const char* prompt) {
  std::string p(prompt);
  size_t open = p.find('(');
  if (open == std::string::npos) return {};
  size_t close = p.find(')', open);
  // For "Name  (e.g. Orvan Telick)" the parentheses are at 6 and 24, so 17 characters are taken.
  // The Profile prompt has no closing one and yields everything to its end. The loop below trims
  // the blank that the Website prompt has before its parenthesis.
  std::string inner = p.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  while (!inner.empty() && inner.back() == ' ') inner.pop_back();
  // The Mobile prompt begins "+e.g. +555"; only that leading plus goes, and the number keeps its
  // own. Calling rfind with position 0 tests the start of the text alone.
  if (inner.rfind("+e.g. ", 0) == 0) inner.erase(0, 1);
  return inner;
}

}  // namespace resumaro
