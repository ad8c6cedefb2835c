/*
 * Runs the bike parking level's clock through the shared countdown helpers and reports its end to
 * UiManagerBikeParking. start() picks the level's time by the HUD's level index, update() hands
 * the remaining time, the flags and the three labels to countdown::frame() each frame. The HUD
 * instance must exist and hold its level index before start() runs.
 */
#include "game/session/time_controller_bike_parking.h"

#include "game/session/countdown.h"
#include "game/session/ui_manager_bike_parking.h"
#include "platform/world.h"

namespace rh {

bool TimeControllerBikeParking::isGameOver = false;
bool TimeControllerBikeParking::isTimeOver = false;
bool TimeControllerBikeParking::isGamePaused = false;

namespace {
countdown::Flags flags() {
  return {TimeControllerBikeParking::isGameOver, TimeControllerBikeParking::isTimeOver,
          TimeControllerBikeParking::isGamePaused};
}
}  // namespace

void TimeControllerBikeParking::start() {
  timeToCompleteLevel =
      countdown::levelTime(timeToCompleteLevels, UiManagerBikeParking::instance->LevelIndexBikeParking);
  // The flags are static and outlive this component, so a level must not begin with those of the
  // last one.
  flags().clear();
}

void TimeControllerBikeParking::update() {
  countdown::frame(timeToCompleteLevel, world().time().deltaTime(), flags(), timecounterText.get(),
                   TimeUptext.get(), WintimeText.get(), [] { UiManagerBikeParking::instance->OnTimesUp(); });
}

// The HUD instance is looked up after the wait, so it must still exist t seconds later.
Routine TimeControllerBikeParking::Delay(float t) {
  co_await seconds(t);
  UiManagerBikeParking::instance->OnFail();
}

}  // namespace rh

using rh::TimeControllerBikeParking;
RH_COMPONENT(TimeControllerBikeParking) {
  t.field("timecounterText", &TimeControllerBikeParking::timecounterText);
  t.field("TimeUptext", &TimeControllerBikeParking::TimeUptext);
  t.field("WintimeText", &TimeControllerBikeParking::WintimeText);
  t.field("timeToCompleteLevels", &TimeControllerBikeParking::timeToCompleteLevels);
  // A value set through this field is replaced in start() by the level's entry.
  t.field("timeToCompleteLevel", &TimeControllerBikeParking::timeToCompleteLevel);
  t.method("Delay", &TimeControllerBikeParking::Delay);
}
