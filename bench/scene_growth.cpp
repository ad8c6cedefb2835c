// How costs grow with the size of a scene: 100, 1000 and 10 000 static boxes (a mesh and a box
// collider each) loaded from a scene file, then stepped, then torn down. Each run reports its frame
// cost, load time and teardown time in CPU time, and for the larger scenes their growth over the
// 100-object scene per object: 1.0 is linear, above it the cost per object rises with the scene.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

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
std::map<int, Costs>& measured() {
  static std::map<int, Costs> m;
  return m;
}

void BM_SceneGrowth(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string file = writeScene(n);
  constexpr int kFrames = 120;
  Costs total;
  long runs = 0;
  // One load and teardown first, unmeasured, so that no size is measured while it first touches
  // the memory it needs: the small scenes run many times over the same memory, the large ones few.
  {
    WorldOptions o;
    o.quietLog = true;
    auto w = std::make_unique<World>(o);
    std::string err;
    auto& loader = WorldInternals::loader(*w);
    if (auto parsed = loader.parse(file, err); parsed && loader.build(*parsed, err))
      for (int i = 0; i < 4; ++i) w->step(1 / 60.0f);
  }
  for (auto _ : state) {
    WorldOptions o;
    o.quietLog = true;
    auto w = std::make_unique<World>(o);
    std::string err;
    auto& loader = WorldInternals::loader(*w);
    double t0 = bench::processCpuSeconds();
    auto parsed = loader.parse(file, err);
    if (!parsed || !loader.build(*parsed, err)) {
      state.SkipWithError(err.c_str());
      break;
    }
    // Waking and starting belong to loading, and so do the next steps, in which the broadphase moves
    // the new static bodies into its tree of resting objects.
    for (int i = 0; i < 4; ++i) w->step(1 / 60.0f);
    double t1 = bench::processCpuSeconds();
    for (int i = 0; i < kFrames; ++i) w->step(1 / 60.0f);
    double t2 = bench::processCpuSeconds();
    parsed.reset();
    w.reset();
    double t3 = bench::processCpuSeconds();
    total.loadMs += (t1 - t0) * 1e3;
    total.frameUs += (t2 - t1) / kFrames * 1e6;
    total.teardownMs += (t3 - t2) * 1e3;
    state.SetIterationTime(t3 - t0);
    ++runs;
  }
  std::remove(file.c_str());
  if (!runs) return;
  Costs c{total.frameUs / runs, total.loadMs / runs, total.teardownMs / runs};
  measured()[n] = c;
  state.counters["frame_us"] = c.frameUs;
  state.counters["load_ms"] = c.loadMs;
  state.counters["teardown_ms"] = c.teardownMs;
  // Growth per object over the smallest scene (run first): 1.0 = linear.
  if (auto base = measured().find(100); base != measured().end() && n > 100) {
    const double scale = n / 100.0;
    state.counters["frame_growth"] = c.frameUs / base->second.frameUs / scale;
    state.counters["load_growth"] = c.loadMs / base->second.loadMs / scale;
    state.counters["teardown_growth"] = c.teardownMs / base->second.teardownMs / scale;
  }
}
// Each size runs about as many objects in all, so the small scenes, whose costs are the baseline,
// are not measured from a cold start or three short samples.
BENCHMARK(BM_SceneGrowth)->Arg(100)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneGrowth)->Arg(1000)->Iterations(12)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneGrowth)->Arg(10000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
