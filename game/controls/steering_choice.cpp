// SPDX-License-Identifier: MIT
#include "game/controls/steering_choice.h"

#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh::steering {

SteeringMode saved(const Prefs& prefs) {
  switch (prefs.getInt(kSteeringMode)) {
    case 1: return SteeringMode::Tilt;
    case 2: return SteeringMode::SteeringWheel;
    // A stored 0 lands here too, as does a stray number such as 7.
    default: return SteeringMode::TouchButtons;
  }
}

// Writes the enum's own number, so the enumerators must stay in step with the cases in saved().
void save(Prefs& prefs, SteeringMode mode) { prefs.setInt(kSteeringMode, static_cast<int>(mode)); }

// Judged by whether the input holds a reading at the moment of the call; nothing is remembered
// here.
bool tiltAvailable(World& world) { return world.input().acceleration().has_value(); }

SteeringMode next(SteeringMode mode, bool tilt) {
  switch (mode) {
    case SteeringMode::TouchButtons: return tilt ? SteeringMode::Tilt : SteeringMode::SteeringWheel;
    case SteeringMode::Tilt: return SteeringMode::SteeringWheel;
    case SteeringMode::SteeringWheel: return SteeringMode::TouchButtons;
  }
  return SteeringMode::TouchButtons;
}

void applySaved(World& world) {
  SteeringMode mode = saved(world.prefs());
  // Only the mode for this world falls back: the stored choice stays tilt, so a later call with a
  // sensor reporting applies it again.
  if (mode == SteeringMode::Tilt && !tiltAvailable(world)) mode = SteeringMode::TouchButtons;
  world.vehicleSettings().steering = mode;
}

const char* name(SteeringMode mode) {
  switch (mode) {
    case SteeringMode::TouchButtons: return "BUTTONS";
    case SteeringMode::Tilt: return "TILT";
    case SteeringMode::SteeringWheel: return "WHEEL";
  }
  // Reached only by a value outside the three modes.
  return "";
}

}  // namespace rh::steering
