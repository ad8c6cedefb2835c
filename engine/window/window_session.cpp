// SPDX-License-Identifier: MIT
#include "engine/window/window_session.h"

#include <SDL.h>

#include <optional>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "engine/window/sdl_input.h"
#include "engine/window/sdl_library.h"
#include "platform/device.h"
#include "platform/input.h"
#include "platform/world.h"

namespace rh {

// Drives one window for a world: open brings up the GL context, the renderer and the scene drawer
// in that order, and the owner then alternates pollEvents and frame, taking screenshots in
// between. Drawing needs an open that returned true, since the scene exists only from then on. The
// world is held by reference and must outlive the session.
struct WindowSession::Impl {
  World& world;
  WindowOptions options;
  gfx::GlContext ctx;
  gfx::Renderer renderer;
  bool rendererUp = false;
  std::optional<SceneRenderer> scene;
};

WindowSession::WindowSession(World& world, const WindowOptions& options)
    : impl_(new Impl{world, options, {}, {}, false, {}}) {}

// Takes things down in the reverse order of open: the scene uses the renderer, and the renderer
// needs its GL context still there. After a failed open, rendererUp keeps shutdown from running on
// a renderer that never came up.
WindowSession::~WindowSession() {
  impl_->scene.reset();
  if (impl_->rendererUp) impl_->renderer.shutdown();
  impl_->ctx.close();
}

bool WindowSession::open() {
  Log& log = impl_->world.log();
  gfx::GlContextOptions go;
  go.width = impl_->options.width;
  go.height = impl_->options.height;
  go.fullscreen = impl_->options.fullscreen;
  // Off only for unpaced fixed frames: a fixedFrameTime of 1/60 with paced false does not wait for
  // the display.
  go.vsync = impl_->options.fixedFrameTime <= 0 || impl_->options.paced;
  if (!impl_->ctx.open(go, &log)) {
    log.error("window: no window could be opened (try --headless, or SDL_VIDEODRIVER=offscreen)");
    return false;
  }
  sdl().SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
  openInputDevices();
  if (!impl_->renderer.init(&log, gfx::programCacheIn(impl_->world.options().cacheDir))) return false;
  impl_->rendererUp = true;
  impl_->scene.emplace(impl_->renderer, impl_->world);
  if (UiSystem* ui = impl_->world.system<UiSystem>())
    ui->setScreenSize(impl_->ctx.drawableWidth(), impl_->ctx.drawableHeight());
  return true;
}

bool WindowSession::pollEvents() {
  World& world = impl_->world;
  int w = impl_->ctx.drawableWidth(), h = impl_->ctx.drawableHeight();
  bool running = true;
  SDL_Event e;
  // A close event does not end the loop; the rest of the queue is still fed to the input.
  while (sdl().SDL_PollEvent(&e))
    if (!feedEvent(e, world.input(), w, h)) running = false;
  if (UiSystem* ui = world.system<UiSystem>()) ui->setScreenSize(w, h);
  // Keep the screen awake while the game asks for it.
  if (world.device().screenNeverSleeps()) sdl().SDL_DisableScreenSaver();
  else sdl().SDL_EnableScreenSaver();
  return running;
}

void WindowSession::frame(double dt, const std::function<void()>& afterStep, bool draw) {
  impl_->world.step(static_cast<float>(dt));
  if (afterStep) afterStep();
  if (!draw) return;
  impl_->scene->draw(impl_->ctx.drawableWidth(), impl_->ctx.drawableHeight());
  impl_->ctx.swap();
}

bool WindowSession::screenshot(const std::string& file) {
  Log& log = impl_->world.log();
  impl_->scene->draw(impl_->ctx.drawableWidth(), impl_->ctx.drawableHeight());
  // Saved before any swap, since the buffer just drawn need not keep its contents after one.
  bool ok = impl_->ctx.savePng(file, &log);
  if (ok) log.info("window: screenshot written to " + file);
  else log.error("window: cannot write the screenshot " + file);
  return ok;
}

}  // namespace rh
