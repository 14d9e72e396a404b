// The preview toolbar on the real app: its place at any zoom and pan, the panel slide, the exit
// question, Save, Edit, change template, and what its buttons do while an export runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "export_helpers.h"
#include "imaging/png_writer.h"

namespace resumaro::testing {
namespace {

constexpr ToolbarControl kButtons[] = {
    ToolbarControl::static_menu, ToolbarControl::static_save, ToolbarControl::static_changTamp,
    ToolbarControl::static_export, ToolbarControl::static_edit};

void wheel_to(AppDriver& d, double v_scale) {
  // The wheel zooms about the pointer by 0.85 a notch; a fractional notch lands exactly.
  double now = preview(d).state().v_scale;
  d.wheel(float(std::log(v_scale / now) / std::log(0.85)), 360, 400);
  d.run();
}

TEST(Toolbar, StandsAtTheSameScreenPlaceAndSizeAtAnyZoomAndPan) {
  AppDriver d;
  PreviewScreen& p = open_sample_preview(d);
  tap_control(d, ToolbarControl::static_export);
  d.run(4);  // the panel is open
  std::vector<ToolbarControl> all;
  for (const ToolbarRow& row : kToolbarTable) all.push_back(row.id);
  std::vector<RectF> at_one;
  for (ToolbarControl c : all) at_one.push_back(canvas_rect(d, c));
  Bitmap shown_at_one = d.frame_bitmap();

  auto expect_same = [&](const char* when) {
    SCOPED_TRACE(when);
    for (size_t i = 0; i < all.size(); ++i) {
      RectF r = canvas_rect(d, all[i]), e = at_one[i];
      EXPECT_NEAR(r.x, e.x, 0.01);
      EXPECT_NEAR(r.y, e.y, 0.01);
      EXPECT_NEAR(r.w, e.w, 0.01);
      EXPECT_NEAR(r.h, e.h, 0.01);
    }
    // And on the screen: the middle of each button tile looks as at zoom 1.
    Bitmap shown = d.frame_bitmap();
    for (ToolbarControl c : kButtons) {
      RectF r = canvas_rect(d, c);
      int off = 0, n = 0;
      for (int y = int(r.y) + 6; y < int(r.y + r.h) - 6; y += 3)
        for (int x = int(r.x) + 6; x < int(r.x + r.w) - 6; x += 3, ++n)
          for (int k = 0; k < 3; ++k)
            if (std::abs(shown.at(x, y)[k] - shown_at_one.at(x, y)[k]) > 40) {
              ++off;
              break;
            }
      EXPECT_LT(off, n / 50) << "control " << int(c);
    }
  };
  wheel_to(d, 0.5);
  ASSERT_NEAR(p.state().v_scale, 0.5, 1e-6);
  expect_same("zoom 0.5");
  wheel_to(d, 0.25);
  ASSERT_NEAR(p.state().v_scale, 0.25, 1e-6);
  expect_same("zoom 0.25");
  d.press(500, 300);
  d.run();
  d.move(200, 100);
  d.run();
  d.release(200, 100);
  d.run();
  ASSERT_GT(p.state().view.x, 0);
  expect_same("after a pan");
}

TEST(Toolbar, ExportPanelOpensAndClosesInFourFramesAndItsButtonsGoAtOnce) {
  AppDriver d;
  PreviewState& s = open_sample_preview(d).state();
  int clicks = d.audio().count(SoundAsset::klick_snd);
  RectF e = canvas_rect(d, ToolbarControl::static_export);
  d.press(e.x + 10, e.y + 10);
  d.run();  // pressed: opens from this frame on
  EXPECT_EQ(s.SDN, 1);
  ASSERT_NE(export_button(d, ToolbarControl::Tow_Gallery), nullptr);
  ASSERT_NE(export_button(d, ToolbarControl::Tow_Social), nullptr);
  std::vector<int> opening{s.Y_static};
  d.release(e.x + 10, e.y + 10);
  for (int i = 0; i < 4; ++i) {
    d.run();
    opening.push_back(s.Y_static);
  }
  EXPECT_EQ(opening, (std::vector<int>{25, 50, 75, 100, 100}));

  RectF e2 = canvas_rect(d, ToolbarControl::static_export);  // slid down with the bar
  EXPECT_NEAR(e2.y - e.y, 100 * 1280.f / 4408, 0.01);
  d.press(e2.x + 10, e2.y + 10);
  d.run();
  EXPECT_EQ(s.SDN, 0);
  // Gone in the first closing frame: not on the screen, not drawn, no touches.
  EXPECT_EQ(export_button(d, ToolbarControl::Tow_Gallery), nullptr);
  EXPECT_EQ(export_button(d, ToolbarControl::Tow_Social), nullptr);
  std::vector<int> closing{s.Y_static};
  d.release(e2.x + 10, e2.y + 10);
  for (int i = 0; i < 4; ++i) {
    d.run();
    closing.push_back(s.Y_static);
  }
  EXPECT_EQ(closing, (std::vector<int>{75, 50, 25, 0, 0}));
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 2);
}

TEST(Toolbar, MenuAsksBeforeLeavingACvNeverSavedAndNoLeavesThePreviewAsItWas) {
  AppDriver d;
  PreviewScreen& p = open_sample_preview(d);
  wheel_to(d, 0.5);
  RectF before = p.state().view;
  double zoom_before = p.state().v_scale;
  int clicks = d.audio().count(SoundAsset::klick_snd);
  tap_control(d, ToolbarControl::static_menu);
  ASSERT_TRUE(d.app().dialogs().is_open());
  EXPECT_EQ(d.app().dialogs().top().text, "Are you sure EXIT without save ?");
  EXPECT_EQ(d.app().dialogs().top().id, d.state().msg);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 1);
  d.key(KeyCode::Escape);  // No
  d.run(30);
  EXPECT_EQ(d.screen(), ScreenId::Rm_Tamplate);
  EXPECT_EQ(p.state().view, before);
  EXPECT_EQ(p.state().v_scale, zoom_before);
  EXPECT_FALSE(d.app().dialogs().is_open());

