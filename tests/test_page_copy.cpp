// The slot photo's page copy: made at the size the pages need, recording the photo it stands for,
// used only while it matches that photo, drawn as the photo (its crop state in the photo's own
// pixels), and carried along with the photo by imports and the slot's copy and delete.
#include <gtest/gtest.h>
#include <utime.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "render/document_details.h"
#include "app_driver.h"
#include "document/page_copy.h"
#include "document/slot_files.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/png_writer.h"
#include "render/page_images.h"
#include "render/page_photo.h"
#include "render/page_renderer.h"
#include "render/photo_placement.h"
#include "render/pic_layer.h"
#include "render/sample_cv.h"
#include "screens/photo/crop_state.h"
#include "screens/photo/photo_import.h"
#include "screens/photo/slot_photo_open.h"
#include "screens/preview/pdf_drawing.h"

namespace resumaro {
namespace {

namespace fs = std::filesystem;
using testing::read_bytes;
using testing::shared_host;
using testing::write_bytes;

TEST(PageCopy, SizeKeepsTheShorterSideAtSixteenHundred) {
  struct Case {
    int w, h;
    bool wanted;
    int copy_w, copy_h;
  };
  const Case cases[] = {
      {4000, 3000, true, 2134, 1600},   // a phone's 12 megapixels
      {3000, 4000, true, 1600, 2134},   // the same upright
      {1601, 1601, true, 1600, 1600},   // just larger
      {1600, 1200, false, 1600, 1200},  // no larger than the copy: none made
      {900, 5000, false, 900, 5000},    // a narrow strip
      {10000, 1700, true, 9412, 1600},  // a panorama
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    EXPECT_EQ(wants_page_copy(c.w, c.h), c.wanted);
    PixelSize size = page_copy_size(c.w, c.h);
    EXPECT_EQ(size.width, c.copy_w);
    EXPECT_EQ(size.height, c.copy_h);
  }
}

TEST(PageCopy, RecordsThePhotoAndIsDrawnAtItsSize) {
  const Bitmap copy = testing::photo_like(1600, 2134);
  const std::string jpeg = encode_page_copy(copy, 3000, 4000, 28'500'000);
  ASSERT_FALSE(jpeg.empty());
  std::optional<PageCopyRecord> record = read_page_copy_record(jpeg);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->photo_width, 3000);
  EXPECT_EQ(record->photo_height, 4000);
  EXPECT_EQ(record->photo_file_bytes, 28'500'000u);
  std::optional<ImageLevels> levels = page_copy_levels(jpeg, 4096);
  ASSERT_TRUE(levels);
  EXPECT_EQ(levels->width, 3000);
  EXPECT_EQ(levels->height, 4000);
  ASSERT_FALSE(levels->levels.empty());
  EXPECT_EQ(levels->levels[0].width, 1600);
  EXPECT_EQ(levels->levels[0].height, 2134);

