#include "screens/preview/export_button.h"

#include <algorithm>
#include <cmath>

#include "platform/png_file.h"
#include "platform/write_together.h"
#include "render/document_details.h"
#include "screens/preview/export_name.h"
#include "screens/preview/preview_page.h"
#include "text/text_wrap.h"

namespace resumaro {

namespace {

constexpr Color kGalleryInk = rgb(0x1D3557);
// The message dialog's text font and width, and the lines a saved message may take.
constexpr FontId kMessageFont = FontId::Colibri30;
constexpr float kMessageWidth = 520;
constexpr size_t kMessageLines = 4;
constexpr char kEllipsis[] = "\xE2\x80\xA6";

// Reading the whole page back takes about 25 ms: it is read in bands over a few frames, so no
// frame carries all of it.
constexpr int kReadBands = 4;

PreviewPage* preview_page_of(Screen& screen, int page = 1) {
  for (const auto& c : screen.components())
    if (auto* p = dynamic_cast<PreviewPage*>(c.get()); p && p->page() == page) return p;
  return nullptr;
}

bool is_page_sized(const Bitmap& b) {
  return b.width == int(kPageWidth) && b.height == int(kPageHeight);
}

// Rows [top, top + rows) of the page as the preview drew it once at full size, copied into
// `page`; false when there is no such picture or it cannot be read.
bool read_page_rows(PreviewPage* preview_page, Graphics& gfx, Bitmap& page, int top, int rows) {
  if (!preview_page || !preview_page->full_page()) return false;
  gfx.set_target(preview_page->full_page());
  Bitmap band = gfx.read_pixels(RectI{0, top, page.width, rows});
  gfx.set_target(nullptr);
  if (band.width != page.width || band.height != rows) return false;
  std::copy(band.rgba.begin(), band.rgba.end(), page.at(0, top));
  return true;
}

// Code points of a UTF-8 text, as byte offsets of their starts.
std::vector<size_t> code_point_starts(const std::string& s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
  return starts;
}

}  // namespace

void save_open_slot(AppContext& ctx) {
  ctx.template_map.write_open_slot(ctx.state);
  ctx.slots.Save(ctx.cv, ctx.state);
  // While the photo is still being decoded the screen shows the page busy: the thumbnail there
  // is kept rather than replaced by that.
  if (!ctx.cv.photo_pending)
    ctx.slots.Save_Icon(ctx.state,
                        ctx.gfx.capture_last_frame(RectI{0, 0, kThumbnailWidth, kThumbnailHeight}));
}

std::string saved_message(Canvas& measure, const std::string& shown_folder, const std::string& name,
                          int pages) {
  // The PDF's name on a line of its own, so a short name reads "…/CV1.png", "and CV1.pdf".
  auto message = [&](const std::string& n) {
    if (pages == 2)
      return "Saved to " + shown_folder + "/" + n + ".png,\n" + n + kPage2Suffix + ".png and " + n +
             ".pdf";
    return "Saved to " + shown_folder + "/" + n + ".png\nand " + n + ".pdf";
  };
  // As the dialog breaks it: no line past the width (a long word is not broken), a few lines.
  auto fits = [&](const std::string& text) {
    auto width = [&](std::string_view s) { return measure.text_width(kMessageFont, s); };
    std::vector<std::string> lines = wrap_lines(text, kMessageWidth, width);
    return lines.size() <= kMessageLines &&
           std::all_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return width(l) <= kMessageWidth; });
  };
  std::string shown = name;
  std::vector<size_t> starts = code_point_starts(name);
  // Keep the start and the end of the name, dropping code points from its middle until it fits.
  for (size_t keep = starts.size(); keep > 4 && !fits(message(shown)); --keep) {
    size_t head = (keep + 1) / 2, tail = keep - head;
    shown = name.substr(0, starts[head]) + kEllipsis + name.substr(starts[starts.size() - tail]);
  }
  return message(shown);
}

void ExportButton::on_draw(Canvas& canvas) {
  ToolbarPiece::on_draw(canvas);
  draw_icon_and_label(canvas, gallery() ? kGalleryInk : kWhite);
}

void ExportButton::on_release(const Touch&) {
  // Past its first wait the chain is not started again (the button then lies below the view).
  if (stage_ != Stage::Idle && stage_ != Stage::FirstWait) return;
  save_open_slot(ctx_);
  ctx_.audio.play(SoundAsset::klick_snd);
  PreviewState& s = state();
  if (gallery()) {
    SharedStorage& storage = ctx_.shared_storage;
    if (!storage.write_permission_granted()) storage.request_write_permission();
    if (!storage.write_permission_granted()) return;
    if (s.GalleryB == 0) return;
    s.Pause = 1;
    s.SocialB = 0;
  } else {
    if (s.SocialB == 0) return;
    s.Pause = 1;
    s.GalleryB = 0;
  }
  screen_.set_view(RectF{0, 0, kPreviewWorldWidth, kPreviewWorldHeight});
  zoom_reset(s);
  stage_ = Stage::FirstWait;
  set_timer(kStepTimer, kFirstWait);
}

