// Every image and sound the app loads, as one table each. Start-up loads them all and stops with
// a message naming the file when one is missing, so no lookup can fail later.
//
// Image files live in the build's asset folder, "images/<file>". An SVG is rasterised at the
// size given here (the whole strip: frames x frame width). A glyph strip is drawn from an icon
// font at load time: one frame per code point, each glyph centred in a square cell of
// `height` pixels, white on transparent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace resumaro {

enum class ImageAsset : uint16_t {
  // template backgrounds, 2480 x 3508
  Tamp01, Tamp02, Tamp03, Tamp04, Tamp05, Tamp06, Tamp07, Tamp08, Tamp09, Tamp10,
  // level indicators, five frames each (frame = level)
  blue_gray_box, sprite47, black_gray_box, white_empty_box, blue_white_box,
  faruz_white_bc, black_empty_bc, white_empty_bc, gray_white_c, gray_blue_c,
  // entry furniture drawn with its entry: the timeline dots of templates 1, 5, 8 and 10 (one
  // frame each, the dot centred in it) and template 9's badge behind a date
  entry_dots, date_badge,
  // the icons beside fields and headings, per template, one frame each, drawn with their text
  t03_icons, t04_icons, t05_icons, t06_icons, t07_icons, t08_icons, t09_icons,
  // heading and field art of templates 6 and 8 drawn with what it belongs to: template 6's
  // ribbon behind a right-hand heading, template 8's quotation mark before the profile
  t06_ribbon, t08_quote,
  // hobby icons, ten frames of white artwork
  H_White,
  // start-up screens
  logo, pen, title_back,
  // home screen
  home_back, home_delete, home_share_url, home_share_app,
  // the app's dialogs (the button: frame 0 Yes/OK, frame 1 No) and the notice's pill, drawn in
  // three parts (its two round ends and its middle, stretched to the text)
  dlg_panel, dlg_button, notice_pill,
  // template chooser: background, page dot, swipe arrow; thumbnails of the ten templates drawn
  // from the sample CV at build time (cmake/Thumbnails.cmake)
  car_back, car_dot, car_arrow,
  spr_item_1, spr_item_2, spr_item_3, spr_item_4, spr_item_5,
  spr_item_6, spr_item_7, spr_item_8, spr_item_9, spr_item_10,
  // photo controls on editor page 1: import, delete, the crop box's frame, fit, mirrors, turn, zoom
  photo_gallery, photo_delete, photo_frame, photo_fit, photo_hflip, photo_vflip, photo_rotate,
  photo_zoomin, photo_zoomout,
  // preview toolbar: bar, export panel, the five button tiles, the two export buttons, the busy
  // badge (canvas units) and the toolbar's icons
  tb_bar, tb_panel, tb_menu, tb_save, tb_template, tb_export, tb_edit, tb_gallery, tb_social,
  tb_busy, tb_icons,
  // editor pages: a background per page, the held row, the notice strip, the page tabs (frame 1
  // marks the open page) and icons, the menu buttons (Exit, Preview, Save), the chosen gender
  // marker, the chosen hobby's disc, the five-frame level bar (frame = level)
  ed_back1, ed_back2, ed_back3, ed_back4, ed_back5, ed_row, ed_notice, ed_tab, ed_page_icons,
  ed_menu, ed_marker, ed_hobby_on, input_box,
  kCount
};

enum class AssetKind : uint8_t { Svg, Png, GlyphStrip };

enum class IconFont : uint8_t { None, MaterialIcons, MaterialDesignIcons };

// One frame of a glyph strip: an icon font and a code point in it.
struct Glyph {
  IconFont font;
  char32_t code;
};

struct ImageSpec {
  ImageAsset id;
  const char* name;
  AssetKind kind;
  const char* file;     // under images/, or the icon font's file for a glyph strip
  int width, height;    // of the whole strip, in pixels
  int frames;
  const Glyph* glyphs = nullptr;  // one per frame, for a glyph strip
};

// Hobby glyphs, in hobby order: baseball, handball, cycling, football, reading, music, camera,
// bowling, swimming, gaming. Only the second icon font has a bowling glyph.
inline constexpr Glyph kHobbyGlyphs[10] = {
    {IconFont::MaterialIcons, 0xEA51},       {IconFont::MaterialIcons, 0xEA33},
    {IconFont::MaterialIcons, 0xE52F},       {IconFont::MaterialIcons, 0xEA2F},
    {IconFont::MaterialIcons, 0xEA19},       {IconFont::MaterialIcons, 0xE405},
    {IconFont::MaterialIcons, 0xE412},       {IconFont::MaterialDesignIcons, 0xF0D3},
    {IconFont::MaterialIcons, 0xEB48},       {IconFont::MaterialIcons, 0xEA28}};

