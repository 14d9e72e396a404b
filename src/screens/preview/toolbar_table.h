// Where each toolbar control stands: offsets and scales relative to the view, so that the
// toolbar keeps its place and size on the screen at any zoom and pan. Every frame a control is at
// x = view x + x offset * v_scale, y = view y + (y offset + slide * Y_static) * v_scale, and its
// image is drawn at x scale * v_scale by y scale * v_scale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

#include "base/asset_table.h"
#include "platform/graphics.h"
#include "screens/preview/preview_state.h"

namespace resumaro {

enum class ToolbarControl : uint8_t {
  static_labil,         // toolbar background; runs the panel slide
  GallerySotial_labil,  // export panel background
  static_menu,          // back to the home screen
  static_save,          // save the CV
  static_changTamp,     // change template
  static_export,        // open or close the export panel
  static_edit,          // back to the editor
  Tow_Gallery,          // gallery export, while the panel is open
  Tow_Social,           // share export, while the panel is open
  kCount
};

// Frames of the toolbar icon strip (ImageAsset::tb_icons).
enum class ToolbarIcon : uint8_t { home, save, tamplate, share_out, edit, gallery, share, busy };

struct ToolbarRow {
  ToolbarControl id;
  float x, y;      // offsets at zoom 1, world units
  float slide;     // times Y_static added to y
  float xscale, yscale;
  ImageAsset image;
  ToolbarIcon icon;
  const char* label;  // drawn under (tiles) or beside (export buttons) the icon; null for none
};

inline constexpr ToolbarRow kToolbarTable[] = {
    {ToolbarControl::static_labil, 30, 3600, 1, 1, 1, ImageAsset::tb_bar, ToolbarIcon::home, nullptr},
    {ToolbarControl::GallerySotial_labil, 168, 3720, -1.8f, 1, 1, ImageAsset::tb_panel, ToolbarIcon::home, nullptr},
    {ToolbarControl::static_menu, 54, 3752, 1, 5, 5, ImageAsset::tb_menu, ToolbarIcon::home, "Home"},
    {ToolbarControl::static_save, 476, 3752, 1, 5, 5, ImageAsset::tb_save, ToolbarIcon::save, "Save"},
    {ToolbarControl::static_changTamp, 992, 3752, 1, 5, 5, ImageAsset::tb_template, ToolbarIcon::tamplate, "Template"},
    {ToolbarControl::static_export, 1550, 3752, 1, 5, 5, ImageAsset::tb_export, ToolbarIcon::share_out, "Export"},
    {ToolbarControl::static_edit, 2012, 3752, 1, 5, 5, ImageAsset::tb_edit, ToolbarIcon::edit, "Edit"},
    {ToolbarControl::Tow_Gallery, 220, 3580, 0, 8, 2, ImageAsset::tb_gallery, ToolbarIcon::gallery, "Save to Pictures"},
    {ToolbarControl::Tow_Social, 1500, 3580, 0, 8, 2, ImageAsset::tb_social, ToolbarIcon::share, "Share"},
};
static_assert(std::size(kToolbarTable) == size_t(ToolbarControl::kCount));

constexpr bool toolbar_table_in_order() {
  for (size_t i = 0; i < std::size(kToolbarTable); ++i)
    if (size_t(kToolbarTable[i].id) != i) return false;
  return true;
}
static_assert(toolbar_table_in_order());

constexpr const ToolbarRow& toolbar_row(ToolbarControl c) { return kToolbarTable[size_t(c)]; }

// The control's image as it is drawn this frame, and the world rectangle it covers.
inline ImageDraw toolbar_draw(const ToolbarRow& row, const PreviewState& s) {
  ImageDraw how;
  float v = float(s.v_scale);
  how.x = s.view.x + row.x * v;
  how.y = s.view.y + (row.y + row.slide * float(s.Y_static)) * v;
  how.xscale = row.xscale * v;
  how.yscale = row.yscale * v;
  return how;
}
inline RectF toolbar_rect(const ToolbarRow& row, const PreviewState& s) {
  const ImageSpec& spec = image_spec(row.image);
  ImageDraw how = toolbar_draw(row, s);
  return RectF{how.x, how.y, float(spec.width / spec.frames) * how.xscale,
               float(spec.height) * how.yscale};
}
// The same rectangle in canvas units, where the control shows on the screen.
inline RectF toolbar_canvas_rect(const ToolbarRow& row, const PreviewState& s) {
  RectF r = toolbar_rect(row, s);
  float kx = 720.f / s.view.w, ky = 1280.f / s.view.h;
  return RectF{(r.x - s.view.x) * kx, (r.y - s.view.y) * ky, r.w * kx, r.h * ky};
}

}  // namespace resumaro
