// Template numbers and skill levels as the renderer reads them. A save file or a tampered slot
// template map can hold any number; the renderer clamps instead of indexing past its tables or
// past an image's frames.
#pragma once

#include <algorithm>

#include "document/template_map.h"  // kTemplateCount

namespace resumaro {

inline constexpr int kMaxLevel = 4;

// A template number outside 1-10 is drawn as the nearest valid one.
constexpr int clamp_template(int tamplate) { return std::clamp(tamplate, 1, kTemplateCount); }

// A level outside 0-4 is drawn (indicator frame and percentage alike) as the nearest valid one.
constexpr int clamp_level(int level) { return std::clamp(level, 0, kMaxLevel); }

// Level percentage: 20% for level 0 up to 100% for level 4.
constexpr int level_percent(int level) { return clamp_level(level) * 20 + 20; }

}  // namespace resumaro
