// The PDF as programs and screen readers read it back: over the ten templates the text stands in
// reading order (the name first, every entry's texts together and in the entry's order), the
// document is tagged, titled and authored, its addresses click, and nothing extracts that is not
// a letter of what was typed. Needs poppler's command-line tools.
#include <gtest/gtest.h>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_driver.h"
#include "cv_shapes.h"
#include "document/save_schema.h"
#include "platform/pdf/pdf_page.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/document_details.h"
#include "render/page_images.h"
#include "render/page_layout.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"
#include "render/template_layouts.h"
#include "render/text_links.h"
#include "screens/preview/pdf_drawing.h"
#include "page_graphics_suite.h"
#include "tool_runner.h"

namespace resumaro {
namespace {

using testing::command_output;
using testing::shell_quote;

bool have_poppler() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") ==
         0;
}
#define REQUIRE_POPPLER() \
  if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed"

constexpr const char* kSoftHyphen = "\xC2\xAD";
constexpr const char* kFiLigature = "\xEF\xAC\x81";  // U+FB01, typed

// The sample with a photo, a specialty that no entry repeats (so each text is found once), and
// an achievement typed with a soft hyphen and a ligature character.
CvRecord full_cv(Graphics& g) {
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, g.image_from_bitmap(sample_photo(), "sample"));
  cv.P_Specialty = "Interaction lead";
  cv.EX_Achievement_1 = std::string("Certi") + kSoftHyphen + "fied the of" + kFiLigature +
                        "ce booking flow for two million travellers.";
  return cv;
}

// A text as it reads: the soft hyphen is no letter, the ligature is its letters.
std::string as_read(std::string s) {
  for (size_t at; (at = s.find(kSoftHyphen)) != std::string::npos;) s.erase(at, 2);
  for (size_t at; (at = s.find(kFiLigature)) != std::string::npos;) s.replace(at, 3, "fi");
  return s;
}

// Words, without the punctuation that ends or starts them.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) {
    while (w.size() > 1 && std::string_view(",.;:").find(w.back()) != std::string_view::npos)
      w.pop_back();
    out.push_back(w);
  }
  return out;
}

// Where the words `want` first stand together in `have`, or npos.
size_t find_words(const std::vector<std::string>& have, const std::vector<std::string>& want) {
  if (want.empty() || want.size() > have.size()) return std::string::npos;
  for (size_t i = 0; i + want.size() <= have.size(); ++i)
    if (std::equal(want.begin(), want.end(), have.begin() + long(i))) return i;
  return std::string::npos;
}

std::string squeezed(const std::string& s) {
  std::string out;
  for (const std::string& w : words(s)) out += (out.empty() ? "" : " ") + w;
  return out;
}

// Code points that must never extract: ligatures, soft hyphens, private use.
std::vector<char32_t> unwanted(const std::string& s) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t cp = n == 1 ? c : n == 2 ? c & 0x1F : n == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; k < n && i + size_t(k) < s.size(); ++k) cp = cp << 6 | (s[i + size_t(k)] & 0x3F);
    if ((cp >= 0xFB00 && cp <= 0xFB06) || cp == 0xAD || (cp >= 0xE000 && cp <= 0xF8FF) ||
        cp >= 0xF0000)
      out.push_back(cp);
    i += size_t(n);
  }
  return out;
}

const std::string& field_text(const CvRecord& cv, std::string_view name) {
  static const std::string kNone;
  for (const SaveKey& k : kSaveKeys)
    if (k.key == name)
      if (const auto* f = std::get_if<std::string CvRecord::*>(&k.field)) return cv.**f;
  return kNone;
}

// The layout items that draw the field of record name `name` on either page.
std::vector<int> items_drawing(std::span<const DrawItem> items, const PageLayout& layout,
                               std::string_view name) {
  std::vector<int> out;
  for (size_t i = 0; i < items.size(); ++i)
    if ((record_name(items[i].field) == name || record_name(items[i].field2) == name) &&
        (layout.places[i].drawn ||
         (i < layout.next_places.size() && layout.next_places[i].drawn)))
      out.push_back(int(i));
  return out;
}

