// The export on the real app: the frame steps of both chains, the guards between them, the
// counter and the name prompt, the written page against the render tool's, hostile names, and
// failures that say so and leave nothing behind.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "cv_shapes.h"
#include "document/template_map.h"
#include "export_helpers.h"
#include "file_helpers.h"
#include "image_fixtures.h"
#include "imaging/png_writer.h"
#include "document/page_copy.h"
#include "render/page_photo.h"
#include "render/photo_placement.h"
#include "screens/home/home_state.h"
#include "screens/photo/crop_state.h"
#include "screens/preview/export_name.h"
#include "screens/preview/preview_page.h"
#include "storage/ini.h"
#include "tool_runner.h"

namespace resumaro::testing {
namespace {

namespace fs = std::filesystem;

struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool phys_300dpi = false;
  bool rgb = false;
};

Rgb read_png_file(const std::string& path) {
  Rgb out;
  std::string bytes = read_bytes(path);
  // The header says RGB (colour type 2); a pHYs chunk says 11811 pixels per metre.
  if (bytes.size() > 26) out.rgb = bytes[25] == 2;
  size_t phys = bytes.find("pHYs");
  if (phys != std::string::npos && phys + 13 <= bytes.size()) {
    auto be = [&](size_t at) {
      return uint32_t(uint8_t(bytes[at])) << 24 | uint32_t(uint8_t(bytes[at + 1])) << 16 |
             uint32_t(uint8_t(bytes[at + 2])) << 8 | uint32_t(uint8_t(bytes[at + 3]));
    };
    out.phys_300dpi = be(phys + 4) == 11811 && be(phys + 8) == 11811 && bytes[phys + 12] == 1;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGB;
  out.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return Rgb{};
  out.width = int(image.width);
  out.height = int(image.height);
  return out;
}

std::vector<std::string> files_in(const std::string& folder) {
  std::vector<std::string> names;
  if (!fs::is_directory(folder)) return names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<double> counter(AppDriver& d) {
  std::string path = d.storage() + kExportCounterFile;
  if (!fs::exists(path)) return std::nullopt;
  return IniDocument(read_bytes(path)).number(kExportCounterSection, kExportCounterKey);
}

std::string folder(AppDriver& d) { return d.storage() + "pictures/Resumaro"; }

PreviewState& open_panel(AppDriver& d, int tamplate = 3) {
  PreviewState& s = open_sample_preview(d, tamplate).state();
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  return s;
}

const std::string& last_message(AppDriver& d) { return d.app().dialogs().top().text; }

TEST(Export, GalleryRunsItsFrameStepsAndAsksWithTheCounterWhichAdvancesWhateverIsTyped) {
  AppDriver d;
  PreviewState& s = open_panel(d);
  d.state().SaveChang = 1;
  tap_control(d, ToolbarControl::Tow_Gallery);  // released in this frame
  ExportButton* g = export_button(d, ToolbarControl::Tow_Gallery);
  // Saved first: map, slot, thumbnail.
  EXPECT_EQ(d.state().SaveChang, 0);
  EXPECT_TRUE(d.app().context().slots.has_icon(1));
  EXPECT_EQ(s.Pause, 1);
  EXPECT_EQ(s.SocialB, 0);
  EXPECT_EQ(s.GalleryB, 1);
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  d.run(29);
  EXPECT_EQ(s.view.h, 4408);
  d.run();
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 3508}));  // 30 frames after the release
  d.run(39);
  EXPECT_EQ(g->stage(), ExportButton::Stage::PageWait);
  EXPECT_FALSE(counter(d));
  d.run();  // 70 frames after the release: the counter, the folder, the prompt
  EXPECT_EQ(g->stage(), ExportButton::Stage::AskingName);
  const AppDialogs::TextEntry* prompt = open_prompt(d);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->prompt.prompt, "Name your CV & GOOD LUCK ");
  EXPECT_EQ(prompt->line.text(), "CV1");
  EXPECT_EQ(counter(d), 2);
  EXPECT_EQ(d.shared_storage().lookups, (std::vector<std::string>{"Resumaro"}));
  type_name(d, "Zed");
  ASSERT_TRUE(run_until_export_ends(d));
  EXPECT_EQ(files_in(folder(d)), (std::vector<std::string>{"Zed.pdf", "Zed.png"}));
  EXPECT_EQ(d.shared_storage().media_notices, (std::vector<std::string>{"/Resumaro/Zed.png"}));
  ASSERT_TRUE(d.app().dialogs().is_open());
  EXPECT_EQ(last_message(d), "Saved to Pictures/Resumaro/Zed.png\nand Zed.pdf");
  EXPECT_EQ(s.SocialB, 1);
  EXPECT_EQ(s.SDN, 1);  // the panel stays open
  dismiss_dialogs(d);

  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(70);
  ASSERT_NE(open_prompt(d), nullptr);
  EXPECT_EQ(open_prompt(d)->line.text(), "CV2");
  EXPECT_EQ(counter(d), 3);
  type_name(d, "anything");
  ASSERT_TRUE(run_until_export_ends(d));
  dismiss_dialogs(d);
  // A share export leaves the counter alone.
  tap_control(d, ToolbarControl::Tow_Social);
  ASSERT_TRUE(run_until_export_ends(d));
  EXPECT_EQ(counter(d), 3);
}

