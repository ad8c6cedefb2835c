// SPDX-License-Identifier: MIT
// The game's window and its OpenGL ES 3.0 context (SDL2 + libepoxy). Works with a real display, under
// Xvfb, and with SDL_VIDEODRIVER=offscreen and no display at all (EGL on Mesa's software rasteriser),
// which is how tests and benchmarks render. Also reads the back buffer back for screenshots.
//
// Input events are not handled here; whoever polls SDL events owns them. The drawable size is asked of
// SDL each time, so a resized window reads right on the next frame.
#pragma once

#include "platform/log.h"
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/image.h"

struct SDL_Window;

namespace rh::gfx {

using ::rh::Log;

struct GlContextOptions {
  std::string title = "roadhaul";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  int minWidth = 0, minHeight = 0;  // the smallest size the window may be made (0: any)
  bool fullscreen = false;  // borderless fullscreen at the desktop's own size
  bool vsync = true;
  bool hidden = false;  // no window on screen (the offscreen driver never shows one anyway)
  // Samples per pixel; 0 for none; falls back to none when the display cannot give it. kAuto: 4 on a
  // graphics card, none on a software rasteriser, where multisampling costs almost half a frame.
  static constexpr int kAuto = -1;
  int msaaSamples = kAuto;
  int x = -1, y = -1;  // where the window goes on the desktop; -1: centred
  Image icon;          // the window's icon (RGBA); empty: the system's default
};

class GlContext {
 public:
  GlContext() = default;
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  // Opens the window and an ES 3.0 context and makes it current. False (with "GL: ..." lines in the log)
  // when the video driver, the window or the context fails; the object is then closed.
  bool open(const GlContextOptions& options, Log* log = nullptr);
  void close();
  bool isOpen() const { return context_ != nullptr; }

  void makeCurrent();
  // Shows the frame drawn so far (read pixels before this: the back buffer is undefined after it).
  void swap();

  int drawableWidth() const;
  int drawableHeight() const;
  // "OpenGL ES 3.2 Mesa ..." and the like, for logs.
  const std::string& versionString() const { return version_; }
  int msaaSamples() const { return samples_; }
  // Whether the swap was set to wait for the display.
  bool vsync() const { return vsync_; }
  // Whether the driver draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
  bool softwareRenderer() const { return software_; }

  // The back buffer as RGBA8, top row first.
  Image readPixels() const;
  // readPixels() written to a PNG file.
  bool savePng(const std::string& path, Log* log = nullptr) const;

  // Borderless full screen at the desktop's size, or back to the window it was.
  void setFullscreen(bool on);
  bool fullscreen() const;
  // The window's place and size on the desktop while it is not full screen (for the next start).
  struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Placement placement() const;

  // The SDL window, for the input and platform code that needs it (null when closed).
  SDL_Window* window() const { return window_; }

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoInited_ = false;
  std::string version_;
  int samples_ = 0;
  bool vsync_ = false;
  bool software_ = false;
  bool offscreen_ = false;  // the offscreen video driver: a swap that presents nothing
};

}  // namespace rh::gfx
