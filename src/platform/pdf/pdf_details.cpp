#include "platform/pdf/pdf_details.h"

// qpdf's own smart pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <stdexcept>
#include <vector>

#include "text/utf8_text.h"

namespace resumaro {

namespace {

QPDFObjectHandle text_string(const std::string& s) {
  return QPDFObjectHandle::newUnicodeString(single_line_text(s));
}

// A dictionary written out with its references kept as references (unparseResolved() would
// copy in every object it reaches).
std::string dictionary_text(QPDFObjectHandle d) {
  std::string out = "<<";
  for (const std::string& key : d.getKeys()) {
    out += ' ';
    out += QPDFObjectHandle::newName(key).unparse();
    out += ' ';
    out += d.getKey(key).unparse();
  }
  out += " >>";
  return out;
}

// Sets /Alt on every Figure of the structure tree under `node` (each visited once: the tree's
// parent links make it a graph); the Figures changed, to be written again.
void add_figure_alt(QPDFObjectHandle node, const std::string& alt,
                    std::vector<QPDFObjectHandle>& changed) {
  std::set<QPDFObjGen> seen;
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
    if (s.isName() && s.getName() == "/Figure" && n.isIndirect()) {
      n.replaceKey("/Alt", text_string(alt));
      changed.push_back(n);
    }
    todo.push_back(n.getKey("/K"));
  }
}

// The byte offset the file's last cross-reference section starts at (after "startxref").
long long last_xref(std::string_view pdf) {
  const size_t at = pdf.rfind("startxref");
  if (at == std::string_view::npos) return -1;
  return std::atoll(std::string(pdf.substr(at + 9, 24)).c_str());
}

}  // namespace

std::optional<std::string> add_pdf_details(std::string_view pdf, const PdfDetails& details,
                                           std::string& error) {
  // Written as an incremental update after cairo's bytes: the objects changed (the catalogue,
  // the information dictionary, the Figures) again under their own numbers, with a
  // cross-reference section of their own. Nothing else is read or written again.
  try {
    QPDF doc;
    doc.setSuppressWarnings(true);
    const std::string bytes(pdf);
    doc.processMemoryFile("page.pdf", bytes.data(), bytes.size());
    const long long prev = last_xref(bytes);
    QPDFObjectHandle trailer = doc.getTrailer();
    if (prev <= 0 || !trailer.getKey("/Size").isInteger())
      throw std::runtime_error("no cross-reference section");
    long long size = trailer.getKey("/Size").getIntValue();

    std::vector<QPDFObjectHandle> changed;
    QPDFObjectHandle root = doc.getRoot();
    if (!details.language.empty()) root.replaceKey("/Lang", text_string(details.language));
    QPDFObjectHandle prefs = QPDFObjectHandle::newDictionary();
    prefs.replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
    root.replaceKey("/ViewerPreferences", prefs);
    changed.push_back(root);
    if (!details.figure_alt.empty())
      add_figure_alt(root.getKey("/StructTreeRoot"), details.figure_alt, changed);

    QPDFObjectHandle info = trailer.getKey("/Info");
    QPDFObjGen info_id = info.isDictionary() && info.isIndirect() ? info.getObjGen()
                                                                   : QPDFObjGen(int(size++), 0);
    if (!info.isDictionary()) info = QPDFObjectHandle::newDictionary();
    const std::pair<const char*, const std::string*> entries[] = {
        {"/Title", &details.title},
        {"/Author", &details.author},
        {"/Subject", &details.subject},
        {"/Keywords", &details.keywords},
    };
    for (const auto& [key, value] : entries)
      if (!value->empty()) info.replaceKey(key, text_string(*value));

    std::string out = bytes;
    if (out.empty() || out.back() != '\n') out += '\n';
    std::vector<std::pair<QPDFObjGen, size_t>> offsets;
    auto write = [&](QPDFObjGen id, const std::string& text) {
      offsets.emplace_back(id, out.size());
      char head[48];
      std::snprintf(head, sizeof head, "%d %d obj\n", id.getObj(), id.getGen());
      out += head;
      out += text;
      out += "\nendobj\n";
    };
    for (const QPDFObjectHandle& o : changed) write(o.getObjGen(), dictionary_text(o));
    write(info_id, dictionary_text(info));

    const size_t xref = out.size();
    out += "xref\n";
    char entry[32];
    for (const auto& [id, offset] : offsets) {
      std::snprintf(entry, sizeof entry, "%d 1\n%010zu %05d n \n", id.getObj(), offset,
                    id.getGen());
      out += entry;
    }
    char line[160];
    std::snprintf(line, sizeof line, "trailer\n<< /Size %lld /Root %s /Info %d %d R /Prev %lld",
                  size, root.unparse().c_str(), info_id.getObj(), info_id.getGen(), prev);
    out += line;
    if (trailer.hasKey("/ID")) {
      out += " /ID ";
      out += trailer.getKey("/ID").unparse();
    }
    std::snprintf(line, sizeof line, " >>\nstartxref\n%zu\n%%%%EOF\n", xref);
    out += line;
    return out;
  } catch (const std::exception& e) {
    error = std::string("cannot complete the PDF: ") + e.what();
    return std::nullopt;
  }
}

}  // namespace resumaro
