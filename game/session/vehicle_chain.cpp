// SPDX-License-Identifier: MIT
#include "game/session/vehicle_chain.h"

#include "game/session/objective_statement.h"

#include "game/session/level_session.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Parks one vehicle of a chain and passes camera, controls and objective text to the next. A
// vehicle counts as a car or a motorbike by the controller component it carries, looked up at each
// call rather than stored. The derived link types choose the order of the steps, but findParts()
// has to come before hideParts(), which switches off the sound group and indicator it found.
// References that are unset skip their step, so a scene can leave optional parts out.
bool VehicleChainLink::isCar(const GameObject* vehicle) {
  return vehicle && vehicle->getComponent<CarController>();
}

CarController* VehicleChainLink::car() const { return gameObject().getComponent<CarController>(); }
MotorbikeController* VehicleChainLink::bike() const { return gameObject().getComponent<MotorbikeController>(); }

bool VehicleChainLink::isParkPoint(const Collider& other) { return other.gameObject().compareTag("ParkPoint"); }

void VehicleChainLink::driveWith(GameObject* vehicle, const ChainRig& rig, bool rigs) {
  if (!vehicle) return;
  // The car test comes first, so an object carrying both controllers is driven as a car. With rigs
  // false the camera rigs keep their on or off state, while the controls and the camera target
  // still change.
  if (isCar(vehicle)) {
    if (rigs) {
      if (rig.bikeCamera) rig.bikeCamera->setActive(false);
      if (rig.carCamera) rig.carCamera->setActive(true);  // wakes the follow camera the first time
    }
    if (rig.carControls) rig.carControls->setActive(true);
    if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(vehicle);
  } else if (vehicle->getComponent<MotorbikeController>()) {
    if (rigs) {
      if (rig.carCamera) rig.carCamera->setActive(false);
      if (rig.bikeCamera) rig.bikeCamera->setActive(true);
    }
    if (rig.bikeControls) rig.bikeControls->setActive(true);
    if (rig.bikeCamera)
      if (auto* cam = rig.bikeCamera->getComponent<MotorbikeCamera>()) cam->target = vehicle;
  }
}

void VehicleChainLink::findParts(bool withIndicator) {
  GameObject& self = gameObject();
  if (car()) {
    if (GameObject* s = session::lastChildNamed(&self, "All Audio Sources")) allAudios = s;
  } else if (bike()) {
    if (GameObject* s = session::lastChildNamed(&self, "Sounds")) allAudios = s;
    if (GameObject* s = session::lastChildNamed(self.child(0), "Sounds")) allAudios = s;
  }
  if (withIndicator)
    if (GameObject* i = session::lastChildNamed(&self, "Indicator")) indicator = i;
}

void VehicleChainLink::releaseCar() {
  if (CarController* c = car()) {
    c->setEnabled(false);
    c->canControl = false;
  }
}

void VehicleChainLink::releaseBike() {
  if (MotorbikeController* b = bike()) b->setEnabled(false);
}

// Both calls are made without asking for the type, because each does nothing when its controller
// is absent.
void VehicleChainLink::releaseDriving() {
  releaseCar();
  releaseBike();
}

void VehicleChainLink::hideParts(GameObject* enteredPoint) {
  parked = true;
  if (GameObject* s = allAudios.get()) s->setActive(false);
  if (GameObject* i = indicator.get()) i->setActive(false);
  if (enteredPoint) enteredPoint->setActive(false);
  if (GameObject* p = ParkingPoint.get()) p->setActive(false);
}

void VehicleChainLink::stopVehicle(bool arrows) {
  if (auto* body = gameObject().getComponent<Rigidbody>()) {
    // 10 is 2 + 8, so just X and Z are held: the body can still settle in height, and its rotation
    // is not frozen.
    body->setConstraints(kStopConstraints);
    // Held in place, a vehicle still turning would swing its body round.
    body->setAngularVelocity(Vec3::zero());
  }
  if (CarController* own = car()) {
    // Switching the controller off gives up its place as the active player vehicle, and this
    // vehicle is the one to hold.
    CarController* player = CarController::activePlayer();
    // After releaseCar() there may be no active player left, and the inputs then go to this
    // vehicle's own controller.
    if (!player) player = own;
    player->handbrakeInput = 1;
    player->throttleInput = 0;
    player->steerInput = 0;
  }
  if (arrows)
    for (GameObject* c : gameObject().children())
      if (c->compareTag("arrow")) c->setActive(false);
}

void VehicleChainLink::CarStatic() {
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
}

void VehicleChainLink::onDisable() { cancelInvoke(); }

void VehicleChainHandOver::activateNext() {
  if (GameObject* next = Nextcar.get()) next->setActive(true);
  if (GameObject* point = Next_ParkingPoint.get()) point->setActive(true);
  announceNext();
}

// The objective names the vehicle now driven.
void VehicleChainHandOver::announceNext() {
  if (!nextObjective.empty())
    if (ObjectiveStatement* objective = ObjectiveStatement::instance.get()) objective->Say(nextObjective);
}

void VehicleChainHandOver::snapToParkingPos() {
  Transform& t = transform();
  // The height is kept so that the vehicle stays on its ground: with parkingPos (4, 9, -2) and a
  // current y of 0.5 the result is (4, 0.5, -2).
  t.setLocalPosition({parkingPos.x, t.localPosition().y, parkingPos.z});
}

void VehicleChainHandOver::switchOptionalObjects() {
  // Off comes before on, so an object set in both fields ends up on.
  if (GameObject* o = disableObject.get()) o->setActive(false);
  if (GameObject* o = enableObject.get()) o->setActive(true);
}

}  // namespace rh
