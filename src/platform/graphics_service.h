// The graphics service: a Canvas plus what only the app shell, the renderer tool and export need
// (assets, outside images, render targets, views, capture of the last drawn frame).
//
// Guarantees of an implementation:
//  - asset(id) never returns null once the service was created (creation fails otherwise);
//  - the "screen" target is a 720 x 1280 canvas that keeps the last drawn frame until the next
//    frame draws over it, so capture_last_frame() reads exactly what was last shown;
//  - load_image_file() accepts only PNG and JPEG, reads the dimensions from the header first and
//    refuses anything above kMaxImagePixels before decoding; it returns null on any failure;
//  - images and targets stay valid while a pointer to them is held.
#pragma once

#include <cstdint>
#include <string>

#include "platform/asset_table.h"
#include "platform/graphics.h"

namespace resumaro {

inline constexpr int kCanvasWidth = 720;
inline constexpr int kCanvasHeight = 1280;
// Largest outside picture accepted (pixels): a 48-megapixel phone photo passes, a bomb does not.
inline constexpr long long kMaxImagePixels = 50'000'000;

class Graphics : public Canvas {
 public:
  virtual const ImagePtr& asset(ImageAsset id) = 0;
  // An outside picture file; null when missing, not PNG or JPEG, too large or broken.
  virtual ImagePtr load_image_file(const std::string& path) = 0;
  virtual ImagePtr image_from_bitmap(const Bitmap& bitmap, const std::string& name) = 0;

  // Off-screen target of the given size; draw into it after set_target(). An `opaque` target is
  // drawn elsewhere as a solid picture, ignoring its alpha (for a fully painted page).
  virtual ImagePtr create_target(int width, int height, bool opaque = false) = 0;
  // Directs drawing into `target`, or into the screen canvas when null. Resets the view.
  virtual void set_target(const ImagePtr& target) = 0;
  // Maps the world rectangle `view` onto the whole current target (identity by default).
  virtual void set_view(const RectF& view) = 0;
  virtual void reset_view() = 0;
  // Pixels of the current target (RGBA; alpha as drawn).
  virtual Bitmap read_pixels(const RectI& rect) = 0;
  // A rectangle of the frame last drawn to the screen canvas.
  virtual Bitmap capture_last_frame(const RectI& rect) = 0;

  // The system may drop the pixels of every render target (a phone app sent to the background,
  // a lost graphics device). The host reports it with targets_lost(); whoever keeps a target
  // drawn once compares targets_generation() with the one it drew at and draws it again.
  virtual void targets_lost() = 0;
  virtual uint64_t targets_generation() const = 0;
};

}  // namespace resumaro
