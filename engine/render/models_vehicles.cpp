// SPDX-License-Identifier: MIT
// The vehicles, their wheels, the bodies and cabs that mount on them, and the rider.
#include "engine/render/model_parts.h"

namespace rh::gfx::models::parts {

// ---------------------------------------------------------------- vehicles

namespace {

struct CarShape {
  std::vector<Vec2> lower;  // (z, y) side profile of the lower body
  float hwLow, hwLowTop;
  Vec2 a, bRoof, c, d;  // cabin: windscreen base, roof front, roof rear, rear window base
  float hwCabin, hwRoof;
  float frontZ, rearZ, lightY;
  std::vector<Vec3> wheels;
  float wheelR;
};

}  // namespace

// Glass and pillars on a tapered cabin extruded from the quad a-b-c-d.
static void carCabin(MeshBuilder& b, const CarShape& s) {
  b.setColor(kWhite);
  std::vector<Vec2> prof{s.a, s.bRoof, s.c, s.d};
  b.extrudeX(prof, s.hwCabin, s.hwRoof);
  float ymin = std::min(s.a.y, s.d.y), ymax = std::max(s.bRoof.y, s.c.y);
  auto hw = [&](float y) { return s.hwCabin + (s.hwRoof - s.hwCabin) * (y - ymin) / (ymax - ymin); };
  Vec2 mid = (s.a + s.bRoof + s.c + s.d) * 0.25f;
  // A glass pane on the face over edge p-q, inset from its ends and sides.
  auto pane = [&](Vec2 p, Vec2 q) {
    Vec2 e = q - p;
    Vec2 n{e.y, -e.x};
    Vec2 toMid = mid - p;
    if (n.x * toMid.x + n.y * toMid.y > 0) n = n * -1.0f;
    float l = std::sqrt(n.x * n.x + n.y * n.y);
    n = n * (0.012f / l);
    Vec2 p0 = p + e * 0.08f + n, p1 = p + e * 0.92f + n;
    float i0 = hw(p0.y) - 0.08f, i1 = hw(p1.y) - 0.08f;
    panel(b, kGlass, {{-i0, p0.y, p0.x}, {i0, p0.y, p0.x}, {i1, p1.y, p1.x}, {-i1, p1.y, p1.x}},
          {0, n.y, n.x});
  };
  pane(s.a, s.bRoof);
  pane(s.c, s.d);
  // Side windows: the cabin outline shrunk towards its middle, split by a body-coloured pillar.
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    std::vector<Vec3> win;
    for (Vec2 p : prof) {
      Vec2 q = mid + (p - mid) * 0.80f;
      q.y = std::max(q.y, ymin + 0.06f);
      win.push_back({fs * (hw(q.y) + 0.012f), q.y, q.x});
    }
    panel(b, kGlass, win, {fs, 0, 0});
    float pz = s.bRoof.x + (s.c.x - s.bRoof.x) * 0.42f;
    float y0 = ymin + 0.02f, y1 = ymax - 0.03f;
    panel(b, kWhite,
          {{fs * (hw(y0) + 0.02f), y0, pz - 0.06f},
           {fs * (hw(y0) + 0.02f), y0, pz + 0.06f},
           {fs * (hw(y1) + 0.02f), y1, pz + 0.06f},
           {fs * (hw(y1) + 0.02f), y1, pz - 0.06f}},
          {fs, 0, 0});
  }
}

