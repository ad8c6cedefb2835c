// SPDX-License-Identifier: MIT
// The renderer on a real (offscreen) GL ES context: each test draws a small frame and checks the picture
// for what must be there — sky, the car where it projects, text inside its label — rather than comparing
// against stored pictures.
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/render/models.h"
#include "tests/engine/render/render_fixture.h"

namespace rh::gfx {
namespace {

using test::colourDistance;
using test::pixel;
using test::RenderGl;
using test::Rgb;

// Both match the size the shared window is opened at, so the frames drawn, the pixels read back
// and the worldToScreen results share one range: x from 0 to 319 and y from 0 to 239, with row 0
// at the top.
constexpr int W = RenderGl::kWidth;
constexpr int H = RenderGl::kHeight;

struct Meshes {
  MeshHandle box, quad, ground, car, wheel;
};

// Uploads on the first call, from whichever test gets there first, and returns the same handles
// afterwards; later calls ignore the argument. That works because the whole binary shares one
// renderer. A test must not release these handles, as the tests after it draw with them.
Meshes& meshes(Renderer& r) {
  static Meshes m = [&] {
    Meshes x;
    x.box = r.uploadMesh(*models::build("box"));
    x.quad = r.uploadMesh(*models::build("quad"));
    x.ground = r.uploadMesh(*models::build("ground"));
    x.car = r.uploadMesh(*models::build("car"));
    x.wheel = r.uploadMesh(*models::build("wheel"));
    return x;
  }();
  return m;
}

// Draws one frame (default environment unless the callback sets one) and reads it back.
Image frame(RenderGl* g, const std::function<void(Renderer&)>& draw) {
  // The order matters: the default environment goes in before the callback runs, so a callback can
  // replace it with its own and a test does not depend on what an earlier one set. The pixels are
  // read after endFrame, when the whole frame has been submitted.
  g->renderer.beginFrame(W, H);
  g->renderer.setEnvironment(Environment{});
  draw(g->renderer);
  g->renderer.endFrame();
  return g->gl.readPixels();
}

// Yaw is in degrees about the Y axis. The overload further down that takes an Image reads a pixel
// instead.
Mat4 at(Vec3 p, Vec3 scale = Vec3::one(), float yawDeg = 0) {
  return Mat4::trs(p, Quat::euler(0, yawDeg, 0), scale);
}

// Leaves lighting out, so a pixel can be compared with the exact colour given. Fog still reaches
// an unlit material, as the fog test shows with a distant white box, so most exact comparisons
// also use noFog().
Material unlit(Color c) {
  Material m;
  m.color = c;
  m.unlit = true;
  return m;
}

Environment noFog() {
  Environment e;
  e.fog = false;
  return e;
}

// With no rotation it looks along +Z from a height of 1.6, so anything placed at {0, 1.6, z} with
// z above 0 lands in the middle of the picture. Many tests pick their positions by this.
Camera levelCamera() {
  Camera c;
  c.position = {0, 1.6f, 0};
  c.fovDeg = 60;
  return c;
}

// A black background in place of the sky makes untouched pixels exactly 0,0,0, which lets tests
// work out blend results by hand and detect that something was not drawn.
Camera blackCamera() {
  Camera c = levelCamera();
  c.clear = CameraClear::SolidColor;
  c.background = Color::black();
  return c;
}

// Truncates to the pixel that holds the point, so 160.7 reads column 160. Callers pass points that
// project inside the picture.
Rgb at(const Image& img, Vec2 p) { return pixel(img, static_cast<int>(p.x), static_cast<int>(p.y)); }

// The fixture: sky, grass, a red car ahead and a white "GO" label.
struct Fixture {
  Camera camera;
  Vec3 carPos{0, 0, 8};
  Rect label{20, 170, 90, 50};
  Color red{0.9f, 0.08f, 0.08f};
};

// A null font leaves out the label and nothing else, so two frames drawn with and without it
// differ just where the text is.
void drawFixture(Renderer& r, const Fixture& f, const Font* font) {
  r.setCamera(f.camera);
  Meshes& m = meshes(r);
  r.drawMesh(m.ground, Mat4::identity(), Material{});
  Material paint;
  paint.color = f.red;
  Mat4 body = at(f.carPos);
  r.drawMesh(m.car, body, paint);
  // Wheel positions are given in the car's own space; multiplying by the body's matrix places them
  // in the world, so they follow the car if it is moved.
  for (Vec3 w : models::info("car")->wheels) r.drawMesh(m.wheel, body * at(w), Material{});
  r.drawShadow(f.carPos, {1.8f, 4.2f}, 0);
  if (font) r.drawText(*font, 36, "GO", f.label, TextAlign::MiddleCenter, Color::white());
}

TEST(RenderScene, FixtureShowsSkyTheCarAndTheLabel) {
  RH_REQUIRE_GL(g);
  Font bold;
  ASSERT_TRUE(bold.loadFile(test::kBoldPath));
  Fixture f;
  f.camera = levelCamera();
  f.camera.rotation = Quat::euler(8, 0, 0);  // a little down
  Image with = frame(g, [&](Renderer& r) { drawFixture(r, f, &bold); });
  Image without = frame(g, [&](Renderer& r) { drawFixture(r, f, nullptr); });

  // Sky: the top rows lie between the horizon and zenith colours, and read blue.
  Environment env;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < W; x += 7) {
      Rgb p = pixel(with, x, y);
      // A channel may be larger at the zenith or at the horizon, hence min and max, with 12 levels
      // of slack on both sides. For 0.5 and 0.7 the accepted values run from 127 - 12 = 115 to 178
      // + 12 = 190.
      auto inRange = [](int v, float a, float b) {
        int lo = static_cast<int>(std::min(a, b) * 255) - 12,
            hi = static_cast<int>(std::max(a, b) * 255) + 12;
        return v >= lo && v <= hi;
      };
      ASSERT_TRUE(inRange(p.r, env.skyTop.r, env.skyHorizon.r) &&
                  inRange(p.g, env.skyTop.g, env.skyHorizon.g) &&
                  inRange(p.b, env.skyTop.b, env.skyHorizon.b))
          << "sky at " << x << "," << y << " is " << p.r << " " << p.g << " " << p.b;
      ASSERT_GT(p.b, p.r);
    }

