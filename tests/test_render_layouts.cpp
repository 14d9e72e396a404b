// Every template drawn with the full sample CV and with a blank CV, checked item by item against
// an expectation transcribed from the layout tables in their written form: rows of items that
// share x, font, colour, alignment and wrap, each item's y in brackets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app_driver.h"
#include "recording_canvas.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

using testing::fake_page_images;
using testing::RecordingCanvas;

// ---- field names as the tables write them ----
const std::map<std::string, std::string CvRecord::*> kTextFields = {
    {"P_Name", &CvRecord::P_Name},
    {"P_Specialty", &CvRecord::P_Specialty},
    {"P_Birthday", &CvRecord::P_Birthday},
    {"P_Relationship", &CvRecord::P_Relationship},
    {"P_Nationality", &CvRecord::P_Nationality},
    {"P_Languages", &CvRecord::P_Languages},
    {"P_Adress", &CvRecord::P_Adress},
    {"P_Mobile", &CvRecord::P_Mobile},
    {"P_Email", &CvRecord::P_Email},
    {"L_Facebook", &CvRecord::L_Facebook},
    {"L_Skype", &CvRecord::L_Skype},
    {"L_Twitter", &CvRecord::L_Twitter},
    {"L_Linkedin", &CvRecord::L_Linkedin},
    {"L_Behance", &CvRecord::L_Behance},
    {"L_Website", &CvRecord::L_Website},
    {"R_Name_1", &CvRecord::R_Name_1},
    {"R_Position_1", &CvRecord::R_Position_1},
    {"R_Phone_1", &CvRecord::R_Phone_1},
    {"R_Mail_1", &CvRecord::R_Mail_1},
    {"R_Name_2", &CvRecord::R_Name_2},
    {"R_Position_2", &CvRecord::R_Position_2},
    {"R_Phone_2", &CvRecord::R_Phone_2},
    {"R_Mail_2", &CvRecord::R_Mail_2},
    {"ED_University_1", &CvRecord::ED_University_1},
    {"ED_Date_1", &CvRecord::ED_Date_1},
    {"ED_Degree_1", &CvRecord::ED_Degree_1},
    {"ED_Specialization_1", &CvRecord::ED_Specialization_1},
    {"ED_University_2", &CvRecord::ED_University_2},
    {"ED_Date_2", &CvRecord::ED_Date_2},
    {"ED_Degree_2", &CvRecord::ED_Degree_2},
    {"ED_Specialization_2", &CvRecord::ED_Specialization_2},
    {"ED_University_3", &CvRecord::ED_University_3},
    {"ED_Date_3", &CvRecord::ED_Date_3},
    {"ED_Degree_3", &CvRecord::ED_Degree_3},
    {"ED_Specialization_3", &CvRecord::ED_Specialization_3},
    {"Profile", &CvRecord::Profile},
    {"EX_Position_1", &CvRecord::EX_Position_1},
    {"EX_Date_1", &CvRecord::EX_Date_1},
    {"EX_Place_1", &CvRecord::EX_Place_1},
    {"EX_Achievement_1", &CvRecord::EX_Achievement_1},
    {"EX_Position_2", &CvRecord::EX_Position_2},
    {"EX_Date_2", &CvRecord::EX_Date_2},
    {"EX_Place_2", &CvRecord::EX_Place_2},
    {"EX_Achievement_2", &CvRecord::EX_Achievement_2},
    {"EX_Position_3", &CvRecord::EX_Position_3},
    {"EX_Date_3", &CvRecord::EX_Date_3},
    {"EX_Place_3", &CvRecord::EX_Place_3},
    {"EX_Achievement_3", &CvRecord::EX_Achievement_3},
    {"EX_Position_4", &CvRecord::EX_Position_4},
    {"EX_Date_4", &CvRecord::EX_Date_4},
    {"EX_Place_4", &CvRecord::EX_Place_4},
    {"EX_Achievement_4", &CvRecord::EX_Achievement_4},
    {"S_Skill_1", &CvRecord::S_Skill_1},
    {"S_Skill_2", &CvRecord::S_Skill_2},
    {"S_Skill_3", &CvRecord::S_Skill_3},
    {"S_Skill_4", &CvRecord::S_Skill_4},
    {"S_Skill_5", &CvRecord::S_Skill_5},
    {"S_Skill_6", &CvRecord::S_Skill_6},
    {"S_Skill_7", &CvRecord::S_Skill_7},
    {"S_Skill_8", &CvRecord::S_Skill_8},
};
// Levels have a map of their own because a pointer to an int member has another type than a
// pointer to a string member. Lookups go through at(), so a skill name misspelled in a table
// throws and fails the test instead of being passed over. The values come raw from the record, and
// each reader clamps them to 0..4 itself.
const std::map<std::string, int CvRecord::*> kLevelFields = {
    {"SK01", &CvRecord::SK01},
    {"SK02", &CvRecord::SK02},
    {"SK03", &CvRecord::SK03},
    {"SK04", &CvRecord::SK04},
    {"SK05", &CvRecord::SK05},
    {"SK06", &CvRecord::SK06},
    {"SK07", &CvRecord::SK07},
    {"SK08", &CvRecord::SK08},
    {"SK_Leadership", &CvRecord::SK_Leadership},
    {"SK_Creative", &CvRecord::SK_Creative},
    {"SK_Teamwork", &CvRecord::SK_Teamwork},
    {"SK_Communication", &CvRecord::SK_Communication},
    {"SK_Hardwork", &CvRecord::SK_Hardwork},
};

// ---- text rows, per template: x, font, colour, alignment, wrap (width / pitch), items ----
struct Row {
  // The rows of one template need not stand together: expected_texts walks the whole table and
  // picks by this number. That is how template 7 can have a second group of rows at the end.
  int tamplate;
  // The anchor as it is passed to draw_text, which is the left edge only for left-aligned rows. On
  // a right-aligned row it is where the text ends, on a centred one its middle. No width is needed
  // to predict it, so a fallback to a smaller font leaves it unchanged.
  float x;
  // The font before any fallback. An item that kFallbacks lists for this template may be expected
  // in a smaller one.
  const char* font;    // "36 B" is font_36_B, "36" is font_36
  // "by level" works only in a percentages cell, because expected_texts then looks the item's name
  // up among the levels to choose between white and black.
  const char* colour;  // "black", "white", "#RRGGBB", or "by level" (white above level 1)
  // Goes into the comparison as part of the description, so a text at the right anchor with the
  // wrong alignment still counts as a difference.
  const char* align;   // "left", "centre", "right"
  // The two numbers are compared with the wrap_width and line_pitch of the recorded style. With
  // "-" both stay 0, which describe takes as a text that does not wrap.
  const char* wrap;    // "-" or "width / pitch"
  // Blanks inside the quotes count: "Phone : " keeps its last blank, so the joined text must have
  // it too. Each bracketed number ends one item, while a + only joins terms of the same item.
  const char* items;   // "text" (y), `field` (y), "text" + `field` (y), `a` + " - " + `b` (y),
                       // gender text (y); a cell "percentages of ..." holds level percentages
};