static void carBody(MeshBuilder& b, const CarShape& s) {
  b.setColor(kWhite);
  b.extrudeX(s.lower, s.hwLow, s.hwLowTop);
  carCabin(b, s);
  float ylo = s.lower[0].y;
  // Wheel arches: dark half-discs on the sides behind the wheels.
  for (Vec3 w : s.wheels) {
    if (w.x > 0) continue;
    for (int side = -1; side <= 1; side += 2) {
      float fs = static_cast<float>(side);
      std::vector<Vec3> arch;
      float r = s.wheelR + 0.07f;
      for (int i = 0; i <= 8; ++i) {
        float a = kPi * static_cast<float>(i) / 8.0f;
        float y = std::max(w.y + std::sin(a) * r, ylo);
        arch.push_back({fs * (s.hwLow + 0.004f), y, w.z + std::cos(a) * r});
      }
      panel(b, kBlack, arch, {fs, 0, 0});
    }
  }
  // Bumpers, lights, grille, mirrors.
  float bw = s.hwLow * 2 + 0.04f;
  box(b, kDark, {0, ylo + 0.1f, s.frontZ - 0.02f}, {bw, 0.2f, 0.16f});
  box(b, kDark, {0, ylo + 0.1f, s.rearZ + 0.02f}, {bw, 0.2f, 0.16f});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    box(b, kHeadlight, {fs * (s.hwLow - 0.25f), s.lightY, s.frontZ - 0.02f}, {0.36f, 0.12f, 0.08f});
    box(b, kTaillight, {fs * (s.hwLow - 0.22f), s.lightY + 0.02f, s.rearZ + 0.02f}, {0.34f, 0.12f, 0.08f});
    box(b, kWhite, {fs * (s.hwCabin + 0.05f), s.a.y + 0.08f, s.a.x - 0.15f}, {0.1f, 0.1f, 0.1f});  // mirror
  }
  box(b, kBlack, {0, s.lightY - 0.04f, s.frontZ - 0.01f}, {0.7f, 0.14f, 0.06f});
  box(b, kNearWhite, {0, ylo + 0.12f, s.rearZ}, {0.5f, 0.12f, 0.04f});  // number plate
}

static CarShape saloon() {
  CarShape s;
  s.lower = {{-2.1f, 0.28f}, {2.1f, 0.28f},  {2.12f, 0.55f},  {2.0f, 0.78f},
             {0.9f, 0.92f},  {-1.5f, 0.95f}, {-2.05f, 0.86f}, {-2.12f, 0.55f}};
  s.hwLow = 0.88f;
  s.hwLowTop = 0.84f;
  s.a = {0.85f, 0.90f};
  s.bRoof = {0.05f, 1.42f};
  s.c = {-1.0f, 1.44f};
  s.d = {-1.62f, 0.93f};
  s.hwCabin = 0.80f;
  s.hwRoof = 0.66f;
  s.frontZ = 2.1f;
  s.rearZ = -2.1f;
  s.lightY = 0.66f;
  s.wheelR = 0.33f;
  s.wheels = {{-0.78f, 0.33f, 1.35f}, {0.78f, 0.33f, 1.35f}, {-0.78f, 0.33f, -1.3f}, {0.78f, 0.33f, -1.3f}};
  return s;
}

static CarShape hatch() {
  CarShape s;
  s.lower = {{-1.92f, 0.28f}, {1.95f, 0.28f},  {1.97f, 0.55f}, {1.85f, 0.76f},
             {0.8f, 0.9f},    {-1.85f, 0.95f}, {-1.95f, 0.6f}};
  s.hwLow = 0.86f;
  s.hwLowTop = 0.82f;
  s.a = {0.75f, 0.88f};
  s.bRoof = {0.0f, 1.44f};
  s.c = {-1.55f, 1.46f};
  s.d = {-1.86f, 0.93f};
  s.hwCabin = 0.79f;
  s.hwRoof = 0.67f;
  s.frontZ = 1.95f;
  s.rearZ = -1.93f;
  s.lightY = 0.66f;
  s.wheelR = 0.33f;
  s.wheels = {{-0.77f, 0.33f, 1.25f}, {0.77f, 0.33f, 1.25f}, {-0.77f, 0.33f, -1.22f}, {0.77f, 0.33f, -1.22f}};
  return s;
}

static CarShape pickup() {
  CarShape s;
  s.lower = {{-2.4f, 0.36f}, {2.4f, 0.36f}, {2.42f, 0.65f}, {2.3f, 0.95f}, {1.0f, 1.06f}, {-2.4f, 1.06f}};
  s.hwLow = 0.93f;
  s.hwLowTop = 0.92f;
  s.a = {0.95f, 1.04f};
  s.bRoof = {0.3f, 1.62f};
  s.c = {-0.55f, 1.64f};
  s.d = {-0.72f, 1.04f};
  s.hwCabin = 0.86f;
  s.hwRoof = 0.76f;
  s.frontZ = 2.4f;
  s.rearZ = -2.4f;
  s.lightY = 0.8f;
  s.wheelR = 0.33f;
  s.wheels = {{-0.8f, 0.33f, 1.55f}, {0.8f, 0.33f, 1.55f}, {-0.8f, 0.33f, -1.5f}, {0.8f, 0.33f, -1.5f}};
  return s;
}

static MeshData car(const CarShape& s) {
  MeshBuilder b;
  carBody(b, s);
  return b.take();
}

