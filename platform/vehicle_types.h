// SPDX-License-Identifier: MIT
// Small value types of the vehicle package, shared by the engine's vehicle dynamics and the game.
#pragma once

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

}  // namespace rh
