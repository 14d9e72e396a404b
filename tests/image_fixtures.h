// Small pictures made by the tests: an asymmetric four-colour picture, and its JPEG and PNG
// files, with an EXIF orientation tag or a doctored header where a test needs one.
#pragma once

#include <jpeglib.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "imaging/png_writer.h"
#include "platform/graphics.h"

namespace resumaro::testing {

using Rgb = std::array<int, 3>;
inline constexpr Rgb kRed{230, 20, 20}, kGreen{20, 200, 40}, kBlue{30, 40, 220},
    kWhiteish{245, 245, 245};

// Quadrants: top-left red, top-right green, bottom-left blue, bottom-right white.
inline Bitmap quadrants(int w, int h) {
  Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb& c = y < h / 2 ? (x < w / 2 ? kRed : kGreen) : (x < w / 2 ? kBlue : kWhiteish);
      uint8_t* p = b.at(x, y);
      p[0] = uint8_t(c[0]);
      p[1] = uint8_t(c[1]);
      p[2] = uint8_t(c[2]);
      p[3] = 255;
    }
  return b;
}

// One colour all over, opaque.
inline Bitmap solid_picture(int w, int h, Color c) {
  Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
  for (size_t i = 0; i < b.rgba.size(); i += 4) {
    b.rgba[i] = c.r;
    b.rgba[i + 1] = c.g;
    b.rgba[i + 2] = c.b;
    b.rgba[i + 3] = 255;
  }
  return b;
}

// A photo-like picture: smooth shading and soft rings, no two quadrants or mirror images alike.
inline Bitmap photo_like(int w, int h) {
  Bitmap b{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double u = double(x) / w, v = double(y) / h;
      double ring = 0.5 + 0.5 * std::cos(std::hypot(u - 0.3, v - 0.35) * 18);
      uint8_t* p = b.at(x, y);
      p[0] = uint8_t(40 + 180 * u * ring);
      p[1] = uint8_t(30 + 160 * v);
      p[2] = uint8_t(60 + 150 * (1 - u) * (1 - ring * 0.5));
    }
  return b;
}

inline bool near(const uint8_t* p, const Rgb& c, int tolerance = 40) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(p[i]) - c[size_t(i)]) > tolerance) return false;
  return true;
}

inline std::string jpeg_of(const Bitmap& b, int quality = 95) {
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  tjCompress2(tj, b.rgba.data(), b.width, b.width * 4, b.height, TJPF_RGBA, &out, &size,
              TJSAMP_444, quality, 0);
  std::string bytes(reinterpret_cast<char*>(out), size);
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

// `jpeg` with an EXIF segment holding only the orientation tag, right after the start marker.
inline std::string with_orientation(const std::string& jpeg, int orientation) {
  auto le16 = [](std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
  };
  auto le32 = [&](std::string& s, uint32_t v) {
    le16(s, int(v & 0xFFFF));
    le16(s, int(v >> 16));
  };
  std::string payload("Exif\0\0II*\0", 10);
  le32(payload, 8);       // first directory
  le16(payload, 1);       // one entry
  le16(payload, 0x0112);  // orientation
  le16(payload, 3);       // SHORT
  le32(payload, 1);
  le16(payload, orientation);
  le16(payload, 0);
  le32(payload, 0);  // no next directory
  std::string segment = "\xFF\xE1";
  size_t length = payload.size() + 2;
  segment += char(length >> 8);
  segment += char(length & 0xFF);
  segment += payload;
  return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

// A valid progressive grey JPEG of `b` whose every AC coefficient has a band of its own, sent
// first at `bits` bits less precision and then refined one bit per scan: 1 + 63 x (`bits` + 1)
// scans, so 64 with `bits` 0 and 127 with 1. A camera's progressive file has about ten.
inline std::string many_scan_jpeg(const Bitmap& b, int bits) {
  jpeg_compress_struct info;
  jpeg_error_mgr err;
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = JDIMENSION(b.width);
  info.image_height = JDIMENSION(b.height);
  info.input_components = 1;
  info.in_color_space = JCS_GRAYSCALE;
  jpeg_set_defaults(&info);
  std::vector<jpeg_scan_info> scans;
  scans.push_back({1, {0}, 0, 0, 0, 0});
  for (int k = 1; k < 64; ++k) {
    scans.push_back({1, {0}, k, k, 0, bits});
    for (int al = bits - 1; al >= 0; --al) scans.push_back({1, {0}, k, k, al + 1, al});
  }
  info.scan_info = scans.data();
  info.num_scans = int(scans.size());
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> row(size_t(b.width));
  while (info.next_scanline < info.image_height) {
    const uint8_t* p = b.at(0, int(info.next_scanline));
    for (int x = 0; x < b.width; ++x) row[size_t(x)] = p[x * 4 + 1];
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(out), size);
  free(out);
  return bytes;
}

// The first bytes of a PNG (signature and IHDR with a valid CRC) claiming `w` x `h`, followed
// by a few bytes of nothing: no decoder should ever get that far.
inline std::string png_header_claiming(uint32_t w, uint32_t h) {
  auto be32 = [](std::string& s, uint32_t v) {
    for (int i = 3; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
  };
  std::string out("\x89PNG\r\n\x1a\n", 8);
  std::string chunk = "IHDR";
  be32(chunk, w);
  be32(chunk, h);
  chunk += std::string("\x08\x06\x00\x00\x00", 5);
  be32(out, 13);
  out += chunk;
  be32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), uInt(chunk.size()))));
  out += std::string(64, '\0');
  return out;
}

}  // namespace resumaro::testing
