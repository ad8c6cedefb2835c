// SPDX-License-Identifier: MIT
#include "game/bike_transport/bike_transport_2nd.h"

#include "game/bike_transport/game_controller_bike.h"
#include "game/bike_transport/ui_manager_bike.h"
#include "platform/physics.h"

namespace rh {

// Carries the last vehicle through its stage of the level: enabling it claims the spawner's rig
// through driveWith, and touching a park point ends the drive. The trigger stops and releases the
// vehicle, switches off both on-screen control sets and schedules Success, which shows the result
// panel and clears the effects the trigger lit.
void BikeTransport2nd::onEnable() {
  if (GameControllerBike* spawner = GameControllerBike::instance.get())
    driveWith(&gameObject(), spawner->rig(), true);
}

void BikeTransport2nd::start() { findParts(true); }

void BikeTransport2nd::VehicleDisable() { stopVehicle(true); }

void BikeTransport2nd::onTriggerEnter(Collider& other) {
  if (!isParkPoint(other)) return;
  GameControllerBike& spawner = *GameControllerBike::instance;
  UiManagerBike& hud = *UiManagerBike::instance;
  hud.ParkingImage->setActive(true);
  VehicleDisable();
  releaseCar();
  hideParts(&other.gameObject());
  releaseBike();
  spawner.CarController->setActive(false);
  spawner.BikeController->setActive(false);
  for (auto& fx : hud.confettiFx)
    if (GameObject* o = fx.get()) o->setActive(true);
  // The string is the name registered for Success in RH_COMPONENT below, so the two must be
  // renamed together.
  invoke("Success", kSuccessDelay);
}

void BikeTransport2nd::Success() {
  UiManagerBike& hud = *UiManagerBike::instance;
  hud.SuccessPannel();
  for (auto& fx : hud.confettiFx)
    if (GameObject* o = fx.get()) o->setActive(false);
  hud.ParkingImage->setActive(false);
}

}  // namespace rh

using rh::BikeTransport2nd;
RH_COMPONENT(BikeTransport2nd) {
  rh::chainLinkFields(t);
  t.field("indicator", &BikeTransport2nd::indicator);
  t.method("Success", &BikeTransport2nd::Success);
  t.method("VehicleDisable", &BikeTransport2nd::VehicleDisable);
}
