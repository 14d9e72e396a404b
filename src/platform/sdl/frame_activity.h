// What one frame did with the graphics, boiled down to a number: every draw with its arguments,
// every change of target or view, and a fresh mark for anything new (a picture made, pixels read
// back, texts laid out ahead). Two frames with the same number drew the same thing the same way,
// so the host can tell a screen that stands still from one that moves.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

#include "base/color.h"
#include "base/rect.h"

namespace resumaro {

class FrameActivity {
 public:
  // The frame's number so far; restart() begins the next frame's.
  uint64_t value() const { return hash_; }
  void restart() { hash_ = kSeed; }

  template <class... T>
  void note(uint32_t op, const T&... values) {
    mix(op);
    (add(values), ...);
  }
  // Something that does not repeat from frame to frame.
  void note_new() { mix(0xF00Du ^ ++serial_); }

 private:
  static constexpr uint64_t kSeed = 0xcbf29ce484222325ull;
  void mix(uint64_t v) {
    hash_ ^= v + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2);
    hash_ *= 0x100000001b3ull;
  }
  void add(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    mix(bits);
  }
  void add(int v) { mix(uint64_t(uint32_t(v))); }
  void add(bool v) { mix(v); }
  void add(const void* p) { mix(uint64_t(reinterpret_cast<uintptr_t>(p))); }
  void add(Color c) { mix(uint64_t(c.r) << 16 | uint64_t(c.g) << 8 | c.b); }
  void add(const RectF& r) { add(r.x), add(r.y), add(r.w), add(r.h); }
  void add(std::string_view s) {
    uint64_t h = kSeed;
    for (unsigned char ch : s) h = (h ^ ch) * 0x100000001b3ull;
    mix(h);
    mix(s.size());
  }

  uint64_t hash_ = kSeed;
  uint64_t serial_ = 0;
};

}  // namespace resumaro