// Toolbar icons, in ToolbarIcon order: home, save, template, export, edit, gallery, share, busy.
inline constexpr Glyph kToolbarGlyphs[8] = {
    {IconFont::MaterialIcons, 0xE88A}, {IconFont::MaterialIcons, 0xE161},
    {IconFont::MaterialIcons, 0xE41D}, {IconFont::MaterialIcons, 0xE6B8},
    {IconFont::MaterialIcons, 0xE3C9}, {IconFont::MaterialIcons, 0xE413},
    {IconFont::MaterialIcons, 0xE80D}, {IconFont::MaterialIcons, 0xE863}};

inline constexpr ImageSpec kImageTable[] = {
    {ImageAsset::Tamp01, "Tamp01", AssetKind::Svg, "Tamp01.svg", 2480, 3508, 1},
    {ImageAsset::Tamp02, "Tamp02", AssetKind::Svg, "Tamp02.svg", 2480, 3508, 1},
    {ImageAsset::Tamp03, "Tamp03", AssetKind::Svg, "Tamp03.svg", 2480, 3508, 1},
    {ImageAsset::Tamp04, "Tamp04", AssetKind::Svg, "Tamp04.svg", 2480, 3508, 1},
    {ImageAsset::Tamp05, "Tamp05", AssetKind::Svg, "Tamp05.svg", 2480, 3508, 1},
    {ImageAsset::Tamp06, "Tamp06", AssetKind::Svg, "Tamp06.svg", 2480, 3508, 1},
    {ImageAsset::Tamp07, "Tamp07", AssetKind::Svg, "Tamp07.svg", 2480, 3508, 1},
    {ImageAsset::Tamp08, "Tamp08", AssetKind::Svg, "Tamp08.svg", 2480, 3508, 1},
    {ImageAsset::Tamp09, "Tamp09", AssetKind::Svg, "Tamp09.svg", 2480, 3508, 1},
    {ImageAsset::Tamp10, "Tamp10", AssetKind::Svg, "Tamp10.svg", 2480, 3508, 1},
    {ImageAsset::blue_gray_box, "blue_gray_box", AssetKind::Svg, "blue_gray_box.svg", 2000, 20, 5},
    {ImageAsset::sprite47, "sprite47", AssetKind::Svg, "sprite47.svg", 1800, 30, 5},
    {ImageAsset::black_gray_box, "black_gray_box", AssetKind::Svg, "black_gray_box.svg", 2000, 20, 5},
    {ImageAsset::white_empty_box, "white_empty_box", AssetKind::Svg, "white_empty_box.svg", 1450, 24, 5},
    {ImageAsset::blue_white_box, "blue_white_box", AssetKind::Svg, "blue_white_box.svg", 2000, 20, 5},
    {ImageAsset::faruz_white_bc, "faruz_white_bc", AssetKind::Svg, "faruz_white_bc.svg", 2000, 48, 5},
    {ImageAsset::black_empty_bc, "black_empty_bc", AssetKind::Svg, "black_empty_bc.svg", 1800, 40, 5},
    {ImageAsset::white_empty_bc, "white_empty_bc", AssetKind::Svg, "white_empty_bc.svg", 1800, 20, 5},
    {ImageAsset::gray_white_c, "gray_white_c", AssetKind::Svg, "gray_white_c.svg", 1150, 230, 5},
    {ImageAsset::gray_blue_c, "gray_blue_c", AssetKind::Svg, "gray_blue_c.svg", 1080, 216, 5},
    {ImageAsset::entry_dots, "entry_dots", AssetKind::Svg, "entry_dots.svg", 192, 48, 4},
    {ImageAsset::date_badge, "date_badge", AssetKind::Svg, "date_badge.svg", 266, 100, 1},
    {ImageAsset::t03_icons, "t03_icons", AssetKind::Svg, "t03_icons.svg", 312, 78, 4},
    {ImageAsset::t04_icons, "t04_icons", AssetKind::Svg, "t04_icons.svg", 438, 73, 6},
    {ImageAsset::t05_icons, "t05_icons", AssetKind::Svg, "t05_icons.svg", 1350, 90, 15},
    {ImageAsset::t06_icons, "t06_icons", AssetKind::Svg, "t06_icons.svg", 234, 78, 3},
    {ImageAsset::t07_icons, "t07_icons", AssetKind::Svg, "t07_icons.svg", 730, 73, 10},
    {ImageAsset::t08_icons, "t08_icons", AssetKind::Svg, "t08_icons.svg", 1168, 73, 16},
    {ImageAsset::t09_icons, "t09_icons", AssetKind::Svg, "t09_icons.svg", 378, 63, 6},
    {ImageAsset::t06_ribbon, "t06_ribbon", AssetKind::Svg, "t06_ribbon.svg", 471, 80, 1},
    {ImageAsset::t08_quote, "t08_quote", AssetKind::Svg, "t08_quote.svg", 86, 66, 1},
    {ImageAsset::H_White, "H_White", AssetKind::GlyphStrip, "", 2000, 200, 10,
     kHobbyGlyphs},
    {ImageAsset::logo, "logo", AssetKind::Svg, "logo.svg", 3840, 320, 12},
    {ImageAsset::pen, "pen", AssetKind::Svg, "pen.svg", 240, 560, 1},
    {ImageAsset::title_back, "title_back", AssetKind::Svg, "title_back.svg", 720, 1280, 1},
    {ImageAsset::home_back, "home_back", AssetKind::Svg, "home_back.svg", 720, 1280, 1},
    {ImageAsset::home_delete, "home_delete", AssetKind::Svg, "home_delete.svg", 64, 64, 1},
    {ImageAsset::home_share_url, "home_share_url", AssetKind::Svg, "home_share_url.svg", 210, 60, 1},
    {ImageAsset::home_share_app, "home_share_app", AssetKind::Svg, "home_share_app.svg", 60, 60, 1},
    {ImageAsset::dlg_panel, "dlg_panel", AssetKind::Svg, "dlg_panel.svg", 600, 300, 1},
    {ImageAsset::dlg_button, "dlg_button", AssetKind::Svg, "dlg_button.svg", 460, 76, 2},
    {ImageAsset::notice_pill, "notice_pill", AssetKind::Svg, "notice_pill.svg", 112, 56, 1},
    {ImageAsset::car_back, "car_back", AssetKind::Svg, "car_back.svg", 720, 1280, 1},
    {ImageAsset::car_dot, "car_dot", AssetKind::Svg, "car_dot.svg", 32, 32, 1},
    {ImageAsset::car_arrow, "car_arrow", AssetKind::Svg, "car_arrow.svg", 28, 48, 1},
    {ImageAsset::spr_item_1, "spr_item_1", AssetKind::Png, "spr_item_1.png", 480, 679, 1},
    {ImageAsset::spr_item_2, "spr_item_2", AssetKind::Png, "spr_item_2.png", 480, 679, 1},
    {ImageAsset::spr_item_3, "spr_item_3", AssetKind::Png, "spr_item_3.png", 480, 679, 1},
    {ImageAsset::spr_item_4, "spr_item_4", AssetKind::Png, "spr_item_4.png", 480, 679, 1},
    {ImageAsset::spr_item_5, "spr_item_5", AssetKind::Png, "spr_item_5.png", 480, 679, 1},
    {ImageAsset::spr_item_6, "spr_item_6", AssetKind::Png, "spr_item_6.png", 480, 679, 1},
    {ImageAsset::spr_item_7, "spr_item_7", AssetKind::Png, "spr_item_7.png", 480, 679, 1},
    {ImageAsset::spr_item_8, "spr_item_8", AssetKind::Png, "spr_item_8.png", 480, 679, 1},
    {ImageAsset::spr_item_9, "spr_item_9", AssetKind::Png, "spr_item_9.png", 480, 679, 1},
    {ImageAsset::spr_item_10, "spr_item_10", AssetKind::Png, "spr_item_10.png", 480, 679, 1},
    // ---- photo controls on editor page 1 ----
    {ImageAsset::photo_gallery, "photo_gallery", AssetKind::Svg, "photo_gallery.svg", 90, 90, 1},
    {ImageAsset::photo_delete, "photo_delete", AssetKind::Svg, "photo_delete.svg", 90, 90, 1},
    {ImageAsset::photo_frame, "photo_frame", AssetKind::Svg, "photo_frame.svg", 360, 360, 1},
    {ImageAsset::photo_fit, "photo_fit", AssetKind::Svg, "photo_fit.svg", 90, 90, 1},
    {ImageAsset::photo_hflip, "photo_hflip", AssetKind::Svg, "photo_hflip.svg", 90, 90, 1},
    {ImageAsset::photo_vflip, "photo_vflip", AssetKind::Svg, "photo_vflip.svg", 90, 90, 1},
    {ImageAsset::photo_rotate, "photo_rotate", AssetKind::Svg, "photo_rotate.svg", 90, 90, 1},
    {ImageAsset::photo_zoomin, "photo_zoomin", AssetKind::Svg, "photo_zoomin.svg", 100, 50, 1},
    {ImageAsset::photo_zoomout, "photo_zoomout", AssetKind::Svg, "photo_zoomout.svg", 100, 50, 1},
    // ---- preview toolbar (drawn at the toolbar table's scales: tiles x5, export buttons 8 x 2) ----
    {ImageAsset::tb_bar, "tb_bar", AssetKind::Svg, "tb_bar.svg", 2420, 808, 1},
    {ImageAsset::tb_panel, "tb_panel", AssetKind::Svg, "tb_panel.svg", 2144, 400, 1},
    {ImageAsset::tb_menu, "tb_menu", AssetKind::Svg, "tb_menu.svg", 72, 96, 1},
    {ImageAsset::tb_save, "tb_save", AssetKind::Svg, "tb_save.svg", 91, 96, 1},
    {ImageAsset::tb_template, "tb_template", AssetKind::Svg, "tb_template.svg", 100, 96, 1},
    {ImageAsset::tb_export, "tb_export", AssetKind::Svg, "tb_export.svg", 80, 96, 1},
    {ImageAsset::tb_edit, "tb_edit", AssetKind::Svg, "tb_edit.svg", 83, 96, 1},
    {ImageAsset::tb_gallery, "tb_gallery", AssetKind::Svg, "tb_gallery.svg", 95, 60, 1},
    {ImageAsset::tb_social, "tb_social", AssetKind::Svg, "tb_social.svg", 95, 60, 1},
    {ImageAsset::tb_busy, "tb_busy", AssetKind::Svg, "tb_busy.svg", 400, 96, 1},
    {ImageAsset::tb_icons, "tb_icons", AssetKind::GlyphStrip, "", 896, 112, 8, kToolbarGlyphs},
    // ---- editor pages ----
    {ImageAsset::ed_back1, "ed_back1", AssetKind::Svg, "ed_back1.svg", 720, 1280, 1},
    {ImageAsset::ed_back2, "ed_back2", AssetKind::Svg, "ed_back2.svg", 720, 1280, 1},
    {ImageAsset::ed_back3, "ed_back3", AssetKind::Svg, "ed_back3.svg", 720, 1280, 1},
    {ImageAsset::ed_back4, "ed_back4", AssetKind::Svg, "ed_back4.svg", 720, 1280, 1},
    {ImageAsset::ed_back5, "ed_back5", AssetKind::Svg, "ed_back5.svg", 720, 1280, 1},
    {ImageAsset::ed_row, "ed_row", AssetKind::Svg, "ed_row.svg", 720, 60, 1},
    {ImageAsset::ed_notice, "ed_notice", AssetKind::Svg, "ed_notice.svg", 400, 40, 1},
    {ImageAsset::ed_tab, "ed_tab", AssetKind::Svg, "ed_tab.svg", 288, 96, 2},
    {ImageAsset::ed_page_icons, "ed_page_icons", AssetKind::Svg, "ed_page_icons.svg", 260, 52, 5},
    {ImageAsset::ed_menu, "ed_menu", AssetKind::Svg, "ed_menu.svg", 630, 64, 3},
    {ImageAsset::ed_marker, "ed_marker", AssetKind::Svg, "ed_marker.svg", 160, 56, 1},
    {ImageAsset::ed_hobby_on, "ed_hobby_on", AssetKind::Svg, "ed_hobby_on.svg", 80, 80, 1},
    {ImageAsset::input_box, "input_box", AssetKind::Svg, "input_box.svg", 1080, 40, 5},
};
static_assert(std::size(kImageTable) == size_t(ImageAsset::kCount), "one row per image asset");

constexpr const ImageSpec& image_spec(ImageAsset id) { return kImageTable[size_t(id)]; }

constexpr bool image_table_in_order() {
  for (size_t i = 0; i < std::size(kImageTable); ++i)
    if (size_t(kImageTable[i].id) != i) return false;
  return true;
}
static_assert(image_table_in_order());

enum class SoundAsset : uint8_t { klick_snd, intro_snd, snd_tock, kCount };

struct SoundSpec {
  SoundAsset id;
  const char* name;
  const char* file;  // under sounds/
};

inline constexpr SoundSpec kSoundTable[] = {
    {SoundAsset::klick_snd, "klick_snd", "klick.wav"},
    {SoundAsset::intro_snd, "intro_snd", "intro.wav"},
    {SoundAsset::snd_tock, "snd_tock", "tock.wav"},
};
static_assert(std::size(kSoundTable) == size_t(SoundAsset::kCount), "one row per sound asset");

}  // namespace resumaro
