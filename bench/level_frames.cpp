// SPDX-License-Identifier: MIT
// Frames of real levels in a window on the software driver (offscreen, 1280x720, four rasteriser
// threads unless LP_NUM_THREADS says otherwise): every level of every mode is opened as a player
// opens it, driven by the autopilot for a few seconds, then drawn for a number of frames. Prints per
// mode the heaviest level with its frame time beside the 60 fps target, the renderer's own CPU time
// per frame beside its 1 ms target, and the driver's share.
//
// Figures: wall ms per frame (what a player sees, stretched by a loaded machine); the main thread's
// CPU per frame; the other threads' CPU (the rasterisers); and "unloaded", the main thread plus the
// rasterisers' work spread over their threads: the frame time of an idle machine if the two never
// overlapped. They do overlap (the renderer hands the driver its draws in parts, so the rasterisers
// shade one part while the next is set up), so on a quiet machine the wall time comes in under it;
// on a loaded one the wall time stretches and "unloaded" bounds it. A frame is judged by the lower
// of the two. Beside them, the overdraw: fragments shaded per pixel of the screen, in all and by
// part of the frame (opaque meshes, sky, blob shadows, transparent meshes, particles, interface).
// usage: bench_level_frames [FRAMES [MODE[:LEVEL]]]   (default 60 frames per level, every mode)
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "app/play.h"
#include "bench/cpu_clock.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "game/shell/progress_record.h"
#include "platform/world.h"

namespace {

using namespace rh;

constexpr double kTargetFps = 60;
constexpr double kTargetRendererMs = 1;

double threadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}
double wallMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

// The swap waits for the picture (on the offscreen driver too), as a display's does.
void present(gfx::GlContext& gl) { gl.swap(); }

struct Figures {
  int mode = 0, level = 0;
  bool ok = false;
  // ms per frame; `renderer` is the game's own drawing code, `driverCalls` the time inside GL calls
  double wall = 0, main = 0, others = 0, renderer = 0, driverCalls = 0;
  int draws = 0, triangles = 0;
  gfx::FrameStats::Overdraw overdraw;  // fragments per pixel of the frame after the timed ones
  double unloaded(int threads) const { return main + others / std::max(threads, 1); }
  double frame(int threads) const { return std::min(wall, unloaded(threads)); }
};

std::string overdrawText(const gfx::FrameStats::Overdraw& o) {
  char s[160];
  std::snprintf(s, sizeof s, "%.2f (%.2f %.2f %.2f %.2f %.2f %.2f)", o.total(), o.opaque, o.sky, o.shadows,
                o.transparent, o.particles, o.interface);
  return s;
}

