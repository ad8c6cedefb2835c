// SPDX-License-Identifier: MIT
// Parts of the mission vehicles that the missions look up by place rather than by name.
#pragma once

#include <cstddef>

#include "platform/object.h"
#include "platform/physics.h"
#include "platform/vehicles.h"

namespace rh::vehicle_parts {

// The eighth child of a refuelling or lifting vehicle: a part that goes off when the vehicle
// arrives (the warning beacon on its roof).
inline constexpr size_t kArrivalPart = 7;

inline void hideArrivalPart(GameObject& vehicle) {
  if (GameObject* part = vehicle.child(kArrivalPart)) part->setActive(false);
}

// Holds a vehicle where it stands and takes it from the player: its body stops, its controller is
// off (a bay, a marker or a cut-scene has it now).
inline void holdVehicle(GameObject& vehicle) {
  if (auto* body = vehicle.getComponent<Rigidbody>()) body->setKinematic(true);
  if (auto* car = vehicle.getComponent<CarController>()) {
    car->setEnabled(false);
    car->canControl = false;
  }
}

}  // namespace rh::vehicle_parts
