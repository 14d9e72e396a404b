// The editor pages driven through the real app: a slot open in a template, a page entered, taps
// on its controls, dialog replies posted as the dialogs would, and what a frame draws recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app_driver.h"
#include "recording_canvas.h"
#include "screens/editor/editor_fields.h"

namespace resumaro::testing {

class EditorTest : public ::testing::Test {
 public:
  void SetUp() override { start(); }

  void start(std::string storage = {}) {
    d = std::make_unique<AppDriver>(60, storage);
    d->to_home();
    d->state().CVchoise = 1;
  }

  // Enters editor page `page` with template `tamplate` (as a page icon does).
  void open(int page, int tamplate = 1) {
    d->state().CV_Tamplate = tamplate;
    d->app().go_to(editor_page_screen(page));
    ASSERT_TRUE(d->run_until(editor_page_screen(page)));
    d->run(2);
  }

  const EditorField& field(int code) { return *field_of_code(code); }
  // A point on a field's row.
  float row_x(const EditorField& f) { return f.page == 5 ? 200 : 500; }
  float row_y(const EditorField& f) { return f.y + 15; }
  void tap_field(int code) { d->tap(row_x(field(code)), row_y(field(code))); }

  // A reply of the text-input dialog, delivered within a few frames.
  void answer(const std::string& text, const std::string& advance = "") {
    ReplyRecord r;
    r.values[kReplyType] = kInputTextReplyType;
    r.values[kReplyData] = text;
    r.values[kReplyAdvance] = advance;
    d->reply(r);
    d->run(3);
  }
  void post(const std::string& type) {
    ReplyRecord r;
    r.values[kReplyType] = type;
    d->reply(r);
    d->run(3);
  }
  // Taps field `code` and answers its dialog with `text`.
  void type_into(int code, const std::string& text) {
    tap_field(code);
    answer(text);
    close_dialogs();
  }

  bool dialog_open() { return d->app().dialogs().is_open(); }
  std::string dialog_text() { return dialog_open() ? d->app().dialogs().top().text : ""; }
  // Closes every dialog left open (Escape: No, close, or cancel).
  void close_dialogs() {
    for (int i = 0; i < 6 && dialog_open(); ++i) {
      d->key(KeyCode::Escape);
      d->run(2);
    }
  }

  // One key with modifiers through the real input path.
  void key(KeyCode k, bool ctrl = false, bool shift = false) {
    d->key(k, ctrl, shift);
    d->run(2);
  }

  // Everything the running page draws, in drawing order, with the real text metrics.
  std::unique_ptr<RecordingCanvas> record() {
    auto rec = std::make_unique<RecordingCanvas>();
    Graphics& g = d->gfx();
    rec->measure = [&g](FontId f, std::string_view s) { return g.text_width(f, s); };
    std::vector<Component*> cs;
    for (auto& c : d->app().engine().screen().components()) cs.push_back(c.get());
    std::stable_sort(cs.begin(), cs.end(),
                     [](Component* a, Component* b) { return a->depth > b->depth; });
    for (Component* c : cs) c->on_draw(*rec);
    return rec;
  }
  static int count_text(const RecordingCanvas& rec, std::string_view text) {
    return int(std::count_if(rec.texts.begin(), rec.texts.end(),
                             [&](const TextCall& c) { return c.text == text; }));
  }

  std::unique_ptr<AppDriver> d;
};

}  // namespace resumaro::testing
