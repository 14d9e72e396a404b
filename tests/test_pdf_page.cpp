// The PDF page against the PNG page of the same CV: every drawn line extracts whole, every font
// is an embedded subset, the page rasterised at 300 dpi matches the PNG, and names in other
// scripts come back as typed. Needs poppler's command-line tools.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app_driver.h"
#include "platform/file_system.h"
#include "platform/pdf/pdf_art.h"
#include "platform/pdf/pdf_page.h"
#include "platform/pdf/pdf_pixels.h"
#include "platform/sdl/sdl_graphics.h"
#include "recording_canvas.h"
#include "tool_runner.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/sample_cv.h"
#include "render/text_fit.h"

namespace resumaro {
namespace {

bool have_poppler() {
  return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdffonts >/dev/null 2>&1"
                     " && command -v pdftoppm >/dev/null 2>&1") == 0;
}

#define REQUIRE_POPPLER()                                                              \
  if (!have_poppler()) GTEST_SKIP() << "poppler-utils (pdftotext, pdffonts, pdftoppm) " \
                                       "is not installed"

std::string quote(const std::string& s) { return testing::shell_quote(s); }
std::string output_of(const std::string& cmd) { return testing::command_output(cmd); }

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

// The pictures `pdfimages -list` finds in a PDF (their soft masks left out).
struct PdfImage {
  std::string enc;
  int width = 0, height = 0;
};
std::vector<PdfImage> images_of(const std::string& pdf) {
  std::istringstream rows(output_of("pdfimages -list " + quote(pdf)));
  std::string row;
  std::vector<PdfImage> out;
  for (int header = 0; std::getline(rows, row);) {
    if (++header <= 2) continue;
    int page = 0, num = 0, width = 0, height = 0, comp = 0, bpc = 0;
    char type[16] = {}, colour[16] = {}, enc[16] = {};
    if (std::sscanf(row.c_str(), "%d %d %15s %d %d %15s %d %d %15s", &page, &num, type, &width,
                    &height, colour, &comp, &bpc, enc) == 9 &&
        std::string(type) == "image")
      out.push_back({enc, width, height});
  }
  return out;
}

// Whether `s` holds a code point of a private-use area (U+E000-U+F8FF, planes 15 and 16): what
// an icon font's glyphs drawn as text would extract as.
bool has_private_use(std::string_view s) {
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    uint8_t a = uint8_t(s[i]), b = uint8_t(s[i + 1]);
    if (a == 0xEE || (a == 0xEF && b <= 0xA3) || (a == 0xF3 && b >= 0xB0) || a == 0xF4) return true;
  }
  return false;
}

// RGB pixels of a page: the PDF rasterised, or a copy of the PNG's page.
struct Pixels {
  int width = 0, height = 0, channels = 3;
  std::vector<uint8_t> bytes;
  const uint8_t* at(int x, int y) const {
    return &bytes[(size_t(y) * size_t(width) + size_t(x)) * size_t(channels)];
  }
};

// Two pixels more than 25 % of 255 apart in some channel.
bool differ(const uint8_t* a, const uint8_t* b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(int(a[c]) - int(b[c])) > 63) return true;
  return false;
}

// A strongly coloured pixel (an emoji's, not a text colour's grey or navy).
bool colourful(const uint8_t* p) {
  return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) >= 96;
}

