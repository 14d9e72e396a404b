// What a CV's PDF says about itself (platform/pdf/pdf_details.h): titled and authored by the
// CV's name, its subject "Curriculum vitae", its keywords the specialty, the photo described as
// "Photo of NAME"; its language (/Lang) the CV's own.
#pragma once

#include <string>

#include "document/cv_record.h"
#include "platform/pdf/pdf_details.h"

namespace resumaro {

PdfDetails document_details(const CvRecord& cv);

}  // namespace resumaro