  tap_control(d, ToolbarControl::static_menu);
  d.key(KeyCode::Enter);  // Yes
  EXPECT_TRUE(d.run_until(ScreenId::Rm_MainMenu, 5));
  EXPECT_EQ(d.state().fromright, 1);
}

TEST(Toolbar, SaveWritesSlotMapAndThumbnailAfterWhichTheMenuLeavesWithoutAsking) {
  AppDriver d;
  open_sample_preview(d, 7);
  wheel_to(d, 0.5);
  d.state().SaveChang = 1;
  Bitmap shown = d.frame_bitmap();
  tap_control(d, ToolbarControl::static_save);
  SlotStore& slots = d.app().context().slots;
  EXPECT_TRUE(slots.has_save(1));
  EXPECT_EQ(d.state().SaveChang, 0);
  EXPECT_EQ(d.app().context().template_map.template_of(1), 7);
  EXPECT_FALSE(d.app().dialogs().is_open());  // no message confirms it
  // The thumbnail is the top of the screen as shown when Save was pressed, at its zoom.
  ImagePtr icon = d.gfx().load_image_file(slots.icon_path(1));
  ASSERT_TRUE(icon);
  ASSERT_EQ(icon->width(), kThumbnailWidth);
  Graphics& g = d.gfx();
  ImagePtr t = g.create_target(kThumbnailWidth, kThumbnailHeight);
  g.set_target(t);
  g.clear(kBlack);
  g.draw_image(*icon, ImageDraw{});
  Bitmap written = g.read_pixels(RectI{0, 0, kThumbnailWidth, kThumbnailHeight});
  g.set_target(nullptr);
  int off = 0;
  for (int y = 0; y < kThumbnailHeight; y += 7)
    for (int x = 0; x < kThumbnailWidth; x += 7)
      for (int k = 0; k < 3; ++k) off += std::abs(written.at(x, y)[k] - shown.at(x, y)[k]) > 3;
  EXPECT_EQ(off, 0);

  tap_control(d, ToolbarControl::static_menu);
  EXPECT_FALSE(d.app().dialogs().is_open());
  EXPECT_TRUE(d.run_until(ScreenId::Rm_MainMenu, 5));

  // A change after the save asks again.
  AppDriver d2;
  open_sample_preview(d2, 2, true);
  d2.state().SaveChang = 1;
  tap_control(d2, ToolbarControl::static_menu);
  EXPECT_TRUE(d2.app().dialogs().is_open());
}

