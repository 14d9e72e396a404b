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

struct Shape {
  const char* name;
  CvRecord (*make)();
};
inline const Shape kShapes[] = {{"realistic", realistic},
                                {"graduate", graduate},
                                {"mixed_scripts", mixed_scripts},
                                {"at_limits", at_limits}};

}  // namespace resumaro::testing
