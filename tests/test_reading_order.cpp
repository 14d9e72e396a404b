// A canvas that writes structure gets the same page: the same pictures, bars and lines in the
// same order, the same texts at the same places, only the texts in reading order and every one
// of them inside a tag; tags nest and close, links never nest and cover one text each, the name
// is the one first-level heading. Over the ten templates, CVs of five shapes, both pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "cv_shapes.h"
#include "recording_canvas.h"
#include "render/page_renderer.h"

namespace resumaro {
namespace {

// Records the structure marks beside the draw calls.
class StructureRecording final : public testing::RecordingCanvas {
 public:
  struct Mark {
    bool begin;
    StructureTag tag;
  };
  std::vector<Mark> open;  // tags open now, outermost first
  int open_links = 0;
  std::vector<std::string> faults;
  std::vector<std::string> headings1;  // the texts drawn inside an H1

  bool writes_structure() const override { return true; }
  void begin_structure(StructureTag tag) override {
    if (open_links > 0) faults.push_back("a tag begun inside a link");
    open.push_back({true, tag});
  }
  void end_structure(StructureTag tag) override {
    if (open.empty() || open.back().tag != tag) faults.push_back("a tag ended that is not open");
    if (!open.empty()) open.pop_back();
  }
  void begin_link(std::string_view uri) override {
    if (open_links > 0) faults.push_back("a link inside a link");
    if (uri.empty()) faults.push_back("a link to nowhere");
    ++open_links;
    texts_in_link = 0;
  }
  void end_link() override {
    if (open_links == 0) faults.push_back("a link ended that is not open");
    if (texts_in_link != 1) faults.push_back("a link over " + std::to_string(texts_in_link));
    open_links = std::max(0, open_links - 1);
  }
  void draw_text(float x, float y, std::string_view text, const TextStyle& style) override {
    if (open.empty()) faults.push_back("\"" + std::string(text) + "\" outside every tag");
    for (const Mark& m : open)
      if (m.tag == StructureTag::Heading1) headings1.emplace_back(text);
    ++texts_in_link;
    RecordingCanvas::draw_text(x, y, text, style);
  }

 private:
  int texts_in_link = 0;
};

using Placed = std::tuple<std::string, float, float>;

std::vector<Placed> placed_texts(const testing::RecordingCanvas& c) {
  std::vector<Placed> out;
  for (const testing::TextCall& t : c.texts) out.emplace_back(t.text, t.x, t.y);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Placed> pictures(const testing::RecordingCanvas& c) {
  std::vector<Placed> out;
  for (const testing::ImageCall& i : c.images) out.emplace_back(i.name, i.how.x, i.how.y);
  return out;
}

TEST(ReadingOrder, StructuredDrawingIsTheSamePageWithBalancedTags) {
  std::vector<testing::Shape> shapes(std::begin(testing::kShapes), std::end(testing::kShapes));
  shapes.push_back({"runs_over", testing::runs_over});
  for (const testing::Shape& shape : shapes) {
    const CvRecord cv = shape.make();
    for (int t = 1; t <= 10; ++t)
      for (int p = 1; p <= 2; ++p) {
        SCOPED_TRACE(std::string(shape.name) + " on template " + std::to_string(t) + " page " +
                     std::to_string(p));
        const PageImages images = testing::fake_page_images();
        PageRenderer renderer(cv, t, images, p);
        testing::RecordingCanvas plain;
        StructureRecording tagged;
        renderer.draw(plain);
        renderer.draw(tagged);
        EXPECT_EQ(pictures(tagged), pictures(plain));
        std::vector<std::string> plain_others, tagged_others;
        for (const auto& o : plain.others) plain_others.push_back(o.what);
        for (const auto& o : tagged.others) tagged_others.push_back(o.what);
        EXPECT_EQ(tagged_others, plain_others);
        EXPECT_EQ(placed_texts(tagged), placed_texts(plain));
        EXPECT_TRUE(tagged.open.empty()) << tagged.open.size() << " tags left open";
        EXPECT_EQ(tagged.open_links, 0);
        for (const std::string& f : tagged.faults) ADD_FAILURE() << f;
        if (p == 1 && !cv.P_Name.empty()) {
          // The name alone: a caption ("Name") reads before the heading, not in it.
          EXPECT_EQ(tagged.headings1, std::vector<std::string>{cv.P_Name});
        } else {
          EXPECT_TRUE(tagged.headings1.empty());
        }
      }
  }
}

}  // namespace
}  // namespace resumaro
