#include "render/continuation_page.h"

#include "render/template_number.h"

namespace resumaro {

namespace {

// A full-width row `y` of the art stretched over page rows [y0, y0 + h).
constexpr ArtPatch row(float y, float y0, float h) {
  return {RectF{0, y, kPageWidth, 1}, RectF{0, y0, kPageWidth, h}};
}

// ---- templates 1-10: strips of each one's art, header places and colours ----
// The rows were chosen where the art holds only its panels' colours (no frame, band or dot).
constexpr ContinuationPage kPages[kTemplateCount] = {
    // 1: white page between its blue top and foot bands; a blue rule under the header.
    {{row(2000, 64, 3396), ArtPatch{RectF{0, 58, kPageWidth, 4}, RectF{100, 250, 2300, 4}}},
     330, 100, 110, rgb(0x1C4E86), 2380, 140, rgb(0x2F80D6)},
    // 2: the dark side panel full height, the light header band and its teal rule; the
    // hobbies' band stays at the foot.
    {{row(1000, 0, 3128), row(100, 0, 250), ArtPatch{RectF{492, 3130, 1988, 1},
                                                      RectF{492, 250, 1988, 6}}},
     340, 570, 90, rgb(0x163C41), 2380, 120, rgb(0x138A8F)},
    // 3: the dark top band (the art's own, above its photo frame) with the orange rule under it.
    {{row(1500, 236, 3216), row(3455, 236, 12)},
     340, 940, 60, kWhite, 2380, 90, rgb(0xFF6100)},
    // 4: white page, purple right-hand panel full height; the gold accent under the name.
    {{row(2200, 0, kPageHeight), ArtPatch{RectF{1290, 334, 180, 7}, RectF{150, 250, 180, 7}}},
     340, 150, 110, rgb(0x2A2342), 1500, 140, rgb(0x2A2342)},
    // 5: the blue header band over both panels, its light-blue rule, then the panels.
    {{row(860, 0, 300), row(876, 300, 6), row(2100, 306, 3174)},
     400, 970, 100, kWhite, 2380, 130, kWhite},
    // 6: the dark side panel under the art's top band; its blue accent across the panel.
    {{row(2300, 16, kPageHeight - 16), ArtPatch{RectF{0, 938, 885, 1}, RectF{0, 290, 885, 10}}},
     360, 930, 110, rgb(0x22313F), 2380, 140, rgb(0x2F80D6)},
    // 7: light left panel, red divider, dark right side; a red accent under the name.
    {{row(3000, 0, kPageHeight), ArtPatch{RectF{400, 2474, 100, 1}, RectF{1050, 250, 100, 5}}},
     330, 1050, 100, kWhite, 2380, 130, rgb(0xB7104D)},
    // 8: the green side panel full height and the gold rule of its header.
    {{row(2400, 0, kPageHeight), ArtPatch{RectF{0, 1125, 1312, 1}, RectF{0, 250, 1312, 8}}},
     340, 960, 100, rgb(0x1C3A32), 2380, 130, rgb(0xE2A93B)},
    // 9: the dark top band (the art's own, then stretched) with its light rule, then the panels.
    {{row(2600, 136, kPageHeight - 136), row(800, 0, 240), row(956, 240, 6)},
     330, 940, 80, kWhite, 2380, 110, rgb(0x8FB8DE)},
    // 10: the dark page without the portrait, the cyan foot band; a cyan accent.
    {{row(3000, 0, 3490), ArtPatch{RectF{0, 3495, kPageWidth, 1}, RectF{150, 250, 200, 6}}},
     330, 150, 100, kWhite, 2380, 130, rgb(0x3BB8CC)},
};

}  // namespace

const ContinuationPage& continuation_page(int tamplate) {
  return kPages[size_t(clamp_template(tamplate) - 1)];
}

}  // namespace resumaro
