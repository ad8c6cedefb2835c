// SPDX-License-Identifier: MIT
#include "game/truck_transport/lifter_final_point.h"

#include "game/truck_transport/vehicle_look.h"
#include "game/truck_transport/vehicle_parts.h"
#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/time_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/animator.h"
#include "platform/physics.h"
#include "platform/tweens.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Runs the lifting vehicle's ending as a chain: the parking trigger holds the vehicle and starts
// the lift tween, the tween's completion calls lifted(), and lifted() schedules Success(). From
// arrival to the win it takes 1 s of lifting plus 3 s of celebration, 4 s in all.
void LifterFinalPoint::start() { invoke("EnableControlls", kControlsDelay); }

void LifterFinalPoint::EnableControlls() {
  if (GameObject* c = Controlls.get()) c->setActive(true);
}

void LifterFinalPoint::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("ParkPoint")) return;
  GameObject& self = gameObject();
  // The vehicle is held before anything else changes, so it stands still while the lift rises.
  vehicle_parts::holdVehicle(self);
  other.gameObject().setActive(false);
  if (GameObject* p = ParkingPoint.get()) p->setActive(false);
  vehicle_parts::hideArrivalPart(self);
  GameController::instance->CarController->setActive(false);
  // Set on arrival rather than in Success(), because the countdown could otherwise run out during
  // the 4 s before the win is shown.
  TimeController::isGameOver = true;
  if (GameObject* view = liftView.get()) view->setActive(true);
  // Without a lift there is nothing to animate, so the swap happens at once and the win follows
  // after 3 s.
  GameObject* lift = lifter.get();
  if (!lift) {
    lifted();
    return;
  }
  // The lift's own animation would fight the tween for its position.
  if (auto* anim = lift->getComponent<Animator>()) anim->setEnabled(false);
  // The callback holds a handle, not a raw pointer: if this component is gone when the tween ends,
  // get() yields null and the step is skipped.
  Handle<LifterFinalPoint> me(this);
  world().tweens().moveLocalY(lift, kLiftTop, kLiftTime).onComplete([me] {
    if (LifterFinalPoint* p = me.get()) p->lifted();
  });
}

void LifterFinalPoint::lifted() {
  GameObject* dumper = dumperCar.get();
  if (GameObject* o = liftercar.get()) {
    if (dumper) vehicle_look::copy(*o, *dumper);  // the same truck, loaded: its paint stays
    o->setActive(false);
  }
  // Outside the liftercar check, so the dumper appears even when there is no vehicle to hide.
  if (dumper) dumper->setActive(true);
  UiManager& hud = *UiManager::instance;
  hud.ParkingImage->setActive(true);
  hud.Gold_Coins->setActive(true);
  invoke("Success", kSuccessDelay);
}

void LifterFinalPoint::Success() {
  UiManager& hud = *UiManager::instance;
  hud.SuccessPannel();
  hud.Gold_Coins->setActive(false);
  hud.ParkingImage->setActive(false);
}

}  // namespace rh

using rh::LifterFinalPoint;
RH_COMPONENT(LifterFinalPoint) {
  t.field("ParkingPoint", &LifterFinalPoint::ParkingPoint);
  t.field("dumperCar", &LifterFinalPoint::dumperCar);
  t.field("liftercar", &LifterFinalPoint::liftercar);
  t.field("lifter", &LifterFinalPoint::lifter);
  t.field("Controlls", &LifterFinalPoint::Controlls);
  t.field("liftView", &LifterFinalPoint::liftView);
  t.method("EnableControlls", &LifterFinalPoint::EnableControlls);
  t.method("Success", &LifterFinalPoint::Success);
}
