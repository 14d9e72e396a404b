// What the storage churn helper (tools/storage_churn.cpp) does to a storage folder, shared with
// the test that kills it: the operation numbered k and the files it writes.
//
// The helper appends "begin <k> <op> <slot> [<slot>]\n" to its log before operation k and
// "done <k>\n" after it, each line in one write.
#pragma once

#include <cstdint>
#include <string>

#include "document/cv_record.h"

namespace resumaro::testing {

enum class ChurnOp { Save, Photo, Icon, Copy, Delete };

struct ChurnStep {
  ChurnOp op = ChurnOp::Save;
  int slot = 1;
  int other = 2;  // Copy: the target
};

inline uint64_t churn_mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  return x ^ (x >> 33);
}

inline ChurnStep churn_step(uint64_t seed, int k) {
  uint64_t r = churn_mix(seed * 1000003 + uint64_t(k));
  ChurnStep s;
  // Saves most often, as the app does; copies and deletes often enough to be caught mid-way.
  static constexpr ChurnOp kOps[] = {ChurnOp::Save,  ChurnOp::Save, ChurnOp::Save,
                                     ChurnOp::Photo, ChurnOp::Icon, ChurnOp::Copy,
                                     ChurnOp::Copy,  ChurnOp::Delete};
  s.op = kOps[r % 8];
  s.slot = int((r >> 8) % 4) + 1;
  s.other = (s.slot + int((r >> 16) % 3)) % 4 + 1;  // never the same slot
  return s;
}

inline const char* churn_op_name(ChurnOp op) {
  switch (op) {
    case ChurnOp::Save: return "save";
    case ChurnOp::Photo: return "photo";
    case ChurnOp::Icon: return "icon";
    case ChurnOp::Copy: return "copy";
    case ChurnOp::Delete: return "delete";
  }
  return "?";
}

// The CV that operation k saves: long enough texts that writing it takes a while.
inline CvRecord churn_record(int k) {
  CvRecord cv;
  cv.P_Name = "CV of operation " + std::to_string(k);
  cv.Profile = std::string(3000, char('a' + k % 26));
  cv.EX_Achievement_1 = std::string(2000, char('A' + k % 26));
  cv.SK01 = k % 5;
  cv.xscale = 1.0 / (k + 3);
  return cv;
}
inline std::string churn_photo(int k) { return "photo of operation " + std::to_string(k) + std::string(20000, 'p'); }
inline std::string churn_icon(int k) { return "icon of operation " + std::to_string(k) + std::string(20000, 'i'); }

}  // namespace resumaro::testing
