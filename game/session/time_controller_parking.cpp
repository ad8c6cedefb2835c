#include "game/session/time_controller_parking.h"

#include "game/session/countdown.h"
#include "game/session/ui_manager_parking.h"
#include "platform/world.h"

namespace rh {

bool TimeControllerParking::isGameOver = false;
bool TimeControllerParking::isTimeOver = false;
bool TimeControllerParking::isGamePaused = false;

namespace {
countdown::Flags flags() {
  return {TimeControllerParking::isGameOver, TimeControllerParking::isTimeOver,
          TimeControllerParking::isGamePaused};
}
}  // namespace

void TimeControllerParking::start() {
  timeToCompleteLevel =
      countdown::levelTime(timeToCompleteLevels, UiManagerParking::instance->LevelIndexParking);
  flags().clear();
}

void TimeControllerParking::update() {
  countdown::frame(timeToCompleteLevel, world().time().deltaTime(), flags(), timecounterText.get(),
                   TimeUptext.get(), WintimeText.get(), [] { UiManagerParking::instance->OnTimesUp(); });
}

Routine TimeControllerParking::Delay(float t) {
  co_await seconds(t);
  UiManagerParking::instance->OnFail();
}

}  // namespace rh

using rh::TimeControllerParking;
RH_COMPONENT(TimeControllerParking) {
  t.field("timecounterText", &TimeControllerParking::timecounterText);
  t.field("TimeUptext", &TimeControllerParking::TimeUptext);
  t.field("WintimeText", &TimeControllerParking::WintimeText);
  t.field("timeToCompleteLevels", &TimeControllerParking::timeToCompleteLevels);
  t.field("timeToCompleteLevel", &TimeControllerParking::timeToCompleteLevel);
  t.method("Delay", &TimeControllerParking::Delay);
}
