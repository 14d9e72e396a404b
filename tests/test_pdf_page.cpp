// The PDF page against the PNG page of the same CV: every drawn line extracts whole, every font
// is an embedded subset, the page rasterised at 300 dpi matches the PNG, and names in other
// scripts come back as typed. Needs poppler's command-line tools.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app_driver.h"
#include "platform/file_system.h"
#include "platform/pdf/pdf_page.h"
#include "platform/sdl/sdl_graphics.h"
#include "recording_canvas.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

bool have_poppler() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1"
                     " && command -v pdftoppm >/dev/null 2>&1") == 0;
}

#define REQUIRE_POPPLER()                                                              \
  if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdffonts, pdftoppm) " \
                                       "is not installed"

std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string output_of(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs of white space (the thin and hair spaces of U+2000-U+200B included) as one space, none at
// the ends: extraction re-spaces text by its gaps.
std::string squeeze(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
    if (s.compare(i, 2, "\xE2\x80") == 0 && i + 2 < s.size() && uint8_t(s[i + 2]) <= 0x8B) {
      space = true;
      i += 2;
    }
    if (space) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

class PdfPageTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    GraphicsOptions options;
    options.asset_dir = default_asset_dir();
    options.only_page_assets = true;
    graphics_ = create_surface_graphics(options, int(kPageWidth), int(kPageHeight), error).release();
    ASSERT_NE(graphics_, nullptr) << error;
    photo_ = new Bitmap(sample_photo());
  }
  static void TearDownTestSuite() {
    delete graphics_;
    delete photo_;
    graphics_ = nullptr;
    photo_ = nullptr;
  }

  CvRecord sample_with_photo() {
    CvRecord cv = sample_cv();
    set_fitted_photo(cv, graphics_->image_from_bitmap(*photo_, "sample"));
    return cv;
  }

  // The page of `cv` in `tamplate` written as a PDF into the temporary folder.
  std::string write_pdf(const CvRecord& cv, int tamplate, const std::string& name) {
    PageRenderer renderer(cv, tamplate, page_images_from(*graphics_, tamplate));
    std::string error;
    std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, cv.P_Name, error);
    EXPECT_NE(page, nullptr) << error;
    if (!page) return {};
    renderer.draw(page->canvas());
    std::optional<std::string> bytes = page->finish(error);
    EXPECT_TRUE(bytes) << error;
    std::string path = tmp_.path() + name;
    std::ofstream(path, std::ios::binary) << bytes.value_or("");
    return path;
  }

  static SurfaceGraphics* graphics_;
  static Bitmap* photo_;
  testing::TempDir tmp_;
};
SurfaceGraphics* PdfPageTest::graphics_ = nullptr;
Bitmap* PdfPageTest::photo_ = nullptr;

TEST_F(PdfPageTest, EveryTemplateExtractsEveryLineEmbedsSubsetsAndMatchesThePng) {
  REQUIRE_POPPLER();
  CvRecord cv = sample_with_photo();
  for (int t = 1; t <= 10; ++t) {
    SCOPED_TRACE("template " + std::to_string(t));
    std::string pdf = write_pdf(cv, t, "t" + std::to_string(t) + ".pdf");
    ASSERT_FALSE(pdf.empty());

    // Lines as drawn: the same page recorded, wrapped with the page's own measure.
    PageRenderer renderer(cv, t, page_images_from(*graphics_, t));
    testing::RecordingCanvas rec;
    rec.measure = [](FontId f, std::string_view s) { return graphics_->text_width(f, s); };
    renderer.draw(rec);
    std::string text = squeeze(output_of("pdftotext -raw " + quote(pdf) + " -"));
    int lines = 0;
    for (const testing::TextCall& call : rec.texts)
      for (const std::string& line : call.lines) {
        std::string want = squeeze(line);
        if (want.empty()) continue;
        ++lines;
        EXPECT_NE(text.find(want), std::string::npos) << "missing line \"" << want << "\"";
      }
    EXPECT_GT(lines, 20);

    // Every font embedded, as a subset.
    std::string fonts = output_of("pdffonts " + quote(pdf));
    std::istringstream rows(fonts);
    std::string row;
    int font_rows = 0;
    std::getline(rows, row);
    std::getline(rows, row);
    while (std::getline(rows, row)) {
      if (row.empty()) continue;
      ++font_rows;
      // The subset tag is six capitals and a plus; "yes yes" are the emb and sub columns.
      EXPECT_EQ(row.find('+'), 6u) << row;
      EXPECT_NE(row.find(" yes yes "), std::string::npos) << row;
    }
    EXPECT_GT(font_rows, 0);

    // Rasterised at 300 dpi against the PNG's page: under 2 % of pixels off by more than 25 %.
    std::string ppm = tmp_.path() + "r" + std::to_string(t);
    ASSERT_EQ(std::system(("pdftoppm -r 300 -singlefile " + quote(pdf) + " " + quote(ppm)).c_str()),
              0);
    std::string raster = slurp(ppm + ".ppm");
    int w = 0, h = 0, maxval = 0, consumed = 0;
    ASSERT_EQ(std::sscanf(raster.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &consumed), 3);
    size_t at = size_t(consumed) + 1;
    ASSERT_EQ(raster.size(), at + size_t(w) * size_t(h) * 3);
    renderer.draw(*graphics_);
    RgbaView png = graphics_->pixels();
    // A4 at 300 dpi is a fraction of a pixel wider than the page: compare what both have.
    ASSERT_GE(w, png.width);
    ASSERT_GE(h, png.height);
    size_t off = 0;
    for (int y = 0; y < png.height; ++y) {
      const uint8_t* a = png.row(y);
      const uint8_t* b = reinterpret_cast<const uint8_t*>(raster.data()) + at + size_t(y) * w * 3;
      for (int x = 0; x < png.width; ++x)
        for (int c = 0; c < 3; ++c)
          if (std::abs(int(a[x * 4 + c]) - int(b[x * 3 + c])) > 63) {  // more than 25 % of 255
            ++off;
            break;
          }
    }
    double share = double(off) / (double(png.width) * png.height);
    EXPECT_LT(share, 0.02) << off << " pixels differ";
  }
}

