// SPDX-License-Identifier: MIT
// The game's window in the browser (window_app.h): SDL's Emscripten backend puts the WebGL 2
// context on the page's canvas, and the browser drives the frames (requestAnimationFrame through
// emscripten_set_main_loop) instead of a loop of our own, which the page could never show. The
// canvas follows the page's size at the screen's pixel density; touches, mouse and keys arrive as
// SDL events, the tilt from the device's orientation (browser_page.cpp).
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/web/browser_page.h"
#include "engine/window/sdl_input.h"
#include "engine/window/sdl_library.h"
#include "engine/window/window_app.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/world.h"

namespace rh {

namespace {

// How many canvas pixels to draw per pixel of the page: the screen's own density while frames
// keep up, fewer while they do not (a phone's full density costs a software renderer, or a weak
// graphics chip, most of each frame). The interface is laid out on the canvas's pixels, so it
// keeps its size on screen at any scale. Decided over about a second of frames at a time.
class RenderScale {
 public:
  double value(double deviceRatio) {
    if (scale_ <= 0) scale_ = deviceRatio;
    return scale_ = std::clamp(scale_, std::min(1.0, deviceRatio), deviceRatio);
  }
  void frameTook(double seconds, double deviceRatio) {
    time_ += seconds;
    if (++frames_ < 45) return;
    const double average = time_ / frames_;
    frames_ = 0;
    time_ = 0;
    if (average > 1.0 / 40) scale_ = std::max(std::min(1.0, deviceRatio), scale_ * 0.8);
    else if (average < 1.0 / 55 && scale_ < deviceRatio) scale_ = std::min(deviceRatio, scale_ * 1.1);
  }

 private:
  double scale_ = 0;
  double time_ = 0;
  int frames_ = 0;
};

// Everything the frames need lives here, on the heap: the browser calls each frame after the call
// that started them has returned.
struct BrowserLoop {
  World& world;
  WindowOptions options;
  std::function<void()> eachFrame, beforeFrame;
  gfx::GlContext ctx;
  gfx::Renderer renderer;
  std::optional<SceneRenderer> scene;
  double last = 0;  // milliseconds, the page's clock
  long long frames = 0;
  double fpsAverage = 60;
  std::string overlay;
  RenderScale scale;
};

// Mouse positions come in the page's units; the interface is laid out in the canvas's pixels.
void toDrawable(SDL_Event& e, double scale) {
  if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
    e.button.x = static_cast<int>(e.button.x * scale);
    e.button.y = static_cast<int>(e.button.y * scale);
  } else if (e.type == SDL_MOUSEMOTION) {
    e.motion.x = static_cast<int>(e.motion.x * scale);
    e.motion.y = static_cast<int>(e.motion.y * scale);
  }
}

void frame(void* arg) {
  BrowserLoop& loop = *static_cast<BrowserLoop*>(arg);
  World& world = loop.world;
  // The canvas's size in pixels follows the page's size at the scale drawn at (SDL sets it at the
  // full density on a resize; it is set here again each frame it differs).
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  const double ratio = emscripten_get_device_pixel_ratio();
  const double scale = loop.scale.value(ratio);
  const int w = std::max(1, static_cast<int>(cssW * scale)), h = std::max(1, static_cast<int>(cssH * scale));
  int canvasW = 0, canvasH = 0;
  emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
  if (canvasW != w || canvasH != h) emscripten_set_canvas_element_size("#canvas", w, h);
  SDL_Event e;
  while (sdl().SDL_PollEvent(&e)) {
    toDrawable(e, cssW > 0 ? w / cssW : 1);
    feedEvent(e, world.input(), w, h);
  }
  if (UiSystem* ui = world.system<UiSystem>()) ui->setScreenSize(w, h);
  const double now = emscripten_get_now();
  // A frame after the page was hidden for a while is one frame, not the time away.
  double dt = loop.options.fixedFrameTime > 0 ? loop.options.fixedFrameTime
                                               : std::clamp((now - loop.last) / 1000.0, 0.0, 0.1);
  loop.last = now;
  if (loop.frames > 0) loop.scale.frameTook(dt, ratio);
  if (loop.beforeFrame) loop.beforeFrame();
  ++loop.frames;
  world.step(static_cast<float>(dt));
  if (loop.eachFrame) loop.eachFrame();
  world.device().collectLinkOpeners();
  if (loop.options.fps) {
    loop.fpsAverage += (1.0 / std::max(dt, 1e-6) - loop.fpsAverage) * 0.05;
    char line[64];
    std::snprintf(line, sizeof line, "%.0f fps", loop.fpsAverage);
    loop.overlay = line;
  }
  loop.scene->draw(w, h, loop.overlay);
  if (loop.frames == 1) {
    char line[96];
    std::snprintf(line, sizeof line, "window: first frame shown, %.0f ms after the page began", now);
    world.log().info(line);
    browserFirstFrame();
  }
  if (world.quitRequested()) {
    emscripten_cancel_main_loop();
    browserQuit();
  }
}

}  // namespace

std::string windowProblem(bool) { return {}; }

int runWindow(World& world, const WindowOptions& o, const std::function<void()>& eachFrame,
              const std::function<void()>& beforeFrame) {
  Log& log = world.log();
  auto* loop = new BrowserLoop{world, o, eachFrame, beforeFrame, {}, {}, {}, 0, 0, 60, {}, {}};
  gfx::GlContextOptions go;
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#canvas", &cssW, &cssH);
  go.width = cssW > 0 ? static_cast<int>(cssW) : o.width;
  go.height = cssH > 0 ? static_cast<int>(cssH) : o.height;
  go.vsync = true;
  go.msaaSamples = 0;  // the page's own antialiasing setting decides
  if (!loop->ctx.open(go, &log)) {
    log.error("window: no WebGL 2 context could be made on the page");
    delete loop;
    return 2;
  }
  if (!loop->renderer.init(&log)) {
    delete loop;
    return 2;
  }
  loop->scene.emplace(loop->renderer, world);
  watchSensors(world.input());
  loop->last = emscripten_get_now();
  // Never returns: the browser calls frame() before each repaint from now on.
  emscripten_set_main_loop_arg(frame, loop, 0, true);
  return 0;
}

}  // namespace rh
