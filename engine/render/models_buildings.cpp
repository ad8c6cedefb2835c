// SPDX-License-Identifier: MIT
// The buildings and the fuel station.
#include "engine/render/model_parts.h"

namespace rh::gfx::models::parts {

// ---------------------------------------------------------------- buildings

// Dark window bands on all four sides of a block, one per floor.
static void windowBands(MeshBuilder& b, Vec3 size, float firstFloor, float floorH, float bandH, float inset) {
  // The glass stands 2 cm off the walls; in the same plane the two would flicker through each
  // other.
  float hx = size.x * 0.5f + 0.02f, hz = size.z * 0.5f + 0.02f;
  // Stops a band from coming within 0.6 m of the roof. For the office (14.4 high, bands of 1.6
  // every 3.2 from 1.2) the starts are 1.2, 4.4, 7.6 and 10.8; the next, 14.0, would end above
  // 13.8. `floorH` must be positive or the loop never ends.
  for (float y = firstFloor; y + bandH < size.y - 0.6f; y += floorH) {
    float y0 = y, y1 = y + bandH, ym = y + bandH * 0.55f;
    for (int s = -1; s <= 1; s += 2) {
      // Sign of the side, used for both position and normal. The corner order is the same on
      // either side, so the outward vector is what tells face() which way a panel looks.
      float fs = static_cast<float>(s);
      // Lower part darker, upper part catches the sky.
      panel(b, kGlass,
            {{-hx + inset, y0, hz * fs},
             {hx - inset, y0, hz * fs},
             {hx - inset, ym, hz * fs},
             {-hx + inset, ym, hz * fs}},
            {0, 0, fs});
      panel(b, kGlassLight,
            {{-hx + inset, ym, hz * fs},
             {hx - inset, ym, hz * fs},
             {hx - inset, y1, hz * fs},
             {-hx + inset, y1, hz * fs}},
            {0, 0, fs});
      panel(b, kGlass,
            {{hx * fs, y0, -hz + inset},
             {hx * fs, y0, hz - inset},
             {hx * fs, ym, hz - inset},
             {hx * fs, ym, -hz + inset}},
            {fs, 0, 0});
      panel(b, kGlassLight,
            {{hx * fs, ym, -hz + inset},
             {hx * fs, ym, hz - inset},
             {hx * fs, y1, hz - inset},
             {hx * fs, y1, -hz + inset}},
            {fs, 0, 0});
    }
    // Mullions: thin wall-coloured strips across the bands.
    for (float x = -hx + inset + 1.5f; x < hx - inset - 0.5f; x += 1.5f)
      for (int s = -1; s <= 1; s += 2)
        box(b, kWhite, {x, (y0 + y1) * 0.5f, (hz + 0.01f) * s}, {0.12f, bandH, 0.04f});
    // Starts one spacing in and stops 0.5 m before the end, so no sliver of glass is left there.
    // The office gets five strips a side, from z = -2.92 to 3.08. Each is 4 cm deep around a
    // centre 1 cm outside the glass, so it stands 3 cm proud.
    for (float z = -hz + inset + 1.5f; z < hz - inset - 0.5f; z += 1.5f)
      for (int s = -1; s <= 1; s += 2)
        box(b, kWhite, {(hx + 0.01f) * s, (y0 + y1) * 0.5f, z}, {0.04f, bandH, 0.12f});
  }
}

MeshData buildingOffice() {
  MeshBuilder b;
  Vec3 s{12, 14.4f, 10};
  // Centred at half its height, so the foot is at y = 0. The white takes the material colour.
  box(b, kWhite, {0, s.y * 0.5f, 0}, s);
  windowBands(b, s, 1.2f, 3.2f, 1.6f, 0.6f);
  box(b, kConcreteDark, {0, 14.5f, 0}, {12.3f, 0.2f, 10.3f});  // parapet cap
  // Spans y = 14.5 to 15.3, sunk 0.1 m into the cap so no gap shows. Its top is the 15.3 m height
  // given in the model table.
  box(b, kSteel, {2.0f, 14.9f, 1.0f}, {3.0f, 0.8f, 2.5f});     // rooftop plant
  box(b, kDark, {-3.0f, 14.8f, -2.0f}, {1.2f, 0.6f, 1.2f});
  // Entrance at the front.
  panel(b, kGlass, {{-1.2f, 0, 5.03f}, {1.2f, 0, 5.03f}, {1.2f, 2.6f, 5.03f}, {-1.2f, 2.6f, 5.03f}},
        {0, 0, 1});
  box(b, kConcreteDark, {0, 2.8f, 5.4f}, {3.4f, 0.15f, 0.8f});
  return b.take();
}

MeshData buildingTower() {
  MeshBuilder b;
  Vec3 s{10, 30, 10};
  box(b, kWhite, {0, s.y * 0.5f, 0}, s);
  // Twelve bands: the last starts at 1.0 + 11 x 2.4 = 27.4 and ends at 29.3, just under the limit
  // of 29.4. A slightly taller band would lose the top floor.
  windowBands(b, s, 1.0f, 2.4f, 1.9f, 0.4f);
  box(b, kConcreteDark, {0, 30.1f, 0}, {10.3f, 0.2f, 10.3f});
  box(b, kSteel, {0, 30.6f, 0}, {4.0f, 0.8f, 4.0f});
  return b.take();
}

MeshData buildingHouse() {
  MeshBuilder b;
  box(b, kWhite, {0, 2.1f, 0}, {7.0f, 4.2f, 6.0f});
  // Gable roof along X with overhangs.
  b.setColor(kRoofRed);
  // extrudeX runs along X, so the quarter turn about Y lays the ridge along Z and spreads the
  // profile over X. That gives 7.8 m across and 6.8 m deep, 0.4 m past the walls on each side.
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({0, 1, 0}, kPi / 2), Vec3::one()));
  // The eaves start at 4.1, 0.1 m below the top of the walls, which closes the joint.
  b.extrudeX({{-3.9f, 4.1f}, {3.9f, 4.1f}, {0, 6.6f}}, 3.4f, 3.4f);
  // Pop before the chimney, or it and all that follows would be turned too.
  b.popTransform();
  box(b, kRoofRed * 0.8f, {2.0f, 6.3f, 1.2f}, {0.6f, 1.6f, 0.6f});  // chimney
  // Door and windows on the front, windows on the sides.
  panel(b, kTrunk, {{-0.5f, 0, 3.02f}, {0.5f, 0, 3.02f}, {0.5f, 2.1f, 3.02f}, {-0.5f, 2.1f, 3.02f}},
        {0, 0, 1});
  for (float x : {-2.3f, 2.3f}) {
    panel(
        b, kGlass,
        {{x - 0.7f, 1.2f, 3.02f}, {x + 0.7f, 1.2f, 3.02f}, {x + 0.7f, 2.5f, 3.02f}, {x - 0.7f, 2.5f, 3.02f}},
        {0, 0, 1});
    panel(b, kGlass,
          {{x - 0.7f, 1.2f, -3.02f},
           {x + 0.7f, 1.2f, -3.02f},
           {x + 0.7f, 2.5f, -3.02f},
           {x - 0.7f, 2.5f, -3.02f}},
          {0, 0, -1});
  }
  for (int s = -1; s <= 1; s += 2) {
    float x = 3.52f * static_cast<float>(s);
    panel(b, kGlass, {{x, 1.2f, -0.8f}, {x, 1.2f, 0.8f}, {x, 2.5f, 0.8f}, {x, 2.5f, -0.8f}},
          {static_cast<float>(s), 0, 0});
  }
  // Reaches z = 3.8, past the roof's 3.4, and so sets the front end of the 7.2 m length in the
  // table.
  box(b, kConcreteDark, {0, 0.1f, 3.4f}, {1.8f, 0.2f, 0.8f});  // step
  return b.take();
}

