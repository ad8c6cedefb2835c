// SPDX-License-Identifier: MIT
// The game's models, built in code from MeshBuilder primitives: road pieces, props, buildings and the
// vehicles. CPU only; upload the MeshData with Renderer::uploadMesh. Low-poly, flat shaded where the
// look wants facets, bright designed vertex colours.
//
// Sizes are metres: width (X) x height (Y: the top above the origin's ground) x length (Z); vehicles
// are measured with their wheels at the documented anchors. +Z is a model's front. Unless said otherwise
// the origin is on the ground, centred under the model. Parts that mount on a vehicle (cab, bodies,
// rider) share their vehicle's origin, so they float above their own. Tinted parts are white (or near
// white) in the vertex colour so they take the material colour; every other part is multiplied by it too,
// so multi-coloured props look as designed with a white material.
//
//   name                 size (W x H x L)      origin / notes                           tinted
//   box                  1 x 1 x 1             centred                                  all (white)
//   cylinder             1 x 1 x 1             centred, axis Y                          all
//   cone                 1 x 1 x 1             centred, tip up                          all
//   sphere               1 x 1 x 1             centred                                  all
//   plane                1 x 0 x 1             centred, faces up, UV 0..1               all
//   quad                 1 x 1 x 0             centred, faces -Z (towards a camera looking +Z)   all
//   road                 8 x 0.03 x 20         asphalt with edge lines and a dashed centre line;
//                                              UVs in 5 m units (one dash period), V along +Z, so
//                                              segments tile and a V offset scrolls one dash   none
//   ground               100 x 0 x 100         grass with patchy vertex colours, UV 1 per 5 m   none
//   hill                 1 x 1 x 1             smooth mound, height 1 at the centre, 0 at the rim;
//                                              scale it to size (terrain: also a MeshCollider)   none
//   ridge                1 x 1 x 1             bank across Z, crest along X, sloping ends    none
//   kerb                 0.3 x 0.15 x 10       red/white 1 m blocks along Z             white blocks
//   building             12.3 x 15.3 x 10.9    office block, window bands, entrance at +Z   walls
//   building_house       7.8 x 7.1 x 7.2       gabled house, red roof, door at +Z       walls
//   building_shop        10.2 x 4.6 x 9.3      shop with glass front and striped awning at +Z   walls
//   building_warehouse   20.6 x 8.6 x 16.6     ribbed walls, roller door at +Z          walls
//   building_tower       10.3 x 31 x 10.3      tall glass office                        frame
//   traffic_cone         0.4 x 0.5 x 0.4       orange with a white band                 none
//   barrier              3.3 x 1.05 x 0.3      red/white striped pole at 0.9 m on two posts, across X   none
//   wall                 0.36 x 1.2 x 4.04     concrete wall along Z with a coping      all (near white)
//   parking_bay          4 x 0.035 x 8         painted lines, open towards -Z (drive in along +Z)   lines
//   parking_bay_truck    4.5 x 0.035 x 12      the same for trucks                      lines
//   truck                2.5 x 3.2 x 8         cab + chassis + flatbed (deck top 1.35 m), no wheels;
//                                              mirrors reach 2.7 wide; hitch at the rear   cab
//   truck_cab            2.5 x 3.2 x 2.3       the cab alone, mounted (truck's origin)  cab
//   truck_chassis        2.5 x 1.4 x 8         frame, fenders, tanks, flatbed           none
//   truck_van            2.5 x 3.5 x 8         the truck with a box van body (its livery on the trim)   cab
//   truck_tipper         2.6 x 3.2 x 8         the truck with a ribbed tipper bin (on the trim)   cab
//   van_body             2.5 x 3.5 x 5.6       the van's box for the truck's bed, mounted   panels
//   tipper_body          2.6 x 3.0 x 5.65      the tipper's bin for the truck's bed, mounted   bin
//   truck_cab_interior   2.44 x 3.12 x 2.2     the cab from inside, mounted             none
//   car_cab_interior     1.64 x 1.42 x 1.85    a car from inside, mounted (car's origin)   none
//   tanker_body          1.95 x 3.37 x 5.7     tank for the truck's bed, mounted        tank shell
//   transporter_body     2.5 x 3.1 x 5.7       two-deck car carrier for the bed, mounted   frame
//   trailer              2.5 x 3.3 x 8.6       box trailer, drawbar to the front, no wheels   box
//   car                  1.8 x 1.5 x 4.2       saloon, no wheels                        body
//   car_hatch            1.76 x 1.5 x 3.94     hatchback, no wheels                     body
//   car_pickup           1.9 x 1.65 x 4.86     pickup with an open bed, no wheels       body
//   wheel                0.24 x 0.66 x 0.66    car wheel, origin at its centre, axle along X   none
//   truck_wheel          0.42 x 1.04 x 1.04    truck and trailer wheel, same            none
//   bike_wheel           0.14 x 0.62 x 0.62    motorbike wheel, same                    none
//   motorbike            0.8 x 1.2 x 2.1       frame, seat, fork; no wheels            tank, fairing, fenders
//   rider                0.78 x 1.86 x 0.9     seated rider, mounted (motorbike's origin)   jacket, helmet
//   pump                 0.96 x 1.9 x 0.5      fuel pump, a display each side (±Z), hose   body
//   pipe                 0.6 x 1.0 x 6         pipe along Z at 0.8 m on two supports    pipe
//   lift                 3.6 x 0.3 x 7.3       vehicle lift platform with hazard edges  deck
//   lift_frame           4.6 x 4.2 x 7.8       four guide posts around the lift          none
//   tree                 2.9 x 4.4 x 2.9       round canopy                             none
//   tree_pine            2.4 x 5.5 x 2.4       three stacked cones                      none
//   lamp_post            0.4 x 6.2 x 1.8       origin at the pole's foot, arm towards +Z   none
//   arrow                2 x 0.04 x 2          flat chevron pointing +Z, UV V along +Z (scroll it)   all
//   guide_arrow          1.8 x 1.4 x 2.6       arrow pointing +Z with an upright fin, origin at its middle   all
//   fuel_station         12 x 5 x 10           canopy on pillars, forecourt, pump islands at x = ±1.8   fascia
//   ramp                 4 x 1.5 x 6           wedge rising towards +Z                  deck
//   coin                 1 x 1 x 0.12          origin at its centre, faces -Z, gold     none
//   star                 1 x 0.95 x 0.46       origin at its centre, faces -Z, yellow   none
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/render/mesh_builder.h"

