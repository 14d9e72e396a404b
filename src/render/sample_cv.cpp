/*
 * Supplies the content the templates are shown with: a filled record, and a portrait either
 * painted pixel by pixel or read from a stored pack. The painter and the pack reader share one
 * pair of size constants, so a pack of another size yields an empty bitmap. The record has no
 * photo of its own; set_fitted_photo adds one, storing the image before it works out the crop from
 * the image's size.
 */
#include "render/sample_cv.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "document/crop_fit.h"
#include "imaging/pixel_pack.h"
#include "render/photo_placement.h"

namespace resumaro {

CvRecord sample_cv() {
  CvRecord cv;
  cv.P_Name = "Clara Whitfield";
  cv.P_Specialty = "Senior UX Designer";
  cv.P_Birthday = "14 March 1991";
  cv.P_Relationship = "Married";
  cv.P_Nationality = "Canadian";
  cv.P_Languages = "English, French";
  cv.P_Adress = "48 Harbour St, Halifax";
  cv.P_Mobile = "+1 902 555 0147";
  cv.P_Email = "c.whitfield@mailbox.ca";
  cv.male = 2;

  cv.L_Facebook = "clara.whitfield.design";
  cv.L_Skype = "clara.whitfield";
  cv.L_Twitter = "@clarawhitfield";
  cv.L_Linkedin = "linkedin.com/in/cwhitfield";
  cv.L_Behance = "behance.net/cwhitfield";
  cv.L_Website = "www.clarawhitfield.ca";

  cv.R_Name_1 = "Daniel Okafor";
  cv.R_Position_1 = "Design Director, Northwind";
  cv.R_Phone_1 = "+1 902 555 0199";
  cv.R_Mail_1 = "d.okafor@northwind.io";
  cv.R_Name_2 = "Sophie Lindqvist";
  cv.R_Position_2 = "Head of Product, Brightleaf";
  cv.R_Phone_2 = "+1 416 555 0123";
  cv.R_Mail_2 = "sophie@brightleaf.com";

  cv.ED_University_1 = "OCAD University";
  cv.ED_Date_1 = "2013 - 2015";
  cv.ED_Degree_1 = "M.Des. Digital Futures";
  cv.ED_Specialization_1 =
      "Service design, data visualisation and research methods for connected products.";
  cv.ED_University_2 = "Dalhousie University";
  cv.ED_Date_2 = "2009 - 2013";
  cv.ED_Degree_2 = "B.Des. Interaction";
  cv.ED_Specialization_2 =
      "User research, prototyping, typography and accessible interface design.";
  cv.ED_University_3 = "Halifax Art College";
  cv.ED_Date_3 = "2008 - 2009";
  cv.ED_Degree_3 = "Certificate in Graphics";
  cv.ED_Specialization_3 = "Editorial layout, colour theory, grid systems and print production.";
  cv.Profile =
      "Product designer with ten years of experience turning complex workflows into clear, "
      "friendly interfaces. I lead user research, build design systems and work closely with "
      "engineers to ship accessible apps that people enjoy using every day.";

  cv.EX_Position_1 = "Senior UX Designer";
  cv.EX_Date_1 = "2020 - Now";
  cv.EX_Place_1 = "Northwind Labs, Halifax";
  cv.EX_Achievement_1 =
      "Led the redesign of a booking app used by two million travellers and cut support calls "
      "by a third.";
  cv.EX_Position_2 = "Product Designer";
  cv.EX_Date_2 = "2017 - 2020";
  cv.EX_Place_2 = "Brightleaf Software";
  cv.EX_Achievement_2 =
      "Built the company design system and ran weekly usability tests with customers.";
  cv.EX_Position_3 = "UI Designer";
  cv.EX_Date_3 = "2015 - 2017";
  cv.EX_Place_3 = "Studio Marlow, Toronto";
  cv.EX_Achievement_3 = "Designed web sites and mobile apps for clients in retail and health.";
  cv.EX_Position_4 = "Design Intern";
  cv.EX_Date_4 = "2014 - 2015";
  cv.EX_Place_4 = "Harbour Media";
  cv.EX_Achievement_4 = "Drew icons, illustrations and layouts for print and web campaigns.";

  cv.S_Skill_1 = "Figma";
  cv.S_Skill_2 = "Prototyping";
  cv.S_Skill_3 = "User research";
  cv.S_Skill_4 = "HTML & CSS";
  cv.S_Skill_5 = "Illustrator";
  cv.S_Skill_6 = "Photoshop";
  cv.S_Skill_7 = "Usability";
  cv.S_Skill_8 = "Animation";
  // The eight skill levels between them take each value from 0 to 4, so a template that draws all
  // eight shows an empty, a full and each partial indicator.
  cv.SK01 = 4;
  cv.SK02 = 3;
  cv.SK03 = 4;
  cv.SK04 = 2;
  cv.SK05 = 3;
  cv.SK06 = 1;
  cv.SK07 = 2;
  cv.SK08 = 0;
  cv.SK_Leadership = 3;
  cv.SK_Creative = 4;
  cv.SK_Teamwork = 4;
  cv.SK_Communication = 3;
  cv.SK_Hardwork = 2;

  cv.hob1 = cv.hob2 = cv.hob3 = cv.hob4 = cv.hob5 = 1;
  cv.hob6 = cv.hob7 = cv.hob8 = cv.hob9 = cv.hob10 = 1;
  return cv;
}

namespace {

constexpr int kSamplePhotoWidth = 600, kSamplePhotoHeight = 750;

struct Rgb {
  float r, g, b;
};

// Moves each channel from a towards b: t = 0 gives a, t = 1 gives b, and 0.2 towards 0.6 at t =
// 0.5 gives 0.4. Nothing limits t here, so callers must keep it in 0 ... 1 for level() to stay in
// range.
Rgb mix(Rgb a, Rgb b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Coverage of an ellipse at a pixel, with one pixel of soft edge.
float ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  // Offsets are divided by the radii, so the edge lies at distance 1 whatever the ellipse's shape.
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  float q = dx * dx + dy * dy, m = std::min(rx, ry);
  // Well outside (more than a pixel past the edge) the coverage is 0: skip the root.
  if (q > (1 + 1 / m) * (1 + 1 / m)) return 0;
  // Turns the scaled distance back into approximate pixels by the smaller radius. For a circle of
  // radius 100, a point 100.25 from the centre gives d = 0.25 and a coverage of 0.25; on the edge
  // it is 0.5.
  float d = (std::sqrt(q) - 1) * m;
  return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// A mix by a coverage of 0 changes nothing; most pixels lie outside most shapes.
void cover(Rgb& c, Rgb to, float t) {
  if (t > 0) c = mix(c, to, t);
}

// Adding 0.5 before the cut to int rounds to the nearest step: 0.5 gives 128 and 1 gives 255.
uint8_t level(float v) { return uint8_t(int(v * 255 + 0.5f)); }  // v in 0 ... 1

}  // namespace

// Paints back to front, each shape blended over the colour so far, so the order of the cover()
// calls decides what hides what.
Bitmap sample_photo() {
  constexpr int kW = kSamplePhotoWidth, kH = kSamplePhotoHeight;
  const Rgb backdrop_top{0.62f, 0.72f, 0.76f}, backdrop_bottom{0.35f, 0.45f, 0.52f};
  const Rgb jacket{0.16f, 0.20f, 0.27f}, collar{0.93f, 0.93f, 0.90f};
  const Rgb skin{0.87f, 0.70f, 0.58f}, shade{0.76f, 0.58f, 0.47f}, hair{0.30f, 0.19f, 0.13f};
  Bitmap bmp;
  bmp.width = kW;
  bmp.height = kH;
  bmp.rgba.resize(size_t(kW) * kH * 4);
  // The light's falloff is a Gaussian, so it splits into a factor per column and one per row.
  auto falloff = [](float d) { return std::exp(-d * d / 60000.0f); };
  std::vector<float> glow_x(kW);
  for (int x = 0; x < kW; ++x) glow_x[size_t(x)] = falloff(x + 0.5f - 300);
  for (int y = 0; y < kH; ++y) {
    const float py = y + 0.5f, glow_y = falloff(py - 300);
    const Rgb backdrop = mix(backdrop_top, backdrop_bottom, py / kH);
    for (int x = 0; x < kW; ++x) {
      float px = x + 0.5f;
      // backdrop: vertical gradient with a soft light behind the head
      Rgb c = mix(backdrop, Rgb{0.85f, 0.90f, 0.90f}, 0.35f * glow_x[size_t(x)] * glow_y);
      // hair behind the head, shoulders, collar, neck, face, hair on top
      cover(c, hair, ellipse(px, py, 300, 330, 150, 190));
      // The centre lies below the picture's bottom edge at 750, so just the top of this ellipse
      // shows, from y 550 down, as shoulders.
      cover(c, jacket, ellipse(px, py, 300, 800, 300, 250));
      cover(c, collar, ellipse(px, py, 300, 560, 70, 50));
      // The neck's ellipse reaches down to 580; the test cuts it at 560, leaving the collar and
      // jacket uncovered below that.
      if (py < 560) cover(c, shade, ellipse(px, py, 300, 470, 58, 110));
      cover(c, skin, ellipse(px, py, 300, 330, 112, 140));
      // Cut at 300 so that the fringe ends in a straight line across the face instead of following
      // the ellipse down to 315.
      if (py < 300) cover(c, hair, ellipse(px, py, 300, 235, 125, 80));
      uint8_t* p = bmp.at(x, y);
      p[0] = level(c.r);
      p[1] = level(c.g);
      p[2] = level(c.b);
      p[3] = 255;
    }
  }
  return bmp;
}

Bitmap sample_photo_from_pack(std::string_view bytes) {
  std::optional<PixelPack> pack = PixelPack::parse(bytes);
  // Checked before the buffer is allocated, so a pack with other dimensions never decides how much
  // memory is taken.
  if (!pack || pack->width() != kSamplePhotoWidth || pack->height() != kSamplePhotoHeight)
    return {};
  Bitmap bmp{pack->width(), pack->height(),
             std::vector<uint8_t>(size_t(pack->width()) * size_t(pack->height()) * 4)};
  // A failed unpack may leave the buffer partly written, so an empty bitmap is returned in its
  // place.
  if (!pack->unpack(bmp.rgba.data(), size_t(bmp.width) * 4, false, 1)) return {};
  return bmp;
}

void set_fitted_photo(CvRecord& cv, ImagePtr photo) {
  // The parameter is moved from here, so the size below is read through cv.sprite. A null photo
  // clears the sprite and leaves the crop state as it was.
  cv.sprite = std::move(photo);
  if (cv.sprite) initial_fit(cv, cv.sprite->width(), cv.sprite->height());
}

}  // namespace resumaro
