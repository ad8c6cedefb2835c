// SPDX-License-Identifier: MIT
#include "game/truck_transport/lifter.h"

#include "platform/physics.h"
#include "platform/vehicles.h"

namespace rh {

// Drives the first vehicle up to the hurdle, then passes camera, marker and objective on to
// Nextcar within a single trigger call, with no delay between the steps.
void Lifter::start() {
  findParts(false);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void Lifter::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Hurdles")) return;
  // Kinematic, so forces and leftover speed no longer move the body.
  if (auto* body = gameObject().getComponent<Rigidbody>()) body->setKinematic(true);
  releaseCar();
  if (GameObject* c = Controlls.get()) c->setActive(false);
  if (GameObject* s = allAudios.get()) s->setActive(false);
  if (GameObject* p = Next_ParkingPoint.get()) p->setActive(true);
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(Nextcar.get());
  // Switching this object off does not end the running call, so the lines below still execute and
  // complete the hand-over.
  gameObject().setActive(false);
  if (GameObject* next = Nextcar.get()) next->setActive(true);
  announceNext();
  other.gameObject().setActive(false);
  if (GameObject* p = ParkingPoint.get()) p->setActive(false);
}

}  // namespace rh

using rh::Lifter;
RH_COMPONENT(Lifter) {
  t.field("Nextcar", &Lifter::Nextcar);
  t.field("Next_ParkingPoint", &Lifter::Next_ParkingPoint);
  t.field("ParkingPoint", &Lifter::ParkingPoint);
  t.field("Controlls", &Lifter::Controlls);
  t.field("allAudios", &Lifter::allAudios);
  t.field("nextObjective", &Lifter::nextObjective);
}
