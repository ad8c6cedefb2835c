// SPDX-License-Identifier: MIT
#include "game/truck_transport/level_controller.h"

#include "game/truck_transport/game_controller.h"

namespace rh {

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

}  // namespace rh

using rh::LevelController;
RH_COMPONENT(LevelController) {
  t.field("isDay", &LevelController::isDay);
  t.field("isRain", &LevelController::isRain);
  t.field("isSnow", &LevelController::isSnow);
  t.field("isNight", &LevelController::isNight);
}
