// SPDX-License-Identifier: MIT
// Raycast wheels under a rigid body: the suspension, tyre grip, drive and brake impulses of a
// vehicle, on Bullet's raycast vehicle, behind a Bullet-free interface. Needs the physics world.
// The wheel impulses are applied before each step (not as a Bullet action after it), so velocities
// read between steps are the simulated ones, and a kinematic chassis is left alone.
//
// The chassis body belongs to the caller (created in the same PhysicsWorld); this only adds the
// wheels. The wheel rays ignore the chassis itself and everything without contact response
// (triggers, parking bays), so a trigger lying on the road never drops the vehicle onto its body.
// Chassis axes: +X right, +Y up, +Z forward.
#pragma once

#include <memory>

#include "engine/physics/physics_world.h"

namespace rh {

struct ChassisWheel {
  Vec3 connection;             // suspension top, in the chassis frame
  float radius = 0.35f;        // m
  float restLength = 0.3f;     // suspension length with no load, m
  float maxTravel = 0.2f;      // suspension travel either side of rest, m
  float stiffness = 30;        // spring force per metre per kg of chassis mass (Bullet's convention)
  float dampingCompression = 3;  // damper, same convention, while compressing
  float dampingRelaxation = 3;   // ... and while extending
  float grip = 1.5f;             // tyre friction against the suspension force
  float rollInfluence = 0.1f;    // 0 = side forces act at the centre of mass (no body roll), 1 = at the tyre
  float maxSuspensionForce = 0;  // N
  bool front = false;
};

// Where a wheel is, for drawing: centre and rotation (wheel axle along its local X).
struct WheelPose {
  Vec3 position;
  Quat rotation;
  bool grounded = false;
};

class VehicleChassis {
 public:
  // body must be a live dynamic body of world.
  VehicleChassis(PhysicsWorld& world, BodyId body);
  ~VehicleChassis();
  VehicleChassis(const VehicleChassis&) = delete;
  VehicleChassis& operator=(const VehicleChassis&) = delete;

  // Whether the chassis body still exists (the wheels do nothing once it is gone).
  bool refresh();
  // Casts the wheel rays and applies suspension, tyre and drive impulses to the chassis for the
  // coming fixed step; call once before every step, after setControls. Skipped while kinematic.
  void update(float dt);

  int addWheel(const ChassisWheel& wheel);
  int wheelCount() const;
  // Drive force (N, along the wheel's heading; wins over the brake when non-zero), brake force
  // (N, never pushes backwards) and steering angle (radians, positive turns right) for the next step.
  void setControls(int wheel, float driveForce, float brakeForce, float steerAngle);
  float steerAngle(int wheel) const;
  bool grounded(int wheel) const;
  float skid(int wheel) const;  // 1 while gripping, towards 0 as the tyre slides
  float suspensionLength(int wheel) const;
  WheelPose pose(int wheel) const;
  // Suspension back to rest (after a teleport).
  void resetSuspension();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rh