  // A picture with transparency has no copy: its page is drawn from the photo itself.
  Bitmap clear = copy;
  clear.rgba[3] = 0;
  EXPECT_TRUE(encode_page_copy(clear, 3000, 4000, 1).empty());
  // A JPEG that is not a copy of ours records nothing.
  EXPECT_FALSE(read_page_copy_record(testing::jpeg_of(copy)));
}

// A folder holding a large photo file and its fresh page copy.
struct PhotoWithCopy {
  testing::TempDir dir;
  std::string photo = dir.path() + "CV1Profilpicture.png";
  std::string copy = page_copy_path(photo);
  PhotoWithCopy() {
    write_bytes(photo, encode_png(testing::photo_like(1800, 1700)));
    SlotPhoto made = read_slot_photo(photo, 4096, true);
    write_bytes(copy, made.new_page_copy);
  }
};

TEST(PageCopy, OnlyACopyThatMatchesItsPhotoIsUsed) {
  struct Case {
    const char* what;
    void (*spoil)(PhotoWithCopy& f);
    bool used;
  };
  const Case cases[] = {
      {"fresh", [](PhotoWithCopy&) {}, true},
      {"no copy", [](PhotoWithCopy& f) { fs::remove(f.copy); }, false},
      {"photo replaced by another",
       [](PhotoWithCopy& f) { write_bytes(f.photo, encode_png(testing::photo_like(1900, 1700))); },
       false},
      {"copy older than the photo",
       [](PhotoWithCopy& f) {
         struct utimbuf old_time {
           1000, 1000
         };
         utime(f.copy.c_str(), &old_time);
       },
       false},
      {"copy cut short",
       [](PhotoWithCopy& f) {
         std::string bytes = read_bytes(f.copy);
         write_bytes(f.copy, bytes.substr(0, bytes.size() / 2));
       },
       false},
      {"a JPEG of someone else's",
       [](PhotoWithCopy& f) {
         write_bytes(f.copy, testing::jpeg_of(testing::photo_like(1600, 1512)));
       },
       false},
      {"record of another size",
       [](PhotoWithCopy& f) {
         write_bytes(f.copy, encode_page_copy(testing::photo_like(1600, 1512), 1900, 1700,
                                              fs::file_size(f.photo)));
       },
       false},
      {"no photo", [](PhotoWithCopy& f) { fs::remove(f.photo); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoWithCopy f;
    ASSERT_TRUE(fs::exists(f.copy));
    c.spoil(f);
    std::optional<ImageLevels> read = read_page_copy(f.photo, 4096);
    EXPECT_EQ(read.has_value(), c.used);
    // Whatever the copy, the slot's photo is what the photo file holds, at the copy's detail.
    ImageLevels held = slot_photo_levels(f.photo, 4096);
    if (!fs::exists(f.photo)) {
      EXPECT_TRUE(held.levels.empty());
      continue;
    }
    DecodedImage photo = decode_image_file(f.photo);
    ASSERT_FALSE(held.levels.empty());
    EXPECT_EQ(held.width, photo.bitmap.width);
    EXPECT_EQ(held.height, photo.bitmap.height);
    EXPECT_EQ(held.levels[0].height, 1600);
  }
}

TEST(PageCopy, AMadeCopyShowsWhatTheNextOpeningShows) {
  testing::TempDir dir;
  const std::string photo = dir.path() + "CV2Profilpicture.png";
  write_bytes(photo, encode_png(testing::photo_like(2000, 1700)));
  SlotPhoto first = read_slot_photo(photo, 4096, true);
  ASSERT_FALSE(first.new_page_copy.empty());
  EXPECT_EQ(page_copy_path(photo), dir.path() + "CV2Pagepicture.jpg");
  write_bytes(page_copy_path(photo), first.new_page_copy);
  SlotPhoto again = read_slot_photo(photo, 4096, true);
  EXPECT_TRUE(again.new_page_copy.empty());  // read, not made again
  ASSERT_FALSE(again.levels.levels.empty());
  EXPECT_EQ(again.levels.width, 2000);
  EXPECT_EQ(again.levels.height, 1700);
  EXPECT_TRUE(again.levels.levels[0].rgba == first.levels.levels[0].rgba);

  // A photo no larger than the copy would be, and a reader that writes nothing, make none.
  const std::string small = dir.path() + "CV3Profilpicture.png";
  write_bytes(small, encode_png(testing::photo_like(1600, 1200)));
  EXPECT_TRUE(read_slot_photo(small, 4096, true).new_page_copy.empty());
  EXPECT_TRUE(read_slot_photo(photo + ".x", 4096, true).levels.levels.empty());
  fs::remove(page_copy_path(photo));
  EXPECT_TRUE(read_slot_photo(photo, 4096, false).new_page_copy.empty());
}

// The photo box's part on the page, with only the photo layer drawn.
Bitmap photo_box_pixels(Graphics& g, const ImagePtr& page, CvRecord& cv, ImagePtr photo,
                        int tamplate) {
  cv.sprite = std::move(photo);
  g.set_target(page);
  g.clear(kWhite);
  Pic(cv, tamplate).draw(g);
  RectF box = photo_box(tamplate);
  int x0 = std::max(0, int(box.x)), y0 = std::max(0, int(box.y));
  int x1 = std::min(int(kPageWidth), int(box.x + box.w));
  int y1 = std::min(int(kPageHeight), int(box.y + box.h));
  Bitmap px = g.read_pixels(RectI{x0, y0, x1 - x0, y1 - y0});
  g.set_target(nullptr);
  return px;
}

// Smooth shading crossed by a grid of dark lines: a part drawn a few pixels off shows.
Bitmap gridded_photo(int w, int h) {
  Bitmap b = testing::photo_like(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (x % 96 < 8 || y % 96 < 8) std::fill_n(b.at(x, y), 3, uint8_t(20));
  return b;
}

// The page's photo drawn from the copy is the photo's: the same part in the same place, turned
// and mirrored alike, only with less detail where the frame is larger than the copy.
TEST(PageCopy, ThePageShowsTheSamePartOfThePhoto) {
  Graphics& g = shared_host().graphics();
  testing::TempDir dir;
  const std::string path = dir.path() + "CV1Profilpicture.png";
  write_bytes(path, encode_png(gridded_photo(2400, 3200)));
  SlotPhoto made = read_slot_photo(path, g.max_image_side(), true);
  ASSERT_FALSE(made.new_page_copy.empty());
  ImagePtr copy = g.image_from_levels(std::move(made.levels), "copy");
  DecodedImage decoded = decode_image_file(path);
  ImagePtr whole = g.image_from_levels(make_levels(decoded.bitmap, g.max_image_side()), "whole");
  ASSERT_TRUE(copy && whole);
  ASSERT_EQ(copy->width(), 2400);
  ASSERT_EQ(copy->height(), 3200);

  struct Crop {
    const char* what;
    int zoom_steps, turns;
    bool mirror;
  };
  const Crop crops[] = {{"fit", 0, 0, false}, {"zoomed, turned, mirrored", 15, 1, true}};
  ImagePtr page = g.create_target(int(kPageWidth), int(kPageHeight));
  for (int tamplate : {1, 8, 10}) {
    for (const Crop& c : crops) {
      SCOPED_TRACE(std::string(c.what) + ", template " + std::to_string(tamplate));
      CvRecord cv;
      initial_fit(cv, 2400, 3200);
      for (int i = 0; i < c.zoom_steps; ++i) zoom_in(cv);
      for (int i = 0; i < c.turns; ++i) turn_clockwise(cv);
      if (c.mirror) mirror_left_right(cv);
      Bitmap expected = photo_box_pixels(g, page, cv, whole, tamplate);
      Bitmap got = photo_box_pixels(g, page, cv, copy, tamplate);
      ASSERT_EQ(got.rgba.size(), expected.rgba.size());
      double sum = 0;
      for (size_t i = 0; i < got.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(got.rgba[i]) - int(expected.rgba[i]));
      // Drawn from the copy the grid's edges soften (about 2 levels on average); a part drawn
      // 8 photo pixels off differs by about 14.
      EXPECT_LE(sum / (got.rgba.size() * 0.75), 4.0);
    }
  }
}

TEST(PageCopy, AnImportStoresTheCopyBesideThePhoto) {
  testing::TempDir dir;
  const std::string photo = dir.path() + "CV1Profilpicture.png";
  const std::string copy = page_copy_path(photo);
  const std::string big = dir.path() + "big.jpg", small = dir.path() + "small.jpg";
  // Taken sideways: seen as 1700 x 2000.
  write_bytes(big, testing::with_orientation(testing::jpeg_of(testing::photo_like(2000, 1700)), 6));
  write_bytes(small, testing::jpeg_of(testing::photo_like(800, 600)));

  ImportResult r = run_import(big, photo, 4096);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.levels.width, 1700);
  EXPECT_EQ(r.levels.height, 2000);
  ASSERT_TRUE(commit_import_file(r));
  EXPECT_FALSE(fs::exists(r.staged_copy_path));
  std::optional<ImageLevels> stored = read_page_copy(photo, 4096);
  ASSERT_TRUE(stored);
  // What the import showed is what opening the slot shows.
  ASSERT_FALSE(r.levels.levels.empty());
  EXPECT_TRUE(stored->levels[0].rgba == r.levels.levels[0].rgba);

  // A photo too small for a copy takes the old photo's copy away with it; a discarded import
  // leaves nothing behind.
  ImportResult dropped = run_import(big, photo, 4096);
  discard_import_file(dropped);
  EXPECT_FALSE(fs::exists(dropped.staged_path));
  EXPECT_FALSE(fs::exists(dropped.staged_copy_path));
  // A photo with transparency keeps its pixels: no JPEG copy is made of it.
  const std::string clear = dir.path() + "clear.png";
  Bitmap see_through = testing::photo_like(1800, 1700);
  see_through.rgba[3] = 0;
  write_bytes(clear, encode_png(see_through));
  ImportResult transparent = run_import(clear, photo, 4096);
  EXPECT_TRUE(transparent.ok());
  EXPECT_FALSE(transparent.copy_written);
  discard_import_file(transparent);
  ImportResult next = run_import(small, photo, 4096);
  ASSERT_TRUE(commit_import_file(next));
  EXPECT_FALSE(fs::exists(copy));
  EXPECT_EQ(slot_photo_levels(photo, 4096).width, 800);
}

TEST(PageCopy, GoesWhereverItsSlotsFilesGo) {
  testing::TempDir dir;
  DiskFileSystem disk;
  SlotStore store(dir.path(), disk);
  for (int slot : {1, 2}) {
    AppState state;
    state.CVchoise = slot;
    CvRecord cv;
    cv.P_Name = "slot " + std::to_string(slot);
    ASSERT_TRUE(store.Save(cv, state));
    write_bytes(store.photo_path(slot), "photo " + std::to_string(slot));
    write_bytes(store.page_copy_path(slot), "copy " + std::to_string(slot));
  }
  EXPECT_EQ(store.page_copy_path(1), page_copy_path(store.photo_path(1)));

  ASSERT_TRUE(store.copy_slot_files(1, 2));
  EXPECT_EQ(read_bytes(store.page_copy_path(2)), "copy 1");
  // Copied after its photo: a copy is never older than the photo it stands for.
  EXPECT_GE(fs::last_write_time(store.page_copy_path(2)), fs::last_write_time(store.photo_path(2)));

  fs::remove(store.page_copy_path(1));
  ASSERT_TRUE(store.copy_slot_files(1, 2));
  EXPECT_FALSE(fs::exists(store.page_copy_path(2)));  // the target's copy of its old photo goes

  write_bytes(store.page_copy_path(2), "copy 2");
  ASSERT_TRUE(store.remove_slot_files(2));
  EXPECT_FALSE(fs::exists(store.page_copy_path(2)));

  // A photo the user deleted goes with the save that records no photo, and its copy with it.
  {
    AppState state;
    state.CVchoise = 1;
    CvRecord cv;
    cv.photo_removal_pending = true;
    ASSERT_TRUE(store.Save(cv, state));
    EXPECT_FALSE(fs::exists(store.photo_path(1)));
    EXPECT_FALSE(fs::exists(store.page_copy_path(1)));
  }

  // A CV imported over slot 1 brings a photo of its own: the old photo's copy goes.
  write_bytes(store.page_copy_path(1), "copy 1");
  CvRecord imported;
  ASSERT_TRUE(store.write_slot_cv(1, imported, "new photo"));
  EXPECT_FALSE(fs::exists(store.page_copy_path(1)));
}

TEST(PageCopy, OpeningASlotWithoutOneWritesIt) {
  testing::TempDir dir;
  DiskFileSystem disk;
  const std::string photo = dir.path() + "CV1Profilpicture.png";
  write_bytes(photo, encode_png(testing::photo_like(1700, 1800)));
  SlotPhotoOpen opener;
  CvRecord cv;
  opener.start(cv, photo, shared_host().graphics().max_image_side());
  opener.wait();
  for (int frame = 0; frame < 20 && opener.busy(); ++frame)
    opener.deliver(cv, shared_host().graphics(), &disk);
  ASSERT_TRUE(cv.sprite);
  EXPECT_EQ(cv.sprite->width(), 1700);
  EXPECT_EQ(cv.sprite->height(), 1800);
  std::optional<ImageLevels> stored = read_page_copy(photo, 4096);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->levels[0].width, 1600);
}

// The PDF takes the photo's pixels from its page copy when that has been decoded by the time the
// photo is drawn, and reads them back from the graphics otherwise: the same pixels either way.
TEST(PageCopy, ThePdfsPhotoIsTheSameFromTheCopyAsReadBack) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  Graphics& g = shared_host().graphics();
  PageSource* source = g.page_source();
  ASSERT_TRUE(source);
  testing::TempDir dir;
  const std::string photo = dir.path() + "CV1Profilpicture.png";
  write_bytes(photo, encode_png(gridded_photo(1800, 2200)));
  SlotPhoto held = read_slot_photo(photo, g.max_image_side(), true);
  write_bytes(page_copy_path(photo), held.new_page_copy);
  CvRecord cv = sample_cv();
  set_fitted_photo(cv, g.image_from_levels(std::move(held.levels), photo));
  PageRenderer renderer(cv, 7, page_images_from(g, 7));

  // The page's raster at 100 dpi, and whether its photo came from the copy.
  auto raster = [&](const std::string& photo_file, bool& from_copy) -> std::string {
    PdfDrawing drawing;
    std::string error;
    if (!drawing.start(*source, renderer, cv.sprite, document_details(cv), error, nullptr, photo_file)) return {};
    // As frames come: the copy's worker has long finished when the photo's turn comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    PdfDrawing::Status status;
    while ((status = drawing.step()) == PdfDrawing::Status::Drawing) std::this_thread::yield();
    from_copy = drawing.photo_from_copy();
    std::unique_ptr<PdfPage> page = drawing.take_page();
    std::optional<std::string> pdf = page ? page->finish(error) : std::nullopt;
    if (status != PdfDrawing::Status::Done || !pdf) return {};
    const std::string base = dir.path() + (photo_file.empty() ? "read-back" : "copy");
    write_bytes(base + ".pdf", *pdf);
    const std::string command =
        "pdftoppm -r 100 -singlefile '" + base + ".pdf' '" + base + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return read_bytes(base + ".ppm");
  };
  bool from_copy = false, read_back_from_copy = true;
  const std::string with_copy = raster(photo, from_copy);
  const std::string read_back = raster("", read_back_from_copy);
  EXPECT_TRUE(from_copy);
  EXPECT_FALSE(read_back_from_copy);
  ASSERT_FALSE(with_copy.empty());
  EXPECT_TRUE(with_copy == read_back);
}

}  // namespace
}  // namespace resumaro