// The message names both files and fits the dialog at its font, however long the name.
TEST(Export, TheSavedMessageNamesBothFilesAndFitsTheDialog) {
  const std::string accents = [] {
    std::string a;
    for (int i = 0; i < 49; ++i) a += "\xC3\xA9";
    return a;
  }();
  struct Case {
    std::string name;
    bool whole;  // shown as typed
  } cases[] = {
      {"CV1", true},
      {"Clara Whitfield CV", true},
      {std::string(100, 'w'), false},
      {"Clara Whitfield Senior UX Designer Curriculum Vitae for Northwind Labs Halifax 2026 v2", false},
      {"a" + accents + "z", false},
      {"\xE7\x8E\x8B\xE5\xB0\x8F\xE6\x98\x8E\xE7\x9A\x84\xE7\xAE\x80\xE5\x8E\x86", true},
  };
  AppDriver d;
  d.to_home();
  Graphics& g = d.gfx();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string m = saved_message(g, "Pictures/Resumaro", c.name);
    d.app().dialogs().message(m);
    const std::vector<std::string>& lines = d.app().dialogs().top().lines;
    EXPECT_LE(lines.size(), 4u);
    for (const std::string& l : lines) EXPECT_LE(g.text_width(FontId::Colibri30, l), 520) << l;
    // One shown name for both files.
    ASSERT_TRUE(m.starts_with("Saved to Pictures/Resumaro/")) << m;
    size_t png = m.find(".png\nand ");
    ASSERT_NE(png, std::string::npos) << m;
    std::string shown = m.substr(27, png - 27);
    EXPECT_EQ(m.substr(png + 9), shown + ".pdf");
    EXPECT_EQ(shown == c.name, c.whole) << shown;
    dismiss_dialogs(d);
  }
}

TEST(Export, CancelledPromptWritesNothingAndEndsTheExport) {
  AppDriver d;
  PreviewState& s = open_panel(d);
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(70);
  cancel_name(d);
  ASSERT_TRUE(run_until_export_ends(d));
  EXPECT_EQ(files_in(folder(d)), std::vector<std::string>{});
  EXPECT_EQ(counter(d), 2);
  EXPECT_FALSE(d.app().dialogs().is_open());
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  EXPECT_EQ(s.SocialB, 1);
}

TEST(Export, ShareWritesTheScreenshotAndOpensTheSheetAfterItsFrameSteps) {
  AppDriver d;
  PreviewState& s = open_panel(d);
  std::string shot = d.storage() + kShareFile;
  write_bytes(shot, "old");
  tap_control(d, ToolbarControl::Tow_Social);
  EXPECT_EQ(d.shared_storage().permission_tests, 0);  // sharing asks for no permission
  EXPECT_EQ(s.GalleryB, 0);
  d.run(30);
  EXPECT_EQ(s.view.h, 3508);
  d.run(39);
  EXPECT_EQ(d.shared_storage().share_preparations, 0);
  d.run();  // 70: written off the loop, the sheet prepared
  EXPECT_EQ(d.shared_storage().share_preparations, 1);
  d.run(39);
  EXPECT_TRUE(d.shared_storage().shared.empty());  // not before 110 frames
  int frames = 0;
  while (d.shared_storage().shared.empty() && frames++ < 2000) {
    d.run();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(d.shared_storage().shared, (std::vector<std::string>{shot}));
  Rgb png = read_png_file(shot);  // whole when the sheet gets it
  EXPECT_EQ(png.width, 2480);
  EXPECT_EQ(png.height, 3508);
  d.run(19);
  EXPECT_EQ(s.Pause, 1);
  d.run();
  EXPECT_EQ(s.Pause, 0);
  EXPECT_EQ(s.GalleryB, 1);
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  EXPECT_FALSE(d.app().dialogs().is_open());
  EXPECT_FALSE(counter(d));
}

// The other button's press still saves and clicks, then stops at its guard; the same button's
// press in the first wait starts the wait again.
TEST(Export, OneExportAtATimeAndARepeatedPressRestartsTheFirstWait) {
  AppDriver d;
  PreviewState& s = open_panel(d);
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(5);
  d.state().SaveChang = 1;
  int clicks = d.audio().count(SoundAsset::klick_snd);
  tap_control(d, ToolbarControl::Tow_Social);
  EXPECT_EQ(d.state().SaveChang, 0);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 1);
  EXPECT_EQ(export_button(d, ToolbarControl::Tow_Social)->stage(), ExportButton::Stage::Idle);
  EXPECT_EQ(s.GalleryB, 1);
  tap_control(d, ToolbarControl::Tow_Gallery);  // 9 frames in: the wait starts again
  d.run(29);
  EXPECT_EQ(s.view.h, 4408);
  d.run();
  EXPECT_EQ(s.view.h, 3508);
  d.run(40);
  cancel_name(d);
  ASSERT_TRUE(run_until_export_ends(d));

  // And the other way round: a share export blocks the gallery.
  tap_control(d, ToolbarControl::Tow_Social);
  d.run(3);
  tap_control(d, ToolbarControl::Tow_Gallery);
  EXPECT_EQ(export_button(d, ToolbarControl::Tow_Gallery)->stage(), ExportButton::Stage::Idle);
  EXPECT_EQ(s.SocialB, 1);
  ASSERT_TRUE(run_until_export_ends(d));
  EXPECT_EQ(files_in(folder(d)), std::vector<std::string>{});
  EXPECT_EQ(d.shared_storage().shared.size(), 1u);
}

