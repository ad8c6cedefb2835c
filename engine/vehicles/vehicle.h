// SPDX-License-Identifier: MIT
// A driven raycast vehicle: chassis body, wheels, engine, brakes and steering shared by cars,
// trucks, trailers and motorbikes. Needs the physics world; Bullet stays behind VehicleChassis.
//
// The vehicle creates its chassis body in the world (body(), a normal dynamic body: it can be made
// kinematic or frozen like any other) and registers a step listener that turns the current input
// into wheel forces before every fixed step. Destroy vehicles before their world (destroying the
// world first is survived, but the vehicle is dead from then on).
// Chassis axes: +X right, +Y up, +Z forward. The body's origin is the centre of mass, which sits
// chassisRaise below the middle of the chassis box (a low centre of mass keeps it on its wheels).
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/vehicles/vehicle_chassis.h"
#include "engine/vehicles/vehicle_input.h"
#include "platform/vehicle_types.h"

namespace rh {

struct WheelDesc {
  Vec3 position;  // suspension top in the chassis frame; the wheel hangs below it
  bool steered = false;
  bool driven = false;
  bool handbrake = false;
};

// Defaults are a 1.3 t family car.
struct VehicleDesc {
  // Body
  float mass = 1300;                               // kg, with load
  Vec3 chassisHalfExtents{0.9f, 0.45f, 2.2f};      // m
  float chassisRaise = 0.2f;                       // box centre above the centre of mass, m
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float bodyFriction = 0.5f;
  // Wheels and suspension
  std::vector<WheelDesc> wheels;
  float wheelRadius = 0.34f;
  float suspensionRestLength = 0.3f;
  float suspensionTravel = 0.2f;
  float suspensionStiffness = 30;        // per wheel, per kg of mass (compression at rest: g / (wheels x this))
  float suspensionDampingRatio = 0.6f;   // of critical
  float maxSuspensionForce = 0;          // N per wheel; 0 = 2 x mass x g
  float tyreGrip = 1.5f;
  float rollInfluence = 0.1f;            // 0..1, how far cornering forces roll the body
  // Engine and brakes
  float maxDriveForce = 5200;       // N at the driven wheels together
  float enginePower = 75000;        // W: the drive force falls off as power / speed
  float topSpeedKmh = 165;          // governed
  float reverseTopSpeedKmh = 25;
  float reverseForceScale = 0.6f;
  float maxBrakeForce = 11000;      // N, all wheels together
  float handbrakeForce = 8000;      // N per handbrake wheel
  float rollingResistance = 0.012f; // of the weight
  float dragCoefficient = 0.42f;    // N per (m/s)^2
  float engineBraking = 700;        // N with the throttle off
  int gears = 5;                    // for the revs read-out
  // Steering
  float maxSteerAngle = 0.6f;        // rad, at walking pace
  float highSpeedSteerAngle = 0.12f; // rad, at steerFadeSpeedKmh and above (speed-sensitive steering)
  float steerFadeSpeedKmh = 110;
  float steerSpeed = 4.0f;           // steer input units per second (smoothing)
  // Placement
  bool spawnOnGround = true;         // settle onto the ground found under the spawn point
  float resetLift = 0.5f;            // reset() places the vehicle this far above its resting height
  uint64_t userData = 0;             // the chassis body's user value
  uint64_t shapeUserData = 0;        // the chassis shape's user value
};

class Vehicle {
 public:
  virtual ~Vehicle();
  Vehicle(const Vehicle&) = delete;
  Vehicle& operator=(const Vehicle&) = delete;

  // Driver input, clamped, used from the next fixed step on.
  void setInput(const VehicleInput& input);
  const VehicleInput& input() const { return input_; }
  // false: throttle, brake and steering are ignored (the vehicle coasts, steering centres); the
  // handbrake still acts, so "handbrake 1, throttle 0" stops a vehicle whoever holds the controls.
  void setCanControl(bool canControl) { canControl_ = canControl; }
  bool canControl() const { return canControl_; }
  // false: as canControl false, and the engine is off (revs fall to 0).
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool enabled() const { return enabled_; }

  BodyId body() const { return body_; }
  PhysicsWorld& world() const { return world_; }
  const VehicleDesc& desc() const { return desc_; }
  Vec3 position() const;
  Quat rotation() const;
  Vec3 forward() const;
  float speedKmh() const;     // signed: negative while reversing
  float engineRevs() const { return revs_; }  // 0..1, for the engine sound
  int gear() const { return gear_; }          // -1 reverse, 0 stopped, 1.. forward
  float steering() const { return steer_; }   // smoothed steer, -1..1
  float steerAngle() const;                   // rad, of the steered wheels
  float wheelbase() const { return wheelbase_; }
  int wheelCount() const;
  WheelPose wheelPose(int wheel) const;
  int groundedWheels() const;
  // Height of the body origin above flat ground when resting on the wheels.
  float restingHeight() const;

  // Rough ground under the vehicle for its next fixed step (of several, the hardest acts).
  void addGroundDrag(const GroundDrag& drag) { drags_.push_back(drag); }

  // Upright, resetLift above the resting height over the ground below (or above where it is),
  // same heading, velocities zeroed.
  virtual void reset();
  // As reset(), at `position` (over the ground below it) and facing `yaw` rad (0 along +Z).
  virtual void resetAt(Vec3 position, float yaw);

 protected:
  Vehicle(PhysicsWorld& world, const VehicleDesc& desc, Vec3 position, Quat rotation);

  // What one fixed step sees, handed to the hooks below.
  struct Frame {
    float dt = 0;
    Vec3 velocity;
    Vec3 angularVelocity;
    Vec3 forward, up, right;
    float speed = 0;       // m/s along forward
    int grounded = 0;      // wheels on the ground
    float steerAngle = 0;  // rad, this step
    bool drivable = false; // controls reach the wheels this step
  };
  // Before the controls are worked out (crash detection).
  virtual void beforeDrive(const Frame&) {}
  // After the wheel controls are set (handling aids, balance).
  virtual void afterDrive(const Frame&) {}
  // Whether the driver's controls reach the wheels, beyond enabled and canControl.
  virtual bool drivable() const { return true; }
  // Steering angle limit at this speed (m/s).
  virtual float steerLimit(float speed) const;
  // Place upright at height lift above resting over the ground under position.
  void placeUpright(Vec3 position, float lift, float yaw);
  float yaw() const;  // the heading seen from above
  bool alive() const;

  PhysicsWorld& world_;
  VehicleDesc desc_;
  BodyId body_;

 private:
  void fixedStep(float dt);
  void holdBack(Vec3 velocity, float dt);

  std::weak_ptr<const void> worldAlive_;
  std::unique_ptr<VehicleChassis> chassis_;
  int listener_ = 0;
  VehicleInput input_;
  bool canControl_ = true;
  bool enabled_ = true;
  float steer_ = 0;
  float revs_ = 0;
  int gear_ = 0;
  float wheelbase_ = 0;
  std::vector<GroundDrag> drags_;  // for the next step only
};

}  // namespace rh