TEST(Toolbar, ChangeTemplateActsOnlyWhenTheFingerIsLifted) {
  AppDriver d;
  open_sample_preview(d, 4);
  d.cv().SxxCVchoise = 600 * (2 - 4);
  d.cv().Sxx = 0;
  int clicks = d.audio().count(SoundAsset::klick_snd);
  RectF r = canvas_rect(d, ToolbarControl::static_changTamp);
  d.press(r.x + r.w / 2, r.y + r.h / 2);
  d.run(3);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks);
  EXPECT_EQ(d.cv().changTamp, 0);
  EXPECT_FALSE(d.app().engine().change_pending());
  d.release(r.x + r.w / 2, r.y + r.h / 2);
  d.run();
  // The click (the button's and the ending screen's, heard as one in that frame).
  EXPECT_GT(d.audio().count(SoundAsset::klick_snd), clicks);
  EXPECT_EQ(d.cv().changTamp, 1);
  EXPECT_EQ(d.cv().Sxx, 600 * (2 - 4));
  EXPECT_EQ(d.state().fromleft, 1);
  EXPECT_EQ(d.screen(), ScreenId::Choise_Tamplate);

  // A touch that began elsewhere counts when it is lifted over the button.
  AppDriver d2;
  open_sample_preview(d2);
  RectF r2 = canvas_rect(d2, ToolbarControl::static_changTamp);
  d2.press(360, 500);
  d2.run();
  d2.move(r2.x + 20, r2.y + 20);
  d2.run();
  d2.release(r2.x + 20, r2.y + 20);
  d2.run();
  EXPECT_EQ(d2.screen(), ScreenId::Choise_Tamplate);
}

TEST(Toolbar, EditGoesBackToTheEditorPageLastUsed) {
  struct Case {
    int pageno;
    ScreenId page;
  } cases[] = {{1, ScreenId::get_info_personality}, {3, ScreenId::get_info_graduality},
               {5, ScreenId::get_info_skills}, {9, ScreenId::get_info_personality}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageno);
    AppDriver d;
    open_sample_preview(d);
    d.cv().pageno = c.pageno;
    tap_control(d, ToolbarControl::static_edit);
    EXPECT_TRUE(d.run_until(c.page, 3));
    EXPECT_EQ(d.state().fromright, 1);
  }
}

// During an export (here in its first wait, the toolbar still on the screen) save, export, edit
// and change template click and do nothing; the menu neither clicks nor asks.
TEST(Toolbar, DuringAnExportTheButtonsClickAndDoNothingAndTheMenuIsSilent) {
  AppDriver d;
  PreviewState& s = open_sample_preview(d).state();
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  tap_control(d, ToolbarControl::Tow_Social);
  ASSERT_EQ(s.Pause, 1);
  d.state().SaveChang = 1;
  std::filesystem::remove(d.app().context().slots.save_path(1));
  int clicks = d.audio().count(SoundAsset::klick_snd);
  for (ToolbarControl c : {ToolbarControl::static_save, ToolbarControl::static_export,
                           ToolbarControl::static_edit, ToolbarControl::static_changTamp})
    tap_control(d, c);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 4);
  tap_control(d, ToolbarControl::static_menu);
  EXPECT_EQ(d.audio().count(SoundAsset::klick_snd), clicks + 4);
  EXPECT_FALSE(d.app().dialogs().is_open());
  EXPECT_EQ(d.state().SaveChang, 1);
  EXPECT_FALSE(d.app().context().slots.has_save(1));
  EXPECT_EQ(s.SDN, 1);
  EXPECT_NE(export_button(d, ToolbarControl::Tow_Gallery), nullptr);
  EXPECT_EQ(d.cv().changTamp, 0);
  EXPECT_EQ(d.screen(), ScreenId::Rm_Tamplate);
  EXPECT_FALSE(d.app().engine().change_pending());
  ASSERT_LT(export_button(d, ToolbarControl::Tow_Social)->timer_left(ExportButton::kStepTimer),
            ExportButton::kFirstWait);  // still the first wait: the toolbar was on the screen
  ASSERT_TRUE(run_until_export_ends(d));
}