// What changes on the PNG's page between `without` and `with` (an emoji, the icons): how many
// pixels (only strongly coloured ones when `coloured`), and the share of them that the PDF's
// raster shows as `with` does.
struct Change {
  long pixels = 0;
  double pdf_agrees = 0;
};
Change change_shown(const Pixels& pdf, const Pixels& with, const Pixels& without, bool coloured) {
  Change out;
  long agree = 0;
  for (int y = 0; y < with.height; ++y) {
    const uint8_t *w = with.at(0, y), *wo = without.at(0, y), *p = pdf.at(0, y);
    for (int x = 0; x < with.width; ++x, w += 3, wo += 3, p += 3)
      if (differ(w, wo) && (!coloured || colourful(w))) {
        ++out.pixels;
        if (!differ(p, w)) ++agree;
      }
  }
  out.pdf_agrees = out.pixels ? double(agree) / double(out.pixels) : 0;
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

  // The PNG's page of `cv` in `tamplate`, as RGB.
  static Pixels png_page(const CvRecord& cv, int tamplate) {
    PageRenderer renderer(cv, tamplate, page_images_from(*graphics_, tamplate));
    renderer.draw(*graphics_);
    RgbaView view = graphics_->pixels();
    Pixels out{view.width, view.height, 3, {}};
    out.bytes.resize(size_t(view.width) * size_t(view.height) * 3);
    uint8_t* to = out.bytes.data();
    for (int y = 0; y < view.height; ++y) {
      const uint8_t* from = view.row(y);
      for (int x = 0; x < view.width; ++x, from += 4, to += 3) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
      }
    }
    return out;
  }

  static SurfaceGraphics* graphics_;
  static Bitmap* photo_;
  testing::TempDir tmp_;
};
SurfaceGraphics* PdfPageTest::graphics_ = nullptr;
Bitmap* PdfPageTest::photo_ = nullptr;

TEST_F(PdfPageTest, EveryTemplateExtractsEveryLineEmbedsSubsetsAndMatchesThePng) {
  REQUIRE_POPPLER();
  // The sample with an emoji in its name (drawn from the colour emoji face) and all ten
  // hobbies chosen.
  const CvRecord plain = sample_with_photo();
  CvRecord cv = plain;
  cv.P_Name += " \xF0\x9F\x8E\xA8";  // U+1F3A8 artist palette
  CvRecord no_icons = cv;
  for (int CvRecord::*hob : {&CvRecord::hob1, &CvRecord::hob2, &CvRecord::hob3, &CvRecord::hob4,
                             &CvRecord::hob5, &CvRecord::hob6, &CvRecord::hob7, &CvRecord::hob8,
                             &CvRecord::hob9, &CvRecord::hob10}) {
    ASSERT_EQ(cv.*hob, 1);
    no_icons.*hob = 0;
  }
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
    EXPECT_NE(text.find(cv.P_Name), std::string::npos) << "the name with its emoji";
    // The hobby icons are drawn, not written: none of the icon fonts' code points extract.
    EXPECT_FALSE(has_private_use(text)) << text;

    // Art and icons are vectors: the only pictures are the photo and the emoji's colours.
    std::vector<PdfImage> images = images_of(pdf);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].enc, "jpeg") << "the photo";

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
    Pixels page;
    int maxval = 0, consumed = 0;
    ASSERT_EQ(std::sscanf(raster.c_str(), "P6 %d %d %d%n", &page.width, &page.height, &maxval,
                          &consumed),
              3);
    size_t at = size_t(consumed) + 1;
    ASSERT_EQ(raster.size(), at + size_t(page.width) * size_t(page.height) * 3);
    page.bytes.assign(raster.begin() + long(at), raster.end());
    const Pixels png = png_page(cv, t);
    // A4 at 300 dpi is a fraction of a pixel wider than the page: compare what both have.
    ASSERT_GE(page.width, png.width);
    ASSERT_GE(page.height, png.height);
    size_t off = 0;
    for (int y = 0; y < png.height; ++y) {
      const uint8_t *a = png.at(0, y), *b = page.at(0, y);
      for (int x = 0; x < png.width; ++x, a += 3, b += 3) off += differ(a, b);
    }
    double share = double(off) / (double(png.width) * png.height);
    EXPECT_LT(share, 0.02) << off << " pixels differ";

    // Where the emoji and the icons ink the PNG's page, the PDF's raster is inked alike.
    Change emoji = change_shown(page, png, png_page(plain, t), true);
    EXPECT_GT(emoji.pixels, 500);
    EXPECT_GT(emoji.pdf_agrees, 0.9) << "of " << emoji.pixels << " pixels the emoji changes";
    Change icons = change_shown(page, png, png_page(no_icons, t), false);
    EXPECT_GT(icons.pixels, 5000);
    EXPECT_GT(icons.pdf_agrees, 0.9) << "of " << icons.pixels << " pixels the icons ink";
  }
}