struct ReadBack {
  std::string raw;   // pdftotext -raw
  std::string info;  // pdfinfo
  std::vector<std::pair<int, std::string>> links;  // page index, URI
  std::string lang;
  bool display_title = false;
  std::multiset<std::string> tags;  // structure element types
  std::vector<std::string> figure_alts;
};

ReadBack read_back(const std::string& path) {
  ReadBack r;
  r.raw = command_output("pdftotext -raw -enc UTF-8 " + shell_quote(path) + " -");
  r.info = command_output("pdfinfo -enc UTF-8 " + shell_quote(path));
  QPDF doc;
  doc.processFile(path.c_str());
  QPDFObjectHandle root = doc.getRoot();
  if (root.getKey("/Lang").isString()) r.lang = root.getKey("/Lang").getUTF8Value();
  QPDFObjectHandle prefs = root.getKey("/ViewerPreferences");
  r.display_title = prefs.isDictionary() && prefs.getKey("/DisplayDocTitle").isBool() &&
                    prefs.getKey("/DisplayDocTitle").getBoolValue();
  std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(doc).getAllPages();
  for (size_t p = 0; p < pages.size(); ++p) {
    QPDFObjectHandle annots = pages[p].getObjectHandle().getKey("/Annots");
    if (!annots.isArray()) continue;
    for (int i = 0; i < annots.getArrayNItems(); ++i) {
      QPDFObjectHandle a = annots.getArrayItem(i).getKey("/A");
      if (a.isDictionary() && a.getKey("/URI").isString())
        r.links.emplace_back(int(p), a.getKey("/URI").getUTF8Value());
    }
  }
  std::vector<QPDFObjectHandle> todo{root.getKey("/StructTreeRoot").getKey("/K")};
  std::set<QPDFObjGen> seen;
  while (!todo.empty()) {
    QPDFObjectHandle n = todo.back();
    todo.pop_back();
    if (n.isIndirect() && !seen.insert(n.getObjGen()).second) continue;
    if (n.isArray()) {
      for (int i = 0; i < n.getArrayNItems(); ++i) todo.push_back(n.getArrayItem(i));
      continue;
    }
    if (!n.isDictionary() || !n.getKey("/S").isName()) continue;
    r.tags.insert(n.getKey("/S").getName());
    if (n.getKey("/S").getName() == "/Figure" && n.getKey("/Alt").isString())
      r.figure_alts.push_back(n.getKey("/Alt").getUTF8Value());
    todo.push_back(n.getKey("/K"));
  }
  return r;
}

