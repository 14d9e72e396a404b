#include "screens/preview/preview_page.h"

#include <algorithm>
#include <chrono>

#include "render/page_downscale.h"
#include "render/page_images.h"
#include "render/photo_placement.h"
#include "screens/busy_squares.h"
#include "screens/preview/preview_screen.h"

namespace resumaro {

namespace {

constexpr Color kBusyPaper = rgb(0xF2F3F5);
constexpr Color kBusyDot = rgb(0xC5CBD3);
constexpr Color kBusyDotLit = rgb(0x3A6EA5);

}  // namespace

PreviewPage::~PreviewPage() {
  if (reducing_.valid()) reducing_.wait();
}

void PreviewPage::on_create() {
  opening_ = true;
  // A slot's photo still being decoded: the page waits for it, shown busy, so that neither the
  // screen nor a thumbnail shows the CV without its photo.
  if (!ctx_.cv.photo_pending) make_renderer();
}

void PreviewPage::make_renderer() {
  int tamplate = ctx_.state.CV_Tamplate;
  renderer_.emplace(ctx_.cv, tamplate, page_images_from(ctx_.gfx, tamplate), page_);
  start_pictures();
}

void PreviewPage::start_pictures() {
  Graphics& gfx = ctx_.gfx;
  if (reducing_.valid()) reducing_.wait();
  reducing_ = {};
  drawn_at_ = gfx.targets_generation();
  ready_ = false;
  next_step_ = 0;
  half_.reset();
  pixels_.reset();
  picture_settled_ = false;
  reading_.reset();
  full_ = gfx.create_target(int(kPageWidth), int(kPageHeight), true);
}

void PreviewPage::on_step() {
  if (!renderer_) {
    ++busy_frames_;
    if (ctx_.cv.photo_pending) return;
    make_renderer();  // the photo came (the next frame draws the first layer)
    opening_ = true;
    return;
  }
  Graphics& gfx = ctx_.gfx;
  if (full_ && drawn_at_ != gfx.targets_generation()) start_pictures();
  if (!full_) {
    if (drawn_direct_ && page_ == 1) learn_pages();
    return;
  }
  if (opening_) {
    opening_ = false;  // the frame that opens the screen does only that
    return;
  }
  if (page_ == 2 && next_step_ == 0 && !after_first_page_) {
    // Page 1's last work (taking in its half-size copy) has a frame of its own, not shared with
    // page 2's: page 2 starts the frame after page 1 has settled.
    ++busy_frames_;
    after_first_page_ = first_page_was_settled_;
    first_page_was_settled_ = first_page_settled();
    if (!after_first_page_) return;
  }
  const int steps = renderer_->step_count();
  if (next_step_ < steps) {
    // One layer a frame: each takes a fraction of what the whole page would block a frame for.
    ++busy_frames_;
    gfx.set_target(full_);
    renderer_->draw_step(gfx, next_step_++);
    gfx.set_target(nullptr);
    ready_ = next_step_ == steps;
    return;
  }
  const int page_w = int(kPageWidth), page_h = int(kPageHeight);
  if (next_step_ < steps + 1 + kReadBackFrames) {
    // Read back in parts over a few frames: first the memory, then a part of the rows a frame.
    int part = next_step_++ - steps;
    if (part == 0) {
      reading_ = std::make_shared<Bitmap>();
      reading_->width = page_w;
      reading_->height = page_h;
      reading_->rgba.resize(size_t(page_w) * size_t(page_h) * 4);
      return;
    }
    if (!reading_) return;
    int top = page_h * (part - 1) / kReadBackFrames, bottom = page_h * part / kReadBackFrames;
    gfx.set_target(full_);
    Bitmap rows = gfx.read_pixels(RectI{0, top, page_w, bottom - top});
    gfx.set_target(nullptr);
    if (rows.width != page_w) {
      reading_.reset();
      return;
    }
    std::copy(rows.rgba.begin(), rows.rgba.end(), reading_->rgba.begin() + ptrdiff_t(size_t(top) * size_t(page_w) * 4));
    if (part < kReadBackFrames) return;
    pixels_ = std::move(reading_);
    reducing_ = std::async(std::launch::async, [page = pixels_] {
      Bitmap half = downscale_area(*page, page->width / 2, page->height / 2);
      // The page is painted everywhere: keep it solid whatever alpha the blending left.
      for (size_t i = 3; i < half.rgba.size(); i += 4) half.rgba[i] = 255;
      return half;
    });
    return;
  }
  // A frame of its own, once the read-back is over.
  if (page_ == 1 && pages_ == 0 && (picture_settled_ || !pixels_)) return learn_pages();
  if (pixels_ && !picture_settled_) {
    // The frame after the read-back: from here on the page is only drawn, as a picture of what
    // was read where that draws faster (Graphics::settled_target).
    picture_settled_ = true;
    full_ = gfx.settled_target(full_, *pixels_);
    return;
  }
  if (reducing_.valid() && reducing_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    Bitmap half = reducing_.get();
    if (half.width > 0) half_ = gfx.image_from_bitmap(half, "preview page, half size");
  }
}

bool PreviewPage::first_page_settled() const {
  if (!screen) return true;
  for (const auto& c : screen->components())
    if (auto* p = dynamic_cast<const PreviewPage*>(c.get()); p && p->page_ == 1)
      return p->settled();
  return true;
}

void PreviewPage::learn_pages() {
  if (page_ != 1 || pages_ != 0) return;
  // Cheap here: the texts were laid out when they were drawn.
  pages_ = renderer_->page_count(ctx_.gfx) == 2 ? 2 : 1;
  auto* preview = dynamic_cast<PreviewScreen*>(screen);
  if (!preview) return;
  set_pages(preview->state(), pages_);
  if (preview->view) preview->view = preview->state().view;
  if (pages_ == 2) preview->add<PreviewPage>(ctx_, 2);
}

const FitReport* preview_fit_report(AppContext& ctx, const Screen& screen) {
  const int tamplate = ctx.state.CV_Tamplate;
  if (const FitReport* known = ctx.fit.reports.known(ctx.cv, tamplate)) return known;
  for (const auto& c : screen.components()) {
    auto* p = dynamic_cast<const PreviewPage*>(c.get());
    if (!p || p->page() != 1 || !p->renderer()) continue;
    std::shared_ptr<const PageLayout> layout = p->renderer()->text().laid_out();
    if (!layout) return nullptr;
    return &ctx.fit.reports.remember(ctx.cv, tamplate, layout->report);
  }
  return nullptr;
}

void PreviewPage::draw_busy(Canvas& canvas) const {
  // Plain paper with three squares lit in turn, where the page will stand.
  const float top = page_top(page_);
  canvas.fill_rect(RectF{0, top, kPageWidth, kPageHeight}, kBusyPaper);
  constexpr float kSize = 110, kGap = 80;
  draw_busy_squares(canvas, kPageWidth / 2, top + kPageHeight / 2 - kSize / 2, kSize, kGap,
                    busy_frames_, kBusyDotLit, kBusyDot);
}

void PreviewPage::on_draw(Canvas& canvas) {
  if (!renderer_) {
    draw_busy(canvas);
    return;
  }
  if (!full_) {
    // The art paints the whole page; page 2 through a view moved up by its top.
    Graphics& gfx = ctx_.gfx;
    const float top = page_top(page_);
    if (top != 0 && screen && screen->view) {
      RectF v = *screen->view;
      v.y -= top;
      gfx.set_view(v);
    }
    renderer_->draw(canvas);
    if (top != 0 && screen && screen->view) gfx.set_view(*screen->view);
    drawn_direct_ = true;
    return;
  }
  if (!ready_) {
    draw_busy(canvas);
    return;
  }
  // Canvas pixels per world unit of the current view.
  float zoom = screen && screen->view ? 720.f / screen->view->w : 1.f;
  ImageDraw how;
  how.y = page_top(page_);
  if (half_ && zoom <= 0.6f) {
    how.xscale = how.yscale = 2;
    canvas.draw_image(*half_, how);
  } else {
    canvas.draw_image(*full_, how);
  }
}

}  // namespace resumaro
