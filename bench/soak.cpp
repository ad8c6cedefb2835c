// SPDX-License-Identifier: MIT
// The long soak: every scene and level of the shipped content loaded `rounds` times (default 20) in
// one process, printing per round the loads, the heap in use, what is alive and the mean frame cost
// after a load. Memory and frame cost should stay within a small margin of the first round (heap
// growth under 1 MB per 1,000 loads after it). Run: build/bench/bench_soak [rounds]
#include <cstdio>
#include <cstdlib>

#include "app/soak.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
  rh::WorldOptions o;
  o.quietLog = true;
  o.headless = true;
  rh::World w(o);
  if (!rh::WorldInternals::loader(w).readBuildList()) return 1;
  rh::Soak soak(w, 10);
  int loads = 0;
  for (int i = 1; i <= rounds; ++i) {
    const rh::SoakRound r = soak.round();
    loads += r.loads;
    std::printf("round %3d  loads %6d  heap %8.2f MB  objects %5zu  step listeners %3zu  scheduled %4zu  tweens %3zu  log lines %5zu  frame %7.1f us\n",
                i, loads, static_cast<double>(r.heapBytes) / (1024.0 * 1024.0), r.objects, r.stepListeners, r.scheduled,
                r.tweens, r.logLines, r.frameMicros);
    std::fflush(stdout);
  }
  return 0;
}
