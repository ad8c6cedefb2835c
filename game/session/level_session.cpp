// SPDX-License-Identifier: MIT
#include "game/session/level_session.h"

#include "game/shell/progress_record.h"
#include "platform/audio_source.h"
#include "platform/prefs.h"
#include "platform/ui_shadow.h"
#include "platform/ui_text.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh::session {

void pressedEffect(GameObject* element) {
  if (!element) return;
  Transform& t = element->transform();
  // The shrink multiplies the current scale, so it adds up: one press takes 1 to about 0.909, a
  // second without a release to about 0.826. releaseEffect() sets scale 1 outright instead of
  // multiplying back, which also clears repeated presses and rounding.
  t.setLocalScale(t.localScale() * (1.0f / 1.1f));
  if (auto* shadow = element->getComponent<Shadow>()) shadow->setEnabled(true);
}

void releaseEffect(GameObject* element) {
  if (!element) return;
  element->transform().setLocalScale(Vec3::one());
  if (auto* shadow = element->getComponent<Shadow>()) shadow->setEnabled(false);
}

void playClick(GameObject* soundObject) {
  if (!soundObject) return;
  if (auto* source = soundObject->getComponent<AudioSource>()) source->Play();
}

GameObject* lastChildNamed(GameObject* parent, std::string_view name) {
  GameObject* found = nullptr;
  if (parent)
    for (GameObject* c : parent->children())
      if (c->name() == name) found = c;
  return found;
}

std::vector<GameObject*> childrenNamed(GameObject* parent, std::string_view name) {
  std::vector<GameObject*> out;
  if (parent)
    for (GameObject* c : parent->children())
      if (c->name() == name) out.push_back(c);
  return out;
}

void PausedSounds::silence(const std::vector<GameObject*>& groups) {
  for (GameObject* g : groups) {
    // A group that is already off is not recorded, so restore() won't switch it on, and a second
    // silence() before a restore doesn't record the same group twice.
    if (!g || !g->activeSelf()) continue;
    // The sounding sources must be noted before setActive(false), which stops them; afterwards
    // isPlaying() could no longer tell which to start again.
    for (AudioSource* s : g->getComponentsInChildren<AudioSource>())
      if (s->isPlaying()) sounding_.emplace_back(s);
    g->setActive(false);
    groups_.emplace_back(g);
  }
}

void PausedSounds::restore() {
  // Groups come back before the sources, because a source under an inactive group fails
  // isActiveAndEnabled() and would stay silent. Objects destroyed during the pause are skipped
  // through their handles.
  for (auto& g : groups_)
    if (GameObject* o = g.get()) o->setActive(true);
  for (auto& s : sounding_)
    if (AudioSource* a = s.get(); a && a->isActiveAndEnabled() && !a->isPlaying()) a->Play();
  // Emptying both lists ends holding() and makes a second restore() do nothing.
  groups_.clear();
  sounding_.clear();
}

void LevelCoins::begin(const Prefs& prefs) { atStart_ = progress::coins(prefs); }

int LevelCoins::earned(const Prefs& prefs) const {
  // For example, 250 coins at begin() and 350 now give 100, which showResult() writes as "+100".
  return progress::coins(prefs) - atStart_;  // both 0 or more
}

void LevelCoins::showResult(const Prefs& prefs, Text* wallet, Text* earnedLabel) const {
  if (wallet) wallet->text = std::to_string(progress::coins(prefs));
  if (earnedLabel) earnedLabel->text = earnedText(earned(prefs));
}

void resetDrivenVehicle() {
  // An enabled motorbike wins and returns early, so the car under the follow camera is not reset
  // as well.
  if (MotorbikeController* bike = MotorbikeController::activePlayer(); bike && bike->isActiveAndEnabled()) {
    bike->resetBike();
    return;
  }
  FollowCamera* cam = FollowCamera::instance.get();
  if (GameObject* target = cam ? cam->currentTarget() : nullptr)
    if (auto* car = target->getComponent<CarController>()) car->resetPosition();
}

// Level indices count from 0 but template names from 1: index 0 gives "ParkingLevels/Level1".
std::string parkingTemplate(int index) { return "ParkingLevels/Level" + std::to_string(index + 1); }

GameObject* instantiateParkingLevel(World& world, int index, GameObject* parent,
                                    Handle<GameObject>& startPos) {
  GameObject* level = world.instantiateTemplate(parkingTemplate(index), parent);
  if (!level) return nullptr;
  for (GameObject* c : level->children())
    if (c->name() == "Spawn_Point") startPos = c;
  return level;
}

GameObject* playerVehicle(bool bikeMode) {
  MotorbikeController* bike = MotorbikeController::activePlayer();
  CarController* car = CarController::activePlayer();
  GameObject* bikeObject = bike && bike->isActiveAndEnabled() ? &bike->gameObject() : nullptr;
  GameObject* carObject = car && car->isActiveAndEnabled() ? &car->gameObject() : nullptr;
  // bikeMode only sets the preference; when the preferred kind is not active, the other kind is
  // returned.
  return bikeMode ? (bikeObject ? bikeObject : carObject) : (carObject ? carObject : bikeObject);
}

void placeAt(GameObject* vehicle, GameObject* spawn) {
  if (!vehicle || !spawn) return;
  vehicle->transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
}

}  // namespace rh::session
