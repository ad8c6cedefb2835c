// SPDX-License-Identifier: MIT
// Cars, trucks, tankers and trailers: a raycast vehicle with handling presets (anti-roll, steering
// assist, grip assist). Needs the physics world and Vehicle.
#pragma once

#include "engine/vehicles/vehicle.h"
#include "platform/vehicle_types.h"

namespace rh {

struct CarDesc : VehicleDesc {
  HandlingPreset handling = HandlingPreset::SemiArcade;

  CarDesc();  // the family car (same as car())
  static CarDesc car();     // ~1.3 t, front steering, rear drive
  static CarDesc truck();   // ~8 t rigid truck, three axles
  static CarDesc tanker();  // ~14 t tanker truck
  static CarDesc trailer(); // ~5 t centre-axle trailer: no engine, no steering; hitch it with a joint
  // Hitch points for truck() towing trailer(), in each chassis frame.
  static Vec3 truckHitch();
  static Vec3 trailerHitch();
};

class Car : public Vehicle {
 public:
  // position is the body origin; with spawnOnGround it settles onto the ground below.
  Car(PhysicsWorld& world, const CarDesc& desc = {}, Vec3 position = {}, Quat rotation = {});

  HandlingPreset handling() const { return handling_; }
  void setHandling(HandlingPreset preset) { handling_ = preset; }

 protected:
  void afterDrive(const Frame& f) override;
  float steerLimit(float speed) const override;

 private:
  HandlingPreset handling_;
};

}  // namespace rh
