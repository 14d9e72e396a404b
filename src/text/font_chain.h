// The chain of typefaces behind every text the app draws. Each code point is drawn in the first
// face of the chain that has a glyph for it, so a name in any script prints: the main family
// (Lato) first, then Noto faces for the other scripts, the CJK collection and an emoji face.
// The pixel size and weight of each font asset (font_table.h) apply to every face of the chain.
//
// The files are copied into the build's asset folder, "fonts/<file>", by cmake/Assets.cmake;
// a face whose file is missing is left out of the chain. Faces are opened on first use.
#pragma once

#include <cstddef>
#include <iterator>

namespace resumaro {

struct ChainFace {
  const char* regular;  // file under fonts/
  const char* bold;     // file for the bold assets; nullptr: the regular file serves both
  int index = 0;        // face inside a collection file (.ttc)
  // ISO 15924 script tag handed to the shaper for runs in this face; nullptr: left to it.
  const char* script = nullptr;
  bool right_to_left = false;  // the face's script is written right to left
  bool colour = false;         // a colour bitmap face of one fixed size, scaled to the line
};

// clang-format off
inline constexpr ChainFace kFontChain[] = {
    // ---- the main family: Latin, Greek, Cyrillic ----
    {"regular.ttf", "bold.ttf"},
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    // ---- right-to-left scripts ----
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0, "Arab", true},
    {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", 0, "Hebr", true},
    {"NotoSansThaana-Regular.ttf", "NotoSansThaana-Bold.ttf", 0, "Thaa", true},
    {"NotoSansSyriac-Regular.ttf", nullptr, 0, "Syrc", true},
    // ---- other alphabets ----
    {"NotoSansArmenian-Regular.ttf", "NotoSansArmenian-Bold.ttf", 0, "Armn"},
    {"NotoSansGeorgian-Regular.ttf", "NotoSansGeorgian-Bold.ttf", 0, "Geor"},
    {"NotoSansEthiopic-Regular.ttf", "NotoSansEthiopic-Bold.ttf", 0, "Ethi"},
    {"NotoSansCherokee-Regular.ttf", "NotoSansCherokee-Bold.ttf", 0, "Cher"},
    // ---- scripts of South and South-East Asia ----
    {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", 0, "Deva"},
    {"NotoSansBengali-Regular.ttf", "NotoSansBengali-Bold.ttf", 0, "Beng"},
    {"NotoSansGurmukhi-Regular.ttf", "NotoSansGurmukhi-Bold.ttf", 0, "Guru"},
    {"NotoSansGujarati-Regular.ttf", "NotoSansGujarati-Bold.ttf", 0, "Gujr"},
    {"NotoSansOriya-Regular.ttf", "NotoSansOriya-Bold.ttf", 0, "Orya"},
    {"NotoSansTamil-Regular.ttf", "NotoSansTamil-Bold.ttf", 0, "Taml"},
    {"NotoSansTelugu-Regular.ttf", "NotoSansTelugu-Bold.ttf", 0, "Telu"},
    {"NotoSansKannada-Regular.ttf", "NotoSansKannada-Bold.ttf", 0, "Knda"},
    {"NotoSansMalayalam-Regular.ttf", "NotoSansMalayalam-Bold.ttf", 0, "Mlym"},
    {"NotoSansSinhala-Regular.ttf", "NotoSansSinhala-Bold.ttf", 0, "Sinh"},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", 0, "Thai"},
    {"NotoSansLao-Regular.ttf", "NotoSansLao-Bold.ttf", 0, "Laoo"},
    {"NotoSansKhmer-Regular.ttf", "NotoSansKhmer-Bold.ttf", 0, "Khmr"},
    {"NotoSansMyanmar-Regular.ttf", "NotoSansMyanmar-Bold.ttf", 0, "Mymr"},
    {"NotoSansMongolian-Regular.ttf", nullptr, 0, "Mong"},
    // ---- Chinese, Japanese, Korean (one collection; its first face) ----
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"},
    // ---- emoji, then monochrome symbols ----
    {"NotoColorEmoji.ttf", nullptr, 0, nullptr, false, true},
    {"NotoSansSymbols-Regular.ttf", "NotoSansSymbols-Bold.ttf"},
    {"NotoSansSymbols2-Regular.ttf", nullptr},
    {"NotoSansMath-Regular.ttf", nullptr},
};
// clang-format on

inline constexpr size_t kFontChainSize = std::size(kFontChain);

}  // namespace resumaro
