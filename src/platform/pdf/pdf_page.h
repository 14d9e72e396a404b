// A CV page written as a one-page A4 PDF with real text: the same page the PNG shows, drawn
// through a second Canvas. Texts are glyphs placed by HarfBuzz on the runs and x positions of the
// PNG's text service, so line breaks and alignment are the PNG's; each font file is embedded
// once, as a subset, and the text extracts as typed; colour emoji are drawn as their colour
// pictures over their text. Art with an SVG source is drawn as its vectors (in its tint), glyph
// strips such as the hobby icons as filled outlines; other pictures are embedded once per part
// drawn, no finer than the page, a photo as JPEG. One page unit is 72/300 pt. The canvas writes
// structure (graphics.h): a tagged document whose tree spans its pages, and link annotations.
//
// Guarantees: finish() reports any drawing error (a failed draw is never written as a page).
#pragma once

#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics.h"
#include "platform/page_source.h"
#include "platform/pdf/pdf_details.h"

namespace resumaro {

inline constexpr double kA4WidthPt = 595.28;
inline constexpr double kA4HeightPt = 841.89;

class PdfPage {
 public:
  virtual ~PdfPage() = default;
  // Draw the page through this (page units, 2480 x 3508).
  virtual Canvas& canvas() = 0;
  // Ends the page drawn so far and starts the next one; canvas() then draws on it.
  virtual void next_page() = 0;
  // What the document says about itself (pdf_details.h), written when it is finished.
  virtual void set_details(const PdfDetails& details) = 0;
  // Ends the document: its bytes, or nullopt with `error` set when anything failed.
  virtual std::optional<std::string> finish(std::string& error) = 0;
};

// A page measuring its text with `graphics`' text service and reading its pictures' pixels from
// it (SurfaceGraphics are such a source; Graphics::page_source() gives the app's); `graphics`
// must outlive the page. `title` becomes the document's title. Null with `error`
// set when the PDF cannot be started.
std::unique_ptr<PdfPage> create_pdf_page(PageSource& graphics, const std::string& title,
                                         std::string& error);

// Whether `path` names a PDF file (by its extension, any case).
inline bool is_pdf_path(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

}  // namespace resumaro