void ExportButton::on_timer(int timer) {
  if (timer != kStepTimer) return;
  switch (stage_) {
    case Stage::FirstWait:
      show_page();
      break;
    case Stage::PageWait:
      if (gallery()) {
        // The prompt speaks of the page as laid out: while page 1 is not laid out yet, it waits
        // for it a frame at a time (a while at most) rather than laying the page out here.
        if (!preview_fit_report(ctx_, screen_) && ++report_waits_ < kReportWait) {
          set_timer(kStepTimer, 1);
          break;
        }
        report_waits_ = 0;
        ask_name();
      } else {
        std::string path = ctx_.config.storage_dir + kShareFile;
        ctx_.files.remove(path);
        begin_write(path);
        ctx_.shared_storage.prepare_share();
        set_timer(kStepTimer, kShareWait);
      }
      break;
    case Stage::Writing:
      wait_over_ = true;
      if (ok_) after_wait();
      break;
    case Stage::ShareOpen:
      finish();
      break;
    case Stage::Idle:
    case Stage::AskingName:
      break;
  }
}

void ExportButton::show_page() {
  // The view covers exactly the page: the toolbar now stands below it.
  screen_.set_view(RectF{0, 0, kPreviewWorldWidth, kPageBottom});
  stage_ = Stage::PageWait;
  set_timer(kStepTimer, kPageWait);
}

void ExportButton::ask_name() {
  number_ = take_export_number(ctx_.files, ctx_.config.storage_dir + kExportCounterFile);
  folder_ = ctx_.shared_storage.public_folder(kExportFolder);
  if (!folder_) {
    stage_ = Stage::Writing;
    wait_over_ = false;
    written(false);
    set_timer(kStepTimer, kGalleryCloseWait);
    return;
  }
  stage_ = Stage::AskingName;
  TextPrompt prompt;
  prompt.prompt = kExportPrompt;
  // Said before anything is written: the page about to be saved does not show every text whole.
  const FitReport* report = preview_fit_report(ctx_, screen_);
  std::string warning = report ? fit_notice_text(*report) : std::string();
  if (!warning.empty()) prompt.prompt = warning + "\n" + kExportPrompt;
  const PreviewPage* first = preview_page_of(screen_);
  if (first && first->pages() == 2) prompt.prompt = kTwoPagesPromptLine + ("\n" + prompt.prompt);
  prompt.initial = default_export_name(number_);
  prompt.max_bytes = kExportNameMaxBytes;
  ctx_.dialogs.text_input(prompt);
}

void ExportButton::on_reply(const ReplyRecord& reply) {
  if (stage_ != Stage::AskingName) return;
  std::string type = reply.get(kReplyType);
  if (type == kInputTextReplyType) {
    name_ = export_file_name(reply.get(kReplyData), number_);
    name_ready_ = true;  // written at this frame's step, once the page picture is current
  } else if (type == kInputCancelReplyType) {
    // Nothing is written; the counter has moved on all the same.
    stage_ = Stage::Writing;
    wait_over_ = false;
    ok_ = false;
    set_timer(kStepTimer, kGalleryCloseWait);
  }
}

void ExportButton::on_step() {
  if (name_ready_) {
    name_ready_ = false;
    const std::string stem = folder_->path + "/" + name_;
    begin_write(stem + ".png", stem + ".pdf", stem + kPage2Suffix + ".png");
    set_timer(kStepTimer, kGalleryCloseWait);
  } else if (preparing_) {
    advance_write();
  }
  if (stage_ == Stage::Writing)
    if (std::optional<bool> r = write_.result()) written(*r);
}

bool ExportButton::read_band(PreviewPage& page) {
  const int height = int(kPageHeight);
  int rows = std::min((height + kReadBands - 1) / kReadBands, height - read_row_);
  if (!read_page_rows(&page, ctx_.gfx, page_, read_row_, rows)) return false;
  read_row_ += rows;
  reading_ = read_row_ < height;
  if (!reading_) pictures_.push_back(std::make_shared<const Bitmap>(std::move(page_)));
  return true;
}

