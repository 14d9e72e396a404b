// What every fuzz target shares: a broken promise ends the run, so libFuzzer keeps the input.
#pragma once

#include <cstdlib>

inline void check(bool ok) {
  if (!ok) std::abort();
}
