// Fitting a page text to its item's room: smaller fonts of the same weight down to a floor, then
// an ellipsis; wrapped texts cut to their line count. The recording canvas measures half the
// font's pixel size per byte (font_30: 20, font_26: 17.5, font_23: 15.5, font_36_B: 24, ...);
// the ellipsis is three bytes.
#include <gtest/gtest.h>

#include <string>

#include "recording_canvas.h"
#include "render/text_fit.h"
#include "render/text_layer.h"

namespace resumaro {
namespace {

using testing::RecordingCanvas;

const std::string kDots = kEllipsis;

struct LineCase {
  const char* what;
  FontId font;
  float room;
  std::string text;
  FontId want_font;
  std::string want_text;
};

TEST(TextRoom, AOneLineTextShrinksStepByStepThenIsCut) {
  const LineCase cases[] = {
      {"fits: unchanged", FontId::font_30, 200, "0123456789", FontId::font_30, "0123456789"},
      {"one step smaller fits", FontId::font_30, 200, "0123456789A", FontId::font_26,
       "0123456789A"},
      {"two steps, still too wide: cut in the smallest", FontId::font_30, 200, "0123456789ABC",
       FontId::font_23, "012345678" + kDots},
      {"bold stays bold", FontId::font_36_B, 200, "0123456789", FontId::font_30_B, "0123456789"},
      // 60 % of font_60's 80 px is 48: font_36 (48 px) may be used, font_30 (40 px) not.
      {"never below 60 % of the item's size", FontId::font_60, 150, "0123456789",
       FontId::font_36, "012" + kDots},
      {"no room: never touched", FontId::font_30, 0, "0123456789ABCDEF", FontId::font_30,
       "0123456789ABCDEF"},
  };
  for (const LineCase& c : cases) {
    RecordingCanvas canvas;
    DrawItem item = TextRow{0, c.font, kBlack}.field(0, &CvRecord::P_Name).within(c.room);
    TextFit fit = fit_to_room(canvas, item, c.font, c.text);
    EXPECT_EQ(font_spec(fit.font).name, std::string(font_spec(c.want_font).name)) << c.what;
    EXPECT_EQ(fit.text, c.want_text) << c.what;
    if (c.room > 0) {
      EXPECT_LE(canvas.text_width(fit.font, fit.text), c.room) << c.what;
    }
  }
}

TEST(TextRoom, TheFloorCountsFromTheItemsOwnFontNotItsWidthFallback) {
  // font_80_B (107 px) falls back to font_50_B (67 px); 60 % of 107 is 64.2, so nothing below
  // font_50_B may be used and the text is cut there.
  RecordingCanvas canvas;
  DrawItem item = TextRow{0, FontId::font_80_B, kBlack}.field(0, &CvRecord::P_Name).within(200);
  TextFit fit = fit_to_room(canvas, item, FontId::font_50_B, "0123456789");
  EXPECT_EQ(fit.font, FontId::font_50_B);
  EXPECT_EQ(fit.text, "01" + kDots);
}

struct WrapCase {
  const char* what;
  int lines;
  float room;
  FontId want_font;
  std::string want_text;
};

TEST(TextRoom, AWrappedTextKeepsToItsLineCountAndItsRoom) {
  // font_26 wrapped at 175: ten bytes a line, so the text takes three lines.
  const std::string text = "aaaa bbbb cccc dddd eeee";
  const WrapCase cases[] = {
      {"as many lines as allowed: unchanged", 3, 0, FontId::font_26, text},
      {"no limit: unchanged", 0, 0, FontId::font_26, text},
      {"one line too many: the last kept runs on and is cut", 2, 0, FontId::font_26,
       "aaaa bbbb\ncccc dd" + kDots},
      {"one line", 1, 0, FontId::font_26, "aaaa bb" + kDots},
  };
  for (const WrapCase& c : cases) {
    RecordingCanvas canvas;
    DrawItem item = TextRow{0, FontId::font_26, kBlack, Align::Left, 175, 40}
                        .field(0, &CvRecord::Profile)
                        .lines_at_most(c.lines);
    TextFit fit = fit_to_room(canvas, item, item.font, text);
    EXPECT_EQ(fit.font, c.want_font) << c.what;
    EXPECT_EQ(fit.text, c.want_text) << c.what;
  }
}

TEST(TextRoom, AWrappedWordWiderThanTheRoomShrinksItsTextOrIsCut) {
  // font_40_B at 26.5 a byte: "Bartholomew" is 291.5 wide; font_26_B (17.5) makes it 192.5.
  RecordingCanvas canvas;
  DrawItem item = TextRow{0, FontId::font_40_B, kBlack, Align::Left, 200, 60}
                      .field(0, &CvRecord::EX_Date_1)
                      .within(214)
                      .lines_at_most(4);
  TextFit fit = fit_to_room(canvas, item, item.font, "Bartholomew Quincy");
  EXPECT_EQ(fit.font, FontId::font_26_B);
  EXPECT_EQ(fit.text, "Bartholomew Quincy");

  // Too long even at the floor: the line is cut at the room.
  fit = fit_to_room(canvas, item, item.font, "Featherstonehaugh Quincy");
  EXPECT_EQ(fit.font, FontId::font_26_B);
  EXPECT_EQ(fit.text, "Featherst" + kDots + "\nQuincy");
}

}  // namespace
}  // namespace resumaro