// clang-format off
const Row kRows[] = {
    {1, 130, "36 B", "black", "left", "-", R"x("Name" (300), "Birthday" (400), "Nationality" (500), "Specialty" (600), "Mobile" (700), "Email" (800), "Address" (900), "ABOUT ME" (1150))x"},
    {1, 900, "36 B", "black", "left", "-", R"x("Languages" (500))x"},
    {1, 1255, "36 B", "black", "left", "-", R"x("Facebook" (800))x"},
    {1, 536, "36", "black", "left", "-", R"x(`P_Name` (300), `P_Birthday` (400), `P_Nationality` (500), `P_Specialty` (600), `P_Mobile` (700), `P_Email` (800), `P_Adress` (900))x"},
    {1, 1200, "36", "black", "left", "-", R"x(`P_Languages` (500))x"},
    {1, 1520, "36", "black", "left", "-", R"x(`L_Facebook` (800))x"},
    {1, 536, "30", "black", "left", "1700 / 50", R"x(`Profile` (1065))x"},
    {1, 410, "36 B", "black", "left", "-", R"x("PROFESSIONAL SKILLS" (1410))x"},
    {1, 1548, "36 B", "black", "left", "-", R"x("PERSONAL SKILLS" (1410))x"},
    {1, 130, "30", "black", "left", "-", R"x(`S_Skill_1` (1530), `S_Skill_2` (1610), `S_Skill_3` (1690), `S_Skill_4` (1770), `S_Skill_5` (1850), `S_Skill_6` (1930))x"},
    {1, 1360, "30", "black", "left", "-", R"x("Communication" (1530), "Creativity" (1610), "Teamwork" (1690), "Hard work" (1770), "Leadership" (1850))x"},
    {1, 100, "36 B", "black", "left", "-", R"x("EXPERIENCE" (2105), "EDUCATION" (2675))x"},
    {1, 520, "36 B", "black", "left", "-", R"x("POSITION" (2105))x"},
    {1, 1298, "36 B", "black", "left", "-", R"x("ACHIEVEMENT" (2105))x"},
    {1, 525, "36 B", "black", "left", "-", R"x("DEGREE" (2675))x"},
    {1, 1312, "36 B", "black", "left", "-", R"x("SPECIALIZATION" (2675))x"},
    {1, 130, "36 B", "black", "left", "250 / 80", R"x(`EX_Date_1` (2210), `EX_Date_2` (2420), `ED_Date_1` (2780), `ED_Date_2` (3000))x"},
    {1, 530, "36 B", "black", "left", "-", R"x(`EX_Position_1` (2210), `EX_Position_2` (2420), `ED_Degree_1` (2780), `ED_Degree_2` (3000))x"},
    {1, 530, "30", "black", "left", "-", R"x(`EX_Place_1` (2290), `EX_Place_2` (2500), `ED_University_1` (2860), `ED_University_2` (3080))x"},
    {1, 1340, "26", "black", "left", "1000 / 50", R"x(`EX_Achievement_1` (2220), `EX_Achievement_2` (2430), `ED_Specialization_1` (2790), `ED_Specialization_2` (3010))x"},
    {2, 115, "39 B", "white", "left", "-", R"x("TITLE" (295), "OBJECTIVE" (750), "SKILLS" (1085), "EXPERIENCE" (1511), "EDUCATION" (2023), "PERSONAL" (2510), "HOBBIES" (3142))x"},
    {2, 1600, "100 B", "black", "right", "-", R"x(`P_Name` (350))x"},
    {2, 1600, "39", "black", "right", "-", R"x(`P_Specialty` (500))x"},
    {2, 590, "30", "black", "left", "1740 / 60", R"x(`Profile` (784))x"},
    {2, 590, "30", "black", "left", "-", R"x(`S_Skill_1` (1150), `S_Skill_2` (1220), `S_Skill_3` (1290), `S_Skill_4` (1360))x"},
    {2, 1490, "30", "black", "left", "-", R"x(`S_Skill_5` (1150), `S_Skill_6` (1220), `S_Skill_7` (1290), `S_Skill_8` (1360))x"},
    {2, 1310, "26", "black", "left", "-", R"x(percentages of `SK01` (1150), `SK02` (1220), `SK03` (1290), `SK04` (1360))x"},
    {2, 2210, "26", "black", "left", "-", R"x(percentages of `SK05` (1150), `SK06` (1220), `SK07` (1290), `SK08` (1360))x"},
    {2, 1430, "30", "black", "left", "-", R"x("Leadership" (2650), "Creative" (2720), "Teamwork" (2790), "Communication" (2860), "Hard work" (2920))x"},
    {2, 2210, "26", "black", "left", "-", R"x(percentages of `SK_Leadership` (2650), `SK_Creative` (2720), `SK_Teamwork` (2790), `SK_Communication` (2860), `SK_Hardwork` (2920))x"},
    {2, 576, "30 B", "black", "left", "210 / 50", R"x(`EX_Date_1` (1570), `EX_Date_2` (1790), `ED_Date_1` (2050), `ED_Date_2` (2270))x"},
    {2, 936, "30 B", "black", "left", "-", R"x(`EX_Position_1` (1570), `EX_Position_2` (1790), `ED_Degree_1` (2050), `ED_Degree_2` (2270))x"},
    {2, 936, "26 B", "black", "left", "-", R"x(`EX_Place_1` (1620), `EX_Place_2` (1840), `ED_University_1` (2100), `ED_University_2` (2320))x"},
    {2, 936, "26", "black", "left", "1400 / 40", R"x(`EX_Achievement_1` (1670), `EX_Achievement_2` (1890), `ED_Specialization_1` (2150), `ED_Specialization_2` (2370))x"},
    {2, 576, "30", "black", "left", "-", R"x("Birthday" (2550), "Relationship" (2620), "Nationality" (2690), "Languages" (2760), "Phone" (2830), "Email" (2900), "Address" (2970))x"},
    {2, 800, "30", "black", "left", "-", R"x(":" (2550), ":" (2620), ":" (2760), ":" (2830), ":" (2900))x"},
    {2, 799, "30", "black", "left", "-", R"x(":" (2690))x"},
    {2, 801, "30", "black", "left", "-", R"x(":" (2970))x"},
    {2, 830, "30", "black", "left", "-", R"x(`P_Birthday` (2550), `P_Relationship` (2620), `P_Languages` (2760), `P_Mobile` (2830), `P_Email` (2900))x"},
    {2, 829, "30", "black", "left", "-", R"x(`P_Nationality` (2690))x"},
    {2, 831, "30", "black", "left", "-", R"x(`P_Adress` (2970))x"},
    {3, 930, "80 B", "white", "left", "-", R"x(`P_Name` (350))x"},
    {3, 930, "39", "white", "left", "-", R"x(`P_Specialty` (480))x"},
    {3, 120, "30 B", "#FF6100", "left", "-", R"x("PERSONAL" (1072), "PROFESSIONAL SKILLS" (1568), "PERSONAL SKILLS" (2112))x"},
    {3, 952, "30 B", "#FF6100", "left", "-", R"x("PROFILE" (700))x"},
    {3, 960, "30 B", "#FF6100", "left", "-", R"x("EXPERIENCE" (1100), "EDUCATION" (2100))x"},
    {3, 120, "30 B", "#009FD9", "left", "-", R"x("CONTACTS" (2665))x"},
    {3, 960, "30 B", "#009FD9", "left", "-", R"x("REFERENCES" (2800))x"},
    {3, 962, "26", "black", "left", "1320 / 50", R"x(`Profile` (792))x"},
    {3, 120, "30", "black", "left", "-", R"x("Birthday" (1150), "Relationship" (1210), "Nationality" (1270), "Languages" (1330))x"},
    {3, 344, "30", "black", "left", "-", R"x(":" (1150), ":" (1210), ":" (1330))x"},
    {3, 343, "30", "black", "left", "-", R"x(":" (1270))x"},
    {3, 374, "30", "black", "left", "-", R"x(`P_Birthday` (1150), `P_Relationship` (1210), `P_Languages` (1330))x"},
    {3, 373, "30", "black", "left", "-", R"x(`P_Nationality` (1270))x"},
    {3, 120, "30", "black", "left", "-", R"x(`S_Skill_1` (1660), `S_Skill_2` (1720), `S_Skill_3` (1780), `S_Skill_4` (1840), `S_Skill_5` (1900), `S_Skill_6` (1960))x"},
    {3, 120, "30", "black", "left", "-", R"x("Communication" (2200), "Creativity" (2260), "Teamwork" (2320), "Leadership" (2380), "Hard work" (2440))x"},
    {3, 240, "30", "black", "left", "-", R"x(`P_Mobile` (2780), `P_Email` (2880), `L_Facebook` (2980), `P_Adress` (3080))x"},
    {3, 960, "36 B", "black", "left", "-", R"x(`EX_Position_1` (1200), `EX_Position_2` (1500), `EX_Position_3` (1800), `ED_Degree_1` (2200), `ED_Degree_2` (2500))x"},
    {3, 960, "30", "black", "left", "-", R"x(`EX_Place_1` (1260), `EX_Place_2` (1560), `EX_Place_3` (1860), `ED_University_1` (2260), `ED_University_2` (2560))x"},
    {3, 960, "26", "black", "left", "1350 / 50", R"x(`EX_Achievement_1` (1320), `EX_Achievement_2` (1620), `EX_Achievement_3` (1920), `ED_Specialization_1` (2320), `ED_Specialization_2` (2620))x"},
    {3, 2280, "26 B", "black", "right", "-", R"x(`EX_Date_1` (1200), `EX_Date_2` (1500), `EX_Date_3` (1800), `ED_Date_1` (2200), `ED_Date_2` (2500))x"},
    {3, 960, "26 B", "black", "left", "-", R"x(`R_Name_1` (2900))x"},
    {3, 960, "26", "black", "left", "-", R"x(`R_Position_1` (2950), "Phone : " + `R_Phone_1` (3000), "Email : " + `R_Mail_1` (3050))x"},
    {3, 1680, "26 B", "black", "left", "-", R"x(`R_Name_2` (2900))x"},
    {3, 1680, "26", "black", "left", "-", R"x(`R_Position_2` (2950), "Phone : " + `R_Phone_2` (3000), "Email : " + `R_Mail_2` (3050))x"},
    {4, 2030, "39 B", "white", "centre", "-", R"x("ABOUT ME" (900), "PERSONAL SKILLS" (1640), "PERSONAL INFORMATION" (2384), "HOBBIES" (3010))x"},
    {4, 1680, "26", "white", "left", "700 / 50", R"x(`Profile` (1000))x"},
    {4, 1680, "26", "white", "left", "-", R"x("CREATIVE" (1780), "LEADERSHIP" (1860), "TEAM WORK" (1940), "COMMUNICATION" (2020), "HARD WORK" (2100))x"},
    {4, 2010, "26", "white", "left", "-", R"x(percentages of `SK_Creative` (1780), `SK_Leadership` (1860), `SK_Teamwork` (1940), `SK_Communication` (2020), `SK_Hardwork` (2100))x"},
    {4, 1784, "26", "white", "left", "-", R"x(`P_Birthday` (2470), `P_Nationality` (2528), `P_Mobile` (2586), `P_Email` (2644), `L_Facebook` (2702), `P_Adress` (2760))x"},
    {4, 1470, "80 B", "#0B0713", "right", "-", R"x(`P_Name` (130))x"},
    {4, 1470, "39", "#0B0713", "right", "-", R"x(`P_Specialty` (250))x"},
    {4, 170, "39 B", "#0B0713", "left", "-", R"x("EDUCATION" (490), "WORK EXPERIENCE" (1460), "PROFESSIONAL SKILLS" (2540), "REFERENCES" (3050))x"},
    {4, 170, "30 B", "#0B0713", "left", "-", R"x(`ED_Degree_1` + " - " + `ED_University_1` (616), `ED_Degree_2` + " - " + `ED_University_2` (872), `ED_Degree_3` + " - " + `ED_University_3` (1120))x"},
    {4, 170, "30 B", "#0B0713", "left", "-", R"x(`EX_Place_1` + " - " + `EX_Position_1` (1600), `EX_Place_2` + " - " + `EX_Position_2` (1880), `EX_Place_3` + " - " + `EX_Position_3` (2184))x"},
    {4, 170, "30", "#0B0713", "left", "-", R"x(`ED_Date_1` (672), `ED_Date_2` (928), `ED_Date_3` (1176), `EX_Date_1` (1656), `EX_Date_2` (1936), `EX_Date_3` (2240))x"},
    {4, 170, "26", "#0B0713", "left", "1300 / 40", R"x(`ED_Specialization_1` (736), `ED_Specialization_2` (984), `ED_Specialization_3` (1240), `EX_Achievement_1` (1704), `EX_Achievement_2` (1992), `EX_Achievement_3` (2296))x"},
    {4, 350, "30", "#0B0713", "centre", "-", R"x(`S_Skill_1` (2700), `S_Skill_4` (2840))x"},
    {4, 815, "30", "#0B0713", "centre", "-", R"x(`S_Skill_2` (2700), `S_Skill_5` (2840))x"},
    {4, 1280, "30", "#0B0713", "centre", "-", R"x(`S_Skill_3` (2700), `S_Skill_6` (2840))x"},
    {4, 500, "26", "#0B0713", "left", "-", R"x(percentages of `SK01` (2650), `SK04` (2790))x"},
    {4, 965, "26", "#0B0713", "left", "-", R"x(percentages of `SK02` (2650), `SK05` (2790))x"},
    {4, 1430, "26", "#0B0713", "left", "-", R"x(percentages of `SK03` (2650), `SK06` (2790))x"},
    {4, 450, "30 B", "#0B0713", "centre", "-", R"x(`R_Name_1` (3150))x"},
    {4, 450, "30", "#0B0713", "centre", "-", R"x(`R_Position_1` (3200), `R_Phone_1` (3250), `R_Mail_1` (3300))x"},
    {4, 1150, "30 B", "#0B0713", "centre", "-", R"x(`R_Name_2` (3150))x"},
    {4, 1150, "30", "#0B0713", "centre", "-", R"x(`R_Position_2` (3200), `R_Phone_2` (3250), `R_Mail_2` (3300))x"},
    {5, 1600, "40 B", "white", "centre", "-", R"x("ABOUT ME" (245))x"},
    {5, 430, "40 B", "white", "centre", "-", R"x("PROFESSIONAL SKILLS" (1175), "PERSONAL SKILLS" (1650), "PERSONAL" (2115), "HOBBIES" (2995))x"},
    {5, 430, "80 B", "white", "centre", "-", R"x(`P_Name` (856))x"},
    {5, 430, "39", "white", "centre", "-", R"x(`P_Specialty` (990))x"},
    {5, 984, "30", "white", "left", "1350 / 65", R"x(`Profile` (400))x"},
    {5, 128, "30", "white", "left", "-", R"x(`S_Skill_1` (1275), `S_Skill_2` (1330), `S_Skill_3` (1385), `S_Skill_4` (1440), `S_Skill_5` (1495))x"},
    {5, 128, "30", "white", "left", "-", R"x("Communication" (1750), "Creativity" (1805), "Teamwork" (1860), "Leadership" (1915), "Hard work" (1970))x"},
    {5, 710, "26", "white", "left", "-", R"x(percentages of `SK01` (1275), `SK02` (1330), `SK03` (1385), `SK04` (1440), `SK05` (1495), `SK_Communication` (1750), `SK_Creative` (1805), `SK_Teamwork` (1860), `SK_Leadership` (1915), `SK_Hardwork` (1970))x"},
    {5, 260, "30", "white", "left", "-", R"x(`P_Birthday` (2220), `P_Relationship` (2300), `P_Languages` (2380), `P_Nationality` (2460), `P_Mobile` (2540), `P_Email` (2620), `P_Adress` (2780))x"},
    {5, 260, "26", "white", "left", "-", R"x(`L_Facebook` (2700))x"},
    {5, 1130, "50 B", "#01334C", "left", "-", R"x("EDUCATION" (930), "PROFESSIONAL EXPERIENCE" (2090), "REFERENCE" (2910))x"},
    {5, 1400, "36", "black", "left", "-", R"x(`ED_Degree_1` (1075), `ED_University_1` (1145), `ED_Degree_2` (1425), `ED_University_2` (1495), `ED_Degree_3` (1775), `ED_University_3` (1845), `EX_Position_1` (2260), `EX_Place_1` (2330), `EX_Position_2` (2610), `EX_Place_2` (2680))x"},
    {5, 1000, "26 B", "black", "left", "-", R"x(`ED_Date_1` (1090), `ED_Date_2` (1440), `ED_Date_3` (1790), `EX_Date_1` (2275), `EX_Date_2` (2625))x"},
    {5, 1400, "26", "black", "left", "960 / 40", R"x(`ED_Specialization_1` (1240), `ED_Specialization_2` (1590), `ED_Specialization_3` (1940), `EX_Achievement_1` (2420), `EX_Achievement_2` (2770))x"},
    {5, 1100, "36 B", "black", "left", "-", R"x(`R_Name_1` (3040))x"},
    {5, 1100, "30", "black", "left", "-", R"x(`R_Position_1` (3100))x"},
    {5, 1190, "30", "black", "left", "-", R"x(`R_Phone_1` (3170), `R_Mail_1` (3230))x"},
    {5, 1730, "36 B", "black", "left", "-", R"x(`R_Name_2` (3040))x"},
    {5, 1730, "30", "black", "left", "-", R"x(`R_Position_2` (3100))x"},
    {5, 1820, "30", "black", "left", "-", R"x(`R_Phone_2` (3170), `R_Mail_2` (3230))x"},
    {6, 190, "30", "white", "left", "-", R"x(`P_Mobile` (970), `L_Facebook` (1115), `P_Email` (1260))x"},
    {6, 68, "36 B", "white", "left", "-", R"x("PERSONAL" (1440), "PERSONAL SKILLS" (1840), "PROFESSIONAL SKILLS" (2340), "REFERENCES" (2834))x"},
    {6, 68, "30", "white", "left", "-", R"x("Birthday" (1535), "Relationship" (1593), "Nationality" (1651), "Languages" (1710))x"},
    {6, 292, "30", "white", "left", "-", R"x(":" (1535), ":" (1593), ":" (1710))x"},
    {6, 291, "30", "white", "left", "-", R"x(":" (1651))x"},
    {6, 322, "30", "white", "left", "-", R"x(`P_Birthday` (1535), `P_Relationship` (1593), `P_Languages` (1710))x"},
    {6, 321, "30", "white", "left", "-", R"x(`P_Nationality` (1651))x"},
    {6, 68, "30", "white", "left", "-", R"x("Communication" (1930), "Creativity" (1987), "Teamwork" (2044), "Leadership" (2101), "Hard work" (2158))x"},
    {6, 68, "30", "white", "left", "-", R"x(`S_Skill_1` (2430), `S_Skill_2` (2488), `S_Skill_3` (2546), `S_Skill_4` (2604), `S_Skill_5` (2662), `S_Skill_6` (2720))x"},
    {6, 68, "26 B", "white", "left", "-", R"x(`R_Name_1` (2930), "Phone" (3040), "Email" (3090), `R_Name_2` (3170), "Phone" (3280), "Email" (3330))x"},
    {6, 187, "26 B", "white", "left", "-", R"x(":" (3040), ":" (3280))x"},
    {6, 188, "26 B", "white", "left", "-", R"x(":" (3090), ":" (3330))x"},
    {6, 68, "26", "white", "left", "-", R"x(`R_Position_1` (2990), `R_Position_2` (3230))x"},
    {6, 212, "26", "white", "left", "-", R"x(`R_Phone_1` (3040), `R_Mail_1` (3090), `R_Phone_2` (3280), `R_Mail_2` (3330))x"},
    {6, 930, "36 B", "white", "left", "-", R"x("EXPERIENCE" (772), "EDUCATION" (2050), "HOBBIES" (3075))x"},
    {6, 930, "80 B", "black", "left", "-", R"x(`P_Name` (115))x"},
    {6, 930, "39 B", "black", "left", "-", R"x(`P_Specialty` (256))x"},
    {6, 930, "30", "black", "left", "1440 / 65", R"x(`Profile` (360))x"},
    {6, 930, "26 B", "black", "left", "-", R"x(`EX_Position_1` (910), `EX_Position_2` (1195), `EX_Position_3` (1480), `EX_Position_4` (1765), `ED_University_1` (2190), `ED_University_2` (2465), `ED_University_3` (2750))x"},
    {6, 930, "26", "black", "left", "-", R"x(`EX_Date_1` (980), `EX_Date_2` (1265), `EX_Date_3` (1550), `EX_Date_4` (1835), `ED_Date_1` (2260), `ED_Date_2` (2528), `ED_Date_3` (2816))x"},
    {6, 1430, "26", "black", "left", "-", R"x(`EX_Place_1` (910), `EX_Place_2` (1195), `EX_Place_3` (1480), `EX_Place_4` (1765), `ED_Degree_1` (2190), `ED_Degree_2` (2465), `ED_Degree_3` (2750))x"},
    {6, 1430, "26", "black", "left", "950 / 40", R"x(`EX_Achievement_1` (980), `EX_Achievement_2` (1265), `EX_Achievement_3` (1550), `EX_Achievement_4` (1835), `ED_Specialization_1` (2260), `ED_Specialization_2` (2528), `ED_Specialization_3` (2816))x"},
    {7, 450, "50 B", "#1E2834", "centre", "-", R"x("CONTACT" (1000), "PROFESSIONAL SKILLS" (1430), "PERSONAL SKILLS" (2390), "REFERENCES" (2830))x"},
    {7, 450, "39", "#1E2834", "centre", "-", R"x(`P_Adress` (1110), `S_Skill_1` (1540), `S_Skill_2` (1700), `S_Skill_3` (1860), `S_Skill_4` (2020), `S_Skill_5` (2180))x"},
    {7, 250, "30", "#1E2834", "left", "-", R"x(`P_Birthday` (1210), `P_Mobile` (1270), `P_Email` (1330))x"},
    {7, 150, "30", "#1E2834", "left", "-", R"x(`R_Name_1` (2940), `R_Position_1` (3000), `R_Phone_1` (3060), `R_Name_2` (3160), `R_Position_2` (3220), `R_Phone_2` (3280))x"},
    {7, 2240, "80 B", "white", "right", "-", R"x(`P_Name` (220))x"},
    {7, 2240, "39", "white", "right", "-", R"x(`P_Specialty` (390))x"},
    {7, 1050, "50 B", "white", "left", "-", R"x("PERSONAL INFORMATION" (800))x"},
    {7, 1056, "26", "white", "left", "1300 / 45", R"x(`Profile` (910))x"},
    {7, 1360, "30", "white", "left", "-", R"x(`L_Facebook` (1150))x"},
    {7, 1440, "30", "white", "left", "-", R"x(`L_Twitter` (1240))x"},
    {7, 1530, "30", "white", "left", "-", R"x(`L_Skype` (1330))x"},
    {7, 1155, "50 B", "white", "left", "-", R"x("WORK EXPERIENCE" (1500), "EDUCATION" (2300), "HOBBIES" (3100))x"},
    {7, 1155, "39", "white", "left", "-", R"x(`EX_Place_1` (1620), `EX_Place_2` (1920), `ED_University_1` (2420), `ED_University_2` (2720))x"},
    {7, 2350, "39 B", "white", "right", "-", R"x(`EX_Position_1` (1690), `EX_Position_2` (1990), `ED_Degree_1` (2490), `ED_Degree_2` (2790))x"},
    {7, 1155, "36 B", "#B7104D", "left", "-", R"x(`EX_Date_1` (1690), `EX_Date_2` (1990), `ED_Date_1` (2490), `ED_Date_2` (2790))x"},
    {7, 1155, "26", "white", "left", "1100 / 45", R"x(`EX_Achievement_1` (1760), `EX_Achievement_2` (2060), `ED_Specialization_1` (2560), `ED_Specialization_2` (2860))x"},
    {8, 120, "100 B", "white", "left", "-", R"x(`P_Name` (870))x"},
    {8, 120, "39", "white", "left", "-", R"x(`P_Specialty` (1020))x"},
    {8, 216, "36", "white", "left", "-", R"x("PERSONAL" (1275), "PERSONAL SKILLS" (1930), "LINKS" (2375), "REFERENCE" (2960))x"},
    {8, 215, "30", "white", "left", "-", R"x(`P_Birthday` (1390), `P_Relationship` (1460), `P_Nationality` (1530), `P_Languages` (1600), `P_Mobile` (1670), `P_Email` (1740), `P_Adress` (1810))x"},
    {8, 225, "30", "white", "left", "-", R"x("Creativity" (2045), "Teamwork" (2115), "Leadership" (2185), "Hard work" (2255))x"},
    {8, 215, "26", "white", "left", "-", R"x(`L_Website` (2490), `L_Skype` (2560), `L_Twitter` (2630), `L_Behance` (2700), `L_Facebook` (2770), `L_Linkedin` (2840))x"},
    {8, 225, "30", "white", "left", "-", R"x(`R_Name_1` (3075), `R_Position_1` (3145), `R_Phone_1` (3215))x"},
    {8, 970, "50 B", "black", "left", "-", R"x("PROFESSIONAL SKILLS" (264), "EXPERIENCE" (1170), "EDUCATION" (2120))x"},
    {8, 976, "30", "black", "left", "-", R"x(`S_Skill_1` (432), `S_Skill_2` (504), `S_Skill_3` (576), `S_Skill_4` (648))x"},
    {8, 1728, "30", "black", "left", "-", R"x(`S_Skill_5` (432), `S_Skill_6` (504), `S_Skill_7` (576), `S_Skill_8` (648))x"},
    {8, 1328, "26", "black", "left", "1027 / 42", R"x(`Profile` (860))x"},
    {8, 1344, "40 B", "black", "left", "-", R"x(`EX_Position_1` (1325), `EX_Position_2` (1590), `EX_Position_3` (1855), `ED_Degree_1` (2280), `ED_Degree_2` (2545), `ED_Degree_3` (2810))x"},
    {8, 1344, "30 B", "black", "left", "-", R"x(`EX_Place_1` (1400), `EX_Place_2` (1665), `EX_Place_3` (1930), `ED_University_1` (2355), `ED_University_2` (2620), `ED_University_3` (2885))x"},
    {8, 930, "30 B", "black", "left", "215 / 60", R"x(`EX_Date_1` (1340), `EX_Date_2` (1605), `EX_Date_3` (1870), `ED_Date_1` (2295), `ED_Date_2` (2560), `ED_Date_3` (2825))x"},
    {8, 1344, "26", "black", "left", "950 / 40", R"x(`EX_Achievement_1` (1450), `EX_Achievement_2` (1715), `EX_Achievement_3` (1980), `ED_Specialization_1` (2405), `ED_Specialization_2` (2670), `ED_Specialization_3` (2935))x"},
    {8, 896, "30 B", "black", "left", "-", R"x("HOBBIES" (3110))x"},
    {9, 1150, "80 B", "white", "centre", "-", R"x(`P_Name` (162))x"},
    {9, 1080, "39 B", "white", "centre", "-", R"x(`P_Specialty` (365))x"},
    {9, 1540, "23", "white", "left", "-", R"x(`L_Website` (315))x"},
    {9, 1600, "23", "white", "left", "-", R"x(`L_Skype` (360))x"},
    {9, 1660, "23", "white", "left", "-", R"x(`L_Twitter` (405))x"},
    {9, 1720, "23", "white", "left", "-", R"x(`L_Behance` (450))x"},
    {9, 1780, "23", "white", "left", "-", R"x(`L_Facebook` (495))x"},
    {9, 1840, "23", "white", "left", "-", R"x(`L_Linkedin` (540))x"},
    {9, 900, "36 B", "white", "left", "-", R"x("PROFILE" (630))x"},
    {9, 900, "23", "white", "left", "1440 / 40", R"x(`Profile` (720))x"},
    {9, 170, "40 B", "white", "left", "-", R"x("PERSONAL" (980), "CONTACT" (1534), "PERSONAL SKILLS" (1954), "REFERENCES" (2576))x"},
    {9, 170, "36 B", "white", "left", "-", R"x("Birth :" (1100), "Relationship : " (1170), "Nationality : " (1240), "Lang. : " (1310), "Gender : " (1380))x"},
    {9, 314, "36", "white", "left", "-", R"x(`P_Birthday` (1100))x"},
    {9, 500, "36", "white", "left", "-", R"x(`P_Relationship` (1170))x"},
    {9, 460, "36", "white", "left", "-", R"x(`P_Nationality` (1240))x"},
    {9, 330, "36", "white", "left", "-", R"x(`P_Languages` (1310))x"},
    {9, 400, "36", "white", "left", "-", R"x(gender text (1380))x"},
    {9, 450, "36", "white", "centre", "-", R"x(`P_Mobile` (1650), `P_Email` (1720), `P_Adress` (1790))x"},
    {9, 138, "23", "white", "left", "-", R"x("Leadership" (2270))x"},
    {9, 338, "23", "white", "left", "-", R"x("Creative" (2270))x"},
    {9, 513, "23", "white", "left", "-", R"x("Teamwork" (2270))x"},
    {9, 186, "23", "white", "left", "-", R"x("Communication" (2500))x"},
    {9, 433, "23", "white", "left", "-", R"x("Hard work" (2500))x"},
    {9, 220, "30", "white", "centre", "-", R"x(percentages of `SK_Leadership` (2155))x"},
    {9, 430, "30", "white", "centre", "-", R"x(percentages of `SK_Creative` (2155))x"},
    {9, 640, "30", "white", "centre", "-", R"x(percentages of `SK_Teamwork` (2155))x"},
    {9, 325, "30", "white", "centre", "-", R"x(percentages of `SK_Communication` (2385))x"},
    {9, 535, "30", "white", "centre", "-", R"x(percentages of `SK_Hardwork` (2385))x"},
    {9, 450, "36 B", "white", "centre", "-", R"x(`R_Name_1` (2696), `R_Name_2` (2976))x"},
    {9, 450, "36", "white", "centre", "-", R"x(`R_Position_1` (2765), `R_Phone_1` (2835), `R_Position_2` (3045), `R_Phone_2` (3115))x"},
    {9, 950, "26", "white", "left", "215 / 40", R"x(`EX_Date_1` (1120), `EX_Date_2` (1310), `EX_Date_3` (1500), `EX_Date_4` (1690), `ED_Date_1` (2850), `ED_Date_2` (3040))x"},
    {9, 1000, "39", "black", "left", "-", R"x("PROFESSIONAL EXPERIENCE" (1000), "PROFESSIONAL SKILLS" (1900), "EDUCATION" (2704))x"},
    {9, 1288, "30 B", "black", "left", "-", R"x(`EX_Position_1` (1125), `EX_Position_2` (1315), `EX_Position_3` (1505), `EX_Position_4` (1695), `ED_Degree_1` (2855), `ED_Degree_2` (3045))x"},
    {9, 1288, "30", "black", "left", "-", R"x(`EX_Place_1` (1175), `EX_Place_2` (1365), `EX_Place_3` (1555), `EX_Place_4` (1745), `ED_University_1` (2905), `ED_University_2` (3095))x"},
    {9, 1288, "23", "black", "left", "1150 / 40", R"x(`EX_Achievement_1` (1220), `EX_Achievement_2` (1410), `EX_Achievement_3` (1600), `EX_Achievement_4` (1790), `ED_Specialization_1` (2950), `ED_Specialization_2` (3140))x"},
    {9, 1085, "30", "black", "centre", "-", R"x(percentages of `SK01` (2090), `SK05` (2410))x"},
    {9, 1435, "30", "black", "centre", "-", R"x(percentages of `SK02` (2090), `SK06` (2410))x"},
    {9, 1785, "30", "black", "centre", "-", R"x(percentages of `SK03` (2090), `SK07` (2410))x"},
    {9, 2135, "30", "black", "centre", "-", R"x(percentages of `SK04` (2090), `SK08` (2410))x"},
    {9, 1085, "30", "black", "centre", "-", R"x(`S_Skill_1` (2240), `S_Skill_5` (2560))x"},
    {9, 1435, "30", "black", "centre", "-", R"x(`S_Skill_2` (2240), `S_Skill_6` (2560))x"},
    {9, 1785, "30", "black", "centre", "-", R"x(`S_Skill_3` (2240), `S_Skill_7` (2560))x"},
    {9, 2135, "30", "black", "centre", "-", R"x(`S_Skill_4` (2240), `S_Skill_8` (2560))x"},
    {10, 1850, "26", "white", "left", "-", R"x(`L_Website` (250), `L_Behance` (330), `L_Facebook` (410), `L_Twitter` (490), `L_Skype` (570), `L_Linkedin` (650))x"},
    {10, 136, "100 B", "white", "left", "700 / 120", R"x(`P_Name` (130))x"},
    {10, 128, "60", "white", "left", "-", R"x(`P_Specialty` (580), `S_Skill_1` (820), `S_Skill_2` (910), `S_Skill_3` (1000), `S_Skill_4` (1090), `S_Skill_5` (1180), `S_Skill_6` (1270), `S_Skill_7` (1360), `S_Skill_8` (1450))x"},
    {10, 128, "80 B", "white", "left", "-", R"x("EXPERIENCE" (1620))x"},
    {10, 1408, "80 B", "white", "left", "-", R"x("EDUCATION" (1620))x"},
    {10, 190, "40 B", "white", "left", "180 / 60", R"x(`EX_Date_1` (1800))x"},
    {10, 190, "40 B", "white", "left", "200 / 60", R"x(`EX_Date_2` (2112), `EX_Date_3` (2440))x"},
    {10, 1470, "40 B", "white", "left", "200 / 60", R"x(`ED_Date_1` (1800), `ED_Date_2` (2112), `ED_Date_3` (2440))x"},
    {10, 424, "30 B", "white", "left", "-", R"x(`EX_Position_1` (1785), `EX_Position_2` (2105), `EX_Position_3` (2435))x"},
    {10, 1704, "30 B", "white", "left", "-", R"x(`ED_Degree_1` (1785), `ED_Degree_2` (2105), `ED_Degree_3` (2435))x"},
    {10, 424, "30", "white", "left", "-", R"x(`EX_Place_1` (1840), `EX_Place_2` (2160), `EX_Place_3` (2490))x"},
    {10, 1704, "30", "white", "left", "-", R"x(`ED_University_1` (1840), `ED_University_2` (2160), `ED_University_3` (2490))x"},
    {10, 424, "26", "white", "left", "650 / 40", R"x(`EX_Achievement_1` (1900), `EX_Achievement_2` (2220), `EX_Achievement_3` (2548))x"},
    {10, 1704, "26", "white", "left", "650 / 40", R"x(`ED_Specialization_1` (1900), `ED_Specialization_2` (2220), `ED_Specialization_3` (2548))x"},
    {10, 128, "50 B", "white", "left", "-", R"x("contact" (2880))x"},
    {10, 1050, "50 B", "white", "left", "-", R"x("objective" (2880))x"},
    {10, 1806, "50 B", "white", "left", "-", R"x("personal" (2880))x"},
    {10, 128, "30 B", "white", "left", "-", R"x("mobile : " (2990), "email : " (3050))x"},
    {10, 280, "30", "white", "left", "-", R"x(`P_Mobile` (2990))x"},
    {10, 128, "30", "white", "left", "-", R"x(`P_Email` (3110))x"},
    {10, 1230, "26", "white", "centre", "1040 / 60", R"x(`Profile` (2984))x"},
    {10, 1812, "30 B", "white", "left", "-", R"x("birth : " (2990), "relationship : " (3050), "nationality : " (3110), "languages : " (3170), "address : " (3230))x"},
    {10, 1930, "30", "white", "left", "-", R"x(`P_Birthday` (2990))x"},
    {10, 2070, "30", "white", "left", "-", R"x(`P_Relationship` (3050))x"},
    {10, 2050, "30", "white", "left", "-", R"x(`P_Nationality` (3110))x"},
    {10, 2060, "30", "white", "left", "-", R"x(`P_Languages` (3170))x"},
    {10, 2000, "30", "white", "left", "380 / 60", R"x(`P_Adress` (3230))x"},

    // template 7 outside its table: percentages over the professional bars, and the four
    // personal skills in black
    {7, 450, "26", "by level", "centre", "-", R"x(percentages of `SK01` (1620), `SK02` (1780), `SK03` (1940), `SK04` (2100), `SK05` (2260))x"},
    {7, 150, "30", "black", "left", "-", R"x("Creativity" (2500), "Leadership" (2640))x"},
    {7, 510, "30", "black", "left", "-", R"x("Teamwork" (2500), "Hard work" (2640))x"},
    {7, 400, "26", "black", "left", "-", R"x(percentages of `SK_Creative` (2555), `SK_Leadership` (2695))x"},
    {7, 810, "26", "black", "left", "-", R"x(percentages of `SK_Teamwork` (2555), `SK_Hardwork` (2695))x"},
};
// clang-format on

