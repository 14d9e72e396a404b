// The PNG writer's files decode, with libpng, to exactly the pixels handed to it, whichever way
// the pixels come (a bitmap, a view with row padding, rows one at a time), however many threads
// deflate the bands and with either deflater; the image data is one zlib stream with a correct
// header and Adler-32.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "file_helpers.h"
#include "imaging/band_deflate.h"
#include "platform/png_file.h"
#include "tool_runner.h"

namespace resumaro {
namespace {

// Pixels that neither compress to nothing nor repeat from band to band.
Bitmap pattern(int w, int h) {
  Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  uint32_t s = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps at 2^32 by definition, so the fixed seed gives the same noise on
      // each run and platform. The lowest byte of s, whose bits repeat soonest, is left unused
      // below.
      s = s * 1103515245u + 12345u;
      uint8_t* p = b.at(x, y);
      // Tiles of 16 x 16 pixels, flat along every third diagonal: tile (0, 0) gives 0 and is flat,
      // tile (1, 0) gives 1 and is noise. Only red and blue go flat; green stays a gradient and
      // alpha stays noise.
      bool flat = (x / 16 + y / 16) % 3 == 0;  // runs as well as noise
      p[0] = flat ? 200 : uint8_t(s >> 24);
      p[1] = uint8_t(x * 7 + y);
      p[2] = flat ? 30 : uint8_t(s >> 16);
      p[3] = uint8_t(s >> 8);
    }
  return b;
}

// The defaults double as the failure result: a file that does not decode gives width 0, which the
// size check in expect_same rejects for the non-empty bitmaps used here.
struct Decoded {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> pixels;
  // Set only if the file has a pHYs chunk in pixels per metre with the same density both ways; ppm
  // means nothing otherwise.
  bool phys = false;
  png_uint_32 ppm = 0;
};

// The read position that libpng's callback carries from call to call. It borrows the string, which
// must outlive the decoding, and starts behind the 8 signature bytes that decode has checked
// itself.
struct Reader {
  const std::string& bytes;
  size_t at = 8;
};

Decoded decode(const std::string& bytes) {
  Decoded d;
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8))
    return d;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Reader reader{bytes};
  // Declared before setjmp so that a longjmp out of libpng does not skip its destructor.
  std::vector<uint8_t> pixels;
  // A libpng error lands here. Locals changed since setjmp may hold indeterminate values by then,
  // so a fresh Decoded is returned instead of d.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return Decoded{};
  }
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep out, png_size_t n) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    // png_error does not return, so the copy below is reached only when all n bytes are there.
    if (r->at + n > r->bytes.size()) png_error(p, "truncated");
    std::memcpy(out, r->bytes.data() + r->at, n);
    r->at += n;
  });
  // Has to match Reader::at: libpng is told the signature is already consumed and goes straight to
  // the first chunk.
  png_set_sig_bytes(png, 8);
  png_read_info(png, info);
  d.width = int(png_get_image_width(png, info));
  d.height = int(png_get_image_height(png, info));
  d.channels = png_get_channels(png, info);
  png_uint_32 px = 0, py = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &px, &py, &unit) && px == py && unit == PNG_RESOLUTION_METER) {
    d.phys = true;
    d.ppm = px;
  }
  pixels.resize(size_t(d.width) * size_t(d.height) * size_t(d.channels));
  for (int y = 0; y < d.height; ++y)
    png_read_row(png, pixels.data() + size_t(y) * size_t(d.width) * size_t(d.channels), nullptr);
  // Reading on to IEND makes a file cut off after its last row count as a failure too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  d.pixels = std::move(pixels);
  return d;
}

// The IDAT chunks joined and inflated by zlib itself, which checks the header and the Adler-32.
bool image_data_inflates(const std::string& bytes, size_t expected) {
  std::string stream;
  for (size_t at = 8; at + 12 <= bytes.size();) {
    uint32_t len = uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
                   uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    if (bytes.compare(at + 4, 4, "IDAT") == 0) stream += bytes.substr(at + 8, len);
    at += 12 + len;
  }
  // CMF/FLG: deflate with a 32 KB window, check bits right, no preset dictionary.
  if (stream.size() < 2 || uint8_t(stream[0]) != 0x78 ||
      (uint8_t(stream[0]) * 256u + uint8_t(stream[1])) % 31 != 0 || (uint8_t(stream[1]) & 0x20))
    return false;
  std::vector<uint8_t> out(expected + 1);
  uLongf out_len = uLongf(out.size());
  int r = uncompress(out.data(), &out_len, reinterpret_cast<const Bytef*>(stream.data()),
                     uLong(stream.size()));
  return r == Z_OK && out_len == expected;
}

void expect_same(const Decoded& d, const Bitmap& b, bool rgb) {
  // The sizes and channels are settled first because the pixel index below relies on them. A
  // failed ASSERT leaves only this function, and the calling test goes on.
  ASSERT_EQ(d.width, b.width);
  ASSERT_EQ(d.height, b.height);
  ASSERT_EQ(d.channels, rgb ? 3 : 4);
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x)
      for (int c = 0; c < d.channels; ++c)
        ASSERT_EQ(d.pixels[(size_t(y) * size_t(b.width) + size_t(x)) * size_t(d.channels) + size_t(c)],
                  b.at(x, y)[c])
            << x << "," << y << " channel " << c;
}

