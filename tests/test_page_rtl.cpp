// Right-to-left texts on the page: one placed in a left-aligned item starts on its own side, the
// right end of the room the layout gave it (its table's width, or up to the item beside it or its
// panel's edge), and a text too wide for its room keeps its logical beginning and ends in an
// ellipsis.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app_driver.h"
#include "recording_canvas.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"
#include "render/text_fit.h"
#include "text/text_direction.h"

namespace resumaro {
namespace {

using testing::RecordingCanvas;
using testing::TextCall;

const char kRiyadh[] = "شارع الملك فهد، الرياض";
const char kCairo[] = "شركة القاهرة للبرمجيات";
const char kLanguages[] = "العربية، الفرنسية";

struct DrawnLine {
  float left = 0, right = 0;
  const TextCall* call = nullptr;
};

// Where `text` (or a cut of it that keeps its beginning) is drawn on `tamplate`.
DrawnLine drawn(RecordingCanvas& canvas, const CvRecord& cv, int tamplate,
                const std::string& text) {
  Graphics& g = testing::shared_host().graphics();
  canvas.measure = [&g](FontId f, std::string_view s) { return g.text_width(f, s); };
  PageRenderer(cv, tamplate, testing::fake_page_images()).draw(canvas);
  DrawnLine out;
  const std::string start = text.substr(0, std::min<size_t>(text.find(' '), 12));
  for (const TextCall& c : canvas.texts)
    if (c.text.rfind(start, 0) == 0) {
      const float w = g.text_width(c.style.font, c.lines.front());
      out.left = line_left(c.x, w, c.style, starts_right_to_left(text));
      out.right = out.left + w;
      out.call = &c;
    }
  return out;
}

struct Case {
  const char* what;
  int tamplate;
  std::string CvRecord::*field;
  std::string text;
  float x;                     // the item's point
  float right_min, right_max;  // where its room ends
};

TEST(RightToLeftOnThePage, StartsAtTheEndOfItsRoomAndIsCutAtItsLogicalEnd) {
  const Case cases[] = {
      // The personal panel of template 8 ends at 880; a margin is kept from its edge.
      {"address, template 8", 8, &CvRecord::P_Adress, kRiyadh, 215, 830, 860},
      // Template 1's place runs up to the achievement column at 1340.
      {"place, template 1", 1, &CvRecord::EX_Place_1, kCairo, 530, 1300, 1340},
      // Template 8's place runs to the right edge of the experience panel (2430).
      {"place, template 8", 8, &CvRecord::EX_Place_1, kCairo, 1344, 2380, 2410},
      // A personal detail's value has the room of the widest value its row takes (600 in
      // template 1, about 500 for an address in 30), not the panel's whole width: it ends
      // near its caption.
      {"address, template 1", 1, &CvRecord::P_Adress, kRiyadh, 536, 1126, 1136},
      {"address, template 2", 2, &CvRecord::P_Adress, kRiyadh, 831, 1321, 1331},
      {"address, template 3", 3, &CvRecord::P_Adress, kRiyadh, 240, 730, 740},
      {"languages, template 6", 6, &CvRecord::P_Languages, kLanguages, 322, 642, 652},
  };
  for (const Case& c : cases) {
    CvRecord cv = sample_cv();
    cv.*c.field = c.text;
    RecordingCanvas canvas;
    DrawnLine line = drawn(canvas, cv, c.tamplate, c.text);
    ASSERT_NE(line.call, nullptr) << c.what;
    EXPECT_EQ(line.call->x, c.x) << c.what;
    EXPECT_EQ(line.call->text, c.text) << c.what << ": drawn whole";
    EXPECT_GE(line.right, c.right_min) << c.what;
    EXPECT_LE(line.right, c.right_max) << c.what;
    EXPECT_GT(line.left, c.x + 1) << c.what << ": starts on its right, not at x";
  }
  // A Latin text in the same place still starts at x.
  CvRecord cv = sample_cv();
  RecordingCanvas canvas;
  DrawnLine latin = drawn(canvas, cv, 8, cv.P_Adress);
  ASSERT_NE(latin.call, nullptr);
  EXPECT_EQ(latin.left, 215);
}

// One word wider than its room cannot wrap: it keeps its first letters, the ellipsis after them
// (on its left as read), and still ends at the room's right end.
TEST(RightToLeftOnThePage, AWordTooWideKeepsItsBeginning) {
  CvRecord cv = sample_cv();
  std::string word;
  for (int i = 0; i < 40; ++i) word += "ب";
  cv.P_Adress = "الرياض" + word;
  RecordingCanvas canvas;
  DrawnLine line = drawn(canvas, cv, 8, cv.P_Adress);
  ASSERT_NE(line.call, nullptr);
  const std::string& t = line.call->lines.front();
  EXPECT_EQ(t.rfind("الرياض", 0), 0u) << t;
  EXPECT_EQ(t.substr(t.size() - 3), kEllipsis);
  EXPECT_GE(line.right, 830);
  EXPECT_LE(line.right, 860);
  EXPECT_GE(line.left, 215);
}

}  // namespace
}  // namespace resumaro
