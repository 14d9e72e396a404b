// What a finished PDF says about itself beyond its pages, added after cairo in one step (cairo
// 1.16 writes no language, viewer preferences or alternative text): the document's language,
// that viewers show its title rather than its file name, the photo's alternative text, and the
// document information (title, author, subject, keywords).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace resumaro {

struct PdfDetails {
  std::string language = "en";  // a BCP 47 tag: the document's /Lang
  std::string title;            // also what viewers show in their title bar
  std::string author;
  std::string subject;
  std::string keywords;
  std::string figure_alt;  // every Figure's alternative text; empty: none written
};

// `pdf` (a whole file, as cairo wrote it) with `details` added; any text that is not UTF-8 is
// made so first. Nothing, with `error` set, when the file cannot be read or written back.
std::optional<std::string> add_pdf_details(std::string_view pdf, const PdfDetails& details,
                                           std::string& error);

}  // namespace resumaro
