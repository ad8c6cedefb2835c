// SPDX-License-Identifier: MIT
// The level spawner of both parking modes, one implementation parameterised by the mode's
// vehicle: instantiates the parking template of the HUD's level index, moves the vehicle to the
// template's "Spawn_Point" and switches the vehicle, the HUD's countdown and pause button on, then
// the vehicle's camera and controls. The scene's access point for those objects.
//
// `Spawner` is the mode's spawner class (CRTP), `Hud` its HUD (a ParkingHud). Spawner provides
//   void switchOn();   its camera and controls on, the camera looking at the vehicle
#pragma once

#include "game/session/level_session.h"
#include "game/shell/garage.h"
#include "platform/component.h"
#include "platform/device.h"
#include "platform/registry.h"
#include "platform/world.h"

namespace rh {

template <class Spawner, class Hud>
class ParkingSpawner : public Component {
 public:
  static inline Handle<Spawner> instance;

  Handle<GameObject> LevelParent;
  Handle<GameObject> CurrentLevel;  // the instantiated level
  Handle<GameObject> StartPos;      // the spawn point; the scene's value when the level has none
  Handle<GameObject> vehicle;

  void GenerateLevels(int index) {
    CurrentLevel = session::instantiateParkingLevel(world(), index, LevelParent.get(), StartPos);
    LevelsDecision(index);
  }
  void LevelsDecision(int /*index*/) {
    session::placeAt(vehicle.get(), StartPos.get());
    vehicle->setActive(true);
    Hud& hud = *Hud::instance;
    hud.Timer->setActive(true);
    hud.Pause->setActive(true);
    static_cast<Spawner&>(*this).switchOn();
  }
  void UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
  void UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

 protected:
  void awake() override {
    if (!instance) instance = &static_cast<Spawner&>(*this);
  }
  void start() override {
    world().device().setScreenNeverSleeps(true);
    world().time().setTimeScale(1);
    GenerateLevels(Hud::instance->levelIndex());
    garage::dressPlayerVehicles(world());
  }
};

template <class T>
void parkingSpawnerFields(TypeBuilder<T>& t) {
  t.field("LevelParent", &T::LevelParent);
  t.field("CurrentLevel", &T::CurrentLevel);
  t.field("StartPos", &T::StartPos);
  t.field("vehicle", &T::vehicle);
  t.method("GenerateLevels", &T::GenerateLevels);
  t.method("LevelsDecision", &T::LevelsDecision);
  t.method("UIPressedEffect", &T::UIPressedEffect);
  t.method("UIReleaseEffect", &T::UIReleaseEffect);
}

}  // namespace rh
