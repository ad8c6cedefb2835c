/*
 * Brings the truck to rest in the bay and reports the win later. The trigger handler takes the
 * controls away, holds the body and sets the handbrake, then swaps the cameras. Img_false follows
 * after the delay, fixes the body fully and hands over to the HUD. The sound group found in start
 * is silenced on arrival.
 */
#include "game/missions/parking_point_collider_parking.h"

#include "game/session/game_controller_parking.h"
#include "game/session/ui_manager_parking.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

void ParkingPointColliderParking::start() {
  // The first child with this name wins; without one the handle stays empty and arrival skips the
  // sounds.
  for (GameObject* c : gameObject().children())
    if (c->name() == "All Audio Sources") {
      allAudios = c;
      break;
    }
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

// A truck disabled during the celebration loses its pending Img_false, and with it the win report.
void ParkingPointColliderParking::onDisable() { cancelInvoke(); }

void ParkingPointColliderParking::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("ParkPoint")) return;
  UiManagerParking& hud = *UiManagerParking::instance;
  if (hud.levelEnded()) return;  // a failed level is not parked afterwards
  GameControllerParking& spawner = *GameControllerParking::instance;
  parked = true;
  hud.ParkingImage->setActive(true);
  auto* car = gameObject().getComponent<rh::CarController>();
  if (car) {
    car->setEnabled(false);
    car->canControl = false;
  }
  if (GameObject* sounds = allAudios.get()) sounds->setActive(false);
  other.gameObject().setActive(false);
  spawner.CarController->setActive(false);
  if (auto* body = gameObject().getComponent<Rigidbody>()) {
    // X and Z are held, while height and rotation stay free until Img_false makes the body
    // kinematic.
    body->setConstraints(FreezePositionX + FreezePositionZ);
    // Held in place, a truck still turning would swing its body round into the next bay.
    body->setAngularVelocity(Vec3::zero());
  }
  // Disabling the controller above gave up its place as the active player vehicle.
  rh::CarController* player = rh::CarController::activePlayer();
  // With no active player vehicle left, the truck's own controller gets the inputs, so the
  // handbrake is still set.
  if (!player) player = car;
  if (player) {
    player->handbrakeInput = 1;
    player->throttleInput = 0;
    player->steerInput = 0;
  }
  spawner.camrotate->setActive(true);
  spawner.winparticles->setActive(true);
  spawner.CarCamera->setActive(false);
  invoke("Img_false", kSuccessDelay);
}

void ParkingPointColliderParking::Img_false() {
  // Made kinematic before the win is reported, so physics no longer moves the truck behind the
  // panel.
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
  UiManagerParking& hud = *UiManagerParking::instance;
  hud.SuccessPannel();
  GameControllerParking::instance->winparticles->setActive(false);
  hud.ParkingImage->setActive(false);
}

}  // namespace rh

using rh::ParkingPointColliderParking;
RH_COMPONENT(ParkingPointColliderParking) {
  t.field("allAudios", &ParkingPointColliderParking::allAudios);
  t.field("parked", &ParkingPointColliderParking::parked);
  t.method("Img_false", &ParkingPointColliderParking::Img_false);
}
