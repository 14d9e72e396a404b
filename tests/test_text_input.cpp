// The text-input dialog, driven through the real app: editing, the reply records, buttons,
// stacking with a message, drawing, and typing switched on and off on the device.
#include <gtest/gtest.h>

#include <functional>

#include "app_driver.h"

namespace resumaro::testing {
namespace {

// Records the reply records and keys that reach the running screen.
class Recorder final : public Component {
 public:
  // Copies the values, so tests can look at them after the record is gone.
  void on_reply(const ReplyRecord& r) override { replies.push_back(r.values); }
  void on_key(const InputEvent& e) override { keys.push_back(e.key); }
  std::vector<std::map<std::string, std::string>> replies;
  std::vector<KeyCode> keys;
};

// Runs the whole app through AppDriver, with a Recorder on the home screen as the receiver of
// replies. Input goes in through d, and the results are read from the open dialog, the recorder or
// the device.
class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d.to_home();
    // The Recorder joins whichever screen is running when it is added, so the home screen has to
    // be reached first.
    d.run(30);
    recorder = &d.app().engine().screen().add<Recorder>();
  }
  Dialogs& dialogs() { return d.app().context().dialogs; }
  AppDialogs& app_dialogs() { return d.app().dialogs(); }
  // Needs an open text dialog on top: a message has no entry, and dereferencing it then is
  // undefined.
  const AppDialogs::TextEntry& entry() { return *app_dialogs().top().entry; }
  // max_bytes 0 sets no cap. Running on after opening lets the dialog be drawn, which the tests
  // that read positions or pixels rely on.
  void open(std::string initial = {}, size_t max_bytes = 0) {
    TextPrompt p;
    p.prompt = "Name  (e.g. Orvan Telick)";
    p.initial = std::move(initial);
    p.max_bytes = max_bytes;
    dialogs().text_input(p);
    d.run();
  }
  RectF button(AppDialogs::Answer a) { return d.dialog_button(a); }
  void tap_button(AppDialogs::Answer a) { d.tap_dialog_button(a); }

  AppDriver d;
  Recorder* recorder = nullptr;
};

TextPrompt prompt(const char* text, const char* initial = "") {
  TextPrompt p;
  p.prompt = text;
  p.initial = initial;
  return p;
}

using Steps = std::function<void(AppDriver&)>;
// max_bytes and caret count bytes, not letters: "Zoë Ørsted" has 10 code points but 12 bytes,
// because ë and Ø take two each.
struct EditCase {
  const char* name;
  const char* initial;
  size_t max_bytes;
  Steps steps;
  const char* text;
  size_t caret;  // bytes
  const char* composition = "";
};

