#include "render/continuation_page.h"

#include "render/template_number.h"

namespace resumaro {

namespace {

constexpr float W = kPageWidth, H = kPageHeight;

// ---- templates 1-10: each one's panel colours, header places and colours ----
// The colours and edges are the art's own, read off its plain rows (no frame, band or dot).
constexpr ContinuationPage kPages[kTemplateCount] = {
    // 1: white page between its blue top and foot bands; a blue rule under the header.
    {{PanelFill{{0, 64, W, 3396}, kWhite}, PanelFill{{100, 250, 2300, 4}, rgb(0x2F80D6)}},
     330, 100, 110, rgb(0x1C4E86), 2380, 140, rgb(0x2F80D6)},
    // 2: the dark side panel full height, the light header band and its teal rule; the art's
    // tinted foot stays (the hobbies' band above it is page 1's, drawn with the hobbies).
    {{PanelFill{{0, 0, 492, 3128}, rgb(0x163C41)}, PanelFill{{492, 0, 8, 3128}, rgb(0x138A8F)},
      PanelFill{{500, 0, 1980, 250}, rgb(0xE3EFEF)}, PanelFill{{500, 250, 1980, 6}, rgb(0x138A8F)},
      PanelFill{{500, 256, 1980, 2872}, kWhite}},
     340, 570, 90, rgb(0x163C41), 2380, 120, rgb(0x138A8F)},
    // 3: the dark top band (the art's own, above its photo frame) with the orange rule under it,
    // then the white page and its thin divider.
    {{PanelFill{{0, 236, W, 12}, rgb(0xFF6100)}, PanelFill{{0, 248, W, 3204}, kWhite},
      PanelFill{{904, 248, 2, 3204}, rgb(0xDADDE1)}},
     340, 940, 60, kWhite, 2380, 90, rgb(0xFF6100)},
    // 4: white page, purple right-hand panel full height; the gold accent under the name.
    {{PanelFill{{0, 0, 1580, H}, kWhite}, PanelFill{{1580, 0, 900, H}, rgb(0x2A2342)},
      PanelFill{{150, 250, 180, 7}, rgb(0xD4AF5A)}},
     340, 150, 110, rgb(0x2A2342), 1500, 140, rgb(0x2A2342)},
    // 5: the blue header band over both panels, its light-blue rule, then the panels.
    {{PanelFill{{0, 0, 880, 3480}, rgb(0x01334C)}, PanelFill{{880, 0, 1600, 300}, rgb(0x0B4867)},
      PanelFill{{880, 300, 1600, 6}, rgb(0x4DB6EC)}, PanelFill{{880, 306, 1600, 3174}, kWhite}},
     400, 970, 100, kWhite, 2380, 130, kWhite},
    // 6: the dark side panel under the art's top band; its blue accent across the panel.
    {{PanelFill{{0, 16, 885, H - 16}, rgb(0x22313F)}, PanelFill{{885, 16, 1595, H - 16}, kWhite},
      PanelFill{{0, 290, 885, 10}, rgb(0x2F80D6)}},
     360, 930, 110, rgb(0x22313F), 2380, 140, rgb(0x2F80D6)},
    // 7: light left panel, red divider, dark right side; a red accent under the name.
    {{PanelFill{{0, 0, 960, H}, rgb(0xEDF1F4)}, PanelFill{{960, 0, 10, H}, rgb(0xB7104D)},
      PanelFill{{970, 0, 1510, H}, rgb(0x19222D)}, PanelFill{{1050, 250, 100, 5}, rgb(0xB7104D)}},
     330, 1050, 100, kWhite, 2380, 130, rgb(0xB7104D)},
    // 8: the green side panel full height and the gold rule of its header.
    {{PanelFill{{0, 0, 880, H}, rgb(0x1C3A32)}, PanelFill{{880, 0, 1600, H}, kWhite},
      PanelFill{{0, 250, 1312, 8}, rgb(0xE2A93B)}},
     340, 960, 100, rgb(0x1C3A32), 2380, 130, rgb(0xE2A93B)},
    // 9: the dark top band with its light rule over the white side, then the panels.
    {{PanelFill{{0, 0, W, 240}, rgb(0x1D2B3A)}, PanelFill{{0, 240, 900, H - 240}, rgb(0x1D2B3A)},
      PanelFill{{900, 240, 1580, 6}, rgb(0x8FB8DE)}, PanelFill{{900, 246, 1580, H - 246}, kWhite}},
     330, 940, 80, kWhite, 2380, 110, rgb(0x8FB8DE)},
    // 10: the dark page without the portrait above the art's cyan foot band; a cyan accent.
    {{PanelFill{{0, 0, W, 3490}, rgb(0x0E141B)}, PanelFill{{150, 250, 200, 6}, rgb(0x3BB8CC)}},
     330, 150, 100, kWhite, 2380, 130, rgb(0x3BB8CC)},
};

}  // namespace

const ContinuationPage& continuation_page(int tamplate) {
  return kPages[size_t(clamp_template(tamplate) - 1)];
}

}  // namespace resumaro