TEST_F(PdfPageTest, NamesInOtherScriptsExtractAsTyped) {
  REQUIRE_POPPLER();
  struct Case {
    const char* name;
  } cases[] = {{"ليلى حداد"}, {"王小明"}, {"Zoë Łukasiewicz-Ørsted"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CvRecord cv = sample_cv();
    cv.P_Name = c.name;
    std::string pdf = write_pdf(cv, 1, "name.pdf");
    ASSERT_FALSE(pdf.empty());
    std::string text = output_of("pdftotext " + quote(pdf) + " -");
    EXPECT_NE(text.find(c.name), std::string::npos) << text.substr(0, 200);
    EXPECT_NE(output_of("pdfinfo " + quote(pdf)).find(c.name), std::string::npos);
  }
}

TEST_F(PdfPageTest, ADocumentIsTitledByTheCvAndMadeByTheApp) {
  REQUIRE_POPPLER();
  std::string pdf = write_pdf(sample_cv(), 3, "info.pdf");
  std::string info = output_of("pdfinfo " + quote(pdf));
  EXPECT_NE(info.find("Creator:         Resumaro\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Page size:       595.28 x 841.89 pts (A4)"), std::string::npos) << info;
}

TEST(PdfPath, KnowsAPdfByItsExtension) {
  struct Case {
    const char* path;
    bool pdf;
  } cases[] = {{"cv.pdf", true}, {"CV.PDF", true}, {"a/b.Pdf", true}, {"cv.png", false},
               {"pdf", false},   {".pdf", true},   {"cv.pdf.png", false}};
  for (const Case& c : cases) EXPECT_EQ(is_pdf_path(c.path), c.pdf) << c.path;
}

}  // namespace
}  // namespace resumaro

namespace resumaro {
namespace {

int run(const std::string& cmd) {
  int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(RenderToolPdf, TheOutputsExtensionChoosesThePdf) {
  testing::TempDir tmp;
  const std::string tool = quote(RESUMARO_RENDER_TOOL);
  std::string pdf = tmp.path() + "page.PDF";
  ASSERT_EQ(run(tool + " --sample --template 5 --out " + quote(pdf) + " 2>/dev/null"), 0);
  EXPECT_EQ(slurp(pdf).substr(0, 5), "%PDF-");
  // A reduced page is a PNG only; nothing is written.
  std::string small = tmp.path() + "small.pdf";
  EXPECT_EQ(run(tool + " --sample --width 100 --out " + quote(small) + " 2>/dev/null"), 2);
  EXPECT_FALSE(std::ifstream(small).good());
  // A folder that does not exist fails and leaves nothing.
  EXPECT_EQ(run(tool + " --sample --out " + quote(tmp.path() + "no/such/page.pdf") + " 2>/dev/null"),
            2);
}

}  // namespace
}  // namespace resumaro