TEST_F(TextInputTest, EditsOneLineOfUtf8) {
  // Each case starts with the caret at the end of the initial text. In the paste case \r\n becomes
  // one space, while the tab, \x01, U+0085 and U+2028 become one each, 19 bytes in all. In the
  // broken text the lone \xC3 turns into a three-byte replacement character and the "(" after it
  // survives: 1 + 3 + 1 + 1 = 6.
  const EditCase cases[] = {
      {"typing", "", 0, [](AppDriver& a) { a.type_text("Zoë Ørsted"); }, "Zoë Ørsted", 12},
      {"initial text, caret at its end", "CV1", 0, [](AppDriver&) {}, "CV1", 3},
      {"caret moves by code points", "Zoë", 0,
       [](AppDriver& a) {
         // Left steps over both bytes of ë, from 4 to 2. The X goes in there and leaves the caret
         // at 3.
         a.key(KeyCode::Left);
         a.type_text("X");
       },
       "ZoXë", 3},
      {"backspace takes a whole two-byte code point", "Zoë", 0,
       [](AppDriver& a) { a.key(KeyCode::Backspace); }, "Zo", 2},
      {"backspace repeats while held", "Ørsted", 0,
       [](AppDriver& a) {
         a.key(KeyCode::Backspace);
         // The last argument marks a repeat of a held key. Editing keys act on repeats, unlike
         // Enter, Escape and Tab, which ignore them.
         a.key(KeyCode::Backspace, false, false, true);
       },
       "Ørst", 5},
      {"delete at the end does nothing", "Zoë", 0, [](AppDriver& a) { a.key(KeyCode::Delete); },
       "Zoë", 4},
      {"home, delete, end", "Ørsted", 0,
       [](AppDriver& a) {
         // Delete at the start removes Ø with both its bytes, leaving "rsted". Right moves to 1,
         // End to 5, and the "!" ends at 6.
         a.key(KeyCode::Home);
         a.key(KeyCode::Delete);
         a.key(KeyCode::Right);
         a.key(KeyCode::End);
         a.type_text("!");
       },
       "rsted!", 6},
      {"left at the start and right at the end stay", "ab", 0,
       [](AppDriver& a) {
         a.key(KeyCode::Right);
         a.key(KeyCode::Home);
         a.key(KeyCode::Left);
         a.key(KeyCode::Backspace);
       },
       "ab", 0},
      {"a paste's line breaks, tabs and control characters become spaces", "", 0,
       [](AppDriver& a) { a.type_text("Zoë\r\nØrsted\tA\x01Z\xC2\x85\xE2\x80\xA8!"); },
       "Zoë Ørsted A Z  !", 19},
      {"broken UTF-8 becomes a replacement character", "", 0,
       [](AppDriver& a) { a.type_text("a\xC3(b"); }, "a\xEF\xBF\xBD(b", 6},
      {"composition shown at the caret, not in the text", "Zo", 0,
       [](AppDriver& a) { a.compose("ë", 1); }, "Zo", 2, "ë"},
      {"composition committed", "Zo", 0,
       [](AppDriver& a) {
         // Each composition replaces the one before and none changes the text. The committed ë
         // arrives as ordinary typed text, followed by an empty composition that clears the
         // display.
         a.compose("e", 1);
         a.compose("ë", 1);
         a.type_text("ë");
         a.compose("", 0);
       },
       "Zoë", 4},
      {"composition cancelled", "Zo", 0,
       [](AppDriver& a) {
         a.compose("ë", 1);
         a.compose("", 0);
       },
       "Zo", 2},
      {"editing keys belong to the input method while it composes", "Zo", 0,
       [](AppDriver& a) {
         a.compose("ë", 1);
         // Both keys are swallowed: the text keeps its "o" and the caret stays at 2.
         a.key(KeyCode::Backspace);
         a.key(KeyCode::Home);
       },
       "Zo", 2, "ë"},
      {"the cap cuts typing at a code point boundary", "Zo", 4,
       [](AppDriver& a) { a.type_text("ëë"); }, "Zoë", 4},
      {"the cap cuts a paste in the middle", "", 5,
       [](AppDriver& a) {
         // Three Ø need 6 bytes and the cap is 5, so two go in: half a code point is not kept.
         // That leaves one byte, which the x at the start takes up.
         a.type_text("ØØØ");
         a.key(KeyCode::Home);
         a.type_text("x");
       },
       "xØØ", 1},
      {"an initial text over the cap is cut", "ØrstedØ", 7, [](AppDriver&) {}, "Ørsted", 7},
      {"Ctrl+A, then typing replaces the whole text", "Zoë Ørsted", 0,
       [](AppDriver& a) {
         a.key(KeyCode::A, true);
         a.type_text("Ann");
       },
       "Ann", 3},
      {"Ctrl+A, then Backspace empties the field", "Zoë Ørsted", 0,
       [](AppDriver& a) {
         // With the caret at 0 a plain Backspace would remove nothing, so the empty result shows
         // that the selection is what goes.
         a.key(KeyCode::Home);
         a.key(KeyCode::A, true);
         a.key(KeyCode::Backspace);
       },
       "", 0},
      {"Ctrl+A, then Delete empties the field", "Zoë", 0,
       [](AppDriver& a) {
         a.key(KeyCode::A, true);
         a.key(KeyCode::Delete);
         // The second Delete meets an empty field and must do nothing.
         a.key(KeyCode::Delete);
       },
       "", 0},
      {"Left ends the selection at its start, Right at its end", "Zoë", 0,
       [](AppDriver& a) {
         // Left drops the selection and goes to its start, not one step back from the end, so "["
         // lands in front. Right does the same at the end: "[Zoë" is 5 bytes and "]" makes 6.
         a.key(KeyCode::A, true);
         a.key(KeyCode::Left);
         a.type_text("[");
         a.key(KeyCode::A, true);
         a.key(KeyCode::Right);
         a.type_text("]");
       },
       "[Zoë]", 6},
      {"A without Ctrl selects nothing", "Zoë", 0,
       [](AppDriver& a) {
         // A key event alone types nothing, since letters come in as text. Without a selection
         // Backspace removes just the ë.
         a.key(KeyCode::A);
         a.key(KeyCode::Backspace);
       },
       "Zo", 2},
      {"a paste over the selection gets the whole cap", "abcd", 5,
       [](AppDriver& a) {
         // Room is counted after the selected text is gone: two Ø fit into 5 bytes. Counted with
         // "abcd" still there, one byte would be left and no Ø would fit.
         a.key(KeyCode::A, true);
         a.type_text("ØØØ");
       },
       "ØØ", 4},
      {"composing replaces the selection", "Zoë", 0,
       [](AppDriver& a) {
         // The selection goes as soon as composing begins, not when the word is committed.
         a.key(KeyCode::A, true);
         a.compose("ë", 1);
       },
       "", 0, "ë"},
      {"Ctrl+A belongs to the input method while it composes", "Zo", 0,
       [](AppDriver& a) {
         // The ignored Ctrl+A must leave no selection behind, so after the cancelled composition
         // Backspace takes the "o" alone and not the whole text.
         a.compose("ë", 1);
         a.key(KeyCode::A, true);
         a.compose("", 0);
         a.key(KeyCode::Backspace);
       },
       "Z", 1},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    open(c.initial, c.max_bytes);
    c.steps(d);
    d.run();
    // entry() below dereferences the top dialog, hence ASSERT and not EXPECT.
    ASSERT_TRUE(app_dialogs().is_open());
    EXPECT_EQ(entry().line.text(), c.text);
    EXPECT_EQ(entry().line.caret(), c.caret);
    EXPECT_EQ(entry().line.composition(), c.composition);
    d.key(KeyCode::Escape);
    d.run();
  }
}

