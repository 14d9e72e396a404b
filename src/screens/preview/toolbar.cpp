/*
 * Draws the controls below the page from the table and the current view, and turns presses,
 * releases and Escape into saving, leaving or opening the export panel. The buttons share the
 * screen's PreviewState: toggle_panel sets SDN, ToolbarBar::on_step then moves Y_static towards
 * it, and the next placement of the bar, panel and tiles follows. Pause holds the actions back
 * while an export runs. Leaving for the home screen may take several steps, since the menu waits
 * for a running save and then for the answer to its question.
 */
#include "screens/preview/toolbar.h"

#include <algorithm>

#include "screens/preview/export_button.h"
#include "screens/preview/language_list.h"

namespace resumaro {

namespace {

constexpr Color kTileInk = rgb(0x1D3557);
constexpr Color kPressedTint = rgb(0xC8C8C8);
constexpr float kIconCell = 112;  // pixels of one frame of the icon strip

}  // namespace

ToolbarPiece::ToolbarPiece(AppContext& ctx, PreviewScreen& screen, ToolbarControl control,
                           int draw_depth)
    : ctx_(ctx), screen_(screen), control_(control) {
  depth = draw_depth;
}

// Cuts the control's rectangle to the view; rectangles that merely share an edge count as apart.
// With a view of 0, 0, 2480, 3508 at v_scale 1, a tile at y 3752 gives y0 = 3752 and y1 = 3508, so
// there is no touch area.
std::optional<RectF> ToolbarPiece::touch_area() const {
  RectF r = rect();
  const RectF& v = state().view;
  float x0 = std::max(r.x, v.x), y0 = std::max(r.y, v.y);
  float x1 = std::min(r.x + r.w, v.x + v.w), y1 = std::min(r.y + r.h, v.y + v.h);
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return RectF{x0, y0, x1 - x0, y1 - y0};
}

void ToolbarPiece::on_press(const Touch& t) { held_by_ = t.id; }

void ToolbarPiece::on_release_anywhere(const Touch& t) {
  // Another finger lifting leaves the held tint alone; only the touch recorded last by on_press
  // clears it.
  if (t.id == held_by_) held_by_ = -1;
}

void ToolbarPiece::on_draw(Canvas& canvas) {
  ImageDraw how = toolbar_draw(toolbar_row(control_), state());
  if (held_by_ >= 0) how.tint = kPressedTint;
  canvas.draw_image(*ctx_.gfx.asset(toolbar_row(control_).image), how);
}

// Icon and label sized in canvas pixels (k world units make one at this zoom); text sizes are
// line heights.
void ToolbarPiece::draw_icon_and_label(Canvas& canvas, Color color) const {
  const ToolbarRow& row = toolbar_row(control_);
  if (!row.label) return;
  RectF r = rect();
  // At zoom 1, k is 2480 / 720 = 3.44, so a 50-pixel icon takes 172 world units, a scale of about
  // 1.54 on its 112-pixel cell.
  float k = state().view.w / float(kCanvasWidth);
  const Image& icons = *ctx_.gfx.asset(ImageAsset::tb_icons);
  ImageDraw icon;
  icon.frame = int(row.icon);
  icon.tint = color;
  TextStyle text;
  text.color = color;
  // The shape is told from the table's scales: tiles are 5 by 5, export buttons 8 by 2. A new row
  // with a label has to keep to this.
  if (row.yscale == row.xscale) {
    // A tile: the icon above, the label below, both centred.
    float size = 50 * k;
    icon.xscale = icon.yscale = size / kIconCell;
    icon.x = r.x + (r.w - size) / 2;
    icon.y = r.y + 26 * k;
    canvas.draw_image(icons, icon);
    text.font = FontId::font_26_B;
    text.align = Align::Center;
    text.scale = k * 24 / canvas.line_height(text.font);
    canvas.draw_text(r.x + r.w / 2, r.y + 84 * k, row.label, text);
  } else {
    // A wide export button: the icon, then the label, centred together on one line.
    float size = 24 * k;
    text.font = FontId::font_23;
    text.scale = k * 22 / canvas.line_height(text.font);
    float gap = 8 * k;
    // text_width is multiplied by the text scale because the icon and the gap are already in world
    // units.
    float width = size + gap + canvas.text_width(text.font, row.label) * text.scale;
    icon.xscale = icon.yscale = size / kIconCell;
    icon.x = r.x + (r.w - width) / 2;
    icon.y = r.y + (r.h - size) / 2;
    canvas.draw_image(icons, icon);
    float lh = canvas.line_height(text.font) * text.scale;
    canvas.draw_text(icon.x + size + gap, r.y + (r.h - lh) / 2, row.label, text);
  }
}

// Four steps take the slide from 0 to 100. As a full slide is a multiple of the step, it ends
// exactly on either limit, and a toggle halfway turns it round from where it is. At zoom 1 the bar
// moves down by 100 while the panel, with slide -1.8, rises by 180, from 3720 to 3540.
void ToolbarBar::on_step() {
  PreviewState& s = state();
  if (s.SDN == 1 && s.Y_static < kSlideOpen) s.Y_static += kSlideStep;
  if (s.SDN == 0 && s.Y_static > 0) s.Y_static -= kSlideStep;
}

void ToolbarButton::on_draw(Canvas& canvas) {
  ToolbarPiece::on_draw(canvas);
  draw_icon_and_label(canvas, control_ == ToolbarControl::static_export ? kWhite : kTileInk);
}

void ToolbarButton::on_press(const Touch& t) {
  // The touch is recorded before the action, so the button shows as pressed even when Pause makes
  // the action return early.
  ToolbarPiece::on_press(t);
  switch (control_) {
    case ToolbarControl::static_menu: return menu();
    case ToolbarControl::static_save: return save();
    case ToolbarControl::static_export: return toggle_panel();
    case ToolbarControl::static_edit: return edit();
    default: return;
  }
}

void ToolbarButton::on_release(const Touch&) {
  if (control_ == ToolbarControl::static_changTamp) change_template();
}

// SDN decides which button answers Escape. If the export button came first, it would set SDN to 0
// and the menu button would act on the same key press.
void ToolbarButton::on_key(const InputEvent& e) {
  if (e.key != KeyCode::Escape || e.repeat || e.ctrl || state().Pause == 1) return;
  if (language_list_open(screen_)) return;  // Escape closes the list alone
  // The menu button is created before the export button: it sees the panel as it was.
  if (control_ == ToolbarControl::static_export && state().SDN == 1) toggle_panel();
  else if (control_ == ToolbarControl::static_menu && state().SDN == 0) menu();
}

void ToolbarButton::menu() {
  // Pause first, the click last: during an export this button stays silent.
  if (state().Pause == 1) return;
  // A false result keeps the request alive: wants_frames then asks for frames and on_step tries
  // again until the choice is made or an export starts.
  exit_waiting_ = !menu_decide();
  ctx_.audio.play(SoundAsset::klick_snd);
}

bool ToolbarButton::menu_decide() {
  AppState& st = ctx_.state;
  // A save still being written may yet fail: leaving without a question waits for its outcome.
  if (ctx_.slots.save_in_flight(st.CVchoise)) return false;
  // The question is asked when the slot has no save or SaveChang is 1. Its id stays in st.msg for
  // on_reply to match.
  if (!ctx_.slots.has_save(st.CVchoise) || st.SaveChang == 1)
    st.msg = ctx_.dialogs.question(kExitQuestion);
  else
    ctx_.nav.slide_to(ScreenId::Rm_MainMenu, Slide::fromright);
  return true;
}

void ToolbarButton::on_step() {
  // An export started meanwhile: the menu does nothing during it, as when pressed then.
  if (exit_waiting_) exit_waiting_ = state().Pause != 1 && !menu_decide();
}

void ToolbarButton::on_reply(const ReplyRecord& reply) {
  // Without this check every toolbar button given the reply would start the slide home.
  if (control_ != ToolbarControl::static_menu) return;
  const AppState& st = ctx_.state;
  if (reply.get(kReplyType) != kQuestionReplyType || st.msg < 0 ||
      reply.get(kReplyId) != std::to_string(st.msg))
    return;
  if (reply.get(kReplyStatus) == kReplyYes)
    ctx_.nav.slide_to(ScreenId::Rm_MainMenu, Slide::fromright);
}

void ToolbarButton::save() {
  ctx_.audio.play(SoundAsset::klick_snd);
  if (state().Pause == 1) return;
  save_open_slot(ctx_);
  // The notice stands in place of the tile's label, under its icon.
  RectF tile = toolbar_canvas_rect(toolbar_row(ToolbarControl::static_save), state());
  // The rectangle is in canvas units, so 72 and 52 are not multiplied by k. It spans 72 to 124
  // below the tile's top, around the label at 84 to 108.
  ctx_.nav.confirm_when_saved(ctx_.state.CVchoise, RectF{tile.x, tile.y + 72, tile.w, 52});
}

// The export buttons exist only while SDN is 1. Both pointers are cleared on removal, so gallery()
// and social() return null with the panel closed. The buttons have slide 0 in the table and stand
// at their final place from the start, while the panel is still moving.
void ToolbarButton::toggle_panel() {
  ctx_.audio.play(SoundAsset::klick_snd);
  PreviewState& s = state();
  if (s.Pause == 1) return;
  if (s.SDN == 1) {
    s.SDN = 0;
    if (gallery_) screen_.remove(*gallery_);
    if (social_) screen_.remove(*social_);
    gallery_ = social_ = nullptr;
  } else {
    s.SDN = 1;
    gallery_ = &screen_.add<ExportButton>(ctx_, screen_, ToolbarControl::Tow_Gallery);
    social_ = &screen_.add<ExportButton>(ctx_, screen_, ToolbarControl::Tow_Social);
  }
}

ScreenId editor_page(int pageno) {
  switch (pageno) {
    case 2: return ScreenId::get_info_links;
    case 3: return ScreenId::get_info_graduality;
    case 4: return ScreenId::get_info_experiance;
    case 5: return ScreenId::get_info_skills;
    default: return ScreenId::get_info_personality;
  }
}

void ToolbarButton::edit() {
  ctx_.audio.play(SoundAsset::klick_snd);
  if (state().Pause == 1) return;
  ctx_.nav.slide_to(editor_page(ctx_.cv.pageno), Slide::fromright);
}

void ToolbarButton::change_template() {
  ctx_.audio.play(SoundAsset::klick_snd);
  if (state().Pause == 1) return;
  ctx_.cv.Sxx = ctx_.cv.SxxCVchoise;
  ctx_.cv.changTamp = 1;
  // Copied before the move to the template screen, so that a choice made there cannot overwrite
  // the value first.
  ctx_.fit.template_before_change = ctx_.state.CV_Tamplate;
  ctx_.nav.slide_to(ScreenId::Choise_Tamplate, Slide::fromleft);
}

// static_menu must stay ahead of static_export in this list, because on_key relies on that order.
void add_toolbar(PreviewScreen& screen, AppContext& ctx) {
  screen.add<ToolbarBar>(ctx, screen);
  screen.add<ExportPanel>(ctx, screen);
  for (ToolbarControl c : {ToolbarControl::static_menu, ToolbarControl::static_save,
                           ToolbarControl::static_changTamp, ToolbarControl::static_export,
                           ToolbarControl::static_edit})
    screen.add<ToolbarButton>(ctx, screen, c);
  screen.add<ExportBusy>(ctx, screen);
  screen.add<LanguageList>(ctx, screen);
}

}  // namespace resumaro
