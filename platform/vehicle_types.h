// SPDX-License-Identifier: MIT
// Small value types of the vehicle package, shared by the engine's vehicle dynamics and the game.
#pragma once

#include "platform/math.h"

namespace rh {

enum class HandlingPreset {
  Realistic,   // no aids: body roll, slides when pushed, speed-independent steering lock
  SemiArcade,  // what the game selects: anti-roll, some steering and grip assist, speed-sensitive steering
  Arcade,      // strong aids and downforce: sticks to the road
};
enum class SteeringMode { TouchButtons, Tilt, SteeringWheel };
enum class VehicleKind { Car, Truck, Tanker, Trailer };

// How the vehicles of one world handle and steer: a value the world owns (World::vehicleSettings()).
// The game seeds the steering from the player's saved choice when a level starts, the cab panel
// changes it for that level, and the vehicles and their on-screen controls read it.
struct VehicleSettings {
  HandlingPreset handling = HandlingPreset::SemiArcade;  // the HUDs select SemiArcade
  SteeringMode steering = SteeringMode::TouchButtons;    // how the on-screen controls steer; at once
};

// Ground that holds a vehicle back (rough ground before a level's edge), handed to the vehicle for
// one physics step; where several overlap, the one that holds hardest acts. `away` (flat, unit)
// points from the road out to the edge. Heading that way or along the ground, the vehicle is held
// to `crawl` m/s; heading straight back to the road, to `rough` m/s (in between, in proportion).
// Faster, it slows by `decel` m/s^2 until it is there: a pull at its centre of mass, whatever the
// wheels do, so it neither pitches nor spins.
struct GroundDrag {
  Vec3 away{0, 0, 1};
  float crawl = 2;
  float rough = 8;
  float decel = 60;
};

}  // namespace rh
