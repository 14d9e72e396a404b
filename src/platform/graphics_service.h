// The graphics service: a Canvas plus what only the app shell, the renderer tool and export need
// (assets, outside images, render targets, views, capture of the last drawn frame).
//
// Guarantees of an implementation:
//  - asset(id) never returns null once the service was created (creation fails otherwise);
//  - the "screen" target is a 720 x 1280 canvas that keeps the last drawn frame until the next
//    frame draws over it, so capture_last_frame() reads exactly what was last shown;
//  - load_image_file() decodes through image_decode.h (only PNG and JPEG, by content, the size
//    checked from the header before decoding, EXIF orientation applied), straight to at most
//    kDisplayPhotoShortSide on the shorter side and the texture limit on the longer (a large
//    photo is never held whole at full size); null on any failure;
//  - an image made from levels reports the full picture's size and is drawn in those units:
//    source rectangles and scales mean the same whichever level a draw reads, and a draw reads
//    the smallest level that still has the detail it needs (never more than the device's
//    texture limit holds);
//  - images and targets stay valid while a pointer to them is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/asset_table.h"
#include "imaging/image_decode.h"
#include "platform/graphics.h"

namespace resumaro {

inline constexpr int kCanvasWidth = 720;
inline constexpr int kCanvasHeight = 1280;

class Graphics;
class PageSource;

// A picture made from levels over several frames, so that no frame carries the upload of a whole
// photo: each step() hands about `budget_bytes` of pixels to the device; once it returns true,
// image() is the picture (null when it could not be made).
class ImageBuild {
 public:
  virtual ~ImageBuild() = default;
  virtual bool step(size_t budget_bytes) = 0;
  virtual ImagePtr image() = 0;
};

class Graphics : public Canvas {
 public:
  virtual const ImagePtr& asset(ImageAsset id) = 0;
  // An outside picture file; null when missing, not PNG or JPEG, too large or broken.
  virtual ImagePtr load_image_file(const std::string& path) = 0;
  virtual ImagePtr image_from_bitmap(const Bitmap& bitmap, const std::string& name) = 0;
  // A picture held as reduced copies (see make_levels); null when no texture could be made.
  virtual ImagePtr image_from_levels(const ImageLevels& levels, const std::string& name) = 0;
  // The same picture made step by step (see ImageBuild); by default in one step.
  virtual std::unique_ptr<ImageBuild> build_image_from_levels(ImageLevels levels,
                                                              std::string name);
  // Longest side of a picture the device can hold as one texture.
  virtual int max_image_side() const = 0;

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
  // A target drawn for good and `pixels`, all of it read back: a picture that draws exactly as
  // the target does, where such a picture draws faster (on the software renderer, pictures are
  // scaled from their pixels in place, targets are not); otherwise the target itself. The
  // picture made can be read as a target is (set_target, read_pixels) but never drawn into.
  virtual ImagePtr settled_target(const ImagePtr& target, const Bitmap& pixels) {
    (void)pixels;
    return target;
  }
  // A rectangle of the frame last drawn to the screen canvas.
  virtual Bitmap capture_last_frame(const RectI& rect) = 0;

  // The system may drop the pixels of every render target (a phone app sent to the background,
  // a lost graphics device). The host reports it with targets_lost(); whoever keeps a target
  // drawn once compares targets_generation() with the one it drew at and draws it again.
  virtual void targets_lost() = 0;
  virtual uint64_t targets_generation() const = 0;

  // Drops what is kept only to draw faster (texts rendered once and kept, texts laid out ahead,
  // scaled copies of pictures, textures made of packed art): after a screen that drew a whole
  // page, nothing page-sized stays behind. They are made again as they are drawn.
  virtual void drop_caches() {}
  // Lets the art assets first..last go, as a screen that alone draws them is left (the
  // preview's toolbar): asset() loads them again when next asked. A picture still held elsewhere
  // lives on with its holder.
  virtual void drop_art(ImageAsset first, ImageAsset last) {
    (void)first;
    (void)last;
  }

  // The text service and picture pixels behind this canvas (page_source.h), for a second canvas
  // that draws the same page, such as a PDF page; null when these graphics have none to give.
  virtual PageSource* page_source() { return nullptr; }
};

namespace detail {
class OneStepImageBuild final : public ImageBuild {
 public:
  OneStepImageBuild(Graphics& gfx, ImageLevels levels, std::string name)
      : gfx_(gfx), levels_(std::move(levels)), name_(std::move(name)) {}
  bool step(size_t) override {
    if (!done_) image_ = gfx_.image_from_levels(levels_, name_);
    done_ = true;
    levels_ = {};
    return true;
  }
  ImagePtr image() override { return image_; }

 private:
  Graphics& gfx_;
  ImageLevels levels_;
  std::string name_;
  ImagePtr image_;
  bool done_ = false;
};
}  // namespace detail

inline std::unique_ptr<ImageBuild> Graphics::build_image_from_levels(ImageLevels levels,
                                                                     std::string name) {
  return std::make_unique<detail::OneStepImageBuild>(*this, std::move(levels), std::move(name));
}

}  // namespace resumaro