TEST(Toolbar, SaveShowsSavedOnceTheSaveIsWritten) {
  AppDriver d;
  open_sample_preview(d);
  RectF r = canvas_rect(d, ToolbarControl::static_save);
  d.press(r.x + r.w / 2, r.y + r.h / 2);
  d.run();  // pressed: the save is queued
  EXPECT_TRUE(d.app().dialogs().notice_text().empty());
  d.release(r.x + r.w / 2, r.y + r.h / 2);
  d.run();
  EXPECT_EQ(d.app().dialogs().notice_text(), "Saved");
  // It stands in place of the Save tile's label, inside the tile, clear of the other tiles.
  RectF box = d.app().dialogs().notice_box();
  EXPECT_GE(box.x, r.x - 1);
  EXPECT_LE(box.x + box.w, r.x + r.w + 1);
  EXPECT_GT(box.y, r.y + r.h / 2 - box.h / 2);
  EXPECT_LE(box.y + box.h, r.y + r.h);
}

TEST(Toolbar, AfterAnExportAndItsMessageTheFirstExportPressActs) {
  AppDriver d;
  PreviewState& s = open_sample_preview(d).state();
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  tap_control(d, ToolbarControl::Tow_Gallery);
  d.run(ExportButton::kFirstWait + ExportButton::kPageWait);
  type_name(d, "Mine");
  ASSERT_TRUE(run_until_export_ends(d));
  for (int i = 0; i < 100 && !d.app().dialogs().is_open(); ++i) d.run();
  ASSERT_TRUE(d.app().dialogs().is_open());  // "Saved to ..."
  // OK clicked within one frame, as a quick click does.
  RectF ok = d.dialog_button(AppDialogs::Answer::Ok);
  d.press(ok.x + ok.w / 2, ok.y + ok.h / 2);
  d.release(ok.x + ok.w / 2, ok.y + ok.h / 2);
  d.run();
  ASSERT_FALSE(d.app().dialogs().is_open());
  // The panel stayed open through the export: the first press closes it, the next opens it.
  ASSERT_EQ(s.SDN, 1);
  tap_control(d, ToolbarControl::static_export);
  EXPECT_EQ(s.SDN, 0);
  d.run(4);
  tap_control(d, ToolbarControl::static_export);
  EXPECT_EQ(s.SDN, 1);
}

TEST(Toolbar, EscapeClosesTheOpenPanelThenIsTheMenuButton) {
  AppDriver d;
  PreviewState& s = open_sample_preview(d).state();
  tap_control(d, ToolbarControl::static_export);
  d.run(4);
  ASSERT_EQ(s.SDN, 1);
  d.key(KeyCode::Escape);
  d.run();
  EXPECT_EQ(s.SDN, 0);
  EXPECT_EQ(export_button(d, ToolbarControl::Tow_Gallery), nullptr);
  EXPECT_FALSE(d.app().dialogs().is_open());
  d.run(4);
  d.key(KeyCode::Escape);  // never saved: the menu's question
  d.run();
  ASSERT_TRUE(d.app().dialogs().is_open());
  EXPECT_EQ(d.app().dialogs().top().text, "Are you sure EXIT without save ?");
  d.key(KeyCode::Enter);  // Yes
  EXPECT_TRUE(d.run_until(ScreenId::Rm_MainMenu, 5));
}

// The toolbar's art is the preview's alone: leaving the preview lets it go (its bar and panel
// are 11 MB as textures), and the preview opened again draws its toolbar as before.
TEST(Toolbar, LeavingThePreviewLetsItsArtGoAndTheNextPreviewDrawsItAgain) {
  AppDriver d;
  open_sample_preview(d);
  const Bitmap first = d.frame_bitmap();
  std::weak_ptr<const Image> bar = d.gfx().asset(ImageAsset::tb_bar);
  std::weak_ptr<const Image> icons = d.gfx().asset(ImageAsset::tb_icons);
  d.app().go_to(ScreenId::Rm_MainMenu);
  ASSERT_TRUE(d.run_until(ScreenId::Rm_MainMenu));
  d.run(40);
  EXPECT_TRUE(bar.expired());
  EXPECT_TRUE(icons.expired());
  d.app().go_to(ScreenId::Rm_Tamplate);
  ASSERT_TRUE(d.run_until(ScreenId::Rm_Tamplate));
  d.run(30);
  const Bitmap again = d.frame_bitmap();
  const int band_top = 1000;  // the toolbar, below the page
  ASSERT_EQ(first.height, again.height);
  EXPECT_TRUE(std::equal(first.rgba.begin() + size_t(band_top) * 720 * 4, first.rgba.end(),
                         again.rgba.begin() + size_t(band_top) * 720 * 4));
}

}  // namespace
}  // namespace resumaro::testing