Figures measure(gfx::GlContext& gl, gfx::Renderer& renderer, int mode, int level, int frames,
                const std::string& data) {
  Figures f;
  f.mode = mode;
  f.level = level;
  Options o;
  o.dataDir = data;
  o.autopilot = true;
  std::filesystem::remove_all(data);
  auto world = makeGameWorld(o, std::cerr);
  if (!world) return f;
  World& w = *world;
  w.log().setQuiet(true);
  PlaySession play(w, mode, level, PlaySession::Pilot::Auto);
  play.begin();
  const float dt = 1.0f / 60;
  const int width = gl.drawableWidth(), height = gl.drawableHeight();
  UiSystem* ui = w.system<UiSystem>();
  {
    SceneRenderer scene(renderer, w);
    // Into the level and a few seconds of driving, so the camera is where a player's would be.
    for (int i = 0; i < 60 * 120 && !(play.inLevel() && play.levelSeconds() > 4); ++i) {
      if (ui) ui->setScreenSize(width, height);
      w.step(dt);
      if (play.afterFrame(dt)) break;
    }
    if (!play.inLevel()) return f;
    // A few frames first: textures and the driver's shader variants are made on first use.
    for (int i = 0; i < 10; ++i) {
      w.step(dt);
      play.afterFrame(dt);
      scene.draw(width, height);
      present(gl);
    }
    const double wall0 = wallMs(), main0 = threadCpuMs(), all0 = bench::processCpuSeconds() * 1e3;
    double rendererMs = 0, driverMs = 0;
    gfx::FrameStats last;
    for (int i = 0; i < frames; ++i) {
      w.step(dt);
      play.afterFrame(dt);
      last = scene.draw(width, height);
      present(gl);
      rendererMs += last.cpuMs - last.driverMs;
      driverMs += last.driverMs;
    }
    const double n = std::max(frames, 1);
    f.wall = (wallMs() - wall0) / n;
    f.main = (threadCpuMs() - main0) / n;
    f.others = std::max(0.0, (bench::processCpuSeconds() * 1e3 - all0) / n - f.main);
    f.renderer = rendererMs / n;
    f.driverCalls = driverMs / n;
    f.draws = last.drawCalls;
    f.triangles = last.triangles;
    // The same picture once more in the overdraw view, untimed: what each part of it shades.
    if (renderer.setOverdraw(true)) {
      f.overdraw = scene.draw(width, height).overdraw;
      present(gl);
      renderer.setOverdraw(false);
    }
    f.ok = true;
  }
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  int onlyMode = 0, onlyLevel = -1;
  if (argc > 2 && std::sscanf(argv[2], "%d:%d", &onlyMode, &onlyLevel) < 1) onlyMode = 0;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("LP_NUM_THREADS", "4", 0);
  const int threads = std::atoi(std::getenv("LP_NUM_THREADS"));
  gfx::GlContext gl;
  gfx::GlContextOptions go;
  go.width = 1280;
  go.height = 720;
  go.vsync = false;
  go.hidden = true;
  Log log;
  if (!gl.open(go, &log)) {
    std::fprintf(stderr, "bench_level_frames: no GL ES context\n");
    return 1;
  }
  gfx::Renderer renderer;
  if (!renderer.init(&log)) return 1;
  const std::string data = (std::filesystem::temp_directory_path() /
                            ("rh_bench_level_frames-" + std::to_string(getpid()))).string();
  std::printf("levels at %dx%d on %s, %d rasteriser threads, %d samples, %d frames each\n", gl.drawableWidth(),
              gl.drawableHeight(), gl.versionString().c_str(), threads, gl.msaaSamples(), frames);
  std::printf("%-5s %-5s %8s %8s %8s %9s %9s %8s %6s %8s  %s\n", "mode", "level", "wall ms", "main ms", "raster",
              "unloaded", "renderer", "GL calls", "draws", "tris",
              "overdraw: all (opaque sky shadows transparent particles interface)");
  bool allMet = true;
  for (int mode = 1; mode <= 5; ++mode) {
    if (onlyMode && mode != onlyMode) continue;
    const progress::ModeInfo* info = progress::modeInfo(mode);
    Figures heaviest;
    for (int level = 0; level < info->levels; ++level) {
      if (onlyLevel >= 0 && level != onlyLevel) continue;
      Figures f = measure(gl, renderer, mode, level, frames, data);
      if (!f.ok) {
        std::printf("%-5d %-5d did not open\n", mode, level);
        continue;
      }
      if (onlyLevel >= 0 || std::getenv("RH_BENCH_EVERY_LEVEL"))
        std::printf("%-5d %-5d %8.1f %8.1f %8.1f %9.1f %9.2f %8.2f %6d %8d  %s\n", mode, level, f.wall, f.main,
                    f.others, f.unloaded(threads), f.renderer, f.driverCalls, f.draws, f.triangles,
                    overdrawText(f.overdraw).c_str());
      if (!heaviest.ok || f.frame(threads) > heaviest.frame(threads)) heaviest = f;
    }
    if (!heaviest.ok) continue;
    // The heaviest level again, longer, for steadier figures.
    Figures h = measure(gl, renderer, mode, heaviest.level, frames * 3, data);
    if (!h.ok) h = heaviest;
    const double fps = 1000 / h.frame(threads);
    const bool met = fps >= kTargetFps && h.renderer <= kTargetRendererMs;
    allMet = allMet && met;
    std::printf("mode %d heaviest level %d: %.0f fps (%.0f wall, %.0f unloaded), target %.0f (%.2f of it); "
                "renderer's own code %.2f ms CPU, target %.1f (GL calls %.1f ms); %d draws, %d triangles; "
                "overdraw %s: %s\n",
                mode, h.level, fps, 1000 / h.wall, 1000 / h.unloaded(threads), kTargetFps, fps / kTargetFps, h.renderer,
                kTargetRendererMs, h.driverCalls, h.draws,
                h.triangles, overdrawText(h.overdraw).c_str(), met ? "met" : "missed");
  }
  renderer.shutdown();
  std::filesystem::remove_all(data);
  return allMet ? 0 : 2;
}
