// The CV page on the preview world's top 2480 x 3508 units, drawn by the page renderer's three
// layers (background `Tamplate`, photo `Pic`, texts `Text`) exactly as the export draws it. The
// layers are made when the screen starts, from the CV record and the template of that moment.
//
// Nothing on the preview changes the page while the screen stays, so the page is drawn once, at
// full size, into a picture that every frame then shows (one copy instead of hundreds of draws);
// a half-size copy, reduced with an area filter, serves views that show more than about half the
// page's width, where a full-size source would alias. Drawing the full page takes longer than a
// frame may, so it is spread over the frames after the opening one, one layer a frame; the page is
// then read back into memory over a few more frames (kept for the export) and reduced on a worker
// thread. Until the full-size picture is drawn (and, before that, while the slot's photo is still
// being decoded) the page shows that it is busy. Without render targets the page is drawn item
// by item each frame. When the system drops the targets' pixels, the pictures are made anew.
//
// One component per page. Page 1's, once its texts are laid out, learns how many pages the CV
// runs to; for two it sets the preview's world to hold both and adds page 2's component, which
// draws the continuation page the same way, below page 1 after a gap.
#pragma once

#include <future>
#include <memory>
#include <optional>

#include "engine/engine.h"
#include "render/page_renderer.h"
#include "screens/app_context.h"

namespace resumaro {

class PreviewPage final : public Component {
 public:
  explicit PreviewPage(AppContext& ctx, int page = 1) : ctx_(ctx), page_(page == 2 ? 2 : 1) {
    depth = 300;
  }
  ~PreviewPage() override;
  void on_create() override;
  void on_step() override;
  bool wants_frames() const override { return renderer_ && !settled(); }
  void on_draw(Canvas& canvas) override;
  const PageRenderer* renderer() const { return renderer_ ? &*renderer_ : nullptr; }
  int page() const { return page_; }
  // Page 1: the pages the CV runs to, once known (0 before).
  int pages() const { return pages_; }
  // The page cannot be drawn into a picture (no render targets): the export has nothing to take.
  bool no_picture() const { return renderer_ && !full_; }
  // The page as drawn once at full size (null until it is wholly drawn, or when it could not be
  // made). A target to read while page_pixels() is null; once they are read, it may be a
  // picture of them (Graphics::settled_target).
  const ImagePtr& full_page() const { return ready_ ? full_ : kNone; }
  // The same pixels in memory, RGBA (null until read back): what the export writes. Never
  // changed once read: a new reading (after the targets were lost) is a new picture.
  std::shared_ptr<const Bitmap> page_pixels() const { return pixels_; }
  // The half-size copy has arrived from its worker (or will not come).
  bool settled() const {
    return ready_ && next_step_ >= renderer_->step_count() + 1 + kReadBackFrames &&
           picture_settled_ && !reducing_.valid();
  }

 private:
  void make_renderer();
  void start_pictures();
  void draw_busy(Canvas& canvas) const;
  // Page 1: the page count from the laid-out texts; page 2 added when there is one.
  void learn_pages();
  bool first_page_settled() const;

  inline static const ImagePtr kNone{};
  static constexpr int kReadBackFrames = 4;  // frames the read-back is spread over
  AppContext& ctx_;
  const int page_;
  int pages_ = 0;
  bool drawn_direct_ = false;  // drawn item by item at least once (no picture)
  // Page 2: page 1 had settled by the end of the last frame; page 2's drawing has begun.
  bool first_page_was_settled_ = false, after_first_page_ = false;
  std::optional<PageRenderer> renderer_;
  ImagePtr full_, half_;
  bool ready_ = false;   // full_ wholly drawn
  bool opening_ = false;  // in the frame that created the component
  int next_step_ = 0;    // the next drawing step of full_ (then one more: the read-back)
  int busy_frames_ = 0;  // frames shown busy, for the busy mark's motion
  std::shared_ptr<Bitmap> pixels_, reading_;
  bool picture_settled_ = false;  // full_ made a picture of pixels_ (or kept, where no gain)
  std::future<Bitmap> reducing_;  // the half-size copy, made off the frame loop
  uint64_t drawn_at_ = 0;         // the graphics' targets generation when full_ was drawn
};

// The fit report of the CV in the preview's template: the one the app keeps, else the one page
// 1's renderer made when it laid its texts out (then kept by the app). Null while the page is
// not laid out yet: this never lays it out, so asking costs a frame nothing.
const FitReport* preview_fit_report(AppContext& ctx, const Screen& screen);

}  // namespace resumaro
