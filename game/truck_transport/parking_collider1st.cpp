// SPDX-License-Identifier: MIT
#include "game/truck_transport/parking_collider1st.h"

#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/vehicles.h"

namespace rh {

// Adds the hand-over to the refill bay: startEffects() runs the fuel animation, filled() clears
// the gauge and schedules Img_false(), which moves camera and controls to the second vehicle.
Handle<ParkingCollider1st> ParkingCollider1st::instance;

void ParkingCollider1st::awake() {
  // The first component to wake keeps the slot; a later one does not replace it while the handle
  // is set.
  if (!instance) instance = this;
}

// Drops a pending Img_false(), so a vehicle switched off during the 2 s wait hands nothing over.
void ParkingCollider1st::onDisable() { cancelInvoke(); }

void ParkingCollider1st::startEffects() { GameController::instance->FuelFillerEffect(kFillTime); }

void ParkingCollider1st::filled() {
  UiManager::instance->ParkingImage->setActive(true);
  resetGauge();
  GameController::instance->Filler->setActive(false);
  invoke("Img_false", kHandOverDelay);
}

void ParkingCollider1st::Img_false() {
  UiManager::instance->ParkingImage->setActive(false);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(Nextcar.get());
  // This triggers onDisable(), but Img_false() is already running, so cancelling scheduled calls
  // does not stop the lines below.
  if (isDisable) gameObject().setActive(false);
  if (GameObject* next = Nextcar.get()) next->setActive(true);
  if (GameObject* point = Next_ParkingPoint.get()) point->setActive(true);
  GameController::instance->CarController->setActive(true);
}

}  // namespace rh

using rh::ParkingCollider1st;
RH_COMPONENT(ParkingCollider1st) {
  rh::refillBayFields(t);
  t.field("Nextcar", &ParkingCollider1st::Nextcar);
  t.field("Next_ParkingPoint", &ParkingCollider1st::Next_ParkingPoint);
  t.field("isDisable", &ParkingCollider1st::isDisable);
  t.method("Img_false", &ParkingCollider1st::Img_false);
}
