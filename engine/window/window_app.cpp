// SPDX-License-Identifier: MIT
#include "engine/window/window_app.h"

#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <thread>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/media/render_index.h"
#include "engine/window/frame_pacer.h"
#include "engine/window/sdl_input.h"
#include "engine/window/sdl_library.h"
#include "platform/audio_listener.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/prefs.h"
#include "platform/ui_components.h"
#include "platform/world.h"

namespace rh {

namespace {
// The window's place and size as the player last left it (kWindowStateKeys).
constexpr const char* kWindowWidth = kWindowStateKeys[0];
constexpr const char* kWindowHeight = kWindowStateKeys[1];
constexpr const char* kWindowX = kWindowStateKeys[2];
constexpr const char* kWindowY = kWindowStateKeys[3];
}  // namespace

namespace {

bool set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// Drivers that draw where nobody sees: only when asked for.
bool invisibleDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

double threadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

bool hidden(SDL_Window* w) {
  return w && (sdl().SDL_GetWindowFlags(w) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// What the picture of this frame is made of when no camera draws the world: every element of the
// interface with its place, colour, picture and text. Nothing when a camera is on (the world may
// move at any time). Two equal signatures draw the same picture.
std::optional<uint64_t> pictureSignature(World& world, int width, int height) {
  if (RenderIndex* index = world.system<RenderIndex>())
    for (const auto& c : index->cameras())
      if (c && c->isActiveAndEnabled()) return std::nullopt;
  UiSystem* ui = world.system<UiSystem>();
  if (!ui) return std::nullopt;
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ull;
  };
  auto value = [&](const auto& v) { mix(&v, sizeof v); };
  value(width);
  value(height);
  for (const UiCanvasLayout& canvas : ui->layout()) {
    value(canvas.canvas);
    for (const UiElement& e : canvas.elements) {
      value(e.component);
      value(e.rect);
      value(e.color);
      value(e.fillAmount);
      value(e.shadow);
      value(e.shadowOffset);
      if (const Image* img = e.image()) value(img->sprite.get());
      if (const ParticleSystem* ps = e.particles())
        for (const auto& q : ps->particles()) value(q.position);
      value(e.pixelFontSize);
      for (const UiTextLine& line : e.lines) {
        mix(line.text.data(), line.text.size());
        value(line.rect);
      }
    }
  }
  return h;
}

}  // namespace

std::string windowProblem(bool offscreenAllowed) {
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return {};
  if (offscreenAllowed) {
    sdl().SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    return {};
  }
  return "no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Play without a "
         "window with --headless, or set SDL_VIDEODRIVER=offscreen to draw off screen";
}

int runWindow(World& world, const WindowOptions& o, const std::function<void()>& eachFrame,
              const std::function<void()>& beforeFrame) {
  Log& log = world.log();
  const bool screenshot = !o.screenshot.empty();
  if (std::string problem = windowProblem(screenshot); !problem.empty()) {
    log.error("window: " + problem);
    return 2;
  }
  gfx::GlContext ctx;
  gfx::GlContextOptions go;
  go.width = o.width;
  go.height = o.height;
  go.minWidth = kMinWindowWidth;
  go.minHeight = kMinWindowHeight;
  Prefs& prefs = world.prefs();
  // A window opens where and as large as it was left, unless a size is asked for; a screenshot is
  // always made at the size asked (or the default), so the same command gives the same picture.
  if (!o.sizeGiven && !screenshot && prefs.getInt(kWindowWidth) >= kMinWindowWidth &&
      prefs.getInt(kWindowHeight) >= kMinWindowHeight && prefs.getInt(kWindowWidth) <= 16384 &&
      prefs.getInt(kWindowHeight) <= 16384) {
    go.width = prefs.getInt(kWindowWidth);
    go.height = prefs.getInt(kWindowHeight);
    if (prefs.hasKey(kWindowX) && prefs.hasKey(kWindowY) && prefs.getInt(kWindowX) >= 0 && prefs.getInt(kWindowY) >= 0) {
      go.x = prefs.getInt(kWindowX);
      go.y = prefs.getInt(kWindowY);
    }
  }
  // --fullscreen is for this run; the saved choice (F11, Alt+Enter, the settings) for every run.
  go.fullscreen = o.fullscreen || (!screenshot && world.device().fullscreen());
  if (auto icon = gfx::loadImage(world.contentDir() + "/pictures/ui/icon.png")) go.icon = std::move(*icon);
  go.vsync = o.fixedFrameTime <= 0 || o.paced;
  go.msaaSamples = o.overdraw ? 0 : o.msaa;
  if (!ctx.open(go, &log)) {
    log.error("window: no window could be opened (try --headless, or SDL_VIDEODRIVER=offscreen)");
    return 2;
  }
  // SDL falls back to drawing off screen by itself when no display answers: a player would see
  // nothing while the game runs on.
  const std::string driver = sdl().SDL_GetCurrentVideoDriver() ? sdl().SDL_GetCurrentVideoDriver() : "";
  if (invisibleDriver(driver) && !screenshot && !set("SDL_VIDEODRIVER")) {
    log.error("window: no display answered (SDL chose the " + driver +
              " driver); play with --headless, or set SDL_VIDEODRIVER=" + driver + " to draw off screen");
    ctx.close();
    return 2;
  }
  sdl().SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  openInputDevices();
  gfx::Renderer renderer;
  if (!renderer.init(&log, gfx::programCacheIn(world.options().cacheDir))) return 2;
  if (o.overdraw && !renderer.setOverdraw(true)) log.warn("window: the overdraw view's shaders failed; drawing as usual");

  SDL_DisplayMode mode{};
  const int display = sdl().SDL_GetWindowDisplayIndex(ctx.window());
  const double refresh = display >= 0 && sdl().SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
  // Real-time play keeps to the display; fixed frames either run as fast as they can be drawn
  // (screenshots, windowed scenarios) or wait for real time (paced: recordings).
  const bool realTime = o.fixedFrameTime <= 0;
  FramePacer pacer(refresh, ctx.vsync());
  FramePacer idle(refresh, false);  // frames that draw nothing have no swap to wait on
  if (!ctx.vsync() && realTime)
    log.info("window: no vsync; frames are held to " + std::to_string(static_cast<int>(1 / pacer.period() + 0.5)) +
             " a second");

  int code = 0;
  {
    SceneRenderer scene(renderer, world);
    UiSystem* ui = world.system<UiSystem>();
    using Clock = std::chrono::steady_clock;
    const auto origin = Clock::now();
    auto secondsNow = [&] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    auto last = Clock::now(), start = last;
    long long frames = 0;
    std::string overlay;
    double fpsAverage = 60, cpuAverage = 0;
    bool running = true;
    bool wasLimiting = pacer.limiting();
    bool wantFullscreen = go.fullscreen, savedFullscreen = world.device().fullscreen();
    bool pauseKeyHeld = false;   // focus went away: the pause key is down for one frame
    bool mutedForFocus = false, wasPausedBeforeFocus = false;
    bool shown = false;      // a picture is on screen, made of...
    uint64_t shownSignature = 0;
    double shownAt = 0;
    while (running && !world.quitRequested()) {
      // Minimised or hidden: nothing to draw, and the game waits as a phone app in the background
      // does, without spending a core. Sounds hold still meanwhile.
      if (o.paced && !realTime)
        std::this_thread::sleep_until(start + std::chrono::duration<double>(frames * o.fixedFrameTime));
      if (realTime && !screenshot && hidden(ctx.window())) {
        AudioListener& listener = world.audioListener();
        const bool wasPaused = listener.paused();
        listener.setPaused(true);
        world.step(0);  // the mixer takes the pause
        while (running && hidden(ctx.window())) {
          SDL_Event e;
          if (sdl().SDL_WaitEventTimeout(&e, 250) && !feedEvent(e, world.input(), ctx.drawableWidth(), ctx.drawableHeight()))
            running = false;
        }
        listener.setPaused(wasPaused);
        last = Clock::now();  // the time away is no frame
        continue;
      }
      int w = ctx.drawableWidth(), h = ctx.drawableHeight();
      SDL_Event e;
      if (pauseKeyHeld) world.input().setKey(Key::P, false);  // the press of the last frame ends
      pauseKeyHeld = false;
      while (sdl().SDL_PollEvent(&e)) {
        // The window system lost what was on screen: draw it again even if nothing changed.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_EXPOSED) shown = false;
        // F11 and Alt+Enter switch full screen; neither reaches the game (Enter would press OK).
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
             ((e.key.keysym.scancode == SDL_SCANCODE_RETURN || e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
              (e.key.keysym.mod & KMOD_ALT)))) {
          wantFullscreen = !wantFullscreen;
          world.device().setFullscreen(wantFullscreen);
          savedFullscreen = wantFullscreen;
          continue;
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !screenshot) {
          // Away from the window the level stands still, as if the player had pressed pause, and
          // nothing plays until the player is back.
          world.device().setFocused(false);
          if (world.time().timeScale() > 0) {
            world.input().setKey(Key::P, true);
            pauseKeyHeld = true;
          }
          if (!mutedForFocus) {
            mutedForFocus = true;
            wasPausedBeforeFocus = world.audioListener().paused();
            world.audioListener().setPaused(true);
          }
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          world.device().setFocused(true);
          if (mutedForFocus) world.audioListener().setPaused(wasPausedBeforeFocus);
          mutedForFocus = false;
        }
        if (!feedEvent(e, world.input(), w, h)) running = false;
      }
      if (world.device().fullscreen() != savedFullscreen) {  // chosen in the settings
        savedFullscreen = world.device().fullscreen();
        wantFullscreen = savedFullscreen;
      }
      if (!screenshot && wantFullscreen != ctx.fullscreen()) {
        ctx.setFullscreen(wantFullscreen);
        shown = false;
      }
      if (ui) ui->setScreenSize(w, h);
      // Keep the screen awake while the game asks for it.
      if (world.device().screenNeverSleeps()) sdl().SDL_DisableScreenSaver();
      else sdl().SDL_EnableScreenSaver();
      auto now = Clock::now();
      double dt = o.fixedFrameTime > 0 ? o.fixedFrameTime : std::chrono::duration<double>(now - last).count();
      last = now;
      if (beforeFrame) beforeFrame();
      ++frames;
      const double cpu0 = threadCpuSeconds();
      world.step(static_cast<float>(dt));
      if (eachFrame) eachFrame();
      double t = world.time().realTime();  // equal to game time at time scale 1; never stands still
      // A menu at rest draws the same picture every frame: it is drawn once and left on screen
      // (redrawn now and then all the same, in case the window system lost it).
      std::optional<uint64_t> signature =
          screenshot || !realTime || o.fps ? std::nullopt : pictureSignature(world, w, h);
      if (signature && shown && *signature == shownSignature && t - shownAt < 1.0) {
        if (o.seconds > 0 && t >= o.seconds) break;
        double sleep = idle.afterFrame(secondsNow());
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        continue;
      }
      shown = signature.has_value();
      shownSignature = signature.value_or(0);
      shownAt = t;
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
      if (screenshot && t >= o.after) {
        bool ok = ctx.savePng(o.screenshot, &log);
        if (ok) log.info("window: screenshot written to " + o.screenshot);
        else log.error("window: cannot write the screenshot " + o.screenshot);
        code = ok ? 0 : 1;
        break;
      }
      ctx.swap();
      if (frames == 1) {
        // Start-up cost as the player feels it, for the start benchmark (which reads the clock).
        timespec cpu{}, mono{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
        clock_gettime(CLOCK_MONOTONIC, &mono);
        char line[160];
        std::snprintf(line, sizeof line, "window: first frame shown, %.1f ms of processor time (monotonic clock %.6f s)",
                      cpu.tv_sec * 1e3 + cpu.tv_nsec * 1e-6, mono.tv_sec + mono.tv_nsec * 1e-9);
        log.info(line);
      }
      if (o.seconds > 0 && t >= o.seconds) break;
      if (realTime && !screenshot) {
        double sleep = pacer.afterFrame(secondsNow());
        if (pacer.limiting() && !wasLimiting) {
          wasLimiting = true;
          log.info("window: the swap does not wait for the display; frames are held to its rate");
        }
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
      }
    }
  }
  // Where the window was left, for the next start (not a full-screen one, nor a screenshot's).
  if (!screenshot && !ctx.fullscreen()) {
    const gfx::GlContext::Placement p = ctx.placement();
    if (p.width >= kMinWindowWidth && p.height >= kMinWindowHeight) {
      prefs.setInt(kWindowWidth, p.width);
      prefs.setInt(kWindowHeight, p.height);
      prefs.setInt(kWindowX, p.x);
      prefs.setInt(kWindowY, p.y);
    }
  }
  renderer.shutdown();
  ctx.close();
  return code ? code : world.exitCode();
}

}  // namespace rh