TEST(Export, GalleryWithoutPermissionRequestsItAndExportsOnlyOnceGranted) {
  AppDriver d;
  PreviewState& s = open_panel(d);
  d.shared_storage().permission = false;
  d.shared_storage().grant_on_request = false;
  tap_control(d, ToolbarControl::Tow_Gallery);
  EXPECT_EQ(d.shared_storage().permission_requests, 1);
  EXPECT_EQ(s.Pause, 0);
  EXPECT_TRUE(d.app().context().slots.has_save(1));  // saved all the same
  d.shared_storage().grant_on_request = true;
  tap_control(d, ToolbarControl::Tow_Gallery);
  EXPECT_EQ(s.Pause, 1);
}

// The written page is the render tool's page for the same saved slot, pixel for pixel (within a
// few levels), at 2480 x 3508 RGB and 300 dpi, and nothing of the toolbar, though exported from a
// deep zoom; the export ends at zoom 1 on the whole world.
TEST(Export, WritesTheRenderToolsPageFromAnyZoomAndEndsAtZoomOne) {
  AppDriver d;
  PreviewScreen& p = open_sample_preview(d, 6);
  PreviewState& s = p.state();
  d.wheel(20, 500, 900);
  d.run();
  d.press(400, 400);
  d.run();
  d.move(300, 200);
  d.run();
  d.release(300, 200);
  d.run();
  ASSERT_EQ(s.v_scale, 0.25);
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  ASSERT_TRUE(gallery_export(d, "My CV"));
  EXPECT_EQ(s.v_scale, 1);
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  EXPECT_EQ(*p.view, s.view);

  Rgb exported = read_png_file(folder(d) + "/My CV.png");
  ASSERT_EQ(exported.width, 2480);
  ASSERT_EQ(exported.height, 3508);
  EXPECT_TRUE(exported.rgb);
  EXPECT_TRUE(exported.phys_300dpi);
  std::string tool_out = d.storage() + "tool.png";
  std::string cmd = std::string("'") + RESUMARO_RENDER_TOOL + "' --data-dir '" + d.storage() +
                    "' --slot 1 --out '" + tool_out + "' 2>/dev/null";
  int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Rgb tool = read_png_file(tool_out);
  ASSERT_EQ(tool.pixels.size(), exported.pixels.size());
  size_t off = 0;
  int worst = 0;
  for (size_t i = 0; i < tool.pixels.size(); ++i) {
    int diff = std::abs(int(tool.pixels[i]) - int(exported.pixels[i]));
    worst = std::max(worst, diff);
    off += diff > 3;
  }
  EXPECT_EQ(off, 0u) << "worst difference " << worst;
}

