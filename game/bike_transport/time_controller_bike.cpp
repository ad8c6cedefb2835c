// SPDX-License-Identifier: MIT
#include "game/bike_transport/time_controller_bike.h"

namespace rh {

// Runs the shared countdown first and copies the counter afterwards, so the result label carries
// this frame's text.
void TimeControllerBike::update() {
  CountdownTimer::update();
  if (Text* win = WintimeText.get())
    if (Text* counter = timecounterText.get()) win->text = counter->text;
}

}  // namespace rh

using rh::TimeControllerBike;
RH_COMPONENT(TimeControllerBike) { rh::countdownFields(t); }
