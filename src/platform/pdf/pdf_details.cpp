#include "platform/pdf/pdf_details.h"

// qpdf's own smart pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <set>
#include <vector>

#include "text/utf8_text.h"

namespace resumaro {

namespace {

QPDFObjectHandle text_string(const std::string& s) {
  return QPDFObjectHandle::newUnicodeString(single_line_text(s));
}

// Sets /Alt on every Figure of the structure tree under `node` (each visited once: the tree's
// parent links make it a graph).
void add_figure_alt(QPDFObjectHandle node, const std::string& alt,
                    std::set<QPDFObjGen>& seen) {
  std::vector<QPDFObjectHandle> todo{node};
  while (!todo.empty()) {
    QPDFObjectHandle n = todo.back();
    todo.pop_back();
    if (n.isIndirect() && !seen.insert(n.getObjGen()).second) continue;
    if (n.isArray()) {
      for (int i = 0; i < n.getArrayNItems(); ++i) todo.push_back(n.getArrayItem(i));
      continue;
    }
    if (!n.isDictionary()) continue;
    QPDFObjectHandle s = n.getKey("/S");
    if (s.isName() && s.getName() == "/Figure") n.replaceKey("/Alt", text_string(alt));
    todo.push_back(n.getKey("/K"));
  }
}

}  // namespace

std::optional<std::string> add_pdf_details(std::string_view pdf, const PdfDetails& details,
                                           std::string& error) {
  try {
    QPDF doc;
    doc.setSuppressWarnings(true);
    const std::string bytes(pdf);
    doc.processMemoryFile("page.pdf", bytes.data(), bytes.size());
    QPDFObjectHandle root = doc.getRoot();
    if (!details.language.empty())
      root.replaceKey("/Lang", text_string(details.language));
    QPDFObjectHandle prefs = QPDFObjectHandle::newDictionary();
    prefs.replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
    root.replaceKey("/ViewerPreferences", prefs);
    if (!details.figure_alt.empty()) {
      std::set<QPDFObjGen> seen;
      add_figure_alt(root.getKey("/StructTreeRoot"), details.figure_alt, seen);
    }

    QPDFObjectHandle trailer = doc.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
      info = doc.makeIndirectObject(QPDFObjectHandle::newDictionary());
      trailer.replaceKey("/Info", info);
    }
    const std::pair<const char*, const std::string*> entries[] = {
        {"/Title", &details.title},
        {"/Author", &details.author},
        {"/Subject", &details.subject},
        {"/Keywords", &details.keywords},
    };
    for (const auto& [key, value] : entries)
      if (!value->empty()) info.replaceKey(key, text_string(*value));

    QPDFWriter writer(doc);
    writer.setOutputMemory();
    // cairo's streams are copied as they are, not inflated and deflated again.
    writer.setDecodeLevel(qpdf_dl_none);
    // The same page gives the same file.
    writer.setDeterministicID(true);
    writer.write();
    std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return std::string(reinterpret_cast<const char*>(out->getBuffer()), out->getSize());
  } catch (const std::exception& e) {
    error = std::string("cannot complete the PDF: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace resumaro