namespace rh::gfx::models {

struct ModelInfo {
  std::string_view name;
  Vec3 size;                   // width x height (top above the ground) x length; built within 10%
  bool centredOrigin = false;  // true: origin at the model's centre; false: on the ground, centred
  std::string_view tinted;     // which parts take the material colour
  std::string_view notes;
  // Vehicles: wheel centres in model space (left front, right front, left rear, right rear, ...),
  // their radius and the wheel model that fits.
  std::vector<Vec3> wheels;
  float wheelRadius = 0;
  std::string_view wheelModel;
  // Where a trailer's drawbar meets the truck (model space); zero when the model has none.
  Vec3 hitch;
  // A part drawn with its vehicle's transform (cab, bodies, rider): it floats above its own origin.
  bool mounted = false;
};

// Every model name, in the order of the table above.
const std::vector<std::string_view>& names();
// Builds a model by name; nothing for an unknown name.
std::optional<MeshData> build(std::string_view name);
// The documented facts about a model; nullptr for an unknown name.
const ModelInfo* info(std::string_view name);

// Far versions of a model whose shape is a fine lattice (the offroad hills): `level` 1 keeps every
// second corner of it, 2 every fourth. Nothing for a model without them or another level.
std::optional<MeshData> buildFar(std::string_view name, int level);
// The edge of such a model's full lattice cell in its own units; 0 for a model without far versions.
float latticeCell(std::string_view name);

}  // namespace rh::gfx::models
