/*
 * Holds one row of placement values per template and turns a record's hobby flags into icon
 * positions. The flow walks the flags in order and advances a running offset only for chosen
 * hobbies, so unchosen ones leave no gap.
 */
#include "render/hobby_flow.h"

#include <array>

#include "render/template_number.h"

namespace resumaro {

namespace {

// ---- hobby layouts, templates 1-10 ----
constexpr std::array<HobbyLayout, kTemplateCount> kHobbyLayouts = {{
    {700, 3360, 120, 80, 10, 0.4f, kBlack, 0.7f},
    {700, 3200, 120, 80, 10, 0.4f, kWhite, 0.7f},
    {160, 3270, 100, 80, 4, 0.35f, kBlack, 0.5f},
    {1820, 3200, 110, 100, 4, 0.35f, kWhite, 1},
    {200, 3150, 110, 100, 4, 0.35f, kWhite, 1},
    {1000, 3270, 120, 80, 10, 0.4f, kBlack, 0.7f},
    {1200, 3270, 120, 80, 10, 0.4f, kWhite, 1},
    {1000, 3250, 100, 80, 10, 0.35f, kBlack, 0.5f},
    {1000, 3340, 100, 80, 10, 0.35f, kBlack, 0.5f},
    {160, 3270, 100, 80, 4, 0.35f, kWhite, 1},
}};

// Entry k - 1 must stay the flag of hobby k, because the flow reports the loop number as the
// hobby.
constexpr std::array<int CvRecord::*, 10> kHobbyFlags = {
    &CvRecord::hob1, &CvRecord::hob2, &CvRecord::hob3, &CvRecord::hob4, &CvRecord::hob5,
    &CvRecord::hob6, &CvRecord::hob7, &CvRecord::hob8, &CvRecord::hob9, &CvRecord::hob10,
};

}  // namespace

const HobbyLayout& hobby_layout(int tamplate) {
  return kHobbyLayouts[size_t(clamp_template(tamplate) - 1)];
}

std::vector<HobbyIcon> hobby_flow(const CvRecord& cv, int tamplate) {
  const HobbyLayout& layout = hobby_layout(tamplate);
  std::vector<HobbyIcon> icons;
  float dx = 0, dy = 0;
  for (int k = 1; k <= 10; ++k) {
    if (cv.*kHobbyFlags[size_t(k - 1)] != 1) continue;
    icons.push_back(HobbyIcon{k, layout.hob_x + dx, layout.hob_y + dy});
    dx += layout.DDx;
    // The offset is tested after the step, hence the extra icon per row: with `DDx` 100 and `NOH`
    // 4, icons sit at 0 to 400, and 500 wraps. With `NOH` 10, ten hobbies never wrap.
    if (dx > layout.DDx * float(layout.NOH)) {
      dx = 0;
      dy += layout.DDy;
    }
  }
  return icons;
}

}  // namespace resumaro
