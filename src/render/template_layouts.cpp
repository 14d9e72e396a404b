// The ten template layouts as constant tables.
//
// Each table lists rows of items sharing x, font, colour, alignment and wrap (one TextRow per
// row), then the level indicators, then the hobby icons. Every printed text is an item of its
// own at its own point: headings side by side, a caption, its colon and its value.
//
// Wrapped items break at spaces into lines no wider than the wrap width, each line aligned about
// x and one pitch below the previous. A single word wider than the wrap width is not cut: it
// stands alone on its line and runs past the width.
//
// The flowing columns below the layouts say which panels their items move and shrink in
// (page_layout.h). Items beside another carry a room (within); items in fixed places may carry a
// number of lines (lines_at_most). Every text that fits its room is drawn as it is.
#include "render/template_layouts.h"

#include "render/page_layout.h"

#include <array>

namespace resumaro {

namespace {

using R = CvRecord;
using enum FontId;
using enum Align;
// The level indicator images (the enum cannot be opened beside FontId: both have kCount).
constexpr ImageAsset blue_gray_box = ImageAsset::blue_gray_box;
// Template 2 draws its professional and its personal levels with this one image. The images are
// named per template below, so changing the image of a row of levels means changing each
// indicator() line of that table.
constexpr ImageAsset sprite47 = ImageAsset::sprite47;
constexpr ImageAsset black_gray_box = ImageAsset::black_gray_box;
// Serves both halves of template 4: the professional grid passes black as a last argument, while
// the personal skills in the white-lettered column leave that argument at its default.
constexpr ImageAsset white_empty_box = ImageAsset::white_empty_box;
constexpr ImageAsset blue_white_box = ImageAsset::blue_white_box;
constexpr ImageAsset faruz_white_bc = ImageAsset::faruz_white_bc;
// Template 8 needs a pair: this one for the levels among black texts on the right, white_empty_bc
// for those in the white-lettered left column.
constexpr ImageAsset black_empty_bc = ImageAsset::black_empty_bc;
constexpr ImageAsset white_empty_bc = ImageAsset::white_empty_bc;
// Template 9's circles: this image for the professional skills in the main column, gray_blue_c at
// a smaller scale for the personal skills on the left.
constexpr ImageAsset gray_white_c = ImageAsset::gray_white_c;
constexpr ImageAsset gray_blue_c = ImageAsset::gray_blue_c;

constexpr Color kW = kWhite;
constexpr Color kB = kBlack;
// Template 3 uses this both for heading texts and for the rules that continue them in kFurniture3,
// so one constant keeps a heading and its rule in the same colour.
constexpr Color kOrange = rgb(0xFF6100);
// The second heading colour of template 3, for CONTACTS and REFERENCES. Their rules in kFurniture3
// take it too; a heading moved from one colour to the other needs its bar changed with it.
constexpr Color kSky = rgb(0x009FD9);
constexpr Color kInk = rgb(0x0B0713);
constexpr Color kNavy = rgb(0x01334C);
constexpr Color kSlate = rgb(0x1E2834);
// Colours template 7's dates as well as its heading bars in kFurniture7, so a change here shows in
// both.
constexpr Color kCrimson = rgb(0xB7104D);

// ---- labelled personal details (templates 2, 3 and 6, all in 30) ----
// A caption at the block's x, its colon and its value each at their own offset from it: the
// colons stand in one column after the widest caption, the values 30 px after them. The offsets
// keep each colon and value on the pixel where the block has always printed it. A value's room
// is the widest the editor accepts for its field in 30, so a right-to-left value ends about
// where a left-to-right one would, beside its caption, not at the panel's far edge.
struct Detail {
  // A pointer to a string literal, not a copy. Entries built from it keep the same pointer, which
  // is why the text must live as long as the program.
  const char* caption;
  // Relative offsets let one Detail serve blocks at different x: 576 in template 2, 120 in
  // template 3 and 68 in template 6.
  float colon, value;  // offsets from the caption's x
  float width;         // the value's room
};
// Worked through for template 2, whose block is at 576: the colon lands at 800, the value at 830,
// and its room of 330 ends at 1160. In template 3, at 120, the same entry gives 344, 374 and 704.
constexpr Detail kBirthday{"Birthday", 224, 254, 330};
// A narrower room than Birthday's: in template 3 the value starts at 374 and its room ends at 624,
// well inside the left panel, which the flow columns close at 900.
constexpr Detail kRelationship{"Relationship", 224, 254, 250};
// One pixel left of its neighbours: in template 2 the colon stands at 799 where Birthday's stands
// at 800. Evening out the offsets would shift printed output.
constexpr Detail kNationality{"Nationality", 223, 253, 250};
constexpr Detail kLanguages{"Languages", 224, 254, 330};
constexpr Detail kPhone{"Phone", 224, 254, 330};
// Used by template 2, which calls within() again on the result with 576. A change of the width
// here is therefore not enough to change the room given to that line.
constexpr Detail kEmail{"Email", 224, 254, 500};
// One pixel right of the others, so in template 2 the colon stands at 801 and the value at 831,
// with room up to 1331.
constexpr Detail kAddress{"Address", 225, 255, 500};

// The caption and the colon draw only beside a value.
constexpr DrawItem caption(const TextRow& row, float y, const Detail& d, TextField f) {
  // Stays at the row's own x. Tying it to the field is what lets the line vanish as a whole:
  // caption, colon and value must all be given the same field, or a caption could remain beside
  // nothing.
  return row.label(y, d.caption).of(f);
}
// The colon is an item of its own instead of part of the caption, so that colons line up after
// captions of different lengths.
constexpr DrawItem colon(const TextRow& row, float y, const Detail& d, TextField f) {
  DrawItem i = row.label(y, ":").of(f);
  // The row is shared and constant, so the shift is made on the finished item, a local copy. The
  // next call on the same row starts again from the row's x.
  i.x += d.colon;
  return i;
}
// Unlike caption and colon, the value needs no of(): it prints the field itself. Its room comes
// from the Detail, so the same field gets the same room in each template unless the table sets
// another.
constexpr DrawItem value(const TextRow& row, float y, const Detail& d, TextField f) {
  DrawItem i = row.field(y, f).within(d.width);
  // Only the starting point moves. The room was given as a width, so for Birthday in template 6
  // the value starts at 68 + 254 = 322 and may run to 652.
  i.x += d.value;
  return i;
}

// ---- template 1: black, left-aligned; labelled personal details; two skill columns ----
constexpr TextRow t1_heads{130, font_36_B, kB};
// Values start 406 px right of their labels at 130. The blue label rule in kFurniture1 stands
// between the two, at x 486 to 490, so this x must stay to the right of it.
constexpr TextRow t1_details{536, font_36, kB};
// Shares its left edge with the labels. The matching indicators start at x 576, so a skill name
// has 446 px before it reaches its own level.
constexpr TextRow t1_skills{130, font_30, kB};
// The right half of the skills block, past the divider at x 1288. Its indicators start at 1800,
// 440 px after the labels.
constexpr TextRow t1_personal{1360, font_30, kB};
// Starts 30 px left of the entries below it, inside the tinted band that kFurniture1 draws from x
// 70, and clear of the 12 px blue tab at the band's start.
constexpr TextRow t1_table_heads{100, font_36_B, kB};
// Wrapped at 250, a date ends by x 380, before the timeline at 467. With a pitch of 80, the two
// lines allowed in the table stand at 2210 and 2290 for the first job, and the second job begins
// at 2420.
constexpr TextRow t1_dates{130, font_36_B, kB, Left, 250, 80};
// Clears the timeline's dots: they are centred on x 470 in a 48 px frame, which ends at 494.
constexpr TextRow t1_positions{530, font_36_B, kB};
// Placed 80 px below the position, the same as the pitch of the dates, so a date's second line
// stands level with the place.
constexpr TextRow t1_places{530, font_30, kB};
// Lines run from 1340 to at most 2340, inside the band's right end at 2410. No line limit is set
// in the table, so a long description is left to the flow column to make room for.
constexpr TextRow t1_achievements{1340, font_26, kB, Left, 1000, 50};

// Two rows hold two details each, so their left values are limited. Nationality may run from 536
// to 876, before the Languages label at 900; an email wider than 680 takes the smaller font, since
// 536 + 680 = 1216 is just short of the Facebook label at 1255. Labels tied with of() vanish with
// their value, while the section headings are untied. Each indicator is placed 15 px below the y
// of the text it rates, so the two numbers must be changed together.
constexpr DrawItem kTemplate1[] = {
    t1_heads.label(300, "Name").of(&R::P_Name),
    t1_heads.label(400, "Birthday").of(&R::P_Birthday),
    t1_heads.label(500, "Nationality").of(&R::P_Nationality),
    t1_heads.label(600, "Specialty").of(&R::P_Specialty),
    t1_heads.label(700, "Mobile").of(&R::P_Mobile),
    t1_heads.label(800, "Email").of(&R::P_Email),
    t1_heads.label(900, "Address").of(&R::P_Adress),
    t1_heads.label(1150, "ABOUT ME"),
    TextRow{900, font_36_B, kB}.label(500, "Languages").of(&R::P_Languages),
    TextRow{1255, font_36_B, kB}.label(800, "Facebook").of(&R::L_Facebook),
    t1_details.field(300, &R::P_Name),
    t1_details.field(400, &R::P_Birthday),
    t1_details.field(500, &R::P_Nationality).within(340),
    t1_details.field(600, &R::P_Specialty),
    t1_details.field(700, &R::P_Mobile),
    t1_details.field(800, &R::P_Email).with_fallback(680, font_30),
    // Room for the widest address the editor accepts in 36.
    t1_details.field(900, &R::P_Adress).within(600),
    TextRow{1200, font_36, kB}.field(500, &R::P_Languages),
    TextRow{1520, font_36, kB}.field(800, &R::L_Facebook),
    TextRow{536, font_30, kB, Left, 1700, 50}.field(1065, &R::Profile),
    TextRow{410, font_36_B, kB}.label(1410, "PROFESSIONAL SKILLS"),
    TextRow{1548, font_36_B, kB}.label(1410, "PERSONAL SKILLS"),
    t1_skills.field(1530, &R::S_Skill_1),
    t1_skills.field(1610, &R::S_Skill_2),
    t1_skills.field(1690, &R::S_Skill_3),
    t1_skills.field(1770, &R::S_Skill_4),
    t1_skills.field(1850, &R::S_Skill_5),
    t1_skills.field(1930, &R::S_Skill_6),
    t1_personal.label(1530, "Communication"),
    t1_personal.label(1610, "Creativity"),
    t1_personal.label(1690, "Teamwork"),
    t1_personal.label(1770, "Hard work"),
    t1_personal.label(1850, "Leadership"),
    t1_table_heads.label(2105, "EXPERIENCE"),
    TextRow{520, font_36_B, kB}.label(2105, "POSITION"),
    TextRow{1298, font_36_B, kB}.label(2105, "ACHIEVEMENT"),
    t1_table_heads.label(2675, "EDUCATION"),
    TextRow{525, font_36_B, kB}.label(2675, "DEGREE"),
    TextRow{1312, font_36_B, kB}.label(2675, "SPECIALIZATION"),
    t1_dates.field(2210, &R::EX_Date_1).lines_at_most(2),
    t1_dates.field(2420, &R::EX_Date_2).lines_at_most(2),
    t1_dates.field(2780, &R::ED_Date_1).lines_at_most(2),
    t1_dates.field(3000, &R::ED_Date_2).lines_at_most(2),
    t1_positions.field(2210, &R::EX_Position_1),
    t1_positions.field(2420, &R::EX_Position_2),
    t1_positions.field(2780, &R::ED_Degree_1),
    t1_positions.field(3000, &R::ED_Degree_2),
    t1_places.field(2290, &R::EX_Place_1),
    t1_places.field(2500, &R::EX_Place_2),
    t1_places.field(2860, &R::ED_University_1),
    t1_places.field(3080, &R::ED_University_2),
    t1_achievements.field(2220, &R::EX_Achievement_1),
    t1_achievements.field(2430, &R::EX_Achievement_2),
    t1_achievements.field(2790, &R::ED_Specialization_1),
    t1_achievements.field(3010, &R::ED_Specialization_2),
    indicator(&R::SK01, blue_gray_box, 576, 1545),
    indicator(&R::SK02, blue_gray_box, 576, 1625),
    indicator(&R::SK03, blue_gray_box, 576, 1705),
    indicator(&R::SK04, blue_gray_box, 576, 1785),
    indicator(&R::SK05, blue_gray_box, 576, 1865),
    indicator(&R::SK06, blue_gray_box, 576, 1945),
    indicator(&R::SK_Communication, blue_gray_box, 1800, 1545),
    indicator(&R::SK_Creative, blue_gray_box, 1800, 1625),
    indicator(&R::SK_Teamwork, blue_gray_box, 1800, 1705),
    indicator(&R::SK_Hardwork, blue_gray_box, 1800, 1785),
    indicator(&R::SK_Leadership, blue_gray_box, 1800, 1865),
    hobby_icons(),
};

// ---- template 2: white headings at x 115; name right-aligned; percentages beside skills ----
constexpr TextRow t2_heads{115, font_39_B, kW};
// A heading in the dark band: a longer one than the band holds at its size (a translation) takes
// the smaller bold, and never runs past the band's edge at 492.
constexpr DrawItem t2_head(float y, const char* text) {
  // Two limits work in turn. A heading wider than 340 is set in font_30_B, and the room of 350
  // then bounds it in that font too: 115 + 350 = 465, which leaves 27 px to the band's edge.
  return t2_heads.label(y, text).with_fallback(340, font_30_B).within(350);
}
// A skill line is three items in step: name at 590, indicator at 930, percentage at 1310. The
// right half repeats them 900 px further on, at 1490, 1830 and 2210.
constexpr TextRow t2_skills_a{590, font_30, kB};
constexpr TextRow t2_skills_b{1490, font_30, kB};
constexpr TextRow t2_pct_a{1310, font_26, kB};
// Also prints the percentages of the personal skills, whose indicators stand at the same x 1830 as
// those of the right-hand professional skills. Moving this row moves both blocks.
constexpr TextRow t2_pct_b{2210, font_26, kB};
// Starts 60 px left of the right-hand skills to leave more space for the longer labels before the
// shared indicator column at 1830. It must stay right of 1400, where the personal details' flow
// column ends and this block's begins.
constexpr TextRow t2_personal{1430, font_30, kB};
// Wrapped at 210, dates end by x 786, well before the entries at 936. The 50 px pitch matches the
// step from position to place, so a second date line stands level with the place.
constexpr TextRow t2_dates{576, font_30_B, kB, Left, 210, 50};
constexpr TextRow t2_positions{936, font_30_B, kB};
// The same x as the position above it, in a smaller bold, 50 px lower.
constexpr TextRow t2_places{936, font_26_B, kB};
// Runs from 936 to 2336. The first line is 100 px below the position, and with a pitch of 40 the
// first job has lines at 1670, 1710 and 1750 before the second job's position at 1790; a longer
// text relies on the flow column to push the next entry down.
constexpr TextRow t2_achievements{936, font_26, kB, Left, 1400, 40};
// The left edge of the captions, from which the Detail offsets are counted. It equals the x of the
// dates, so the two blocks share an edge.
constexpr TextRow t2_details{576, font_30, kB};

// The seven headings stand in the dark band at x 115, outside the flow columns, which begin at 560
// or further right, so they keep their places while entries move. Name and specialty are
// right-aligned, their x of 1600 being the right end; a name wider than 260 under with_fallback
// takes font_60_B. The personal skills step by 70 px except for the last, which steps by 60;
// label, percentage and indicator follow the same steps, so a change to one needs the same change
// in the other two.
constexpr DrawItem kTemplate2[] = {
    t2_head(295, "TITLE"),
    t2_head(750, "OBJECTIVE"),
    t2_head(1085, "SKILLS"),
    t2_head(1511, "EXPERIENCE"),
    t2_head(2023, "EDUCATION"),
    t2_head(2510, "PERSONAL"),
    t2_head(3142, "HOBBIES"),
    TextRow{1600, font_100_B, kB, Right}.field(350, &R::P_Name).with_fallback(260, font_60_B),
    TextRow{1600, font_39, kB, Right}.field(500, &R::P_Specialty),
    TextRow{590, font_30, kB, Left, 1740, 60}.field(784, &R::Profile),
    t2_skills_a.field(1150, &R::S_Skill_1),
    t2_skills_a.field(1220, &R::S_Skill_2),
    t2_skills_a.field(1290, &R::S_Skill_3),
    t2_skills_a.field(1360, &R::S_Skill_4),
    t2_skills_b.field(1150, &R::S_Skill_5),
    t2_skills_b.field(1220, &R::S_Skill_6),
    t2_skills_b.field(1290, &R::S_Skill_7),
    t2_skills_b.field(1360, &R::S_Skill_8),
    t2_pct_a.percent(1150, &R::SK01),
    t2_pct_a.percent(1220, &R::SK02),
    t2_pct_a.percent(1290, &R::SK03),
    t2_pct_a.percent(1360, &R::SK04),
    t2_pct_b.percent(1150, &R::SK05),
    t2_pct_b.percent(1220, &R::SK06),
    t2_pct_b.percent(1290, &R::SK07),
    t2_pct_b.percent(1360, &R::SK08),
    t2_personal.label(2650, "Leadership"),
    t2_personal.label(2720, "Creative"),
    t2_personal.label(2790, "Teamwork"),
    t2_personal.label(2860, "Communication"),
    t2_personal.label(2920, "Hard work"),
    t2_pct_b.percent(2650, &R::SK_Leadership),
    t2_pct_b.percent(2720, &R::SK_Creative),
    t2_pct_b.percent(2790, &R::SK_Teamwork),
    t2_pct_b.percent(2860, &R::SK_Communication),
    t2_pct_b.percent(2920, &R::SK_Hardwork),
    t2_dates.field(1570, &R::EX_Date_1),
    t2_dates.field(1790, &R::EX_Date_2),
    t2_dates.field(2050, &R::ED_Date_1),
    t2_dates.field(2270, &R::ED_Date_2),
    t2_positions.field(1570, &R::EX_Position_1),
    t2_positions.field(1790, &R::EX_Position_2),
    t2_positions.field(2050, &R::ED_Degree_1),
    t2_positions.field(2270, &R::ED_Degree_2),
    t2_places.field(1620, &R::EX_Place_1),
    t2_places.field(1840, &R::EX_Place_2),
    t2_places.field(2100, &R::ED_University_1),
    t2_places.field(2320, &R::ED_University_2),
    t2_achievements.field(1670, &R::EX_Achievement_1),
    t2_achievements.field(1890, &R::EX_Achievement_2),
    t2_achievements.field(2150, &R::ED_Specialization_1),
    t2_achievements.field(2370, &R::ED_Specialization_2),
    caption(t2_details, 2550, kBirthday, &R::P_Birthday),
    colon(t2_details, 2550, kBirthday, &R::P_Birthday),
    value(t2_details, 2550, kBirthday, &R::P_Birthday),
    caption(t2_details, 2620, kRelationship, &R::P_Relationship),
    colon(t2_details, 2620, kRelationship, &R::P_Relationship),
    value(t2_details, 2620, kRelationship, &R::P_Relationship),
    caption(t2_details, 2690, kNationality, &R::P_Nationality),
    colon(t2_details, 2690, kNationality, &R::P_Nationality),
    value(t2_details, 2690, kNationality, &R::P_Nationality),
    caption(t2_details, 2760, kLanguages, &R::P_Languages),
    colon(t2_details, 2760, kLanguages, &R::P_Languages),
    value(t2_details, 2760, kLanguages, &R::P_Languages),
    caption(t2_details, 2830, kPhone, &R::P_Mobile),
    colon(t2_details, 2830, kPhone, &R::P_Mobile),
    value(t2_details, 2830, kPhone, &R::P_Mobile),
    caption(t2_details, 2900, kEmail, &R::P_Email),
    colon(t2_details, 2900, kEmail, &R::P_Email),
    value(t2_details, 2900, kEmail, &R::P_Email).within(576),
    caption(t2_details, 2970, kAddress, &R::P_Adress),
    colon(t2_details, 2970, kAddress, &R::P_Adress),
    value(t2_details, 2970, kAddress, &R::P_Adress),
    indicator(&R::SK01, sprite47, 930, 1160),
    indicator(&R::SK02, sprite47, 930, 1230),
    indicator(&R::SK03, sprite47, 930, 1300),
    indicator(&R::SK04, sprite47, 930, 1370),
    indicator(&R::SK05, sprite47, 1830, 1160),
    indicator(&R::SK06, sprite47, 1830, 1230),
    indicator(&R::SK07, sprite47, 1830, 1300),
    indicator(&R::SK08, sprite47, 1830, 1370),
    indicator(&R::SK_Leadership, sprite47, 1830, 2660),
    indicator(&R::SK_Creative, sprite47, 1830, 2730),
    indicator(&R::SK_Teamwork, sprite47, 1830, 2800),
    indicator(&R::SK_Communication, sprite47, 1830, 2870),
    indicator(&R::SK_Hardwork, sprite47, 1830, 2930),
    hobby_icons(),
};

// ---- template 3: white name by the photo; orange and blue headings; two columns ----
constexpr TextRow t3_left_heads{120, font_30_B, kOrange};
// Not used for PROFILE, which has its own row at 952 with its text at 962. The orange rules in
// kFurniture3 start where these headings end, so a new x here calls for new bar positions.
constexpr TextRow t3_right_heads{960, font_30_B, kOrange};
// Carries the personal details, the professional skills and the personal skill labels, which thus
// share one left edge. Moving it moves the captions, and with them colons and values, but not the
// indicators, fixed at x 472.
constexpr TextRow t3_details{120, font_30, kB};
// Leaves room for the contact icons, which span x 127 to 205. The contacts' flow column starts at
// 230, so a smaller x than that would take these lines out of the flow.
constexpr TextRow t3_contacts{240, font_30, kB};
// Shares its y with the date at the far right of the same line. The two grow towards each other,
// the position from 960 rightwards and the date from 2280 leftwards.
constexpr TextRow t3_positions{960, font_36_B, kB};
// Placed 60 px under the position in each entry, with the description another 60 px lower.
constexpr TextRow t3_places{960, font_30, kB};
// Lines may run from 960 to 2310. For the first job they stand at 1320, 1370, 1420 and so on,
// against the next position at 1500.
constexpr TextRow t3_achievements{960, font_26, kB, Left, 1350, 50};
// Right-aligned, so x is where the dates end: 2280 is also the right end of the heading rules.
constexpr TextRow t3_dates{2280, font_26_B, kB, Right};
constexpr TextRow t3_ref1{960, font_26, kB};
// The second reference, 720 px right of the first. The first one's mail has a room of 700, ending
// at 1660, so it stops 20 px short of this column.
constexpr TextRow t3_ref2{1680, font_26, kB};

// Names of one entry are spread over four rows: position, place, description and date, at 0, 60,
// 120 and 0 px from the entry's y. Adding an entry means adding to each of them, and keeping the
// points inside the flow column of that section. Professional indicators stand 15 px below their
// text and the personal ones 20 px, so one offset cannot be used for both. In the references the
// prefix belongs to the same item as the number or mail, unlike the separate captions of the
// personal details.
constexpr DrawItem kTemplate3[] = {
    TextRow{930, font_80_B, kW}.field(350, &R::P_Name),
    TextRow{930, font_39, kW}.field(480, &R::P_Specialty),
    t3_left_heads.label(1072, "PERSONAL"),
    t3_left_heads.label(1568, "PROFESSIONAL SKILLS"),
    t3_left_heads.label(2112, "PERSONAL SKILLS"),
    TextRow{952, font_30_B, kOrange}.label(700, "PROFILE"),
    t3_right_heads.label(1100, "EXPERIENCE"),
    t3_right_heads.label(2100, "EDUCATION"),
    TextRow{120, font_30_B, kSky}.label(2665, "CONTACTS"),
    TextRow{960, font_30_B, kSky}.label(2800, "REFERENCES"),
    TextRow{962, font_26, kB, Left, 1320, 50}.field(792, &R::Profile),
    caption(t3_details, 1150, kBirthday, &R::P_Birthday),
    colon(t3_details, 1150, kBirthday, &R::P_Birthday),
    value(t3_details, 1150, kBirthday, &R::P_Birthday),
    caption(t3_details, 1210, kRelationship, &R::P_Relationship),
    colon(t3_details, 1210, kRelationship, &R::P_Relationship),
    value(t3_details, 1210, kRelationship, &R::P_Relationship),
    caption(t3_details, 1270, kNationality, &R::P_Nationality),
    colon(t3_details, 1270, kNationality, &R::P_Nationality),
    value(t3_details, 1270, kNationality, &R::P_Nationality),
    caption(t3_details, 1330, kLanguages, &R::P_Languages),
    colon(t3_details, 1330, kLanguages, &R::P_Languages),
    value(t3_details, 1330, kLanguages, &R::P_Languages),
    t3_details.field(1660, &R::S_Skill_1),
    t3_details.field(1720, &R::S_Skill_2),
    t3_details.field(1780, &R::S_Skill_3),
    t3_details.field(1840, &R::S_Skill_4),
    t3_details.field(1900, &R::S_Skill_5),
    t3_details.field(1960, &R::S_Skill_6),
    t3_details.label(2200, "Communication"),
    t3_details.label(2260, "Creativity"),
    t3_details.label(2320, "Teamwork"),
    t3_details.label(2380, "Leadership"),
    t3_details.label(2440, "Hard work"),
    t3_contacts.field(2780, &R::P_Mobile),
    t3_contacts.field(2880, &R::P_Email),
    t3_contacts.field(2980, &R::L_Facebook),
    t3_contacts.field(3080, &R::P_Adress).within(500),
    t3_positions.field(1200, &R::EX_Position_1),
    t3_positions.field(1500, &R::EX_Position_2),
    t3_positions.field(1800, &R::EX_Position_3),
    t3_positions.field(2200, &R::ED_Degree_1),
    t3_positions.field(2500, &R::ED_Degree_2),
    t3_places.field(1260, &R::EX_Place_1),
    t3_places.field(1560, &R::EX_Place_2),
    t3_places.field(1860, &R::EX_Place_3),
    t3_places.field(2260, &R::ED_University_1),
    t3_places.field(2560, &R::ED_University_2),
    t3_achievements.field(1320, &R::EX_Achievement_1),
    t3_achievements.field(1620, &R::EX_Achievement_2),
    t3_achievements.field(1920, &R::EX_Achievement_3),
    t3_achievements.field(2320, &R::ED_Specialization_1),
    t3_achievements.field(2620, &R::ED_Specialization_2),
    t3_dates.field(1200, &R::EX_Date_1),
    t3_dates.field(1500, &R::EX_Date_2),
    t3_dates.field(1800, &R::EX_Date_3),
    t3_dates.field(2200, &R::ED_Date_1),
    t3_dates.field(2500, &R::ED_Date_2),
    TextRow{960, font_26_B, kB}.field(2900, &R::R_Name_1),
    t3_ref1.field(2950, &R::R_Position_1),
    t3_ref1.prefixed(3000, "Phone : ", &R::R_Phone_1),
    t3_ref1.prefixed(3050, "Email : ", &R::R_Mail_1).within(700),
    TextRow{1680, font_26_B, kB}.field(2900, &R::R_Name_2),
    t3_ref2.field(2950, &R::R_Position_2),
    t3_ref2.prefixed(3000, "Phone : ", &R::R_Phone_2),
    t3_ref2.prefixed(3050, "Email : ", &R::R_Mail_2),
    indicator(&R::SK01, black_gray_box, 472, 1675, 0.7f, 1),
    indicator(&R::SK02, black_gray_box, 472, 1735, 0.7f, 1),
    indicator(&R::SK03, black_gray_box, 472, 1795, 0.7f, 1),
    indicator(&R::SK04, black_gray_box, 472, 1855, 0.7f, 1),
    indicator(&R::SK05, black_gray_box, 472, 1915, 0.7f, 1),
    indicator(&R::SK06, black_gray_box, 472, 1975, 0.7f, 1),
    indicator(&R::SK_Communication, black_gray_box, 472, 2220, 0.7f, 1),
    indicator(&R::SK_Creative, black_gray_box, 472, 2280, 0.7f, 1),
    indicator(&R::SK_Teamwork, black_gray_box, 472, 2340, 0.7f, 1),
    indicator(&R::SK_Leadership, black_gray_box, 472, 2400, 0.7f, 1),
    indicator(&R::SK_Hardwork, black_gray_box, 472, 2460, 0.7f, 1),
    hobby_icons(),
};

// ---- template 4: white right-hand column; main column in ink; skill grid of three ----
constexpr TextRow t4_right_heads{2030, font_39_B, kW, Center};
// A personal skill line has its label at 1680, its percentage at 2010 and its indicator from 2110,
// so here the number stands before the picture.
constexpr TextRow t4_personal{1680, font_26, kW};
constexpr TextRow t4_personal_pct{2010, font_26, kW};
// Starts 17 px after the icons, which span x 1694 to 1767. These lines have no captions; the icon
// alone says what a line is, so the field order here must match the frames in kFurniture4.
constexpr TextRow t4_info{1784, font_26, kW};
constexpr TextRow t4_heads{170, font_39_B, kInk};
// Prints two fields as one text. The order differs by section: education gives the degree first
// and then the university, work gives the place first and then the position.
constexpr TextRow t4_entries{170, font_30_B, kInk};
// Stands 56 px below the heading line of its entry, in education as in work experience.
constexpr TextRow t4_dates{170, font_30, kInk};
// Wrapped at 1300, lines end by x 1470, which is also the right end of the heading rules and of
// the right-aligned name and specialty. The gap from the date varies between 48 and 64 px from
// entry to entry, so a description's y cannot be worked out from its date's.
constexpr TextRow t4_details{170, font_26, kInk, Left, 1300, 40};
// Centre of the first of three grid columns, 465 px apart: 350, 815, 1280. Indicators start 150 px
// left of each centre and percentages 150 px right of it, so the first column uses 200, 350 and
// 500.
constexpr TextRow t4_skill_a{350, font_30, kInk, Center};
constexpr TextRow t4_skill_b{815, font_30, kInk, Center};
constexpr TextRow t4_skill_c{1280, font_30, kInk, Center};
// Percentages stand 50 px above the skill names: 2650 over 2700 and 2790 over 2840.
constexpr TextRow t4_pct_a{500, font_26, kInk};
constexpr TextRow t4_pct_b{965, font_26, kInk};
constexpr TextRow t4_pct_c{1430, font_26, kInk};
// The references are centred at 450 and 1150, midway about the divider at 799 to 801. A mail's
// room of 660 centred on 450 spans 120 to 780, and on 1150 it spans 820 to 1480, so neither
// reaches the divider.
constexpr TextRow t4_ref1{450, font_30, kInk, Center};
constexpr TextRow t4_ref2{1150, font_30, kInk, Center};

// The skill grid is read across but listed down: skills 1, 2 and 3 fill the first line and 4, 5
// and 6 the second, so the first column holds 1 and 4. The percentages and indicators follow the
// same pairing, and a swap in one of the three lists would set a level beside the wrong skill. The
// joined work lines have a room of 1380, from 170 to 1550, inside their flow column's end at 1580.
constexpr DrawItem kTemplate4[] = {
    t4_right_heads.label(900, "ABOUT ME"),
    t4_right_heads.label(1640, "PERSONAL SKILLS"),
    t4_right_heads.label(2384, "PERSONAL INFORMATION"),
    t4_right_heads.label(3010, "HOBBIES"),
    TextRow{1680, font_26, kW, Left, 700, 50}.field(1000, &R::Profile),
    t4_personal.label(1780, "CREATIVE"),
    t4_personal.label(1860, "LEADERSHIP"),
    t4_personal.label(1940, "TEAM WORK"),
    t4_personal.label(2020, "COMMUNICATION"),
    t4_personal.label(2100, "HARD WORK"),
    t4_personal_pct.percent(1780, &R::SK_Creative),
    t4_personal_pct.percent(1860, &R::SK_Leadership),
    t4_personal_pct.percent(1940, &R::SK_Teamwork),
    t4_personal_pct.percent(2020, &R::SK_Communication),
    t4_personal_pct.percent(2100, &R::SK_Hardwork),
    t4_info.field(2470, &R::P_Birthday),
    t4_info.field(2528, &R::P_Nationality),
    t4_info.field(2586, &R::P_Mobile),
    t4_info.field(2644, &R::P_Email),
    t4_info.field(2702, &R::L_Facebook),
    t4_info.field(2760, &R::P_Adress),
    TextRow{1470, font_80_B, kInk, Right}.field(130, &R::P_Name),
    TextRow{1470, font_39, kInk, Right}.field(250, &R::P_Specialty),
    t4_heads.label(490, "EDUCATION"),
    t4_heads.label(1460, "WORK EXPERIENCE"),
    t4_heads.label(2540, "PROFESSIONAL SKILLS"),
    t4_heads.label(3050, "REFERENCES"),
    t4_entries.joined(616, &R::ED_Degree_1, &R::ED_University_1),
    t4_entries.joined(872, &R::ED_Degree_2, &R::ED_University_2),
    t4_entries.joined(1120, &R::ED_Degree_3, &R::ED_University_3),
    t4_entries.joined(1600, &R::EX_Place_1, &R::EX_Position_1).within(1380),
    t4_entries.joined(1880, &R::EX_Place_2, &R::EX_Position_2).within(1380),
    t4_entries.joined(2184, &R::EX_Place_3, &R::EX_Position_3).within(1380),
    t4_dates.field(672, &R::ED_Date_1),
    t4_dates.field(928, &R::ED_Date_2),
    t4_dates.field(1176, &R::ED_Date_3),
    t4_dates.field(1656, &R::EX_Date_1),
    t4_dates.field(1936, &R::EX_Date_2),
    t4_dates.field(2240, &R::EX_Date_3),
    t4_details.field(736, &R::ED_Specialization_1),
    t4_details.field(984, &R::ED_Specialization_2),
    t4_details.field(1240, &R::ED_Specialization_3),
    t4_details.field(1704, &R::EX_Achievement_1),
    t4_details.field(1992, &R::EX_Achievement_2),
    t4_details.field(2296, &R::EX_Achievement_3),
    t4_skill_a.field(2700, &R::S_Skill_1),
    t4_skill_a.field(2840, &R::S_Skill_4),
    t4_skill_b.field(2700, &R::S_Skill_2),
    t4_skill_b.field(2840, &R::S_Skill_5),
    t4_skill_c.field(2700, &R::S_Skill_3),
    t4_skill_c.field(2840, &R::S_Skill_6),
    t4_pct_a.percent(2650, &R::SK01),
    t4_pct_a.percent(2790, &R::SK04),
    t4_pct_b.percent(2650, &R::SK02),
    t4_pct_b.percent(2790, &R::SK05),
    t4_pct_c.percent(2650, &R::SK03),
    t4_pct_c.percent(2790, &R::SK06),
    TextRow{450, font_30_B, kInk, Center}.field(3150, &R::R_Name_1),
    t4_ref1.field(3200, &R::R_Position_1),
    t4_ref1.field(3250, &R::R_Phone_1),
    t4_ref1.field(3300, &R::R_Mail_1).within(660),
    TextRow{1150, font_30_B, kInk, Center}.field(3150, &R::R_Name_2),
    t4_ref2.field(3200, &R::R_Position_2),
    t4_ref2.field(3250, &R::R_Phone_2),
    t4_ref2.field(3300, &R::R_Mail_2).within(660),
    indicator(&R::SK01, white_empty_box, 200, 2660, 1, 1, kB),
    indicator(&R::SK02, white_empty_box, 665, 2660, 1, 1, kB),
    indicator(&R::SK03, white_empty_box, 1130, 2660, 1, 1, kB),
    indicator(&R::SK04, white_empty_box, 200, 2800, 1, 1, kB),
    indicator(&R::SK05, white_empty_box, 665, 2800, 1, 1, kB),
    indicator(&R::SK06, white_empty_box, 1130, 2800, 1, 1, kB),
    indicator(&R::SK_Creative, white_empty_box, 2110, 1790, 0.9f, 1),
    indicator(&R::SK_Leadership, white_empty_box, 2110, 1870, 0.9f, 1),
    indicator(&R::SK_Teamwork, white_empty_box, 2110, 1950, 0.9f, 1),
    indicator(&R::SK_Communication, white_empty_box, 2110, 2030, 0.9f, 1),
    indicator(&R::SK_Hardwork, white_empty_box, 2110, 2110, 0.9f, 1),
    hobby_icons(),
};

// ---- template 5: white left column centred at x 430; entries in black on the right ----
// The two reference mails switch to the smaller font together when either is too wide.
constexpr TextRow t5_left_heads{430, font_40_B, kW, Center};
// Skill lines run from the name at 128 through the indicator at 470 to the percentage at 710. The
// professional and the personal block use the same three positions.
constexpr TextRow t5_skills{128, font_30, kW};
constexpr TextRow t5_pct{710, font_26, kW};
// Begins 9 px after the icons, which span 161 to 251. The Facebook line has its own row at the
// same x, in a smaller font.
constexpr TextRow t5_details{260, font_30, kW};
// Leaves space for the heading icons, which span 1018 to 1108.
constexpr TextRow t5_right_heads{1130, font_50_B, kNavy};
// Right of the timeline, whose dots are centred on 1360 with frames ending at 1384.
constexpr TextRow t5_entries{1400, font_36, kB};
// Left of the timeline: the room of 320 given in the table ends at 1320, and the dots' frames
// begin at 1336. Each date stands 15 px lower than its entry's first line.
constexpr TextRow t5_dates{1000, font_26_B, kB};
// Lines run from 1400 to at most 2360, 40 px apart.
constexpr TextRow t5_specs{1400, font_26, kB, Left, 960, 40};
// Phone and mail are indented 90 px from the reference's name at 1100, as they are on the right,
// where the name is at 1730 and this text at 1820.
constexpr TextRow t5_ref1{1190, font_30, kB};
constexpr TextRow t5_ref2{1820, font_30, kB};

// A name wider than 700 takes font_50_B and is then held to 760, which about the centre at 430
// means 50 to 810. The third education text is limited to three lines because the next heading is
// near: they stand at 1940, 1980 and 2020, and PROFESSIONAL EXPERIENCE at 2090. An address has
// room from 260 to 850, and an email over 568 wide takes font_23. Each indicator is 15 px below
// its skill's y.
constexpr DrawItem kTemplate5[] = {
    TextRow{1600, font_40_B, kW, Center}.label(245, "ABOUT ME"),
    t5_left_heads.label(1175, "PROFESSIONAL SKILLS"),
    t5_left_heads.label(1650, "PERSONAL SKILLS"),
    t5_left_heads.label(2115, "PERSONAL"),
    t5_left_heads.label(2995, "HOBBIES"),
    TextRow{430, font_80_B, kW, Center}.field(856, &R::P_Name).with_fallback(700, font_50_B).within(760),
    TextRow{430, font_39, kW, Center}.field(990, &R::P_Specialty),
    TextRow{984, font_30, kW, Left, 1350, 65}.field(400, &R::Profile),
    t5_skills.field(1275, &R::S_Skill_1),
    t5_skills.field(1330, &R::S_Skill_2),
    t5_skills.field(1385, &R::S_Skill_3),
    t5_skills.field(1440, &R::S_Skill_4),
    t5_skills.field(1495, &R::S_Skill_5),
    t5_skills.label(1750, "Communication"),
    t5_skills.label(1805, "Creativity"),
    t5_skills.label(1860, "Teamwork"),
    t5_skills.label(1915, "Leadership"),
    t5_skills.label(1970, "Hard work"),
    t5_pct.percent(1275, &R::SK01),
    t5_pct.percent(1330, &R::SK02),
    t5_pct.percent(1385, &R::SK03),
    t5_pct.percent(1440, &R::SK04),
    t5_pct.percent(1495, &R::SK05),
    t5_pct.percent(1750, &R::SK_Communication),
    t5_pct.percent(1805, &R::SK_Creative),
    t5_pct.percent(1860, &R::SK_Teamwork),
    t5_pct.percent(1915, &R::SK_Leadership),
    t5_pct.percent(1970, &R::SK_Hardwork),
    t5_details.field(2220, &R::P_Birthday),
    t5_details.field(2300, &R::P_Relationship),
    t5_details.field(2380, &R::P_Languages),
    t5_details.field(2460, &R::P_Nationality),
    t5_details.field(2540, &R::P_Mobile),
    t5_details.field(2620, &R::P_Email).with_fallback(568, font_23),
    t5_details.field(2780, &R::P_Adress).within(590),
    TextRow{260, font_26, kW}.field(2700, &R::L_Facebook),
    t5_right_heads.label(930, "EDUCATION"),
    t5_right_heads.label(2090, "PROFESSIONAL EXPERIENCE"),
    t5_right_heads.label(2910, "REFERENCE"),
    t5_entries.field(1075, &R::ED_Degree_1),
    t5_entries.field(1145, &R::ED_University_1),
    t5_entries.field(1425, &R::ED_Degree_2),
    t5_entries.field(1495, &R::ED_University_2),
    t5_entries.field(1775, &R::ED_Degree_3),
    t5_entries.field(1845, &R::ED_University_3),
    t5_entries.field(2260, &R::EX_Position_1),
    t5_entries.field(2330, &R::EX_Place_1),
    t5_entries.field(2610, &R::EX_Position_2),
    t5_entries.field(2680, &R::EX_Place_2),
    t5_dates.field(1090, &R::ED_Date_1).within(320),
    t5_dates.field(1440, &R::ED_Date_2).within(320),
    t5_dates.field(1790, &R::ED_Date_3).within(320),
    t5_dates.field(2275, &R::EX_Date_1).within(320),
    t5_dates.field(2625, &R::EX_Date_2).within(320),
    t5_specs.field(1240, &R::ED_Specialization_1),
    t5_specs.field(1590, &R::ED_Specialization_2),
    t5_specs.field(1940, &R::ED_Specialization_3).lines_at_most(3),
    t5_specs.field(2420, &R::EX_Achievement_1),
    t5_specs.field(2770, &R::EX_Achievement_2),
    TextRow{1100, font_36_B, kB}.field(3040, &R::R_Name_1).within(600),
    TextRow{1100, font_30, kB}.field(3100, &R::R_Position_1).within(600),
    t5_ref1.field(3170, &R::R_Phone_1).within(560),
    t5_ref1.field(3230, &R::R_Mail_1).with_fallback(500, font_23, &R::R_Mail_2),
    TextRow{1730, font_36_B, kB}.field(3040, &R::R_Name_2),
    TextRow{1730, font_30, kB}.field(3100, &R::R_Position_2),
    t5_ref2.field(3170, &R::R_Phone_2).within(600),
    t5_ref2.field(3230, &R::R_Mail_2).with_fallback(500, font_23, &R::R_Mail_1),
    indicator(&R::SK01, blue_white_box, 470, 1290, 0.45f, 1),
    indicator(&R::SK02, blue_white_box, 470, 1345, 0.45f, 1),
    indicator(&R::SK03, blue_white_box, 470, 1400, 0.45f, 1),
    indicator(&R::SK04, blue_white_box, 470, 1455, 0.45f, 1),
    indicator(&R::SK05, blue_white_box, 470, 1510, 0.45f, 1),
    indicator(&R::SK_Communication, blue_white_box, 470, 1765, 0.45f, 1),
    indicator(&R::SK_Creative, blue_white_box, 470, 1820, 0.45f, 1),
    indicator(&R::SK_Teamwork, blue_white_box, 470, 1875, 0.45f, 1),
    indicator(&R::SK_Leadership, blue_white_box, 470, 1930, 0.45f, 1),
    indicator(&R::SK_Hardwork, blue_white_box, 470, 1985, 0.45f, 1),
    hobby_icons(),
};

// ---- template 6: white left column at x 68; black name and entries on the right ----
// Each reference line is a bold caption, its colon and the value in 26 at x 212.
constexpr TextRow t6_contacts{190, font_30, kW};
// The heading rules in kFurniture6 run from the end of each of these texts to x 820, so a new
// wording or x needs new bar starts.
constexpr TextRow t6_left_heads{68, font_36_B, kW};
// Serves the captions, the personal skill labels and the professional skills. The indicators
// beside them are fixed at x 424.
constexpr TextRow t6_left{68, font_30, kW};
constexpr TextRow t6_ref_labels{68, font_26_B, kW};
// For the phone lines. The mail lines use rows of their own at 188, one pixel further right, so
// moving the colons means changing those as well.
constexpr TextRow t6_ref_colons{187, font_26_B, kW};
// Starts 25 px after the phone colon, at a place fixed for both captions.
constexpr TextRow t6_ref_values{212, font_26, kW};
// White, as these headings are printed on the ribbon images placed from x 885 to 1356 by
// kFurniture6.
constexpr TextRow t6_right_heads{930, font_36_B, kW};
// Limited to 460 in the table, so a title ends by 1390, 40 px before the second text of the same
// line at 1430.
constexpr TextRow t6_titles{930, font_26_B, kB};
// Under the title, with the description starting at the same y in the right-hand part. The gap
// below the title is 70 px for the jobs but 63 and 66 for the second and third school.
constexpr TextRow t6_dates{930, font_26, kB};
// In work entries this row holds the place, with the position on its left; in education it holds
// the degree, with the university on its left.
constexpr TextRow t6_places{1430, font_26, kB};
// Lines run from 1430 to at most 2380, beside the date and below the place or degree.
constexpr TextRow t6_details{1430, font_26, kB, Left, 950, 40};

// Indicator positions do not follow from the text's y by one offset: for the personal skills they
// stand 16 to 22 px lower, for the professional ones 6 to 12. When a line is moved, its indicator
// has to be moved by the same amount, not recomputed. Each reference's captions and colons are
// tied to the phone or mail they introduce, so a reference without a mail shows no empty caption.
// EDUCATION and its entries lie in one flow column with the jobs, so their positions here hold
// while the jobs fit.
constexpr DrawItem kTemplate6[] = {
    t6_contacts.field(970, &R::P_Mobile),
    t6_contacts.field(1115, &R::L_Facebook),
    t6_contacts.field(1260, &R::P_Email),
    t6_left_heads.label(1440, "PERSONAL"),
    t6_left_heads.label(1840, "PERSONAL SKILLS"),
    t6_left_heads.label(2340, "PROFESSIONAL SKILLS"),
    t6_left_heads.label(2834, "REFERENCES"),
    caption(t6_left, 1535, kBirthday, &R::P_Birthday),
    colon(t6_left, 1535, kBirthday, &R::P_Birthday),
    value(t6_left, 1535, kBirthday, &R::P_Birthday),
    caption(t6_left, 1593, kRelationship, &R::P_Relationship),
    colon(t6_left, 1593, kRelationship, &R::P_Relationship),
    value(t6_left, 1593, kRelationship, &R::P_Relationship),
    caption(t6_left, 1651, kNationality, &R::P_Nationality),
    colon(t6_left, 1651, kNationality, &R::P_Nationality),
    value(t6_left, 1651, kNationality, &R::P_Nationality),
    caption(t6_left, 1710, kLanguages, &R::P_Languages),
    colon(t6_left, 1710, kLanguages, &R::P_Languages),
    value(t6_left, 1710, kLanguages, &R::P_Languages),
    t6_left.label(1930, "Communication"),
    t6_left.label(1987, "Creativity"),
    t6_left.label(2044, "Teamwork"),
    t6_left.label(2101, "Leadership"),
    t6_left.label(2158, "Hard work"),
    t6_left.field(2430, &R::S_Skill_1),
    t6_left.field(2488, &R::S_Skill_2),
    t6_left.field(2546, &R::S_Skill_3),
    t6_left.field(2604, &R::S_Skill_4),
    t6_left.field(2662, &R::S_Skill_5),
    t6_left.field(2720, &R::S_Skill_6),
    t6_ref_labels.field(2930, &R::R_Name_1),
    t6_ref_labels.label(3040, "Phone").of(&R::R_Phone_1),
    t6_ref_labels.label(3090, "Email").of(&R::R_Mail_1),
    t6_ref_labels.field(3170, &R::R_Name_2),
    t6_ref_labels.label(3280, "Phone").of(&R::R_Phone_2),
    t6_ref_labels.label(3330, "Email").of(&R::R_Mail_2),
    t6_ref_colons.label(3040, ":").of(&R::R_Phone_1),
    TextRow{188, font_26_B, kW}.label(3090, ":").of(&R::R_Mail_1),
    t6_ref_colons.label(3280, ":").of(&R::R_Phone_2),
    TextRow{188, font_26_B, kW}.label(3330, ":").of(&R::R_Mail_2),
    TextRow{68, font_26, kW}.field(2990, &R::R_Position_1),
    t6_ref_values.field(3040, &R::R_Phone_1),
    t6_ref_values.field(3090, &R::R_Mail_1),
    TextRow{68, font_26, kW}.field(3230, &R::R_Position_2),
    t6_ref_values.field(3280, &R::R_Phone_2),
    t6_ref_values.field(3330, &R::R_Mail_2),
    t6_right_heads.label(772, "EXPERIENCE"),
    t6_right_heads.label(2050, "EDUCATION"),
    t6_right_heads.label(3075, "HOBBIES"),
    TextRow{930, font_80_B, kB}.field(115, &R::P_Name),
    TextRow{930, font_39_B, kB}.field(256, &R::P_Specialty),
    TextRow{930, font_30, kB, Left, 1440, 65}.field(360, &R::Profile),
    t6_titles.field(910, &R::EX_Position_1).within(460),
    t6_titles.field(1195, &R::EX_Position_2).within(460),
    t6_titles.field(1480, &R::EX_Position_3).within(460),
    t6_titles.field(1765, &R::EX_Position_4).within(460),
    t6_titles.field(2190, &R::ED_University_1).within(460),
    t6_titles.field(2465, &R::ED_University_2).within(460),
    t6_titles.field(2750, &R::ED_University_3).within(460),
    t6_dates.field(980, &R::EX_Date_1),
    t6_dates.field(1265, &R::EX_Date_2),
    t6_dates.field(1550, &R::EX_Date_3),
    t6_dates.field(1835, &R::EX_Date_4),
    t6_dates.field(2260, &R::ED_Date_1),
    t6_dates.field(2528, &R::ED_Date_2),
    t6_dates.field(2816, &R::ED_Date_3),
    t6_places.field(910, &R::EX_Place_1),
    t6_places.field(1195, &R::EX_Place_2),
    t6_places.field(1480, &R::EX_Place_3),
    t6_places.field(1765, &R::EX_Place_4),
    t6_places.field(2190, &R::ED_Degree_1),
    t6_places.field(2465, &R::ED_Degree_2),
    t6_places.field(2750, &R::ED_Degree_3),
    t6_details.field(980, &R::EX_Achievement_1),
    t6_details.field(1265, &R::EX_Achievement_2),
    t6_details.field(1550, &R::EX_Achievement_3),
    t6_details.field(1835, &R::EX_Achievement_4),
    t6_details.field(2260, &R::ED_Specialization_1),
    t6_details.field(2528, &R::ED_Specialization_2),
    t6_details.field(2816, &R::ED_Specialization_3),
    indicator(&R::SK_Communication, blue_gray_box, 424, 1946, 0.7f, 1),
    indicator(&R::SK_Creative, blue_gray_box, 424, 2006, 0.7f, 1),
    indicator(&R::SK_Teamwork, blue_gray_box, 424, 2066, 0.7f, 1),
    indicator(&R::SK_Leadership, blue_gray_box, 424, 2122, 0.7f, 1),
    indicator(&R::SK_Hardwork, blue_gray_box, 424, 2180, 0.7f, 1),
    indicator(&R::SK01, blue_gray_box, 424, 2436, 0.7f, 1),
    indicator(&R::SK02, blue_gray_box, 424, 2496, 0.7f, 1),
    indicator(&R::SK03, blue_gray_box, 424, 2556, 0.7f, 1),
    indicator(&R::SK04, blue_gray_box, 424, 2612, 0.7f, 1),
    indicator(&R::SK05, blue_gray_box, 424, 2672, 0.7f, 1),
    indicator(&R::SK06, blue_gray_box, 424, 2732, 0.7f, 1),
    hobby_icons(),
};

// ---- template 7: slate left column centred at x 450; white right column ----
// Drawn in its own order: the text rows; the professional indicators with their percentages over
// them (white on the filled part from level 2, black otherwise); the personal-skill labels and
// percentages; the personal indicators; the hobby icons.
constexpr TextRow t7_left_heads{450, font_50_B, kSlate, Center};
// Holds the address and the five professional skills. Being centred at 450, they share the axis of
// the headings and their 100 px bars.
constexpr TextRow t7_left_centred{450, font_39, kSlate, Center};
// Starts 7 px after the contact icons, which span 170 to 243.
constexpr TextRow t7_contact{250, font_30, kSlate};
// Starts 7 px after the reference icons, which span 70 to 143. The position line has no icon.
constexpr TextRow t7_refs{150, font_30, kSlate};
// Not used for PERSONAL INFORMATION, which stands further left at 1050 with its profile text at
// 1056.
constexpr TextRow t7_right_heads{1155, font_50_B, kW};
constexpr TextRow t7_places{1155, font_39, kW};
// Right-aligned on the line of the date. Its room of 735 reaches back from 2350 to 1615, and the
// date's room of 420 from 1155 ends at 1575, so 40 px stay free between them even when both are
// full.
constexpr TextRow t7_positions{2350, font_39_B, kW, Right};
constexpr TextRow t7_dates{1155, font_36_B, kCrimson};
// Lines run from 1155 to at most 2255, 45 px apart, starting 70 px below the date and position.
constexpr TextRow t7_details{1155, font_26, kW, Left, 1100, 45};
// Centred at 450 over the indicator: each percentage has a y 20 px above the indicator's, and
// follows it in the table. Listed before it, the number would be covered.
constexpr TextRow t7_skill_pct{450, font_26, kB, Center};
constexpr TextRow t7_personal{150, font_30, kB};
// The personal skills form a grid of two by two, labels at 150 and 510 and percentages at 400 and
// 810.
constexpr TextRow t7_personal_pct_a{400, font_26, kB};
constexpr TextRow t7_personal_pct_b{810, font_26, kB};

// The links form a stair: 1360, 1440 and 1530 across, 90 px down at each step, and their icons in
// kFurniture7 stand 86 px left of each text. The profile is limited to five lines of 45 px, the
// last at 1090, just above the first link at 1150. Four personal skills are drawn, Communication
// not being among them. Adding a professional skill needs three items: the name in the text rows,
// then the indicator, then its percentage after the indicator.
constexpr DrawItem kTemplate7[] = {
    t7_left_heads.label(1000, "CONTACT"),
    t7_left_heads.label(1430, "PROFESSIONAL SKILLS"),
    t7_left_heads.label(2390, "PERSONAL SKILLS"),
    t7_left_heads.label(2830, "REFERENCES"),
    t7_left_centred.field(1110, &R::P_Adress),
    t7_left_centred.field(1540, &R::S_Skill_1),
    t7_left_centred.field(1700, &R::S_Skill_2),
    t7_left_centred.field(1860, &R::S_Skill_3),
    t7_left_centred.field(2020, &R::S_Skill_4),
    t7_left_centred.field(2180, &R::S_Skill_5),
    t7_contact.field(1210, &R::P_Birthday),
    t7_contact.field(1270, &R::P_Mobile),
    t7_contact.field(1330, &R::P_Email),
    t7_refs.field(2940, &R::R_Name_1),
    t7_refs.field(3000, &R::R_Position_1),
    t7_refs.field(3060, &R::R_Phone_1),
    t7_refs.field(3160, &R::R_Name_2),
    t7_refs.field(3220, &R::R_Position_2),
    t7_refs.field(3280, &R::R_Phone_2),
    TextRow{2240, font_80_B, kW, Right}.field(220, &R::P_Name).within(1240),
    TextRow{2240, font_39, kW, Right}.field(390, &R::P_Specialty),
    TextRow{1050, font_50_B, kW}.label(800, "PERSONAL INFORMATION"),
    TextRow{1056, font_26, kW, Left, 1300, 45}.field(910, &R::Profile).lines_at_most(5),
    TextRow{1360, font_30, kW}.field(1150, &R::L_Facebook),
    TextRow{1440, font_30, kW}.field(1240, &R::L_Twitter),
    TextRow{1530, font_30, kW}.field(1330, &R::L_Skype),
    t7_right_heads.label(1500, "WORK EXPERIENCE"),
    t7_right_heads.label(2300, "EDUCATION"),
    t7_right_heads.label(3100, "HOBBIES"),
    t7_places.field(1620, &R::EX_Place_1),
    t7_places.field(1920, &R::EX_Place_2),
    t7_places.field(2420, &R::ED_University_1),
    t7_places.field(2720, &R::ED_University_2),
    t7_positions.field(1690, &R::EX_Position_1).within(735),
    t7_positions.field(1990, &R::EX_Position_2).within(735),
    t7_positions.field(2490, &R::ED_Degree_1).within(735),
    t7_positions.field(2790, &R::ED_Degree_2).within(735),
    t7_dates.field(1690, &R::EX_Date_1).within(420),
    t7_dates.field(1990, &R::EX_Date_2).within(420),
    t7_dates.field(2490, &R::ED_Date_1).within(420),
    t7_dates.field(2790, &R::ED_Date_2).within(420),
    t7_details.field(1760, &R::EX_Achievement_1),
    t7_details.field(2060, &R::EX_Achievement_2),
    t7_details.field(2560, &R::ED_Specialization_1),
    t7_details.field(2860, &R::ED_Specialization_2),
    indicator(&R::SK01, faruz_white_bc, 450, 1640),
    indicator(&R::SK02, faruz_white_bc, 450, 1800),
    indicator(&R::SK03, faruz_white_bc, 450, 1960),
    indicator(&R::SK04, faruz_white_bc, 450, 2120),
    indicator(&R::SK05, faruz_white_bc, 450, 2280),
    t7_skill_pct.percent(1620, &R::SK01).coloured_by_level(),
    t7_skill_pct.percent(1780, &R::SK02).coloured_by_level(),
    t7_skill_pct.percent(1940, &R::SK03).coloured_by_level(),
    t7_skill_pct.percent(2100, &R::SK04).coloured_by_level(),
    t7_skill_pct.percent(2260, &R::SK05).coloured_by_level(),
    t7_personal.label(2500, "Creativity"),
    TextRow{510, font_30, kB}.label(2500, "Teamwork"),
    t7_personal.label(2640, "Leadership"),
    TextRow{510, font_30, kB}.label(2640, "Hard work"),
    t7_personal_pct_a.percent(2555, &R::SK_Creative),
    t7_personal_pct_b.percent(2555, &R::SK_Teamwork),
    t7_personal_pct_a.percent(2695, &R::SK_Leadership),
    t7_personal_pct_b.percent(2695, &R::SK_Hardwork),
    indicator(&R::SK_Creative, faruz_white_bc, 255, 2580, 0.4f, 0.4f),
    indicator(&R::SK_Teamwork, faruz_white_bc, 655, 2580, 0.4f, 0.4f),
    indicator(&R::SK_Leadership, faruz_white_bc, 255, 2720, 0.4f, 0.4f),
    indicator(&R::SK_Hardwork, faruz_white_bc, 655, 2720, 0.4f, 0.4f),
    hobby_icons(),
};

// ---- template 8: white left column (one reference, no mail); black entries on the right ----
constexpr TextRow t8_left_heads{216, font_36, kW};
// Starts 18 px after the icons, which span 124 to 197.
constexpr TextRow t8_details{215, font_30, kW};
// Shared by the personal skill labels and the reference, whose icons end at 203. Moving it for one
// block moves the other.
constexpr TextRow t8_personal{225, font_30, kW};
constexpr TextRow t8_links{215, font_26, kW};
// The x at which the heading rules of kFurniture8 begin too; the rules and their amber starts must
// move with it.
constexpr TextRow t8_right_heads{970, font_50_B, kB};
// Each skill name is followed by its indicator, at 1312 for this half and at 2056 for the other.
constexpr TextRow t8_skills_a{976, font_30, kB};
// Has a room of 300 in the table, ending at 2028, so a long name stops 28 px before its indicator.
constexpr TextRow t8_skills_b{1728, font_30, kB};
// Right of the timeline, whose dots are centred on 1260 and end at 1284.
constexpr TextRow t8_titles{1344, font_40_B, kB};
// Stands 75 px under the title; the description starts another 50 px lower.
constexpr TextRow t8_places{1344, font_30_B, kB};
// Wrapped at 215, a date ends by 1145, clear of the timeline at 1257. It stands 15 px below the
// title's y.
constexpr TextRow t8_dates{930, font_30_B, kB, Left, 215, 60};
// Held to three lines in the table. For the first job they stand at 1450, 1490 and 1530, and the
// second title at 1590.
constexpr TextRow t8_details_right{1344, font_26, kB, Left, 950, 40};

// A name wider than 1167, that is past x 1287, takes font_60_B. The profile may have seven lines
// of 42 px, so the last stands at 860 + 6 * 42 = 1112, above EXPERIENCE at 1170. The personal
// skill labels lie in none of the flow columns and keep their places, whereas the details above
// and the links below close up when a line is missing. The links are listed in the order of the
// icon frames 7 to 12, so reordering them means reordering the icons.
constexpr DrawItem kTemplate8[] = {
    TextRow{120, font_100_B, kW}.field(870, &R::P_Name).with_fallback(1167, font_60_B),
    TextRow{120, font_39, kW}.field(1020, &R::P_Specialty),
    t8_left_heads.label(1275, "PERSONAL"),
    t8_left_heads.label(1930, "PERSONAL SKILLS"),
    t8_left_heads.label(2375, "LINKS"),
    t8_left_heads.label(2960, "REFERENCE"),
    t8_details.field(1390, &R::P_Birthday),
    t8_details.field(1460, &R::P_Relationship),
    t8_details.field(1530, &R::P_Nationality),
    t8_details.field(1600, &R::P_Languages),
    t8_details.field(1670, &R::P_Mobile),
    t8_details.field(1740, &R::P_Email),
    t8_details.field(1810, &R::P_Adress),
    t8_personal.label(2045, "Creativity"),
    t8_personal.label(2115, "Teamwork"),
    t8_personal.label(2185, "Leadership"),
    t8_personal.label(2255, "Hard work"),
    t8_links.field(2490, &R::L_Website),
    t8_links.field(2560, &R::L_Skype),
    t8_links.field(2630, &R::L_Twitter),
    t8_links.field(2700, &R::L_Behance),
    t8_links.field(2770, &R::L_Facebook),
    t8_links.field(2840, &R::L_Linkedin),
    t8_personal.field(3075, &R::R_Name_1),
    t8_personal.field(3145, &R::R_Position_1).within(625),
    t8_personal.field(3215, &R::R_Phone_1),
    t8_right_heads.label(264, "PROFESSIONAL SKILLS"),
    t8_right_heads.label(1170, "EXPERIENCE"),
    t8_right_heads.label(2120, "EDUCATION"),
    t8_skills_a.field(432, &R::S_Skill_1),
    t8_skills_a.field(504, &R::S_Skill_2),
    t8_skills_a.field(576, &R::S_Skill_3),
    t8_skills_a.field(648, &R::S_Skill_4),
    t8_skills_b.field(432, &R::S_Skill_5).within(300),
    t8_skills_b.field(504, &R::S_Skill_6).within(300),
    t8_skills_b.field(576, &R::S_Skill_7).within(300),
    t8_skills_b.field(648, &R::S_Skill_8).within(300),
    TextRow{1328, font_26, kB, Left, 1027, 42}.field(860, &R::Profile).lines_at_most(7),
    t8_titles.field(1325, &R::EX_Position_1),
    t8_titles.field(1590, &R::EX_Position_2),
    t8_titles.field(1855, &R::EX_Position_3),
    t8_titles.field(2280, &R::ED_Degree_1),
    t8_titles.field(2545, &R::ED_Degree_2),
    t8_titles.field(2810, &R::ED_Degree_3),
    t8_places.field(1400, &R::EX_Place_1),
    t8_places.field(1665, &R::EX_Place_2),
    t8_places.field(1930, &R::EX_Place_3),
    t8_places.field(2355, &R::ED_University_1),
    t8_places.field(2620, &R::ED_University_2),
    t8_places.field(2885, &R::ED_University_3),
    t8_dates.field(1340, &R::EX_Date_1),
    t8_dates.field(1605, &R::EX_Date_2),
    t8_dates.field(1870, &R::EX_Date_3),
    t8_dates.field(2295, &R::ED_Date_1),
    t8_dates.field(2560, &R::ED_Date_2),
    t8_dates.field(2825, &R::ED_Date_3),
    t8_details_right.field(1450, &R::EX_Achievement_1).lines_at_most(3),
    t8_details_right.field(1715, &R::EX_Achievement_2).lines_at_most(3),
    t8_details_right.field(1980, &R::EX_Achievement_3).lines_at_most(3),
    t8_details_right.field(2405, &R::ED_Specialization_1).lines_at_most(3),
    t8_details_right.field(2670, &R::ED_Specialization_2).lines_at_most(3),
    t8_details_right.field(2935, &R::ED_Specialization_3).lines_at_most(3),
    TextRow{896, font_30_B, kB}.label(3110, "HOBBIES"),
    indicator(&R::SK01, black_empty_bc, 1312, 440),
    indicator(&R::SK02, black_empty_bc, 1312, 510),
    indicator(&R::SK03, black_empty_bc, 1312, 581),
    indicator(&R::SK04, black_empty_bc, 1312, 653),
    indicator(&R::SK05, black_empty_bc, 2056, 440),
    indicator(&R::SK06, black_empty_bc, 2056, 510),
    indicator(&R::SK07, black_empty_bc, 2056, 581),
    indicator(&R::SK08, black_empty_bc, 2056, 653),
    indicator(&R::SK_Creative, white_empty_bc, 512, 2060),
    indicator(&R::SK_Teamwork, white_empty_bc, 512, 2130),
    indicator(&R::SK_Leadership, white_empty_bc, 512, 2200),
    indicator(&R::SK_Hardwork, white_empty_bc, 512, 2270),
    hobby_icons(),
};

// ---- template 9: white left column; links in a stair; circular indicators ----
constexpr TextRow t9_left_heads{170, font_40_B, kW};
// Labels here include their colon, so the values cannot share one x: each has its own row placed
// after its label, such as 314 after the birth label and 500 after the relationship label. A
// longer label needs its value moved.
constexpr TextRow t9_labels{170, font_36_B, kW};
// Also prints the position and phone of both references, centred under the names.
constexpr TextRow t9_contact{450, font_36, kW, Center};
constexpr TextRow t9_ref_names{450, font_36_B, kW, Center};
// White text that needs the date_badge image behind it. The badge spans x 928 to 1194, and text
// wrapped at 215 ends by 1165.
constexpr TextRow t9_dates{950, font_26, kW, Left, 215, 40};
// The heading rules in kFurniture9 start at the same x, 70 px below each heading.
constexpr TextRow t9_right_heads{1000, font_39, kB};
// Five px below the date's y, at 1288, which clears the badge's right end at 1194.
constexpr TextRow t9_titles{1288, font_30_B, kB};
constexpr TextRow t9_places{1288, font_30, kB};
// Limited to two lines in the table. The first job's stand at 1220 and 1260, and the next title at
// 1315.
constexpr TextRow t9_details{1288, font_23, kB, Left, 1150, 40};
// The four grid columns are centred 350 px apart, from 1085 to 2135. Each circle starts 115 px
// left of its centre, so the first one's x is 970. Within a cell the percentage is 90 px below the
// circle's y and the name 240 px below it.
constexpr TextRow t9_col_a{1085, font_30, kB, Center};
constexpr TextRow t9_col_b{1435, font_30, kB, Center};
constexpr TextRow t9_col_c{1785, font_30, kB, Center};
constexpr TextRow t9_col_d{2135, font_30, kB, Center};

// The skill grid is listed by columns: skills 1 and 5 in the first, 2 and 6 in the second, and so
// on, for names and percentages alike. The header links step 60 px right and 45 px down each time,
// and their icons follow the same stair. Gender has its own pair of calls, of_gender() for the
// label and gender() for the value, where the other details use a text field. The personal circles
// lie outside the flow columns and stay put.
constexpr DrawItem kTemplate9[] = {
    TextRow{1150, font_80_B, kW, Center}.field(162, &R::P_Name).with_fallback(772, font_60_B),
    TextRow{1080, font_39_B, kW, Center}.field(365, &R::P_Specialty),
    TextRow{1540, font_23, kW}.field(315, &R::L_Website),
    TextRow{1600, font_23, kW}.field(360, &R::L_Skype),
    TextRow{1660, font_23, kW}.field(405, &R::L_Twitter),
    TextRow{1720, font_23, kW}.field(450, &R::L_Behance),
    TextRow{1780, font_23, kW}.field(495, &R::L_Facebook),
    TextRow{1840, font_23, kW}.field(540, &R::L_Linkedin),
    TextRow{900, font_36_B, kW}.label(630, "PROFILE"),
    TextRow{900, font_23, kW, Left, 1440, 40}.field(720, &R::Profile),
    t9_left_heads.label(980, "PERSONAL"),
    t9_left_heads.label(1534, "CONTACT"),
    t9_left_heads.label(1954, "PERSONAL SKILLS"),
    t9_left_heads.label(2576, "REFERENCES"),
    t9_labels.label(1100, "Birth :").of(&R::P_Birthday),
    t9_labels.label(1170, "Relationship : ").of(&R::P_Relationship),
    t9_labels.label(1240, "Nationality : ").of(&R::P_Nationality),
    t9_labels.label(1310, "Lang. : ").of(&R::P_Languages),
    t9_labels.label(1380, "Gender : ").of_gender(),
    TextRow{314, font_36, kW}.field(1100, &R::P_Birthday),
    TextRow{500, font_36, kW}.field(1170, &R::P_Relationship),
    TextRow{460, font_36, kW}.field(1240, &R::P_Nationality),
    TextRow{330, font_36, kW}.field(1310, &R::P_Languages),
    TextRow{400, font_36, kW}.gender(1380),
    t9_contact.field(1650, &R::P_Mobile),
    t9_contact.field(1720, &R::P_Email),
    t9_contact.field(1790, &R::P_Adress),
    TextRow{138, font_23, kW}.label(2270, "Leadership"),
    TextRow{338, font_23, kW}.label(2270, "Creative"),
    TextRow{513, font_23, kW}.label(2270, "Teamwork"),
    TextRow{186, font_23, kW}.label(2500, "Communication"),
    TextRow{433, font_23, kW}.label(2500, "Hard work"),
    TextRow{220, font_30, kW, Center}.percent(2155, &R::SK_Leadership),
    TextRow{430, font_30, kW, Center}.percent(2155, &R::SK_Creative),
    TextRow{640, font_30, kW, Center}.percent(2155, &R::SK_Teamwork),
    TextRow{325, font_30, kW, Center}.percent(2385, &R::SK_Communication),
    TextRow{535, font_30, kW, Center}.percent(2385, &R::SK_Hardwork),
    t9_ref_names.field(2696, &R::R_Name_1),
    t9_ref_names.field(2976, &R::R_Name_2),
    t9_contact.field(2765, &R::R_Position_1),
    t9_contact.field(2835, &R::R_Phone_1),
    t9_contact.field(3045, &R::R_Position_2),
    t9_contact.field(3115, &R::R_Phone_2),
    t9_dates.field(1120, &R::EX_Date_1),
    t9_dates.field(1310, &R::EX_Date_2),
    t9_dates.field(1500, &R::EX_Date_3),
    t9_dates.field(1690, &R::EX_Date_4),
    t9_dates.field(2850, &R::ED_Date_1),
    t9_dates.field(3040, &R::ED_Date_2),
    t9_right_heads.label(1000, "PROFESSIONAL EXPERIENCE"),
    t9_right_heads.label(1900, "PROFESSIONAL SKILLS"),
    t9_right_heads.label(2704, "EDUCATION"),
    t9_titles.field(1125, &R::EX_Position_1),
    t9_titles.field(1315, &R::EX_Position_2),
    t9_titles.field(1505, &R::EX_Position_3),
    t9_titles.field(1695, &R::EX_Position_4),
    t9_titles.field(2855, &R::ED_Degree_1),
    t9_titles.field(3045, &R::ED_Degree_2),
    t9_places.field(1175, &R::EX_Place_1),
    t9_places.field(1365, &R::EX_Place_2),
    t9_places.field(1555, &R::EX_Place_3),
    t9_places.field(1745, &R::EX_Place_4),
    t9_places.field(2905, &R::ED_University_1),
    t9_places.field(3095, &R::ED_University_2),
    t9_details.field(1220, &R::EX_Achievement_1).lines_at_most(2),
    t9_details.field(1410, &R::EX_Achievement_2).lines_at_most(2),
    t9_details.field(1600, &R::EX_Achievement_3).lines_at_most(2),
    t9_details.field(1790, &R::EX_Achievement_4).lines_at_most(2),
    t9_details.field(2950, &R::ED_Specialization_1).lines_at_most(2),
    t9_details.field(3140, &R::ED_Specialization_2).lines_at_most(2),
    t9_col_a.percent(2090, &R::SK01),
    t9_col_a.percent(2410, &R::SK05),
    t9_col_b.percent(2090, &R::SK02),
    t9_col_b.percent(2410, &R::SK06),
    t9_col_c.percent(2090, &R::SK03),
    t9_col_c.percent(2410, &R::SK07),
    t9_col_d.percent(2090, &R::SK04),
    t9_col_d.percent(2410, &R::SK08),
    t9_col_a.field(2240, &R::S_Skill_1),
    t9_col_a.field(2560, &R::S_Skill_5),
    t9_col_b.field(2240, &R::S_Skill_2),
    t9_col_b.field(2560, &R::S_Skill_6),
    t9_col_c.field(2240, &R::S_Skill_3),
    t9_col_c.field(2560, &R::S_Skill_7),
    t9_col_d.field(2240, &R::S_Skill_4),
    t9_col_d.field(2560, &R::S_Skill_8),
    indicator(&R::SK01, gray_white_c, 970, 2000),
    indicator(&R::SK02, gray_white_c, 1320, 2000),
    indicator(&R::SK03, gray_white_c, 1670, 2000),
    indicator(&R::SK04, gray_white_c, 2020, 2000),
    indicator(&R::SK05, gray_white_c, 970, 2320),
    indicator(&R::SK06, gray_white_c, 1320, 2320),
    indicator(&R::SK07, gray_white_c, 1670, 2320),
    indicator(&R::SK08, gray_white_c, 2020, 2320),
    indicator(&R::SK_Leadership, gray_blue_c, 144, 2100, 0.7f, 0.7f),
    indicator(&R::SK_Creative, gray_blue_c, 350, 2100, 0.7f, 0.7f),
    indicator(&R::SK_Teamwork, gray_blue_c, 556, 2100, 0.7f, 0.7f),
    indicator(&R::SK_Communication, gray_blue_c, 247, 2330, 0.7f, 0.7f),
    indicator(&R::SK_Hardwork, gray_blue_c, 453, 2330, 0.7f, 0.7f),
    hobby_icons(),
};

// ---- template 10: white texts over the full-width photo; no levels ----
constexpr TextRow t10_links{1850, font_26, kW};
// Prints the specialty and the eight skills. The skills step by 90 px from 820 to 1450 and lie in
// none of the flow columns, so a missing one leaves its place empty.
constexpr TextRow t10_big{128, font_60, kW};
// For the second and third job; the first has its own row at the same x with a wrap of 180. A
// single long word may use the 214 given by within(), ending at 404, 20 px before the titles at
// 424.
constexpr TextRow t10_ex_dates{190, font_40_B, kW, Left, 200, 60};
// The education half repeats the experience half 1280 px to the right: dates 190 and 1470, titles
// 424 and 1704, headings 128 and 1408. A change on one side needs the same change on the other to
// keep them alike.
constexpr TextRow t10_ed_dates{1470, font_40_B, kW, Left, 200, 60};
constexpr TextRow t10_ex_titles{424, font_30_B, kW};
constexpr TextRow t10_ed_titles{1704, font_30_B, kW};
constexpr TextRow t10_ex_places{424, font_30, kW};
constexpr TextRow t10_ed_places{1704, font_30, kW};
// Lines run from 424 to at most 1074. Five of them at 40 px put the last of the first job at 2060,
// above the second title at 2105.
constexpr TextRow t10_ex_details{424, font_26, kW, Left, 650, 40};
constexpr TextRow t10_ed_details{1704, font_26, kW, Left, 650, 40};
// The mobile number follows its label on the same line at 280, while the email, being longer, goes
// on the line below its label.
constexpr TextRow t10_contact_labels{128, font_30_B, kW};
// Labels differ in width, so each value has a row of its own to the right, from 1930 for the birth
// date to 2070 for the relationship.
constexpr TextRow t10_personal_labels{1812, font_30_B, kW};

// The name's three lines would stand at 130, 250 and 370, above the specialty at 580; a word wider
// than the wrap may reach 136 + 1700 = 1836, just before the links at 1850. Dates may take four
// lines of 60 px, so the first entry's end at 1980 and the next date begins at 2112. The profile
// is centred at 1230 with a wrap of 1040, hence it spans 710 to 1750, between the email's limit at
// 678 and the personal labels at 1812.
constexpr DrawItem kTemplate10[] = {
    t10_links.field(250, &R::L_Website),
    t10_links.field(330, &R::L_Behance),
    t10_links.field(410, &R::L_Facebook),
    t10_links.field(490, &R::L_Twitter),
    t10_links.field(570, &R::L_Skype),
    t10_links.field(650, &R::L_Linkedin),
    // The name wraps at 700; a longer word may use the header's width up to the links.
    TextRow{136, font_100_B, kW, Left, 700, 120}
        .field(130, &R::P_Name)
        .within(1700)
        .lines_at_most(3),
    t10_big.field(580, &R::P_Specialty),
    t10_big.field(820, &R::S_Skill_1),
    t10_big.field(910, &R::S_Skill_2),
    t10_big.field(1000, &R::S_Skill_3),
    t10_big.field(1090, &R::S_Skill_4),
    t10_big.field(1180, &R::S_Skill_5),
    t10_big.field(1270, &R::S_Skill_6),
    t10_big.field(1360, &R::S_Skill_7),
    t10_big.field(1450, &R::S_Skill_8),
    TextRow{128, font_80_B, kW}.label(1620, "EXPERIENCE"),
    TextRow{1408, font_80_B, kW}.label(1620, "EDUCATION"),
    TextRow{190, font_40_B, kW, Left, 180, 60}.field(1800, &R::EX_Date_1).within(214).lines_at_most(4),
    t10_ex_dates.field(2112, &R::EX_Date_2).within(214).lines_at_most(4),
    t10_ex_dates.field(2440, &R::EX_Date_3).within(214).lines_at_most(4),
    t10_ed_dates.field(1800, &R::ED_Date_1).within(214).lines_at_most(4),
    t10_ed_dates.field(2112, &R::ED_Date_2).within(214).lines_at_most(4),
    t10_ed_dates.field(2440, &R::ED_Date_3).within(214).lines_at_most(4),
    t10_ex_titles.field(1785, &R::EX_Position_1),
    t10_ex_titles.field(2105, &R::EX_Position_2),
    t10_ex_titles.field(2435, &R::EX_Position_3),
    t10_ed_titles.field(1785, &R::ED_Degree_1),
    t10_ed_titles.field(2105, &R::ED_Degree_2),
    t10_ed_titles.field(2435, &R::ED_Degree_3),
    t10_ex_places.field(1840, &R::EX_Place_1),
    t10_ex_places.field(2160, &R::EX_Place_2),
    t10_ex_places.field(2490, &R::EX_Place_3),
    t10_ed_places.field(1840, &R::ED_University_1),
    t10_ed_places.field(2160, &R::ED_University_2),
    t10_ed_places.field(2490, &R::ED_University_3),
    t10_ex_details.field(1900, &R::EX_Achievement_1).lines_at_most(5),
    t10_ex_details.field(2220, &R::EX_Achievement_2).lines_at_most(5),
    t10_ex_details.field(2548, &R::EX_Achievement_3).lines_at_most(5),
    t10_ed_details.field(1900, &R::ED_Specialization_1).lines_at_most(5),
    t10_ed_details.field(2220, &R::ED_Specialization_2).lines_at_most(5),
    t10_ed_details.field(2548, &R::ED_Specialization_3).lines_at_most(5),
    TextRow{128, font_50_B, kW}.label(2880, "contact"),
    TextRow{1050, font_50_B, kW}.label(2880, "objective"),
    TextRow{1806, font_50_B, kW}.label(2880, "personal"),
    t10_contact_labels.label(2990, "mobile : ").of(&R::P_Mobile),
    t10_contact_labels.label(3050, "email : ").of(&R::P_Email),
    TextRow{280, font_30, kW}.field(2990, &R::P_Mobile),
    TextRow{128, font_30, kW}.field(3110, &R::P_Email).with_fallback(550, font_26),
    TextRow{1230, font_26, kW, Center, 1040, 60}.field(2984, &R::Profile),
    t10_personal_labels.label(2990, "birth : ").of(&R::P_Birthday),
    t10_personal_labels.label(3050, "relationship : ").of(&R::P_Relationship),
    t10_personal_labels.label(3110, "nationality : ").of(&R::P_Nationality),
    t10_personal_labels.label(3170, "languages : ").of(&R::P_Languages),
    t10_personal_labels.label(3230, "address : ").of(&R::P_Adress),
    TextRow{1930, font_30, kW}.field(2990, &R::P_Birthday),
    TextRow{2070, font_30, kW}.field(3050, &R::P_Relationship),
    TextRow{2050, font_30, kW}.field(3110, &R::P_Nationality),
    TextRow{2060, font_30, kW}.field(3170, &R::P_Languages).within(370),
    TextRow{2000, font_30, kW, Left, 380, 60}.field(3230, &R::P_Adress),
    hobby_icons(),
};

// ---- the flowing columns: the panels between the art's fixed bands and headings ----
// Left x, top y, right x, bottom y. An item whose point lies in one flows in it.
constexpr FlowColumn kColumns1[] = {
    {100, 290, 2400, 990},     // personal details: a missing row closes up
    {500, 1040, 2400, 1385},   // about me
    {100, 1500, 2400, 2085},   // skills
    {100, 2190, 2400, 2655},   // experience
    {100, 2760, 2400, 3330},   // education
};
// The lower two columns meet at x 1400. The detail captions, colons and values have points between
// 576 and 831 and fall in the left one; the skill labels at 1430, indicators at 1830 and
// percentages at 2210 fall in the right one. The headings in the dark band have x 115, left of
// each column, so they do not move.
constexpr FlowColumn kColumns2[] = {
    {570, 770, 2400, 1075},   // objective
    {570, 1140, 2400, 1500},  // skills
    {560, 1560, 2400, 2015},  // experience
    {560, 2040, 2400, 2505},  // education
    {560, 2540, 1400, 3120},   // personal details
    {1400, 2540, 2400, 3120},  // personal skills: beside the details, closing up on their own
};
// Each column starts below its section's heading, which therefore stays fixed: EDUCATION at 2100
// lies between the experience column's end at 2090 and the next start at 2190. The right edge at
// 2380 takes in the right-aligned dates, whose point is 2280. The contacts' left edge at 230
// leaves the icons' own points outside, and these follow their texts through of().
constexpr FlowColumn kColumns3[] = {
    {940, 780, 2380, 1090},   // profile
    {940, 1190, 2380, 2090},  // experience
    {940, 2190, 2380, 2790},  // education
    {940, 2890, 2380, 3420},  // references
    {100, 1140, 900, 1560},   // personal
    {100, 1650, 900, 2100},   // professional skills
    {100, 2190, 900, 2650},   // personal skills
    {230, 2770, 900, 3216},   // contacts, above the rule over the hobbies (art, y 3226)
};
// The professional skills column starts at 2640, ten px above the percentages at 2650, so name,
// number and indicator of a cell all lie in it. On the right, PERSONAL SKILLS at 1640 and PERSONAL
// INFORMATION at 2384 fall in the gaps between columns and stay where the art expects them.
constexpr FlowColumn kColumns4[] = {
    {150, 600, 1580, 1445},    // education
    {150, 1590, 1580, 2530},   // work experience
    {150, 2640, 1580, 3040},   // professional skills
    {150, 3140, 1580, 3460},   // references
    {1660, 990, 2420, 1625},   // about me
    {1660, 1770, 2420, 2370},  // personal skills
    {1660, 2460, 2420, 2995},  // personal information
};
// The experience column starts at 2250 and the education column ends at 2075; PROFESSIONAL
// EXPERIENCE, at 2090, stands in the gap and is not pushed by the schools above it. The personal
// column runs to 2985, just above HOBBIES at 2995.
constexpr FlowColumn kColumns5[] = {
    {970, 390, 2400, 864},     // about me, inside its band (the band ends at y 874)
    {970, 1060, 2400, 2075},   // education
    {970, 2250, 2400, 2895},   // experience
    {1080, 3030, 2400, 3460},  // reference
    {100, 1265, 860, 1635},    // professional skills
    {100, 1740, 860, 2095},    // personal skills
    {100, 2210, 860, 2985},    // personal
};
// EXPERIENCE at 772 lies between the first two columns and HOBBIES at 3075 below the second, so
// both stay fixed, while EDUCATION at 2050 is inside and moves. An edit that takes any of these
// headings across a column's edge changes that behaviour.
constexpr FlowColumn kColumns6[] = {
    {930, 350, 2430, 765},    // profile
    // Experience and education share the column: EDUCATION's heading (and its ribbon) follows
    // the last job wherever it ends.
    {900, 900, 2430, 3065},   // experience, education
    {60, 1520, 860, 1835},    // personal
    {60, 1920, 860, 2335},    // personal skills
    {60, 2420, 860, 2825},    // professional skills
    {60, 2920, 860, 3460},    // references
};
// PERSONAL INFORMATION at 800 and HOBBIES at 3100 lie just outside the first column and stay
// fixed. The personal skills, from 2390 to 2720 on the left, fall between the second and third of
// the left-hand columns and do not flow either.
constexpr FlowColumn kColumns7[] = {
    // The whole right-hand side under PERSONAL INFORMATION is one column: the profile, the stair
    // of links, then the work experience and education with their headings.
    {1050, 900, 2420, 3095},  // personal information, work experience, education
    {100, 1100, 860, 1425},    // contact
    {100, 1530, 860, 2385},    // professional skills
    {100, 2930, 860, 3460},    // references
};
// The first column's x range covers both halves of the skills with their indicators, up to 2056,
// so a line's two skills are moved within one panel. The quote image beside the profile has x
// 1198, outside the profile's column, and goes with the text because it is tied to that field.
constexpr FlowColumn kColumns8[] = {
    {960, 420, 2430, 725},     // professional skills
    {1320, 850, 2430, 1165},   // profile
    {900, 1320, 2430, 2115},   // experience
    {900, 2270, 2430, 3105},   // education
    {200, 1380, 880, 1925},    // personal
    {200, 2480, 880, 2955},    // links
    {200, 3060, 880, 3460},    // reference
};
// The left edge at 940 takes in the dates at 950; their badges start at 928 and are placed through
// the text they stand behind. PROFESSIONAL EXPERIENCE at 1000 is above the column and fixed,
// whereas PROFESSIONAL SKILLS at 1900 and EDUCATION at 2704 are inside it.
constexpr FlowColumn kColumns9[] = {
    {890, 710, 2430, 944},     // profile, above the band's rule (art, y 954)
    // Experience, professional skills and education share the column: each heading after the
    // first follows the section above it. It ends above the hobbies' rule.
    {940, 1110, 2430, 3290},   // experience, professional skills, education
    {150, 1090, 860, 1525},    // personal
    {100, 1640, 860, 1945},    // contact
    {100, 2680, 860, 3420},    // references
};
// The item's point decides, not its extent: the profile spans 710 to 1750 when full, yet its
// centre at 1230 puts it in the objective column. The headings over the three lower columns stand
// at 2880, above them all, and keep their places.
constexpr FlowColumn kColumns10[] = {
    // Experience and education end above the rule over the contact band (the art's, at 2790).
    {150, 1780, 1380, 2770},   // experience
    {1440, 1780, 2430, 2770},  // education
    {120, 2980, 1000, 3460},   // contact
    {1000, 2970, 1790, 3460},  // objective
    {1800, 2980, 2430, 3460},  // personal
};

// Entry n - 1 belongs to template n, in the same order as kLayouts. A missing entry would still
// compile and leave an empty span at the end, so that template's texts would have no column to
// flow in.
constexpr std::array<std::span<const FlowColumn>, kTemplateCount> kFlowColumns = {
    kColumns1, kColumns2, kColumns3, kColumns4, kColumns5,
    kColumns6, kColumns7, kColumns8, kColumns9, kColumns10,
};

// ---- furniture: drawn under the texts, moving and vanishing with what it belongs to ----
constexpr ImageAsset entry_dots = ImageAsset::entry_dots;
// Template 9's plate behind a date, placed with behind_text() so that it goes with the text in
// front of it.
constexpr ImageAsset date_badge = ImageAsset::date_badge;
// Each of these images holds several icons, and the number after it in art() picks one. The
// numbers run in the order the icons are listed, so a new line in the middle must take its own
// frame, not shift the later ones.
constexpr ImageAsset t3_icons = ImageAsset::t03_icons;
constexpr ImageAsset t4_icons = ImageAsset::t04_icons;
constexpr ImageAsset t5_icons = ImageAsset::t05_icons;
constexpr ImageAsset t6_icons = ImageAsset::t06_icons;
constexpr ImageAsset t7_icons = ImageAsset::t07_icons;
constexpr ImageAsset t8_icons = ImageAsset::t08_icons;
constexpr ImageAsset t9_icons = ImageAsset::t09_icons;
// The frames of entry_dots: 48 x 48, the dot centred.
enum DotFrame : int { kDot1, kDot5, kDot8, kDot10 };
// Takes the centre of the dot, which is easier to match to a timeline than a corner. The group
// number must be that of the timeline the dot stands on, and the entry's field makes the dot
// vanish with an entry that is not filled in.
constexpr DrawItem dot(int frame, float cx, float cy, TextField entry, int group) {
  // Half of the 48 px frame is taken off each way: a centre of (470, 2240) puts the frame at (446,
  // 2216).
  return art(entry_dots, frame, cx - 24, cy - 24, 48, 48).of(entry).in_group(group);
}


// The heading bars in this colour are 100 wide and centred under centred headings: 380 to 480
// about 430, and 1550 to 1650 about 1600.
constexpr Color kT5Accent = rgb(0x4DB6EC);
// For the two timelines, 6 px wide from 1357, which puts their middle at 1360, the x given to the
// dots. Listing each timeline before its dots keeps the dots on top of the line.
constexpr Color kT5Line = rgb(0xC7D6E1);
// The timelines follow a long last entry down; a third school's three lines may run past.
constexpr DrawItem kFurniture5[] = {
    bar(380, 1241, 100, 6, kT5Accent).under("PROFESSIONAL SKILLS"),
    bar(380, 1716, 100, 6, kT5Accent).under("PERSONAL SKILLS"),
    bar(380, 2181, 100, 6, kT5Accent).under("PERSONAL"),
    bar(380, 3061, 100, 6, kT5Accent).under("HOBBIES"),
    bar(1550, 311, 100, 6, kT5Accent).under("ABOUT ME"),
    timeline(1, 1357, 1096, 6, 894, kT5Line).following_entries_past(64),
    dot(kDot5, 1360, 1112, &R::ED_Degree_1, 1),
    dot(kDot5, 1360, 1462, &R::ED_Degree_2, 1),
    dot(kDot5, 1360, 1812, &R::ED_Degree_3, 1),
    timeline(2, 1357, 2281, 6, 559, kT5Line).following_entries_past(64),
    dot(kDot5, 1360, 2297, &R::EX_Position_1, 2),
    dot(kDot5, 1360, 2647, &R::EX_Position_2, 2),
    art(t5_icons, 0, 161, 2206, 90, 90).of(&R::P_Birthday),
    art(t5_icons, 1, 161, 2286, 90, 90).of(&R::P_Relationship),
    art(t5_icons, 2, 161, 2366, 90, 90).of(&R::P_Languages),
    art(t5_icons, 3, 161, 2446, 90, 90).of(&R::P_Nationality),
    art(t5_icons, 4, 161, 2526, 90, 90).of(&R::P_Mobile),
    art(t5_icons, 5, 161, 2606, 90, 90).of(&R::P_Email),
    art(t5_icons, 6, 161, 2683, 90, 90).of(&R::L_Facebook),
    art(t5_icons, 7, 161, 2766, 90, 90).of(&R::P_Adress),
    art(t5_icons, 8, 1018, 928, 90, 90).under("EDUCATION"),
    art(t5_icons, 9, 1018, 2088, 90, 90).under("PROFESSIONAL EXPERIENCE"),
    art(t5_icons, 10, 1018, 2908, 90, 90).under("REFERENCE"),
    art(t5_icons, 11, 1114, 3159, 90, 90).of(&R::R_Phone_1),
    art(t5_icons, 12, 1114, 3219, 90, 90).of(&R::R_Mail_1),
    art(t5_icons, 13, 1744, 3159, 90, 90).of(&R::R_Phone_2),
    art(t5_icons, 14, 1744, 3219, 90, 90).of(&R::R_Mail_2),
};

// The timelines here are 6 px wide from 467, so their middle is 470, where the dots are centred.
constexpr Color kT1Line = rgb(0xC9D7E8);
// Marks the label rule, the rule beside ABOUT ME and the 12 px tabs at the start of the two
// heading bands.
constexpr Color kT1Blue = rgb(0x2F80D6);
// The heading band, 80 high from 10 px above the heading's y: 2095 for EXPERIENCE at 2105. It is
// listed before its blue tab, which would otherwise be covered.
constexpr Color kT1Band = rgb(0xE7EFF9);
constexpr Color kT1Rule = rgb(0xDCE3EB);
// A rule under a personal-detail row, going with it. Left of the photo's frame it is 1640 wide;
// rows designed below the frame run on under it, but only while they stay clear of the frame.
constexpr float kT1FrameFoot = 710;
constexpr DrawItem t1_row_rule(float y, TextField row) {
  // Ends at 130 + 1640 = 1770, exactly where t1_row_rule_on() takes over. The y in the table is 84
  // px below the row's text.
  return bar(130, y, 1640, 2, kT1Rule).of(row);
}
// The right-hand continuation, used for the rows at 700 and 800. Those rows can move up when one
// above is missing: a rule designed at 784 and raised by a 100 px row would stand at 684, above
// the frame's foot at 710, and is then left out while the left part stays.
constexpr DrawItem t1_row_rule_on(float y, TextField row) {
  // Together with the left part this reaches 2350, the right end of the section rules too.
  return bar(1770, y, 580, 2, kT1Rule).of(row).kept_below(kT1FrameFoot);
}
// A point of the label rule's group on a detail row: draws nothing; the rule runs from the first
// drawn row to the last.
constexpr DrawItem t1_row_mark(float y, TextField row) {
  // The 6 px bring the mark level with the rule's designed top: 300 + 6 = 306. Group 3 is the
  // label rule's, 1 and 2 being those of the experience and education timelines. Rows with two
  // details give a mark for each, so the row counts while one of them is filled.
  return bar(486, y + 6, 0, 0, kT1Blue).of(row).in_group(3);
}
// The timelines follow a long last entry down to its foot.
constexpr DrawItem kFurniture1[] = {
    // personal details: the label rule beside the drawn rows, a rule under each row (a row of
    // two details keeps its rule while either is drawn)
    timeline(3, 486, 306, 4, 644, kT1Blue),
    t1_row_mark(300, &R::P_Name),
    t1_row_mark(400, &R::P_Birthday),
    t1_row_mark(500, &R::P_Nationality),
    t1_row_mark(500, &R::P_Languages),
    t1_row_mark(600, &R::P_Specialty),
    t1_row_mark(700, &R::P_Mobile),
    t1_row_mark(800, &R::P_Email),
    t1_row_mark(800, &R::L_Facebook),
    t1_row_mark(900, &R::P_Adress),
    t1_row_rule(384, &R::P_Name),
    t1_row_rule(484, &R::P_Birthday),
    t1_row_rule(584, &R::P_Nationality),
    t1_row_rule(584, &R::P_Languages),
    t1_row_rule(684, &R::P_Specialty),
    t1_row_rule(784, &R::P_Mobile),
    t1_row_rule_on(784, &R::P_Mobile),
    t1_row_rule(884, &R::P_Email),
    t1_row_rule_on(884, &R::P_Email),
    t1_row_rule(884, &R::L_Facebook),
    t1_row_rule_on(884, &R::L_Facebook),
    bar(130, 3310, 2220, 2, kT1Rule).with_hobbies(),
    bar(130, 1010, 2220, 2, kT1Rule).under("ABOUT ME"),
    bar(486, 1070, 4, 290, kT1Blue).under("ABOUT ME"),
    // The divider between the professional and the personal skills stands beside the former.
    bar(1288, 1530, 2, 450, kT1Rule).under("PROFESSIONAL SKILLS"),
    bar(70, 2095, 2340, 80, kT1Band).under("EXPERIENCE"),
    bar(70, 2095, 12, 80, kT1Blue).under("EXPERIENCE"),
    bar(70, 2665, 2340, 80, kT1Band).under("EDUCATION"),
    bar(70, 2665, 12, 80, kT1Blue).under("EDUCATION"),
    timeline(1, 467, 2215, 6, 425, kT1Line).following_entries_past(24),
    dot(kDot1, 470, 2240, &R::EX_Position_1, 1),
    dot(kDot1, 470, 2450, &R::EX_Position_2, 1),
    timeline(2, 467, 2785, 6, 455, kT1Line).following_entries_past(24),
    dot(kDot1, 470, 2810, &R::ED_Degree_1, 2),
    dot(kDot1, 470, 3030, &R::ED_Degree_2, 2),
};
// For template 8's two timelines, centred on x 1260. They do not follow long entries as those of
// templates 1 and 5 do; the descriptions beside them are limited to three lines.
constexpr Color kT8Line = rgb(0xCBD8D2);
// Used at full strength for the bars and dots, while the timelines pass 0.45 as an extra argument.
constexpr Color kT10Accent = rgb(0x3BB8CC);
// Each timeline runs from the first dot to the third: 1830 + 640 = 2470. The dots are centred 30
// px below the y of their entry's date, and the education set is the experience set moved 1280 px
// right. Lines and dots are paired by group, 1 for the jobs and 2 for the schools.
constexpr DrawItem kFurniture10[] = {
    bar(128, 1742, 120, 8, kT10Accent).under("EXPERIENCE"),
    bar(1408, 1742, 120, 8, kT10Accent).under("EDUCATION"),
    bar(128, 2962, 90, 6, kT10Accent).under("contact"),
    bar(1050, 2962, 90, 6, kT10Accent).under("objective"),
    bar(1806, 2962, 90, 6, kT10Accent).under("personal"),
    timeline(1, 148, 1830, 4, 640, kT10Accent, 0.45f),
    dot(kDot10, 150, 1830, &R::EX_Position_1, 1),
    dot(kDot10, 150, 2142, &R::EX_Position_2, 1),
    dot(kDot10, 150, 2470, &R::EX_Position_3, 1),
    timeline(2, 1428, 1830, 4, 640, kT10Accent, 0.45f),
    dot(kDot10, 1430, 1830, &R::ED_Degree_1, 2),
    dot(kDot10, 1430, 2142, &R::ED_Degree_2, 2),
    dot(kDot10, 1430, 2470, &R::ED_Degree_3, 2),
};
// The short bar under each heading in the band, 68 px below the heading's y in all seven cases,
// for example 363 for TITLE at 295.
constexpr Color kT2Lead = rgb(0x3FC1C0);
// The band spans y 3128 to 3352. It is listed before its two edges, as the edges lie within it and
// would be hidden under it.
constexpr Color kT2Band = rgb(0x163C41);
// Edges the hobby band and underlines the specialty. The lower edge starts at 3346, so that its 6
// px end with the band at 3352.
constexpr Color kT2Edge = rgb(0x138A8F);
// The last bar runs from 1400 to 1600, ending where the right-aligned name and specialty end. It
// is tied to the specialty and so disappears with it, whereas the others go with headings.
constexpr DrawItem kFurniture2[] = {
    bar(115, 363, 80, 6, kT2Lead).under("TITLE"),
    bar(115, 818, 80, 6, kT2Lead).under("OBJECTIVE"),
    bar(115, 1153, 80, 6, kT2Lead).under("SKILLS"),
    bar(115, 1579, 80, 6, kT2Lead).under("EXPERIENCE"),
    bar(115, 2091, 80, 6, kT2Lead).under("EDUCATION"),
    bar(115, 2578, 80, 6, kT2Lead).under("PERSONAL"),
    bar(115, 3210, 80, 6, kT2Lead).under("HOBBIES"),
    // The hobby band behind the icons, edged in teal; the tinted foot below it stays in the art.
    bar(500, 3128, 1980, 224, kT2Band).under("HOBBIES"),
    bar(500, 3128, 1980, 6, kT2Edge).under("HOBBIES"),
    bar(500, 3346, 1980, 6, kT2Edge).under("HOBBIES"),
    bar(1400, 580, 200, 8, kT2Edge).of(&R::P_Specialty),
};
// The heading rules begin after the heading's words and end on a common edge: 860 on the left, as
// in 353 + 507, and 2280 on the right, as in 1139 + 1141. A start moved by some pixels needs its
// width changed by the same number. Each rule is 23 px below its heading's y, and each contact
// icon is 15 px above its text's y.
constexpr DrawItem kFurniture3[] = {
    bar(353, 1095, 507, 4, kOrange).under("PERSONAL"),
    bar(576, 1591, 284, 4, kOrange).under("PROFESSIONAL SKILLS"),
    bar(487, 2135, 373, 4, kOrange).under("PERSONAL SKILLS"),
    bar(1139, 723, 1141, 4, kOrange).under("PROFILE"),
    bar(1224, 1123, 1056, 4, kOrange).under("EXPERIENCE"),
    bar(1218, 2123, 1062, 4, kOrange).under("EDUCATION"),
    bar(353, 2688, 507, 4, kSky).under("CONTACTS"),
    bar(1231, 2823, 1049, 4, kSky).under("REFERENCES"),
    art(t3_icons, 0, 127, 2765, 78, 78).of(&R::P_Mobile),
    art(t3_icons, 1, 127, 2865, 78, 78).of(&R::P_Email),
    art(t3_icons, 2, 127, 2965, 78, 78).of(&R::L_Facebook),
    art(t3_icons, 3, 127, 3065, 78, 78).of(&R::P_Adress),
};
// The thick gold start of a heading rule. It is 8 px high from 3 px above the 2 px rule, so both
// share a middle line: 555 to 563 around 558 to 560.
constexpr Color kT4Gold = rgb(0xD4AF5A);
// The long thin rule, 1300 wide like the descriptions' wrap, so heading rule and text end alike at
// 1470. It comes before the gold bar in the table so that the gold covers its start.
constexpr Color kT4Rule = rgb(0xDCD9E3);
// On the right the bars are centred on the headings' axis, 1980 to 2080 about 2030. The contact
// icons stand 16 px above their text's y, and each is tied to the field printed beside it, so a
// line that is not filled in takes its icon away too.
constexpr DrawItem kFurniture4[] = {
    bar(1980, 966, 100, 6, kT4Gold).under("ABOUT ME"),
    bar(1980, 1706, 100, 6, kT4Gold).under("PERSONAL SKILLS"),
    bar(1980, 2450, 100, 6, kT4Gold).under("PERSONAL INFORMATION"),
    bar(1980, 3076, 100, 6, kT4Gold).under("HOBBIES"),
    bar(170, 558, 1300, 2, kT4Rule).under("EDUCATION"),
    bar(170, 555, 120, 8, kT4Gold).under("EDUCATION"),
    bar(170, 1528, 1300, 2, kT4Rule).under("WORK EXPERIENCE"),
    bar(170, 1525, 120, 8, kT4Gold).under("WORK EXPERIENCE"),
    bar(170, 2608, 1300, 2, kT4Rule).under("PROFESSIONAL SKILLS"),
    bar(170, 2605, 120, 8, kT4Gold).under("PROFESSIONAL SKILLS"),
    bar(170, 3118, 1300, 2, kT4Rule).under("REFERENCES"),
    bar(170, 3115, 120, 8, kT4Gold).under("REFERENCES"),
    // The divider between the two references stands only beside a second one.
    bar(799, 3150, 2, 190, kT4Rule).of(&R::R_Name_2),
    art(t4_icons, 0, 1694, 2454, 73, 73).of(&R::P_Birthday),
    art(t4_icons, 1, 1694, 2512, 73, 73).of(&R::P_Nationality),
    art(t4_icons, 2, 1694, 2570, 73, 73).of(&R::P_Mobile),
    art(t4_icons, 3, 1694, 2628, 73, 73).of(&R::P_Email),
    art(t4_icons, 4, 1694, 2686, 73, 73).of(&R::L_Facebook),
    art(t4_icons, 5, 1694, 2744, 73, 73).of(&R::P_Adress),
};
// One image serves the three right-hand headings of template 6. It is placed 45 px left of and 10
// px above the heading's point, 885 and 762 for EXPERIENCE at 930 and 772.
constexpr ImageAsset t6_ribbon = ImageAsset::t06_ribbon;
constexpr ImageAsset t8_quote = ImageAsset::t08_quote;
// Colours the left-hand heading rules and the bar under the specialty, while the long rules beside
// the ribbons take kT6Rule.
constexpr Color kT6Accent = rgb(0x2F80D6);
constexpr Color kT6Rule = rgb(0xC9D1DA);
// The left rules all end at 820: 342 + 478, 502 + 318, 608 + 212 and 389 + 431. The ribbons end at
// 1356 and the rules beside them run from 1380 to 2400. As EDUCATION can be pushed down by the
// jobs, its ribbon and rule are tied to the heading by its text, which must match the label in
// kTemplate6 exactly.
constexpr DrawItem kFurniture6[] = {
    bar(342, 1467, 478, 4, kT6Accent).under("PERSONAL"),
    bar(502, 1867, 318, 4, kT6Accent).under("PERSONAL SKILLS"),
    bar(608, 2367, 212, 4, kT6Accent).under("PROFESSIONAL SKILLS"),
    bar(389, 2861, 431, 4, kT6Accent).under("REFERENCES"),
    art(t6_ribbon, 0, 885, 762, 471, 80).under("EXPERIENCE"),
    bar(1380, 801, 1020, 2, kT6Rule).under("EXPERIENCE"),
    art(t6_ribbon, 0, 885, 2040, 471, 80).under("EDUCATION"),
    bar(1380, 2079, 1020, 2, kT6Rule).under("EDUCATION"),
    art(t6_ribbon, 0, 885, 3065, 471, 80).under("HOBBIES"),
    bar(1380, 3104, 1020, 2, kT6Rule).under("HOBBIES"),
    bar(930, 326, 200, 8, kT6Accent).of(&R::P_Specialty),
    art(t6_icons, 0, 79, 955, 78, 78).of(&R::P_Mobile),
    art(t6_icons, 1, 79, 1100, 78, 78).of(&R::L_Facebook),
    art(t6_icons, 2, 79, 1245, 78, 78).of(&R::P_Email),
};
// The right-hand rules start after their headings and end at 2350, where the right-aligned
// positions end. Their y is 40 px below the heading's; the short bars on the left are 82 px below
// theirs and centred on 450. The last straight bar, under the specialty, ends at 2240 with the
// right-aligned name.
constexpr DrawItem kFurniture7[] = {
    bar(400, 1082, 100, 6, kCrimson).under("CONTACT"),
    bar(400, 1512, 100, 6, kCrimson).under("PROFESSIONAL SKILLS"),
    bar(400, 2472, 100, 6, kCrimson).under("PERSONAL SKILLS"),
    bar(400, 2912, 100, 6, kCrimson).under("REFERENCES"),
    bar(1921, 840, 429, 4, kCrimson).under("PERSONAL INFORMATION"),
    bar(1815, 1540, 535, 4, kCrimson).under("WORK EXPERIENCE"),
    bar(1578, 2340, 772, 4, kCrimson).under("EDUCATION"),
    bar(1476, 3140, 874, 4, kCrimson).under("HOBBIES"),
    bar(2040, 470, 200, 8, kCrimson).of(&R::P_Specialty),
    art(t7_icons, 0, 170, 1198, 73, 73).of(&R::P_Birthday),
    art(t7_icons, 1, 170, 1258, 73, 73).of(&R::P_Mobile),
    art(t7_icons, 2, 170, 1318, 73, 73).of(&R::P_Email),
    art(t7_icons, 3, 70, 2928, 73, 73).of(&R::R_Name_1),
    art(t7_icons, 4, 70, 3048, 73, 73).of(&R::R_Phone_1),
    art(t7_icons, 5, 70, 3148, 73, 73).of(&R::R_Name_2),
    art(t7_icons, 6, 70, 3268, 73, 73).of(&R::R_Phone_2),
    art(t7_icons, 7, 1274, 1138, 73, 73).of(&R::L_Facebook),
    art(t7_icons, 8, 1354, 1228, 73, 73).of(&R::L_Twitter),
    art(t7_icons, 9, 1444, 1318, 73, 73).of(&R::L_Skype),
};
// Short bars standing before the left headings, x 120 to 190, and the thick starts of the
// right-hand rules.
constexpr Color kT8Amber = rgb(0xE2A93B);
// The thin rules, 2 px high, run to 2390 in each section: 970 + 1420 for the first three and 896 +
// 1494 for HOBBIES, which starts further left.
constexpr Color kT8Rule = rgb(0xD7DDDA);
// Icons stand a fixed height above the text they belong to: 12 px for the personal details and the
// reference, 14 px for the links. The dots are centred 40 px below their entry's title y, so 1365
// for the title at 1325. The quote mark ends at 1284, short of the profile at 1328, and is shown
// while there is a profile.
constexpr DrawItem kFurniture8[] = {
    bar(120, 1302, 70, 6, kT8Amber).under("PERSONAL"),
    bar(120, 1957, 70, 6, kT8Amber).under("PERSONAL SKILLS"),
    bar(120, 2402, 70, 6, kT8Amber).under("LINKS"),
    bar(120, 2987, 70, 6, kT8Amber).under("REFERENCE"),
    bar(970, 348, 1420, 2, kT8Rule).under("PROFESSIONAL SKILLS"),
    bar(970, 345, 140, 8, kT8Amber).under("PROFESSIONAL SKILLS"),
    bar(970, 1254, 1420, 2, kT8Rule).under("EXPERIENCE"),
    bar(970, 1251, 140, 8, kT8Amber).under("EXPERIENCE"),
    bar(970, 2204, 1420, 2, kT8Rule).under("EDUCATION"),
    bar(970, 2201, 140, 8, kT8Amber).under("EDUCATION"),
    art(t8_quote, 0, 1198, 874, 86, 66).of(&R::Profile),
    bar(896, 3170, 1494, 2, kT8Rule).under("HOBBIES"),
    timeline(1, 1257, 1352, 6, 698, kT8Line),
    dot(kDot8, 1260, 1365, &R::EX_Position_1, 1),
    dot(kDot8, 1260, 1630, &R::EX_Position_2, 1),
    dot(kDot8, 1260, 1895, &R::EX_Position_3, 1),
    timeline(2, 1257, 2307, 6, 703, kT8Line),
    dot(kDot8, 1260, 2320, &R::ED_Degree_1, 2),
    dot(kDot8, 1260, 2585, &R::ED_Degree_2, 2),
    dot(kDot8, 1260, 2850, &R::ED_Degree_3, 2),
    art(t8_icons, 0, 124, 1378, 73, 73).of(&R::P_Birthday),
    art(t8_icons, 1, 124, 1448, 73, 73).of(&R::P_Relationship),
    art(t8_icons, 2, 124, 1518, 73, 73).of(&R::P_Nationality),
    art(t8_icons, 3, 124, 1588, 73, 73).of(&R::P_Languages),
    art(t8_icons, 4, 124, 1658, 73, 73).of(&R::P_Mobile),
    art(t8_icons, 5, 124, 1728, 73, 73).of(&R::P_Email),
    art(t8_icons, 6, 124, 1798, 73, 73).of(&R::P_Adress),
    art(t8_icons, 7, 125, 2476, 73, 73).of(&R::L_Website),
    art(t8_icons, 8, 125, 2546, 73, 73).of(&R::L_Skype),
    art(t8_icons, 9, 125, 2616, 73, 73).of(&R::L_Twitter),
    art(t8_icons, 10, 125, 2686, 73, 73).of(&R::L_Behance),
    art(t8_icons, 11, 125, 2756, 73, 73).of(&R::L_Facebook),
    art(t8_icons, 12, 125, 2826, 73, 73).of(&R::L_Linkedin),
    art(t8_icons, 13, 130, 3063, 73, 73).of(&R::R_Name_1),
    art(t8_icons, 14, 130, 3133, 73, 73).of(&R::R_Position_1),
    art(t8_icons, 15, 130, 3203, 73, 73).of(&R::R_Phone_1),
};
// The light bars under the left headings, 68 px below the heading's y, and those under PROFILE and
// the specialty.
constexpr Color kT9Lead = rgb(0x8FB8DE);
constexpr Color kT9Rule = rgb(0xD6DCE3);
// The thick start of the right-hand heading rules, 8 px high about the same middle as the 2 px
// rule: 1067 to 1075 around 1070 to 1072. It follows the rule in the table and so covers it.
constexpr Color kT9RuleLead = rgb(0x3C5A78);
// A badge is placed 22 px left of and 16 px above its date's point, and its 100 px height takes
// the two 40 px lines a date can wrap to. Each link icon stands 57 px left of and 14 px above its
// text, repeating the stair of the links. The last rule marks the lower limit of the main flow
// column, which ends ten px above it, and is drawn along with the hobbies.
constexpr DrawItem kFurniture9[] = {
    bar(900, 690, 80, 6, kT9Lead).under("PROFILE"),
    bar(170, 1048, 80, 6, kT9Lead).under("PERSONAL"),
    bar(170, 1602, 80, 6, kT9Lead).under("CONTACT"),
    bar(170, 2022, 80, 6, kT9Lead).under("PERSONAL SKILLS"),
    bar(170, 2644, 80, 6, kT9Lead).under("REFERENCES"),
    bar(1000, 1070, 1380, 2, kT9Rule).under("PROFESSIONAL EXPERIENCE"),
    bar(1000, 1067, 120, 8, kT9RuleLead).under("PROFESSIONAL EXPERIENCE"),
    bar(1000, 1970, 1380, 2, kT9Rule).under("PROFESSIONAL SKILLS"),
    bar(1000, 1967, 120, 8, kT9RuleLead).under("PROFESSIONAL SKILLS"),
    bar(1000, 2774, 1380, 2, kT9Rule).under("EDUCATION"),
    bar(1000, 2771, 120, 8, kT9RuleLead).under("EDUCATION"),
    art(date_badge, 0, 928, 1104, 266, 100).behind_text(&R::EX_Date_1),
    art(date_badge, 0, 928, 1294, 266, 100).behind_text(&R::EX_Date_2),
    art(date_badge, 0, 928, 1484, 266, 100).behind_text(&R::EX_Date_3),
    art(date_badge, 0, 928, 1674, 266, 100).behind_text(&R::EX_Date_4),
    art(date_badge, 0, 928, 2834, 266, 100).behind_text(&R::ED_Date_1),
    art(date_badge, 0, 928, 3024, 266, 100).behind_text(&R::ED_Date_2),
    art(t9_icons, 0, 1483, 301, 63, 63).of(&R::L_Website),
    art(t9_icons, 1, 1543, 346, 63, 63).of(&R::L_Skype),
    art(t9_icons, 2, 1603, 391, 63, 63).of(&R::L_Twitter),
    art(t9_icons, 3, 1663, 436, 63, 63).of(&R::L_Behance),
    art(t9_icons, 4, 1723, 481, 63, 63).of(&R::L_Facebook),
    art(t9_icons, 5, 1783, 526, 63, 63).of(&R::L_Linkedin),
    bar(1000, 446, 160, 6, kT9Lead).of(&R::P_Specialty),
    bar(1000, 3300, 1380, 2, kT9Rule).with_hobbies(),
};
// A page's items: its furniture, then its texts, levels and hobbies.
template <size_t F, size_t T>
constexpr std::array<DrawItem, F + T> furnished(const DrawItem (&furniture)[F],
                                                const DrawItem (&texts)[T]) {
  std::array<DrawItem, F + T> out{};
  // Order in the result is drawing order, so furniture must come first: the badges and ribbons lie
  // where texts are printed and would cover them otherwise.
  for (size_t i = 0; i < F; ++i) out[i] = furniture[i];
  // Texts keep their own order after the F pieces of furniture. For template 2, with 11 of them,
  // the first heading becomes item 11.
  for (size_t i = 0; i < T; ++i) out[F + i] = texts[i];
  return out;
}
template <size_t T>
constexpr std::array<DrawItem, T> furnished(std::array<DrawItem, 0>, const DrawItem (&texts)[T]) {
  std::array<DrawItem, T> out{};
  for (size_t i = 0; i < T; ++i) out[i] = texts[i];
  return out;
}
// Both counts are deduced from the tables, so an item can be added to either without a size to
// update. The joined arrays are constants with static storage, which the spans in kLayouts rely
// on: they refer to these arrays and hold no items themselves.
constexpr auto kPage1 = furnished(kFurniture1, kTemplate1);
constexpr auto kPage2 = furnished(kFurniture2, kTemplate2);
constexpr auto kPage3 = furnished(kFurniture3, kTemplate3);
constexpr auto kPage4 = furnished(kFurniture4, kTemplate4);
constexpr auto kPage5 = furnished(kFurniture5, kTemplate5);
constexpr auto kPage6 = furnished(kFurniture6, kTemplate6);
constexpr auto kPage7 = furnished(kFurniture7, kTemplate7);
constexpr auto kPage8 = furnished(kFurniture8, kTemplate8);
constexpr auto kPage9 = furnished(kFurniture9, kTemplate9);
constexpr auto kPage10 = furnished(kFurniture10, kTemplate10);

// Entry n - 1 is the page of template n. The order must stay that of kFlowColumns, or a template's
// items would be moved within another template's panels.
constexpr std::array<std::span<const DrawItem>, kTemplateCount> kLayouts = {
    kPage1, kPage2, kPage3, kPage4, kPage5, kPage6, kPage7, kPage8, kPage9, kPage10,
};

}  // namespace

// Returns a view of a constant table, valid for the whole run and not to be freed. Numbers out of
// range are clamped first, so 0 gives template 1 and 12 gives template 10, and the index stays
// within 0 to 9.
std::span<const DrawItem> template_layout(int tamplate) {
  return kLayouts[size_t(clamp_template(tamplate) - 1)];
}

// Clamps in the same way as template_layout(), so calls to both with one number, even one out of
// range, give the items and the columns of the same template.
std::span<const FlowColumn> flow_columns(int tamplate) {
  return kFlowColumns[size_t(clamp_template(tamplate) - 1)];
}

}  // namespace resumaro
