// SPDX-License-Identifier: MIT
#include "game/parking/parking_point_collider_parking.h"

#include "game/parking/game_controller_parking.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Takes the truck from driving to celebration in stages. start finds the sound group that park
// later silences and points the follow camera at this truck. park turns the controller off, pins
// the body and swaps the cameras, and beforeSuccess then makes the body kinematic. park needs the
// spawner's instance to be set.
void ParkingPointColliderParking::start() {
  for (GameObject* c : gameObject().children())
    if (c->name() == "All Audio Sources") {
      allAudios = c;
      break;
    }
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void ParkingPointColliderParking::park(GameObject& point) {
  GameControllerParking& spawner = *GameControllerParking::instance;
  auto* car = gameObject().getComponent<rh::CarController>();
  if (car) {
    car->setEnabled(false);
    car->canControl = false;
  }
  if (GameObject* sounds = allAudios.get()) sounds->setActive(false);
  point.setActive(false);
  spawner.CarController->setActive(false);
  if (auto* body = gameObject().getComponent<Rigidbody>()) {
    // Height and rotation stay free, so the truck can still settle on its wheels.
    body->setConstraints(FreezePositionX + FreezePositionZ);
    // Held in place, a truck still turning would swing its body round into the next bay.
    body->setAngularVelocity(Vec3::zero());
  }
  // Disabling the controller above gave up its place as the active player vehicle.
  rh::CarController* player = rh::CarController::activePlayer();
  // With no other active vehicle, the inputs go to this truck's own controller, although it is
  // disabled by now.
  if (!player) player = car;
  if (player) {
    player->handbrakeInput = 1;
    player->throttleInput = 0;
    player->steerInput = 0;
  }
  spawner.camrotate->setActive(true);
  spawner.winparticles->setActive(true);
  spawner.CarCamera->setActive(false);
}

void ParkingPointColliderParking::beforeSuccess() {
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
}

// Returns null while there is no spawner, which park could not do without.
GameObject* ParkingPointColliderParking::winEffects() {
  GameControllerParking* spawner = GameControllerParking::instance.get();
  return spawner ? spawner->winparticles.get() : nullptr;
}

}  // namespace rh

using rh::ParkingPointColliderParking;
RH_COMPONENT(ParkingPointColliderParking) {
  t.field("allAudios", &ParkingPointColliderParking::allAudios);
  rh::parkingGoalFields(t);
}