MeshData carSaloon() { return car(saloon()); }
MeshData carHatch() { return car(hatch()); }
std::vector<Vec3> saloonWheels() { return saloon().wheels; }
std::vector<Vec3> hatchWheels() { return hatch().wheels; }
std::vector<Vec3> pickupWheels() { return pickup().wheels; }

MeshData carPickup() {
  CarShape s = pickup();
  MeshBuilder b;
  carBody(b, s);
  // The open bed: a dark floor sunk into the body top behind the cab, with its side walls' tops.
  boxMinMax(b, kDark, {-0.8f, 1.061f, -2.3f}, {0.8f, 1.07f, -0.8f});
  boxMinMax(b, kWhite, {-0.93f, 1.06f, -2.4f}, {-0.8f, 1.12f, -0.75f});
  boxMinMax(b, kWhite, {0.8f, 1.06f, -2.4f}, {0.93f, 1.12f, -0.75f});
  boxMinMax(b, kWhite, {-0.93f, 1.06f, -2.4f}, {0.93f, 1.12f, -2.28f});
  return b.take();
}

// One wheel: tyre, rim and hub around an axle along X.
MeshData wheel(float radius, float width, Color rim) {
  MeshBuilder b;
  b.pushTransform(Mat4::trs({-width * 0.5f, 0, 0}, kAlongX, Vec3::one()));
  b.setColor(kTyre);
  b.cylinder({}, radius, width, 16, true, true);
  b.setColor(rim);
  b.cylinder({0, -0.004f, 0}, radius * 0.62f, width + 0.008f, 12, false, true);
  b.setColor(kDark);
  b.cylinder({0, -0.008f, 0}, radius * 0.2f, width + 0.016f, 8, false, true);
  b.popTransform();
  // Tread blocks so a spinning wheel shows it turns.
  for (int i = 0; i < 12; ++i) {
    float a = 2 * kPi * static_cast<float>(i) / 12.0f;
    // Sunk into the tyre so the wheel's radius stays the contact radius.
    Vec3 c{0, std::sin(a) * (radius - 0.009f), std::cos(a) * (radius - 0.009f)};
    b.pushTransform(Mat4::trs(c, Quat::axisAngle({1, 0, 0}, kPi / 2 - a), Vec3::one()));  // thin side radial
    // The face towards the axle lies inside the tyre.
    openBox(b, kBlack, {}, {width * 0.9f, 0.017f, radius * 0.16f}, kAllFaces & ~kBottom);
    b.popTransform();
  }
  return b.take();
}

static void truckCab(MeshBuilder& b) {
  b.setColor(kWhite);
  b.extrudeX({{1.75f, 0.95f}, {4.0f, 0.95f}, {4.0f, 2.35f}, {3.85f, 3.05f}, {3.6f, 3.2f}, {1.75f, 3.2f}},
             1.25f, 1.2f);
  // Windscreen, side windows, grille, lights, bumper, steps, mirrors.
  panel(b, kGlass,
        {{-1.08f, 2.1f, 4.012f}, {1.08f, 2.1f, 4.012f}, {1.0f, 2.95f, 3.862f}, {-1.0f, 2.95f, 3.862f}},
        {0, 0.2f, 1});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    float x = fs * 1.245f;
    panel(b, kGlass, {{x, 2.1f, 2.9f}, {x, 2.1f, 3.8f}, {x, 2.95f, 3.7f}, {x, 2.95f, 2.9f}}, {fs, 0, 0});
    box(b, kHeadlight, {fs * 0.9f, 1.25f, 4.02f}, {0.4f, 0.2f, 0.06f});
    box(b, kOrange, {fs * 1.15f, 1.25f, 4.02f}, {0.12f, 0.2f, 0.06f});
    box(b, kDark, {fs * 1.1f, 0.75f, 3.3f}, {0.35f, 0.08f, 0.5f});  // step
    limb(b, kDark, {fs * 1.2f, 2.55f, 3.9f}, {fs * 1.3f, 2.6f, 3.9f}, 0.05f, 0.05f);
    box(b, kDark, {fs * 1.33f, 2.5f, 3.9f}, {0.05f, 0.45f, 0.2f});  // mirror
    // Door line.
    panel(b, kDark,
          {{x * 1.002f, 1.0f, 2.85f},
           {x * 1.002f, 1.0f, 2.9f},
           {x * 1.002f, 3.0f, 2.9f},
           {x * 1.002f, 3.0f, 2.85f}},
          {fs, 0, 0});
  }
  box(b, kDark, {0, 1.5f, 4.02f}, {1.3f, 0.55f, 0.05f});
  for (float y = 1.3f; y < 1.75f; y += 0.12f) box(b, kSteel, {0, y, 4.05f}, {1.25f, 0.03f, 0.03f});
  box(b, kDark, {0, 0.75f, 3.95f}, {2.5f, 0.35f, 0.22f});
  box(b, kWhite, {0, 3.24f, 2.8f}, {2.2f, 0.08f, 1.4f});  // roof deflector
}

