// A phone's photo for the benchmarks: 4000 x 3000 pixels (12 megapixels) of a lit scene with
// sensor noise, JPEG at a phone's quality with chroma at half resolution, tagged with EXIF
// orientation 6 (taken with the phone turned: seen as 3000 x 4000). Noise is what makes real
// photos large and slow to deflate; a smooth test picture would flatter every figure.
#pragma once

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace resumaro {

inline constexpr int kPhoneWidth = 4000, kPhoneHeight = 3000;

// The JPEG's bytes (made once a process).
inline const std::string& phone_jpeg() {
  static const std::string jpeg = [] {
    const int w = kPhoneWidth, h = kPhoneHeight;
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    uint32_t seed = 20240611;
    auto noise = [&seed] {
      // The sum of four uniform draws: roughly normal, spread about +-12 levels.
      int sum = 0;
      for (int i = 0; i < 4; ++i) {
        seed = seed * 1664525u + 1013904223u;
        sum += int(seed >> 27);
      }
      return sum - 62;
    };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // A wall lit from one side, a head-and-shoulders shape, fine texture in the cloth.
        const double dx = (x - w * 0.55) / (w * 0.16), dy = (y - h * 0.42) / (h * 0.3);
        const bool head = dx * dx + dy * dy < 1;
        const bool body = y > h * 0.68 && std::abs(x - w * 0.55) < w * (0.12 + (y - h * 0.68) / h);
        double r = 170 + 60 * std::sin(x * 0.0011), g = 160 + 40 * std::cos(y * 0.0013),
               b = 140 + 30 * std::sin((x + y) * 0.0009);
        if (head) r = 214 - 30 * dy, g = 170 - 25 * dy, b = 140 - 20 * dy;
        if (body) {
          const double weave = 18 * std::sin(x * 0.9) * std::sin(y * 0.7);
          r = 40 + weave, g = 60 + weave, b = 110 + weave;
        }
        uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
        p[0] = uint8_t(std::clamp(int(r) + noise(), 0, 255));
        p[1] = uint8_t(std::clamp(int(g) + noise(), 0, 255));
        p[2] = uint8_t(std::clamp(int(b) + noise(), 0, 255));
      }
    tjhandle tj = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    tjCompress2(tj, rgb.data(), w, w * 3, h, TJPF_RGB, &out, &size, TJSAMP_420, 93, 0);
    std::string bytes(reinterpret_cast<char*>(out), size);
    tjFree(out);
    tjDestroy(tj);
    // APP1 EXIF (little-endian TIFF, one entry: orientation 6) right after the start marker.
    const char exif[] =
        "\xFF\xE1\x00\x22"
        "Exif\0\0"
        "II*\0\x08\0\0\0"
        "\x01\0"
        "\x12\x01\x03\0\x01\0\0\0\x06\0\0\0"
        "\0\0\0\0";
    bytes.insert(2, std::string(exif, sizeof exif - 1));
    std::printf("phone photo: %d x %d JPEG, %.1f MB, EXIF orientation 6 (seen %d x %d)\n", w, h,
                double(bytes.size()) / (1 << 20), h, w);
    return bytes;
  }();
  return jpeg;
}

inline void write_phone_jpeg(const std::string& path) {
  std::ofstream(path, std::ios::binary) << phone_jpeg();
}

}  // namespace resumaro
