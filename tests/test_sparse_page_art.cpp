// The page's rules and dividers stand with the sections they set apart: on a sparse CV whose
// sections are empty the page is bare there, on the sample CV the same pixels carry the rule.
#include <gtest/gtest.h>

#include <string>

#include "app_driver.h"
#include "cv_shapes.h"
#include "render/page_images.h"
#include "render/page_renderer.h"
#include "render/sample_cv.h"

namespace resumaro {
namespace {

Bitmap page_pixels(const CvRecord& cv, int tamplate) {
  Graphics& g = testing::shared_host().graphics();
  ImagePtr target = g.create_target(2480, 3508, true);
  g.set_target(target);
  PageRenderer(cv, tamplate, page_images_from(g, tamplate)).draw(g);
  Bitmap b = g.read_pixels(RectI{0, 0, 2480, 3508});
  g.set_target(nullptr);
  return b;
}

bool white_at(const Bitmap& b, int x, int y) {
  const uint8_t* p = b.at(x, y);
  return p[0] > 250 && p[1] > 250 && p[2] > 250;
}

TEST(SparsePageArt, RulesGoWithTheirSections) {
  struct Case {
    int tamplate;
    int x, y;
    const char* what;
  };
  const Case cases[] = {
      {1, 1000, 1010, "the rule above the profile"},
      {1, 1288, 1700, "the divider beside the professional skills"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("template ") + std::to_string(c.tamplate) + ": " + c.what);
    const Bitmap sparse = page_pixels(testing::graduate(), c.tamplate);
    const Bitmap full = page_pixels(sample_cv(), c.tamplate);
    ASSERT_EQ(sparse.width, 2480);
    ASSERT_EQ(full.width, 2480);
    EXPECT_TRUE(white_at(sparse, c.x, c.y)) << "drawn on a page without its section";
    EXPECT_FALSE(white_at(full, c.x, c.y)) << "missing on the sample page";
  }
}

}  // namespace
}  // namespace resumaro
