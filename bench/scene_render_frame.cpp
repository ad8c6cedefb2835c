// SPDX-License-Identifier: MIT
// Frame time on the CPU and draw calls of whole scenes drawn through the offscreen GL driver: the
// render fixture scene, and the truck parking scene with its busiest level template.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {
namespace {

// Times whole frames of a real scene: it opens a hidden GL window, loads the scene into a World,
// and in each measured iteration steps the world, draws it and swaps. The two benchmarks below
// differ only in the content folder, scene file and level they pass. The benchmark's own time
// therefore covers game logic and the swap too, while the render_cpu_ms counter holds just the
// mean of what SceneRenderer::draw reports.
void drawScene(benchmark::State& state, const std::string& contentDir, const std::string& file, int level) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  gfx::GlContext gl;
  gfx::GlContextOptions go;
  go.hidden = true;
  go.vsync = false;
  if (!gl.open(go)) {
    state.SkipWithError("no GL ES context");
    return;
  }
  gfx::Renderer renderer;
  renderer.init();
  {
    WorldOptions o;
    o.contentDir = contentDir;
    o.quietLog = true;
    World w(o);
    WorldInternals::loader(w).readBuildList();
    // Written before loadFile and the warm-up steps, so the level is in place for code that reads
    // it there. The fixture scene passes -1 and writes nothing.
    if (level >= 0) w.prefs().setInt("SelectedLevelIndexParking", level);
    if (!std::filesystem::exists(file)) {
      state.SkipWithError(("no scene " + file).c_str());
      return;
    }
    w.scenes().loadFile(file, "bench");
    // Half a second of game time passes outside the timed loop, so the work of the first frames is
    // not measured.
    for (int i = 0; i < 30; ++i) w.step(1 / 60.0f);
    w.system<UiSystem>()->setScreenSize(gl.drawableWidth(), gl.drawableHeight());
    SceneRenderer scene(renderer, w);
    gfx::FrameStats last;
    double cpu = 0;
    long frames = 0;
    for (auto _ : state) {
      w.step(1 / 60.0f);
      last = scene.draw(gl.drawableWidth(), gl.drawableHeight());
      gl.swap();
      cpu += last.cpuMs;
      ++frames;
    }
    // Draw calls and triangles come from the last frame alone, not a mean.
    state.counters["draw_calls"] = last.drawCalls;
    state.counters["triangles"] = last.triangles;
    state.counters["render_cpu_ms"] = cpu / static_cast<double>(std::max(1L, frames));
  }
  // The inner block has ended, so the SceneRenderer and the World are gone before the renderer
  // they drew with shuts down.
  renderer.shutdown();
}

void BM_FixtureScene(benchmark::State& state) {
  std::string dir = std::string(RH_SOURCE_DIR) + "/tests/fixtures/content";
  drawScene(state, std::string(RH_SOURCE_DIR) + "/content", dir + "/scenes/render_fixture.json", -1);
}
BENCHMARK(BM_FixtureScene)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_TruckParkingLevel(benchmark::State& state) {
  std::string dir = std::string(RH_SOURCE_DIR) + "/content";
  drawScene(state, dir, dir + "/scenes/parking_mode.json", static_cast<int>(state.range(0)));
}
BENCHMARK(BM_TruckParkingLevel)->Arg(49)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace rh

BENCHMARK_MAIN();
