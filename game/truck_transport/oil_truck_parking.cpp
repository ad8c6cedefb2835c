// SPDX-License-Identifier: MIT
#include "game/truck_transport/oil_truck_parking.h"

#include "game/truck_transport/oil_cut_scene.h"
#include "game/truck_transport/vehicle_look.h"
#include "game/truck_transport/game_controller.h"
#include "game/session/level_session.h"
#include "game/truck_transport/time_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "game/truck_transport/vehicle_parts.h"
#include "platform/physics.h"
#include "platform/vehicles.h"

namespace rh {

void OilTruckParking::start() {
  allAudios = session::lastChildNamed(&gameObject(), "All Audio Sources");
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void OilTruckParking::onTriggerEnter(Collider& other) {
  // The latch lets one arrival through: a second "ParkPoint" trigger during the 1.5 s wait would
  // otherwise schedule the cut-scene again.
  if (arrived || !other.gameObject().compareTag("ParkPoint")) return;
  UiManager& hud = *UiManager::instance;
  if (hud.levelEnded()) return;  // a lost level is not parked afterwards
  // Set only after the levelEnded() check, so a contact made after the level has ended leaves it
  // false.
  arrived = true;
  hud.ParkingImage->setActive(true);
  TimeController::isGameOver = true;
  vehicle_parts::holdVehicle(gameObject());
  other.gameObject().setActive(false);
  if (GameObject* marker = ParkingPoint.get()) marker->setActive(false);
  if (GameObject* sounds = allAudios.get()) sounds->setActive(false);
  GameController::instance->CarController->setActive(false);
  // The truck stays active through this delay, held in place under the parking banner, and is
  // switched off at the end of SetCutSceneOn().
  invoke("SetCutSceneOn", kCutSceneDelay);
}

void OilTruckParking::SetCutSceneOn() {
  // The cut-scene's tanker stands in for this one: it shows the player's own paint and body.
  if (GameObject* stand = CutSceneTruck.get()) vehicle_look::copy(gameObject(), *stand);
  CutScene->setActive(true);
  if (FollowCamera* cam = FollowCamera::instance.get()) {
    cam->setTarget(CutSceneTruck.get());
    // isTruck is tested first, so with both flags set the pitch is 50, not 10; with neither set
    // the camera keeps its current pitch.
    if (isTruck)
      cam->pitchAngle = 50;
    else if (isOilTrailer)
      cam->pitchAngle = 10;
  }
  // Last, once the look has been copied from this truck and the camera has left it.
  gameObject().setActive(false);
}

// Registered by name below, so it can be scheduled or called by that name; the ending itself is
// shared with the cut-scenes.
void OilTruckParking::Success() { oil::finish(); }

}  // namespace rh

using rh::OilTruckParking;
RH_COMPONENT(OilTruckParking) {
  t.field("ParkingPoint", &OilTruckParking::ParkingPoint);
  t.field("CutScene", &OilTruckParking::CutScene);
  t.field("CutSceneTruck", &OilTruckParking::CutSceneTruck);
  t.field("isTruck", &OilTruckParking::isTruck);
  t.field("isOilTrailer", &OilTruckParking::isOilTrailer);
  t.field("allAudios", &OilTruckParking::allAudios);
  t.field("arrived", &OilTruckParking::arrived);
  t.method("SetCutSceneOn", &OilTruckParking::SetCutSceneOn);
  t.method("Success", &OilTruckParking::Success);
}