class PdfReading : public testing::PageGraphicsSuite<::testing::Test> {
 protected:
  std::string write(const std::string& bytes, const std::string& name) {
    const std::string path = tmp_.path() + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
};

// Every address the sample's fields hold, as it must link; the handles link nowhere.
struct Link {
  const char* field;
  const char* uri;  // null: no link
};
constexpr Link kLinks[] = {
    {"P_Email", "mailto:c.whitfield@mailbox.ca"},
    {"P_Mobile", "tel:+19025550147"},
    {"L_Website", "https://www.clarawhitfield.ca"},
    {"L_Linkedin", "https://linkedin.com/in/cwhitfield"},
    {"L_Behance", "https://behance.net/cwhitfield"},
    {"L_Facebook", nullptr},  // "clara.whitfield.design": a user name, not an address
    {"L_Twitter", nullptr},   // "@clarawhitfield"
    {"L_Skype", nullptr},
    {"R_Phone_1", "tel:+19025550199"},
    {"R_Mail_1", "mailto:d.okafor@northwind.io"},
    {"R_Phone_2", "tel:+14165550123"},
    {"R_Mail_2", "mailto:sophie@brightleaf.com"},
};

// An entry's fields in the order it reads: title, place, date range, description.
struct EntryKind {
  const char* fields[4];
  int count;
  bool ordered;  // a referee's details have no order of their own: they only stay together
};
constexpr EntryKind kEntries[] = {
    {{"EX_Position_", "EX_Place_", "EX_Date_", "EX_Achievement_"}, 4, true},
    {{"ED_Degree_", "ED_University_", "ED_Date_", "ED_Specialization_"}, 3, true},
    {{"R_Name_", "R_Position_", "R_Phone_", "R_Mail_"}, 2, false},
};

// Each entry's texts together, in the entry's order; between them at most the template's own
// captions and separators.
void expect_entries_whole(const CvRecord& cv, int t, const PageLayout& layout,
                          const std::vector<std::string>& read) {
  const std::span<const DrawItem> items = template_layout(t);
  std::set<std::string> captions{"-", ":"};
  for (const DrawItem& it : items)
    for (const std::string& w : words(it.text)) captions.insert(w);
  for (const EntryKind& kind : kEntries)
    for (int n = 1; n <= kind.count; ++n) {
      struct Found {
        std::string name;
        size_t at, end;
        std::vector<int> items;
      };
      std::vector<Found> found;
      for (const char* prefix : kind.fields) {
        const std::string name = prefix + std::to_string(n);
        const std::string& typed = field_text(cv, name);
        std::vector<int> drawing = items_drawing(items, layout, name);
        if (typed.empty() || drawing.empty() || layout.report.names(name)) continue;
        // A text that goes on overleaf has page 2's header between its parts.
        bool split = false;
        for (int i : drawing)
          split = split || (layout.places[size_t(i)].drawn && size_t(i) < layout.next_places.size() &&
                            layout.next_places[size_t(i)].drawn);
        if (split) continue;
        const std::vector<std::string> want = words(as_read(typed));
        const size_t at = find_words(read, want);
        ASSERT_NE(at, std::string::npos) << name << " \"" << typed << "\" not read back";
        found.push_back({name, at, at + want.size(), drawing});
      }
      if (found.size() < 2) continue;
      size_t lo = read.size(), hi = 0;
      for (const Found& f : found) lo = std::min(lo, f.at), hi = std::max(hi, f.end);
      for (size_t i = lo; i < hi; ++i) {
        bool covered = false;
        for (const Found& f : found) covered = covered || (i >= f.at && i < f.end);
        if (!covered && !captions.count(read[i])) {
          ADD_FAILURE() << "\"" << read[i] << "\" stands inside entry " << found[0].name;
          break;
        }
      }
      if (!kind.ordered) continue;
      for (size_t a = 0; a + 1 < found.size(); ++a) {
        // Two fields in one text (a place and a title joined by a dash) read as drawn.
        if (found[a].items == found[a + 1].items) continue;
        EXPECT_LT(found[a].at, found[a + 1].at)
            << found[a].name << " should read before " << found[a + 1].name;
      }
    }
}

TEST_F(PdfReading, EveryTemplateReadsInOrderTaggedWithItsLinks) {
  REQUIRE_POPPLER();
  const CvRecord cv = full_cv(*graphics_);
  for (int t = 1; t <= 10; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    PageRenderer renderer(cv, t, page_images_from(*graphics_, t));
    std::string error;
    std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, cv.P_Name, error);
    ASSERT_NE(page, nullptr) << error;
    page->set_details(document_details(cv));
    renderer.draw(page->canvas());
    std::optional<std::string> bytes = page->finish(error);
    ASSERT_TRUE(bytes) << error;
    const ReadBack r = read_back(write(*bytes, "t" + std::to_string(t) + ".pdf"));
    const std::vector<std::string> read = words(r.raw);
    const PageLayout layout = lay_out_page(*graphics_, cv, t);
    const std::span<const DrawItem> items = template_layout(t);

    // The name first, alone or after its caption.
    const std::string text = squeezed(r.raw);
    EXPECT_TRUE(text.starts_with(cv.P_Name) || text.starts_with("Name " + cv.P_Name))
        << text.substr(0, 80);

    expect_entries_whole(cv, t, layout, read);

    // Tagged, titled, in its language, the photo described.
    EXPECT_NE(r.info.find("Tagged:          yes"), std::string::npos) << r.info;
    EXPECT_NE(r.info.find("Title:           " + cv.P_Name + "\n"), std::string::npos) << r.info;
    EXPECT_NE(r.info.find("Author:          " + cv.P_Name + "\n"), std::string::npos);
    EXPECT_NE(r.info.find("Subject:         Curriculum vitae\n"), std::string::npos);
    EXPECT_NE(r.info.find("Keywords:        " + cv.P_Specialty + "\n"), std::string::npos);
    EXPECT_EQ(r.lang, "en");
    EXPECT_TRUE(r.display_title);
    EXPECT_EQ(r.tags.count("/H1"), 1u);
    EXPECT_GE(r.tags.count("/H2"), 3u);
    EXPECT_GE(r.tags.count("/LI"), 3u);
    EXPECT_EQ(r.figure_alts, std::vector<std::string>{"Photo of " + cv.P_Name});

    // Exactly the addresses the page shows link, each as written in kLinks.
    std::multiset<std::string> want_links, links;
    for (const Link& l : kLinks)
      if (l.uri && !items_drawing(items, layout, l.field).empty()) want_links.insert(l.uri);
    for (const auto& [p, uri] : r.links) links.insert(uri);
    EXPECT_EQ(links, want_links);

    // Nothing but letters of what was typed.
    EXPECT_TRUE(unwanted(r.raw).empty()) << "U+" << std::hex << unsigned(unwanted(r.raw)[0]);
    if (!items_drawing(items, layout, "EX_Achievement_1").empty() &&
        !layout.report.names("EX_Achievement_1")) {
      EXPECT_NE(text.find("Certified the office booking"), std::string::npos);
    }
  }
}

