// The page font's size against the CV page: every prompt's own example fits its field with room
// to spare, and a CV filled to the editor's limits still stands inside the panels of every
// template's page (texts on the page, no text across a column's edge, none over another text or
// a level indicator).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app_driver.h"
#include "recording_canvas.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"
#include "screens/editor/editor_fields.h"

namespace resumaro::testing {
namespace {

TEST(EditorPageFont, EveryPromptsExampleFitsItsFieldWithRoomToSpare) {
  Graphics& g = shared_host().graphics();
  for (const EditorField& f : editor_fields()) {
    std::string example = prompt_example(f.prompt);
    if (example.rfind("e.g. ", 0) != 0) continue;  // "(What you learned)" is no example
    example.erase(0, 5);
    if (example.ends_with("...")) continue;  // the profile's example is cut in the prompt
    EXPECT_LE(g.text_width(FontId::hacon_bold, example), 0.95f * f.limit)
        << f.name << ": " << example;
  }
  // A long name with letters from several alphabets.
  EXPECT_LE(g.text_width(FontId::hacon_bold, "Zo\xC3\xAB \xC5\x81ukasiewicz-\xC3\x98rsted"),
            0.95f * field_of_code(1)->limit);
}

// The longest beginning of `filler` (repeated) that fits `limit` in the page font.
std::string fill_to(Graphics& g, const std::string& filler, float limit) {
  std::string s;
  while (s.size() < kMaxTextFieldBytes) {
    char next = filler[s.size() % filler.size()];
    if (g.text_width(FontId::hacon_bold, s + next) > limit) break;
    s += next;
  }
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Box {
  float x0, y0, x1, y1;
  std::string item;      // "x,y" of the text item it belongs to (or an image's name)
  bool wrapped = false;  // a line of a wrapped text
  bool percent = false;  // a level percentage
};
bool overlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// Vertical edges of each template's panels (x, from y, to y): a text stands on one side.
struct Edge {
  float x, y0, y1;
};
const std::vector<Edge>& panel_edges(int tamplate) {
  static const std::vector<Edge> kEdges[11] = {
      {},
      {{1826, 170, 688}},                          // 1: the photo frame
      {{496, 0, 3508}},                            // 2: dark column
      {{905, 1060, 3230}, {780, 238, 640}},        // 3: column rule, photo
      {{1580, 0, 3508}},                           // 4: dark right column
      {{880, 0, 3508}},                            // 5: dark left column
      {{885, 0, 3508}},                            // 6
      {{965, 0, 3508}},                            // 7
      {{880, 1132, 3508}},                         // 8
      {{900, 960, 3508}},                          // 9
      {},                                          // 10
  };
  return kEdges[tamplate];
}

// The items of template `tamplate` that leave their panel with `cv`, each once.
std::set<std::string> items_out_of_their_panel(const CvRecord& cv, int tamplate) {
  Graphics& g = shared_host().graphics();
  PageRenderer page(cv, tamplate, fake_page_images());
  RecordingCanvas rec;
  rec.measure = [&g](FontId f, std::string_view s) { return g.text_width(f, s); };
  page.draw(rec);

  std::vector<Box> boxes;
  for (const TextCall& t : rec.texts) {
    const float h = g.line_height(t.style.font) * t.style.scale;
    const std::string item = std::to_string(int(t.x)) + "," + std::to_string(int(t.y));
    for (size_t i = 0; i < t.lines.size(); ++i) {
      const std::string& line = t.lines[i];
      // Leading and trailing blanks hold no ink.
      size_t first = line.find_first_not_of(' ');
      if (first == std::string::npos) continue;
      size_t last = line.find_last_not_of(' ');
      float w = g.text_width(t.style.font, line) * t.style.scale;
      float x0 = t.style.align == Align::Left     ? t.x
                 : t.style.align == Align::Center ? t.x - w / 2
                                                  : t.x - w;
      x0 += g.text_width(t.style.font, line.substr(0, first)) * t.style.scale;
      float ink = g.text_width(t.style.font, line.substr(first, last + 1 - first)) * t.style.scale;
      float y0 = t.y + float(i) * t.style.line_pitch * t.style.scale;
      boxes.push_back({x0, y0 + h * 0.15f, x0 + ink, y0 + h * 0.85f, item,
                       t.style.wrap_width > 0, line.ends_with("%")});
    }
  }
  std::vector<Box> indicators;
  for (const ImageCall& c : rec.images) {
    // Icons, dots and badges stand beside or behind their own texts.
    if (c.name.rfind("Tamp", 0) == 0 || c.name == "H_White" || testing::is_furniture_art(c.name))
      continue;
    for (const ImageSpec& s : kImageTable) {
      if (c.name != s.name) continue;
      float w = float(s.width / s.frames) * c.how.xscale;
      float h = float(s.height) * c.how.yscale;
      indicators.push_back({c.how.x, c.how.y, c.how.x + w, c.how.y + h, c.name});
    }
  }

  std::set<std::string> out;
  for (size_t i = 0; i < boxes.size(); ++i) {
    const Box& b = boxes[i];
    if (b.x0 < 0 || b.x1 > 2480 || b.y1 > 3508) out.insert(b.item);
    for (const Edge& e : panel_edges(tamplate))
      if (b.y1 > e.y0 && b.y0 < e.y1 && b.x0 < e.x && b.x1 > e.x) out.insert(b.item);
    for (size_t j = i + 1; j < boxes.size(); ++j)
      if (boxes[j].item != b.item && overlap(b, boxes[j])) {
        // A wrapped text that runs down into the next item is the one too long.
        if (b.wrapped != boxes[j].wrapped) {
          out.insert(b.wrapped ? b.item : boxes[j].item);
          continue;
        }
        // The one further right ran into the other, or the left one into it: name the one that
        // begins first, which is the one too long.
        out.insert(b.x0 <= boxes[j].x0 ? b.item : boxes[j].item);
      }
    // Percentages stand inside their round indicators on purpose.
    if (b.percent) continue;
    for (const Box& ind : indicators)
      if (overlap(b, ind)) out.insert(b.item);
  }
  return out;
}

class FilledToTheLimits : public ::testing::TestWithParam<int> {};

TEST_P(FilledToTheLimits, TextsStayInsideTheirPanels) {
  Graphics& g = shared_host().graphics();
  const int tamplate = GetParam();
  std::set<std::string> out;
  for (const std::string& filler :
       {std::string("Bartholomew Quincy-Featherstone of Lower Wensleydale and Northam "),
        std::string("NORTH CAROLINA UNIVERSITY MEDIA DESIGN STUDIOS WESTBROOK "),
        std::string("mmmm wwww mmmm wwww ")}) {
    CvRecord cv;
    for (const EditorField& f : editor_fields()) cv.*f.field = fill_to(g, filler, f.limit);
    cv.male = 2;
    out.merge(items_out_of_their_panel(cv, tamplate));
  }
  for (const std::string& item : out)
    ADD_FAILURE() << "template " << tamplate << ": the item at " << item << " leaves its panel";
}

// The sample CV, which every screen shows, stands inside the panels everywhere.
TEST_P(FilledToTheLimits, TheSampleCvStandsInsideThePanels) {
  EXPECT_TRUE(items_out_of_their_panel(sample_cv(), GetParam()).empty());
}

INSTANTIATE_TEST_SUITE_P(Templates, FilledToTheLimits, ::testing::Range(1, 11));

}  // namespace
}  // namespace resumaro::testing