static void truckChassis(MeshBuilder& b) {
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    boxMinMax(b, kDark, {fs * 0.55f - 0.1f, 0.7f, -4.0f}, {fs * 0.55f + 0.1f, 1.0f, 3.9f});  // rails
    rod(b, kSteel, {fs * 0.95f, 0.75f, -0.6f}, {fs * 0.95f, 0.75f, 0.6f}, 0.26f, 12);        // fuel tanks
    // Fenders over the wheels.
    boxSpanX(b, kDark, fs * 0.83f, fs * 1.25f, 1.14f, 1.2f, 2.3f, 3.5f);
    boxSpanX(b, kDark, fs * 0.83f, fs * 1.25f, 1.14f, 1.2f, -3.75f, -1.25f);
    box(b, kTaillight, {fs * 1.0f, 1.0f, -4.0f}, {0.3f, 0.15f, 0.06f});
  }
  // Flatbed with side boards.
  boxMinMax(b, kSteel, {-1.25f, 1.0f, -4.0f}, {1.25f, 1.35f, 1.65f});
  boxMinMax(b, kDark, {-1.25f, 1.0f, -4.02f}, {1.25f, 1.1f, 1.65f});
  boxMinMax(b, kDark, {-1.2f, 0.6f, -4.05f}, {1.2f, 0.75f, -3.9f});    // rear bar
  boxMinMax(b, kDark, {-0.15f, 0.75f, -4.3f}, {0.15f, 0.95f, -3.9f});  // hitch
}

// A steering wheel leaning back towards the driver, on a column down into the dashboard.
static void steeringWheel(MeshBuilder& b, Vec3 hub, float radius, Vec3 columnEnd) {
  const Quat lean = Quat::axisAngle({1, 0, 0}, -0.45f);
  rod(b, kBlack, hub, columnEnd, radius * 0.17f, 8);
  const int n = 16;
  for (int i = 0; i < n; ++i) {
    float a0 = 2 * kPi * static_cast<float>(i) / n, a1 = 2 * kPi * static_cast<float>(i + 1) / n;
    limb(b, kBlack, hub + lean * Vec3{std::cos(a0) * radius, std::sin(a0) * radius, 0},
         hub + lean * Vec3{std::cos(a1) * radius, std::sin(a1) * radius, 0}, radius * 0.19f, radius * 0.19f);
  }
  for (float a : {0.0f, kPi, -kPi / 2})
    limb(b, kDark, hub, hub + lean * Vec3{std::cos(a) * radius * 0.92f, std::sin(a) * radius * 0.92f, 0},
         radius * 0.17f, radius * 0.08f);
}

// Two dials with their needles on the dashboard's face towards the driver (the face at `z`).
static void dials(MeshBuilder& b, float x0, float x1, float y, float z, float r) {
  for (float x : {x0, x1}) {
    b.setColor(kNearWhite);
    b.pushTransform(Mat4::trs({x, y, z - 0.01f}, kAlongZ, Vec3::one()));
    b.cylinder({}, r, 0.01f, 12, false, true);
    b.popTransform();
    limb(b, kOrange, {x, y, z - 0.015f}, {x + r * 0.65f, y + r * 0.65f, z - 0.015f}, r * 0.14f, 0.005f);
  }
}

