// SPDX-License-Identifier: MIT
// The table of the game's models: each name of models.h with its facts and its builder, which
// lives with its family (see model_parts.h).
#include "engine/render/models.h"

#include <functional>

#include "engine/render/model_parts.h"

namespace rh::gfx::models {

namespace {

using namespace parts;

// ---------------------------------------------------------------- the table

struct Entry {
  // info() hands out the address of this member, so an entry must not move or change once the
  // table is built.
  ModelInfo info;
  // A callable, not a mesh: filling the table makes no geometry, and each call runs the builder
  // again for a fresh MeshData.
  std::function<MeshData()> build;
};

// Built on the first call and constant from then on. The static lives until the program ends,
// which keeps the pointers from info() valid, and C++ guards its initialisation when several
// threads arrive at once.
const std::vector<Entry>& table() {
  static const std::vector<Entry> entries = [&] {
    std::vector<Entry> e;
    // The braces fill ModelInfo by position: name, size, centredOrigin, tinted, notes, wheels,
    // wheelRadius, wheelModel, hitch. Swapping `tinted` and `notes` would still compile, as both
    // are string views. `mounted` comes last and is left out of each row, so it starts false and
    // is set by the loop at the end.
    auto add = [&](ModelInfo i, std::function<MeshData()> f) { e.push_back({std::move(i), std::move(f)}); };
    add({"box", {1, 1, 1}, true, "all", "unit cube", {}, 0, "", {}}, primBox);
    add({"cylinder", {1, 1, 1}, true, "all", "radius 0.5, axis Y", {}, 0, "", {}}, primCylinder);
    add({"cone", {1, 1, 1}, true, "all", "base radius 0.5, tip up", {}, 0, "", {}}, primCone);
    add({"sphere", {1, 1, 1}, true, "all", "radius 0.5", {}, 0, "", {}}, primSphere);
    // A size of 0 is legitimate here: the plane has no height and the quad no depth, so code that
    // divides by a model's size must allow for it.
    add({"plane", {1, 0, 1}, true, "all", "faces up, UV 0..1", {}, 0, "", {}}, primPlane);
    add({"quad", {1, 1, 0}, true, "all", "faces -Z, UV 0..1 with v down", {}, 0, "", {}}, primQuad);
    // The 20 m length is four of the 5 m UV units, a whole number, so the dashes carry on unbroken
    // from one segment to the next.
    add({"road",
         {8, 0.03f, 20},
         false,
         "none",
         "asphalt 8 m wide with edge lines and a dashed centre line; UVs in 5 m units, V along +Z",
         {},
         0,
         "",
         {}},
        road);
    add({"ground", {100, 0, 100}, false, "none", "grass, UV 1 per 5 m", {}, 0, "", {}}, ground);
    // A lambda is needed because terrainBump takes arguments, and a function pointer would not
    // carry the default `step` of 1. This is the full lattice; the coarser ones come from
    // buildFar, which picks hill or ridge by name and has to agree with the flag given here.
    add({"hill", {1, 1, 1}, false, "none", "smooth mound on a unit footprint, height 1 at its centre", {}, 0, "", {}},
        [] { return terrainBump(false); });
    add({"ridge", {1, 1, 1}, false, "none", "bank across Z, height 1 along its crest, sloping ends", {}, 0, "", {}},
        [] { return terrainBump(true); });
    add({"kerb", {0.3f, 0.15f, 10}, false, "white blocks", "red/white 1 m blocks along Z", {}, 0, "", {}},
        kerb);
    add({"building",
         {12.3f, 15.3f, 10.9f},
         false,
         "walls",
         "office block with window bands, entrance at +Z",
         {},
         0,
         "",
         {}},
        buildingOffice);
    add({"building_house", {7.8f, 7.1f, 7.2f}, false, "walls", "gabled house, door at +Z", {}, 0, "", {}},
        buildingHouse);
    add({"building_shop",
         {10.2f, 4.6f, 9.3f},
         false,
         "walls",
         "glass shop front and awning at +Z",
         {},
         0,
         "",
         {}},
        buildingShop);
    add({"building_warehouse",
         {20.6f, 8.6f, 16.6f},
         false,
         "walls",
         "ribbed walls, roller door at +Z",
         {},
         0,
         "",
         {}},
        buildingWarehouse);
    add({"building_tower", {10.3f, 31, 10.3f}, false, "frame", "tall glass office", {}, 0, "", {}},
        buildingTower);
    add({"traffic_cone", {0.4f, 0.5f, 0.4f}, false, "none", "orange with a white band", {}, 0, "", {}},
        trafficCone);
    add({"barrier",
         {3.3f, 1.05f, 0.3f},
         false,
         "none",
         "red/white striped pole at 0.9 m on two posts, across X",
         {},
         0,
         "",
         {}},
        barrier);
    add({"wall", {0.36f, 1.2f, 4.04f}, false, "all", "concrete wall along Z", {}, 0, "", {}}, wall);
    // The builder's arguments repeat the width and length of `size` (4 and 8 here, 4.5 and 12 for
    // trucks). Nothing ties the two together, so change both.
    add({"parking_bay", {4, 0.035f, 8}, false, "lines", "painted lines, open towards -Z", {}, 0, "", {}},
        [] { return parkingBay(4, 8); });
    add({"parking_bay_truck",
         {4.5f, 0.035f, 12},
         false,
         "lines",
         "painted lines, open towards -Z",
         {},
         0,
         "",
         {}},
        [] { return parkingBay(4.5f, 12); });
    // Left before right, front axle first, with left at -X. The height equals the wheel radius of
    // 0.52, so the tyres just touch y = 0. The four rows that carry wheels of the truck each take
    // a copy: truck, truck_chassis, truck_van and truck_tipper.
    std::vector<Vec3> truckWheels{{-1.05f, 0.52f, 2.9f}, {1.05f, 0.52f, 2.9f},   {-1.05f, 0.52f, -1.9f},
                                  {1.05f, 0.52f, -1.9f}, {-1.05f, 0.52f, -3.1f}, {1.05f, 0.52f, -3.1f}};
    // The hitch lies at z = -4.3, about 0.3 m behind the rear end of an 8 m body centred on the
    // origin. The other truck rows with wheels repeat the same point, so a trailer couples alike
    // to each of them.
    add({"truck",
         {2.5f, 3.2f, 8},
         false,
         "cab",
         "cab + chassis + flatbed (deck top 1.35 m); hitch at the rear",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truck);
    // No wheels or hitch: those facts belong to truck_chassis, which is drawn with the same
    // transform to complete the vehicle.
    add({"truck_cab",
         {2.5f, 3.2f, 2.3f},
         false,
         "cab",
         "the truck's cab alone, in the truck's space",
         {},
         0,
         "",
         {}},
        truckCabOnly);
    add({"truck_cab_interior",
         {2.44f, 3.12f, 2.2f},
         false,
         "none",
         "dashboard, wheel, pillars and lining inside the truck's cab, in the truck's space",
         {},
         0,
         "",
         {}},
        truckCabInterior);
    add({"car_cab_interior",
         {1.64f, 1.42f, 1.85f},
         false,
         "none",
         "dashboard, wheel, pillars and lining inside a car, in the car's space",
         {},
         0,
         "",
         {}},
        carCabInterior);
    add({"truck_chassis",
         {2.5f, 1.4f, 8},
         false,
         "none",
         "the truck without its cab, in the truck's space",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truckChassisOnly);
    add({"truck_van",
         {2.5f, 3.5f, 8},
         false,
         "cab",
         "the truck with a box van body on its bed (livery in its own colours, on the trim material)",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truckVan);
    add({"truck_tipper",
         {2.6f, 3.2f, 8},
         false,
         "cab",
         "the truck with a ribbed tipper bin on its bed (bin on the trim material)",
         truckWheels,
         0.52f,
         "truck_wheel",
         {0, 0.85f, -4.3f}},
        truckTipper);
    // The height is the top above the vehicle's ground, not that of the box itself: 3.5 m here
    // equals truck_van's, with the bed's 1.35 m included.
    add({"van_body", {2.5f, 3.5f, 5.6f}, false, "panels", "box van body for the truck's bed, mounted", {}, 0, "", {}},
        vanBoxOnly);
    add({"tipper_body", {2.6f, 3.0f, 5.65f}, false, "bin", "tipper bin for the truck's bed, mounted", {}, 0, "", {}},
        tipperBinOnly);
    add({"tanker_body",
         {1.95f, 3.37f, 5.7f},
         false,
         "tank shell",
         "sits on the truck's bed at the truck's origin",
         {},
         0,
         "",
         {}},
        tankerBody);
    add({"transporter_body",
         {2.5f, 3.1f, 5.7f},
         false,
         "frame",
         "two-deck carrier on the truck's bed at the truck's origin; upper deck 2.93 m",
         {},
         0,
         "",
         {}},
        transporterBody);
    // The origin lies midway between the axles at z = 0.6 and -0.6, not at the middle of the
    // length. In line behind a truck, the trailer's origin is 4.3 + 5.25 = 9.55 m behind the
    // truck's, which brings the eye onto the hitch in Z.
    add({"trailer",
         {2.5f, 3.3f, 8.6f},
         false,
         "box",
         "box trailer; drawbar eye at +Z meets the truck's hitch",
         {{-1.05f, 0.52f, 0.6f}, {1.05f, 0.52f, 0.6f}, {-1.05f, 0.52f, -0.6f}, {1.05f, 0.52f, -0.6f}},
         0.52f,
         "truck_wheel",
         {0, 0.9f, 5.25f}},
        trailer);
    // Unlike the builders, saloonWheels() and its siblings run while the table is being filled.
    // They must not call table(), build() or info(), since re-entering the initialisation of a
    // static is undefined behaviour.
    add({"car", {1.8f, 1.5f, 4.24f}, false, "body", "saloon", saloonWheels(), 0.33f, "wheel", {}},
        carSaloon);
    add({"car_hatch", {1.76f, 1.5f, 3.94f}, false, "body", "hatchback", hatchWheels(), 0.33f, "wheel", {}},
        carHatch);
    add({"car_pickup",
         {1.9f, 1.65f, 4.86f},
         false,
         "body",
         "pickup with an open bed",
         pickupWheels(),
         0.33f,
         "wheel",
         {}},
        carPickup);
    // The origin is at the hub, so the model can be placed straight on a wheel centre from
    // `wheels`. Height and length are twice the radius, 2 x 0.33 = 0.66, and the radius must match
    // the `wheelRadius` of the vehicles that name this model.
    add({"wheel", {0.24f, 0.66f, 0.66f}, true, "none", "car wheel, radius 0.33, axle along X", {}, 0, "", {}},
        [] { return wheel(0.33f, 0.22f, kRim); });
    add({"truck_wheel",
         {0.42f, 1.04f, 1.04f},
         true,
         "none",
         "truck wheel, radius 0.52, axle along X",
         {},
         0,
         "",
         {}},
        [] { return wheel(0.52f, 0.4f, kRim); });
    add({"bike_wheel",
         {0.14f, 0.62f, 0.62f},
         true,
         "none",
         "motorbike wheel, radius 0.31, axle along X",
         {},
         0,
         "",
         {}},
        [] { return wheel(0.31f, 0.12f, kDark); });
    // Both wheels are on the centre line, front then rear, so the left and right pairs of the
    // other vehicles do not apply: index 1 is the rear wheel here.
    add({"motorbike",
         {0.8f, 1.2f, 2.1f},
         false,
         "tank, fairing, fenders",
         "sport bike",
         {{0, 0.31f, 0.72f}, {0, 0.31f, -0.72f}},
         0.31f,
         "bike_wheel",
         {}},
        motorbike);
    add({"rider",
         {0.78f, 1.86f, 0.9f},
         false,
         "jacket, helmet",
         "seated, in the motorbike's space",
         {},
         0,
         "",
         {}},
        rider);
    add({"pump",
         {0.96f, 1.9f, 0.5f},
         false,
         "body",
         "fuel pump with a display each side (±Z)",
         {},
         0,
         "",
         {}},
        pump);
    add({"pipe", {0.6f, 1.0f, 6}, false, "pipe", "pipe along Z at 0.8 m on two supports", {}, 0, "", {}},
        pipe);
    add({"lift", {3.6f, 0.3f, 7.3f}, false, "deck", "platform with hazard edges", {}, 0, "", {}}, lift);
    add({"lift_frame", {4.6f, 4.2f, 7.8f}, false, "none", "four guide posts around the lift", {}, 0, "", {}},
        liftFrame);
    add({"tree", {2.9f, 4.4f, 2.9f}, false, "none", "round canopy", {}, 0, "", {}}, tree);
    add({"tree_pine", {2.4f, 5.5f, 2.4f}, false, "none", "three stacked cones", {}, 0, "", {}}, treePine);
    add({"lamp_post",
         {0.4f, 6.2f, 1.8f},
         false,
         "none",
         "origin at the pole's foot, arm towards +Z",
         {},
         0,
         "",
         {}},
        lampPost);
    add({"arrow", {2, 0.04f, 2}, false, "all", "flat chevron pointing +Z; UV V along +Z", {}, 0, "", {}},
        arrow);
    // Centred, where `arrow` rests on the ground: at the same position, half of its 1.4 m height
    // is below that point.
    add({"guide_arrow", {1.8f, 1.4f, 2.6f}, true, "all", "arrow pointing +Z with an upright fin, origin at its middle", {}, 0, "",
         {}},
        guideArrow);
    add({"fuel_station",
         {12, 5.04f, 10},
         false,
         "fascia, pillar feet",
         "canopy, forecourt, two pump islands at x = ±1.8",
         {},
         0,
         "",
         {}},
        fuelStation);
    add({"ramp", {4, 1.5f, 6}, false, "deck", "wedge rising towards +Z", {}, 0, "", {}}, ramp);
    add({"coin", {1, 1, 0.12f}, true, "none", "gold, faces -Z", {}, 0, "", {}}, coin);
    add({"star", {1, 0.95f, 0.46f}, true, "none", "yellow, faces -Z", {}, 0, "", {}}, star);
    // Marks the parts that share a vehicle's transform. It has to follow the last add() and take
    // each entry by reference, or the flag would be set on a copy. A name without a row is passed
    // over silently, and a new mounted body stays false until it is listed here.
    for (Entry& x : e)
      for (std::string_view m : {"truck_cab", "truck_cab_interior", "car_cab_interior", "tanker_body", "transporter_body",
                                 "van_body", "tipper_body", "rider"})
        if (x.info.name == m) x.info.mounted = true;
    return e;
  }();
  return entries;
}

}  // namespace

// The views point at the string literals of the table, so they outlive any caller. The order is
// that of the add() calls.
const std::vector<std::string_view>& names() {
  static const std::vector<std::string_view> list = [] {
    std::vector<std::string_view> n;
    for (const Entry& e : table()) n.push_back(e.info.name);
    return n;
  }();
  return list;
}

// The checks come before the shift: they turn away unknown names, models without a lattice and
// levels other than 1 and 2, so the shift count is never negative.
std::optional<MeshData> buildFar(std::string_view name, int level) {
  if (latticeCell(name) <= 0 || level < 1 || level > 2) return std::nullopt;
  // Level 1 gives step 2 and level 2 gives step 4. Of 24 cells along an edge that leaves 12 and 6,
  // both whole, so the outer corners are kept. Whatever is not "ridge" is built as a hill, so a
  // third lattice model needs a choice here as well as in latticeCell.
  return terrainBump(name == "ridge", 1 << level);
}

// Multiply by the model's scale to get metres: a hill scaled to 48 m has cells of 2 m, or 8 m at
// far level 2. buildFar also reads the 0 as "no far versions", so a lattice model must return more
// than 0.
float latticeCell(std::string_view name) { return name == "hill" || name == "ridge" ? 1.0f / 24 : 0.0f; }

// Compares names in table order, exactly and with case, and the first match wins. Nothing is
// cached: asking twice builds twice, so keep the result when a model is used often.
std::optional<MeshData> build(std::string_view name) {
  for (const Entry& e : table())
    if (e.info.name == name) return e.build();
  return std::nullopt;
}

// The pointer leads into the static table, so it stays valid and must not be freed.
const ModelInfo* info(std::string_view name) {
  for (const Entry& e : table())
    if (e.info.name == name) return &e.info;
  return nullptr;
}

}  // namespace rh::gfx::models