MeshData buildingShop() {
  MeshBuilder b;
  box(b, kWhite, {0, 2.2f, 0}, {10, 4.4f, 8});
  box(b, kConcreteDark, {0, 4.5f, 0}, {10.2f, 0.2f, 8.2f});
  // Glass shop front with a door, a sign band above it.
  panel(b, kGlassLight,
        {{-4.4f, 0.3f, 4.02f}, {4.4f, 0.3f, 4.02f}, {4.4f, 2.7f, 4.02f}, {-4.4f, 2.7f, 4.02f}}, {0, 0, 1});
  // The door overlaps the shop window, so it sits 2 cm further out to stay in front.
  panel(b, kGlass, {{-0.7f, 0, 4.04f}, {0.7f, 0, 4.04f}, {0.7f, 2.4f, 4.04f}, {-0.7f, 2.4f, 4.04f}},
        {0, 0, 1});
  box(b, kDark, {0, 3.8f, 4.05f}, {6.0f, 0.7f, 0.1f});
  // Striped awning sloping out over the window.
  for (int i = 0; i < 10; ++i) {
    // Ten strips of 0.9 m run from -4.5 to 4.5, just wider than the window's 4.4 each way.
    float x0 = -4.5f + 0.9f * static_cast<float>(i);
    b.setColor(i % 2 ? kCream : kKerbRed);
    b.face({{x0, 3.2f, 4.0f}, {x0 + 0.9f, 3.2f, 4.0f}, {x0 + 0.9f, 2.75f, 5.2f}, {x0, 2.75f, 5.2f}},
           {0, 1, 0.4f});
    // The same corners with the normal reversed: the awning has no thickness, and one face alone
    // would be missing from below when back faces are culled.
    b.face({{x0, 3.2f, 4.0f}, {x0 + 0.9f, 3.2f, 4.0f}, {x0 + 0.9f, 2.75f, 5.2f}, {x0, 2.75f, 5.2f}},
           {0, -1, -0.4f});
  }
  return b.take();
}