TEST_F(PdfReading, ACvOnTwoPagesReadsOnAcrossThem) {
  REQUIRE_POPPLER();
  // Jobs and schools told apart, so each text is found once.
  CvRecord cv = testing::runs_over();
  set_fitted_photo(cv, graphics_->image_from_bitmap(sample_photo(), "sample"));
  cv.P_Specialty = "Interaction lead";
  cv.ED_Specialization_2 = "Second degree: " + cv.ED_Specialization_2;
  cv.ED_Specialization_3 = "Third course: " + cv.ED_Specialization_3;
  cv.EX_Achievement_2 = "At Brightleaf: " + cv.EX_Achievement_2;
  cv.EX_Achievement_3 = "At Studio Marlow: " + cv.EX_Achievement_3;
  cv.EX_Achievement_4 = "At Harbour Media: " + cv.EX_Achievement_4;
  for (int t = 1; t <= 10; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    const PageImages images = page_images_from(*graphics_, t);
    PageRenderer first(cv, t, images, 1), second(cv, t, images, 2);
    std::string error;
    std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, cv.P_Name, error);
    ASSERT_NE(page, nullptr) << error;
    page->set_details(document_details(cv));
    // A template that fits these texts on one page has nothing to continue.
    if (first.page_count(page->canvas()) < 2) continue;
    first.draw(page->canvas());
    page->next_page();
    second.draw(page->canvas());
    std::optional<std::string> bytes = page->finish(error);
    ASSERT_TRUE(bytes) << error;
    const ReadBack r = read_back(write(*bytes, "two" + std::to_string(t) + ".pdf"));
    EXPECT_NE(r.info.find("Pages:           2"), std::string::npos);
    EXPECT_NE(r.info.find("Tagged:          yes"), std::string::npos);
    EXPECT_TRUE(squeezed(r.raw).starts_with(cv.P_Name) ||
                squeezed(r.raw).starts_with("Name " + cv.P_Name));
    expect_entries_whole(cv, t, lay_out_page(*graphics_, cv, t), words(r.raw));
    EXPECT_EQ(r.tags.count("/H1"), 1u) << "page 2's header is no second title";
    EXPECT_TRUE(unwanted(r.raw).empty());
  }
}

