// SPDX-License-Identifier: MIT
// CPU time for the benchmarks: the machine is shared, so wall clocks swing with its load while the
// CPU a piece of work takes stays put. Ratios between benchmarks are computed from these figures.
#pragma once

#include <time.h>

namespace rh::bench {

// CPU seconds used by the whole process so far (every thread).
inline double processCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace rh::bench