// ---- width fallbacks: field, limit, smaller font, the other field measured with it ----
struct Fallback {
  // A limit belongs to one template, since the same field can have different room elsewhere:
  // P_Name has 260 on template 2 and 1167 on template 8.
  int tamplate;
  // Compared with the sole term of an item, so a field joined with other text keeps its row's
  // font. A field has at most one entry per template; with two, the second would be measured in
  // the font already reduced by the first.
  const char* field;
  // A width as canvas.measure gives it for the row's own font. The comparison is strict: on
  // template 1 an email exactly 680 wide stays in font_36, and one of 681 goes to font_30.
  float limit;
  // Taken without measuring again: there is a single step down, whatever width the text has in the
  // smaller font.
  const char* font;
  // A second field whose width counts as well, or null when the field stands alone. The two
  // reference mails of template 5 name each other, so if either is wider than 500 both go to
  // font_23 and the pair keeps one size.
  const char* also;
};
// When a limit or a fallback font changes in the renderer it has to change here too. Otherwise a
// text near the limit is reported twice, as missing in one font and as unexpected in the other.
const Fallback kFallbacks[] = {
    {1, "P_Email", 680, "30", nullptr},     {2, "P_Name", 260, "60 B", nullptr},
    {5, "P_Name", 700, "50 B", nullptr},    {5, "P_Email", 568, "23", nullptr},
    {5, "R_Mail_1", 500, "23", "R_Mail_2"}, {5, "R_Mail_2", 500, "23", "R_Mail_1"},
    {8, "P_Name", 1167, "60 B", nullptr},   {9, "P_Name", 772, "60 B", nullptr},
    {10, "P_Email", 550, "26", nullptr},
};