bool ExportButton::gather_pages() {
  while (pictures_.size() < size_t(pages_)) {
    const int number = int(pictures_.size()) + 1;
    // The view on the page being taken, as the export shows it.
    RectF on_page{0, page_top(number), kPreviewWorldWidth, kPageBottom};
    if (state().view != on_page) screen_.set_view(on_page);
    PreviewPage* page = preview_page_of(screen_, number);
    if (!page || page->no_picture()) return false;
    if (!reading_) {
      std::shared_ptr<const Bitmap> pixels = page->page_pixels();
      if (pixels && is_page_sized(*pixels)) {
        pictures_.push_back(std::move(pixels));
        if (pictures_.size() < size_t(pages_)) return true;  // the next page in the next frame
        continue;
      }
      // Still being drawn (page 2 starts after page 1 is laid out): taken once it is.
      if (!page->full_page()) return true;
      page_.width = int(kPageWidth);
      page_.height = int(kPageHeight);
      page_.rgba.assign(size_t(page_.width) * size_t(page_.height) * 4, 0);
      read_row_ = 0;
      reading_ = true;
    }
    return read_band(*page);
  }
  return true;
}

void ExportButton::begin_write(const std::string& png_path, const std::string& pdf_path,
                               const std::string& page2_path) {
  // The slot was saved first, at the press; its writes are long done by now (or are waited for).
  ctx_.files.wait_for_writes();
  stage_ = Stage::Writing;
  wait_over_ = false;
  ok_.reset();
  write_path_ = png_path;
  pdf_path_ = pdf_path;
  page2_path_ = page2_path;
  pdf_not_made_ = std::make_shared<std::atomic<bool>>(false);
  PreviewPage* preview_page = preview_page_of(screen_);
  // The share sheet takes one picture: page 1 alone. The gallery writes every page, once the
  // preview knows how many there are.
  pages_ = 1;
  if (gallery()) pages_ = preview_page ? preview_page->pages() : 0;
  pictures_.clear();
  reading_ = false;
  preparing_ = true;
  if (pages_ == 0) return abandon_write();
  if (!pdf_path_.empty()) {
    // The PDF is the preview's page drawn again, by the same renderer, into a PDF canvas that
    // measures its text as the app's graphics do.
    PageSource* source = ctx_.gfx.page_source();
    const PageRenderer* renderer = preview_page ? preview_page->renderer() : nullptr;
    PreviewPage* second = pages_ == 2 ? preview_page_of(screen_, 2) : nullptr;
    const PageRenderer* renderer2 = second ? second->renderer() : nullptr;
    pdf_ = std::make_unique<PdfDrawing>();
    std::string error;
    if (!renderer || (pages_ == 2 && !renderer2)) return abandon_write();
    // The photo is the open slot's photo file's (its page copy) when it is there.
    const std::string photo_file =
        is_slot(ctx_.state.CVchoise) ? ctx_.slots.photo_path(ctx_.state.CVchoise) : "";
    if (!source || !pdf_->start(*source, *renderer, ctx_.cv.sprite, document_details(ctx_.cv),
                                error, renderer2, photo_file)) {
      // The PNG is the product: it is written all the same.
      pdf_.reset();
      pdf_not_made_->store(true);
    }
  }
  advance_write();  // the first part at once, the others in the next frames' steps
}

// Drops what a write in preparation holds and reports it failed.
void ExportButton::abandon_write() {
  preparing_ = false;
  reading_ = false;
  pictures_.clear();
  page_ = Bitmap{};
  pdf_.reset();
  written(false);
}

void ExportButton::advance_write() {
  bool failed = !gather_pages();
  bool drawn = true;
  if (!failed && pdf_) {
    PdfDrawing::Status st = pdf_->step();
    drawn = st != PdfDrawing::Status::Drawing;
    if (st == PdfDrawing::Status::Failed) {
      pdf_.reset();
      pdf_not_made_->store(true);
    }
  }
  if (failed) {
    return abandon_write();
  }
  if (pictures_.size() < size_t(pages_) || !drawn) return;
  preparing_ = false;
  start_worker();
}

void ExportButton::start_worker() {
  PngOptions png;
  png.drop_alpha = true;
  png.dpi = kExportDpi;
  bool started;
  if (!pdf_path_.empty()) {
    // Every file or none: encoded and finished first, then renamed over their targets. The
    // pages' PNGs go together, and the PDF with them when it could be made; a one-page CV drops
    // an older second page of the name in the same change.
    std::shared_ptr<PdfPage> pdf(pdf_ ? pdf_->take_page() : nullptr);
    pdf_.reset();
    std::vector<std::string> png_paths{write_path_};
    if (pages_ == 2) png_paths.push_back(page2_path_);
    std::string stale = pages_ == 1 ? page2_path_ : std::string();
    started =
        write_.start([pictures = std::move(pictures_), png, pdf, png_paths = std::move(png_paths),
                      stale = std::move(stale), pdf_path = pdf_path_, not_made = pdf_not_made_,
                      journal = ctx_.config.storage_dir + kExportJournalFile]() mutable {
          DiskFileSystem disk;
          std::vector<FileBytes> files;
          // An older second page of the name goes; a file of that name that is an export of its
          // own (its PDF beside it) stays.
          if (!stale.empty() && stale_second_page(disk, stale)) files.push_back({stale, {}, true});
          for (size_t i = 0; i < pictures.size(); ++i) {
            std::string bytes = encode_png(*pictures[i], png);
            pictures[i].reset();
            if (bytes.empty()) return false;
            files.push_back({png_paths[i], std::move(bytes)});
          }
          std::string error;
          std::optional<std::string> pdf_bytes = pdf ? pdf->finish(error) : std::nullopt;
          pdf.reset();
          if (pdf_bytes)
            files.push_back({std::move(pdf_path), std::move(*pdf_bytes)});
          else
            not_made->store(true);
          if (files.size() == 1) return disk.write_atomic(files[0].path, files[0].bytes);
          return write_together(disk, files, journal);
        });
  } else {
    started = write_.start([picture = pictures_.front(), png, path = write_path_] {
      return write_png(*picture, path, png);
    });
  }
  pictures_.clear();
  if (!started) written(false);
}

