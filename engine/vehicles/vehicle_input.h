// The control a driver gives a vehicle, the same whoever drives: the player's controls, the
// autopilot or a replay fill it and the vehicle reads it every fixed step. No dependencies.
#pragma once

#include <algorithm>

namespace rh {

struct VehicleInput {
  float throttle = 0;   // -1..1; negative brakes while rolling forward, then reverses once stopped
  float brake = 0;      // 0..1
  float handbrake = 0;  // 0..1, locks the handbrake wheels (and holds the vehicle once stopped)
  float steer = 0;      // -1..1, positive steers right (towards +X when facing +Z)

  VehicleInput clamped() const {
    return {std::clamp(throttle, -1.0f, 1.0f), std::clamp(brake, 0.0f, 1.0f), std::clamp(handbrake, 0.0f, 1.0f),
            std::clamp(steer, -1.0f, 1.0f)};
  }
};

}  // namespace rh
