// SPDX-License-Identifier: MIT
// The motorbike: a two-wheeled raycast vehicle (~250 kg with its rider) kept up by a roll
// controller that leans into turns, with crash detection that throws the rider off.
// Needs the physics world and Vehicle.
//
// Balance: each step a torque about the forward axis steers the lean towards
// atan(v^2 / (R g)) for the turn the steering asks (capped at maxLean), against the roll rate, with
// gravity's tipping torque cancelled. Crash: tilt beyond crashTiltDegrees, a velocity change above
// crashVelocityChange in one step (gravity taken out), or the body striking a static object faster
// than crashImpactSpeed. A crash ends the rider's control and balance; it is reported once (crashed(),
// crashCount(), onCrash) until reset().
#pragma once

#include <functional>

#include "engine/vehicles/vehicle.h"

namespace rh {

struct MotorbikeDesc : VehicleDesc {
  float maxLean = 0.45f;            // rad
  float rollFrequency = 8.0f;       // roll controller stiffness as a natural frequency, rad/s
  float rollDampingRatio = 1.0f;
  float crashTiltDegrees = 45;
  float crashVelocityChange = 4;    // m/s in one step
  float crashImpactSpeed = 3;       // m/s against a static object

  MotorbikeDesc();  // a road bike with its rider
};

class Motorbike : public Vehicle {
 public:
  // position is the body origin; with spawnOnGround (the default) it is put at resting height on
  // the ground below, since a drop bottoms the suspension out.
  Motorbike(PhysicsWorld& world, const MotorbikeDesc& desc = {}, Vec3 position = {}, Quat rotation = {});

  bool crashed() const { return crashed_; }
  int crashCount() const { return crashCount_; }
  // Called once when the rider is thrown off (inside a fixed step).
  std::function<void()> onCrash;

  float lean() const;        // rad, positive leaning right
  float targetLean() const { return targetLean_; }

  // Upright at resting height, rider back on: clears crashed().
  void reset() override;
  void resetAt(Vec3 position, float yaw) override;

 protected:
  void beforeDrive(const Frame& f) override;
  void afterDrive(const Frame& f) override;
  bool drivable() const override { return !crashed_; }

 private:
  void crash();

  MotorbikeDesc bike_;
  bool crashed_ = false;
  int crashCount_ = 0;
  bool watching_ = false;  // previous step's velocity is comparable
  Vec3 lastVelocity_;
  uint32_t lastRevision_ = 0;
  float targetLean_ = 0;
};

}  // namespace rh
