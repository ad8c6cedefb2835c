/*
 * Turns the bike's entry into a bay into a delayed win. The trigger handler freezes play at once
 * and swaps the controls and camera for the celebration, then books Successfunc, which reports the
 * win and clears the effects. Both steps go through the session singletons, which must exist by
 * then.
 */
#include "game/missions/parking_point_collider_bike_parking.h"

#include "game/session/game_controller_bike_parking.h"
#include "game/session/ui_manager_bike_parking.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Drops a booked Successfunc, so no win is reported if this component is disabled within the
// delay.
void ParkingPointColliderBikeParking::onDisable() { cancelInvoke(); }

void ParkingPointColliderBikeParking::onTriggerEnter(Collider& other) {
  GameObject& point = other.gameObject();
  if (!point.compareTag("ParkPoint")) return;
  UiManagerBikeParking& hud = *UiManagerBikeParking::instance;
  if (hud.levelEnded()) return;  // a failed level is not parked afterwards
  GameControllerBikeParking& spawner = *GameControllerBikeParking::instance;
  parked = true;
  // With its box and object off, the bay cannot set off the sequence again.
  if (auto* box = point.getComponent<BoxCollider>()) box->setEnabled(false);
  point.setActive(false);
  hud.ParkingImage->setActive(true);
  if (GameObject* sounds = hud.allAudios.get()) sounds->setActive(false);
  hud.winParticles->setActive(true);
  spawner.animateCam->setActive(true);
  spawner.bikeCamera->setActive(false);
  spawner.bikeController->setActive(false);
  // The spawner must already hold its vehicle here, as the handle is dereferenced without a check.
  GameObject& bike = *spawner.vehicle;
  if (auto* body = bike.getComponentInChildren<Rigidbody>(true)) body->setKinematic(true);
  if (auto* controller = bike.getComponentInChildren<MotorbikeController>(true))
    controller->setEnabled(false);
  invoke("Successfunc", kSuccessDelay);
}

void ParkingPointColliderBikeParking::Successfunc() {
  UiManagerBikeParking& hud = *UiManagerBikeParking::instance;
  // The win is reported first; the banner and particles are cleared after it.
  hud.SuccessPannel();
  hud.winParticles->setActive(false);
  hud.ParkingImage->setActive(false);
}

}  // namespace rh

using rh::ParkingPointColliderBikeParking;
RH_COMPONENT(ParkingPointColliderBikeParking) {
  t.field("parked", &ParkingPointColliderBikeParking::parked);
  t.method("Successfunc", &ParkingPointColliderBikeParking::Successfunc);
}