TEST_F(PdfPageTest, APhotoIsEmbeddedOnceAsJpegNoFinerThanThePage) {
  REQUIRE_POPPLER();
  // The sample's photo at 600 px and enlarged to 2480 px (the largest the app keeps): in
  // template 1 both fill a photo box of about 490 units, so both are embedded at about 490-600 px.
  Bitmap large;
  large.width = large.height = 2480;
  large.rgba.resize(size_t(large.width) * size_t(large.height) * 4);
  for (int y = 0; y < large.height; ++y)
    for (int x = 0; x < large.width; ++x)
      std::copy_n(photo_->at(x * photo_->width / large.width, y * photo_->height / large.height), 4,
                  large.at(x, y));
  for (const Bitmap* photo : {photo_, &large}) {
    SCOPED_TRACE(std::to_string(photo->width) + " px");
    CvRecord cv = sample_cv();
    set_fitted_photo(cv, graphics_->image_from_bitmap(*photo, "photo"));
    std::string pdf = write_pdf(cv, 1, "photo.pdf");
    std::vector<PdfImage> images = images_of(pdf);
    ASSERT_EQ(images.size(), 1u) << "only the photo is a picture";
    const auto& [enc, width, height] = images[0];
    EXPECT_EQ(enc, "jpeg");
    EXPECT_GE(width, 480);
    EXPECT_LE(width, 610);
    EXPECT_EQ(width, height);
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

TEST_F(PdfPageTest, RightToLeftLinesStandWhereThePngPutsThem) {
  REQUIRE_POPPLER();
  // Left-aligned in a room, wrapped, cut: the PDF places every line where the PNG does, the
  // Arabic against the room's right end.
  const float x = 200, room = 1400;
  struct Line {
    std::string text;
    float wrap = 0;
    bool right_to_left;
  };
  const std::string arabic = "شارع الحمرا، بناية الأرز، الطابق الثالث";
  const std::string cut = fit_with_ellipsis(*graphics_, FontId::font_60, arabic + "، بيروت", 1000);
  ASSERT_TRUE(cut.ends_with(kEllipsis));
  const Line lines[] = {{arabic, 0, true}, {"Hamra Street, Beirut", 0, false}, {cut, 0, true},
                        {arabic, 700, true}};
  auto draw = [&](Canvas& c) {
    c.clear(kWhite);
    for (size_t i = 0; i < std::size(lines); ++i) {
      TextStyle s;
      s.font = FontId::font_60;
      s.room = lines[i].wrap > 0 ? 0 : room;
      s.wrap_width = lines[i].wrap;
      s.line_pitch = 100;
      c.draw_text(x, 100 + float(i) * 300, lines[i].text, s);
    }
  };
  draw(*graphics_);
  RgbaView png = graphics_->pixels();
  std::string error;
  std::unique_ptr<PdfPage> page = create_pdf_page(*graphics_, "rtl", error);
  ASSERT_NE(page, nullptr) << error;
  draw(page->canvas());
  std::optional<std::string> bytes = page->finish(error);
  ASSERT_TRUE(bytes) << error;
  std::string pdf = tmp_.path() + "rtl.pdf", ppm = tmp_.path() + "rtl";
  std::ofstream(pdf, std::ios::binary) << *bytes;
  ASSERT_EQ(std::system(("pdftoppm -r 300 -singlefile " + quote(pdf) + " " + quote(ppm)).c_str()),
            0);
  std::string raster = slurp(ppm + ".ppm");
  int width = 0, height = 0, maxval = 0, consumed = 0;
  ASSERT_EQ(std::sscanf(raster.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed), 3);
  const uint8_t* rgb = reinterpret_cast<const uint8_t*>(raster.data()) + consumed + 1;
  // First and last inked column of the rows [top, top + 200).
  auto span = [&](auto dark_at, int top) {
    int lo = int(kPageWidth), hi = -1;
    for (int y = top; y < top + 200; ++y)
      for (int x = 0; x < int(kPageWidth); ++x)
        if (dark_at(x, y)) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return std::pair{lo, hi};
  };
  auto png_dark = [&](int px, int py) { return png.row(py)[size_t(px) * 4] < 128; };
  auto pdf_dark = [&](int px, int py) { return rgb[(size_t(py) * size_t(width) + size_t(px)) * 3] < 128; };
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(lines[i].text);
    int top = 80 + int(i) * 300;
    auto [plo, phi] = span(png_dark, top);
    auto [dlo, dhi] = span(pdf_dark, top);
    EXPECT_NEAR(dlo, plo, 3);
    EXPECT_NEAR(dhi, phi, 3);
    float end = x + (lines[i].wrap > 0 ? lines[i].wrap : room);
    if (lines[i].right_to_left) {
      EXPECT_GE(phi, end - 20) << "against the right end";
      EXPECT_LE(phi, end + 3);
    } else {
      EXPECT_LE(plo, x + 20);
    }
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

TEST(PdfPixels, AReducedPictureAveragesByOpacityAndInkIsBoxed) {
  // 4 x 2: an opaque red and a transparent black pixel, then a half-transparent white and an
  // opaque blue one; reduced to 2 x 1 and to 1 x 1.
  Bitmap b;
  b.width = 4;
  b.height = 2;
  b.rgba = {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            255, 255, 255, 128, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0, 0, 0};
  struct Case {
    PixelPart part;
    int kw, kh;
    std::vector<uint8_t> want;
  } cases[] = {
      {{0, 0, 2, 2}, 1, 1, {153, 51, 153, 160}},  // the transparent black does not darken it
      {{0, 0, 2, 2}, 2, 1, {255, 85, 85, 192, 0, 0, 255, 128}},
      {{0, 0, 2, 1}, 1, 1, {255, 0, 0, 128}},
  };
  for (const Case& c : cases) {
    Bitmap r = reduce_pixels(b, c.part, c.kw, c.kh);
    EXPECT_EQ(r.rgba, c.want) << c.kw << " x " << c.kh << " from " << c.part.w << " x " << c.part.h;
  }
  std::optional<PixelPart> ink = ink_box(b);
  ASSERT_TRUE(ink);
  EXPECT_EQ(std::make_tuple(ink->x0, ink->y0, ink->w, ink->h), std::make_tuple(0, 0, 2, 2));
  Bitmap clear;
  clear.width = clear.height = 3;
  clear.rgba.assign(36, 0);
  EXPECT_FALSE(ink_box(clear));
}

TEST(PdfArt, ATintMultipliesEveryColourOfTheSvg) {
  struct Case {
    const char* svg;
    Color tint;
    const char* want;
  } cases[] = {
      {R"(<rect fill="#FFFFFF" stroke="#808080"/>)", Color{0x20, 0x40, 0xFF},
       R"(<rect fill="#2040FF" stroke="#102080"/>)"},
      {R"(<stop stop-color="#fff"/><use href="#g"/>)", Color{0x10, 0x20, 0x30},
       R"(<stop stop-color="#102030"/><use href="#g"/>)"},  // "#g" is a reference, not a colour
      {R"(<rect fill="#ABCDEF"/>)", kWhite, R"(<rect fill="#ABCDEF"/>)"},
  };
  for (const Case& c : cases) EXPECT_EQ(tinted_svg(c.svg, c.tint), c.want) << c.svg;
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
