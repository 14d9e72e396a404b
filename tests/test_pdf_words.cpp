// The PDF gives back what was typed: over the ten templates and CVs of four shapes, every word of
// every field the page draws comes back from `pdftotext`, unless the fit report names the field
// (cut, left out, or hidden by the template). Needs poppler's command-line tools.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_driver.h"
#include "cv_shapes.h"
#include "document/save_schema.h"
#include "platform/pdf/pdf_page.h"
#include "platform/sdl/sdl_graphics.h"
#include "render/page_images.h"
#include "render/page_layout.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/template_layouts.h"
#include "page_graphics_suite.h"
#include "tool_runner.h"

namespace resumaro {
namespace {

using testing::kShapes;

// The words of a text: runs between white space, without the punctuation at their ends (an
// extractor may set a neutral mark such as the Arabic comma apart from its right-to-left word);
// a word that is only punctuation stays whole.
std::vector<std::string> words_of(const std::string& s) {
  static const char* const kMarks[] = {",", ".", ";", ":", "(", ")", "\xD8\x8C"};  // U+060C
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string w; in >> w;) {
    std::string core = w;
    for (bool again = true; again && !core.empty();) {
      again = false;
      for (std::string_view m : kMarks) {
        if (core.size() > m.size() && core.ends_with(m))
          core.resize(core.size() - m.size()), again = true;
        if (core.size() > m.size() && core.starts_with(m)) core.erase(0, m.size()), again = true;
      }
    }
    out.push_back(core);
  }
  return out;
}

class PdfWords : public testing::PageGraphicsSuite<::testing::TestWithParam<std::tuple<int, int>>> {};

TEST_P(PdfWords, EveryWordOfEveryShownFieldComesBack) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  const int t = std::get<0>(GetParam());
  const testing::Shape& shape = kShapes[std::get<1>(GetParam())];
  const CvRecord cv = shape.make();
  const std::string where = std::string(shape.name) + " on template " + std::to_string(t);

  PageRenderer renderer(cv, t, page_images_from(*graphics_, t));
  std::string error;
  std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, cv.P_Name, error);
  ASSERT_NE(page, nullptr) << error;
  renderer.draw(page->canvas());
  std::optional<std::string> bytes = page->finish(error);
  ASSERT_TRUE(bytes) << error;
  const std::string pdf = tmp_.path() + "page.pdf";
  std::ofstream(pdf, std::ios::binary) << *bytes;
  const std::string text =
      testing::command_output("pdftotext -enc UTF-8 " + testing::shell_quote(pdf) + " -");
  ASSERT_FALSE(text.empty()) << where;
  // In reading order pdftotext joins a line that ends in a hyphen to the next and drops the
  // hyphen ("2016 -" / "Aug 2019"); a lone hyphen is looked for in content order.
  const std::string raw =
      testing::command_output("pdftotext -raw -enc UTF-8 " + testing::shell_quote(pdf) + " -");

  const PageLayout layout = lay_out_page(*graphics_, cv, t);
  std::span<const DrawItem> items = template_layout(t);
  for (const SaveKey& k : kSaveKeys) {
    const auto* f = std::get_if<std::string CvRecord::*>(&k.field);
    if (!f || (cv.**f).empty()) continue;
    const std::string name(k.key);
    if (layout.report.names(name) || layout.report.hides(name)) continue;
    bool drawn = false;
    for (size_t i = 0; i < items.size(); ++i)
      if ((items[i].field == *f || items[i].field2 == *f) && layout.places[i].drawn) drawn = true;
    if (!drawn) continue;
    for (const std::string& w : words_of(cv.**f))
      EXPECT_NE((w == "-" ? raw : text).find(w), std::string::npos)
          << where << ": \"" << w << "\" of " << name << " does not come back from the PDF";
  }
}

INSTANTIATE_TEST_SUITE_P(TemplatesAndShapes, PdfWords,
                         ::testing::Combine(::testing::Range(1, 11), ::testing::Range(0, 4)),
                         [](const auto& info) {
                           std::string name = kShapes[std::get<1>(info.param)].name;
                           name += "_t";
                           name += std::to_string(std::get<0>(info.param));
                           return name;
                         });

}  // namespace
}  // namespace resumaro