// The same with a photo larger than its frame, plain, zoomed, turned and mirrored: the app opens
// the saved slot as a person does (the photo decoded off the frame loop), exports it, and the
// page equals the render tool's page for that slot (a crop from the file that the editor could not
// have made is the fit in both). The photo is a 12-megapixel one with fine
// detail, larger than the copy the app holds for display, where how it is reduced shows.
TEST(Export, APhotoLargerThanItsFrameExportsAsTheRenderToolDrawsIt) {
  Bitmap photo = photo_like(4000, 3000);
  for (int y = 0; y < photo.height; ++y)
    for (int x = 0; x < photo.width; ++x)
      if ((x / 3 + y / 2) % 2) photo.at(x, y)[1] = uint8_t(255 - photo.at(x, y)[1]);
  const std::string photo_png = encode_png(photo);
  const struct {
    const char* what;
    int tamplate;
    std::function<void(CvRecord&)> crop;
  } cases[] = {
      {"fitted, template 6", 6, [](CvRecord&) {}},
      {"zoomed in and panned, template 3", 3,
       [](CvRecord& cv) {
         for (int i = 0; i < 12; ++i) zoom_in(cv);
         cv.left += 150;
         cv.top -= 90;
       }},
      {"turned and mirrored, template 10", 10,
       [](CvRecord& cv) {
         turn_clockwise(cv);
         mirror_left_right(cv);
         mirror_top_bottom(cv);
       }},
      {"a crop the editor cannot make (scale 1e200), template 1", 1,
       [](CvRecord& cv) { cv.xscale = cv.yscale = 1e200; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    {
      DiskFileSystem disk;
      SlotStore store(dir.path(), disk);
      AppState st;
      st.CVchoise = 1;
      st.CV_Tamplate = c.tamplate;
      CvRecord cv = sample_cv();
      initial_fit(cv, 4000, 3000);
      c.crop(cv);
      cv.sprite = std::make_shared<SizeOnlyImage>(4000, 3000, "photo");
      ASSERT_TRUE(store.Save(cv, st));
      write_bytes(store.photo_path(1), photo_png);
      TemplateMap map(dir.path(), disk);
      map.initialise();
      ASSERT_TRUE(map.write_open_slot(st));
    }
    AppDriver d(60, dir.path());
    d.to_home();
    d.tap(slot_geometry(1).home_x + kPictureWidth / 2,
          slot_geometry(1).home_y + kPictureHeight / 2);
    ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
    for (int i = 0; i < 3000 && d.cv().photo_pending; ++i) {
      d.run();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(d.cv().sprite);
    d.run(30);
    tap_control(d, ToolbarControl::static_export);
    d.run(4);
    ASSERT_TRUE(gallery_export(d, "Photo"));
    Rgb exported = read_png_file(folder(d) + "/Photo.png");
    ASSERT_EQ(exported.width, 2480);
    std::string tool_out = d.storage() + "tool.png";
    ToolRun r = run_tool(
        RESUMARO_RENDER_TOOL,
        "--data-dir " + shell_quote(d.storage()) + " --slot 1 --out " + shell_quote(tool_out),
        dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    Rgb tool = read_png_file(tool_out);
    ASSERT_EQ(tool.pixels.size(), exported.pixels.size());
    size_t off = 0;
    int worst = 0;
    for (size_t i = 0; i < tool.pixels.size(); ++i) {
      int diff = std::abs(int(tool.pixels[i]) - int(exported.pixels[i]));
      worst = std::max(worst, diff);
      off += diff > 3;
    }
    EXPECT_EQ(off, 0u) << "worst difference " << worst;
  }
}

// Typed into the real dialog, which keeps a name on one line (what it makes of a NUL or a line
// break is its own affair: those cases expect only a file inside the folder with no control
// character; the rule itself is tested on its own).
TEST(Export, HostileNamesLandInsideTheFolder) {
  std::string accents;
  for (int i = 0; i < 149; ++i) accents += "\xC3\xA9";  // é
  struct Case {
    std::string typed, file;  // file "": any name without control characters
  } cases[] = {
      {"../../x", "_.._x.png"},
      {"a/b", "a_b.png"},
      {"..", "CV3.png"},
      {"", "CV4.png"},
      // 300 bytes, cut to 99 rather than split the character at byte 100
      {std::string("a").append(accents).append("z"),
       std::string("a").append(accents.substr(0, 98)).append(".png")},
      {std::string("a\0b", 3), ""},
      {"x\ny", ""},
      {".hidden", "hidden.png"},
  };
  AppDriver d;
  open_panel(d);
  std::vector<std::string> before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(gallery_export(d, c.typed));
    std::vector<std::string> now = files_in(folder(d)), added;
    std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                        std::back_inserter(added));
    // One name decides both files.
    ASSERT_EQ(added.size(), 2u);
    ASSERT_TRUE(added[1].ends_with(".png"));
    std::string stem = added[1].substr(0, added[1].size() - 4);
    EXPECT_EQ(added[0], stem + ".pdf");
    if (!c.file.empty()) {
      EXPECT_EQ(added[1], c.file);
    }
    EXPECT_TRUE(std::none_of(stem.begin(), stem.end(),
                             [](char ch) { return static_cast<unsigned char>(ch) < 0x20; }));
    before = now;
  }
  // Nothing anywhere else: the storage holds only what the app keeps.
  for (const std::string& name : files_in(d.storage()))
    EXPECT_TRUE(name == "pictures" || name.starts_with("CV") || name == "slot_templates.map")
        << name;
  EXPECT_EQ(files_in(d.storage() + "pictures"), std::vector<std::string>{"Resumaro"});
}

TEST(Export, AFailedWriteSaysSoAndLeavesNoFile) {
  struct Case {
    const char* what;
    bool no_folder;
    bool folder_missing;  // the folder handed out is not there
    const char* taken;    // a folder stands where this file would go
    const char* older;    // an earlier export of this name, which must stay as it was
    std::vector<std::string> left;
  } cases[] = {
      {"no folder to be had", true, false, nullptr, nullptr, {}},
      {"folder missing", false, true, nullptr, nullptr, {}},
      {"PNG target taken by a folder", false, false, "CV1.png", nullptr, {"CV1.png"}},
      // The PNG is renamed into place first: it must go again when the PDF cannot follow.
      {"PDF target taken by a folder", false, false, "CV1.pdf", nullptr, {"CV1.pdf"}},
      {"PDF target taken, an older PNG", false, false, "CV1.pdf", "CV1.png",
       {"CV1.pdf", "CV1.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    PreviewState& s = open_panel(d);
    std::string dir = d.storage() + "elsewhere";
    if (c.no_folder) d.shared_storage().no_folder = true;
    if (c.folder_missing) d.shared_storage().folder = dir;
    if (c.taken) {
      d.shared_storage().folder = dir;
      fs::create_directories(dir + "/" + c.taken);
    }
    if (c.older) write_bytes(dir + "/" + c.older, "an older export");
    tap_control(d, ToolbarControl::Tow_Gallery);
    d.run(70);
    if (!c.no_folder) type_name(d, "CV1");
    ASSERT_TRUE(run_until_export_ends(d));
    ASSERT_TRUE(d.app().dialogs().is_open());
    EXPECT_EQ(last_message(d), "Could not export the CV.");
    EXPECT_TRUE(d.shared_storage().media_notices.empty());
    EXPECT_EQ(files_in(dir), c.left);
    if (c.older) {
      EXPECT_EQ(read_bytes(dir + "/" + c.older), "an older export");
    }
    EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  }
}

TEST(Export, ReplacingFilesOfTheSameNameWritesTheNewOnesWhole) {
  AppDriver d;
  open_panel(d);
  fs::create_directories(folder(d));
  write_bytes(folder(d) + "/Same.png", "an older export");
  write_bytes(folder(d) + "/Same.pdf", "an older export");
  // The person's own files beside them, with the names of side files: never the export's.
  const std::vector<std::string> own = {"Same.pdf.old", "Same.pdf.tmp", "Same.png.old",
                                        "Same.png.tmp"};
  for (const std::string& f : own) write_bytes(folder(d) + "/" + f, "mine: " + f);
  ASSERT_TRUE(gallery_export(d, "Same"));
  EXPECT_EQ(read_png_file(folder(d) + "/Same.png").width, 2480);
  EXPECT_TRUE(read_bytes(folder(d) + "/Same.pdf").starts_with("%PDF-"));
  // No temporary or kept-aside file of the export left; the person's files as they were.
  std::vector<std::string> expected = own;
  expected.insert(expected.begin(), {"Same.pdf", "Same.png"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(files_in(folder(d)), expected);
  for (const std::string& f : own) EXPECT_EQ(read_bytes(folder(d) + "/" + f), "mine: " + f);
}

std::string quote(const std::string& s) { return testing::shell_quote(s); }
std::string output_of(const std::string& cmd) { return testing::command_output(cmd); }

// The PDF is the PNG's page: template 10, whose photo spans the page's width, with the photo.
// Whatever the PNG draws, the PDF is made too: a name that is not valid UTF-8 (the PDF's title
// and its text) and a photo scale no editor makes used to make every gallery export fail.
TEST(Export, APageThePngDrawsMakesItsPdfToo) {
  const struct {
    const char* what;
    std::function<void(CvRecord&)> edit;
  } cases[] = {
      {"a name that is not UTF-8",
       [](CvRecord& cv) { cv.P_Name = "Clara \xFF\xFE Whitfield\xC3"; }},
      {"a photo scale of 1e200 across", [](CvRecord& cv) { cv.xscale = 1e200; }},
      {"a photo scale of 1e200", [](CvRecord& cv) { cv.xscale = cv.yscale = 1e200; }},
      {"a crop start not a number", [](CvRecord& cv) { cv.left = std::nan(""); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    d.to_home();
    d.cv() = sample_cv();
    // An odd width: the fitted square starts inside a pixel, so a huge scale leaves a part drawn.
    set_fitted_photo(d.cv(), d.gfx().image_from_bitmap(photo_like(301, 200), "photo"));
    c.edit(d.cv());
    d.state().CVchoise = 1;
    d.state().CV_Tamplate = 10;
    d.app().go_to(ScreenId::Rm_Tamplate);
    ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
    d.run(30);
    tap_control(d, ToolbarControl::static_export);
    d.run(4);
    tap_control(d, ToolbarControl::Tow_Gallery);
    d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
    type_name(d, "Page");
    ASSERT_TRUE(run_until_export_ends(d));
    ASSERT_TRUE(d.app().dialogs().is_open());
    EXPECT_TRUE(d.app().dialogs().top().text.starts_with("Saved to "))
        << d.app().dialogs().top().text;
    EXPECT_TRUE(fs::exists(folder(d) + "/Page.png"));
    EXPECT_EQ(read_bytes(folder(d) + "/Page.pdf").substr(0, 5), "%PDF-");
  }
}

TEST(Export, TheGalleryPdfIsThePngsPageWithRealTextTitledWithTheName) {
  if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdftoppm >/dev/null 2>&1"
                  " && command -v pdfinfo >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  AppDriver d;
  d.to_home();
  d.cv() = sample_cv();
  set_fitted_photo(d.cv(), d.gfx().image_from_bitmap(sample_photo(), "photo"));
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = 10;
  d.app().go_to(ScreenId::Rm_Tamplate);
  ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(30);
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  ASSERT_TRUE(gallery_export(d, "Clara"));
  const std::string pdf = folder(d) + "/Clara.pdf";
  ASSERT_TRUE(fs::exists(pdf));

  std::string info = output_of("pdfinfo " + quote(pdf));
  EXPECT_NE(info.find("Title:           " + d.cv().P_Name + "\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Creator:         Resumaro\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
  // What the app's export says of itself and how it reads, as the render tool's does.
  EXPECT_NE(info.find("Tagged:          yes\n"), std::string::npos) << info;
  EXPECT_NE(info.find("Author:          " + d.cv().P_Name + "\n"), std::string::npos) << info;
  std::string text = output_of("pdftotext -raw " + quote(pdf) + " -");
  std::replace(text.begin(), text.end(), '\n', ' ');  // the template breaks the name in two
  EXPECT_TRUE(text.starts_with(d.cv().P_Name)) << text;
  EXPECT_NE(text.find(d.cv().P_Specialty), std::string::npos);

  // Rasterised at 300 dpi against the PNG: under 2 % of pixels off by more than 25 %.
  std::string ppm = d.storage() + "raster";
  ASSERT_EQ(std::system(("pdftoppm -r 300 -singlefile " + quote(pdf) + " " + quote(ppm)).c_str()), 0);
  std::string raster = read_bytes(ppm + ".ppm");
  int w = 0, h = 0, maxval = 0, consumed = 0;
  ASSERT_EQ(std::sscanf(raster.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &consumed), 3);
  size_t at = size_t(consumed) + 1;
  ASSERT_EQ(raster.size(), at + size_t(w) * size_t(h) * 3);
  Rgb png = read_png_file(folder(d) + "/Clara.png");
  ASSERT_EQ(png.width, 2480);
  ASSERT_GE(w, png.width);
  ASSERT_GE(h, png.height);
  size_t off = 0, photo_off = 0;
  for (int y = 0; y < png.height; ++y)
    for (int x = 0; x < png.width; ++x) {
      const uint8_t* a = &png.pixels[(size_t(y) * png.width + x) * 3];
      const uint8_t* b = reinterpret_cast<const uint8_t*>(raster.data()) + at + (size_t(y) * w + x) * 3;
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(a[c]) - int(b[c])) > 63) {
          ++off;
          photo_off += y < 1200;  // the photo's band at the top of the page
          break;
        }
    }
  EXPECT_LT(double(off) / (double(png.width) * png.height), 0.02) << off << " pixels differ";
  EXPECT_LT(double(photo_off) / (double(png.width) * 1200), 0.02) << photo_off << " in the photo";
}

// A camera's photo goes into the PDF from its page copy (decoded while the texts are recorded)
// when the slot has one, and read back from the graphics when not: either way the PDF's photo is
// the PNG's.
TEST(Export, ThePdfsPhotoIsThePngsWithOrWithoutAPageCopy) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "poppler-utils is not installed";
  for (bool with_copy : {true, false}) {
    SCOPED_TRACE(with_copy ? "with a page copy" : "without one");
    AppDriver d;
    d.to_home();
    d.state().CVchoise = 1;
    d.state().CV_Tamplate = 7;
    const std::string photo = d.storage() + "CV1Profilpicture.png";
    write_bytes(photo, encode_png(photo_like(1700, 2100)));
    SlotPhoto held = read_slot_photo(photo, d.gfx().max_image_side(), true);
    ASSERT_FALSE(held.new_page_copy.empty());
    if (with_copy) write_bytes(page_copy_path(photo), held.new_page_copy);
    d.cv() = sample_cv();
    set_fitted_photo(d.cv(), d.gfx().image_from_levels(std::move(held.levels), photo));
    d.app().go_to(ScreenId::Rm_Tamplate);
    ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
    d.run(30);
    tap_control(d, ToolbarControl::static_export);
    d.run(4);
    ASSERT_TRUE(gallery_export(d, "Photo"));
    const std::string ppm = d.storage() + "raster";
    ASSERT_EQ(std::system(("pdftoppm -r 300 -singlefile " + quote(folder(d) + "/Photo.pdf") + " " +
                           quote(ppm)).c_str()),
              0);
    const std::string raster = read_bytes(ppm + ".ppm");
    int w = 0, h = 0, maxval = 0, consumed = 0;
    ASSERT_EQ(std::sscanf(raster.c_str(), "P6 %d %d %d%n", &w, &h, &maxval, &consumed), 3);
    const size_t at = size_t(consumed) + 1;
    Rgb png = read_png_file(folder(d) + "/Photo.png");
    ASSERT_EQ(png.width, 2480);
    ASSERT_GE(w, png.width);
    // The photo frame, inset from its edges (where the JPEG and the rasteriser round apart).
    const RectF box = photo_box(7);
    double sum = 0;
    size_t n = 0;
    for (int y = int(box.y) + 8; y < int(box.y + box.h) - 8; ++y)
      for (int x = int(box.x) + 8; x < int(box.x + box.w) - 8; ++x)
        for (int c = 0; c < 3; ++c, ++n) {
          const int a = png.pixels[(size_t(y) * png.width + x) * 3 + c];
          const int b = uint8_t(raster[at + (size_t(y) * w + x) * 3 + c]);
          sum += std::abs(a - b);
        }
    // A wrong or shifted photo differs by tens of levels; JPEG at the page's detail by about 1.
    EXPECT_LT(sum / double(n), 3.0);
  }
}

// The frame loop goes on while the page is read and written, and the screen shows it is busy.
TEST(Export, TheScreenShowsItIsBusyWhileTheExportRuns) {
  AppDriver d;
  open_panel(d);
  auto busy_badge = [&] {
    auto px = d.pixel(360, 640);  // the badge's navy in the middle of the screen
    return std::abs(px[0] - 0x1D) < 12 && std::abs(px[1] - 0x35) < 12 && std::abs(px[2] - 0x57) < 12;
  };
  EXPECT_FALSE(busy_badge());
  tap_control(d, ToolbarControl::Tow_Social);
  d.run();
  // Not in the first wait: a press there may take the slot thumbnail from the screen.
  EXPECT_FALSE(busy_badge());
  d.run(ExportButton::kFirstWait);
  EXPECT_TRUE(busy_badge());
  ASSERT_TRUE(run_until_export_ends(d));
  d.run();
  EXPECT_FALSE(busy_badge());
  // A gallery export shows it too, but not while the name is asked for.
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(ExportButton::kFirstWait + ExportButton::kPageWait - 1);
  EXPECT_TRUE(busy_badge());
  d.run();
  ASSERT_NE(open_prompt(d), nullptr);
  d.run();
  auto under_prompt = d.pixel(360, 640);  // the page, dimmed; not the badge, dimmed
  EXPECT_GT(under_prompt[0] + under_prompt[1] + under_prompt[2], 3 * 60);
  type_name(d, "Busy");
  d.run(2);  // the answer, and the page read back over a few frames
  EXPECT_TRUE(busy_badge());
  ASSERT_TRUE(run_until_export_ends(d));
  d.run();
  EXPECT_FALSE(busy_badge());
}

// A second finger pressed while the preview is frozen must not leave the pinch reference at 0:
// once the export is over the held fingers pinch from where they are.
TEST(Export, FingersHeldThroughAnExportPinchFromWhereTheyAre) {
  AppDriver d;
  PreviewState& s = open_panel(d);
  tap_control(d, ToolbarControl::Tow_Social);
  d.press(200, 300, 0);
  d.run();
  d.press(300, 300, 1);
  d.run();
  ASSERT_TRUE(run_until_export_ends(d));
  d.run(2);
  EXPECT_EQ(s.v_scale, 1);
  d.move(400, 300, 1);  // twice the distance: half the size
  d.run();
  EXPECT_NEAR(s.v_scale, 0.5, 1e-9);
  d.release(400, 300, 1);
  d.release(200, 300, 0);
  d.run();
}

// A CV that runs to two pages (template 3) on the preview, both pages drawn and read back, and the
// export panel open.
PreviewState& open_two_page_panel(AppDriver& d) {
  d.to_home();
  d.cv() = runs_over();
  d.state().CVchoise = 1;
  d.state().CV_Tamplate = 3;
  d.app().go_to(ScreenId::Rm_Tamplate);
  EXPECT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  PreviewState& s = preview(d).state();
  for (int i = 0;
       i < 600 && !(s.pages == 2 && d.find<PreviewPage>() &&
                    std::any_of(preview(d).components().begin(), preview(d).components().end(),
                                [](const auto& c) {
                                  auto* p = dynamic_cast<PreviewPage*>(c.get());
                                  return p && p->page() == 2 && p->page_pixels();
                                }));
       ++i)
    d.run();
  EXPECT_EQ(s.pages, 2);
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  return s;
}

const Bitmap* page_pixels(AppDriver& d, int page) {
  for (const auto& c : preview(d).components())
    if (auto* p = dynamic_cast<PreviewPage*>(c.get()); p && p->page() == page && p->page_pixels())
      return p->page_pixels().get();
  return nullptr;
}

// Pixels of a written PNG against the page the preview drew, within a few levels.
size_t pixels_off(const Rgb& png, const Bitmap& page) {
  if (png.width != page.width || png.height != page.height) return ~size_t(0);
  size_t off = 0;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      for (int c = 0; c < 3; ++c)
        off +=
            std::abs(int(png.pixels[(size_t(y) * size_t(page.width) + size_t(x)) * 3 + size_t(c)]) -
                     int(page.at(x, y)[c])) > 3;
  return off;
}

int pdf_pages(const std::string& bytes) {
  // Page objects ("/Type /Page", not "/Type /Pages") of the uncompressed catalogue.
  int n = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1))
    n += at + 11 >= bytes.size() || bytes[at + 11] != 's';
  return n;
}

// A two-page CV's gallery export writes page 1 as NAME.png, page 2 as NAME-page2.png and both in
// NAME.pdf; the view is moved to each page in turn; both pictures reach the media library; the
// message names the three files.
TEST(Export, ATwoPageCvWritesBothPagesAndATwoPagePdf) {
  AppDriver d;
  PreviewState& s = open_two_page_panel(d);
  ASSERT_EQ(s.pages, 2);
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
  ASSERT_NE(open_prompt(d), nullptr);
  EXPECT_EQ(open_prompt(d)->prompt.prompt.find(kTwoPagesPromptLine), 0u);
  type_name(d, "Long");
  std::vector<float> tops;  // the view's top in each frame of the write
  for (int i = 0; i < 2000 && s.Pause == 1; ++i) {
    d.run();
    if (s.Pause == 1 && (tops.empty() || tops.back() != s.view.y)) tops.push_back(s.view.y);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(s.Pause, 0);
  EXPECT_EQ(tops, (std::vector<float>{0, 3628})) << "the view on each page in turn";
  EXPECT_EQ(s.view, (RectF{0, 0, 2480, 4408}));
  EXPECT_EQ(files_in(folder(d)),
            (std::vector<std::string>{"Long-page2.png", "Long.pdf", "Long.png"}));
  EXPECT_EQ(d.shared_storage().media_notices,
            (std::vector<std::string>{"/Resumaro/Long.png", "/Resumaro/Long-page2.png"}));
  ASSERT_TRUE(d.app().dialogs().is_open());
  EXPECT_NE(last_message(d).find("Long-page2.png"), std::string::npos) << last_message(d);
  Rgb first = read_png_file(folder(d) + "/Long.png"),
      second = read_png_file(folder(d) + "/Long-page2.png");
  EXPECT_TRUE(second.rgb);
  EXPECT_TRUE(second.phys_300dpi);
  ASSERT_NE(page_pixels(d, 1), nullptr);
  ASSERT_NE(page_pixels(d, 2), nullptr);
  EXPECT_EQ(pixels_off(first, *page_pixels(d, 1)), 0u);
  EXPECT_EQ(pixels_off(second, *page_pixels(d, 2)), 0u);
  EXPECT_GT(pixels_off(second, *page_pixels(d, 1)), 10000u) << "page 2 is not page 1 again";
  const std::string pdf = folder(d) + "/Long.pdf";
  if (std::system("command -v pdfinfo >/dev/null 2>&1") == 0) {
    std::string info = output_of("pdfinfo " + quote(pdf));
    EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  } else {
    EXPECT_EQ(pdf_pages(read_bytes(pdf)), 2);
  }
}

// A one-page export under a name removes an older second page of that name with the same change,
// and leaves it when the export fails (nothing of the name changes then).
TEST(Export, AOnePageExportRemovesAnOlderSecondPageOfItsName) {
  const struct {
    const char* what;
    bool fail;  // the PDF's target is taken by a folder
  } cases[] = {{"written", false}, {"failed", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    PreviewState& s = open_panel(d);
    ASSERT_EQ(s.pages, 1);
    fs::create_directories(folder(d));
    write_bytes(folder(d) + "/Same.png", "older page 1");
    write_bytes(folder(d) + "/Same-page2.png", "older page 2");
    write_bytes(folder(d) + "/Other-page2.png", "another CV's page 2");
    if (c.fail) fs::create_directories(folder(d) + "/Same.pdf");
    ASSERT_TRUE(gallery_export(d, "Same"));
    EXPECT_EQ(read_bytes(folder(d) + "/Other-page2.png"), "another CV's page 2");
    if (c.fail) {
      EXPECT_EQ(files_in(folder(d)), (std::vector<std::string>{"Other-page2.png", "Same-page2.png",
                                                               "Same.pdf", "Same.png"}));
      EXPECT_EQ(read_bytes(folder(d) + "/Same.png"), "older page 1");
      EXPECT_EQ(read_bytes(folder(d) + "/Same-page2.png"), "older page 2");
    } else {
      EXPECT_EQ(files_in(folder(d)),
                (std::vector<std::string>{"Other-page2.png", "Same.pdf", "Same.png"}));
      EXPECT_EQ(read_png_file(folder(d) + "/Same.png").width, 2480);
    }
  }
}

// A CV once exported under the name "Same-page2" left "Same-page2.png" beside "Same-page2.pdf":
// that PNG is an export of its own, and a one-page export under "Same" leaves both. A
// "Same-page2.png" with no such PDF is an older second page of "Same" and goes.
TEST(Export, AOnePageExportKeepsAnExportOfItsOwnNamedLikeItsSecondPage) {
  const struct {
    const char* what;
    bool pdf_beside;
    std::vector<std::string> after;
  } cases[] = {
      {"an export named Same-page2", true,
       {"Same-page2.pdf", "Same-page2.png", "Same.pdf", "Same.png"}},
      {"an older second page of Same", false, {"Same.pdf", "Same.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    PreviewState& s = open_panel(d);
    ASSERT_EQ(s.pages, 1);
    fs::create_directories(folder(d));
    write_bytes(folder(d) + "/Same-page2.png", "a PNG of the name");
    if (c.pdf_beside) write_bytes(folder(d) + "/Same-page2.pdf", "its PDF");
    ASSERT_TRUE(gallery_export(d, "Same"));
    EXPECT_EQ(files_in(folder(d)), c.after);
    if (c.pdf_beside) {
      EXPECT_EQ(read_bytes(folder(d) + "/Same-page2.png"), "a PNG of the name");
      EXPECT_EQ(read_bytes(folder(d) + "/Same-page2.pdf"), "its PDF");
    }
    EXPECT_EQ(read_png_file(folder(d) + "/Same.png").width, 2480);
  }
}

// A failure anywhere in a two-page export writes none of the three files and leaves older ones
// of the name as they were.
TEST(Export, ATwoPageExportThatFailsWritesNone) {
  const struct {
    const char* what;
    const char* taken;  // a folder stands where this file would go
    std::vector<std::string> older;
  } cases[] = {
      {"page 2 target taken", "CV1-page2.png", {}},
      {"page 1 target taken", "CV1.png", {"CV1-page2.png", "CV1.pdf"}},
      {"PDF target taken, older pages", "CV1.pdf", {"CV1-page2.png", "CV1.png"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppDriver d;
    open_two_page_panel(d);
    fs::create_directories(folder(d) + "/" + c.taken);
    for (const std::string& f : c.older) write_bytes(folder(d) + "/" + f, "older " + f);
    ASSERT_NE(export_button(d, ToolbarControl::Tow_Gallery), nullptr);
    tap_control(d, ToolbarControl::Tow_Gallery);
    d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
    type_name(d, "CV1");
    ASSERT_TRUE(run_until_export_ends(d));
    ASSERT_TRUE(d.app().dialogs().is_open());
    EXPECT_EQ(last_message(d), "Could not export the CV.");
    EXPECT_TRUE(d.shared_storage().media_notices.empty());
    std::vector<std::string> expected = c.older;
    expected.push_back(c.taken);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(files_in(folder(d)), expected);
    for (const std::string& f : c.older) EXPECT_EQ(read_bytes(folder(d) + "/" + f), "older " + f);
  }
}

// The share sheet takes one picture: a two-page CV shares page 1, and writes no second page.
TEST(Export, ShareOfATwoPageCvWritesPage1Only) {
  AppDriver d;
  open_two_page_panel(d);
  tap_control(d, ToolbarControl::Tow_Social);
  ASSERT_TRUE(run_until_export_ends(d));
  const std::string shot = d.storage() + kShareFile;
  ASSERT_EQ(d.shared_storage().shared, (std::vector<std::string>{shot}));
  ASSERT_NE(page_pixels(d, 1), nullptr);
  EXPECT_EQ(pixels_off(read_png_file(shot), *page_pixels(d, 1)), 0u);
  for (const std::string& name : files_in(d.storage()))
    EXPECT_EQ(name.find("page2"), std::string::npos) << name;
  EXPECT_EQ(files_in(folder(d)), std::vector<std::string>{});
}

}  // namespace
}  // namespace resumaro::testing
