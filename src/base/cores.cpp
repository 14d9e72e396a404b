/*
 * Counts the cores in the calling thread's affinity mask, or the hardware threads when that cannot
 * be read.
 */
#include "base/cores.h"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace resumaro {

int usable_cores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  // hardware_concurrency may return 0 when the count is unknown.
  return int(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace resumaro
