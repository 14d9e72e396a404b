// The preview's state: the view onto the 2480 x 4408 world (the page on top, the toolbar band
// below), the zoom, the freeze flag and the values the toolbar and the export keep. One object
// per preview screen, reached by every component of that screen (PreviewScreen::state()).
#pragma once

#include <algorithm>

#include "platform/graphics.h"
#include "screens/screen_ids.h"

namespace resumaro {

inline constexpr float kPageBottom = 3508;  // the page fills the world's top 2480 x 3508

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

// Keeps the view inside the world: x into 0 ... 2480 - w and y into 0 ... 4408 - h, 0 where the
// upper bound is below 0.
inline void clamp_view(RectF& v) {
  v.x = std::max(0.f, std::min(v.x, kPreviewWorldWidth - v.w));
  v.y = std::max(0.f, std::min(v.y, kPreviewWorldHeight - v.h));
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
  clamp_view(s.view);
}

}  // namespace resumaro
