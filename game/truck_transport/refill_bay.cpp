// SPDX-License-Identifier: MIT
#include "game/truck_transport/refill_bay.h"

#include "game/truck_transport/vehicle_parts.h"
#include "game/truck_transport/game_controller.h"
#include "game/truck_transport/ui_manager.h"
#include "platform/physics.h"
#include "platform/tweens.h"
#include "platform/ui_slider.h"
#include "platform/ui_tweens.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

namespace {
// Runs one vehicle's stop at its bay, from arrival to a full gauge. onTriggerEnter holds the
// vehicle, tells GameController which stage is waiting and offers the fill button. That button or
// the delayed CheckBtnPressed leads to FuelRefill, which animates the slider and ends in the
// subclass's filled(). ClickBtn is the latch between the two routes, so whichever comes first
// starts the only refill.
GameObject* gaugePanel(const Handle<Slider>& slider) {
  return slider ? slider->gameObject().parent() : nullptr;
}
}  // namespace

void RefillBay::start() {
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void RefillBay::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("ParkPoint")) return;
  GameObject& self = gameObject();
  vehicle_parts::holdVehicle(self);
  // The first stage switches its part off before the bay, the second after it.
  if (first_) vehicle_parts::hideArrivalPart(self);
  other.gameObject().setActive(false);
  if (GameObject* p = ParkingPoint.get()) p->setActive(false);
  if (!first_) vehicle_parts::hideArrivalPart(self);
  GameController& spawner = *GameController::instance;
  spawner.CarController->setActive(false);
  // Set before the button appears, so that a press already finds the right stage.
  spawner.isFirst = first_;
  spawner.fillBtn->setActive(true);
  invoke("CheckBtnPressed", kAutoStart);
}

void RefillBay::CheckBtnPressed() {
  // The time-out is not cancelled by a press: after a press at 2 s, the call at 5 s finds ClickBtn
  // set and leaves.
  if (ClickBtn) return;
  FuelRefill();
  ClickBtn = true;
}

void RefillBay::FuelRefill() {
  if (ClickBtn) return;
  ClickBtn = true;
  GameController& spawner = *GameController::instance;
  spawner.fillBtn->setActive(false);
  if (GameObject* panel = gaugePanel(fuelSlider)) panel->setActive(true);
  startEffects();
  // The tween is run by the world and can outlast this component, so the callback captures a
  // handle instead of a raw pointer.
  Handle<RefillBay> self(this);
  tweenSliderValue(world().tweens(), fuelSlider.get(), 1, kFillTime).onComplete([self] {
    // A vehicle gone with its level (a restart) has nothing left to finish.
    if (RefillBay* bay = self.get()) bay->filled();
  });
}

void RefillBay::resetGauge() {
  if (GameObject* panel = gaugePanel(fuelSlider)) panel->setActive(false);
  if (Slider* gauge = fuelSlider.get()) gauge->setValue(0);
}

}  // namespace rh
