// The preview toolbar: a bar with five buttons in the world band below the page, and the export
// panel that slides open above it with the two export buttons (export_button.h). Every control
// is placed from the view each frame (toolbar_table.h). The change-template button acts when a
// touch is released on it, the other four when one is pressed; while an export runs (Pause) the
// four click and do nothing, and the menu button neither clicks nor acts.
#pragma once

#include <optional>

#include "engine/engine.h"
#include "screens/app_context.h"
#include "screens/preview/preview_screen.h"
#include "screens/preview/toolbar_table.h"

namespace resumaro {

class ExportButton;

// Depths: panel behind the bar, bar behind its buttons, export buttons in front.
inline constexpr int kPanelDepth = 250;
inline constexpr int kBarDepth = 240;
inline constexpr int kButtonDepth = 200;
inline constexpr int kExportButtonDepth = 190;

// One control of the table: drawn at its place; a button also takes the touches that land on it
// where the view shows it (a control below the view, as during an export, cannot be touched).
class ToolbarPiece : public Component {
 public:
  ToolbarPiece(AppContext& ctx, PreviewScreen& screen, ToolbarControl control, int draw_depth);
  void on_draw(Canvas& canvas) override;
  void on_press(const Touch& t) override;
  void on_release_anywhere(const Touch& t) override;

  ToolbarControl control() const { return control_; }
  // The world rectangle it covers this frame.
  RectF rect() const { return toolbar_rect(toolbar_row(control_), screen_.state()); }
  // Its touch area: the rectangle where it lies inside the view; none when it lies outside.
  std::optional<RectF> touch_area() const;

 protected:
  void draw_icon_and_label(Canvas& canvas, Color color) const;
  PreviewState& state() { return screen_.state(); }
  const PreviewState& state() const { return screen_.state(); }

  AppContext& ctx_;
  PreviewScreen& screen_;
  ToolbarControl control_;
  int held_by_ = -1;  // the touch that pressed it and is still down
};

// `static_labil`: the bar; before it places itself each frame it runs the panel slide.
class ToolbarBar final : public ToolbarPiece {
 public:
  static constexpr int kSlideStep = 25;
  static constexpr int kSlideOpen = 100;
  ToolbarBar(AppContext& ctx, PreviewScreen& screen)
      : ToolbarPiece(ctx, screen, ToolbarControl::static_labil, kBarDepth) {}
  void on_step() override;
  bool wants_frames() const override {
    const PreviewState& s = state();
    return (s.SDN == 1 && s.Y_static < kSlideOpen) || (s.SDN == 0 && s.Y_static > 0);
  }
};

// `GallerySotial_labil`: the export panel's background.
class ExportPanel final : public ToolbarPiece {
 public:
  ExportPanel(AppContext& ctx, PreviewScreen& screen)
      : ToolbarPiece(ctx, screen, ToolbarControl::GallerySotial_labil, kPanelDepth) {}
};

// The five buttons, one class: the table row says which.
class ToolbarButton final : public ToolbarPiece {
 public:
  static constexpr char kExitQuestion[] = "Are you sure EXIT without save ?";

  ToolbarButton(AppContext& ctx, PreviewScreen& screen, ToolbarControl control)
      : ToolbarPiece(ctx, screen, control, kButtonDepth) {}
  std::optional<RectF> hit_area() const override { return touch_area(); }
  void on_draw(Canvas& canvas) override;
  void on_press(const Touch& t) override;
  void on_release(const Touch& t) override;
  void on_reply(const ReplyRecord& reply) override;
  void on_step() override;
  bool wants_frames() const override { return exit_waiting_; }
  // Escape (desktop): closes the open export panel as the export button does; with the panel
  // closed it is the menu button. Nothing while an export runs.
  void on_key(const InputEvent& e) override;

  // The export buttons while the panel is open (static_export only).
  ExportButton* gallery() const { return gallery_; }
  ExportButton* social() const { return social_; }

 private:
  void menu();
  // The menu's choice: ask, or leave; false (nothing done) while a save is being written.
  bool menu_decide();
  void save();
  void toggle_panel();
  void edit();
  void change_template();

  ExportButton* gallery_ = nullptr;
  ExportButton* social_ = nullptr;
  bool exit_waiting_ = false;  // menu pressed while a save was being written
};

// The screen of the editor page `pageno` (1-5); page 1 for anything else.
ScreenId editor_page(int pageno);

// Adds the bar, the panel background and the five buttons (the panel starts closed).
void add_toolbar(PreviewScreen& screen, AppContext& ctx);

}  // namespace resumaro
