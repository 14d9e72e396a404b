// The ten template layouts: per template, the ordered list of draw items of the text layer
// (texts, level percentages, level indicators, hobby icons), as constant data.
#pragma once

#include <span>

#include "render/draw_item.h"
#include "render/template_number.h"

namespace resumaro {

// The layout of template `tamplate` (1-10; other numbers are clamped), in drawing order: text
// items, then level indicators, then the hobby icons (template 7 interleaves its percentages with
// its indicators).
std::span<const DrawItem> template_layout(int tamplate);

}  // namespace resumaro