void ExportButton::written(bool ok) {
  ok_ = ok;
  if (!ok) {
    ctx_.dialogs.message(kExportFailed);
  } else if (gallery()) {
    const std::string shown = std::string("/") + kExportFolder + "/" + name_;
    ctx_.shared_storage.notify_media_library(shown + ".png");
    if (pages_ == 2) ctx_.shared_storage.notify_media_library(shown + kPage2Suffix + ".png");
    if (pdf_not_made_ && pdf_not_made_->load())
      ctx_.dialogs.message("Saved " + name_ +
                           (pages_ == 2 ? std::string(".png, ") + name_ + kPage2Suffix : "") +
                           kPdfNotMadeSuffix);
    else
      ctx_.dialogs.message(saved_message(ctx_.gfx, folder_->shown, name_, pages_));
  }
  if (wait_over_) after_wait();
}

void ExportButton::after_wait() {
  if (gallery()) return finish();
  if (*ok_) ctx_.shared_storage.share_image(ctx_.config.storage_dir + kShareFile);
  stage_ = Stage::ShareOpen;
  set_timer(kStepTimer, kShareCloseWait);
}

void ExportButton::finish() {
  PreviewState& s = state();
  screen_.set_view(RectF{0, 0, kPreviewWorldWidth, kPreviewWorldHeight});
  zoom_reset(s);
  s.Pause = 0;
  if (gallery())
    s.SocialB = 1;
  else
    s.GalleryB = 1;
  stage_ = Stage::Idle;
  folder_.reset();
  ok_.reset();
  wait_over_ = false;
}

void ExportBusy::on_draw(Canvas& canvas) {
  // Shown while the view covers the page, until the export ends: not in the first wait, when a
  // press on the toolbar may still write the slot thumbnail from the screen.
  // Not while the name is asked for either: the prompt is all the user should see then.
  const PreviewState& s = screen_.state();
  if (s.Pause != 1 || s.view.h > kPageBottom) return;
  for (const auto& c : screen_.components())
    if (auto* b = dynamic_cast<ExportButton*>(c.get()); b && b->stage() == ExportButton::Stage::AskingName)
      return;
  Graphics& gfx = ctx_.gfx;
  gfx.reset_view();  // drawn in canvas units, whatever the view
  const Image& badge = *gfx.asset(ImageAsset::tb_busy);
  float bx = (kCanvasWidth - badge.width()) / 2.f, by = (kCanvasHeight - badge.height()) / 2.f;
  ImageDraw how;
  how.x = bx;
  how.y = by;
  canvas.draw_image(badge, how);
  // The icon turns clockwise about its centre, a step each frame.
  const float size = 52, half = size / 2, cell = 112;
  float cx = bx + 30 + half, cy = by + badge.height() / 2.f;
  double turn = -double(ctx_.engine.frame_count() % 60) * 6.0;
  double a = turn * M_PI / 180.0;
  ImageDraw spin;
  spin.frame = int(ToolbarIcon::busy);
  spin.xscale = spin.yscale = size / cell;
  spin.angle = float(turn);
  spin.tint = rgb(0xF0A030);
  // Origin such that the centre stays put: the offset (half, half) turned counter-clockwise by a.
  spin.x = cx - float(half * std::cos(a) + half * std::sin(a));
  spin.y = cy - float(-half * std::sin(a) + half * std::cos(a));
  canvas.draw_image(*gfx.asset(ImageAsset::tb_icons), spin);
  TextStyle text;
  text.font = FontId::font_30_B;
  text.color = kWhite;
  float lh = canvas.line_height(text.font);
  canvas.draw_text(bx + 30 + size + 20, by + (badge.height() - lh) / 2, "Exporting\xE2\x80\xA6", text);
  if (screen_.view) gfx.set_view(*screen_.view);
}

}  // namespace resumaro
