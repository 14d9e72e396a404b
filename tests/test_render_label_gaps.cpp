// With our typefaces no label touches its value: on every row of every template, drawn from the
// full sample CV, a label's box keeps at least 8 page pixels from the value beside it; and the
// colons of a labelled block stand in one column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app_driver.h"
#include "recording_canvas.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"
#include "render/template_layouts.h"

namespace resumaro {
namespace {

using testing::RecordingCanvas;
using testing::TextCall;

struct Box {
  float left, right, y;
  std::string text;
  bool label;
};

std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

struct Page {
  std::vector<Box> boxes;
  // Where the colons of captions stand, by font: one font, one block.
  std::map<int, std::vector<std::pair<float, std::string>>> colons;
};

// The label and value boxes of a template, measured with the real canvas's metrics.
Page boxes_of(int tamplate, const CvRecord& cv) {
  Graphics& g = testing::shared_host().graphics();
  auto width = [&](FontId f, std::string_view s) { return g.text_width(f, s); };
  RecordingCanvas canvas;
  canvas.measure = width;
  PageRenderer(cv, tamplate, testing::fake_page_images()).draw(canvas);

  Page page;
  for (const TextCall& call : canvas.texts) {
    // The item that made this call.
    const DrawItem* item = nullptr;
    for (const DrawItem& it : template_layout(tamplate))
      if (it.x == call.x && it.y == call.y && it.kind != ItemKind::LevelIndicator &&
          it.kind != ItemKind::HobbyIcons && (it.kind != ItemKind::Label || call.text == it.text) &&
          (it.kind != ItemKind::PrefixedField || call.text.rfind(it.text, 0) == 0) &&
          (it.kind != ItemKind::Field || call.text == cv.*it.field))
        item = &it;
    if (!item) continue;
    FontId f = call.style.font;
    const std::string& first = call.lines.front();
    float w = width(f, first);
    float left = call.x;
    if (call.style.align == Align::Center) left -= w / 2;
    if (call.style.align == Align::Right) left -= w;
    if (item->kind == ItemKind::Label) {
      page.boxes.push_back({left, left + width(f, trim_right(first)), call.y, first, true});
      if (first == ":") page.colons[int(f)].push_back({left, "colon at y " + std::to_string(call.y)});
    } else if (item->kind == ItemKind::PrefixedField) {
      std::string prefix = item->text;
      std::string name = trim_right(prefix);
      if (!name.empty()) {
        page.boxes.push_back({left, left + width(f, name), call.y, name, true});
      }
      float value_left = left + width(f, prefix);
      page.boxes.push_back({value_left, left + w, call.y, first.substr(prefix.size()), false});
    } else {
      page.boxes.push_back({left, left + w, call.y, first, false});
    }
  }
  return page;
}

class LabelGaps : public ::testing::TestWithParam<int> {};

TEST_P(LabelGaps, NoLabelComesWithinEightPixelsOfTheValueOnItsRow) {
  const int tamplate = GetParam();
  Page page = boxes_of(tamplate, sample_cv());
  int pairs = 0;
  for (const Box& label : page.boxes) {
    if (!label.label) continue;
    for (const Box& value : page.boxes) {
      if (value.label || std::fabs(value.y - label.y) > 20) continue;
      ++pairs;
      float gap = std::max(value.left - label.right, label.left - value.right);
      EXPECT_GE(gap, 8) << "template " << tamplate << " at y " << label.y << ": \"" << label.text
                        << "\" and \"" << value.text << "\"";
    }
  }
  EXPECT_GT(pairs, 0);
}

TEST_P(LabelGaps, ColonsOfALabelledBlockStandInOneColumn) {
  const int tamplate = GetParam();
  Page page = boxes_of(tamplate, sample_cv());
  for (const auto& [font, colons] : page.colons) {
    if (colons.size() < 3) continue;  // a block, not a pair of reference lines
    auto [lo, hi] = std::minmax_element(colons.begin(), colons.end());
    EXPECT_LE(hi->first - lo->first, 4)
        << "template " << tamplate << ": \"" << lo->second << "\" and \"" << hi->second << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Templates, LabelGaps, ::testing::Range(1, 11));

}  // namespace
}  // namespace resumaro
