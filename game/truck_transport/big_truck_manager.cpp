// SPDX-License-Identifier: MIT
#include "game/truck_transport/big_truck_manager.h"

#include <string>

#include "game/truck_transport/ui_manager.h"
#include "game/shell/progress_record.h"
#include "game/truck_transport/vehicle_parts.h"
#include "platform/audio_source.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

// Sorts trigger contacts by tag: money pays coins and shows an effect, a connector ends the drive,
// a turn zone plays its sound. Later steps run through invoke by name: a pickup schedules
// Particle_False, the connection schedules Success, and onDisable drops what is pending. The
// follow camera given this truck at the start is the one that connect later moves back.
void Big_Truck_Manager::start() {
  if (FollowCamera* cam = FollowCamera::instance.get()) cam->setTarget(&gameObject());
}

void Big_Truck_Manager::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  if (o.compareTag("Money")) pickUp(o);
  if (o.compareTag("Connector")) connect(other);
  if (o.compareTag("Turn"))
    if (auto* sound = o.getComponent<AudioSource>()) sound->Play();
}

void Big_Truck_Manager::pickUp(GameObject& money) {
  UiManager& hud = *UiManager::instance;
  GameObject* effect = hud.Power_Particles.get();
  if (effect && effect->activeSelf()) {
    // The effect of the pickup before starts over, and so does its switch-off.
    effect->setActive(false);
    cancelInvoke();
  }
  if (effect) effect->setActive(true);
  int coins = progress::creditCoins(world().prefs(), progress::kCoinsTruckPickup);
  if (Text* label = hud.coinstxt.get()) label->text = std::to_string(coins);
  money.setActive(false);
  // Counted from the latest pickup: with pickups at 0 s and 0.6 s the effect goes off at 1.6 s.
  invoke("Particle_False", kEffectTime);
}

void Big_Truck_Manager::Particle_False() {
  if (UiManager* hud = UiManager::instance.get())
    if (GameObject* effect = hud->Power_Particles.get()) effect->setActive(false);
}

void Big_Truck_Manager::connect(Collider& connector) {
  // Switched off first, so that touching the connector again cannot start a second win.
  connector.setEnabled(false);
  GameObject& self = gameObject();
  vehicle_parts::holdVehicle(self);
  if (FollowCamera* cam = FollowCamera::instance.get()) {
    cam->distance = kCameraDistance;
    cam->height = kCameraHeight;
    cam->pitchAngle = kCameraPitch;
  }
  UiManager::instance->Gold_Coins->setActive(true);
  invoke("Success", kSuccessDelay);
}

void Big_Truck_Manager::Success() {
  UiManager& hud = *UiManager::instance;
  hud.SuccessPannel();
  hud.Gold_Coins->setActive(false);
  hud.ParkingImage->setActive(false);
}

void Big_Truck_Manager::onDisable() {
  // Keeps a scheduled Particle_False or Success from acting for a truck that has been switched
  // off.
  cancelInvoke();
  stopAllRoutines();
}

}  // namespace rh

using rh::Big_Truck_Manager;
// The names passed to invoke must match these strings.
RH_COMPONENT(Big_Truck_Manager) {
  t.method("Particle_False", &Big_Truck_Manager::Particle_False);
  t.method("Success", &Big_Truck_Manager::Success);
}