// The cab seen from the driver's seat: dashboard with its instrument hood, steering wheel, the
// pillars round the windscreen and side windows, door panels and the roof lining. It lines the
// cab's shell from inside, in the truck's space; the windows are left open.
MeshData truckCabInterior() {
  MeshBuilder b;
  const Color trim{0.30f, 0.31f, 0.33f}, lining{0.72f, 0.71f, 0.68f};
  // Dashboard, its top just over the windscreen's lower edge, and the hood over the dials.
  boxMinMax(b, kDark, {-1.2f, 1.5f, 3.35f}, {1.2f, 2.14f, 3.98f});
  boxMinMax(b, kBlack, {-0.85f, 2.14f, 3.5f}, {-0.25f, 2.22f, 3.72f});
  dials(b, -0.72f, -0.38f, 1.98f, 3.35f, 0.11f);
  boxMinMax(b, trim, {0.1f, 1.85f, 3.33f}, {0.6f, 2.0f, 3.36f});  // radio
  steeringWheel(b, {-0.55f, 2.0f, 3.1f}, 0.24f, {-0.55f, 1.8f, 3.4f});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    // Windscreen pillar, from the dashboard's corner up to the roof.
    limb(b, trim, {fs * 1.12f, 2.12f, 3.95f}, {fs * 1.05f, 3.0f, 3.78f}, 0.14f, 0.1f);
    // Door panel under the side window, the pillar behind the door, and the window's top rail.
    boxSpanX(b, trim, fs * 1.16f, fs * 1.22f, 0.95f, 2.08f, 1.8f, 3.95f);
    boxSpanX(b, trim, fs * 1.1f, fs * 1.22f, 2.0f, 3.1f, 2.7f, 2.9f);
    boxSpanX(b, trim, fs * 1.1f, fs * 1.22f, 2.95f, 3.1f, 2.7f, 3.85f);
    boxSpanX(b, kBlack, fs * 1.02f, fs * 1.14f, 2.1f, 2.14f, 2.95f, 3.2f);  // sill
  }
  // Roof lining, with a sun visor folded up over the driver, and the back wall.
  boxMinMax(b, lining, {-1.22f, 3.02f, 1.8f}, {1.22f, 3.12f, 3.85f});
  boxMinMax(b, trim, {-0.95f, 2.94f, 3.45f}, {-0.2f, 3.02f, 3.78f});
  boxMinMax(b, lining, {-1.22f, 0.95f, 1.78f}, {1.22f, 3.12f, 1.85f});
  return b.take();
}

// The same inside a car, in the car's space (for the saloon, the hatchback and the pickup alike):
// the dashboard sits under the windscreen's foot, so the bonnet shows beyond it.
MeshData carCabInterior() {
  MeshBuilder b;
  const Color trim{0.26f, 0.27f, 0.29f}, lining{0.72f, 0.71f, 0.68f};
  boxMinMax(b, kDark, {-0.8f, 0.62f, 0.5f}, {0.8f, 0.93f, 0.85f});
  boxMinMax(b, kBlack, {-0.6f, 0.93f, 0.55f}, {-0.1f, 0.99f, 0.72f});
  dials(b, -0.5f, -0.22f, 0.85f, 0.5f, 0.07f);
  steeringWheel(b, {-0.35f, 0.9f, 0.42f}, 0.17f, {-0.35f, 0.78f, 0.62f});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    limb(b, trim, {fs * 0.78f, 0.92f, 0.84f}, {fs * 0.66f, 1.4f, 0.06f}, 0.09f, 0.07f);
    boxSpanX(b, trim, fs * 0.76f, fs * 0.82f, 0.5f, 0.95f, -1.0f, 0.85f);
  }
  boxMinMax(b, lining, {-0.7f, 1.36f, -1.0f}, {0.7f, 1.42f, 0.12f});
  return b.take();
}

MeshData truck() {
  MeshBuilder b;
  truckCab(b);
  truckChassis(b);
  return b.take();
}

MeshData truckCabOnly() {
  MeshBuilder b;
  truckCab(b);
  return b.take();
}
MeshData truckChassisOnly() {
  MeshBuilder b;
  truckChassis(b);
  return b.take();
}

// A box van body on the bed behind the cab: white panels with a red and yellow livery stripe and
// dark rear doors. Takes the trim material, so the cab keeps the paint.
static void vanBox(MeshBuilder& b) {
  boxMinMax(b, kWhite, {-1.25f, 1.35f, -4.0f}, {1.25f, 3.45f, 1.6f});
  boxMinMax(b, kDark, {-1.2f, 3.45f, -3.9f}, {1.2f, 3.5f, 1.5f});  // roof rim
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side), x = fs * 1.253f;
    panel(b, kKerbRed, {{x, 1.75f, -3.8f}, {x, 1.75f, 1.4f}, {x, 2.15f, 1.4f}, {x, 2.15f, -3.8f}}, {fs, 0, 0});
    panel(b, kYellow, {{x, 2.2f, -3.8f}, {x, 2.2f, 1.4f}, {x, 2.3f, 1.4f}, {x, 2.3f, -3.8f}}, {fs, 0, 0});
  }
  panel(b, kDark, {{-1.15f, 1.45f, -4.012f}, {1.15f, 1.45f, -4.012f}, {1.15f, 3.35f, -4.012f}, {-1.15f, 3.35f, -4.012f}},
        {0, 0, -1});
  panel(b, kSteel, {{-0.03f, 1.45f, -4.02f}, {0.03f, 1.45f, -4.02f}, {0.03f, 3.35f, -4.02f}, {-0.03f, 3.35f, -4.02f}},
        {0, 0, -1});
}