  // The car: red around where its body projects.
  std::optional<Vec2> c = worldToScreen(f.camera, {W, H}, f.carPos + Vec3{0, 0.7f, 0});
  ASSERT_TRUE(c.has_value());
  // The margin of 10 keeps the 7 by 7 window read below inside the picture.
  ASSERT_TRUE(c->x > 10 && c->x < W - 10 && c->y > 10 && c->y < H - 10);
  int red = 0;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx)
      red += test::isRed(pixel(with, static_cast<int>(c->x) + dx, static_cast<int>(c->y) + dy));
  // Nine of the 49 pixels may miss, which leaves room for shading and for parts of the car that
  // are not painted red.
  EXPECT_GE(red, 40) << "of 49 pixels around the car's projection";
  // The renderer projects the same way as the free function.
  g->renderer.beginFrame(W, H);
  // The member function takes no camera and projects with the one set on the renderer, so the same
  // camera has to be set here before the two results can be compared.
  g->renderer.setCamera(f.camera);
  std::optional<Vec2> c2 = g->renderer.worldToScreen(f.carPos + Vec3{0, 0.7f, 0});
  g->renderer.endFrame();
  ASSERT_TRUE(c2.has_value());
  EXPECT_NEAR(c2->x, c->x, 1e-3f);
  EXPECT_NEAR(c2->y, c->y, 1e-3f);

  // The label: text pixels inside its rect, none outside it.
  int inside = 0, outside = 0;
  // Allows two pixels of spill around the label: x from 18 to 112 and y from 168 to 222.
  Rect grown{f.label.x - 2, f.label.y - 2, f.label.w + 4, f.label.h + 4};
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      // Comparing against the frame without text finds the label's pixels whatever the scene
      // behind them looks like. A summed difference under 30 is not counted as text. Adding 0.5
      // below tests the pixel's centre rather than its corner.
      if (colourDistance(pixel(with, x, y), pixel(without, x, y)) < 30) continue;
      (grown.contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
    }
  EXPECT_GT(inside, 150);
  EXPECT_EQ(outside, 0);
}

TEST(RenderScene, PlusXIsOnTheRightAndFrontFacesShow) {
  RH_REQUIRE_GL(g);
  Meshes& m = meshes(g->renderer);
  Camera cam = levelCamera();
  Image img = frame(g, [&](Renderer& r) {
    r.setEnvironment(noFog());
    r.setCamera(cam);
    r.drawMesh(m.box, at({2, 1.6f, 10}), unlit({0, 1, 0}));
    r.drawMesh(m.box, at({-2, 1.6f, 10}), unlit({0, 0, 1}));
    r.drawMesh(m.box, at({0, 3.6f, 10}), unlit({1, 1, 0}));
  });
  // These results are dereferenced unchecked because the points lie well in front of the camera,
  // where a projection exists.
  Vec2 right = *worldToScreen(cam, {W, H}, {2, 1.6f, 10});
  Vec2 left = *worldToScreen(cam, {W, H}, {-2, 1.6f, 10});
  Vec2 up = *worldToScreen(cam, {W, H}, {0, 3.6f, 10});
  EXPECT_GT(right.x, W / 2);
  EXPECT_LT(left.x, W / 2);
  EXPECT_LT(up.y, H / 2) << "+Y is up on screen";
  EXPECT_EQ(colourDistance(at(img, right), {0, 255, 0}), 0);
  EXPECT_EQ(colourDistance(at(img, left), {0, 0, 255}), 0);
  EXPECT_EQ(colourDistance(at(img, up), {255, 255, 0}), 0);

  // A quad faces -Z: seen from the front it shows, turned round it is culled, double-sided it shows.
  Vec2 centre = *worldToScreen(cam, {W, H}, {0, 1.6f, 5});
  // Each call renders a frame of its own and returns the pixel where the quad's centre projects.
  // At yaw 0 the quad's front looks back at the camera; at 180 its back does, and a culled quad
  // leaves the black background.
  auto quadPixel = [&](float yaw, bool doubleSided) {
    Material mt = unlit({1, 0, 1});
    mt.doubleSided = doubleSided;
    Image q = frame(g, [&](Renderer& r) {
      r.setCamera(blackCamera());
      r.drawMesh(m.quad, at({0, 1.6f, 5}, {2, 2, 2}, yaw), mt);
    });
    return at(q, centre);
  };
  EXPECT_EQ(colourDistance(quadPixel(0, false), {255, 0, 255}), 0);
  EXPECT_EQ(colourDistance(quadPixel(180, false), {0, 0, 0}), 0);
  EXPECT_EQ(colourDistance(quadPixel(180, true), {255, 0, 255}), 0);
}

