// SPDX-License-Identifier: MIT
#include "game/truck_transport/level_controller.h"

#include "game/session/level_session.h"
#include "game/truck_transport/game_controller.h"

namespace rh {

// Turns the level's weather flags into a preset name and passes it once, at start, to the level
// spawner. The flags are tested in a fixed order and the first one set wins, so isRain and isNight
// together give "Rain". The nullptr for no flags makes start() skip the call.
const char* LevelController::weather() const {
  if (isDay) return "Day";
  if (isRain) return "Rain";
  if (isSnow) return "Snow";
  if (isNight) return "Night";
  return nullptr;
}

void LevelController::start() {
  if (const char* w = weather())
    if (GameController* spawner = GameController::instance.get()) spawner->WeatherMode(w);
}

// Both button effects forward to the shared session helpers and keep no state here.
void LevelController::UIPressedEffect(GameObject* ob) { session::pressedEffect(ob); }
void LevelController::UIReleaseEffect(GameObject* ob) { session::releaseEffect(ob); }

}  // namespace rh

using rh::LevelController;
RH_COMPONENT(LevelController) {
  t.field("isDay", &LevelController::isDay);
  t.field("isRain", &LevelController::isRain);
  t.field("isSnow", &LevelController::isSnow);
  t.field("isNight", &LevelController::isNight);
  t.method("UIPressedEffect", &LevelController::UIPressedEffect);
  t.method("UIReleaseEffect", &LevelController::UIReleaseEffect);
}
