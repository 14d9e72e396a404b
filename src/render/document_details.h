// What a CV's PDF says about itself (platform/pdf/pdf_details.h): titled and authored by the
// CV's name, its subject "Curriculum vitae", its keywords the specialty, the photo described as
// "Photo of NAME", in the CV's language (English until the CV has one of its own).
#pragma once

#include <string>

#include "document/cv_record.h"
#include "platform/pdf/pdf_details.h"

namespace resumaro {

PdfDetails document_details(const CvRecord& cv, const std::string& language = "en");

}  // namespace resumaro
