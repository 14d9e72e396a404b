// The entry point of the PDF module (see pdf_module.h).
#include "platform/pdf/pdf_module.h"

#include "platform/pdf/pdf_page.h"

extern "C" __attribute__((visibility("default"))) resumaro::PdfPage*
resumaro_pdf_module_create_page(resumaro::PageSource& graphics, const std::string& title,
                                std::string& error) {
  return resumaro::create_pdf_page(graphics, title, error).release();
}