TEST(RenderScene, DepthHidesFarThingsAndTransparencySortsBackToFront) {
  RH_REQUIRE_GL(g);
  Meshes& m = meshes(g->renderer);
  Camera cam = blackCamera();
  Vec2 centre = *worldToScreen(cam, {W, H}, {0, 1.6f, 6});
  // Opaque: the near red box hides the far green one whatever the call order.
  Image opaque = frame(g, [&](Renderer& r) {
    r.setEnvironment(noFog());
    r.setCamera(cam);
    r.drawMesh(m.box, at({0, 1.6f, 12}, {3, 3, 1}), unlit({0, 1, 0}));
    r.drawMesh(m.box, at({0, 1.6f, 6}), unlit({1, 0, 0}));
  });
  EXPECT_EQ(colourDistance(at(opaque, centre), {255, 0, 0}), 0);
  // Transparent: drawn near first, still blended far first: red over (blue over black).
  Image blended = frame(g, [&](Renderer& r) {
    r.setEnvironment(noFog());
    r.setCamera(cam);
    Material nearRed = unlit({1, 0, 0, 0.5f}), farBlue = unlit({0, 0, 1, 0.5f});
    nearRed.transparent = farBlue.transparent = true;
    r.drawMesh(m.quad, at({0, 1.6f, 5}, {2, 2, 1}), nearRed);
    r.drawMesh(m.quad, at({0, 1.6f, 7}, {3, 3, 1}), farBlue);
  });
  // Worked through: half blue over black gives blue 128, then half red over that gives red 128 and
  // halves the blue to 64. Blending in call order would swap the two values, so the numbers prove
  // the sorting.
  Rgb p = at(blended, centre);
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_NEAR(p.b, 64, 3);
}

TEST(RenderScene, LightingFogAndBlobShadows) {
  RH_REQUIRE_GL(g);
  Meshes& m = meshes(g->renderer);
  // Sun straight down: a white box's top is brighter than its side.
  Camera high;
  // From above and behind the origin, pitched 40 degrees down, the camera sees both the top of the
  // box and the side that faces -Z.
  high.position = {0, 5, -5};
  high.rotation = Quat::euler(40, 0, 0);
  high.clear = CameraClear::SolidColor;
  Image lit = frame(g, [&](Renderer& r) {
    Environment e = noFog();
    // The vector is the way the light travels, not the way to the sun. Straight down, it strikes
    // the top squarely and only grazes the sides.
    e.sunDirection = {0, -1, 0};
    r.setEnvironment(e);
    r.setCamera(high);
    r.drawMesh(m.box, at({0, 1, 2}, {2, 2, 2}), Material{});
  });
  // The box spans y from 0 to 2 and z from 1 to 3, so {0, 2, 2} is the middle of its top and {0,
  // 1, 1} the middle of its near side.
  Rgb top = at(lit, *worldToScreen(high, {W, H}, {0, 2, 2}));
  Rgb side = at(lit, *worldToScreen(high, {W, H}, {0, 1, 1}));
  EXPECT_GT(top.g, side.g + 60);

  // Fog: far things take the fog colour, near ones keep theirs.
  Camera cam = blackCamera();
  // Far enough out that the box 600 units away is not clipped before the fog can be checked on it.
  cam.farPlane = 2000;
  Image fogged = frame(g, [&](Renderer& r) {
    Environment e;
    e.fogColor = {1, 0, 1};
    // The near box, 6 units away, lies before the start and keeps its white exactly. The far one
    // is 40 deep and centred at 600, so its near face is at 580, past the end, and takes the full
    // fog colour. That face is the point projected in the check.
    e.fogStart = 20;
    e.fogEnd = 300;
    r.setEnvironment(e);
    r.setCamera(cam);
    r.drawMesh(m.box, at({-1.5f, 1.6f, 6}), unlit({1, 1, 1}));
    r.drawMesh(m.box, at({60, 1.6f, 600}, {40, 40, 40}), unlit({1, 1, 1}));
  });
  EXPECT_EQ(colourDistance(at(fogged, *worldToScreen(cam, {W, H}, {-1.5f, 1.6f, 6})), {255, 255, 255}), 0);
  EXPECT_LE(colourDistance(at(fogged, *worldToScreen(cam, {W, H}, {60, 1.6f, 580})), {255, 0, 255}), 3);

  // A blob shadow darkens the ground under it and nothing far from it.
  Camera down;
  // Looks straight down from 12 units above the shadow's centre, so the blob sits in the middle of
  // the picture.
  down.position = {0, 12, 6};
  down.rotation = Quat::euler(90, 0, 0);
  auto ground = [&](bool shadow) {
    return frame(g, [&](Renderer& r) {
      r.setCamera(down);
      r.drawMesh(m.ground, Mat4::identity(), Material{});
      if (shadow) r.drawShadow({0, 0, 6}, {2, 4}, 30);
    });
  };
  Image plain = ground(false), shaded = ground(true);
  Vec2 under = *worldToScreen(down, {W, H}, {0, 0, 6});
  // About 7.2 units from the shadow's centre on the ground, well outside a blob of 2 by 4 at any
  // yaw. The ground there must match to the last level.
  Vec2 away = *worldToScreen(down, {W, H}, {6, 0, 2});
  Rgb a = at(plain, under), b = at(shaded, under);
  EXPECT_LT(b.g, a.g * 0.6f) << "under the blob";
  EXPECT_EQ(colourDistance(at(plain, away), at(shaded, away)), 0) << "far from the blob";
}

