#include "app/app_dialogs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "text/text_wrap.h"
#include "text/utf8_text.h"

namespace resumaro {

namespace {

constexpr float kPanelWidth = 600;
constexpr float kPanelArtHeight = 300;  // height of the panel art; taller panels stretch it
constexpr float kTextWidth = 520;
constexpr float kLinePitch = 42;
constexpr float kTopPad = 58;
constexpr float kButtonGap = 40;
constexpr float kButtonWidth = 230;
constexpr float kButtonHeight = 76;
constexpr float kBottomPad = 40;
constexpr FontId kTextFont = FontId::Colibri30;
constexpr FontId kButtonFont = FontId::hacon_bold;
constexpr Color kTextColor = rgb(0x1D3557);

// ---- the text-input dialog ----
// The panel stands within this band, clear of a phone's keyboard below it.
constexpr float kEntryBandTop = 120;
constexpr float kEntryBandBottom = 560;
constexpr float kEntryTopPad = 46;
constexpr float kPromptGap = 22;   // between the prompt and the edit line
constexpr float kFieldHeight = 72;
constexpr float kFieldGap = 34;    // between the edit line and the buttons
constexpr float kFieldPad = 16;    // text inside the field, left and right
constexpr float kUnderlineInset = 9;  // from the field's bottom edge
constexpr float kUnderlineThickness = 3;
// The edit line draws in the editor's field font, so the text measures as the field will.
constexpr FontId kFieldFont = FontId::hacon_bold;
constexpr Color kFieldColor = kTextColor;
constexpr Color kFieldText = kWhite;
constexpr Color kFits = kWhite;
constexpr Color kTooLong = rgb(0xFFA040);
constexpr Color kReasonColor = rgb(0xC0392B);  // readable on the light panel
constexpr Color kCompositionLine = rgb(0x9FC2F0);
constexpr Color kSelection = rgb(0x3F6FB5);

}  // namespace

AppDialogs::~AppDialogs() {
  if (typing_area_) device_.stop_text_entry();
}

AppDialogs::Dialog& AppDialogs::push(int id, const std::string& text, float band_top,
                                     float band_bottom) {
  Dialog d;
  d.id = id;
  d.text = text;
  d.lines = wrap_lines(text, kTextWidth, [&](std::string_view s) { return gfx_.text_width(kTextFont, s); });
  if (d.lines.empty()) d.lines.emplace_back();
  float h = kTopPad + float(d.lines.size()) * kLinePitch + kButtonGap + kButtonHeight + kBottomPad;
  h = std::max(h, kPanelArtHeight);
  float y = std::max(band_top, std::round(band_top + (band_bottom - band_top - h) / 2));
  d.panel = RectF{(kCanvasWidth - kPanelWidth) / 2, y, kPanelWidth, h};
  float by = d.panel.y + d.panel.h - kBottomPad - kButtonHeight;
  // The text stands in the middle of the room above the buttons.
  float room = by - kButtonGap - (d.panel.y + kTopPad);
  d.text_y = std::round(d.panel.y + kTopPad + (room - float(d.lines.size()) * kLinePitch) / 2);
  if (id > 0) {
    d.buttons.push_back({RectF{d.panel.x + 50, by, kButtonWidth, kButtonHeight}, Answer::No, "No"});
    d.buttons.push_back({RectF{d.panel.x + d.panel.w - 50 - kButtonWidth, by, kButtonWidth, kButtonHeight},
                         Answer::Yes, "Yes"});
  } else {
    d.buttons.push_back({RectF{(kCanvasWidth - kButtonWidth) / 2, by, kButtonWidth, kButtonHeight},
                         Answer::Ok, "OK"});
  }
  armed_ = -1;
  armed_finger_ = -1;
  open_.push_back(std::move(d));
  return open_.back();
}

int AppDialogs::question(const std::string& text) {
  int id = next_id_++;
  push(id, text, 0, kCanvasHeight);
  return id;
}

void AppDialogs::message(const std::string& text) { push(0, text, 0, kCanvasHeight); }

void AppDialogs::text_input(const TextPrompt& prompt) {
  Dialog d;
  d.text = prompt.prompt;
  d.lines = wrap_lines(prompt.prompt, kTextWidth,
                       [&](std::string_view s) { return gfx_.text_width(kTextFont, s); });
  if (d.lines.empty()) d.lines.emplace_back();
  const float reason_h = prompt.reason.empty() ? 0.f : kLinePitch;
  float h = kEntryTopPad + float(d.lines.size()) * kLinePitch + reason_h + kPromptGap +
            kFieldHeight + kFieldGap + kButtonHeight + kBottomPad;
  // Centred in the band; a prompt too long for it makes the panel reach further down.
  float y = std::max(kEntryBandTop, std::round(kEntryBandTop + (kEntryBandBottom - kEntryBandTop - h) / 2));
  d.panel = RectF{(kCanvasWidth - kPanelWidth) / 2, y, kPanelWidth, h};
  d.text_y = d.panel.y + kEntryTopPad;
  float field_y = d.text_y + float(d.lines.size()) * kLinePitch + reason_h + kPromptGap;
  float by = field_y + kFieldHeight + kFieldGap;
  d.buttons.push_back({RectF{d.panel.x + 50, by, kButtonWidth, kButtonHeight}, Answer::Cancel,
                       prompt.cancel_label});
  d.buttons.push_back({RectF{d.panel.x + d.panel.w - 50 - kButtonWidth, by, kButtonWidth, kButtonHeight},
                       Answer::Accept, prompt.ok_label});

  TextEntry t{prompt, EditLine(prompt.initial, prompt.max_bytes), {}, {}};
  if (prompt.initial_selected) t.line.select_all();
  t.field = RectF{d.panel.x + 50, field_y, d.panel.w - 100, kFieldHeight};
  t.text_area = RectF{t.field.x + kFieldPad, t.field.y, t.field.w - 2 * kFieldPad, t.field.h};
  layout_entry(t);
  d.entry = std::move(t);
  armed_ = -1;
  armed_finger_ = -1;
  open_.push_back(std::move(d));
  // What was typed while this dialog was on its way is its own.
  advance_in_flight_ = false;
  std::vector<InputEvent> held = std::move(held_for_next_);
  held_for_next_.clear();
  for (const InputEvent& e : held) filter(e);
}

// After every change of the text: whether it fits, and which part of it the field shows. The
// text scrolls just enough to keep the caret inside the field, and no further back than needed
// to fill the field.
void AppDialogs::layout_entry(TextEntry& t) {
  std::string shown = t.line.shown();
  t.fits = !t.prompt.fits || t.prompt.fits(shown);
  auto width = [&](size_t end) {
    return end == 0 ? 0.f : gfx_.text_width(kFieldFont, std::string_view(shown).substr(0, end));
  };
  float room = t.text_area.w;
  float caret = width(t.line.shown_caret());
  float total = width(shown.size());
  if (caret - t.scroll > room) t.scroll = caret - room;
  if (caret < t.scroll) t.scroll = caret;
  if (total - t.scroll < room) t.scroll = std::max(0.f, total - room);

  // Code point boundaries; the drawn part runs between the first one at or right of the left
  // edge and the last one at or left of the right edge.
  std::vector<size_t> bounds{0};
  for (size_t p = 0; p < shown.size();) bounds.push_back(p = next_boundary(shown, p));
  auto first_at_or_after = [&](float x) {
    auto it = std::partition_point(bounds.begin(), bounds.end(),
                                   [&](size_t b) { return width(b) < x - 0.5f; });
    return it == bounds.end() ? shown.size() : *it;
  };
  auto last_at_or_before = [&](float x) {
    auto it = std::partition_point(bounds.begin(), bounds.end(),
                                   [&](size_t b) { return width(b) <= x + 0.5f; });
    return it == bounds.begin() ? size_t(0) : *(it - 1);
  };
  t.visible_begin = first_at_or_after(t.scroll);
  t.visible_end = std::max(t.visible_begin, last_at_or_before(t.scroll + room));
  t.visible_x = t.text_area.x + width(t.visible_begin) - t.scroll;
  t.caret_x = t.text_area.x + caret - t.scroll;
  auto clamp_x = [&](float x) { return std::clamp(x, t.text_area.x, t.text_area.x + room); };
  t.composition_x0 = clamp_x(t.text_area.x + width(t.line.composition_begin()) - t.scroll);
  t.composition_x1 = clamp_x(t.text_area.x + width(t.line.composition_end()) - t.scroll);
  // Composing replaces the selection, so the two never stand in the shown text together.
  t.selection_x0 = clamp_x(t.text_area.x + width(t.line.selection_begin()) - t.scroll);
  t.selection_x1 = clamp_x(t.text_area.x + width(t.line.selection_end()) - t.scroll);
}

int AppDialogs::button_at(const Dialog& d, float x, float y) const {
  for (size_t i = 0; i < d.buttons.size(); ++i)
    if (d.buttons[i].rect.contains(x, y)) return int(i);
  return -1;
}

void AppDialogs::answer(Answer a, const char* advance) {
  Dialog d = std::move(open_.back());
  open_.pop_back();
  armed_ = -1;
  armed_finger_ = -1;
  ReplyRecord r;
  if (d.entry) {
    if (a == Answer::Accept) {
      // A word still being composed (phone keyboards compose every word) is part of the answer.
      d.entry->line.commit_composition();
      r.values[kReplyType] = kInputTextReplyType;
      r.values[kReplyData] = d.entry->line.text();
      r.values[kReplyAdvance] = advance;
      if (*advance) {
        advance_in_flight_ = true;
        advance_frames_ = 0;
        held_for_next_.clear();
      }
    } else {
      r.values[kReplyType] = kInputCancelReplyType;
    }
    replies_.post(std::move(r));
    answer_in_flight_ = true;
    return;
  }
  if (d.id <= 0) return;  // a message answers nothing
  r.values[kReplyType] = kQuestionReplyType;
  r.values[kReplyId] = std::to_string(d.id);
  r.values[kReplyStatus] = a == Answer::Yes ? kReplyYes : kReplyNo;
  replies_.post(std::move(r));
}

// Keys of the text-input dialog; false when the key does nothing there.
bool AppDialogs::edit_key(TextEntry& t, const InputEvent& e) {
  EditLine& line = t.line;
  // While the input method composes, the editing keys are its own.
  bool editing = !line.composing();
  switch (e.key) {
    case KeyCode::Backspace:
      if (editing) line.backspace();
      break;
    case KeyCode::Delete:
      if (editing) line.erase();
      break;
    case KeyCode::Left:
      if (editing) line.left();
      break;
    case KeyCode::Right:
      if (editing) line.right();
      break;
    case KeyCode::Home:
      if (editing) line.home();
      break;
    case KeyCode::End:
      if (editing) line.end();
      break;
    case KeyCode::A:
      if (!e.ctrl) return false;
      if (editing) line.select_all();
      break;
    default:
      return false;
  }
  layout_entry(t);
  return true;
}

bool AppDialogs::filter(const InputEvent& e) {
  if (open_.empty()) {
    bool typing = e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::Text ||
                  e.kind == InputEvent::Kind::Composition;
    if (!advance_in_flight_ || !typing) return false;
    held_for_next_.push_back(e);
    return true;
  }
  Dialog& d = open_.back();
  bool is_question = d.id > 0;
  switch (e.kind) {
    case InputEvent::Kind::Down:
      if (armed_ < 0) {
        armed_ = button_at(d, e.x, e.y);
        armed_finger_ = armed_ >= 0 ? e.finger : -1;
        armed_over_ = armed_ >= 0;
      }
      break;
    case InputEvent::Kind::Move:
      if (armed_ >= 0 && e.finger == armed_finger_) armed_over_ = button_at(d, e.x, e.y) == armed_;
      break;
    case InputEvent::Kind::Up:
      if (armed_ >= 0 && e.finger == armed_finger_) {
        int pressed = armed_;
        armed_ = -1;
        armed_finger_ = -1;
        if (button_at(d, e.x, e.y) == pressed) answer(d.buttons[size_t(pressed)].answer);
      }
      break;
    case InputEvent::Kind::Key:
      if (d.entry) {
        if (edit_key(*d.entry, e)) break;
        // A held key's repeats never answer: the next dialog would take them.
        if (e.repeat) break;
        if (e.key == KeyCode::Enter) answer(Answer::Accept);
        else if (e.key == KeyCode::Tab) answer(Answer::Accept, e.shift ? kAdvancePrev : kAdvanceNext);
        else if (e.key == KeyCode::Escape) answer(Answer::Cancel);
        break;
      }
      if (e.repeat) break;
      if (e.key == KeyCode::Enter) answer(is_question ? Answer::Yes : Answer::Ok);
      else if (e.key == KeyCode::Escape) answer(is_question ? Answer::No : Answer::Ok);
      break;
    case InputEvent::Kind::Text:
      if (d.entry) {
        d.entry->line.insert(e.text);
        layout_entry(*d.entry);
      }
      break;
    case InputEvent::Kind::Composition:
      if (d.entry) {
        d.entry->line.compose(e.text, e.cursor);
        layout_entry(*d.entry);
      }
      break;
    case InputEvent::Kind::Wheel:
      break;
  }
  return true;
}

void AppDialogs::sync_text_entry() {
  // The answer arrives in the frame after it was posted; no dialog by the end of that one: the
  // keys held for it go nowhere.
  if (advance_in_flight_ && open_.empty() && ++advance_frames_ >= 2) {
    advance_in_flight_ = false;
    held_for_next_.clear();
  }
  std::optional<RectI> want;
  if (!open_.empty() && open_.back().entry) {
    const RectF& f = open_.back().entry->field;
    want = RectI{int(f.x), int(f.y), int(f.w), int(f.h)};
  }
  if (want == typing_area_) return;
  // The answer reaches the screen in the next frame, whose receiver may open the next field's
  // dialog: typing stays on until then, so a phone's keyboard does not drop between fields.
  if (!want && std::exchange(answer_in_flight_, false)) return;
  answer_in_flight_ = false;
  if (want)
    device_.start_text_entry(*want);
  else
    device_.stop_text_entry();
  typing_area_ = want;
}

void AppDialogs::draw_entry(Canvas& canvas, const TextEntry& t) {
  canvas.fill_rect(t.field, kFieldColor);
  float lh = canvas.line_height(kFieldFont);
  float underline_y = t.field.y + t.field.h - kUnderlineInset;
  float text_y = std::round(t.field.y + (underline_y - kUnderlineThickness - t.field.y - lh) / 2);
  std::string shown = t.line.shown();
  if (t.line.has_selection() && t.selection_x1 > t.selection_x0)
    canvas.fill_rect(RectF{t.selection_x0, text_y, t.selection_x1 - t.selection_x0, lh}, kSelection);
  TextStyle style;
  style.font = kFieldFont;
  style.color = kFieldText;
  if (t.visible_end > t.visible_begin)
    canvas.draw_text(t.visible_x, text_y,
                     std::string_view(shown).substr(t.visible_begin, t.visible_end - t.visible_begin),
                     style);
  if (t.line.composing() && t.composition_x1 > t.composition_x0)
    canvas.draw_line(t.composition_x0, text_y + lh - 2, t.composition_x1, text_y + lh - 2, 2,
                     kCompositionLine);
  canvas.draw_line(t.caret_x, text_y + 4, t.caret_x, text_y + lh - 4, 2, kFieldText);
  canvas.draw_line(t.field.x + kFieldPad / 2, underline_y, t.field.x + t.field.w - kFieldPad / 2,
                   underline_y, kUnderlineThickness, t.fits ? kFits : kTooLong);
}

// ---- the notice ----
namespace {

constexpr float kNoticeHeight = 52;
constexpr float kNoticePad = 16;     // at least, left and right of the check and the text
constexpr float kCheckWidth = 20;
constexpr float kCheckGap = 10;      // between the check and the text
constexpr FontId kNoticeFont = FontId::hacon_bold;
constexpr Color kNoticeCheck = rgb(0xF2A53A);
constexpr int kNoticeFadeFrames = 15;

// The pill art in three parts: the round ends keep their shape, the middle stretches.
void draw_pill(Canvas& canvas, const Image& art, const RectF& r, Color tint, float alpha) {
  float h = float(art.height()), w = float(art.width()), end = h / 2;
  float s = r.h / h, end_w = end * s;
  ImageDraw part;
  part.y = r.y;
  part.yscale = s;
  part.tint = tint;
  part.alpha = alpha;
  part.x = r.x;
  part.xscale = s;
  part.src = RectF{0, 0, end, h};
  canvas.draw_image(art, part);
  part.x = r.x + end_w;
  part.xscale = std::max(0.f, r.w - 2 * end_w) / (w - 2 * end);
  part.src = RectF{end, 0, w - 2 * end, h};
  canvas.draw_image(art, part);
  part.x = r.x + std::max(r.w, 2 * end_w) - end_w;
  part.xscale = s;
  part.src = RectF{w - end, 0, end, h};
  canvas.draw_image(art, part);
}

}  // namespace

void AppDialogs::notice(const std::string& text, int frames, const RectF& over) {
  notice_ = text;
  notice_left_ = text.empty() ? 0 : std::max(frames, 1);
  // As wide as its text needs and at least as large as `over`, so nothing of the control peeks
  // out beside it.
  float w = std::max(over.w, std::round(2 * kNoticePad + kCheckWidth + kCheckGap +
                                        gfx_.text_width(kNoticeFont, text)));
  float h = std::max(over.h, kNoticeHeight);
  notice_box_ = RectF{std::round(over.x + (over.w - w) / 2), std::round(over.y + (over.h - h) / 2),
                      w, h};
}

void AppDialogs::count_down_notice() {
  if (notice_left_ > 0 && --notice_left_ == 0) notice_.clear();
}

int AppDialogs::notice_frames_until_due() const {
  if (notice_left_ <= 0) return Engine::kNeverDue;
  return std::max(1, notice_left_ - kNoticeFadeFrames);
}

void AppDialogs::skip_notice_frames(int frames) {
  if (frames > 0 && notice_left_ > 0)
    notice_left_ = std::max(std::min(notice_left_, kNoticeFadeFrames + 1), notice_left_ - frames);
}

// A navy pill with the app's orange rim, a check and white text, on a soft shadow; it fades out
// over its last quarter second.
void AppDialogs::draw_notice(Canvas& canvas) {
  if (notice_left_ <= 0) return;
  float alpha = std::min(1.f, float(notice_left_) / kNoticeFadeFrames);
  const Image& art = *gfx_.asset(ImageAsset::notice_pill);
  const RectF& b = notice_box_;
  // The shadow: the pill's shape in black, twice, a little lower and wider each time.
  for (float grow : {1.f, 3.f})
    draw_pill(canvas, art, RectF{b.x - grow, b.y + 1 + grow, b.w + 2 * grow, b.h + grow}, kBlack,
              0.16f * alpha);
  draw_pill(canvas, art, b, kWhite, alpha);
  // The check and the text, centred together.
  float content = kCheckWidth + kCheckGap + canvas.text_width(kNoticeFont, notice_);
  float cy = b.y + b.h / 2, cx = std::round(b.x + (b.w - content) / 2);
  Color check = kNoticeCheck;
  canvas.draw_line(cx, cy, cx + 7, cy + 7, 3.5f, check, alpha);
  canvas.draw_line(cx + 5.8f, cy + 7, cx + kCheckWidth, cy - 7, 3.5f, check, alpha);
  TextStyle text;
  text.font = kNoticeFont;
  text.color = kWhite;
  text.alpha = alpha;
  float lh = canvas.line_height(kNoticeFont);
  canvas.draw_text(cx + kCheckWidth + kCheckGap, std::round(cy - lh / 2), notice_, text);
}

void AppDialogs::draw(Canvas& canvas) {
  draw_notice(canvas);
  if (open_.empty()) return;
  const Dialog& d = open_.back();
  canvas.fill_rect(RectF{0, 0, float(kCanvasWidth), float(kCanvasHeight)}, kBlack, 0.55f);

  ImageDraw panel;
  panel.x = d.panel.x;
  panel.y = d.panel.y;
  panel.yscale = d.panel.h / kPanelArtHeight;
  canvas.draw_image(*gfx_.asset(ImageAsset::dlg_panel), panel);

  TextStyle text;
  text.font = kTextFont;
  text.color = kTextColor;
  text.align = Align::Center;
  for (size_t i = 0; i < d.lines.size(); ++i)
    canvas.draw_text(d.panel.x + d.panel.w / 2, d.text_y + float(i) * kLinePitch, d.lines[i], text);
  if (d.entry && !d.entry->prompt.reason.empty()) {
    TextStyle reason = text;
    reason.color = kReasonColor;
    canvas.draw_text(d.panel.x + d.panel.w / 2, d.text_y + float(d.lines.size()) * kLinePitch,
                     d.entry->prompt.reason, reason);
  }
  if (d.entry) draw_entry(canvas, *d.entry);

  const Image& button_art = *gfx_.asset(ImageAsset::dlg_button);
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    const Button& b = d.buttons[i];
    bool primary = b.answer != Answer::No && b.answer != Answer::Cancel;
    bool pressed = armed_ == int(i) && armed_over_;
    ImageDraw how;
    how.x = b.rect.x;
    how.y = b.rect.y;
    how.frame = primary ? 0 : 1;
    how.xscale = b.rect.w / float(button_art.width());
    how.yscale = b.rect.h / float(button_art.height());
    how.tint = pressed ? rgb(0xC8C8C8) : kWhite;
    canvas.draw_image(button_art, how);
    TextStyle label;
    label.font = kButtonFont;
    label.color = primary ? kWhite : kTextColor;
    label.align = Align::Center;
    float lh = canvas.line_height(kButtonFont);
    canvas.draw_text(b.rect.x + b.rect.w / 2, std::round(b.rect.y + (b.rect.h - lh) / 2), b.label, label);
  }
}

}  // namespace resumaro
