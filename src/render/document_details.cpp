/*
 * Fills in a PDF's descriptive fields from the CV record alone; an empty name gives neutral
 * wording, and without a photo `figure_alt` keeps its default.
 */
#include "render/document_details.h"

namespace resumaro {

PdfDetails document_details(const CvRecord& cv) {
  PdfDetails d;
  d.language = std::string(language_tag(cv.language));
  d.title = cv.P_Name.empty() ? "Curriculum vitae" : cv.P_Name;
  d.author = cv.P_Name;
  d.subject = "Curriculum vitae";
  d.keywords = cv.P_Specialty;
  if (cv.sprite) d.figure_alt = cv.P_Name.empty() ? "Photo" : "Photo of " + cv.P_Name;
  return d;
}

}  // namespace resumaro
