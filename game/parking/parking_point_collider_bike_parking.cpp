// SPDX-License-Identifier: MIT
#include "game/parking/parking_point_collider_bike_parking.h"

#include "game/parking/game_controller_bike_parking.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Ends the driving part of a bike level in one pass: the bay goes first, then the sounds, the
// driving camera and the on-screen controls, and last the bike's own body and controller. The HUD
// and spawner instances are dereferenced without a check, so both must have woken before a bay is
// reached.
void ParkingPointColliderBikeParking::park(GameObject& point) {
  UiManagerBikeParking& hud = *UiManagerBikeParking::instance;
  GameControllerBikeParking& spawner = *GameControllerBikeParking::instance;
  if (auto* box = point.getComponent<BoxCollider>()) box->setEnabled(false);
  point.setActive(false);
  if (GameObject* sounds = hud.allAudios.get()) sounds->setActive(false);
  hud.winParticles->setActive(true);
  spawner.animateCam->setActive(true);
  spawner.bikeCamera->setActive(false);
  spawner.bikeController->setActive(false);
  GameObject& bike = *spawner.vehicle;
  if (auto* body = bike.getComponentInChildren<Rigidbody>(true)) body->setKinematic(true);
  if (auto* controller = bike.getComponentInChildren<MotorbikeController>(true)) controller->setEnabled(false);
}

// Unlike park, this accepts a missing HUD and then returns null.
GameObject* ParkingPointColliderBikeParking::winEffects() {
  UiManagerBikeParking* hud = UiManagerBikeParking::instance.get();
  return hud ? hud->winParticles.get() : nullptr;
}

}  // namespace rh

using rh::ParkingPointColliderBikeParking;
RH_COMPONENT(ParkingPointColliderBikeParking) { rh::parkingGoalFields(t); }
