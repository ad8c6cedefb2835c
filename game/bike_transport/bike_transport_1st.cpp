// SPDX-License-Identifier: MIT
#include "game/bike_transport/bike_transport_1st.h"

#include "game/bike_transport/game_controller_bike.h"
#include "game/bike_transport/ui_manager_bike.h"
#include "platform/physics.h"

namespace rh {

// Runs one vehicle's turn in the chain. Enabling gives it the rig; entering its parking point
// shows the parking picture, releases the vehicle, switches both controllers off and schedules
// Img_false. That delayed step hides the picture, activates the next vehicle and gives it the rig,
// then snaps this one into place.
void BikeTransport1st::onEnable() {
  if (GameControllerBike* spawner = GameControllerBike::instance.get())
    driveWith(&gameObject(), spawner->rig(), true);
}

void BikeTransport1st::start() { findParts(true); }

void BikeTransport1st::VehicleDisable() { stopVehicle(true); }

void BikeTransport1st::onTriggerEnter(Collider& other) {
  if (!isParkPoint(other)) return;
  GameControllerBike& spawner = *GameControllerBike::instance;
  UiManagerBike::instance->ParkingImage->setActive(true);
  releaseCar();
  hideParts(&other.gameObject());
  releaseBike();
  spawner.CarController->setActive(false);
  spawner.BikeController->setActive(false);
  VehicleDisable();
  // Called by name, so the string must match the method bound below.
  invoke("Img_false", kHandOverDelay);
}

void BikeTransport1st::Img_false() {
  UiManagerBike::instance->ParkingImage->setActive(false);
  // Comes before driveWith, so the next vehicle is active when it receives the rig.
  activateNext();
  driveWith(Nextcar.get(), GameControllerBike::instance->rig(), false);
  snapToParkingPos();
  invoke("CarStatic", kStaticDelay);
  switchOptionalObjects();
}

}  // namespace rh

using rh::BikeTransport1st;
RH_COMPONENT(BikeTransport1st) {
  rh::chainHandOverFields(t);
  t.field("indicator", &BikeTransport1st::indicator);
  t.method("Img_false", &BikeTransport1st::Img_false);
  t.method("VehicleDisable", &BikeTransport1st::VehicleDisable);
}
