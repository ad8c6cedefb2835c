// SPDX-License-Identifier: MIT
#include "game/offroad/destination_point.h"

#include "game/offroad/game_manager_offroad.h"
#include "game/offroad/level_manager.h"
#include "platform/animator.h"
#include "platform/ui_tweens.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

void DestinationPoint::start() {
  gameManager = GameManagerOffroad::instance;
  rb = gameObject().getComponent<Rigidbody>();
}

void DestinationPoint::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("ParkPoint")) return;
  GameManagerOffroad* gm = gameManager.get();
  // Freezes position and rotation, so physics cannot push the vehicle out of the pose that the
  // cut-scene gives it.
  if (Rigidbody* body = rb.get()) body->setConstraints(FreezeAll);
  if (auto* car = gameObject().getComponent<CarController>()) {
    car->setEnabled(false);
    car->canControl = false;
  }
  // The marker is the parent of the collider that was entered, so the whole marker goes.
  if (GameObject* marker = other.gameObject().parent()) marker->setActive(false);
  if (gm) {
    if (GameObject* controls = gm->VehicleController.get()) controls->setActive(false);
    // The follow script and the camera are switched off separately. Success turns on only the
    // camera.
    if (GameObject* rig = gm->VehicleCamera.get())
      if (auto* follow = rig->getComponentInChildren<FollowCamera>(true)) follow->setEnabled(false);
    if (Camera* cam = gm->followCam.get()) cam->setEnabled(false);
  }
  // Without a level or an end scene the vehicle stays where it stopped, and the rest of the
  // sequence still runs.
  if (LevelManager* level = LevelManager::instance.get())
    if (GameObject* scene = level->endcutScene.get()) {
      scene->setActive(true);
      gameObject().setParent(scene, true);
    }
  // Joining the scene kept the vehicle's world pose. For a fill it is moved to the scene's origin
  // instead, and its trailers are put straight behind it, undoing any swing left from driving.
  if (fuelfill) {
    transform().setLocalPosition({0, 0, 0});
    for (GameObject* child : gameObject().children())
      if (child->compareTag("Trailer")) {
        child->transform().setLocalPosition({0, -1.1f, zpos});
        child->transform().setLocalRotation(Quat::identity());
      }
  }
  float delay = 3;
  // An animator on the vehicle lengthens the wait from 3 s to 5 s and also turns on the fuel
  // particles. The clip number is one above the index, so LevelIndex 0 plays "Level1".
  if (auto* animator = gameObject().getComponent<Animator>()) {
    fuelparticle = true;
    animator->setEnabled(true);
    animator->Play("Level" + std::to_string((gm ? gm->LevelIndex : 0) + 1));
    delay = 5;
  }
  invoke("Parking", delay);
}

void DestinationPoint::Parking() {
  GameManagerOffroad* gm = gameManager.get();
  if (!gm) return;
  // Without a fill the celebration starts at once; otherwise it waits for the 8 s gauge tween to
  // complete.
  if (!fuelfill) {
    celebrate();
    return;
  }
  if (fuelparticle)
    if (GameObject* fx = fuelParticles.get()) fx->setActive(true);
  Image* gauge = gm->fuelSlider.get();
  if (GameObject* panel = gauge ? gauge->gameObject().parent() : nullptr) panel->setActive(true);
  // The callback outlives this call, so it goes through a handle and stops quietly if the vehicle
  // or the manager has gone.
  Handle<DestinationPoint> self(this);
  tweenFillAmount(world().tweens(), gauge, 1, 8).onComplete([self] {
    DestinationPoint* d = self.get();
    GameManagerOffroad* m = d ? d->gameManager.get() : nullptr;
    if (!m) return;
    if (Image* g = m->fuelSlider.get()) {
      if (GameObject* panel = g->gameObject().parent()) panel->setActive(false);
      // Emptied after its panel is hidden, so the next fill starts from zero.
      g->setFillAmount(0);
    }
    d->celebrate();
  });
}

// Both callers have checked the manager first, which is why it is used here without a check.
void DestinationPoint::celebrate() {
  GameManagerOffroad* gm = gameManager.get();
  if (GameObject* banner = gm->ParkingImage.get()) banner->setActive(true);
  if (GameObject* fx = gm->confettiFx.get()) fx->setActive(true);
  invoke("Success", 3);
}

void DestinationPoint::Success() {
  // Looked up again, since 3 s have passed since the celebration began.
  GameManagerOffroad* gm = gameManager.get();
  if (!gm) return;
  gm->SuccessPannel();
  if (Camera* cam = gm->followCam.get()) cam->setEnabled(true);
  if (GameObject* banner = gm->ParkingImage.get()) banner->setActive(false);
  if (GameObject* fx = gm->confettiFx.get()) fx->setActive(false);
}

}  // namespace rh

using rh::DestinationPoint;
RH_COMPONENT(DestinationPoint) {
  t.field("gameManager", &DestinationPoint::gameManager);
  t.field("rb", &DestinationPoint::rb);
  t.field("fuelfill", &DestinationPoint::fuelfill);
  t.field("fuelparticle", &DestinationPoint::fuelparticle);
  t.field("zpos", &DestinationPoint::zpos);
  t.field("fuelParticles", &DestinationPoint::fuelParticles);
  t.method("Parking", &DestinationPoint::Parking);
  t.method("Success", &DestinationPoint::Success);
}