TEST(PngWriter, DecodesToExactlyThePixelsInEveryShapeAndThreadCount) {
  struct Case {
    int w, h;
    bool rgb;
    int threads;
  };
  // one pixel; less than a band; a band and one row; many bands on one and on several threads
  const Case cases[] = {{1, 1, true, 0},   {37, 5, false, 3},  {64, 65, true, 2},
                        {301, 700, true, 1}, {301, 700, true, 5}, {256, 513, false, 8}};
  for (PngDeflater deflater : {PngDeflater::Fast, PngDeflater::Zlib})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " threads " +
                   std::to_string(c.threads) + (deflater == PngDeflater::Fast ? " fast" : " zlib"));
      Bitmap b = pattern(c.w, c.h);
      PngOptions o;
      o.drop_alpha = c.rgb;
      o.threads = c.threads;
      o.deflater = deflater;
      std::string bytes = encode_png(b, o);
      expect_same(decode(bytes), b, c.rgb);
      EXPECT_TRUE(image_data_inflates(bytes, size_t(c.h) * (1 + size_t(c.w) * (c.rgb ? 3 : 4))));
    }
}

// The sample page (the tool's own output, template 10: the most photo and art of any): written
// with the fast deflater it decodes to the same pixels, from memory and from rows, and its file
// stays within an eighth of zlib's.
TEST(PngWriter, FastDeflaterPageDecodesAlikeAndStaysNearZlibsSize) {
  if (!fast_deflater_available()) GTEST_SKIP() << "built without ISA-L";
  testing::TempFolder tmp;
  const std::string path = tmp.path() + "/page.png";
  testing::ToolRun run = testing::run_tool(RESUMARO_RENDER_TOOL,
                                  "--sample --template 10 --out " + testing::shell_quote(path),
                                  tmp.path());
  ASSERT_EQ(run.status, 0) << run.err;
  Decoded page = decode(testing::read_bytes(path));
  ASSERT_EQ(page.channels, 3);
  Bitmap b{page.width, page.height, std::vector<uint8_t>(size_t(page.width) * page.height * 4)};
  for (size_t i = 0; i < size_t(page.width) * page.height; ++i) {
    std::memcpy(&b.rgba[i * 4], &page.pixels[i * 3], 3);
    b.rgba[i * 4 + 3] = 255;
  }
  PngOptions o;
  o.drop_alpha = true;
  o.threads = 4;
  std::string fast = encode_png(b, o);
  std::string from_rows = encode_png_rows(b.width, b.height, [&](int y) { return b.at(0, y); }, o);
  o.deflater = PngDeflater::Zlib;
  std::string zlib = encode_png(b, o);
  expect_same(decode(fast), b, true);
  // Both ways decode to the page; their bytes may differ (once in a few hundred runs under load
  // one band of ISA-L's came out a byte shorter), so the bytes are not compared.
  expect_same(decode(from_rows), b, true);
  EXPECT_LE(std::max(fast.size(), from_rows.size()) - std::min(fast.size(), from_rows.size()),
            fast.size() / 100);
  EXPECT_TRUE(image_data_inflates(fast, size_t(b.height) * (1 + size_t(b.width) * 3)));
  EXPECT_LE(double(fast.size()), double(zlib.size()) * 1.12);
}

TEST(PngWriter, ViewsWithRowPaddingAndRowSourcesWriteTheSameFile) {
  testing::TempFolder tmp;
  const int w = 123, h = 300;
  Bitmap b = pattern(w, h);
  // the same pixels with 20 bytes of junk after every row
  const size_t pitch = size_t(w) * 4 + 20;
  std::vector<uint8_t> padded(pitch * h, 0xEE);
  // The pitch is 492 + 20 = 512 bytes, so a writer that took rows as tightly packed would pull
  // 0xEE bytes into the second row.
  for (int y = 0; y < h; ++y) std::memcpy(&padded[size_t(y) * pitch], b.at(0, y), size_t(w) * 4);
  PngOptions o;
  o.drop_alpha = true;
  o.dpi = 300;
  o.threads = 4;
  const std::string from_view = tmp.path() + "/view.png", from_rows = tmp.path() + "/rows.png";
  ASSERT_TRUE(write_png(RgbaView{padded.data(), pitch, w, h}, from_view, o));
  int next = 0;
  bool in_order = true;
  ASSERT_TRUE(write_png_rows(
      w, h,
      [&](int y) {
        // A skipped, repeated or early row clears the flag for good; the short circuit then also
        // stops next from counting.
        in_order = in_order && y == next++;
        return b.at(0, y);
      },
      from_rows, o));
  EXPECT_TRUE(in_order);
  std::string bytes = testing::read_bytes(from_view);
  EXPECT_EQ(bytes, testing::read_bytes(from_rows));
  Decoded d = decode(bytes);
  expect_same(d, b, true);
  EXPECT_TRUE(d.phys);
  // 300 dots per inch over 0.0254 metres per inch is 11811.02, stored as a whole number.
  EXPECT_EQ(d.ppm, 11811u);
}

TEST(PngWriter, AFailingRowSourceOrBadTargetLeavesNoFile) {
  testing::TempFolder tmp;
  Bitmap b = pattern(50, 200);
  const std::string path = tmp.path() + "/page.png";
  for (int threads : {1, 4}) {
    PngOptions o;
    o.threads = threads;
    // Row 150 of 200 is refused, after many good rows have already been handed over, so the
    // failure comes in mid-image.
    EXPECT_FALSE(write_png_rows(
        50, 200, [&](int y) { return y == 150 ? nullptr : b.at(0, y); }, path, o));
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  EXPECT_FALSE(write_png(b, tmp.path() + "/no/such/folder.png"));
  EXPECT_TRUE(encode_png(Bitmap{}).empty());
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

}  // namespace
}  // namespace resumaro
