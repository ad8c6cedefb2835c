// SPDX-License-Identifier: MIT
// Parts of the mission vehicles that the missions look up by place rather than by name.
#pragma once

#include <cstddef>

#include "platform/object.h"

namespace rh::vehicle_parts {

// The eighth child of a refuelling or lifting vehicle: a part that goes off when the vehicle
// arrives (the warning beacon on its roof).
inline constexpr size_t kArrivalPart = 7;

inline void hideArrivalPart(GameObject& vehicle) {
  if (GameObject* part = vehicle.child(kArrivalPart)) part->setActive(false);
}

}  // namespace rh::vehicle_parts