// A tipper's open steel bin on the bed, ribbed along its sides, with hazard stripes at the tail.
static void tipperBin(MeshBuilder& b) {
  boxMinMax(b, kWhite, {-1.2f, 1.35f, -4.0f}, {1.2f, 1.5f, 1.5f});  // floor
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    boxSpanX(b, kWhite, fs * 1.1f, fs * 1.25f, 1.35f, 2.6f, -4.0f, 1.5f);  // side walls
    for (float z = -3.6f; z < 1.3f; z += 0.8f) boxSpanX(b, kSteel, fs * 1.25f, fs * 1.3f, 1.4f, 2.55f, z - 0.06f, z + 0.06f);
  }
  boxMinMax(b, kWhite, {-1.25f, 1.35f, 1.35f}, {1.25f, 3.0f, 1.6f});   // headboard over the cab's back
  boxMinMax(b, kWhite, {-1.25f, 1.35f, -4.05f}, {1.25f, 2.5f, -3.9f});  // tailgate
  hazard(b, {-1.2f, 1.5f, -4.06f}, {1.2f, 1.5f, -4.06f}, 0.04f, 0.2f, 0.3f);
  boxMinMax(b, kDark, {-1.1f, 1.5f, -3.85f}, {1.1f, 1.52f, 1.3f});  // the bin's inside
}

MeshData truckVan() {
  MeshBuilder b;
  truckCab(b);
  truckChassis(b);
  vanBox(b);
  return b.take();
}
MeshData truckTipper() {
  MeshBuilder b;
  truckCab(b);
  truckChassis(b);
  tipperBin(b);
  return b.take();
}
MeshData vanBoxOnly() {
  MeshBuilder b;
  vanBox(b);
  return b.take();
}
MeshData tipperBinOnly() {
  MeshBuilder b;
  tipperBin(b);
  return b.take();
}

MeshData tankerBody() {
  MeshBuilder b;
  const float r = 0.95f, cy = 2.3f, z0 = -3.7f, z1 = 1.5f;
  b.setColor(kWhite);
  b.pushTransform(Mat4::trs({0, cy, z0}, kAlongZ, Vec3::one()));
  b.cylinder({}, r, z1 - z0, 20, true, false);
  b.setColor(kNearWhite * 0.85f);
  // Domed ends.
  b.pushTransform(Mat4::trs({0, z1 - z0, 0}, Quat::identity(), Vec3::one()));
  b.frustum({}, r, r * 0.55f, 0.22f, 20, true, true);
  b.popTransform();
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({1, 0, 0}, kPi), Vec3::one()));
  b.frustum({}, r, r * 0.55f, 0.22f, 20, true, true);
  b.popTransform();
  b.popTransform();
  // Bands, saddles, walkway, hatches, ladder.
  for (float z : {-2.6f, -0.6f, 1.0f}) {
    b.setColor(kSteel);
    b.pushTransform(Mat4::trs({0, cy, z}, kAlongZ, Vec3::one()));
    b.cylinder({}, r + 0.02f, 0.12f, 20, true, false);
    b.popTransform();
    boxMinMax(b, kDark, {-0.8f, 1.35f, z - 0.1f}, {0.8f, 1.6f, z + 0.1f});
  }
  boxMinMax(b, kSteel, {-0.3f, cy + r - 0.02f, -3.4f}, {0.3f, cy + r + 0.04f, 1.2f});
  for (float z : {-2.0f, 0.2f}) rod(b, kSteel, {0, cy + r - 0.05f, z}, {0, cy + r + 0.12f, z}, 0.25f, 10);
  for (int side = -1; side <= 1; side += 2)
    rod(b, kSteel, {0.25f * side, 1.4f, -3.98f}, {0.25f * side, cy + r, -3.98f}, 0.025f, 6);
  for (float y = 1.6f; y < cy + r; y += 0.3f)
    rod(b, kSteel, {-0.25f, y, -3.98f}, {0.25f, y, -3.98f}, 0.02f, 6);
  return b.take();
}