// ---- level indicators: image, scale, tint, origin, "skill x y; ..." ----
struct Indicators {
  // One entry covers one image, scale and tint, so a template whose two groups of skills look
  // different has two entries, as 4, 7, 8 and 9 do. Template 10 has none, so an indicator drawn
  // there is reported as unexpected.
  int tamplate;
  // Has to equal the name recorded with the draw call. For a centred entry it must also be the
  // name of one of the fake page images, whose size is needed to find the corner.
  const char* image;
  // Two factors because some bars are squeezed sideways only: template 3 expects 0.7 across and 1
  // down. Both must show up in the draw call itself, as the scales are part of the compared
  // description.
  float xscale, yscale;
  // White for all entries but the first of template 4, which draws the same white_empty_box in
  // black for SK01 to SK06 and in white for the personal skills. Without the tint the two groups
  // could not be told apart by colour.
  Color tint;
  // The draw call is expected to carry the top-left corner either way. For a centred entry
  // expected_indicators therefore moves the listed point by half the scaled size; the two entries
  // of template 7 are the ones that use this.
  bool centred;  // the image's origin is its centre (else its top-left corner)
  // Neighbouring literals are joined with nothing between them, so each line but the last has to
  // end in a semicolon or two entries would run together. The first word of an entry must be a
  // name in kLevelFields.
  const char* items;
};
// The table holds no levels: the CV's level picks the frame, so the same entries serve for any
// record. The order of the entries does not matter, because expect_same sorts both sides; template
// 6 lists its personal skills first without effect on the result.
const Indicators kIndicators[] = {
    {1, "blue_gray_box", 1, 1, kWhite, false,
     "SK01 576 1545; SK02 576 1625; SK03 576 1705; SK04 576 1785; SK05 576 1865; SK06 576 1945;"
     "SK_Communication 1800 1545; SK_Creative 1800 1625; SK_Teamwork 1800 1705;"
     "SK_Hardwork 1800 1785; SK_Leadership 1800 1865"},
    {2, "sprite47", 1, 1, kWhite, false,
     "SK01 930 1160; SK02 930 1230; SK03 930 1300; SK04 930 1370;"
     "SK05 1830 1160; SK06 1830 1230; SK07 1830 1300; SK08 1830 1370;"
     "SK_Leadership 1830 2660; SK_Creative 1830 2730; SK_Teamwork 1830 2800;"
     "SK_Communication 1830 2870; SK_Hardwork 1830 2930"},
    {3, "black_gray_box", 0.7f, 1, kWhite, false,
     "SK01 472 1675; SK02 472 1735; SK03 472 1795; SK04 472 1855; SK05 472 1915; SK06 472 1975;"
     "SK_Communication 472 2220; SK_Creative 472 2280; SK_Teamwork 472 2340;"
     "SK_Leadership 472 2400; SK_Hardwork 472 2460"},
    {4, "white_empty_box", 1, 1, kBlack, false,
     "SK01 200 2660; SK02 665 2660; SK03 1130 2660; SK04 200 2800; SK05 665 2800; SK06 1130 2800"},
    {4, "white_empty_box", 0.9f, 1, kWhite, false,
     "SK_Creative 2110 1790; SK_Leadership 2110 1870; SK_Teamwork 2110 1950;"
     "SK_Communication 2110 2030; SK_Hardwork 2110 2110"},
    {5, "blue_white_box", 0.45f, 1, kWhite, false,
     "SK01 470 1290; SK02 470 1345; SK03 470 1400; SK04 470 1455; SK05 470 1510;"
     "SK_Communication 470 1765; SK_Creative 470 1820; SK_Teamwork 470 1875;"
     "SK_Leadership 470 1930; SK_Hardwork 470 1985"},
    {6, "blue_gray_box", 0.7f, 1, kWhite, false,
     "SK_Communication 424 1946; SK_Creative 424 2006; SK_Teamwork 424 2066;"
     "SK_Leadership 424 2122; SK_Hardwork 424 2180;"
     "SK01 424 2436; SK02 424 2496; SK03 424 2556; SK04 424 2612; SK05 424 2672; SK06 424 2732"},
    {7, "faruz_white_bc", 1, 1, kWhite, true,
     "SK01 450 1640; SK02 450 1800; SK03 450 1960; SK04 450 2120; SK05 450 2280"},
    {7, "faruz_white_bc", 0.4f, 0.4f, kWhite, true,
     "SK_Creative 255 2580; SK_Teamwork 655 2580; SK_Leadership 255 2720; SK_Hardwork 655 2720"},
    {8, "black_empty_bc", 1, 1, kWhite, false,
     "SK01 1312 440; SK02 1312 510; SK03 1312 581; SK04 1312 653;"
     "SK05 2056 440; SK06 2056 510; SK07 2056 581; SK08 2056 653"},
    {8, "white_empty_bc", 1, 1, kWhite, false,
     "SK_Creative 512 2060; SK_Teamwork 512 2130; SK_Leadership 512 2200; SK_Hardwork 512 2270"},
    {9, "gray_white_c", 1, 1, kWhite, false,
     "SK01 970 2000; SK02 1320 2000; SK03 1670 2000; SK04 2020 2000;"
     "SK05 970 2320; SK06 1320 2320; SK07 1670 2320; SK08 2020 2320"},
    {9, "gray_blue_c", 0.7f, 0.7f, kWhite, false,
     "SK_Leadership 144 2100; SK_Creative 350 2100; SK_Teamwork 556 2100;"
     "SK_Communication 247 2330; SK_Hardwork 453 2330"},
};