TEST_F(TextInputTest, AnswersWithExactlyOneReplyRecord) {
  using Values = std::map<std::string, std::string>;
  // advance tells the receiver how the text was accepted: empty for Enter and OK, "next" for Tab,
  // "prev" for Shift+Tab. A cancelled dialog sends the type alone, without the text.
  const Values ok{{"type", "INPUTTEXT"}, {"data", "Zoë Ørsted"}, {"advance", ""}};
  const Values cancel{{"type", "INPUTCANCEL"}};
  struct Case {
    const char* name;
    Steps answer;
    Values reply;
  } cases[] = {
      {"Enter", [](AppDriver& a) { a.key(KeyCode::Enter); }, ok},
      {"OK", [&](AppDriver&) { tap_button(AppDialogs::Answer::Accept); }, ok},
      {"Escape", [](AppDriver& a) { a.key(KeyCode::Escape); }, cancel},
      {"Cancel", [&](AppDriver&) { tap_button(AppDialogs::Answer::Cancel); }, cancel},
      {"Tab", [](AppDriver& a) { a.key(KeyCode::Tab); },
       {{"type", "INPUTTEXT"}, {"data", "Zoë Ørsted"}, {"advance", "next"}}},
      {"Shift+Tab", [](AppDriver& a) { a.key(KeyCode::Tab, false, true); },
       {{"type", "INPUTTEXT"}, {"data", "Zoë Ørsted"}, {"advance", "prev"}}},
      {"Enter twice in one frame", [](AppDriver& a) {
         // Both keys arrive before a frame has run. The second must not produce another reply,
         // which the size check would count.
         a.key(KeyCode::Enter);
         a.key(KeyCode::Enter);
       }, ok},
      {"OK with a word still composed",
       [&](AppDriver& a) {
         // Leaves "Zoë Ørste" in the text with the d merely composed. OK has to take the composed
         // d in, or the data would be one letter short.
         a.key(KeyCode::Backspace);
         a.compose("d", 1);
         a.run();
         tap_button(AppDialogs::Answer::Accept);
       },
       ok},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recorder->replies.clear();
    open("Zoë Ørsted");
    c.answer(d);
    // The reply arrives in the frame after the key; the extra frames give a wrongly sent second
    // one time to show up.
    d.run(3);
    EXPECT_FALSE(app_dialogs().is_open());
    ASSERT_EQ(recorder->replies.size(), 1u);
    EXPECT_EQ(recorder->replies[0], c.reply);
  }
}

