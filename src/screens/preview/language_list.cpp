#include "screens/preview/language_list.h"

#include <algorithm>
#include <string>

#include "screens/preview/fit_notice.h"
#include "screens/preview/toolbar.h"

namespace resumaro {

namespace {

// Places at zoom 1 in world units, moved and scaled with the view as the toolbar is: the button
// stands in the bar above the Template tile (centred on it), the list over the page's foot above
// the bar.
constexpr RectF kButton{0, 3614, 880, 124};
constexpr RectF kList{290, 1930, 1900, 1620};
constexpr float kTitleHeight = 200, kPad = 40;

constexpr Color kButtonFill = rgb(0x33415A);
constexpr Color kButtonInk = rgb(0xFFFFFF);
constexpr Color kCaptionInk = rgb(0xAFC3DD);
constexpr Color kListFill = rgb(0x1D2634);
constexpr Color kListEdge = rgb(0x5B7BA6);
constexpr Color kEntryInk = rgb(0xEDF1F7);
constexpr Color kChosenFill = rgb(0x3A6EA5);
constexpr Color kMarkedFill = rgb(0x2C3A50);

constexpr char kCaption[] = "Language of the page";

RectF placed(const RectF& r, const PreviewState& s) {
  const float v = float(s.v_scale);
  return RectF{s.view.x + r.x * v, s.view.y + r.y * v, r.w * v, r.h * v};
}

bool inside(const RectF& r, float x, float y) {
  return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

int index_of(CvLanguage l) {
  auto it = std::find(kCvLanguages.begin(), kCvLanguages.end(), l);
  return it == kCvLanguages.end() ? 0 : int(it - kCvLanguages.begin());
}

// A text of `size` canvas pixels of line height at this view, centred on (x, y).
void centred_text(Canvas& canvas, const PreviewState& s, float x, float y, std::string_view text,
                  FontId font, float size, Color color) {
  TextStyle style;
  style.font = font;
  style.color = color;
  style.align = Align::Center;
  const float k = s.view.w / float(kCanvasWidth);  // world units per canvas pixel
  style.scale = k * size / canvas.line_height(font);
  canvas.draw_text(x, y - canvas.line_height(font) * style.scale / 2, text, style);
}

}  // namespace

LanguageList::LanguageList(AppContext& ctx, PreviewScreen& screen) : ctx_(ctx), screen_(screen) {
  depth = kExportButtonDepth - 5;  // in front of the bar, its buttons and the page
}

bool LanguageList::usable() const {
  const PreviewState& s = screen_.state();
  return s.Pause == 0 && s.SDN == 0 && s.Y_static == 0;
}

RectF LanguageList::button_rect() const {
  // Centred over the Template tile.
  const PreviewState& s = screen_.state();
  const RectF tile = toolbar_rect(toolbar_row(ToolbarControl::static_changTamp), s);
  RectF r = placed(kButton, s);
  r.x = tile.x + tile.w / 2 - r.w / 2;
  // The fit notice's strip covers the button's own place while it shows: the button then
  // stands on the strip's top edge, so the language can still be chosen.
  for (const auto& c : screen_.components())
    if (const auto* notice = dynamic_cast<const FitNotice*>(c.get()); notice && notice->shown()) {
      r.y = s.view.y + FitNotice::kStrip.y * (s.view.h / float(kCanvasHeight)) - r.h;
      break;
    }
  return r;
}
RectF LanguageList::list_rect() const { return placed(kList, screen_.state()); }

RectF LanguageList::entry_rect(CvLanguage language) const {
  const int i = index_of(language);
  const float w = (kList.w - 3 * kPad) / 2;
  const float h = (kList.h - kTitleHeight - kPad) / kRows;
  const RectF r{kList.x + kPad + float(i / kRows) * (w + kPad),
                kList.y + kTitleHeight + float(i % kRows) * h, w, h - 16};
  return placed(r, screen_.state());
}

std::optional<RectF> LanguageList::hit_area() const {
  if (!usable()) return std::nullopt;
  // Open, the list takes a release anywhere: outside it, it closes.
  return open_ ? screen_.state().view : button_rect();
}

void LanguageList::on_press(const Touch&) { pressed_ = true; }

void LanguageList::on_release(const Touch& t) {
  if (!std::exchange(pressed_, false) || !usable()) return;
  if (!open_) {
    if (inside(button_rect(), t.x, t.y)) {
      ctx_.audio.play(SoundAsset::klick_snd);
      set_open(true);
    }
    return;
  }
  for (CvLanguage l : kCvLanguages)
    if (inside(entry_rect(l), t.x, t.y)) return choose(l);
  // The button closes what it opened; a tap elsewhere closes the list as well.
  set_open(false);
}

void LanguageList::on_key(const InputEvent& e) {
  if (!open_ || e.kind != InputEvent::Kind::Key) return;
  if (!usable()) return set_open(false);
  int i = index_of(marked_);
  const int n = int(kCvLanguages.size());
  switch (e.key) {
    case KeyCode::Escape:
      return set_open(false);
    case KeyCode::Enter:
      return choose(marked_);
    case KeyCode::Up:
      i = (i + n - 1) % n;
      break;
    case KeyCode::Down:
      i = (i + 1) % n;
      break;
    case KeyCode::Left:
      i = (i + n - kRows) % n;
      break;
    case KeyCode::Right:
      i = (i + kRows) % n;
      break;
    default:
      return;
  }
  marked_ = kCvLanguages[size_t(i)];
}

void LanguageList::set_open(bool open) {
  open_ = open;
  marked_ = ctx_.cv.language;
}

void LanguageList::choose(CvLanguage language) {
  ctx_.audio.play(SoundAsset::klick_snd);
  set_open(false);
  if (language == ctx_.cv.language) return;
  ctx_.cv.language = language;
  ctx_.state.SaveChang = 1;
  // The preview starts anew from the record: its pages (a longer label may move an entry onto a
  // second page, or back), their pictures and the fit notice.
  ctx_.nav.go_to(ScreenId::Rm_Tamplate);
}

void LanguageList::on_draw(Canvas& canvas) {
  if (!usable()) {
    open_ = false;
    return;
  }
  const PreviewState& s = screen_.state();
  const float k = s.view.w / float(kCanvasWidth);
  const RectF b = button_rect();
  canvas.fill_rect(b, kButtonFill);
  centred_text(canvas, s, b.x + b.w / 2, b.y + b.h * 0.3f, "Language", FontId::font_23, 14,
               kCaptionInk);
  centred_text(
      canvas, s, b.x + b.w / 2, b.y + b.h * 0.68f,
      std::string(native_name(ctx_.cv.language)) + (open_ ? "  \xE2\x96\xB4" : "  \xE2\x96\xBE"),
      FontId::font_26_B, 18, kButtonInk);
  if (!open_) return;
  const RectF l = list_rect();
  const float edge = 2 * k;
  canvas.fill_rect(RectF{l.x - edge, l.y - edge, l.w + 2 * edge, l.h + 2 * edge}, kListEdge);
  canvas.fill_rect(l, kListFill);
  centred_text(canvas, s, l.x + l.w / 2, l.y + kTitleHeight * float(s.v_scale) / 2, kCaption,
               FontId::font_26_B, 20, kCaptionInk);
  for (CvLanguage lang : kCvLanguages) {
    const RectF r = entry_rect(lang);
    if (lang == ctx_.cv.language)
      canvas.fill_rect(r, kChosenFill);
    else if (lang == marked_)
      canvas.fill_rect(r, kMarkedFill);
    centred_text(canvas, s, r.x + r.w / 2, r.y + r.h / 2, native_name(lang), FontId::font_30, 22,
                 kEntryInk);
  }
}

bool language_list_open(Screen& screen) {
  for (const auto& c : screen.components())
    if (auto* list = dynamic_cast<const LanguageList*>(c.get()); list && list->open()) return true;
  return false;
}

}  // namespace resumaro
