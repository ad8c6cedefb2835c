// SPDX-License-Identifier: MIT
// How costs grow with the size of a scene: 100, 1000 and 10 000 static boxes (a mesh and a box
// collider each) loaded from a scene file, then stepped, then torn down. It reports each size's frame
// cost, load time and teardown time in CPU time, and for the larger scenes their growth over the
// 100-object scene per object: 1.0 is linear, above it the cost per object rises with the scene
// (`frame_growth` and the like for 10 000 objects, `frame_growth_1000` and the like for 1000).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"

#include "cpu_clock.h"

namespace rh {
namespace {

std::string writeScene(int objects) {
  std::string file = std::filesystem::temp_directory_path() / ("rh-bench-growth-" + std::to_string(objects) + ".json");
  std::ofstream out(file);
  out << "{\"objects\": [";
  for (int i = 0; i < objects; ++i) {
    out << (i ? "," : "") << "{\"name\": \"Box" << i << "\", \"position\": [" << (i % 100) * 3 << ", 0.5, "
        << (i / 100) * 3 << "], \"components\": [{\"type\": \"MeshRenderer\", \"mesh\": \"box\"},"
        << " {\"type\": \"BoxCollider\", \"size\": [1, 1, 1]}]}";
  }
  out << "]}";
  return file;
}

struct Costs {
  double frameUs = 0, loadMs = 0, teardownMs = 0;
};

constexpr int kFrames = 120;

// Loads the scene, steps it, tears it down; nothing is kept between runs.
bool runOnce(const std::string& file, Costs& c, std::string& err) {
  WorldOptions o;
  o.quietLog = true;
  auto w = std::make_unique<World>(o);
  auto& loader = WorldInternals::loader(*w);
  double t0 = bench::processCpuSeconds();
  auto parsed = loader.parse(file, err);
  if (!parsed || !loader.build(*parsed, err)) return false;
  // Waking and starting belong to loading, and so do the next steps, in which the broadphase sorts
  // the new static bodies into its tree of resting objects.
  for (int i = 0; i < 4; ++i) w->step(1 / 60.0f);
  double t1 = bench::processCpuSeconds();
  for (int i = 0; i < kFrames; ++i) w->step(1 / 60.0f);
  double t2 = bench::processCpuSeconds();
  parsed.reset();
  w.reset();
  double t3 = bench::processCpuSeconds();
  c = {(t2 - t1) / kFrames * 1e6, (t1 - t0) * 1e3, (t3 - t2) * 1e3};
  return true;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// The sizes take turns, round after round: a round runs the small scene many times, then the middle
// one, then the large one, each size over about as many objects. The machine is shared and its
// speed drifts from one second to the next; taking turns lays a drift on all three sizes alike,
// where measuring one size after another laid it on one. Each figure is the median over the rounds
// and each growth the median of the rounds' own growths. Before the first round each size runs once
// unmeasured, so no size is measured while it first touches the memory it needs.
void BM_SceneGrowth(benchmark::State& state) {
  constexpr int kSizes[] = {100, 1000, 10000};
  constexpr int kRepeats[] = {40, 4, 1};
  std::string files[3], err;
  for (int i = 0; i < 3; ++i) files[i] = writeScene(kSizes[i]);
  Costs scratch;
  for (const std::string& f : files)
    if (!runOnce(f, scratch, err)) state.SkipWithError(err.c_str());
  std::vector<Costs> rounds[3];
  for (auto _ : state) {
    if (!err.empty()) break;
    const double start = bench::processCpuSeconds();
    for (int i = 0; i < 3; ++i) {
      Costs sum;
      for (int r = 0; r < kRepeats[i]; ++r) {
        Costs c;
        if (!runOnce(files[i], c, err)) {
          state.SkipWithError(err.c_str());
          break;
        }
        sum.frameUs += c.frameUs / kRepeats[i];
        sum.loadMs += c.loadMs / kRepeats[i];
        sum.teardownMs += c.teardownMs / kRepeats[i];
      }
      rounds[i].push_back(sum);
    }
    state.SetIterationTime(bench::processCpuSeconds() - start);
  }
  for (const std::string& f : files) std::remove(f.c_str());
  if (!err.empty() || rounds[2].empty()) return;
  const char* names[] = {"100", "1000", "10000"};
  auto figure = [&](int i, double Costs::*field) {
    std::vector<double> v;
    for (const Costs& c : rounds[i]) v.push_back(c.*field);
    return median(v);
  };
  // Growth per object over the smallest scene: 1.0 = linear.
  auto growth = [&](int i, double Costs::*field) {
    std::vector<double> v;
    for (size_t r = 0; r < rounds[i].size(); ++r)
      v.push_back(rounds[i][r].*field / rounds[0][r].*field / (kSizes[i] / static_cast<double>(kSizes[0])));
    return median(v);
  };
  for (int i = 0; i < 3; ++i) {
    const std::string n = names[i];
    state.counters["frame_us_" + n] = figure(i, &Costs::frameUs);
    state.counters["load_ms_" + n] = figure(i, &Costs::loadMs);
    state.counters["teardown_ms_" + n] = figure(i, &Costs::teardownMs);
    if (i == 0) continue;
    const std::string suffix = i == 2 ? "" : "_" + n;
    state.counters["frame_growth" + suffix] = growth(i, &Costs::frameUs);
    state.counters["load_growth" + suffix] = growth(i, &Costs::loadMs);
    state.counters["teardown_growth" + suffix] = growth(i, &Costs::teardownMs);
  }
}
BENCHMARK(BM_SceneGrowth)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
