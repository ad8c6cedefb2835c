// SPDX-License-Identifier: MIT
// The offroad vehicle's arrival at its destination marker ("ParkPoint"): the vehicle is frozen and
// moved into the level's end cut-scene, an optional last fuel fill runs there, the parking banner
// and confetti show, and the session controller is told of the win. From arrival to the complete
// panel: 6 s, 8 s with the vehicle's own end animation, 14 s with the fill, 16 s with both.
// Sits on the vehicle, beside its car controller and rigid body. Needs GameManagerOffroad::instance
// and LevelManager::instance.
#pragma once

#include "platform/component.h"
#include "platform/physics.h"

namespace rh {

class GameManagerOffroad;

class DestinationPoint : public Component {
 public:
  Handle<GameManagerOffroad> gameManager;
  Handle<Rigidbody> rb;
  bool fuelfill = false;
  bool fuelparticle = false;
  float zpos = 0;  // local Z of every trailer in the end cut-scene
  Handle<GameObject> fuelParticles;

  void Parking();
  void Success();

 protected:
  void start() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void celebrate();
};

}  // namespace rh
