// SPDX-License-Identifier: MIT
// What the two oil cut-scenes (tank collection and pump filling) and the parking truck share: the
// vehicle brought to a standstill, the 5 s wait for the fill button, and the level's end with the
// coin celebration. Needs UiManager::instance and GameController::instance.
#pragma once

#include "platform/component.h"
#include "platform/ui_slider.h"

namespace rh::oil {

// How long the fill button waits for the player before the fill starts by itself, seconds.
inline constexpr float kButtonTimeout = 5;
// From the coin celebration to the success panel, seconds.
inline constexpr float kCelebration = 3;

// The gauge panel is the slider's parent object.
GameObject* gaugePanel(Slider* slider);

// The coin celebration object on; the caller schedules its "Success" after kCelebration.
void celebrate();
// The level won: the success panel, then the celebration and the parking banner hidden.
void finish();

}  // namespace rh::oil
