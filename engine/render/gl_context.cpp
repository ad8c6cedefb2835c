// SPDX-License-Identifier: MIT
// The game's window and its OpenGL ES 3.0 context through SDL2; GL calls go through libepoxy,
// opened with the first context (gl_library.h).
#include "engine/render/gl_context.h"
#include "engine/render/gl_shared.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <string_view>
#include "engine/render/gl_library.h"

#include "engine/window/sdl_library.h"
#include "platform/log.h"

namespace rh::gfx {

GlContext::~GlContext() { close(); }

bool GlContext::open(const GlContextOptions& options, Log* log) {
  close();
  std::string missing;
  const SdlLibrary* library = openSdl(&missing);
  if (!library) {
    if (log) log->error("GL: cannot open a window: " + missing);
    return false;
  }
  const SdlLibrary& s = *library;
  GlContextOptions o = options;
  // Left to us, the first window has no multisampling: most machines this opens on without a
  // graphics card draw on the CPU, where it would cost half of every frame and a second start.
  const bool autoSamples = o.msaaSamples == GlContextOptions::kAuto;
  if (autoSamples) o.msaaSamples = 0;
  auto fail = [&](const std::string& what) {
    if (log) log->error("GL: " + what + ", on " + o.title + " (" + s.SDL_GetError() + ")");
    close();
    return false;
  };
  if (s.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("could not start the video driver");
  videoInited_ = true;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  int width = std::max({o.width, o.minWidth, 1}), height = std::max({o.height, o.minHeight, 1});
  int x = o.x >= 0 ? o.x : SDL_WINDOWPOS_CENTERED, y = o.y >= 0 ? o.y : SDL_WINDOWPOS_CENTERED;
  // Full screen starts at the desktop's own size: without a window manager to resize it, a window
  // made at the requested size would show only part of the screen.
  SDL_DisplayMode desktop{};
  if (o.fullscreen && s.SDL_GetDesktopDisplayMode(0, &desktop) == 0 && desktop.w > 0 && desktop.h > 0) {
    width = desktop.w;
    height = desktop.h;
    x = y = 0;
  }

  // Try with multisampling first; some displays offer no such config, so retry without.
  for (int attempt = 0; attempt < 2 && !window_; ++attempt) {
    int samples = attempt == 0 ? o.msaaSamples : 0;
    if (attempt == 1 && o.msaaSamples <= 0) break;
    s.SDL_GL_ResetAttributes();
    s.SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    s.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    s.SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    s.SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    s.SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    s.SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    s.SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    s.SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    s.SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    s.SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    s.SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
    window_ = s.SDL_CreateWindow(o.title.c_str(), x, y, width, height, flags);
    if (!window_) continue;
    context_ = s.SDL_GL_CreateContext(window_);
    if (!context_) {
      s.SDL_DestroyWindow(window_);
      window_ = nullptr;
    }
  }
  if (!window_) return fail("could not open an OpenGL ES 3.0 window");
  if (o.minWidth > 0 || o.minHeight > 0) s.SDL_SetWindowMinimumSize(window_, std::max(o.minWidth, 1), std::max(o.minHeight, 1));
  if (!o.icon.empty()) {
    SDL_Surface* icon = s.SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(o.icon.rgba.data()), o.icon.width, o.icon.height,
                                                            32, o.icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
      s.SDL_SetWindowIcon(window_, icon);  // SDL keeps its own copy
      s.SDL_FreeSurface(icon);
    }
  }
  if (s.SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)) != 0)
    return fail("could not make the context current");

  std::string why;
  const GlLibrary* g = openGl(&why);
  if (!g) return fail(why);
  const char* ver = reinterpret_cast<const char*>(g->glGetString(GL_VERSION));
  version_ = ver ? ver : "";
  if (g->epoxy_gl_version() < 30) return fail("context is not OpenGL ES 3.0 or later (" + version_ + ")");
  software_ = detail::softwareRasteriser();
  GLint samples = 0;
  g->glGetIntegerv(GL_SAMPLES, &samples);
  if (autoSamples && !software_) {
    // A graphics card multisamples for next to nothing: open again with it.
    GlContextOptions smooth = options;
    smooth.msaaSamples = 4;
    return open(smooth, log);
  }
  samples_ = samples;
  offscreen_ = std::string_view(s.SDL_GetCurrentVideoDriver() ? s.SDL_GetCurrentVideoDriver() : "") == "offscreen";
  vsync_ = s.SDL_GL_SetSwapInterval(o.vsync ? 1 : 0) == 0 && o.vsync && s.SDL_GL_GetSwapInterval() != 0;
  if (o.vsync && !vsync_ && log) log->info("GL: vsync not available, on " + std::string(s.SDL_GetCurrentVideoDriver()));
  if (log)
    log->info("GL: opened " + version_ + " through " + s.SDL_GetCurrentVideoDriver() + ", " +
              std::to_string(drawableWidth()) + "x" + std::to_string(drawableHeight()) + ", " +
              std::to_string(samples_) + " samples");
  return true;
}

void GlContext::close() {
  if (context_) sdl().SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) sdl().SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoInited_) sdl().SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoInited_ = false;
  version_.clear();
  samples_ = 0;
  vsync_ = false;
  offscreen_ = false;
}

void GlContext::makeCurrent() {
  if (window_ && context_) sdl().SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void GlContext::swap() {
  if (!window_) return;
  sdl().SDL_GL_SwapWindow(window_);
  // A display's swap waits for the picture; the offscreen driver's does nothing, and the software
  // rasteriser then keeps binning frame after frame into memory (a gigabyte in a few seconds of
  // play) while the frame rate reads as if nothing were drawn. Wait as a display would.
  if (offscreen_) gl().glFinish();
}

int GlContext::drawableWidth() const {
  int w = 0, h = 0;
  if (window_) sdl().SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int GlContext::drawableHeight() const {
  int w = 0, h = 0;
  if (window_) sdl().SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

Image GlContext::readPixels() const {
  Image img;
  if (!isOpen()) return img;
  int w = drawableWidth(), h = drawableHeight();
  if (w <= 0 || h <= 0) return img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  gl().glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl().glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl().glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // GL's rows run bottom to top; pictures run top to bottom.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = &img.rgba[y * row];
    uint8_t* b = &img.rgba[(h - 1 - y) * row];
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  return img;
}

bool GlContext::savePng(const std::string& path, Log* log) const {
  Image img = readPixels();
  if (img.empty()) {
    if (log) log->error("GL: no frame to save, on " + path);
    return false;
  }
  // A screenshot is opaque whatever the blending left in the alpha channel.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return rh::gfx::savePng(path, img, log);
}

void GlContext::setFullscreen(bool on) {
  if (window_) sdl().SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool GlContext::fullscreen() const {
  return window_ && (sdl().SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

GlContext::Placement GlContext::placement() const {
  Placement p;
  if (!window_) return p;
  sdl().SDL_GetWindowPosition(window_, &p.x, &p.y);
  sdl().SDL_GetWindowSize(window_, &p.width, &p.height);
  return p;
}

}  // namespace rh::gfx
