#include "app/app_dialogs.h"

#include <algorithm>
#include <cmath>

#include "platform/text_wrap.h"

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

}  // namespace

AppDialogs::Dialog& AppDialogs::push(int id, const std::string& text) {
  Dialog d;
  d.id = id;
  d.text = text;
  d.lines = wrap_lines(text, kTextWidth, [&](std::string_view s) { return gfx_.text_width(kTextFont, s); });
  if (d.lines.empty()) d.lines.emplace_back();
  float h = kTopPad + float(d.lines.size()) * kLinePitch + kButtonGap + kButtonHeight + kBottomPad;
  h = std::max(h, kPanelArtHeight);
  d.panel = RectF{(kCanvasWidth - kPanelWidth) / 2, std::round((kCanvasHeight - h) / 2), kPanelWidth, h};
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
  push(id, text);
  return id;
}

void AppDialogs::message(const std::string& text) { push(0, text); }

int AppDialogs::button_at(const Dialog& d, float x, float y) const {
  for (size_t i = 0; i < d.buttons.size(); ++i)
    if (d.buttons[i].rect.contains(x, y)) return int(i);
  return -1;
}

void AppDialogs::answer(Answer a) {
  Dialog d = std::move(open_.back());
  open_.pop_back();
  armed_ = -1;
  armed_finger_ = -1;
  if (d.id <= 0) return;  // a message answers nothing
  ReplyRecord r;
  r.values[kReplyType] = kQuestionReplyType;
  r.values[kReplyId] = std::to_string(d.id);
  r.values[kReplyStatus] = a == Answer::Yes ? kReplyYes : kReplyNo;
  replies_.post(std::move(r));
}

bool AppDialogs::filter(const InputEvent& e) {
  if (open_.empty()) return false;
  const Dialog& d = open_.back();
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
      if (e.key == KeyCode::Enter) answer(is_question ? Answer::Yes : Answer::Ok);
      else if (e.key == KeyCode::Escape) answer(is_question ? Answer::No : Answer::Ok);
      break;
    case InputEvent::Kind::Wheel:
    case InputEvent::Kind::Text:
    case InputEvent::Kind::Composition:
      break;
  }
  return true;
}

void AppDialogs::draw(Canvas& canvas) {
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

  const Image& button_art = *gfx_.asset(ImageAsset::dlg_button);
  for (size_t i = 0; i < d.buttons.size(); ++i) {
    const Button& b = d.buttons[i];
    bool primary = b.answer != Answer::No;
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

// Not built yet: a cancel straight away, so callers see the reply they must handle anyway.
void AppDialogs::text_input(const TextPrompt&) {
  ReplyRecord r;
  r.values[kReplyType] = kInputCancelReplyType;
  replies_.post(std::move(r));
}

}  // namespace resumaro