TEST_F(PdfReading, StructureAndLinksSpanPages) {
  REQUIRE_POPPLER();
  std::string error;
  std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, "Two pages", error);
  ASSERT_NE(page, nullptr) << error;
  Canvas& c = page->canvas();
  TextStyle style;
  c.clear(kWhite);
  c.begin_structure(StructureTag::Heading1);
  c.draw_text(200, 200, "First page", style);
  c.end_structure(StructureTag::Heading1);
  page->next_page();
  c.clear(kWhite);
  c.begin_structure(StructureTag::List);
  c.begin_structure(StructureTag::ListItem);
  c.begin_link("mailto:o'brien@example.org");
  c.draw_text(200, 200, "o'brien@example.org", style);
  c.end_link();
  c.end_structure(StructureTag::ListItem);
  c.end_structure(StructureTag::List);
  std::optional<std::string> bytes = page->finish(error);
  ASSERT_TRUE(bytes) << error;
  const ReadBack r = read_back(write(*bytes, "two.pdf"));
  EXPECT_NE(r.info.find("Pages:           2"), std::string::npos) << r.info;
  EXPECT_NE(r.info.find("Tagged:          yes"), std::string::npos);
  EXPECT_EQ(squeezed(r.raw), "First page o'brien@example.org");
  ASSERT_EQ(r.links.size(), 1u);
  EXPECT_EQ(r.links[0], std::make_pair(1, std::string("mailto:o'brien@example.org")));
  EXPECT_EQ(r.tags.count("/H1"), 1u);
  EXPECT_EQ(r.tags.count("/LI"), 1u);
  // Not a CV: no alternative text, but the language and the title bar all the same.
  EXPECT_TRUE(r.figure_alts.empty());
  EXPECT_EQ(r.lang, "en");
  EXPECT_TRUE(r.display_title);
}

TEST_F(PdfReading, TheExportsDrawingKeepsTagsAndLinks) {
  REQUIRE_POPPLER();
  // The app draws the page over several frames from a recording: the marks must survive it.
  const CvRecord cv = full_cv(*graphics_);
  PageRenderer renderer(cv, 3, page_images_from(*graphics_, 3));
  PdfDrawing drawing;
  std::string error;
  ASSERT_TRUE(drawing.start(*graphics_, renderer, cv.sprite, document_details(cv), error)) << error;
  PdfDrawing::Status status = PdfDrawing::Status::Drawing;
  // Frames until it is done; the photo is drawn on a worker meanwhile.
  for (int frame = 0; frame < 20000 && status == PdfDrawing::Status::Drawing; ++frame) {
    status = drawing.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(status, PdfDrawing::Status::Done);
  std::unique_ptr<PdfPage> page = drawing.take_page();
  std::optional<std::string> bytes = page->finish(error);
  ASSERT_TRUE(bytes) << error;
  const ReadBack r = read_back(write(*bytes, "export.pdf"));
  EXPECT_NE(r.info.find("Tagged:          yes"), std::string::npos);
  EXPECT_TRUE(squeezed(r.raw).starts_with(cv.P_Name));
  EXPECT_EQ(r.figure_alts, std::vector<std::string>{"Photo of " + cv.P_Name});
  std::set<std::string> links;
  for (const auto& [p, uri] : r.links) links.insert(uri);
  EXPECT_TRUE(links.count("mailto:c.whitfield@mailbox.ca"));
  EXPECT_TRUE(links.count("tel:+19025550147"));
}

TEST_F(PdfReading, DetailsAreMadeValidAndABrokenFileIsRefused) {
  REQUIRE_POPPLER();
  std::string error;
  // Not a PDF, or one cut short: refused, never passed on as a finished file.
  for (std::string_view broken : {std::string_view("not a pdf"), std::string_view()}) {
    error.clear();
    EXPECT_FALSE(add_pdf_details(broken, PdfDetails{}, error));
    EXPECT_FALSE(error.empty());
  }
  std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, "x", error);
  ASSERT_NE(page, nullptr) << error;
  page->canvas().clear(kWhite);
  // Texts that extract as nothing at all still draw, and the page is still written.
  TextStyle style;
  page->canvas().draw_text(100, 100, kSoftHyphen, style);
  page->canvas().draw_text(100, 200, "\xEE\x80\x80", style);  // U+E000, private use
  PdfDetails details;
  details.language = "de";
  details.title = "Zo\xC3\xAB \xFF Ng";  // a broken byte among valid UTF-8
  details.author = "Zo\xC3\xAB";
  details.keywords = "Line one\nline two";
  page->set_details(details);
  std::optional<std::string> bytes = page->finish(error);
  ASSERT_TRUE(bytes) << error;
  const ReadBack r = read_back(write(*bytes, "details.pdf"));
  EXPECT_EQ(r.lang, "de");
  EXPECT_NE(r.info.find("Title:           Zo\xC3\xAB \xEF\xBF\xBD Ng\n"), std::string::npos) << r.info;
  EXPECT_NE(r.info.find("Author:          Zo\xC3\xAB\n"), std::string::npos);
  EXPECT_NE(r.info.find("Keywords:        Line one line two\n"), std::string::npos);
  EXPECT_EQ(r.info.find("Subject:"), std::string::npos) << "none given, none written";
}

