// The renderer on the real software canvas: the sample CV is one the editor accepts, and a
// wrapped text lands on the page as its layout says.
#include <gtest/gtest.h>

#include <string>

#include "app_driver.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

// The editor's width limits, in pixels of the editor's page font; the sample must fit them, or
// the carousel and the gallery would show a CV no one could type.
TEST(SampleCv, EveryTextFitsTheEditorsWidthLimit) {
  Graphics& g = testing::shared_host().graphics();
  const CvRecord cv = sample_cv();
  struct Limit {
    const std::string CvRecord::*field;
    const char* name;
    float limit;
  };
  using R = CvRecord;
  // clang-format off
  const Limit limits[] = {
      {&R::P_Name, "P_Name", 349},           {&R::P_Specialty, "P_Specialty", 386},
      {&R::P_Birthday, "P_Birthday", 306},   {&R::P_Relationship, "P_Relationship", 204},
      {&R::P_Nationality, "P_Nationality", 204}, {&R::P_Languages, "P_Languages", 306},
      {&R::P_Adress, "P_Adress", 425},       {&R::P_Mobile, "P_Mobile", 306},
      {&R::P_Email, "P_Email", 437},         {&R::L_Facebook, "L_Facebook", 424},
      {&R::L_Skype, "L_Skype", 424},         {&R::L_Twitter, "L_Twitter", 424},
      {&R::L_Linkedin, "L_Linkedin", 424},   {&R::L_Behance, "L_Behance", 424},
      {&R::L_Website, "L_Website", 424},     {&R::R_Name_1, "R_Name_1", 386},
      {&R::R_Position_1, "R_Position_1", 452}, {&R::R_Phone_1, "R_Phone_1", 407},
      {&R::R_Mail_1, "R_Mail_1", 489},       {&R::R_Name_2, "R_Name_2", 386},
      {&R::R_Position_2, "R_Position_2", 452}, {&R::R_Phone_2, "R_Phone_2", 407},
      {&R::R_Mail_2, "R_Mail_2", 489},       {&R::ED_University_1, "ED_University_1", 425},
      {&R::ED_Date_1, "ED_Date_1", 295},     {&R::ED_Degree_1, "ED_Degree_1", 407},
      {&R::ED_Specialization_1, "ED_Specialization_1", 2190},
      {&R::ED_University_2, "ED_University_2", 425}, {&R::ED_Date_2, "ED_Date_2", 295},
      {&R::ED_Degree_2, "ED_Degree_2", 407},
      {&R::ED_Specialization_2, "ED_Specialization_2", 2190},
      {&R::ED_University_3, "ED_University_3", 425}, {&R::ED_Date_3, "ED_Date_3", 295},
      {&R::ED_Degree_3, "ED_Degree_3", 407},
      {&R::ED_Specialization_3, "ED_Specialization_3", 2190},
      {&R::EX_Position_1, "EX_Position_1", 425}, {&R::EX_Date_1, "EX_Date_1", 295},
      {&R::EX_Place_1, "EX_Place_1", 489},   {&R::EX_Achievement_1, "EX_Achievement_1", 2190},
      {&R::EX_Position_2, "EX_Position_2", 425}, {&R::EX_Date_2, "EX_Date_2", 295},
      {&R::EX_Place_2, "EX_Place_2", 489},   {&R::EX_Achievement_2, "EX_Achievement_2", 2190},
      {&R::EX_Position_3, "EX_Position_3", 425}, {&R::EX_Date_3, "EX_Date_3", 295},
      {&R::EX_Place_3, "EX_Place_3", 489},   {&R::EX_Achievement_3, "EX_Achievement_3", 2190},
      {&R::EX_Position_4, "EX_Position_4", 425}, {&R::EX_Date_4, "EX_Date_4", 295},
      {&R::EX_Place_4, "EX_Place_4", 489},   {&R::EX_Achievement_4, "EX_Achievement_4", 2190},
      {&R::S_Skill_1, "S_Skill_1", 221},     {&R::S_Skill_2, "S_Skill_2", 221},
      {&R::S_Skill_3, "S_Skill_3", 221},     {&R::S_Skill_4, "S_Skill_4", 221},
      {&R::S_Skill_5, "S_Skill_5", 221},     {&R::S_Skill_6, "S_Skill_6", 221},
      {&R::S_Skill_7, "S_Skill_7", 221},     {&R::S_Skill_8, "S_Skill_8", 221},
      {&R::Profile, "Profile", 5091},
  };
  // clang-format on
  for (const Limit& l : limits) {
    // The member pointer reads the field from the record; the name beside it is there only for the
    // failure message, since a member pointer cannot be printed as a name.
    const std::string& text = cv.*l.field;
    // An empty text has no width to exceed a limit, so it is a failure of its own: each listed
    // field must be filled in the sample.
    EXPECT_FALSE(text.empty()) << l.name << " is empty in the sample";
    // Each field is measured in the same font, and a text exactly as wide as its limit still
    // passes.
    EXPECT_LE(g.text_width(FontId::hacon_bold, text), l.limit) << l.name << ": " << text;
  }
}

// Counts a pixel as ink only when all three channels are below 128, so pale antialiased edges are
// left out. The coordinates are those of the bitmap, not of the page.
bool ink(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return p[0] < 128 && p[1] < 128 && p[2] < 128;
}

TEST(WrappedText, LinesStartAtTheSameXOnePitchApart) {
  Graphics& g = testing::shared_host().graphics();
  CvRecord cv;
  cv.EX_Achievement_1 =
      "Grew the design team from two to nine people and introduced weekly critiques, a shared "
      "component library and a research repository that the whole company uses today.";
  Text text(cv, 2, page_images_from(g, 2));
  ImagePtr page = g.create_target(2480, 3508);
  g.set_target(page);
  g.clear(kWhite);
  text.draw(g);
  Bitmap b = g.read_pixels(RectI{0, 1500, 2480, 300});
  g.set_target(nullptr);
  ASSERT_EQ(b.width, 2480);
  // Achievement lines of template 2: x 936, 40 apart, at most 1400 wide; the entry's empty
  // position and place close up, so the first line's top is at 1570.
  int lines = 0;
  for (int n = 0; n < 4; ++n) {
    int top = 1570 + 40 * n - 1500;
    int left = -1, right = -1;
    for (int y = top; y < top + 36 && y < b.height; ++y)
      for (int x = 900; x < 2480; ++x)
        if (ink(b, x, y)) {
          if (left < 0 || x < left) left = x;
          right = std::max(right, x);
        }
    if (left < 0) break;
    ++lines;
    EXPECT_NEAR(left, 936, 6) << "line " << n;
    EXPECT_LE(right, 936 + 1400 + 3) << "line " << n;
  }
  EXPECT_GE(lines, 2);
  // nothing of it left of the column
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < 925; ++x) ASSERT_FALSE(ink(b, x, y)) << x << "," << y + 1500;
}

}  // namespace
}  // namespace resumaro
