#include "engine/window/window_app.h"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include <time.h>

#include <algorithm>
#include <cstdio>

#include "engine/ui/ui_system.h"
#include "engine/window/sdl_input.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/world.h"

namespace rh {

namespace {
double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}
}  // namespace

int runWindow(World& world, const WindowOptions& o, const std::function<void()>& eachFrame,
              const std::function<void()>& beforeFrame) {
  Log& log = world.log();
  gfx::GlContext ctx;
  gfx::GlContextOptions go;
  go.width = o.width;
  go.height = o.height;
  go.fullscreen = o.fullscreen;
  go.vsync = o.fixedFrameTime <= 0 || o.paced;
  go.msaaSamples = o.msaa;
  if (!ctx.open(go, &log)) {
    log.error("window: no window could be opened (try --headless, or SDL_VIDEODRIVER=offscreen)");
    return 2;
  }
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  openInputDevices();
  gfx::Renderer renderer;
  if (!renderer.init(&log)) return 2;
  int code = 0;
  {
    SceneRenderer scene(renderer, world);
    UiSystem* ui = world.system<UiSystem>();
    auto last = std::chrono::steady_clock::now(), start = last;
    long long frames = 0;
    bool running = true;
    std::string overlay;
    double fpsAverage = 60, cpuAverage = 0;
    while (running && !world.quitRequested()) {
      if (o.paced && o.fixedFrameTime > 0)
        std::this_thread::sleep_until(start + std::chrono::duration<double>(frames * o.fixedFrameTime));
      int w = ctx.drawableWidth(), h = ctx.drawableHeight();
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (!feedEvent(e, world.input(), w, h)) running = false;
      if (ui) ui->setScreenSize(w, h);
      // Keep the screen awake while the game asks for it.
      if (world.device().screenNeverSleeps()) SDL_DisableScreenSaver();
      else SDL_EnableScreenSaver();
      auto now = std::chrono::steady_clock::now();
      double dt = o.fixedFrameTime > 0 ? o.fixedFrameTime : std::chrono::duration<double>(now - last).count();
      last = now;
      if (beforeFrame) beforeFrame();
      ++frames;
      const double cpu0 = threadCpuSeconds();
      world.step(static_cast<float>(dt));
      if (eachFrame) eachFrame();
      gfx::FrameStats stats = scene.draw(w, h, overlay);
      if (o.fps) {
        // Smoothed over about half a second, so the figures can be read.
        const double cpuMs = (threadCpuSeconds() - cpu0) * 1000;
        fpsAverage += (1.0 / std::max(dt, 1e-6) - fpsAverage) * 0.05;
        cpuAverage += (cpuMs - cpuAverage) * 0.05;
        char line[96];
        std::snprintf(line, sizeof line, "%.0f fps  %.1f ms CPU  %d draws", fpsAverage, cpuAverage, stats.drawCalls);
        overlay = line;
      }
      double t = world.time().realTime();  // equal to game time at time scale 1; never stands still
      if (!o.screenshot.empty() && t >= o.after) {
        bool ok = ctx.savePng(o.screenshot, &log);
        if (ok) log.info("window: screenshot written to " + o.screenshot);
        else log.error("window: cannot write the screenshot " + o.screenshot);
        code = ok ? 0 : 1;
        break;
      }
      ctx.swap();
      if (o.seconds > 0 && t >= o.seconds) break;
    }
  }
  renderer.shutdown();
  ctx.close();
  return code ? code : world.exitCode();
}

}  // namespace rh