// The sun is drawn over the sky in a square of its own: bright at its centre, the glow fading with
// no seam where the square ends, and nothing of it where it is behind the camera.
TEST(RenderScene, TheSunShowsWhereItIsWithNoSeam) {
  RH_REQUIRE_GL(g);
  // The same defaults that frame() sets, so the direction worked out here is where the sun is
  // drawn.
  const Environment env;
  const Vec3 toSun = (-env.sunDirection).normalized();
  Camera c = levelCamera();
  // Turns the camera straight at the sun. Positive pitch looks down, so the elevation is negated;
  // yaw 0 looks along +Z, hence atan2 of x over z. A sun towards {0, 0.5, 0.866} gives pitch -30
  // and yaw 0.
  c.rotation = Quat::euler(-std::asin(toSun.y) * kRadToDeg, std::atan2(toSun.x, toSun.z) * kRadToDeg, 0);
  c.fovDeg = 90;
  Image towards = frame(g, [&](Renderer& r) { r.setCamera(c); });
  Rgb centre = pixel(towards, W / 2, H / 2);
  EXPECT_GE(centre.r, 250);
  EXPECT_GE(centre.g, 245);
  // Along the middle row the colour changes smoothly outside the disc: the square's edge leaves no step.
  int step = 0;
  // Skips 40 columns on both sides of the middle, where the disc itself may change sharply, and
  // keeps the largest jump between neighbouring pixels in the rest of the row.
  for (int x = 1; x < W; ++x)
    if (std::abs(x - W / 2) > 40) step = std::max(step, colourDistance(pixel(towards, x, H / 2), pixel(towards, x - 1, H / 2)));
  EXPECT_LE(step, 3);
  // Looking away, the sky is the plain gradient: the same left and right of the middle.
  c.rotation = c.rotation * Quat::euler(0, 180, 0);
  Image away = frame(g, [&](Renderer& r) { r.setCamera(c); });
  EXPECT_LE(colourDistance(pixel(away, 10, H / 2), pixel(away, W - 11, H / 2)), 1);
  EXPECT_LT(pixel(away, W / 2, H / 2).r, centre.r - 20);
}

// The overdraw view counts the fragments each part of the frame shades, and shows them as colour.
TEST(RenderScene, TheOverdrawViewCountsFragmentsPerPart) {
  RH_REQUIRE_GL(g);
  Meshes& m = meshes(g->renderer);
  ASSERT_TRUE(g->renderer.setOverdraw(true));
  // Near box first, then the ground it stands on: the ground is drawn after it, so what the box
  // covers is shaded once; the sky fills the rest.
  Camera cam = levelCamera();
  // Driven by hand rather than through frame(), which drops the statistics that endFrame returns.
  g->renderer.beginFrame(W, H);
  g->renderer.setEnvironment(Environment{});
  g->renderer.setCamera(cam);
  g->renderer.drawMesh(m.box, at({0, 1.6f, 3}), Material{});
  g->renderer.drawMesh(m.ground, Mat4::identity(), Material{});
  // Covers 160 by 120 of the 320 by 240 pixels, a quarter of the picture, which is the 0.25
  // expected for the interface.
  g->renderer.drawRect({0, 0, W / 2.0f, H / 2.0f}, {1, 1, 1, 0.5f});
  FrameStats st = g->renderer.endFrame();
  Image shown = g->gl.readPixels();
  // The renderer is shared, so the view must be off again before another test draws. Keep fatal
  // assertions out of the stretch between switching it on and off: they return at once and would
  // leave it on for the tests that follow.
  ASSERT_TRUE(g->renderer.setOverdraw(false));
  EXPECT_GT(st.overdraw.opaque, 0.4f);
  EXPECT_GT(st.overdraw.sky, 0.2f);
  // The shares are fragments per pixel of the picture. Ground hidden by the box is rejected by
  // depth and adds nothing, so opaque and sky together come to about one layer.
  EXPECT_NEAR(st.overdraw.opaque + st.overdraw.sky, 1.0f, 0.1f) << "every pixel is the ground, the box or the sky";
  EXPECT_NEAR(st.overdraw.interface, 0.25f, 0.01f);
  // One layer reads blue, two green (the rectangle over the sky).
  Rgb one = pixel(shown, W - 10, 10), two = pixel(shown, 10, 10);
  // The top right corner holds just the sky, one layer; the top left has the half-transparent
  // rectangle over it, two.
  EXPECT_GT(one.b, 150);
  EXPECT_LT(one.g, 80);
  EXPECT_GT(two.g, 150);
  EXPECT_LT(two.r, 80);
  // Off again, the picture is the game's own.
  Image plain = frame(g, [&](Renderer& r) { r.setCamera(cam); });
  EXPECT_GT(pixel(plain, W - 10, 10).b, 200);
  EXPECT_GT(pixel(plain, W - 10, 10).g, 120) << "the sky, not a count";
}

