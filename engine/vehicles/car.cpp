// SPDX-License-Identifier: MIT
// Car presets (car, truck, tanker, trailer) and the handling aids of the presets. Needs Vehicle.
#include "engine/vehicles/car.h"

#include <algorithm>
#include <cmath>

namespace rh {

namespace {

struct Aids {
  float antiRoll;   // roll stiffness as a natural frequency, rad/s (0 = off)
  float yawAssist;  // 0..1, how far the yaw rate is pulled to what the steering asks
  float gripAssist; // per second: share of sideways sliding taken away
  float downforce;  // of the weight, at 100 km/h
};

Aids aidsFor(HandlingPreset p) {
  switch (p) {
    case HandlingPreset::Realistic: return {0, 0, 0, 0};
    case HandlingPreset::SemiArcade: return {3.0f, 0.35f, 0.8f, 0.1f};
    case HandlingPreset::Arcade: return {4.5f, 0.7f, 2.5f, 0.4f};
  }
  return {0, 0, 0, 0};
}

std::vector<WheelDesc> axles(std::initializer_list<float> zs, float halfTrack, float y, int steeredAxles) {
  std::vector<WheelDesc> out;
  int axle = 0;
  for (float z : zs) {
    bool steered = axle < steeredAxles;
    for (float side : {-1.0f, 1.0f}) {
      WheelDesc w;
      w.position = {side * halfTrack, y, z};
      w.steered = steered;
      w.driven = !steered;
      w.handbrake = !steered;
      out.push_back(w);
    }
    ++axle;
  }
  return out;
}

}  // namespace

CarDesc::CarDesc() {
  // VehicleDesc's defaults are the family car's body, engine and steering.
  wheels = axles({1.3f, -1.3f}, 0.78f, 0.0f, 1);
}

CarDesc CarDesc::car() { return CarDesc{}; }

CarDesc CarDesc::truck() {
  CarDesc d;
  d.mass = 8000;
  d.chassisHalfExtents = {1.25f, 1.3f, 4.2f};
  d.chassisRaise = 0.9f;
  d.angularDamping = 0.1f;
  d.wheels = axles({2.9f, -2.0f, -3.3f}, 1.05f, -0.2f, 1);
  d.wheelRadius = 0.5f;
  d.suspensionRestLength = 0.35f;
  d.suspensionTravel = 0.2f;
  d.suspensionStiffness = 35;
  d.tyreGrip = 1.3f;
  d.rollInfluence = 0.2f;
  d.maxDriveForce = 11000;
  d.enginePower = 170000;
  d.topSpeedKmh = 100;
  d.reverseTopSpeedKmh = 15;
  d.maxBrakeForce = 48000;
  d.handbrakeForce = 16000;
  d.rollingResistance = 0.008f;
  d.dragCoefficient = 4.2f;
  d.engineBraking = 3000;
  d.gears = 8;
  d.maxSteerAngle = 0.6f;
  d.highSpeedSteerAngle = 0.1f;
  d.steerFadeSpeedKmh = 80;
  d.steerSpeed = 2.5f;
  return d;
}

CarDesc CarDesc::tanker() {
  CarDesc d = truck();
  d.mass = 14000;
  d.chassisHalfExtents = {1.25f, 1.35f, 5.0f};
  d.wheels = axles({3.6f, -2.6f, -3.9f}, 1.05f, -0.2f, 1);
  d.suspensionStiffness = 40;
  d.maxDriveForce = 14000;
  d.enginePower = 220000;
  d.topSpeedKmh = 90;
  d.maxBrakeForce = 70000;
  d.handbrakeForce = 25000;
  d.dragCoefficient = 4.8f;
  d.engineBraking = 4500;
  d.steerSpeed = 2.2f;
  return d;
}

CarDesc CarDesc::trailer() {
  CarDesc d;
  d.mass = 5000;
  d.chassisHalfExtents = {1.2f, 1.1f, 3.5f};
  d.chassisRaise = 0.8f;
  d.angularDamping = 0.1f;
  // Tandem axle just behind the centre of mass, so the hitch carries a little of the weight.
  WheelDesc w;
  d.wheels.clear();
  for (float z : {-0.25f, -1.45f})
    for (float side : {-1.0f, 1.0f}) {
      w.position = {side * 1.0f, -0.2f, z};
      d.wheels.push_back(w);
    }
  d.wheelRadius = 0.45f;
  d.suspensionRestLength = 0.35f;
  d.suspensionStiffness = 35;
  d.tyreGrip = 1.3f;
  d.rollInfluence = 0.2f;
  d.maxDriveForce = 0;
  d.enginePower = 0;
  d.maxBrakeForce = 20000;
  d.handbrakeForce = 8000;
  d.rollingResistance = 0.006f;
  d.dragCoefficient = 1.5f;
  d.engineBraking = 0;
  d.maxSteerAngle = 0;
  d.highSpeedSteerAngle = 0;
  // Aids would fight the hitch: a trailer goes where it is pulled.
  d.handling = HandlingPreset::Realistic;
  return d;
}

// Behind the truck's rear bumper, and at the end of the trailer's drawbar, at the same height above
// the ground when both stand on their wheels (truck origin 1.0 m up, trailer origin 0.93 m up).
Vec3 CarDesc::truckHitch() { return {0, -0.35f, -4.9f}; }
Vec3 CarDesc::trailerHitch() { return {0, -0.28f, 4.6f}; }

Car::Car(PhysicsWorld& world, const CarDesc& desc, Vec3 position, Quat rotation)
    : Vehicle(world, desc, position, rotation), handling_(desc.handling) {}

float Car::steerLimit(float speed) const {
  if (handling_ == HandlingPreset::Realistic) return desc_.maxSteerAngle;
  return Vehicle::steerLimit(speed);
}

void Car::afterDrive(const Frame& f) {
  const Aids aids = aidsFor(handling_);
  if (aids.antiRoll == 0 && aids.yawAssist == 0 && aids.gripAssist == 0 && aids.downforce == 0) return;
  if (world_.isKinematic(body_)) return;
  const int wheels = wheelCount();
  if (wheels == 0 || f.grounded * 2 < wheels) return;  // aids only help a vehicle on its wheels
  const Vec3 inertia = world_.localInertia(body_);
  const Vec3 up = Vec3::up();

  Vec3 flatForward = f.forward - up * dot(f.forward, up);
  if (aids.antiRoll > 0 && flatForward.length() > 0.3f) {
    flatForward = flatForward.normalized();
    Vec3 flatRight = cross(up, flatForward);
    float roll = std::atan2(dot(f.up, flatRight), dot(f.up, up));  // positive leaning right
    if (std::fabs(roll) < 0.8f) {
      float rate = -dot(f.angularVelocity, flatForward);
      float w = aids.antiRoll;
      float torque = -inertia.z * (w * w * roll + 2.0f * 0.9f * w * rate);
      world_.addTorque(body_, flatForward * (-torque));
    }
  }
  if (aids.yawAssist > 0 && std::fabs(f.speed) > 1.0f) {
    float yawRate = dot(f.angularVelocity, f.up);
    float wanted = f.speed * std::tan(f.steerAngle) / wheelbase();
    // Never ask for more turn than the tyres can hold, or the aid itself starts a slide.
    float most = 0.85f * desc_.tyreGrip * -world_.gravity().y / std::fabs(f.speed);
    wanted = std::clamp(wanted, -most, most);
    world_.addTorque(body_, f.up * (inertia.y * 6.0f * aids.yawAssist * (wanted - yawRate)));
  }
  if (aids.gripAssist > 0) {
    float sideways = dot(f.velocity, f.right);
    float share = 1.0f - std::exp(-aids.gripAssist * f.dt);
    world_.addImpulse(body_, f.right * (-sideways * desc_.mass * share));
  }
  if (aids.downforce > 0) {
    float v = f.velocity.length() / 27.78f;
    world_.addForce(body_, f.up * (-aids.downforce * desc_.mass * -world_.gravity().y * v * v));
  }
}

}  // namespace rh
