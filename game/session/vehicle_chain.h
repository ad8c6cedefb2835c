// SPDX-License-Identifier: MIT
// Vehicle chains: a level holds several vehicles that the player drives one after another, each into
// its own parking point (a trigger tagged "ParkPoint"). The links are components on the vehicles;
// this is the one implementation of what every link type does, and each type writes only its own
// order of steps and what it switches in its mode's session objects.
//
// How a link type uses it:
//   - derive from VehicleChainLink (the last vehicle) or VehicleChainHandOver (every other vehicle);
//   - on start call findParts(): the sound group ("All Audio Sources" on a car, "Sounds" on a
//     motorbike) and, where the type has one, "Indicator" into allAudios / indicator (a later match
//     wins, no match keeps the scene's value);
//   - in onTriggerEnter, when isParkPoint(other): call, in the type's own order, releaseDriving()
//     (controller off, control flag off), hideParts(entered) (sound group, indicator, the entered
//     point and ParkingPoint off), stopVehicle() (freeze X and Z, handbrake on a car, guide arrows
//     off), switch off the mode's on-screen controls, and invoke("Img_false", kHandOverDelay) or the
//     type's success call;
//   - in Img_false: activateNext() (Nextcar, whose own enable step runs, then Next_ParkingPoint, and
//     the objective panel says nextObjective),
//     driveWith(Nextcar, rig) to hand the camera and controls over, snapToParkingPos(),
//     invoke("CarStatic", kStaticDelay), switchOptionalObjects();
//   - register the fields the type exposes, "CarStatic", and the scheduled methods by name. Scheduled
//     calls are cancelled when the link is disabled (a failed level takes the level away).
// A vehicle is a car when it carries a CarController, a motorbike when it carries a
// MotorbikeController.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace rh {

class CarController;
class Collider;
class MotorbikeController;

// The camera rigs and on-screen controls of a mode that a link hands to the vehicle being driven.
// A rig left empty is not switched (truck transport has no motorbike rig).
struct ChainRig {
  GameObject* carControls = nullptr;
  GameObject* carCamera = nullptr;
  GameObject* bikeControls = nullptr;
  GameObject* bikeCamera = nullptr;  // carries the MotorbikeCamera
};

class VehicleChainLink : public Component {
 public:
  static constexpr float kHandOverDelay = 2;  // s from parking to the next vehicle
  static constexpr float kStaticDelay = 1;    // s from the hand-over to the body turning kinematic
  static constexpr int kStopConstraints = 10;  // freeze position X (2) and Z (8)

  Handle<GameObject> ParkingPoint;  // this vehicle's parking point marker
  Handle<GameObject> allAudios;     // the vehicle's sound group
  Handle<GameObject> indicator;     // the marker over the vehicle

  // The physics body no longer moves with the simulation.
  void CarStatic();
  // The parking step has run for this vehicle.
  bool parked = false;

  // Hands the camera and controls to `vehicle`: a car gets the car controls and the follow camera,
  // a motorbike the bike controls and the motorbike camera. With `rigs`, the vehicle's camera rig is
  // switched on too and the other one off, so the camera on show is the driven vehicle's.
  static void driveWith(GameObject* vehicle, const ChainRig& rig, bool rigs);
  static bool isCar(const GameObject* vehicle);

 protected:
  CarController* car() const;
  MotorbikeController* bike() const;
  static bool isParkPoint(const Collider& other);

  // The start step. The motorbike package keeps its "Sounds" group on the bike itself; a group
  // among the children of the bike's first child (the model) overrides it.
  void findParts(bool withIndicator);
  // The car controller off with its control flag, or the motorbike controller off.
  void releaseDriving();
  void releaseCar();
  void releaseBike();
  // The sound group, the indicator, the entered park point and ParkingPoint off.
  void hideParts(GameObject* enteredPoint);
  // Freezes the body on X and Z; a car gets handbrake 1 and throttle 0; with `arrows`, the direct
  // children tagged "arrow" go off.
  void stopVehicle(bool arrows);

  void onDisable() override;
};

// The link of every vehicle but the last: the next vehicle, its parking point and the hand-over.
class VehicleChainHandOver : public VehicleChainLink {
 public:
  Handle<GameObject> Nextcar;
  Handle<GameObject> Next_ParkingPoint;
  Handle<GameObject> enableObject;   // optional: on at the hand-over
  Handle<GameObject> disableObject;  // optional: off at the hand-over
  Vec3 parkingPos;                   // local x and z the parked vehicle is snapped to
  std::string nextObjective;         // optional: what the objective panel says once Nextcar is driven

 protected:
  void activateNext();
  // The objective panel says nextObjective (activateNext does it).
  void announceNext();
  // Local position (parkingPos.x, current y, parkingPos.z).
  void snapToParkingPos();
  void switchOptionalObjects();
};

// Registers the fields every link type shares; types add their own.
template <class T>
void chainLinkFields(TypeBuilder<T>& t) {
  t.field("ParkingPoint", &T::ParkingPoint);
  t.field("allAudios", &T::allAudios);
  t.field("parked", &T::parked);
  t.method("CarStatic", &T::CarStatic);
}
template <class T>
void chainHandOverFields(TypeBuilder<T>& t) {
  chainLinkFields(t);
  t.field("Nextcar", &T::Nextcar);
  t.field("Next_ParkingPoint", &T::Next_ParkingPoint);
  t.field("enableObject", &T::enableObject);
  t.field("disableObject", &T::disableObject);
  t.field("parkingPos", &T::parkingPos);
  t.field("nextObjective", &T::nextObjective);
}

}  // namespace rh