TEST(TextLinks, PlainAddressesLinkAndHandlesDoNot) {
  struct Case {
    const char* field;
    const char* text;
    const char* uri;  // null: no link
  };
  const Case cases[] = {
      {"P_Email", "ana.lima@example.org", "mailto:ana.lima@example.org"},
      {"P_Email", "  ana@example.org ", "mailto:ana@example.org"},
      {"P_Email", "ana at example dot org", nullptr},
      {"P_Email", "ana@localhost", nullptr},
      {"P_Email", "a@b@example.org", nullptr},
      {"R_Mail_2", "sophie@brightleaf.com", "mailto:sophie@brightleaf.com"},
      {"P_Mobile", "+1 902 555 0147", "tel:+19025550147"},
      {"P_Mobile", "(0151) 123-4567", "tel:01511234567"},
      {"P_Mobile", "0151 123 4567 ext. 12", nullptr},
      {"P_Mobile", "12", nullptr},
      {"R_Phone_1", "+44 20 7946 0958", "tel:+442079460958"},
      {"L_Website", "www.clarawhitfield.ca", "https://www.clarawhitfield.ca"},
      {"L_Website", "clara-whitfield.design", "https://clara-whitfield.design"},
      {"L_Website", "http://example.org/cv", "http://example.org/cv"},
      {"L_Website", "my website", nullptr},
      {"L_Website", "portfolio", nullptr},
      {"L_Linkedin", "linkedin.com/in/cwhitfield", "https://linkedin.com/in/cwhitfield"},
      {"L_Behance", "https://www.behance.net/cw", "https://www.behance.net/cw"},
      {"L_Facebook", "clara.whitfield.design", nullptr},
      {"L_Facebook", "facebook.com/clara.whitfield", "https://facebook.com/clara.whitfield"},
      {"L_Twitter", "@clarawhitfield", nullptr},
      {"L_Skype", "clara.whitfield", nullptr},
      {"P_Name", "www.example.org", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> got = link_uri(c.field, c.text);
    if (c.uri)
      EXPECT_EQ(got.value_or("(none)"), c.uri) << c.field << " \"" << c.text << "\"";
    else
      EXPECT_FALSE(got) << c.field << " \"" << c.text << "\" links to " << *got;
  }
}

}  // namespace
}  // namespace resumaro
