// SPDX-License-Identifier: MIT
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

// What the on-screen pedals ask of a vehicle rolling at `speedKmh` (signed, forward): gas drives
// on (and brakes while rolling backwards); the brake pedal brakes while rolling forwards and,
// once stopped, reverses. gas, back and hand are 0..1, steer -1..1.
inline VehicleInput pedalInput(float gas, float back, float hand, float steer, float speedKmh) {
  const bool forward = speedKmh > 1;
  VehicleInput in;
  in.throttle = gas > 0 ? gas : (back > 0 && !forward ? -back : 0);
  in.brake = forward ? back : 0;
  in.handbrake = hand;
  in.steer = steer;
  return in;
}

}  // namespace rh