TEST(RenderScene, ParticlesFaceTheCameraAndBlend) {
  RH_REQUIRE_GL(g);
  Camera cam = blackCamera();
  cam.rotation = Quat::euler(0, 35, 0);  // turned: billboards still face it
  // A point 5 units along the turned camera's own view direction, so it projects to the middle of
  // the picture.
  Vec3 ahead = cam.position + cam.rotation * Vec3{0, 0, 5};
  Vec2 centre = *worldToScreen(cam, {W, H}, ahead);
  TextureHandle white = g->renderer.generatedTexture(GeneratedTexture::White);
  std::vector<Particle> ps = {
      {ahead, 1.0f, {0.4f, 0.4f, 0, 1}},
      {ahead + Vec3{0, 0, 0.01f}, 1.0f, {0.4f, 0.4f, 0, 1}},
      {cam.position - Vec3{0, 0, 5}, 1.0f, {1, 1, 1, 1}}};  // the last is behind the camera
  Image img = frame(g, [&](Renderer& r) {
    r.setEnvironment(noFog());
    r.setCamera(cam);
    r.drawParticles(ps, white, true);
  });
  // Read before any other frame is drawn, since it describes the latest one.
  FrameStats stats = g->renderer.lastStats();
  // One particle adds 0.4 * 255 = 102, so two that overlap on black reach 204.
  Rgb p = at(img, centre);
  EXPECT_NEAR(p.r, 204, 3) << "two additive particles add up";
  EXPECT_NEAR(p.g, 204, 3);
  // The billboard is a square of the particle's size facing the camera.
  Vec2 edge = *worldToScreen(cam, {W, H}, ahead + cam.rotation * Vec3{0.45f, 0, 0});
  // A particle of size 1 reaches 0.5 to either side along the camera's right: 0.45 is inside and
  // must be lit, 0.6 is outside and must stay black.
  Vec2 past = *worldToScreen(cam, {W, H}, ahead + cam.rotation * Vec3{0.6f, 0, 0});
  EXPECT_GT(at(img, edge).r, 150);
  EXPECT_EQ(at(img, past).r, 0);
  // Each billboard is two triangles, so the two in view make 4; a third would make it 6.
  EXPECT_EQ(stats.triangles, 4) << "two visible particles; the one behind is dropped";
}

TEST(RenderScene, CamerasDrawIntoTheirViewportsInOrder) {
  RH_REQUIRE_GL(g);
  Meshes& m = meshes(g->renderer);
  Image img = frame(g, [&](Renderer& r) {
    r.setEnvironment(noFog());
    r.setCamera(levelCamera());  // sky everywhere
    Camera corner = levelCamera();
    // Viewports are fractions measured from the bottom left, while picture rows count from the
    // top, so this one covers columns 160 to 319 and rows 0 to 119.
    corner.viewport = {0.5f, 0.5f, 0.5f, 0.5f};  // top-right quarter (origin bottom-left)
    corner.clear = CameraClear::SolidColor;
    corner.background = {1, 0, 1};
    r.setCamera(corner);
    Camera overlay = levelCamera();
    // Keeps the colours already drawn and resets just the depth, so this camera's box appears over
    // both earlier pictures.
    overlay.clear = CameraClear::DepthOnly;
    r.setCamera(overlay);
    r.drawMesh(m.box, at({0, 1.6f, 5}), unlit({0, 1, 0}));
  });
  // Column 260, row 40: inside the corner viewport and clear of the green box in the middle.
  EXPECT_EQ(colourDistance(pixel(img, W * 3 / 4 + 20, H / 4 - 20), {255, 0, 255}), 0);
  EXPECT_GT(colourDistance(pixel(img, W / 4, H * 3 / 4), {255, 0, 255}), 100);
  EXPECT_GT(pixel(img, W / 4, 10).b, 200) << "sky outside the corner camera";
  EXPECT_EQ(colourDistance(pixel(img, W / 2, H / 2), {0, 255, 0}), 0) << "the overlay camera draws on top";
}

TEST(RenderScene, StatsCountDrawsAndCulling) {
  RH_REQUIRE_GL(g);
  Meshes& m = meshes(g->renderer);
  Renderer& r = g->renderer;
  r.beginFrame(W, H);
  r.setCamera(blackCamera());
  r.drawMesh(m.box, at({0, 1.6f, 5}), Material{});
  r.drawMesh(m.box, at({0, 1.6f, -5}), Material{});        // behind
  r.drawMesh(m.box, at({500, 1.6f, 5}), Material{});       // far off to the side
  r.drawMesh(MeshHandle{}, at({0, 1.6f, 5}), Material{});  // nothing
  FrameStats s = r.endFrame();
  // The four calls split into one drawn and two culled. The empty handle counts as neither, and
  // the box's six faces give the 12 triangles below.
  EXPECT_EQ(s.meshesDrawn, 1);
  EXPECT_EQ(s.meshesCulled, 2);
  EXPECT_EQ(s.triangles, 12);
  EXPECT_EQ(s.drawCalls, 1);
  EXPECT_EQ(s.cameras, 1);
  EXPECT_GT(s.cpuMs, 0);
  EXPECT_EQ(r.lastStats().meshesDrawn, 1);
}

