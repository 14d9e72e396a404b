// The PDF writer as a module of its own (resumaro-pdf.so), so the programs that may write a PDF
// load its libraries (cairo, librsvg and theirs, about forty) only when they write one, not at
// every start. The module has one entry point, looked up by name; create_pdf_page() of the
// loader (platform/pdf_loader/) finds the module, loads it once and calls it.
#pragma once

#include <string>

namespace resumaro {

class PdfPage;
class PageSource;

// The module's file name, in the program's module folder (platform/desktop/program_layout.h).
inline constexpr const char* kPdfModuleFile = "resumaro-pdf.so";
// Its entry point: create_pdf_page() inside the module; the caller owns the page it returns.
inline constexpr const char* kPdfModuleEntry = "resumaro_pdf_module_create_page";
using PdfModuleCreate = PdfPage* (*)(PageSource& graphics, const std::string& title,
                                     std::string& error);

}  // namespace resumaro
