// SPDX-License-Identifier: MIT
// Renderer benchmarks: CPU time and draw calls of a frame with ~300 meshes, 50 UI elements and text,
// offscreen (SDL_VIDEODRIVER=offscreen when there is no display). Also writes the preview picture of the
// showcase scene with `bench_render_frame --preview out.png [width height]`, and a sheet of every model
// with `--gallery out.png [width height]`.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/models.h"
#include "engine/render/renderer.h"
#include "platform/log.h"

namespace {

using namespace rh;
using namespace rh::gfx;

// Draws fixed scenes through one GL context, renderer and pair of fonts, which open() must bring
// up before any drawing. With a picture option the program renders a single frame, saves it and
// exits before the benchmark library starts; otherwise it runs the timings. Two benchmarks draw
// the same busy frame, one of them with a buffer swap inside the timed loop, and a third times
// text layout without a GL context. Meshes are uploaded once when the context opens and then
// looked up by name.
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The order of the members matters: they are destroyed in reverse, so the fonts and the renderer
// go while the GL context still exists.
struct World {
  GlContext gl;
  Renderer renderer;
  Font font, bold;
  std::map<std::string, MeshHandle> meshes;
  Log log;

  // Returns false when the context or the renderer does not come up. The renderer is initialised
  // only after the context has opened, and the meshes are uploaded only after both.
  bool open(int w, int h, int msaa) {
    // Must come before the context is opened, because SDL reads the variable when its video part
    // starts. The final 0 keeps a driver the caller has already chosen.
    if (!std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlContextOptions o;
    o.title = "roadhaul render bench";
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.hidden = true;
    o.msaaSamples = msaa;
    if (!gl.open(o, &log) || !renderer.init(&log)) return false;
    font.loadFile(kFontPath, &log);
    bold.loadFile(kBoldPath, &log);
    for (std::string_view n : models::names()) {
      // A name that builds no mesh is left out of the map.
      std::optional<MeshData> m = models::build(n);
      if (m) meshes[std::string(n)] = renderer.uploadMesh(*m);
    }
    return true;
  }

  // Looking up a name that was not uploaded adds an entry with a default handle and returns that,
  // so this can change the map.
  MeshHandle mesh(const std::string& n) { return meshes[n]; }

  void draw(const std::string& name, Vec3 pos, float yawDeg, Color c = Color::white(),
            Vec3 scale = Vec3::one(), TextureHandle tex = {}, Vec2 texScale = {1, 1}) {
    Material m;
    m.color = c;
    m.texture = tex;
    m.textureScale = texScale;
    renderer.drawMesh(mesh(name), Mat4::trs(pos, Quat::euler(0, yawDeg, 0), scale), m);
  }

  // A vehicle with its wheels from the model's documented anchors, and its blob shadow.
  void vehicle(const std::string& name, Vec3 pos, float yawDeg, Color c, float spinDeg = 0) {
    const models::ModelInfo* info = models::info(name);
    Mat4 body = Mat4::trs(pos, Quat::euler(0, yawDeg, 0), Vec3::one());
    Material m;
    m.color = c;
    renderer.drawMesh(mesh(name), body, m);
    // A model without info or without wheels is drawn as its body alone, with no shadow either.
    if (info && !info->wheels.empty()) {
      MeshHandle wheel = mesh(std::string(info->wheelModel));
      for (Vec3 w : info->wheels) {
        // The wheel's offset and its spin about the X axis are in the vehicle's own space.
        // Multiplying by the body matrix on the left then applies the vehicle's yaw and position,
        // so the wheels follow the body wherever it is placed.
        Mat4 local = Mat4::trs(w, Quat::euler(spinDeg, 0, 0), Vec3::one());
        // A fresh material, so the body's tint does not colour the wheels.
        renderer.drawMesh(wheel, body * local, Material{});
      }
      renderer.drawShadow(pos, {info->size.x, info->size.z}, yawDeg);
    }
  }
};

Environment sunnyDay() {
  Environment e;
  e.skyTop = {0.24f, 0.52f, 0.92f};
  e.skyHorizon = {0.78f, 0.89f, 0.98f};
  // Fog shares the horizon's colour so that distant meshes fade into the sky instead of standing
  // out against it.
  e.fogColor = e.skyHorizon;
  e.ambient = {0.50f, 0.54f, 0.62f};
  e.sunDirection = {-0.55f, -0.75f, 0.35f};
  e.sunColor = {0.98f, 0.92f, 0.80f};
  e.fogStart = 70;
  e.fogEnd = 260;
  return e;
}

// The showcase: a truck and a car on a road beside a parking bay with cones, a town behind, a HUD.
void drawShowcase(World& w, int width, int height) {
  Renderer& r = w.renderer;
  r.beginFrame(width, height);
  r.setEnvironment(sunnyDay());
  Camera cam;
  // Cameras look along +Z when unrotated, so larger z values in the calls below lie farther away.
  cam.position = {-2.6f, 5.0f, -12.0f};
  cam.rotation = Quat::euler(10, 18, 0);
  cam.fovDeg = 55;
  r.setCamera(cam);

  TextureHandle grass = r.generatedTexture(GeneratedTexture::Grass);
  TextureHandle asphalt = r.generatedTexture(GeneratedTexture::AsphaltNoise);
  w.draw("ground", {0, 0, 40}, 0, Color::white(), {3, 1, 3}, grass, {3, 3});
  // Twelve segments 20 units apart run from z -40 to 180. The first ones lie behind the camera at
  // z -12, so the road has no visible start.
  for (int i = -2; i < 10; ++i) w.draw("road", {0, 0, 20.0f * i}, 0, Color::white(), Vec3::one(), asphalt);
  // A car park beside the road: an asphalt apron, bays and cones.
  w.draw("road", {13, 0.002f, 8}, 90, {0.96f, 0.96f, 0.96f}, {2.3f, 1, 0.85f}, asphalt);
  for (int i = 0; i < 4; ++i) w.draw("parking_bay", {7.0f + 4.0f * i, 0, 13.5f}, 180, Color::white());
  w.draw("parking_bay_truck", {11.0f, 0, 2.8f}, 90, {1.0f, 0.85f, 0.15f});
  for (int i = 0; i < 5; ++i) w.draw("traffic_cone", {5.2f + 1.6f * i, 0, -0.4f}, 0);
  for (int i = 0; i < 3; ++i) w.draw("traffic_cone", {17.5f, 0, 0.8f + 1.5f * i}, 0);
  for (int i = 0; i < 8; ++i) w.draw("kerb", {-4.2f, 0, 5.0f + 10.0f * i}, 0);
  w.draw("barrier", {5.5f, 0, 7.8f}, 90);
  w.draw("wall", {18.6f, 0, 10}, 0, {0.95f, 0.93f, 0.88f});
  w.draw("wall", {18.6f, 0, 14}, 0, {0.95f, 0.93f, 0.88f});

  // The truck as a tinted cab on an untinted chassis, both in the truck's space.
  w.vehicle("truck_chassis", {1.9f, 0.02f, 2.0f}, 0, Color::white());
  // Cab, tanker body and chassis share one position and yaw; move all three together or the truck
  // comes apart. Only the chassis goes through vehicle(), so wheels and shadow are drawn once.
  w.draw("truck_cab", {1.9f, 0.02f, 2.0f}, 0, {0.16f, 0.50f, 0.95f});
  w.draw("tanker_body", {1.9f, 0.02f, 2.0f}, 0, {0.94f, 0.94f, 0.96f});
  w.vehicle("car", {-1.9f, 0.02f, 9.5f}, 0, {0.93f, 0.16f, 0.14f});
  w.vehicle("car_hatch", {9.0f, 0.0f, 13.3f}, 180, {1.0f, 0.78f, 0.10f});
  w.vehicle("car_pickup", {-1.9f, 0.02f, 28.0f}, 0, {0.20f, 0.75f, 0.45f});

  // Town and trees.
  w.draw("building", {22, 0, 52}, 0, {0.95f, 0.90f, 0.80f});
  w.draw("building_shop", {3.5f, 0, 33}, 180, {0.72f, 0.86f, 0.98f});
  w.draw("building_house", {-14, 0, 22}, 90, {1.0f, 0.93f, 0.78f});
  w.draw("building_house", {-14, 0, 36}, 90, {0.82f, 0.93f, 1.0f});
  w.draw("building_warehouse", {36, 0, 22}, -90, {0.92f, 0.95f, 1.0f});
  w.draw("building_tower", {-34, 0, 95}, 0, {0.85f, 0.92f, 1.0f});
  w.draw("building_tower", {48, 0, 110}, 0, {0.95f, 0.88f, 0.85f});
  w.draw("fuel_station", {-14, 0, 55}, 90, {0.95f, 0.25f, 0.2f});
  const Vec3 trees[] = {{-9, 0, 4},  {-8, 0, 12}, {-10, 0, 30},   {-7.5f, 0, 45}, {22, 0, 24}, {26, 0, 4},
                        {-20, 0, 8}, {24, 0, 40}, {-6.5f, 0, 62}, {9, 0, 60},     {30, 0, 55}};
  // Indices 2, 5 and 8 become pines. The 37 degrees per index turn the copies differently, so
  // repeated models look less alike.
  for (size_t i = 0; i < std::size(trees); ++i)
    w.draw(i % 3 == 2 ? "tree_pine" : "tree", trees[i], 37.0f * i);
  for (int i = 0; i < 5; ++i) w.draw("lamp_post", {4.7f, 0, 10.0f + 16.0f * i}, -90);
  // A route arrow towards the truck bay and a coin to collect.
  Material arrowMat;
  arrowMat.color = {0.35f, 1.0f, 0.45f, 0.9f};
  arrowMat.texture = r.generatedTexture(GeneratedTexture::ArrowStripe);
  arrowMat.transparent = true;
  arrowMat.unlit = true;
  arrowMat.textureOffset = {0, 0.3f};
  r.drawMesh(w.mesh("arrow"), Mat4::trs({7.4f, 0, 2.8f}, Quat::euler(0, 90, 0), {1.5f, 1, 1.5f}), arrowMat);
  w.draw("coin", {-1.9f, 1.2f, 18}, 30);
  w.draw("star", {2.0f, 1.4f, 18}, -20);

  // HUD.
  const float W = static_cast<float>(width), H = static_cast<float>(height), s = H / 720.0f;
  r.beginShadowed({0, 4 * s}, {0, 0, 0, 0.25f});
  // The radius is half the panel's height, which makes the ends full half circles.
  r.drawRoundedRect({W * 0.5f - 260 * s, 22 * s, 520 * s, 64 * s}, 32 * s, {0.10f, 0.16f, 0.28f, 0.82f});
  r.endShadowed();
  // The panel's shadow is closed first so the title can have its own, with a different offset and
  // darker.
  r.beginShadowed({2 * s, 3 * s}, {0, 0, 0, 0.45f});
  r.drawText(w.bold, static_cast<int>(34 * s), "PARK THE TANKER",
             {W * 0.5f - 260 * s, 22 * s, 520 * s, 64 * s}, TextAlign::MiddleCenter, Color::white());
  r.endShadowed();
  // Timer pill, top left.
  r.drawRoundedRect({24 * s, 22 * s, 170 * s, 64 * s}, 32 * s, {1.0f, 0.78f, 0.10f, 1});
  r.drawText(w.bold, static_cast<int>(36 * s), "0:42", {24 * s, 22 * s, 170 * s, 64 * s},
             TextAlign::MiddleCenter, {0.12f, 0.12f, 0.16f, 1});
  // Coins, top right.
  r.drawRoundedRect({W - 194 * s, 22 * s, 170 * s, 64 * s}, 32 * s, {0.10f, 0.16f, 0.28f, 0.82f});
  // A 40-unit icon inset by 12 from the left and top of the 64-high pill, which leaves 12 below it
  // as well.
  r.drawRect({W - 182 * s, 34 * s, 40 * s, 40 * s}, {1.0f, 0.82f, 0.2f, 1},
             r.generatedTexture(GeneratedTexture::Star));
  r.drawText(w.bold, static_cast<int>(32 * s), "1 250", {W - 136 * s, 22 * s, 100 * s, 64 * s},
             TextAlign::MiddleRight, Color::white());
  // Fuel bar and a radial gauge, bottom left.
  r.drawRoundedRect({24 * s, H - 70 * s, 300 * s, 40 * s}, 20 * s, {0.10f, 0.16f, 0.28f, 0.75f});
  RectStyle bar;
  bar.color = {0.30f, 0.88f, 0.40f, 1};
  bar.cornerRadius = 14 * s;
  // Shows 0.68 of the 288-unit bar, about 196 units from the left at 720 lines. The bar is inset
  // by 6 on each side, so its dark backing shows as a frame.
  bar.fill = {FillMethod::Horizontal, 0.68f, FillOrigin::Left, true};
  r.drawRect({30 * s, H - 64 * s, 288 * s, 28 * s}, bar);
  r.drawText(w.bold, static_cast<int>(18 * s), "FUEL", {30 * s, H - 64 * s, 288 * s, 28 * s},
             TextAlign::MiddleCenter, Color::white());
  r.drawRoundedRect({W - 124 * s, H - 124 * s, 100 * s, 100 * s}, 50 * s, {0.10f, 0.16f, 0.28f, 0.75f});
  RectStyle gauge;
  gauge.color = {1.0f, 0.45f, 0.15f, 1};
  gauge.cornerRadius = 42 * s;
  // The sweep covers 0.72 of a turn, about 259 degrees. The "72" drawn over it is separate text,
  // so change both together.
  gauge.fill = {FillMethod::Radial360, 0.72f, FillOrigin::Top, true};
  r.drawRect({W - 116 * s, H - 116 * s, 84 * s, 84 * s}, gauge);
  // Panel, gauge and this disc share one centre, 74 units in from the right and bottom. Drawn
  // after the gauge, the disc hides its middle and leaves a ring 16 units thick.
  r.drawRoundedRect({W - 100 * s, H - 100 * s, 52 * s, 52 * s}, 26 * s, {0.10f, 0.16f, 0.28f, 1});
  r.drawText(w.bold, static_cast<int>(20 * s), "72", {W - 100 * s, H - 100 * s, 52 * s, 52 * s},
             TextAlign::MiddleCenter, Color::white());
  r.endFrame();
}

// Every model on a grid, labelled, for looking the set over.
void drawGallery(World& w, int width, int height) {
  Renderer& r = w.renderer;
  r.beginFrame(width, height);
  r.setEnvironment(sunnyDay());
  const std::vector<std::string_view>& names = models::names();
  // Rounds up so a partly filled last row still gets its space: 17 models in 8 columns need 3
  // rows.
  const int cols = 8, rows = static_cast<int>((names.size() + cols - 1) / cols);
  const float cellW = static_cast<float>(width) / cols, cellH = static_cast<float>(height) / rows;
  for (size_t i = 0; i < names.size(); ++i) {
    const models::ModelInfo* info = models::info(names[i]);
    int cx = static_cast<int>(i) % cols, cy = static_cast<int>(i) / cols;
    // Built again because the uploaded meshes are kept only as handles, and framing the model
    // needs its bounds.
    Bounds b = models::build(names[i])->bounds();
    // Centred models are lifted to stand on the gallery's ground.
    Vec3 lift{0, info->centredOrigin ? -b.min.y : 0.0f, 0};
    // Half the diagonal of the bounds. The floor of 0.4 keeps the camera at least 0.96 units from
    // the centre of a tiny model.
    float radius = std::max(b.size().length() * 0.5f, 0.4f);
    Camera cam;
    // The viewport is given in fractions of the picture and counts y from the bottom, while the
    // label below uses pixels from the top, hence the flip. With 3 rows the top row starts at y
    // 0.667.
    cam.viewport = {cx * cellW / width, 1.0f - (cy + 1) * cellH / height, cellW / width, cellH / height};
    cam.rotation = Quat::euler(25, 215, 0);
    Vec3 target = b.center() + lift;
    // Steps back from the target along the camera's own view axis, so the model's centre stays in
    // the middle of the cell at whatever angle is set above.
    cam.position = target - cam.rotation * Vec3{0, 0, radius * 2.4f};
    cam.fovDeg = 40;
    // The camera is changed once per cell within a single frame, so it must be set before that
    // cell's draws.
    r.setCamera(cam);
    std::string name(names[i]);
    // These two are flat ground pieces themselves and get no patch beneath them. For the others
    // the patch lies 0.001 lower, so it does not share a plane with a model's base.
    if (name != "ground" && name != "road")
      w.draw("ground", {0, -0.001f, 0}, 0, Color::white(), {0.2f, 1, 0.2f});
    Color tint = info->tinted == "none" ? Color::white() : Color{0.95f, 0.35f, 0.25f};
    if (info->wheels.empty())
      w.draw(name, lift, 0, tint);
    else
      w.vehicle(name, lift, 0, tint);
    r.drawText(w.font, 13, name, {cx * cellW, cy * cellH + 4, cellW, 18}, TextAlign::UpperCenter,
               {0.1f, 0.12f, 0.2f, 1});
  }
  r.endFrame();
}

// Returns the exit code that main passes on. The scene is laid out for the drawable size the
// context reports, which need not equal the size asked for.
int writePicture(const char* path, int width, int height, bool gallery) {
  World w;
  if (!w.open(width, height, 4)) {
    std::fprintf(stderr, "render preview: no GL context\n");
    return 1;
  }
  if (gallery)
    drawGallery(w, w.gl.drawableWidth(), w.gl.drawableHeight());
  else
    drawShowcase(w, w.gl.drawableWidth(), w.gl.drawableHeight());
  bool ok = w.gl.savePng(path, &w.log);
  std::printf("%s %s (%dx%d, %s)\n", ok ? "wrote" : "could not write", path, w.gl.drawableWidth(),
              w.gl.drawableHeight(), w.gl.versionString().c_str());
  return ok ? 0 : 1;
}

// ~300 meshes in a grid of props and vehicles, 50 UI elements with text.
void drawBenchFrame(World& w, int width, int height, int frame) {
  Renderer& r = w.renderer;
  r.beginFrame(width, height);
  r.setEnvironment(sunnyDay());
  Camera cam;
  cam.position = {0, 12, -30};
  cam.rotation = Quat::euler(18, 0, 0);
  r.setCamera(cam);
  TextureHandle asphalt = r.generatedTexture(GeneratedTexture::AsphaltNoise);
  w.draw("ground", {0, 0, 40}, 0, Color::white(), {2, 1, 2}, r.generatedTexture(GeneratedTexture::Grass),
         {2, 2});
  for (int i = 0; i < 8; ++i) w.draw("road", {0, 0, 20.0f * i}, 0, Color::white(), Vec3::one(), asphalt);
  static const char* kProps[] = {"traffic_cone", "tree", "lamp_post", "barrier",
                                 "kerb",         "wall", "pump",      "tree_pine"};
  // Starts at 9 for the ground and eight road pieces; the grid adds 20 * 12 = 240. Vehicle bodies
  // and wheels come on top uncounted and bring the total to about 300.
  int n = 9;
  for (int z = 0; z < 20; ++z)
    for (int x = 0; x < 12; ++x, ++n) {
      // Splits the columns to leave the road clear: columns 0 to 5 run from x -36 to -11, columns
      // 6 to 11 from 6 to 31.
      float px = (x - 6) * 5.0f + (x >= 6 ? 6.0f : -6.0f);
      // The sum shifts the pattern by one in each row, so two props drawn in succession are never
      // the same model.
      w.draw(kProps[(x + z) % 8], {px, 0, z * 7.0f}, static_cast<float>(x * 30));
    }
  // Trucks take the even places at x 1.9 and cars the odd ones at -1.9, 12 units apart. The spin
  // advances ten degrees a frame, so wheel matrices differ between frames while the rest of the
  // scene stays put.
  for (int i = 0; i < 10; ++i)  // 10 vehicles with 4-6 wheels each
    w.vehicle(i % 2 ? "car" : "truck", {i % 2 ? -1.9f : 1.9f, 0.02f, 8.0f + i * 12.0f}, 0,
              {0.2f + 0.08f * i, 0.4f, 0.9f - 0.07f * i}, static_cast<float>(frame * 10));
  const float W = static_cast<float>(width);
  for (int i = 0; i < 25; ++i) {
    // Five columns by five rows. At 1280 pixels wide the columns are 248 apart and each box is 240
    // wide, leaving a gap of 8. With a label per box this makes the 50 elements.
    Rect rc{20.0f + (i % 5) * (W - 40) / 5, 20.0f + (i / 5) * 60.0f, (W - 80) / 5, 48};
    r.drawRoundedRect(rc, 12, {0.1f, 0.16f, 0.28f, 0.8f});
    r.drawText(w.bold, 20, "Label " + std::to_string(i), rc, TextAlign::MiddleCenter, Color::white());
  }
  benchmark::DoNotOptimize(n);
  r.endFrame();
}

void BM_RenderFrame(benchmark::State& state) {
  World w;
  if (!w.open(1280, 720, 0)) {
    state.SkipWithError("no GL context");
    return;
  }
  int frame = 0;
  FrameStats stats;
  double cpu = 0;
  for (auto _ : state) {
    drawBenchFrame(w, 1280, 720, frame++);
    // Read after the frame has ended, so the figures are those of the frame just drawn.
    stats = w.renderer.lastStats();
    cpu += stats.cpuMs;
  }
  // These counts come from the last frame alone, which can stand for the others because only the
  // wheel angle changes.
  state.counters["draw_calls"] = stats.drawCalls;
  state.counters["triangles"] = stats.triangles;
  state.counters["meshes"] = stats.meshesDrawn;
  state.counters["ui_batches"] = stats.uiBatches;
  // The mean of the renderer's own CPU figure per frame, separate from the time the library
  // measures around the loop. The lower limit of 1 avoids dividing by zero if no frame ran.
  state.counters["cpu_ms"] = benchmark::Counter(cpu / std::max(frame, 1));
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The same frame waited out on the GPU side (glFinish through a read-back of one frame's pixels).
void BM_RenderFrameFinished(benchmark::State& state) {
  World w;
  if (!w.open(1280, 720, 0)) {
    state.SkipWithError("no GL context");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    drawBenchFrame(w, 1280, 720, frame++);
    // Inside the timed loop, so any waiting in the swap counts towards the result. open() turns
    // vsync off, which keeps the display's refresh rate from setting the pace.
    w.gl.swap();
  }
  state.counters["draw_calls"] = w.renderer.lastStats().drawCalls;
}
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond);

// Text layout alone (the UI measures with the same call every frame).
void BM_TextLayout(benchmark::State& state) {
  Font f;
  if (!f.loadFile(kFontPath)) {
    state.SkipWithError("no font");
    return;
  }
  const std::string text = "Deliver the fuel to the station before the time runs out!";
  for (auto _ : state) {
    // Picks a size from 10 to 60 for the box. The layout call then uses the same 300 by 80 box and
    // the same flag, so the size suits the limits it was chosen for.
    int size = f.fitSize(text, 300, 80, 10, 60, true);
    TextLayout l = f.layout(text, size, {0, 0, 300, 80}, TextAlign::MiddleCenter, true);
    benchmark::DoNotOptimize(l.quads.data());
  }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Picture options are looked for before the library sees the arguments, since it would report
  // them as unrecognised. The first one followed by a path wins; one given last, without a path,
  // falls through and ends the run with exit code 1.
  for (int i = 1; i < argc; ++i) {
    bool preview = std::strcmp(argv[i], "--preview") == 0, gallery = std::strcmp(argv[i], "--gallery") == 0;
    if ((preview || gallery) && i + 1 < argc) {
      // Width and height count only as a pair: with a width alone the picture is 1280 by 720.
      int w = i + 3 < argc ? std::atoi(argv[i + 2]) : 1280, h = i + 3 < argc ? std::atoi(argv[i + 3]) : 720;
      return writePicture(argv[i + 1], w, h, gallery);
    }
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