TEST_F(TextInputTest, RepeatsOfTheAnsweringKeysAndSlidingOffAButtonAnswerNothing) {
  open("Zoë");
  // Repeats come from a key still held down, perhaps since before the dialog opened, so they must
  // not answer it.
  d.key(KeyCode::Enter, false, false, true);
  d.key(KeyCode::Escape, false, false, true);
  d.key(KeyCode::Tab, false, false, true);
  d.run();
  RectF ok = button(AppDialogs::Answer::Accept);
  d.press(ok.x + 10, ok.y + 10);
  d.run();
  // The press began on OK, but the pointer is 40 above the button when released, which takes the
  // press back.
  d.move(ok.x + 10, ok.y - 40);
  d.run();
  d.release(ok.x + 10, ok.y - 40);
  d.run();
  // Pressed beside the buttons, released on Cancel.
  RectF cancel = button(AppDialogs::Answer::Cancel);
  d.press(360, 20);
  d.run();
  d.release(cancel.x + 10, cancel.y + 10);
  d.run();
  EXPECT_TRUE(app_dialogs().is_open());
  EXPECT_TRUE(recorder->replies.empty());
}

TEST_F(TextInputTest, KeysReachTheScreenOnlyWhenNoDialogIsOpen) {
  open();
  // Shortcut keys and text alike are held back from the screen while the dialog is open.
  d.key(KeyCode::S, true);
  d.key(KeyCode::F11);
  d.type_text("x");
  d.run();
  EXPECT_TRUE(recorder->keys.empty());
  d.key(KeyCode::Escape);
  d.run();
  d.key(KeyCode::S, true);
  d.type_text("y");  // typed text with no dialog goes nowhere
  d.compose("z", 1);
  d.run();
  // One S in total: the keys sent under the dialog are not delivered late, and typed or composed
  // text makes no key.
  EXPECT_EQ(recorder->keys, std::vector<KeyCode>{KeyCode::S});
  EXPECT_EQ(d.screen(), ScreenId::Rm_MainMenu);
}

TEST_F(TextInputTest, AMessageGoesOnTopAndTheDialogComesBackAfterIt) {
  open("Zoë");
  EXPECT_TRUE(d.device().text_entry_on);
  dialogs().message("Too long, please try again.");
  d.run();
  // The message is now on top and has no entry, so entry() must not be called until it is closed.
  EXPECT_FALSE(app_dialogs().top().entry);
  EXPECT_FALSE(d.device().text_entry_on);  // a phone's keyboard goes down under the message
  d.type_text("x");
  d.key(KeyCode::Enter);  // closes the message only
  d.run();
  ASSERT_TRUE(app_dialogs().is_open());
  ASSERT_TRUE(app_dialogs().top().entry);
  // The x typed while the message was up is dropped, not saved for the field below.
  EXPECT_EQ(entry().line.text(), "Zoë");
  EXPECT_TRUE(d.device().text_entry_on);
  EXPECT_TRUE(recorder->replies.empty());
  d.key(KeyCode::Enter);
  d.run(2);  // the answer arrives in the frame after the key
  ASSERT_EQ(recorder->replies.size(), 1u);
  EXPECT_EQ(recorder->replies[0].at("data"), "Zoë");
}

