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

}  // namespace rh
