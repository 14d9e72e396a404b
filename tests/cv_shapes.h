// CVs of four shapes for tests over every template: realistic with long descriptions, a sparse
// graduate's, one in mixed scripts, and one with every field at the editor's limit.
#pragma once

#include <algorithm>
#include <string>

#include "app_driver.h"
#include "render/sample_cv.h"
#include "screens/editor/editor_fields.h"

namespace resumaro::testing {

inline CvRecord realistic() {
  CvRecord cv = sample_cv();
  const std::string long_text =
      "Led the redesign of the booking flow used by two million travellers, ran weekly "
      "usability sessions, built the design system with four engineers and mentored three "
      "junior designers through their first year; cut support calls by a third.";
  cv.EX_Achievement_1 = cv.EX_Achievement_2 = cv.EX_Achievement_3 = long_text;
  cv.ED_Specialization_1 = long_text;
  cv.Profile = long_text + " " + long_text;
  cv.EX_Date_1 = "Mar 2016 - Aug 2019";
  cv.ED_Date_1 = "Dec 2002 - Nov 2006";
  return cv;
}

inline CvRecord graduate() {
  CvRecord cv;
  cv.P_Name = "Ana Lima";
  cv.P_Specialty = "Junior Analyst";
  cv.P_Email = "ana.lima@example.org";
  cv.EX_Position_1 = "Intern";
  cv.EX_Place_1 = "Harbour Media";
  cv.EX_Date_1 = "2023";
  cv.ED_University_1 = "Dalhousie University";
  cv.ED_Degree_1 = "B.Sc. Statistics";
  cv.ED_Date_1 = "2019 - 2023";
  return cv;
}

inline CvRecord mixed_scripts() {
  CvRecord cv = sample_cv();
  cv.P_Name = "Jürgen Øster";
  cv.P_Adress = "شارع الملك فهد، الرياض";
  cv.EX_Place_1 = "Ελληνική Εταιρεία";
  cv.EX_Achievement_2 = "Πρόγραμμα σχεδίασης για πελάτες σε τρεις χώρες με ομάδα έξι ατόμων.";
  cv.ED_University_2 = "Université de Montréal";
  return cv;
}

// Every text at the editor's limit: the widest text of its field in the editor's font.
inline CvRecord at_limits() {
  CvRecord cv = sample_cv();
  Graphics& g = shared_host().graphics();
  for (const EditorField& f : editor_fields()) {
    auto words = [](int n) {
      std::string s;
      for (int i = 0; i < n; ++i) s.insert(s.end(), {'W', 'm', ' '});
      return s;
    };
    int n = 0;
    while (g.text_width(FontId::Colibri30, words(n + 1)) <= f.limit) ++n;
    cv.*f.field = words(std::max(n, 1));
  }
  return cv;
}

// A CV that runs over one page in every template: four jobs with long achievements, three
// schools, two referees and a long profile, every text short enough to stay whole.
inline CvRecord runs_over() {
  CvRecord cv = sample_cv();
  const std::string achievement =
      "Led the redesign of the booking flow used by two million travellers, ran weekly "
      "usability sessions, built the design system with four engineers and mentored three "
      "junior designers through their first year; cut support calls by a third and raised "
      "completed bookings from 61 to 74 percent across web and mobile.";
  cv.EX_Achievement_1 = cv.EX_Achievement_2 = cv.EX_Achievement_3 = cv.EX_Achievement_4 =
      achievement + " " + achievement;
  cv.EX_Position_4 = "Design Intern";
  cv.EX_Place_4 = "Harbour Media";
  cv.EX_Date_4 = "2009 - 2010";
  cv.ED_Specialization_1 = cv.ED_Specialization_2 = cv.ED_Specialization_3 =
      "Interaction design, research methods and typography, with a thesis on booking flows.";
  cv.Profile =
      "Product designer with ten years of experience turning complex workflows into clear, "
      "friendly interfaces; I lead user research, build design systems and work closely with "
      "engineers to ship accessible apps that people enjoy using every day.";
  return cv;
}

struct Shape {
  const char* name;
  CvRecord (*make)();
};
inline const Shape kShapes[] = {{"realistic", realistic},
                                {"graduate", graduate},
                                {"mixed_scripts", mixed_scripts},
                                {"at_limits", at_limits}};

}  // namespace resumaro::testing