// ---- reading the rows ----

FontId font_named(const std::string& short_name) {
  // The tables leave out the "font_" that the names in kFontTable begin with, so it is put back
  // before the search.
  std::string name = "font_" + short_name;
  // Only bold names hold a blank: "36 B" becomes "font_36 B" and then "font_36_B", while "36" has
  // no " B" and stays "font_36".
  if (auto sp = name.find(" B"); sp != std::string::npos) name.replace(sp, 2, "_B");
  // Searching the program's own font table by name means that a font added there can be used in
  // the rows without a change here.
  for (const FontSpec& f : kFontTable)
    if (name == f.name) return f.id;
  // A name that is not in the table is recorded as a failure but does not stop the test, so the
  // other items are still compared. The font returned below merely lets the caller go on.
  ADD_FAILURE() << "no font " << name;
  return FontId::font_30;
}

// Turns the colour word of a row into the value that describe prints. "by level" must not be
// passed in: expected_texts settles that case first, since it needs the CV and not just the word.
Color colour_named(const std::string& c) {
  if (c == "black") return kBlack;
  if (c == "white") return kWhite;
  // Dropping the '#' leaves plain hexadecimal, so "#FF6100" is read as 0xFF6100. Text that does
  // not begin with a hexadecimal digit after its first character makes std::stoul throw.
  return rgb(uint32_t(std::stoul(c.substr(1), nullptr, 16)));
}