TEST_F(TextInputTest, TypingIsOnOnlyWhileTheDialogIsOpenAndStaysUpFromFieldToField) {
  RecordingDevice& dev = d.device();
  EXPECT_FALSE(dev.text_entry_on);
  open();
  ASSERT_EQ(dev.text_entry_areas.size(), 1u);
  RectF f = entry().field;
  // The device gets the field's place in whole numbers, with fractions cut off.
  EXPECT_EQ(dev.text_entry_areas[0], (RectI{int(f.x), int(f.y), int(f.w), int(f.h)}));
  // Tab answers; the receiver gets the answer in the next frame and opens the next field's
  // dialog then, and typing stays on throughout.
  recorder->replies.clear();
  struct Next final : Component {
    Dialogs* dialogs;
    void on_reply(const ReplyRecord& r) override {
      if (r.get("advance") == "next") dialogs->text_input(prompt("Specialty"));
    }
  };
  // The pointer has to be set before any reply arrives, as on_reply uses it unchecked. Next works
  // beside the Recorder on the same screen.
  d.app().engine().screen().add<Next>().dialogs = &dialogs();
  d.key(KeyCode::Tab);
  d.run();
  // Tab has answered but the reply is still to be delivered. Switching typing off already here
  // would make a phone's keyboard drop and rise between two fields.
  EXPECT_TRUE(dev.text_entry_on);
  d.run();
  EXPECT_EQ(app_dialogs().top().text, "Specialty");
  EXPECT_EQ(dev.text_entry_stops, 0);
  EXPECT_TRUE(dev.text_entry_on);
  d.key(KeyCode::Escape);
  // Two frames are needed, because typing may still be on in the first one after an answer, as
  // seen above with Tab.
  d.run(2);
  EXPECT_FALSE(dev.text_entry_on);
  EXPECT_EQ(dev.text_entry_stops, 1);
}

TEST_F(TextInputTest, ThePanelStandsInTheUpperHalfClearOfAPhoneKeyboard) {
  for (const char* text :
       {"Name  (e.g. Orvan Telick)", "Name your CV & GOOD LUCK ",
        "Profile  (e.g. I am a good communicator with proven inter personal skills and ..."}) {
    SCOPED_TRACE(text);
    dialogs().text_input(prompt(text));
    // No frame has run since the dialog was opened, so its layout must be complete when text_input
    // returns.
    const AppDialogs::Dialog& dlg = app_dialogs().top();
    EXPECT_GE(dlg.panel.y, 120);
    EXPECT_LE(dlg.panel.y + dlg.panel.h, 560);
    // With n prompt lines the last stands (n - 1) * 30 below text_y, 60 for three lines. The field
    // has to start under it however long the prompt is.
    EXPECT_GT(entry().field.y, dlg.text_y + float(dlg.lines.size() - 1) * 30);
    for (const auto& b : dlg.buttons) EXPECT_GE(b.rect.y, entry().field.y + entry().field.h);
    d.key(KeyCode::Escape);
    d.run();
  }
}

TEST_F(TextInputTest, TheUnderlineTurnsOrangeWhileTheTextIsTooLong) {
  TextPrompt p = prompt("Name", "Zoë");
  // fits judges the text without cutting it, unlike max_bytes, so the user can go over the limit
  // and see it.
  p.fits = [](std::string_view s) { return s.size() <= 6; };
  dialogs().text_input(p);
  d.run();
  const RectF f = entry().field;
  auto underline = [&] { return d.pixel(int(f.x + 40), int(f.y + f.h - 9)); };
  // Compares red, green and blue with a tolerance of 3 each, leaving room for rounding in drawing;
  // alpha is not looked at.
  auto near = [](std::array<uint8_t, 4> px, Color c) {
    return std::abs(px[0] - c.r) <= 3 && std::abs(px[1] - c.g) <= 3 && std::abs(px[2] - c.b) <= 3;
  };
  EXPECT_TRUE(near(underline(), kWhite));
  d.type_text("ëë");  // 7 bytes
  d.run();
  EXPECT_FALSE(entry().fits);
  EXPECT_TRUE(near(underline(), rgb(0xFFA040)));
  // "Zoë" has 4 bytes and each ë adds 2. Taking one away brings the text back to exactly 6, which
  // still fits.
  d.key(KeyCode::Backspace);
  d.run();
  EXPECT_TRUE(near(underline(), kWhite));
}

