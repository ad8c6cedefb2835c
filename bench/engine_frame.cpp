// SPDX-License-Identifier: MIT
// Frame cost of the engine core: a scene of 2,000 objects with 1,000 updating components; a frame
// with 1,000 active scheduled calls, 200 routines and 200 tweens; loading a 500-object scene file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/tweens.h"
#include "platform/world.h"

namespace rh {

// Each frame benchmark here builds its world, runs one untimed step and then times steps of 1/60
// s, so one-off work in the first step stays out of the figures. The loading benchmark writes its
// JSON scene once, then times parsing it, building it and tearing down a fresh world on every
// pass. The component they share is registered by name, which lets the scheduled calls and the
// scene file refer to it by string.
class Spinner : public Component {
 public:
  float angle = 0;
  int calls = 0;
  void Tick() { ++calls; }
  // Never finishes by itself. With a 0.05 s wait and steps of 1/60 s it wakes about every third
  // step, so in the steps between it is only a pending wait.
  Routine Wander() {
    for (;;) {
      angle += 1;
      co_await seconds(0.05f);
    }
  }

 protected:
  void update() override {
    angle += world().time().deltaTime() * 90;
    transform().setLocalRotation(Quat::euler(0, angle, 0));
  }
};

}  // namespace rh

using rh::Spinner;
RH_COMPONENT(Spinner) {
  t.field("angle", &Spinner::angle);
  t.method("Tick", &Spinner::Tick);
}

namespace rh {
namespace {

WorldOptions quiet() {
  WorldOptions o;
  o.quietLog = true;
  return o;
}

void BM_Frame2000Objects1000Updating(benchmark::State& state) {
  World w(quiet());
  // Two objects per pass but one component gives 2,000 objects and 1,000 updates. The child sits
  // one unit off centre, so the parent's turning moves it in world space.
  for (int i = 0; i < 1000; ++i) {
    GameObject* parent = w.createObject("P" + std::to_string(i));
    GameObject* child = w.createObject("C", parent);
    child->transform().setLocalPosition({1, 0, 0});
    parent->addComponent<Spinner>();
  }
  w.step(1 / 60.0f);
  for (auto _ : state) w.step(1 / 60.0f);
  state.counters["objects"] = static_cast<double>(w.objectCount());
}
BENCHMARK(BM_Frame2000Objects1000Updating)->Unit(benchmark::kMicrosecond);

void BM_FrameWithSchedulerLoad(benchmark::State& state) {
  World w(quiet());
  std::vector<Spinner*> s;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = w.createObject("S" + std::to_string(i));
    auto* c = o->addComponent<Spinner>();
    c->setEnabled(false);  // no update: only the scheduled work counts
    // 200 objects with five calls each make the 1,000 reported below. The period is longer than a
    // 0.0167 s step, so calls come due in some steps and wait in others.
    for (int k = 0; k < 5; ++k) c->invokeRepeating("Tick", 0.01f * k, 0.02f);
    c->startRoutine("wander", c->Wander());
    s.push_back(c);
  }
  // Ends only because each moveLocal raises the tween count. A tween lasts 1,000 s, or 60,000
  // steps, so one fill before timing is enough for that long.
  auto refill = [&] {
    while (w.tweens().count() < 200) {
      GameObject* o = s[w.tweens().count() % s.size()]->gameObject().root();
      w.tweens().moveLocal(o, {5, 0, 0}, 1000.0f);
    }
  };
  refill();
  w.step(1 / 60.0f);
  for (auto _ : state) w.step(1 / 60.0f);
  state.counters["calls"] = 1000;
  state.counters["routines"] = 200;
  state.counters["tweens"] = static_cast<double>(w.tweens().count());
}
BENCHMARK(BM_FrameWithSchedulerLoad)->Unit(benchmark::kMicrosecond);

void BM_Load500ObjectScene(benchmark::State& state) {
  std::string file = std::filesystem::temp_directory_path() / "rh-bench-500.json";
  {
    std::ofstream out(file);
    out << "{\"objects\": [";
    // 100 groups with four items each make 500 objects, 400 of them with a component.
    for (int i = 0; i < 100; ++i) {
      out << (i ? "," : "") << "{\"name\": \"Group" << i << "\", \"position\": [" << i << ", 0, 0], \"children\": [";
      for (int k = 0; k < 4; ++k)
        out << (k ? "," : "") << "{\"name\": \"Item" << k << "\", \"rotation\": [0, " << k * 30
            << ", 0], \"components\": [{\"type\": \"Spinner\", \"angle\": " << k << "}]}";
      out << "]}";
    }
    out << "]}";
  }
  for (auto _ : state) {
    World w(quiet());
    std::string err;
    auto& loader = WorldInternals::loader(w);
    auto parsed = loader.parse(file, err);
    if (!parsed || !loader.build(*parsed, err)) state.SkipWithError(err.c_str());
    benchmark::DoNotOptimize(w.objectCount());
  }
  std::remove(file.c_str());
}
BENCHMARK(BM_Load500ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
