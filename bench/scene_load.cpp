// SPDX-License-Identifier: MIT
// Loading the game's own scenes, in CPU time: the main menu, and the truck parking and truck
// transport scenes, each with its heaviest level (the scene, then the level template its spawner instantiates when it starts).
// "Cold" is the first load in a process, with nothing read yet; "warm" is a later load of the same
// files (a restart, the next level), which the content cache serves without reading them again.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include "cpu_clock.h"

namespace rh {
namespace {

constexpr float kDt = 1 / 60.0f;

std::unique_ptr<World> gameWorld() {
  WorldOptions o;
  o.quietLog = true;
  auto w = std::make_unique<World>(o);
  WorldInternals::loader(*w).readBuildList();
  return w;
}

// One load of `scene` as the game makes it: requested, replaced at the end of the frame, started
// (and its level set up) in the next. CPU seconds.
double load(World& w, const char* scene) {
  const double t0 = bench::processCpuSeconds();
  w.scenes().load(scene);
  w.step(kDt);
  w.step(kDt);
  return bench::processCpuSeconds() - t0;
}

// A mode's scene starts the mode's last level, its heaviest (truck parking, truck transport).
void prepare(World& w, const char* scene) {
  for (int mode : {1, 4})
    if (scene == std::string(progress::modeInfo(mode)->scene)) {
      w.prefs().setInt(progress::kModeSelect, mode);
      w.prefs().setInt(progress::modeInfo(mode)->selectedKey, progress::lastIndex(*progress::modeInfo(mode)));
    }
}

void report(benchmark::State& state, const World& w, double cpuSeconds, long runs) {
  if (runs == 0) return;
  state.counters["cpu_ms"] = cpuSeconds / static_cast<double>(runs) * 1e3;
  state.counters["target_ms"] = 10;
  state.counters["objects"] = static_cast<double>(w.objectCount());  // what a load builds
}

void BM_LoadCold(benchmark::State& state, const char* scene) {
  double total = 0;
  long runs = 0;
  std::unique_ptr<World> w;
  for (auto _ : state) {
    w = gameWorld();  // a world of its own: its content cache is empty
    prepare(*w, scene);
    const double t = load(*w, scene);
    state.SetIterationTime(t);
    total += t;
    ++runs;
  }
  if (w) report(state, *w, total, runs);
}

void BM_LoadWarm(benchmark::State& state, const char* scene) {
  auto w = gameWorld();
  prepare(*w, scene);
  load(*w, scene);
  double total = 0;
  long runs = 0;
  for (auto _ : state) {
    const double t = load(*w, scene);
    state.SetIterationTime(t);
    total += t;
    ++runs;
  }
  report(state, *w, total, runs);
}

BENCHMARK_CAPTURE(BM_LoadCold, menu, "MainMenuVedUvaved")->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadWarm, menu, "MainMenuVedUvaved")->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCold, truck_parking_level_50, "VedUvavedParkingMode")
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadWarm, truck_parking_level_50, "VedUvavedParkingMode")
    ->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadCold, truck_transport_level_37, "VedUvavedTransportMode1")
    ->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadWarm, truck_transport_level_37, "VedUvavedTransportMode1")
    ->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