MeshData transporterBody() {
  MeshBuilder b;
  // Posts along both sides from the bed to the upper deck, rails, and the upper deck itself.
  for (int side = -1; side <= 1; side += 2) {
    float x = 1.15f * static_cast<float>(side);
    for (float z : {-3.9f, -2.3f, -0.7f, 0.9f})
      boxMinMax(b, kWhite, {x - 0.08f, 1.35f, z - 0.08f}, {x + 0.08f, 3.0f, z + 0.08f});
    boxMinMax(b, kWhite, {x - 0.1f, 2.85f, -4.0f}, {x + 0.1f, 3.05f, 1.6f});
    boxMinMax(b, kWhite, {x - 0.06f, 1.9f, -4.0f}, {x + 0.06f, 2.0f, 1.6f});
  }
  for (float z : {-3.2f, -1.5f, 0.2f})
    boxMinMax(b, kDark, {-1.1f, 2.82f, z - 0.06f}, {1.1f, 2.88f, z + 0.06f});
  for (float x : {-0.75f, 0.75f})
    boxMinMax(b, kSteel, {x - 0.3f, 2.88f, -4.0f}, {x + 0.3f, 2.93f, 1.6f});  // tracks
  // Headboard behind the cab.
  boxMinMax(b, kWhite, {-1.25f, 1.35f, 1.6f}, {1.25f, 3.1f, 1.7f});
  return b.take();
}

MeshData trailer() {
  MeshBuilder b;
  const float z0 = -3.3f, z1 = 3.3f;
  boxMinMax(b, kWhite, {-1.25f, 1.2f, z0}, {1.25f, 3.3f, z1});
  boxMinMax(b, kDark, {-1.2f, 0.75f, z0}, {1.2f, 1.2f, z1});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    // A stripe along the side and fenders over the wheels.
    panel(b, kKerbRed,
          {{fs * 1.252f, 1.5f, z0 + 0.2f},
           {fs * 1.252f, 1.5f, z1 - 0.2f},
           {fs * 1.252f, 1.7f, z1 - 0.2f},
           {fs * 1.252f, 1.7f, z0 + 0.2f}},
          {fs, 0, 0});
    boxSpanX(b, kDark, fs * 0.83f, fs * 1.25f, 1.14f, 1.2f, -1.4f, 1.4f);
    box(b, kTaillight, {fs * 1.0f, 0.95f, z0 - 0.01f}, {0.3f, 0.15f, 0.06f});
  }
  // Rear doors and drawbar to the hitch.
  panel(b, kDark,
        {{-0.02f, 1.25f, z0 - 0.012f},
         {0.02f, 1.25f, z0 - 0.012f},
         {0.02f, 3.25f, z0 - 0.012f},
         {-0.02f, 3.25f, z0 - 0.012f}},
        {0, 0, -1});
  for (float x : {-0.6f, 0.6f}) rod(b, kSteel, {x, 1.3f, z0 - 0.03f}, {x, 3.2f, z0 - 0.03f}, 0.025f, 6);
  limb(b, kDark, {-0.9f, 0.9f, z1}, {0, 0.9f, 5.2f}, 0.12f, 0.12f);
  limb(b, kDark, {0.9f, 0.9f, z1}, {0, 0.9f, 5.2f}, 0.12f, 0.12f);
  box(b, kSteel, {0, 0.9f, 5.25f}, {0.2f, 0.16f, 0.2f});
  return b.take();
}

