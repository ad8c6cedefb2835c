// SPDX-License-Identifier: MIT
// Motorbike preset, roll controller and crash detection. Needs Vehicle and the physics world.
#include "engine/vehicles/motorbike.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

// Roll about the forward axis, positive leaning right, and its rate.
float leanOf(Vec3 forward, Vec3 up) {
  const Vec3 worldUp = Vec3::up();
  Vec3 flat = forward - worldUp * dot(forward, worldUp);
  if (flat.length() < 1e-3f) return 0;
  flat = flat.normalized();
  Vec3 right = cross(worldUp, flat);
  return std::atan2(dot(up, right), dot(up, worldUp));
}

}  // namespace

MotorbikeDesc::MotorbikeDesc() {
  mass = 250;
  chassisHalfExtents = {0.2f, 0.35f, 0.8f};
  chassisRaise = 0.15f;
  angularDamping = 0.1f;
  WheelDesc front;
  front.position = {0, -0.05f, 0.7f};
  front.steered = true;
  WheelDesc rear;
  rear.position = {0, -0.05f, -0.7f};
  rear.driven = true;
  rear.handbrake = true;
  wheels = {front, rear};
  wheelRadius = 0.31f;
  suspensionRestLength = 0.25f;
  suspensionTravel = 0.15f;
  suspensionStiffness = 60;
  suspensionDampingRatio = 0.7f;
  tyreGrip = 1.6f;
  rollInfluence = 0.0f;  // the roll controller owns the lean
  maxDriveForce = 2000;
  enginePower = 30000;
  topSpeedKmh = 140;
  reverseTopSpeedKmh = 6;
  reverseForceScale = 0.3f;
  maxBrakeForce = 2200;
  handbrakeForce = 1200;
  rollingResistance = 0.015f;
  dragCoefficient = 0.3f;
  engineBraking = 150;
  gears = 6;
  maxSteerAngle = 0.5f;
  highSpeedSteerAngle = 0.06f;
  steerFadeSpeedKmh = 90;
  steerSpeed = 3.0f;
  resetLift = 0.05f;
}

Motorbike::Motorbike(PhysicsWorld& world, const MotorbikeDesc& desc, Vec3 position, Quat rotation)
    : Vehicle(world, desc, position, rotation), bike_(desc) {}

float Motorbike::lean() const { return leanOf(forward(), rotation() * Vec3::up()); }

void Motorbike::crash() {
  crashed_ = true;
  ++crashCount_;
  if (onCrash) onCrash();
}

void Motorbike::reset() { resetAt(position(), yaw()); }

void Motorbike::resetAt(Vec3 p, float yaw) {
  placeUpright(p, desc_.resetLift, yaw);
  crashed_ = false;
  watching_ = false;
  targetLean_ = 0;
}

void Motorbike::beforeDrive(const Frame& f) {
  const uint32_t revision = world_.revision(body_);
  const bool kinematic = world_.isKinematic(body_);
  // Velocity jumps only count between two plain simulated steps: not across a teleport, a velocity
  // set by hand or a switch to or from kinematic.
  const bool comparable = watching_ && revision == lastRevision_ && !kinematic;
  if (!crashed_ && !kinematic) {
    bool hit = false;
    if (comparable) {
      Vec3 change = f.velocity - lastVelocity_ - world_.gravity() * f.dt;
      hit = change.length() > bike_.crashVelocityChange;
    }
    float tilt = std::acos(std::clamp(f.up.y, -1.0f, 1.0f)) * kRadToDeg;
    hit = hit || tilt > bike_.crashTiltDegrees;
    for (const PhysicsEvent& e : world_.lastStepEvents()) {
      if (e.type != PhysicsEventType::CollisionEnter || e.relativeSpeed <= bike_.crashImpactSpeed) continue;
      BodyId other = e.body == body_ ? e.otherBody : e.otherBody == body_ ? e.body : BodyId{};
      if (!other.isNull() && world_.isValid(other) && world_.bodyType(other) == BodyType::Static) hit = true;
    }
    if (hit) crash();
  }
  watching_ = !kinematic;
  lastVelocity_ = f.velocity;
  lastRevision_ = revision;
}

void Motorbike::afterDrive(const Frame& f) {
  if (crashed_ || world_.isKinematic(body_)) {
    targetLean_ = 0;
    return;
  }
  const Vec3 worldUp = Vec3::up();
  Vec3 flat = f.forward - worldUp * dot(f.forward, worldUp);
  if (flat.length() < 1e-3f) return;
  flat = flat.normalized();
  const float g = std::max(0.1f, -world_.gravity().y);
  const float lean = leanOf(f.forward, f.up);
  const float leanRate = -dot(f.angularVelocity, flat);
  // The lean that balances the turn the steering asks for: tan(lean) = v^2 / (R g), R = L / tan(steer).
  float target = std::atan(f.speed * f.speed * std::tan(f.steerAngle) / (wheelbase() * g));
  if (f.speed < 0) target = -target;
  targetLean_ = std::clamp(target, -bike_.maxLean, bike_.maxLean);
  const float inertia = world_.localInertia(body_).z;
  const float w = bike_.rollFrequency;
  const float height = restingHeight();
  float torque = inertia * (w * w * (targetLean_ - lean) - 2.0f * bike_.rollDampingRatio * w * leanRate) -
                 desc_.mass * g * height * std::sin(lean);
  // Positive torque leans right: about the backward axis.
  world_.addTorque(body_, flat * (-torque));
}

}  // namespace rh