TEST(RenderResources, HandlesGoStaleWhenReleased) {
  RH_REQUIRE_GL(g);
  Renderer& r = g->renderer;
  MeshHandle a = r.uploadMesh(*models::build("traffic_cone"));
  ASSERT_TRUE(r.isValid(a));
  EXPECT_NEAR(r.meshBounds(a).size().y, 0.5f, 0.01f);
  r.releaseMesh(a);
  EXPECT_FALSE(r.isValid(a));
  // Uploaded straight after the release so that it can take the freed slot, which is the case
  // where an old handle could be mistaken for the new mesh.
  MeshHandle b = r.uploadMesh(*models::build("box"));
  EXPECT_TRUE(r.isValid(b));
  EXPECT_FALSE(r.isValid(a)) << "a released handle stays stale when its slot is reused";
  EXPECT_NE(a, b);
  EXPECT_FALSE(r.updateMesh(a, *models::build("box")));
  // Updating replaces the geometry behind a live handle, while the stale one above is refused.
  EXPECT_TRUE(r.updateMesh(b, *models::build("cone")));
  r.releaseMesh(b);
  r.releaseMesh(b);  // twice is harmless

  g->log.clear();
  EXPECT_FALSE(r.uploadMesh(MeshData{}).valid());
  MeshData broken = *models::build("box");
  // Three indices are added so that they form a whole triangle; the value out of range is then the
  // one thing wrong with the mesh.
  broken.indices.push_back(9999);
  broken.indices.push_back(0);
  broken.indices.push_back(1);
  EXPECT_FALSE(r.uploadMesh(broken).valid());
  EXPECT_TRUE(g->log.contains("RENDER: mesh index out of range"));

  const uint8_t px[4] = {255, 0, 0, 255};
  TextureHandle t = r.createTexture(1, 1, px);
  ASSERT_TRUE(r.isValid(t));
  EXPECT_EQ(r.textureSize(t), Vec2(1, 1));
  r.releaseTexture(t);
  EXPECT_FALSE(r.isValid(t));
  EXPECT_FALSE(r.createTexture(0, 0, px).valid());
  // Asking twice yields the same handle, so a generated texture is shared between its users.
  EXPECT_EQ(r.generatedTexture(GeneratedTexture::Grass), r.generatedTexture(GeneratedTexture::Grass));

  std::string path = (std::filesystem::temp_directory_path() / "rh_render_tex_test.png").string();
  Image img;
  img.width = 6;
  img.height = 4;
  img.rgba.assign(6 * 4 * 4, 200);
  ASSERT_TRUE(savePng(path, img));
  TextureHandle fromFile = r.loadTexture(path);
  EXPECT_TRUE(r.isValid(fromFile));
  EXPECT_EQ(r.textureSize(fromFile), Vec2(6, 4));
  r.releaseTexture(fromFile);
  std::filesystem::remove(path);
  EXPECT_FALSE(r.loadTexture("/no/such/texture.png").valid());
  EXPECT_TRUE(g->log.contains("IMAGE: could not decode picture, on /no/such/texture.png"));
}

// ---------------------------------------------------------------- the 2D pass

constexpr Rect kBox{60, 40, 200, 160};

// Takes fractions of kBox from its top left and reads that pixel: 0.25, 0.5 becomes x = 60 + 50 =
// 110 and y = 40 + 80 = 120.
Rgb inBox(const Image& img, float fx, float fy) {
  return pixel(img, static_cast<int>(kBox.x + fx * kBox.w), static_cast<int>(kBox.y + fy * kBox.h));
}

