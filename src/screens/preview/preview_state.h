// The preview's state: the view onto the 2480 x 4408 world (the page on top, the toolbar band
// below; a CV that runs to a second page has it below the first, after a gap, and the world
// grows by as much), the zoom, the freeze flag and the values the toolbar and the export keep.
// One object per preview screen, reached by every component of that screen
// (PreviewScreen::state()).
#pragma once

#include <algorithm>

#include "platform/graphics.h"
#include "screens/screen_ids.h"

namespace resumaro {

inline constexpr float kPageBottom = 3508;  // the page fills the world's top 2480 x 3508
inline constexpr float kPageGap = 120;      // between page 1's foot and page 2's top
inline constexpr float kPage2Top = kPageBottom + kPageGap;
// The band below the last page, where the toolbar stands at zoom 1.
inline constexpr float kBandHeight = kPreviewWorldHeight - kPageBottom;

// World y of the top of page `page` (1 or 2).
constexpr float page_top(int page) { return page == 2 ? kPage2Top : 0; }
// The world's height for a CV of `pages` pages: the last page's foot, then the band.
constexpr float world_height(int pages) {
  return pages == 2 ? kPage2Top + kPageBottom + kBandHeight : kPreviewWorldHeight;
}

struct PreviewState {
  // The world rectangle shown on the whole 720 x 1280 canvas.
  RectF view{0, 0, kPreviewWorldWidth, kPreviewWorldHeight};
  // The view's size when the screen started; outside an export the view is this x v_scale.
  float full_w = kPreviewWorldWidth, full_h = kPreviewWorldHeight;
  double v_scale = 1;  // 1 shows the whole world, 0.25 a quarter of its width
  double zoom_min = 0.25, zoom_max = 1;
  // Pinch: distance between the touches when the second one went down, times v_scale then.
  double pinch_reference = 0;
  // Pan: the world point under the first touch when it went down.
  float grab_x = 0, grab_y = 0;

  // The pages the CV runs to, once the page has been laid out (1 until then), and the world's
  // height that follows from it.
  int pages = 1;
  float world_h = kPreviewWorldHeight;

  int Pause = 0;     // 1 while an export runs: zoom, pan and the toolbar ignore touches
  int SDN = 0;       // export panel open
  int Y_static = 0;  // export panel slide, 0 ... 100 in steps of 25
  int GalleryB = 1;  // a gallery export may start (0 while a share export runs)
  int SocialB = 1;   // a share export may start (0 while a gallery export runs)
};

// Zoom reset (the export's): v_scale back to 1. The view is set by the caller.
inline void zoom_reset(PreviewState& s) { s.v_scale = 1; }

// World point under canvas point (cx, cy).
inline float world_x(const RectF& view, float cx) { return view.x + cx * view.w / 720.f; }
inline float world_y(const RectF& view, float cy) { return view.y + cy * view.h / 1280.f; }

// Keeps the view inside the world: x into 0 ... 2480 - w and y into 0 ... world height - h, 0
// where the upper bound is below 0. At zoom 1 a one-page world leaves no room to move; a
// two-page one lets the view go down to page 2.
inline void clamp_view(RectF& v, float world_h) {
  v.x = std::max(0.f, std::min(v.x, kPreviewWorldWidth - v.w));
  v.y = std::max(0.f, std::min(v.y, world_h - v.h));
}
inline void clamp_view(PreviewState& s) { clamp_view(s.view, s.world_h); }

// Sets the pages the CV runs to, and the world with them; a view past the new world's foot is
// brought back in.
inline void set_pages(PreviewState& s, int pages) {
  s.pages = pages == 2 ? 2 : 1;
  s.world_h = world_height(s.pages);
  clamp_view(s);
}

// Desktop zoom (wheel, Ctrl+drag): sets v_scale (within the limits) and sizes the view from the
// full view, keeping the world point under canvas point (cx, cy) where it is, then clamps.
inline void zoom_about(PreviewState& s, double scale, float cx, float cy) {
  float wx = world_x(s.view, cx), wy = world_y(s.view, cy);
  s.v_scale = std::clamp(scale, s.zoom_min, s.zoom_max);
  s.view.w = float(s.full_w * s.v_scale);
  s.view.h = float(s.full_h * s.v_scale);
  s.view.x = wx - cx * s.view.w / 720.f;
  s.view.y = wy - cy * s.view.h / 1280.f;
  clamp_view(s);
}

}  // namespace resumaro
