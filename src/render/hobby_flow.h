// The hobby icons of a template: its hobby layout and the flow that gives each chosen hobby its
// place (chosen hobbies fill consecutive places in hobby order, NOH + 1 to a row).
#pragma once

#include <vector>

#include "document/cv_record.h"
#include "platform/graphics.h"

namespace resumaro {

struct HobbyLayout {
  float hob_x, hob_y;  // first icon
  float DDx, DDy;      // step to the next icon in a row, and to the next row
  int NOH;             // a row holds NOH + 1 icons
  float sc;            // icon scale, both axes
  Color color;         // tint of the white artwork
  float Trans;         // opacity
};

// Template 1-10 (clamped).
const HobbyLayout& hobby_layout(int tamplate);

struct HobbyIcon {
  int hobby;   // 1-10: baseball, handball, cycling, football, reading, music, camera, bowling,
               // swimming, gaming; the icon is frame hobby - 1 of H_White
  float x, y;  // where the icon's top-left corner goes
};

// The chosen hobbies (flag exactly 1) with their places, in hobby order.
std::vector<HobbyIcon> hobby_flow(const CvRecord& cv, int tamplate);

}  // namespace resumaro