MeshData buildingWarehouse() {
  MeshBuilder b;
  box(b, kWhite, {0, 3.5f, 0}, {20, 7.0f, 16});
  // Shallow pitched roof along Z.
  b.setColor(kSteel);
  // The same quarter turn as the house roof: 20.6 m across X and 16.6 m along Z, with the eaves
  // 0.05 m inside the walls.
  b.pushTransform(Mat4::trs({}, Quat::axisAngle({0, 1, 0}, kPi / 2), Vec3::one()));
  b.extrudeX({{-10.3f, 6.95f}, {10.3f, 6.95f}, {0, 8.6f}}, 8.3f, 8.3f);
  b.popTransform();
  // Ribs on the long walls.
  for (float z = -7.0f; z <= 7.01f; z += 2.0f)
    for (int s = -1; s <= 1; s += 2) box(b, kNearWhite * 0.9f, {10.02f * s, 3.5f, z}, {0.08f, 7.0f, 0.25f});
  // Roller door and a strip of high windows at the front.
  panel(b, kSteel * 0.9f, {{-3.0f, 0, 8.02f}, {3.0f, 0, 8.02f}, {3.0f, 4.5f, 8.02f}, {-3.0f, 4.5f, 8.02f}},
        {0, 0, 1});
  // Eight slats, from 0.5 to 4.0. Steps of 0.5 are exact in floating point, so the strict
  // comparison reliably leaves out 4.5, the door's top edge.
  for (float y = 0.5f; y < 4.5f; y += 0.5f) box(b, kDark, {0, y, 8.04f}, {6.0f, 0.04f, 0.03f});
  box(b, kYellow, {0, 4.65f, 8.05f}, {6.4f, 0.3f, 0.1f});
  panel(b, kGlassLight,
        {{-9.0f, 5.4f, 8.02f}, {-4.0f, 5.4f, 8.02f}, {-4.0f, 6.2f, 8.02f}, {-9.0f, 6.2f, 8.02f}}, {0, 0, 1});
  panel(b, kGlassLight, {{4.0f, 5.4f, 8.02f}, {9.0f, 5.4f, 8.02f}, {9.0f, 6.2f, 8.02f}, {4.0f, 6.2f, 8.02f}},
        {0, 0, 1});
  return b.take();
}

MeshData fuelStation() {
  MeshBuilder b;
  box(b, kConcrete, {0, 0.02f, 0}, {12.0f, 0.04f, 10.0f});  // forecourt
  for (float x : {-4.2f, 4.2f})
    for (float z : {-3.2f, 3.2f}) {
      box(b, kNearWhite, {x, 2.2f, z}, {0.4f, 4.4f, 0.4f});
      // Each side is 1 cm outside the pillar, so the band covers it without sharing a plane.
      box(b, kWhite, {x, 0.5f, z}, {0.42f, 0.8f, 0.42f});  // a tinted foot band
    }
  box(b, kWhite, {0, 4.7f, 0}, {10.4f, 0.6f, 8.4f});        // fascia (tinted)
  box(b, kNearWhite, {0, 5.02f, 0}, {10.2f, 0.04f, 8.2f});  // roof top
  // 5 mm below the fascia's underside at 4.4, and facing down, so it shows from the forecourt.
  panel(b, kHeadlight, {{-3, 4.395f, -2}, {3, 4.395f, -2}, {3, 4.395f, 2}, {-3, 4.395f, 2}},
        {0, -1, 0});  // lit soffit
  for (float x : {-1.8f, 1.8f}) {
    // Sunk 1 cm into the slab, with its top at 0.23 m. The pumps are not part of this mesh; `pump`
    // is a model of its own.
    box(b, kConcreteDark, {x, 0.13f, 0}, {1.2f, 0.2f, 4.4f});  // pump island
    box(b, kYellow, {x, 0.4f, 2.35f}, {0.3f, 0.6f, 0.3f});     // bollards
    box(b, kYellow, {x, 0.4f, -2.35f}, {0.3f, 0.6f, 0.3f});
  }
  return b.take();
}

}  // namespace rh::gfx::models::parts