// Only "centre" and "right" are looked for, and any other word gives left. The spelling has to be
// exactly that of the tables, "centre" and not "center".
Align align_named(const std::string& a) {
  return a == "centre" ? Align::Center : a == "right" ? Align::Right : Align::Left;
}

// One term of an item: a quoted text, a `field`, or the gender text.
struct Term {
  // FieldName does not say which map the name belongs to. That follows from the item: a percentage
  // looks it up in kLevelFields, any other item in kTextFields.
  enum Kind { Quoted, FieldName, Gender } kind;
  // The literal text for Quoted and the name of the record's member for FieldName. It stays empty
  // for Gender, whose text is chosen from the CV in text_of.
  std::string value;
};
// Stands for one expected draw call. The terms are joined in order into a single text, so
// ED_Degree_1, " - " and ED_University_1 make one item with three terms and one y.
struct Item {
  // Never empty in an item that the tables yield, since each bracketed number there follows at
  // least one term. text_of and expected_texts rely on this when they read the first term.
  std::vector<Term> terms;
  // Comes from the number in brackets, and reading that number is also what completes the item.
  // Until then it holds 0.
  float y;
  // Set for all items of a cell from the cell's prefix. It makes text_of print the level as a
  // percentage, so such an item has exactly one term, a level's name.
  bool percentage;
};

// A small scanner that goes through the cell once from left to right, collecting terms until a
// bracketed y closes the item. The cell is taken by value because the prefix is cut off the local
// copy. A cell ending in terms without a y would lose them, as an item is stored only at its
// bracket.
std::vector<Item> parse_items(std::string cell) {
  std::vector<Item> items;
  // rfind with position 0 can match only at the very start, so this asks whether the cell begins
  // with the words, without searching the rest of it.
  bool percentages = cell.rfind("percentages of ", 0) == 0;
  // 15 is the length of the prefix with its final blank. After the cut the cell reads like any
  // other list of fields.
  if (percentages) cell = cell.substr(15);
  size_t i = 0;
  // The item being built. It carries the percentage flag from the beginning, since the flag
  // belongs to the cell and not to a single entry.
  Item item{{}, 0, percentages};
  while (i < cell.size()) {
    char c = cell[i];
    if (c == '"') {
      // The search starts one past the opening quote, which would otherwise be found as its own
      // end. Commas, plus signs or brackets between the quotes are taken as text, because the scan
      // resumes after the closing quote.
      size_t end = cell.find('"', i + 1);
      // The count end - i - 1 leaves out both quotes. For "Name" at i = 0 the closing quote is at
      // 5, so four characters are taken from position 1.
      item.terms.push_back({Term::Quoted, cell.substr(i + 1, end - i - 1)});
      i = end + 1;
    } else if (c == '`') {
      size_t end = cell.find('`', i + 1);
      item.terms.push_back({Term::FieldName, cell.substr(i + 1, end - i - 1)});
      // Moves past the closing mark. Stopping on it would start a new field there and swallow the
      // text up to the next mark.
      i = end + 1;
    } else if (cell.compare(i, 11, "gender text") == 0) {
      item.terms.push_back({Term::Gender, ""});
      // Skips the whole phrase of 11 characters. The words stand in the cell without quotes, so
      // they have to be recognised before the last branch, which would step over them letter by
      // letter.
      i += 11;
    } else if (c == '(') {
      size_t end = cell.find(')', i);
      // std::stof reads the digits between the brackets, so "(300)" gives 300.
      item.y = std::stof(cell.substr(i + 1, end - i - 1));
      items.push_back(item);
      // A fresh item, or the terms of this one would be carried into the next. The percentage flag
      // is handed on, as the prefix stood only at the start of the cell.
      item = Item{{}, 0, percentages};
      i = end + 1;
    } else {
      // Separators carry no meaning of their own: what divides items is the bracket, and what
      // joins terms is the absence of one.
      ++i;  // spaces, '+' and ','
    }
  }
  return items;
}

// Works out what an item should read for this CV. The result counts only when drawn comes back
// true; otherwise the item is expected not to appear at all, which differs from an expected empty
// text.
std::string text_of(const CvRecord& cv, const Item& item, bool& drawn) {
  // Set first on each call, because the caller passes the variable in without a value.
  drawn = true;
  if (item.percentage) {
    // A percentage item has a single term, the name of the level. at() throws if that name is not
    // in kLevelFields.
    int level = cv.*kLevelFields.at(item.terms.at(0).value);
    // Five levels in steps of twenty: 0 gives 20%, 2 gives 60% and 4 gives 100%. Clamping comes
    // first, so a level of 7 also reads 100% and a negative one 20%. A percentage is therefore
    // never empty and is always expected.
    return std::to_string(std::clamp(level, 0, 4) * 20 + 20) + "%";
  }
  std::string text;
  // Distinguishes a field that stands alone from one with other terms around it, since only the
  // former disappears when the record leaves it empty.
  bool only_field = item.terms.size() == 1 && item.terms[0].kind == Term::FieldName;
  for (const Term& t : item.terms) {
    if (t.kind == Term::Quoted) text += t.value;
    if (t.kind == Term::FieldName) text += cv.*kTextFields.at(t.value);
    if (t.kind == Term::Gender) {
      // 1 and 2 are the two values with a text. With any other value the item is left out instead
      // of being drawn blank.
      if (cv.male == 1)
        text += "Male";
      else if (cv.male == 2)
        text += "Female";
      else
        drawn = false;
    }
  }
  // Quoted texts and joined items stay expected even when a field in them is empty. That suits the
  // sample CV, the record this function is used with; the blank CV is tested against rules of its
  // own and not against these tables.
  if (only_field && text.empty()) drawn = false;
  return text;
}

