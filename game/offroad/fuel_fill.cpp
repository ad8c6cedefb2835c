// SPDX-License-Identifier: MIT
#include "game/offroad/fuel_fill.h"

#include "game/offroad/game_manager_offroad.h"
#include "platform/ui_tweens.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

void FuelFill::start() {
  gameManager = GameManagerOffroad::instance;
  // The follow camera is aimed at the object that carries this component, if such a camera exists.
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void FuelFill::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("fillfuel")) return;
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(true);
  // The trigger's parent is switched off, so the same station cannot start a second fill.
  if (GameObject* station = other.gameObject().parent()) station->setActive(false);
  GameManagerOffroad* gm = gameManager.get();
  if (!gm) return;
  if (gm->VehicleController) gm->VehicleController->setActive(false);
  Image* gauge = gm->fuelSlider.get();
  if (GameObject* panel = gauge ? gauge->gameObject().parent() : nullptr) panel->setActive(true);
  Handle<FuelFill> self(this);
  // Fills the gauge to 1 over 5 s. The callback holds only a handle to this component and looks
  // everything else up again, as the vehicle, manager or gauge may have gone meanwhile.
  tweenFillAmount(world().tweens(), gauge, 1, 5).onComplete([self] {
    FuelFill* f = self.get();
    GameManagerOffroad* m = f ? f->gameManager.get() : nullptr;
    if (!m) return;
    if (Image* g = m->fuelSlider.get()) {
      if (GameObject* panel = g->gameObject().parent()) panel->setActive(false);
      // The gauge is shared with the fill at the destination, so it is left empty for the next
      // use.
      g->setFillAmount(0);
    }
    f->invoke("Img_false", 2);
  });
}

// Undoes the hold in reverse: the body is freed first, then the controls return.
void FuelFill::Img_false() {
  if (auto* rb = gameObject().getComponent<Rigidbody>()) rb->setKinematic(false);
  GameManagerOffroad* gm = gameManager.get();
  if (gm && gm->VehicleController) gm->VehicleController->setActive(true);
}

}  // namespace rh

using rh::FuelFill;
RH_COMPONENT(FuelFill) {
  t.field("gameManager", &FuelFill::gameManager);
  t.method("Img_false", &FuelFill::Img_false);
}
