// A linear (bilinear) scaler that gives exactly the pixels SDL2's linear soft stretch gives (the
// software renderer's scaled copy with SDL_ScaleModeLinear), for the same source rectangle and
// destination size, on 4-byte pixels of any channel order. Each destination row is computed on
// its own, so bands of rows run on several threads, and a part of a larger destination (one
// reaching past the picture it is drawn into) is computed without the rest.
//
// The arithmetic is that of SDL's vector paths (SSE2 on x86-64, NEON on ARM), which the builds
// we ship take: 16.16 fixed-point source positions with the first destination pixel centred,
// edges padded with the outermost source pixel, 7-bit weights and one rounding down at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace resumaro {

// 4-byte pixels, `pitch` bytes from one row to the next.
struct StretchSource {
  const uint8_t* pixels = nullptr;  // the source rectangle's top-left pixel
  size_t pitch = 0;
  int width = 0, height = 0;
};

// The part [left, left + width) x [top, top + height) of the source scaled to dst_w x dst_h
// goes to `out` (its top-left pixel), rows `out_pitch` bytes apart.
struct StretchPart {
  int left = 0, top = 0, width = 0, height = 0;
};

// Called on the calling thread with rows [top, top + rows) of the part once they are written,
// band after band in order, the last ending at the part's height.
using StretchBandDone = std::function<void(int top, int rows)>;

// Sizes up to 65535 on each side (SDL's own limit); false (nothing written) outside it or when
// the part is not inside the destination. `threads` 0: as many as suit the copy's size (a small
// copy stays on the calling thread). With `band_done`, the calling thread hands on the bands
// (copies them elsewhere, say) while the helpers compute the next ones.
bool stretch_linear(const StretchSource& src, int dst_w, int dst_h, const StretchPart& part,
                    uint8_t* out, size_t out_pitch, int threads = 0,
                    const StretchBandDone& band_done = {});

// Threads a copy of `pixels` destination pixels runs on when left to choose.
int stretch_threads(size_t pixels);

}  // namespace resumaro
