// SPDX-License-Identifier: MIT
// The soak: every scene of the build list and every level of every mode loaded again and again in one
// process, with what each round leaves behind, so that a long session can be checked for growth (the
// test suite runs a few rounds; bench_soak runs many and prints frame cost).
#pragma once

#include <cstddef>

namespace rh {

class World;

struct SoakRound {
  int loads = 0;                // scenes loaded in the round
  size_t heapBytes = 0;         // bytes allocated and not freed after the round (0 where unknown)
  size_t objects = 0;           // scene objects alive after the round
  size_t stepListeners = 0;     // physics step listeners alive after the round
  size_t scheduled = 0;         // scheduled calls and routines alive after the round
  size_t tweens = 0;
  size_t logLines = 0;          // lines the log keeps in memory
  double frameMicros = 0;       // mean wall time of the frames after each load
};

class Soak {
 public:
  // `world` has its build list read. Each load is followed by `frames` frames of 1/60 s.
  explicit Soak(World& world, int frames = 10) : world_(world), frames_(frames) {}

  // Loads each scene of the build list, then each level of each mode whose scene is in the build list
  // (the level picked as the menu stores it), then the menu once more, so every round ends alike.
  SoakRound round();

 private:
  World& world_;
  int frames_;
  double frameSeconds_ = 0;
  long frameCount_ = 0;
};

}  // namespace rh
