// SPDX-License-Identifier: MIT
// A shared offscreen GL context and renderer for the render tests (opened once per test binary, since a
// context and its shaders take a while on the software rasteriser), plus picture helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "platform/log.h"

namespace rh::gfx::test {

constexpr const char* kSansPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Rgb {
  int r, g, b;
};

inline Rgb pixel(const Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2]};
}

inline int colourDistance(Rgb a, Rgb b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline bool isRed(Rgb p) { return p.r > 110 && p.r > p.g * 2 && p.r > p.b * 2; }

// One window and renderer for the whole test binary. Tests that need GL call RenderGl::get() and skip
// when it returns nullptr (no GL at all on this machine).
class RenderGl {
 public:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 240;

  static RenderGl* get() {
    // Kept open until the process ends: closing unloads the GL driver, whose own allocations would then
    // read as leaks to the address sanitizer.
    static RenderGl* instance = open().release();
    return instance;
  }

  GlContext gl;
  Renderer renderer;
  Log log;

 private:
  static std::unique_ptr<RenderGl> open() {
    // No display: the offscreen driver renders through EGL on the software rasteriser.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    auto r = std::make_unique<RenderGl>();
    r->log.setQuiet(true);
    GlContextOptions o;
    o.title = "roadhaul render tests";
    o.width = kWidth;
    o.height = kHeight;
    o.vsync = false;
    o.hidden = true;
    o.msaaSamples = 0;  // exact pixel colours for the checks
    if (!r->gl.open(o, &r->log) || !r->renderer.init(&r->log)) return nullptr;
    return r;
  }
};

#define RH_REQUIRE_GL(var)                                                                      \
  RenderGl* var = RenderGl::get();                                                              \
  if (!var)                                                                                     \
  GTEST_SKIP() << "no OpenGL ES 3.0 context could be created (tried SDL_VIDEODRIVER="           \
               << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default") \
               << "); the renderer cannot be tested here"

}  // namespace rh::gfx::test
