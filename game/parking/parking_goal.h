// SPDX-License-Identifier: MIT
// The parking goal of both parking modes, one implementation parameterised by the vehicle: on the
// player's vehicle; entering a bay tagged "ParkPoint" stops the vehicle, holds the countdown (a
// parked vehicle cannot run out of time), switches to the celebration camera and effects, and 5 s
// of game time later reports the win. A bay entered after the level has ended counts for nothing.
//
// `Goal` is the mode's goal component (CRTP), `Hud` its HUD (a ParkingHud). Goal provides
//   static constexpr const char* kSuccessStep;  the name of its success step, scheduled by name
//   void park(GameObject& point);               stops the vehicle and switches the cameras
//   void beforeSuccess();                       what the success step does before the HUD's win
//   GameObject* winEffects();                   the celebration effects the success step hides
#pragma once

#include "platform/component.h"
#include "platform/physics.h"
#include "platform/registry.h"

namespace rh {

template <class Goal, class Hud>
class ParkingGoal : public Component {
 public:
  static constexpr float kSuccessDelay = 5;
  bool parked = false;

  // The success step.
  void succeed() {
    Goal& goal = static_cast<Goal&>(*this);
    goal.beforeSuccess();
    Hud& hud = *Hud::instance;
    hud.SuccessPannel();
    if (GameObject* fx = goal.winEffects()) fx->setActive(false);
    hud.ParkingImage->setActive(false);
  }

 protected:
  void onDisable() override { cancelInvoke(); }
  void onTriggerEnter(Collider& other) override {
    GameObject& point = other.gameObject();
    if (!point.compareTag("ParkPoint")) return;
    Hud& hud = *Hud::instance;
    if (hud.levelEnded() || parked) return;  // a failed level is not parked afterwards
    parked = true;
    hud.holdCountdown();
    hud.ParkingImage->setActive(true);
    static_cast<Goal&>(*this).park(point);
    invoke(Goal::kSuccessStep, kSuccessDelay);
  }
};

template <class T>
void parkingGoalFields(TypeBuilder<T>& t) {
  t.field("parked", &T::parked);
  t.method(T::kSuccessStep, &T::succeed);
}

}  // namespace rh