// Writes a text call as one line, so that expected and recorded calls can be sorted, compared and
// printed as plain strings. Both sides must go through here: a change of format then affects them
// alike. Whatever is not printed is not compared.
std::string describe(const std::string& text, float x, float y, FontId font, Color c, Align a,
                     float wrap, float pitch) {
  std::ostringstream s;
  // The numbers print with the stream's default of six significant digits, so differences beyond
  // that do not count. The colour has no leading zeros: #009FD9 appears as #9fd9 and black as #0.
  // std::dec is restored because the wrap numbers follow in the same stream.
  s << '"' << text << "\" at (" << x << ", " << y << ") " << font_spec(font).name << " #"
    << std::hex << (int(c.r) << 16 | int(c.g) << 8 | int(c.b)) << std::dec << ' '
    << (a == Align::Left     ? "left"
        : a == Align::Center ? "centre"
                             : "right");
  // A text that does not wrap says nothing about its line pitch, so whatever pitch its style holds
  // makes no difference. For a wrapped text both numbers must agree.
  if (wrap > 0) s << " wrap " << wrap << "/" << pitch;
  return s.str();
}

// Builds the descriptions of all texts the tables promise for template t. From the canvas only
// measure is used, not the calls recorded on it. It must be the same measure the page was drawn
// with, or the fallback fonts are decided differently on the two sides.
std::vector<std::string> expected_texts(int t, const CvRecord& cv, RecordingCanvas& canvas) {
  std::vector<std::string> out;
  for (const Row& row : kRows) {
    // Goes on instead of stopping at the first row of another template, because the rows of
    // template 7 stand in two places.
    if (row.tamplate != t) continue;
    float wrap = 0, pitch = 0;
    // "1700 / 50" fills wrap with 1700 and pitch with 50. For "-" both keep the 0 they were given
    // above.
    if (std::string(row.wrap) != "-") std::sscanf(row.wrap, "%f / %f", &wrap, &pitch);
    for (const Item& item : parse_items(row.items)) {
      // Left without a value here, as text_of sets it before anything else.
      bool drawn;
      std::string text = text_of(cv, item, drawn);
      if (!drawn) continue;
      // Looked up anew for each item and not once per row, because a fallback below may replace
      // it, and that must not reach the next item of the row.
      FontId font = font_named(row.font);
      for (const Fallback& f : kFallbacks) {
        // An item of several terms never falls back. The name is compared before anything is
        // measured, so the widths are taken only for fields that have a limit.
        if (f.tamplate != t || item.terms.size() != 1 || item.terms[0].value != f.field) continue;
        // Measured in the row's own font. If R_Mail_1 on template 5 is 300 wide and R_Mail_2 is
        // 510, the first is within its limit of 500 but the second is not, so both are expected in
        // the smaller font.
        bool wide = canvas.measure(font, text) > f.limit ||
                    (f.also && canvas.measure(font, cv.*kTextFields.at(f.also)) > f.limit);
        // Replaces the font used in the description only; place, colour, alignment and wrap stay
        // those of the row.
        if (wide) font = font_named(f.font);
      }
      // "by level" has to be caught here before colour_named sees it. Levels 0 and 1, shown as 20%
      // and 40%, are expected in black, and from level 2 (60%) on in white. The level is clamped
      // just as for the percentage itself.
      Color colour;
      if (std::string(row.colour) == "by level")
        colour = std::clamp(cv.*kLevelFields.at(item.terms[0].value), 0, 4) > 1 ? kWhite : kBlack;
      else
        colour = colour_named(row.colour);
      // y belongs to the item while everything else but the text and a possibly changed font or
      // colour comes from the row. The order of this list does not matter, as expect_same sorts
      // it.
      out.push_back(
          describe(text, row.x, item.y, font, colour, align_named(row.align), wrap, pitch));
    }
  }
  return out;
}

// The counterpart of describe for pictures, used for the expected and the recorded calls alike. It
// covers name, frame, corner, scale and tint; other settings of a call would go unnoticed.
std::string describe_image(const testing::ImageCall& c) {
  std::ostringstream s;
  // The tint's channels are cast to int so that they print as numbers even if they are stored in a
  // character-sized type.
  s << c.name << " frame " << c.how.frame << " at (" << c.how.x << ", " << c.how.y << ") scale "
    << c.how.xscale << " x " << c.how.yscale << " tint " << int(c.how.tint.r) << ","
    << int(c.how.tint.g) << "," << int(c.how.tint.b);
  return s.str();
}

// Builds the descriptions of all indicators the table promises for template t, with the frame
// taken from the CV's levels. Unlike a text, an indicator is expected for each entry whatever the
// CV holds, so this list fits only a CV that names all its skills, as the sample does.
std::vector<std::string> expected_indicators(int t, const CvRecord& cv) {
  std::vector<std::string> out;
  // Needed for the width and height of centred images. They come from the same function that
  // supplies draw_page, so both sides reckon with the same sizes. The object has to live until the
  // end, because image points into it.
  PageImages images = fake_page_images();
  for (const Indicators& ind : kIndicators) {
    if (ind.tamplate != t) continue;
    // Looked up once per entry, as all its items share the picture. Only centred entries read the
    // pointer; the others need no size.
    const Image* image = nullptr;
    for (const ImagePtr& p : images.images)
      if (p->name() == ind.image) image = p.get();
    std::istringstream items(ind.items);
    std::string entry;
    // Cuts at the semicolons. The blanks left around an entry do no harm, since the >> below skips
    // them.
    while (std::getline(items, entry, ';')) {
      std::istringstream e(entry);
      std::string skill;
      float x, y;
      e >> skill >> x >> y;
      // Starts from default draw settings and fills in those that describe_image prints, so that
      // both sides pass through the same formatter.
      testing::ImageCall c{ind.image, {}};
      // The level is the frame number, clamped like the percentages: level 3 shows frame 3, and 9
      // would show frame 4.
      c.how.frame = std::clamp(cv.*kLevelFields.at(skill), 0, 4);
      // Half the scaled width takes the centre back to the left edge. For an image 200 wide at
      // scale 0.4, a centre at 255 gives 255 - 200 * 0.4 / 2 = 215. Leaving out the scale would
      // give 155, as though the picture were drawn full size.
      c.how.x = ind.centred ? x - image->width() * ind.xscale / 2 : x;
      c.how.y = ind.centred ? y - image->height() * ind.yscale / 2 : y;
      c.how.xscale = ind.xscale;
      c.how.yscale = ind.yscale;
      c.how.tint = ind.tint;
      out.push_back(describe_image(c));
    }
  }
  return out;
}

// Reports what is missing and what is unexpected, both ways.
void expect_same(std::vector<std::string> expected, std::vector<std::string> actual,
                 const std::string& what) {
  // std::set_difference needs both ranges sorted, and sorting also makes the comparison
  // independent of drawing order, which other tests cover. The lists are taken by value, so the
  // caller's copies keep their order.
  std::sort(expected.begin(), expected.end());
  std::sort(actual.begin(), actual.end());
  std::vector<std::string> missing, extra;
  // Duplicates are counted, not merged: a text expected once but drawn twice leaves one copy over
  // in the second difference.
  std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                      std::back_inserter(missing));
  // The same with the sides exchanged. An item drawn in the wrong place thus appears in both
  // lists, once where it should be and once where it was found, which makes the shift easy to
  // read.
  std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                      std::back_inserter(extra));
  std::string report;
  for (const std::string& m : missing) report += "  missing:    " + m + "\n";
  for (const std::string& e : extra) report += "  unexpected: " + e + "\n";
  // One check for the whole list, so a single failure shows all differences of the page together.
  // It does not end the test, so the indicators are still compared after the texts have failed.
  EXPECT_TRUE(report.empty()) << what << ":\n" << report;
}

// A drawn page reduced to the same strings the expectations are made of. The raw calls stay on the
// canvas for tests that need more than this.
struct Drawn {
  std::vector<std::string> texts, indicators;
};

// Draws a page and splits what was recorded into texts and indicators. Each caller passes a new
// canvas, so the lists hold the calls of this one drawing. Its measure, if the test needs a
// particular one, has to be set before the call.
Drawn draw_page(int t, const CvRecord& cv, RecordingCanvas& canvas) {
  // The fake images are a temporary that lives to the end of this statement, so they are there for
  // the whole drawing. Splitting the line into a named renderer and a later draw would end them
  // too early if the renderer merely refers to them.
  PageRenderer(cv, t, fake_page_images()).draw(canvas);
  Drawn d;
  // No filter here: all texts on the page are taken, so one that is in no row is reported as
  // unexpected.
  for (const testing::TextCall& c : canvas.texts)
    d.texts.push_back(describe(c.text, c.x, c.y, c.style.font, c.style.color, c.style.align,
                               c.style.wrap_width, c.style.line_pitch));
  // Hobby icons, page backgrounds and furniture art are sorted out by name, and everything else
  // counts as an indicator. A picture nobody planned for therefore lands in this list and fails
  // the comparison.
  for (const testing::ImageCall& c : canvas.images)
    if (c.name != "H_White" && c.name.rfind("Tamp", 0) != 0 && !testing::is_furniture_art(c.name))
      d.indicators.push_back(describe_image(c));
  return d;
}

