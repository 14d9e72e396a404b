// The home screen's state and geometry: what its components share while the screen runs. It is
// rebuilt from the slot files every time the screen starts.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "document/slot_files.h"
#include "imaging/image_decode.h"
#include "platform/graphics.h"

namespace resumaro {

// Per-slot geometry in canvas units.
struct SlotGeometry {
  float home_x, home_y;    // top-left of the picture
  float label_x, label_y;  // top-centre of the name label
  // Drop rectangle, open bounds: x0 < x < x1 and y0 < y < y1.
  float drop_x0, drop_x1, drop_y0, drop_y1;
};

// The bottom row's drop rectangles end at different heights (1090 and 1150).
inline constexpr SlotGeometry kSlotGeometry[kSlotCount] = {
    {47, 231, 180, 623, 70, 290, 250, 580},
    {397, 231, 530, 623, 420, 640, 250, 580},
    {47, 788, 180, 1182, 70, 290, 800, 1090},
    {397, 788, 530, 1182, 420, 640, 800, 1150},
};

inline constexpr float kPictureScale = 0.375f;
// A slot thumbnail drawn at kPictureScale.
inline constexpr float kPictureWidth = kThumbnailWidth * kPictureScale;
inline constexpr float kPictureHeight = kThumbnailHeight * kPictureScale;
// A press whose picture moved further than this on one axis is a drag.
inline constexpr float kDragThreshold = 50;
// The dragged copy fades in from kDragThreshold of average displacement, by this much per unit.
inline constexpr float kDragFadePerUnit = 0.005f;

inline constexpr float kHintX = 360, kHintY = 1230;
inline constexpr char kHintText[] = "Drag & drop to copy CV";
inline constexpr FontId kLabelFont = FontId::Colibri30;

constexpr const SlotGeometry& slot_geometry(int slot) { return kSlotGeometry[slot - 1]; }

constexpr bool in_drop_rect(int slot, float x, float y) {
  const SlotGeometry& g = slot_geometry(slot);
  return x > g.drop_x0 && x < g.drop_x1 && y > g.drop_y0 && y < g.drop_y1;
}

// The touch area of slot control n: its picture frame.
constexpr RectF slot_area(int slot) {
  const SlotGeometry& g = slot_geometry(slot);
  return RectF{g.home_x, g.home_y, kPictureWidth, kPictureHeight};
}

// The touch area of slot delete control n: a badge centred on the picture's top-right corner, so
// its inner quarter overlaps the slot control (one press there arms both).
inline constexpr float kDeleteSize = 64;
constexpr RectF delete_area(int slot) {
  const SlotGeometry& g = slot_geometry(slot);
  return RectF{g.home_x + kPictureWidth - kDeleteSize / 2, g.home_y - kDeleteSize / 2, kDeleteSize,
               kDeleteSize};
}

// A slot thumbnail read where the files are written (in order after a write of it) and decoded on
// a thread of its own: `levels` is set there, then `done`; empty levels when it did not decode.
struct ThumbnailDecode {
  std::atomic<bool> done{false};
  std::atomic<bool> wanted{true};  // false once the screen is gone: the decode is skipped
  ImageLevels levels;
  // Frame loop only:
  uint64_t started_frame = 0;
  bool uploaded = false;  // `levels` went to the device as `picture` (null: did not decode)
  ImagePtr picture;
};

// One slot as the screen shows it.
struct SlotView {
  int icon = 0;           // 1: shown as holding a CV (save file and thumbnail exist)
  ImagePtr spriteCV;      // its picture; may be shared with another slot after a copy
  // Its picture while still decoded (shown as busy); shared with a slot copied from it.
  std::shared_ptr<ThumbnailDecode> loading;
  std::string IconName;   // its name label
  float CVx = 0, CVy = 0;                      // where the picture is dragged to
  float movePixelsCVx = 0, movePixelsCVy = 0;  // its home position
  bool saved = false;     // a save file exists: the delete control is shown
};

// A change of slot files under way off the frame loop: while it runs the slot it changes shows as
// busy and no slot takes a press, a drop or a delete.
struct SlotChangeRun {
  enum class Kind {
    None,
    Copy,      // `from` into `slot`
    Delete,    // `slot`
    SetAside,  // `slot`'s unreadable save file moved aside as it opens
  };
  Kind kind = Kind::None;
  int from = 0, slot = 0;
  SlotChange outcome;
  uint64_t started_frame = 0;
  int old_template = 0;  // Copy: `slot`'s template entry before (0: unknown), put back on failure
};

struct HomeState {
  std::array<SlotView, kSlotCount> slots;
  SlotChangeRun change;
  int busy_frames = 0;  // frames something was waited for: the busy marks' motion
  int Sclick = 0;     // slot whose opening the current press arms
  int Dclick = 0;     // slot whose deletion the current press arms
  int move = 0;       // slot on whose control the current press began (the drag source)
  int isClicked = 0;  // a press on a slot control is in progress
  float clickPositionCVx = 0, clickPositionCVy = 0;  // touch position at the previous frame
  int finger = -1;    // the touch that pressed the slot control

  SlotView& slot(int n) { return slots[size_t(n - 1)]; }
  const SlotView& slot(int n) const { return slots[size_t(n - 1)]; }
  bool busy() const { return change.kind != SlotChangeRun::Kind::None; }
  // Whether slot n waits for work off the frame loop: its picture decoded or its files changed.
  bool slot_busy(int n) const { return slot(n).loading || (busy() && change.slot == n); }
  // The slot a copy under way goes into; 0: none.
  int copy_target() const { return change.kind == SlotChangeRun::Kind::Copy ? change.slot : 0; }
  bool any_cv() const {
    for (const SlotView& s : slots)
      if (s.icon == 1) return true;
    return false;
  }
};

}  // namespace resumaro
