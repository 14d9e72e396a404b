#include "screens/preview/fit_notice.h"

#include <utility>

#include "screens/editor/editor_fields.h"
#include "screens/preview/preview_page.h"
#include "screens/preview/toolbar.h"
#include "text/text_wrap.h"

namespace resumaro {

namespace {

constexpr FontId kFont = FontId::hacen_20;
constexpr Color kStripColour = rgb(0x2B2112);
constexpr Color kStripEdge = rgb(0xFFA040);
constexpr Color kInk = rgb(0xFFC880);
constexpr float kPad = 14;
// The calm strip: only the page count to tell.
constexpr Color kCalmStrip = rgb(0x16283D);
constexpr Color kCalmEdge = rgb(0x6FA8DC);
constexpr Color kCalmInk = rgb(0xD6E6F5);
constexpr char kCue[] = "Edit \xE2\x80\xBA";  // "Edit ›": where a click leads

}  // namespace

void FitNotice::on_create() {
  template_before_ = std::exchange(ctx_.fit.template_before_change, 0);
}

void FitNotice::on_step() {
  if (reported_) return;
  // The report is the one the page's renderer made when it laid the page out for drawing: no
  // layout pass of its own on the frame loop. Until the page is laid out, there is none yet.
  if (const FitReport* report = preview_fit_report(ctx_, screen_)) take_report(*report);
}

void FitNotice::take_report(const FitReport& report) {
  reported_ = true;
  const int tamplate = ctx_.state.CV_Tamplate;
  spot_ = editor_spot(report);
  // As many titles as leave the notice on its lines; at least one. The page count, when there is
  // one to tell, takes the first line.
  auto width = [&](std::string_view s) { return ctx_.gfx.text_width(kFont, s); };
  const std::string pages = pages_notice_text(report);
  const size_t max_lines = size_t(kMaxLines) - (pages.empty() ? 0 : 1);
  for (size_t named = kNoticeNamed; named >= 1; --named) {
    std::string text = fit_notice_text(report, named);
    lines_ = text.empty() ? std::vector<std::string>{}
                          : wrap_lines(text, kStrip.w - 3 * kPad - width(kCue), width);
    if (lines_.size() <= max_lines) break;
  }
  if (lines_.size() > max_lines) lines_.resize(max_lines);
  fault_ = !lines_.empty();
  if (!pages.empty()) lines_.insert(lines_.begin(), pages);
  if (template_before_ != 0 && template_before_ != tamplate) {
    std::string message = template_change_text(tamplate, report);
    if (!message.empty()) ctx_.dialogs.message(message);
  }
}

bool FitNotice::shown() const {
  const PreviewState& s = screen_.state();
  return !lines_.empty() && s.Pause == 0 && s.SDN == 0 && s.Y_static == 0;
}

std::optional<RectF> FitNotice::hit_area() const {
  if (!shown() || !fault_) return std::nullopt;
  // Touches come in world units: the strip seen through the view.
  const RectF& v = screen_.state().view;
  float kx = v.w / 720.f, ky = v.h / 1280.f;
  return RectF{v.x + kStrip.x * kx, v.y + kStrip.y * ky, kStrip.w * kx, kStrip.h * ky};
}

void FitNotice::on_press(const Touch& t) { held_by_ = t.id; }

void FitNotice::on_release(const Touch& t) {
  if (t.id == held_by_ && shown() && fault_) open_editor();
}

void FitNotice::on_release_anywhere(const Touch& t) {
  if (t.id == held_by_) held_by_ = -1;
}

void FitNotice::on_key(const InputEvent& e) {
  if (e.key != KeyCode::E || !e.ctrl || e.repeat || screen_.state().Pause == 1) return;
  if (shown() && fault_) {
    open_editor();
  } else {
    ctx_.audio.play(SoundAsset::klick_snd);
    ctx_.nav.slide_to(editor_page(ctx_.cv.pageno), Slide::fromright);
  }
}

void FitNotice::open_editor() {
  ctx_.audio.play(SoundAsset::klick_snd);
  if (spot_) {
    ctx_.fit.spotlight = spot_->field;
    ctx_.nav.slide_to(editor_page_screen(spot_->page), Slide::fromright);
  } else {
    ctx_.nav.slide_to(editor_page(ctx_.cv.pageno), Slide::fromright);
  }
}

void FitNotice::on_draw(Canvas& canvas) {
  if (!shown()) return;
  Graphics& gfx = ctx_.gfx;
  gfx.reset_view();  // drawn in canvas units, whatever the view
  canvas.fill_rect(kStrip, fault_ ? kStripEdge : kCalmEdge);
  canvas.fill_rect(RectF{kStrip.x + 2, kStrip.y + 2, kStrip.w - 4, kStrip.h - 4},
                   !fault_         ? kCalmStrip
                   : held_by_ >= 0 ? rgb(0x3A2C16)
                                   : kStripColour);
  TextStyle style;
  style.font = kFont;
  style.color = fault_ ? kInk : kCalmInk;
  float lh = canvas.line_height(kFont);
  float top = kStrip.y + (kStrip.h - lh * float(lines_.size())) / 2;
  for (size_t i = 0; i < lines_.size(); ++i)
    canvas.draw_text(kStrip.x + kPad, top + lh * float(i), lines_[i], style);
  if (!fault_) {
    if (screen_.view) gfx.set_view(*screen_.view);
    return;
  }
  style.align = Align::Right;
  style.color = kStripEdge;
  canvas.draw_text(kStrip.x + kStrip.w - kPad, kStrip.y + (kStrip.h - lh) / 2, kCue, style);
  if (screen_.view) gfx.set_view(*screen_.view);
}

}  // namespace resumaro