TEST_F(TextInputTest, TheSelectionShowsHighlightedBehindTheText) {
  open("Zoë Ørsted");
  const RectF f = entry().field;
  // Pixels of the highlight colour within the field.
  auto highlighted = [&] {
    // Captures the field alone, so similar colours elsewhere on the screen do not count. Each
    // pixel is four bytes, hence the step of 4 below.
    Bitmap b = d.gfx().capture_last_frame(RectI{int(f.x), int(f.y), int(f.w), int(f.h)});
    int n = 0;
    for (size_t i = 0; i + 3 < b.rgba.size(); i += 4)
      n += std::abs(b.rgba[i] - 0x3F) <= 3 && std::abs(b.rgba[i + 1] - 0x6F) <= 3 &&
           std::abs(b.rgba[i + 2] - 0xB5) <= 3;
    return n;
  };
  // Shows that nothing else in the field has the highlight colour; the later counts depend on
  // that.
  EXPECT_EQ(highlighted(), 0);
  d.key(KeyCode::A, true);
  d.run();
  const auto& t = entry();
  // The text fits without scrolling, so the selection begins at the left edge of the text area and
  // ends at the caret.
  EXPECT_FLOAT_EQ(t.selection_x0, t.text_area.x);
  EXPECT_FLOAT_EQ(t.selection_x1, t.caret_x);
  // Most of the band from the text's start to the caret, a line high, is the highlight.
  EXPECT_GT(highlighted(), int(0.5f * (t.selection_x1 - t.selection_x0) *
                               d.gfx().line_height(FontId::hacon_bold)));
  d.key(KeyCode::End);
  d.run();
  EXPECT_EQ(highlighted(), 0);
}

TEST_F(TextInputTest, ALongTextScrollsToKeepTheCaretInTheField) {
  open();
  std::string text;
  // Twelve times 13 bytes, far wider than the field, with a two-byte letter in each word so that a
  // cut inside a code point could happen.
  for (int i = 0; i < 12; ++i) text += "Łukasiewicz ";
  d.type_text(text);
  d.run();
  // The positions belong to the last frame, so run the app after each key before calling this.
  auto inside = [&] {
    const auto& t = entry();
    EXPECT_GE(t.caret_x, t.text_area.x);
    EXPECT_LE(t.caret_x, t.text_area.x + t.text_area.w);
    // What is drawn lies within the field.
    std::string_view shown = t.line.text();
    // visible_begin and visible_end are byte offsets into the text. The part between them is
    // measured in the field's own font, and small margins allow for rounding.
    float w = d.gfx().text_width(FontId::hacon_bold,
                                 shown.substr(t.visible_begin, t.visible_end - t.visible_begin));
    EXPECT_GE(t.visible_x, t.text_area.x - 0.5f);
    EXPECT_LE(t.visible_x + w, t.text_area.x + t.text_area.w + 1.5f);
    EXPECT_GT(t.visible_end, t.visible_begin);
  };
  EXPECT_GT(entry().visible_begin, 0u);  // the start has scrolled out
  EXPECT_EQ(entry().visible_end, text.size());
  inside();
  // Scrolls the other way: the start comes back into view and the end is cut off instead.
  d.key(KeyCode::Home);
  d.run();
  EXPECT_EQ(entry().visible_begin, 0u);
  EXPECT_LT(entry().visible_end, text.size());
  inside();
}

}  // namespace
}  // namespace resumaro::testing