TEST(RenderUi, FillsShowTheRightPart) {
  RH_REQUIRE_GL(g);
  struct Case {
    Fill fill;
    std::vector<Vec2> filled, empty;  // points in the rect, 0..1 from its top-left
  };
  // The last value of a radial fill is clockwise. For 0.9 from the right, the sweep covers 324
  // degrees and leaves a 36-degree wedge just above the right-hand middle: 0.95, 0.45 is in that
  // gap and 0.75, 0.2 is already past it. With method None the amount is ignored and the whole
  // rect shows.
  const Case cases[] = {
      {{FillMethod::None, 0.1f}, {{0.1f, 0.1f}, {0.9f, 0.9f}}, {}},
      {{FillMethod::Horizontal, 0.5f, FillOrigin::Left}, {{0.25f, 0.5f}}, {{0.75f, 0.5f}}},
      {{FillMethod::Horizontal, 0.5f, FillOrigin::Right}, {{0.75f, 0.5f}}, {{0.25f, 0.5f}}},
      {{FillMethod::Vertical, 0.25f, FillOrigin::Bottom}, {{0.5f, 0.9f}}, {{0.5f, 0.6f}, {0.5f, 0.1f}}},
      {{FillMethod::Vertical, 0.25f, FillOrigin::Top}, {{0.5f, 0.1f}}, {{0.5f, 0.9f}}},
      {{FillMethod::Radial360, 0.25f, FillOrigin::Top, true},
       {{0.75f, 0.25f}},
       {{0.25f, 0.25f}, {0.75f, 0.75f}, {0.25f, 0.75f}}},
      {{FillMethod::Radial360, 0.25f, FillOrigin::Top, false},
       {{0.25f, 0.25f}},
       {{0.75f, 0.25f}, {0.75f, 0.75f}}},
      {{FillMethod::Radial360, 0.6f, FillOrigin::Bottom, true},
       {{0.25f, 0.75f}, {0.25f, 0.25f}},
       {{0.75f, 0.75f}}},
      {{FillMethod::Radial360, 0.9f, FillOrigin::Right, true},
       {{0.75f, 0.75f}, {0.25f, 0.25f}, {0.75f, 0.2f}},
       {{0.95f, 0.45f}}},
      {{FillMethod::Horizontal, 0.0f}, {}, {{0.5f, 0.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill.method) * 1000 + static_cast<int>(c.fill.amount * 100));
    // No camera is set, so the picture is just the 2D pass on black, and an unfilled part reads as
    // 0,0,0.
    Image img = frame(g, [&](Renderer& r) { r.drawRect(kBox, {1, 0, 0}, {}, {0, 0, 1, 1}, c.fill); });
    for (Vec2 p : c.filled)
      EXPECT_EQ(colourDistance(inBox(img, p.x, p.y), {255, 0, 0}), 0) << p.x << "," << p.y;
    for (Vec2 p : c.empty) EXPECT_EQ(colourDistance(inBox(img, p.x, p.y), {0, 0, 0}), 0) << p.x << "," << p.y;
  }
}

TEST(RenderUi, TexturesRoundedCornersClipsAndDropShadows) {
  RH_REQUIRE_GL(g);
  Renderer& r = g->renderer;
  // A 2x2 picture: red, green / blue, white (top row first).
  const uint8_t px[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  // Without smoothing or mipmaps each texel stretches to a flat block, 100 by 80 pixels in kBox,
  // so exact colours can be checked.
  TextureOptions nearest;
  nearest.smooth = false;
  nearest.mipmaps = false;
  TextureHandle tex = r.createTexture(2, 2, px, nearest);
  Image img = frame(g, [&](Renderer& rr) {
    rr.drawRect(kBox, Color::white(), tex);
    rr.drawRect({0, 0, 40, 40}, Color::white(), tex, {0.5f, 0, 0.5f, 0.5f});  // just the green texel
  });
  EXPECT_EQ(colourDistance(inBox(img, 0.25f, 0.25f), {255, 0, 0}), 0);
  EXPECT_EQ(colourDistance(inBox(img, 0.75f, 0.25f), {0, 255, 0}), 0);
  EXPECT_EQ(colourDistance(inBox(img, 0.25f, 0.75f), {0, 0, 255}), 0);
  EXPECT_EQ(colourDistance(inBox(img, 0.75f, 0.75f), {255, 255, 255}), 0);
  EXPECT_EQ(colourDistance(pixel(img, 5, 30), {0, 255, 0}), 0);
  // A new picture in the same texture shows on the next frame.
  Image blue;
  blue.width = blue.height = 1;
  blue.rgba = {0, 0, 255, 255};
  // The new picture is 1x1 where the old was 2x2: the size may change while the handle stays
  // valid.
  ASSERT_TRUE(r.updateTexture(tex, blue));
  img = frame(g, [&](Renderer& rr) { rr.drawRect(kBox, Color::white(), tex); });
  EXPECT_EQ(colourDistance(inBox(img, 0.25f, 0.25f), {0, 0, 255}), 0);
  r.releaseTexture(tex);

  // The corner's arc is centred 40 pixels in from both edges. A pixel 2 in from the corner is
  // about 53 away from that centre, beyond the radius, so it stays black. The middle of the left
  // edge is on the straight part and is filled up to the border.
  img = frame(g, [&](Renderer& rr) { rr.drawRoundedRect(kBox, 40, {1, 0, 0}); });
  EXPECT_EQ(colourDistance(pixel(img, static_cast<int>(kBox.x) + 2, static_cast<int>(kBox.y) + 2), {0, 0, 0}),
            0)
      << "corner cut";
  EXPECT_EQ(colourDistance(inBox(img, 0.5f, 0.5f), {255, 0, 0}), 0);
  EXPECT_EQ(colourDistance(pixel(img, static_cast<int>(kBox.x) + 1, static_cast<int>(kBox.center().y)),
                           {255, 0, 0}),
            0);

  img = frame(g, [&](Renderer& rr) {
    rr.pushClip({100, 100, 80, 80});
    rr.pushClip({0, 0, 140, 140});  // nested: intersects to 100..140
    rr.drawRect({0, 0, W, H}, {1, 0, 0});
    rr.popClip();
    rr.drawRect({0, 0, W, H}, {0, 1, 0, 0.0f});  // invisible, but exercises the clip change
    rr.popClip();
    rr.popClip();  // one too many is harmless
  });
  // The three points tell the clips apart: 120 is inside both, 150 only inside the outer one and
  // 50 only inside the inner one. Red at either of the last two would mean the clips were not
  // intersected.
  EXPECT_EQ(colourDistance(pixel(img, 120, 120), {255, 0, 0}), 0);
  EXPECT_EQ(colourDistance(pixel(img, 150, 150), {0, 0, 0}), 0);
  EXPECT_EQ(colourDistance(pixel(img, 50, 50), {0, 0, 0}), 0);

  img = frame(g, [&](Renderer& rr) {
    rr.drawRect({0, 0, W, H}, Color::white());
    // The element covers 100 to 140 and its shadow 110 to 150, so 105 shows the element alone, 145
    // the shadow alone and 95 neither.
    rr.drawShadowed({10, 10}, {0, 0, 1, 1}, [&] { rr.drawRect({100, 100, 40, 40}, {1, 0, 0}); });
    // Nested groups: the inner element gets both shadows, the outer group's copy included.
    rr.beginShadowed({0, 20}, {0, 1, 0, 1});
    // The red square covers x 200 to 220 and y 20 to 40. Its black shadow lies 20 to the right, x
    // 220 to 240. The outer group repeats both in green 20 lower, so green spans x 200 to 240 and
    // y 40 to 60.
    rr.drawShadowed({20, 0}, {0, 0, 0, 1}, [&] { rr.drawRect({200, 20, 20, 20}, {1, 0, 0}); });
    rr.endShadowed();
  });
  EXPECT_EQ(colourDistance(pixel(img, 105, 105), {255, 0, 0}), 0) << "the element sits on its shadow";
  EXPECT_EQ(colourDistance(pixel(img, 145, 145), {0, 0, 255}), 0) << "the shadow, moved by the offset";
  EXPECT_EQ(colourDistance(pixel(img, 95, 95), {255, 255, 255}), 0);
  EXPECT_EQ(colourDistance(pixel(img, 210, 30), {255, 0, 0}), 0);
  EXPECT_EQ(colourDistance(pixel(img, 230, 30), {0, 0, 0}), 0) << "inner shadow to the right";
  EXPECT_EQ(colourDistance(pixel(img, 210, 50), {0, 255, 0}), 0) << "outer shadow below";
  EXPECT_EQ(colourDistance(pixel(img, 230, 50), {0, 255, 0}), 0) << "the outer shadow of the inner shadow";
}

TEST(RenderUi, TextStaysInItsBoxAndTheUiBatches) {
  RH_REQUIRE_GL(g);
  Font sans;
  ASSERT_TRUE(sans.loadFile(test::kSansPath));
  const Rect box{30, 30, 120, 100};
  const std::string text = "Deliver the fuel before the time runs out";
  // Picks a size between 6 and 40 at which the wrapped text fits the box, so the check below for
  // stray pixels tests the drawing against the same measurements.
  int size = sans.fitSize(text, box.w, box.h, 6, 40, true);
  Image img = frame(
      g, [&](Renderer& r) { r.drawText(sans, size, text, box, TextAlign::UpperLeft, Color::white(), true); });
  FrameStats stats = g->renderer.lastStats();
  int inside = 0, outside = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (pixel(img, x, y).r > 60) (box.contains({x + 0.5f, y + 0.5f}) ? inside : outside)++;
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(stats.uiBatches, 1) << "a text is one batch";
  g->renderer.releaseFont(sans);

  // Rects of one texture batch together; switching textures splits.
  auto batches = [&](bool alternate) {
    Renderer& r = g->renderer;
    r.beginFrame(W, H);
    TextureHandle a = r.generatedTexture(GeneratedTexture::White),
                  b = r.generatedTexture(GeneratedTexture::Checker);
    // Twenty rects in a row. Alternating gives each one a different texture from its neighbour,
    // and since rects are not regrouped across the draw order, that makes 20 batches instead of 1.
    for (int i = 0; i < 20; ++i) r.drawRect({i * 10.0f, 0, 8, 8}, Color::white(), alternate && i % 2 ? b : a);
    return r.endFrame().uiBatches;
  };
  EXPECT_EQ(batches(false), 1);
  EXPECT_EQ(batches(true), 20);
}

TEST(RenderGlContext, ReadsBackTopRowFirstAndSavesPng) {
  RH_REQUIRE_GL(g);
  EXPECT_EQ(g->gl.drawableWidth(), W);
  EXPECT_EQ(g->gl.drawableHeight(), H);
  EXPECT_NE(g->gl.versionString().find("OpenGL ES"), std::string::npos);
  Image img = frame(g, [&](Renderer& r) { r.drawRect({0, 0, W, 10}, {1, 0, 0}); });
  // OpenGL hands back the bottom row first, so the picture has to be flipped on reading. Checking
  // the last row as well catches an image left upside down.
  EXPECT_EQ(colourDistance(pixel(img, 5, 0), {255, 0, 0}), 0) << "row 0 is the top of the screen";
  EXPECT_EQ(colourDistance(pixel(img, 5, H - 1), {0, 0, 0}), 0);
  std::string path = (std::filesystem::temp_directory_path() / "rh_render_screenshot.png").string();
  // Saves the frame drawn above without rendering again, so the file must show the same red strip
  // when it is loaded back.
  ASSERT_TRUE(g->gl.savePng(path, &g->log));
  std::optional<Image> png = loadImage(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, W);
  EXPECT_EQ(png->height, H);
  EXPECT_EQ(colourDistance(pixel(*png, 5, 0), {255, 0, 0}), 0);
  // Row 100 lies below the strip, where nothing was drawn, so the alpha there has to be made
  // opaque by the saving or the clear rather than by a shape.
  EXPECT_EQ(png->at(5, 100)[3], 255) << "screenshots are opaque";
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace rh::gfx