// The parameter is the template number. Each template runs as a test of its own, so a failure on
// one does not hide the others.
class EveryTemplate : public ::testing::TestWithParam<int> {};

// Compares in both directions, so the test fails as much for an extra text or bar as for a lost
// one. It looks at content and place only; the sequence of the calls is left to the order tests
// below.
TEST_P(EveryTemplate, SampleCvDrawsEveryItemOfTheLayoutAndNothingElse) {
  int t = GetParam();
  CvRecord cv = sample_cv();
  RecordingCanvas canvas;
  // The page's own metrics: with them the sample's texts fit their rooms and keep their fonts.
  Graphics& g = testing::shared_host().graphics();
  // Has to be set before drawing, since the expectation later decides the fallback fonts with the
  // same function. The lambda refers to the shared host's graphics instead of copying it.
  canvas.measure = [&g](FontId f, std::string_view s) { return g.text_width(f, s); };
  // Drawing comes before the expectations are built, but they do not depend on it: expected_texts
  // asks the canvas only for widths.
  Drawn d = draw_page(t, cv, canvas);
  expect_same(expected_texts(t, cv, canvas), d.texts, "texts of template " + std::to_string(t));
  // Kept apart from the texts so that the report names the group at fault.
  expect_same(expected_indicators(t, cv), d.indicators,
              "indicators of template " + std::to_string(t));
}

// A blank CV leaves no furniture of an empty entry: no level of an unnamed skill, no label
// without its value, no heading of an empty section; the personal skills (the template's own
// names) draw with their levels.
TEST_P(EveryTemplate, BlankCvDrawsOnlyThePersonalSkillsAndTheirSections) {
  // The tables are not used here, as they describe a filled page. The recorded calls are checked
  // against a list of what may remain instead, so the test accepts a permitted text that is absent
  // and fails on one that is not permitted.
  int t = GetParam();
  // A record as its own defaults leave it, with nothing filled in by the test.
  CvRecord cv;
  RecordingCanvas canvas;
  Drawn d = draw_page(t, cv, canvas);
  // All spellings of the personal skills over the ten templates in one list, for instance
  // "Creative" beside "Creativity" and "TEAM WORK" beside "Teamwork". It is not split by template,
  // so a spelling that belongs to another template would pass too. Built once, as the test runs
  // for each template.
  static const std::set<std::string> kPersonal = {
      "Communication", "Creativity", "Creative", "Teamwork", "TEAM WORK", "Hard work",
      "HARD WORK", "Leadership", "LEADERSHIP", "CREATIVE", "COMMUNICATION", "PERSONAL SKILLS"};
  for (const testing::TextCall& c : canvas.texts) {
    // An empty text is a mistake of its own: an empty field should cause no call at all. The check
    // does not stop the loop, so the lines below must cope with an empty string.
    EXPECT_NE(c.text, "") << "an empty text was drawn";
    // back() on an empty string is undefined, hence the test for empty first. Any text ending in a
    // percent sign is let through without asking which skill it belongs to.
    bool percent = !c.text.empty() && c.text.back() == '%';
    // A blank record's gender is male: template 9 draws it under its PERSONAL heading.
    const bool gender =
        t == 9 && (c.text == "Gender : " || c.text == "Male" || c.text == "PERSONAL");
    // The template and the text go into the message because the loop checks many calls and a bare
    // false would not say which one failed.
    EXPECT_TRUE(percent || kPersonal.count(c.text) || gender)
        << "template " << t << " drew \"" << c.text << "\"";
  }
  for (const testing::ImageCall& c : canvas.images) {
    // Furniture art is not wanted at all on a blank page, whatever its frame; the frame is printed
    // only to identify the call.
    EXPECT_FALSE(testing::is_furniture_art(c.name))
        << "template " << t << " drew " << c.name << " frame " << c.how.frame;
    // What is left after backgrounds and hobby icons are set aside are indicators, since furniture
    // art has already failed above.
    if (c.name != "H_White" && c.name.rfind("Tamp", 0) != 0) {
      // Frame 0 is the lowest level, the one a bar shows when its level is 0 or below.
      EXPECT_EQ(c.how.frame, 0);
    }
  }
  // The loop above passes over the hobby icons, so their absence needs a check of its own.
  EXPECT_TRUE(canvas.images_named("H_White").empty());
}

// Furniture art first, then texts, then indicators, then hobby icons; the photo and background
// come before all.
// Template 7 interleaves its items and has a test of its own.
class TemplatesInPlainOrder : public ::testing::TestWithParam<int> {};

// Gives each call the number of its phase and asks that the numbers never go down. This catches a
// bar drawn before the texts, which the comparison of sorted lists cannot see.
TEST_P(TemplatesInPlainOrder, DrawsBackgroundThenTextsThenIndicatorsThenHobbies) {
  int t = GetParam();
  CvRecord cv = sample_cv();
  RecordingCanvas canvas;
  PageRenderer(cv, t, fake_page_images()).draw(canvas);
  // 0 background, 1 furniture art, 2 texts, 3 indicators, 4 hobby icons: never decreasing.
  std::vector<int> phases;
  // canvas.order holds only the kind of each call, so the n-th Image in it is the n-th entry of
  // canvas.images. This index has to advance at each Image, and at nothing else, to stay in step.
  size_t ii = 0;
  for (testing::CallKind k : canvas.order) {
    if (k == testing::CallKind::Text) {
      // All texts share one phase, so their order among themselves is not checked here.
      phases.push_back(2);
    } else if (k == testing::CallKind::Image) {
      const std::string& name = canvas.images[ii++].name;
      // Tested from the most specific name to the rest: a picture that is neither background,
      // furniture art nor hobby icon counts as an indicator.
      phases.push_back(name.rfind("Tamp", 0) == 0        ? 0
                       : testing::is_furniture_art(name) ? 1
                       : name == "H_White"               ? 4
                                                         : 3);
    }
  }
  // An assertion that ends the test, because front() on an empty vector in the next line would be
  // undefined.
  ASSERT_FALSE(phases.empty());
  // Needed beside the check for order: a page without any background could still have its phases
  // in order.
  EXPECT_EQ(phases.front(), 0);
  // Equal neighbours are fine: 0 1 1 2 2 3 4 passes, while 0 2 1 fails. A phase that is missing
  // altogether also passes.
  EXPECT_TRUE(std::is_sorted(phases.begin(), phases.end()));
  // Without a count the order would hold even if no hobby icon were drawn. The sample CV is
  // expected to give ten on each of these templates.
  EXPECT_EQ(std::count(phases.begin(), phases.end(), 4), 10);
}

// Listed one by one because 7 is left out: its texts come both before and after its bars, so its
// phases would go down.
INSTANTIATE_TEST_SUITE_P(Templates, TemplatesInPlainOrder, ::testing::Values(1, 2, 3, 4, 5, 6, 8, 9, 10));

// The end of the range is not included, so this runs templates 1 to 10.
INSTANTIATE_TEST_SUITE_P(Templates, EveryTemplate, ::testing::Range(1, 11));

// Template 7: table rows; professional bars; their percentages; personal labels and
// percentages; personal bars; hobby icons.
TEST(Template7, InterleavesPercentagesWithItsBars) {
  CvRecord cv = sample_cv();
  RecordingCanvas canvas;
  PageRenderer(cv, 7, fake_page_images()).draw(canvas);
  // One letter per call: t for a text of the table, p for a personal label or percentage, % for a
  // percentage over a professional bar, B and b for full-size and reduced bars, h for a hobby icon
  // and g for other pictures.
  std::string sequence;
  // Two counters, since texts and images are recorded in separate lists while canvas.order mixes
  // their kinds. Each advances only when a call of its own kind is read.
  size_t ti = 0, ii = 0;
  for (testing::CallKind k : canvas.order) {
    if (k == testing::CallKind::Text) {
      const testing::TextCall& c = canvas.texts[ti++];
      // Recognised by place. The personal labels and percentages stand between y 2500 and 2695 and
      // no further right than x 810; the limit on x keeps out the education entry beside them,
      // whose specialization stands at x 1155, y 2560.
      bool personal = c.y >= 2500 && c.y <= 2695 && c.x <= 810 && c.style.font != FontId::font_50_B;
      // The address and the skill names are also centred at x 450 but in font_39, and the headings
      // there in font_50_B, so the font is needed to pick out the percentages.
      bool bar_percent = c.x == 450 && c.style.font == FontId::font_26;
      // The two tests cannot both hold for the rows of template 7: its percentages at x 450 end at
      // y 2260, above the personal block.
      sequence += personal ? 'p' : bar_percent ? '%' : 't';
    } else if (k == testing::CallKind::Image) {
      const testing::ImageCall& c = canvas.images[ii++];
      // Both groups of bars use the same picture and differ in scale, 1 for the professional and
      // 0.4 for the personal ones, so the scale decides between B and b.
      sequence += c.name == "H_White"          ? 'h'
                  : c.name == "faruz_white_bc" ? (c.how.xscale < 1 ? 'b' : 'B')
                                               : 'g';
    }
  }
  // Collapse runs to read the order of the groups.
  std::string groups;
  // A letter is added only when it differs from the last one, so ttBBB%% becomes tB%. The number
  // of calls in a group drops out and only the order of the groups is left.
  for (char c : sequence)
    if (groups.empty() || groups.back() != c) groups += c;
  // The match is exact, so each group must be there, in this order and in one piece. If a bar were
  // drawn between two percentages, the letters would alternate, as in B%B%, and the test would
  // fail. The full sequence is printed to show where.
  EXPECT_EQ(groups, "gtB%pbh") << sequence;
}

}  // namespace
}  // namespace resumaro
