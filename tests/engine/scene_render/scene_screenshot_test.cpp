// SPDX-License-Identifier: MIT
// The scene drawn through the offscreen GL driver: the picture must show what the scene holds where
// the cameras and the interface layout put it (no golden images: they break on small changes).
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "engine/render/gl_context.h"
#include "engine/render/renderer.h"
#include "engine/scene_render/scene_renderer.h"
#include "engine/ui/ui_system.h"
#include "platform/world.h"

namespace rh {
namespace {

struct Rgb {
  int r, g, b;
};
Rgb at(const gfx::Image& img, int x, int y) {
  const uint8_t* p = img.at(x, y);
  return {p[0], p[1], p[2]};
}

TEST(SceneScreenshot, SkyCarAndLabelAppearWhereTheSceneSaysSo) {
  if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // One context for the process, never closed: closing it unloads the GL driver, which the leak
  // checker then blames for the driver's own allocations.
  static gfx::GlContext* context = [] {
    auto* c = new gfx::GlContext;
    gfx::GlContextOptions go;
    go.hidden = true;
    go.vsync = false;
    return c->open(go) ? c : nullptr;
  }();
  if (!context) GTEST_SKIP() << "no GL ES context can be created on this machine";
  gfx::GlContext& gl = *context;
  gl.makeCurrent();
  gfx::Renderer renderer;
  ASSERT_TRUE(renderer.init());

  WorldOptions o;
  o.contentDir = std::string(RH_TEST_DIR) + "/fixtures/content";
  o.quietLog = true;
  World w(o);
  w.scenes().loadFile(w.contentDir() + "/scenes/render_fixture.json", "fixture");
  w.step(1 / 60.0f);
  w.step(1 / 60.0f);
  ASSERT_EQ(w.scenes().activeName(), "fixture");
  const int W = gl.drawableWidth(), H = gl.drawableHeight();
  w.system<UiSystem>()->setScreenSize(W, H);
  gfx::FrameStats stats;
  {
    SceneRenderer scene(renderer, w);
    stats = scene.draw(W, H);
    gfx::Image img = gl.readPixels();
    ASSERT_EQ(img.width, W);

    // The sky at the top is the scene's blue.
    Rgb sky = at(img, W / 2, 2);
    EXPECT_LT(sky.r, 110);
    EXPECT_GT(sky.b, 170);

    // The car's red where its centre projects.
    gfx::Camera cam;
    GameObject* camObj = w.find("Camera");
    cam.position = camObj->transform().position();
    cam.rotation = camObj->transform().rotation();
    cam.fovDeg = 55;
    auto p = gfx::worldToScreen(cam, {static_cast<float>(W), static_cast<float>(H)}, {0, 0.8f, 0});
    ASSERT_TRUE(p);
    int red = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -20; dx <= 20; ++dx) {
        Rgb c = at(img, static_cast<int>(p->x) + dx, static_cast<int>(p->y) + dy);
        if (c.r > 140 && c.g < 90 && c.b < 90) ++red;
      }
    EXPECT_GT(red, 40) << "red car pixels around (" << p->x << ", " << p->y << ")";

    // The label's white text pixels inside its laid-out rectangle, none far to its right.
    auto rect = w.system<UiSystem>()->screenRectOf(*w.find("Canvas/Label"));
    ASSERT_TRUE(rect);
    auto whiteIn = [&](float x0, float y0, float x1, float y1) {
      int n = 0;
      for (int y = static_cast<int>(y0); y < static_cast<int>(y1); ++y)
        for (int x = static_cast<int>(x0); x < static_cast<int>(x1); ++x) {
          Rgb c = at(img, x, y);
          if (c.r > 235 && c.g > 235 && c.b > 235) ++n;
        }
      return n;
    };
    EXPECT_GT(whiteIn(rect->x, rect->y, rect->x + rect->width, rect->y + rect->height), 200);
    EXPECT_EQ(whiteIn(rect->x + rect->width + 40, rect->y, rect->x + rect->width + 300, rect->y + rect->height), 0);
  }
  EXPECT_GE(stats.drawCalls, 3);
  renderer.shutdown();
}

}  // namespace
}  // namespace rh