MeshData motorbike() {
  MeshBuilder b;
  // Engine, frame, swingarm, exhaust.
  boxMinMax(b, kSteel, {-0.2f, 0.32f, -0.25f}, {0.2f, 0.68f, 0.3f});
  box(b, kDark, {0, 0.5f, -0.3f}, {0.3f, 0.3f, 0.2f});
  limb(b, kDark, {0, 0.75f, 0.45f}, {0, 0.45f, -0.2f}, 0.08f, 0.08f);
  for (int side = -1; side <= 1; side += 2)
    limb(b, kDark, {0.09f * side, 0.45f, -0.15f}, {0.09f * side, 0.31f, -0.72f}, 0.05f, 0.07f);
  rod(b, kSteel, {0.24f, 0.35f, 0.2f}, {0.26f, 0.5f, -0.85f}, 0.045f, 8);
  // Fork and handlebars.
  for (int side = -1; side <= 1; side += 2)
    rod(b, kSteel, {0.09f * side, 0.31f, 0.72f}, {0.09f * side, 1.0f, 0.5f}, 0.03f, 6);
  rod(b, kDark, {-0.4f, 1.05f, 0.46f}, {0.4f, 1.05f, 0.46f}, 0.022f, 6);
  for (int side = -1; side <= 1; side += 2)
    rod(b, kBlack, {0.3f * side, 1.05f, 0.46f}, {0.4f * side, 1.05f, 0.46f}, 0.032f, 6);
  // Tank, seat, tail, fairing, fenders (tinted), headlight, tail light.
  b.setColor(kWhite);
  b.extrudeX({{-0.05f, 0.72f}, {0.5f, 0.78f}, {0.45f, 0.98f}, {0.0f, 0.95f}}, 0.17f, 0.13f);
  b.setColor(kBlack);
  b.extrudeX({{-0.65f, 0.82f}, {-0.02f, 0.85f}, {-0.05f, 0.93f}, {-0.6f, 0.9f}}, 0.15f, 0.13f);
  b.setColor(kWhite);
  b.extrudeX({{-1.02f, 0.88f}, {-0.55f, 0.76f}, {-0.55f, 0.9f}, {-0.98f, 0.95f}}, 0.1f, 0.08f);
  b.extrudeX({{0.45f, 0.7f}, {0.78f, 0.78f}, {0.72f, 1.08f}, {0.5f, 1.12f}}, 0.18f, 0.15f);
  panel(b, kGlass, {{-0.14f, 1.1f, 0.52f}, {0.14f, 1.1f, 0.52f}, {0.12f, 1.2f, 0.44f}, {-0.12f, 1.2f, 0.44f}},
        {0, 0.6f, 1});
  box(b, kHeadlight, {0, 0.9f, 0.77f}, {0.14f, 0.1f, 0.06f});
  box(b, kTaillight, {0, 0.9f, -1.03f}, {0.1f, 0.06f, 0.04f});
  b.setColor(kWhite);
  b.extrudeX({{0.55f, 0.6f}, {0.9f, 0.52f}, {0.92f, 0.58f}, {0.6f, 0.66f}}, 0.07f, 0.07f);
  b.extrudeX({{-1.03f, 0.45f}, {-0.75f, 0.62f}, {-0.7f, 0.68f}, {-1.0f, 0.52f}}, 0.07f, 0.07f);
  return b.take();
}

MeshData rider() {
  MeshBuilder b;
  constexpr Color kTrousers{0.20f, 0.22f, 0.30f};
  Vec3 hip{0, 0.98f, -0.3f}, shoulder{0, 1.48f, 0.05f};
  limb(b, kWhite, hip, shoulder, 0.42f, 0.26f);             // torso
  box(b, kWhite, {0, 1.5f, 0.05f}, {0.46f, 0.14f, 0.26f});  // shoulders
  b.setColor(kWhite);
  b.sphere({0, 1.7f, 0.14f}, 0.16f, 10, 7, true);  // helmet
  panel(b, kGlass, {{-0.1f, 1.66f, 0.29f}, {0.1f, 1.66f, 0.29f}, {0.1f, 1.76f, 0.27f}, {-0.1f, 1.76f, 0.27f}},
        {0, 0, 1});
  for (int side = -1; side <= 1; side += 2) {
    float fs = static_cast<float>(side);
    Vec3 sh{0.22f * fs, 1.45f, 0.05f}, el{0.27f * fs, 1.22f, 0.28f}, hand{0.33f * fs, 1.06f, 0.45f};
    limb(b, kWhite, sh, el, 0.11f, 0.11f);
    limb(b, kWhite, el, hand, 0.09f, 0.09f);
    box(b, kBlack, hand, {0.1f, 0.08f, 0.1f});
    Vec3 h{0.12f * fs, 0.95f, -0.28f}, knee{0.2f * fs, 0.82f, 0.15f}, foot{0.18f * fs, 0.38f, -0.02f};
    limb(b, kTrousers, h, knee, 0.16f, 0.16f);
    limb(b, kTrousers, knee, foot, 0.13f, 0.13f);
    box(b, kBlack, {foot.x, 0.36f, foot.z + 0.06f}, {0.12f, 0.1f, 0.26f});
  }
  return b.take();
}

}  // namespace rh::gfx::models::parts
