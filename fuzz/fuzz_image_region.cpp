// Fuzzes the region decoder with outside picture bytes: any input must be refused or give a
// bitmap of the planned size over an area inside the picture, never a crash or an overrun. The
// first eight bytes choose the region and its detail.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "fuzz_check.h"
#include "imaging/image_decode.h"

using namespace resumaro;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  const uint8_t* pick = data;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 8), size - 8);
  auto choose = [pick](int w, int h) {
    PictureRegion r;
    r.left = (pick[0] / 255.0 * 1.2 - 0.1) * w;
    r.top = (pick[1] / 255.0 * 1.2 - 0.1) * h;
    r.width = pick[2] / 255.0 * w;
    r.height = pick[3] / 255.0 * h;
    // Little detail, so a header claiming millions of pixels stays cheap to try.
    r.scale = (1 + pick[4]) / 256.0 / 8;
    return r;
  };
  DecodedRegion r = decode_region(bytes, choose);
  if (!r.ok()) {
    check(r.bitmap.rgba.empty());
    return 0;
  }
  check(r.width > 0 && r.height > 0);
  check(r.area_x >= 0 && r.area_y >= 0 && r.area_w > 0 && r.area_h > 0);
  check(r.area_x + r.area_w <= r.width + 1e-6 && r.area_y + r.area_h <= r.height + 1e-6);
  check(r.bitmap.width >= 1 && r.bitmap.height >= 1);
  check(r.bitmap.width <= std::max(1.0, std::floor(r.area_w + 1e-9)));
  check(r.bitmap.height <= std::max(1.0, std::floor(r.area_h + 1e-9)));
  check(r.bitmap.rgba.size() == size_t(r.bitmap.width) * size_t(r.bitmap.height) * 4);
  return 0;
}
