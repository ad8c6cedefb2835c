// SPDX-License-Identifier: MIT
#include "game/ads/analytics_handler.h"

#include <exception>

#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/world.h"

namespace rh {

// Turns level results into analytics events while the device is online. Starting up asks for a
// dependency check, whose answer either switches collection on or logs an error. The level methods
// only build an event name and a log line; send does the shared work of checking the connection,
// logging the event and catching failures.
Handle<AnalyticsHandler> AnalyticsHandler::instance;

bool AnalyticsHandler::InternetStatus() const {
  return world().device().reachability() != Reachability::NotReachable;
}

void AnalyticsHandler::start() {
  // When offline here, the check is skipped and this class does not ask for it again later.
  if (!InternetStatus()) return;
  // The check may answer later; the world outlives its analytics queue, the component may not.
  World& w = world();
  w.analytics().checkDependencies([&w](bool available) {
    if (available) w.analytics().setCollectionEnabled(true);
    else w.log().error("Analytics: could not resolve the analytics dependencies: unavailable (no queue could be opened)");
  });
}

void AnalyticsHandler::onDisable() {
  // Cleared only if it still points here, so a component that woke later keeps its place.
  if (instance == this) instance = nullptr;
}

void AnalyticsHandler::send(const std::string& event, const std::string& logLine) {
  if (!InternetStatus()) return;
  try {
    // The event goes first: if it throws, the success line is skipped and an error is logged
    // instead, and the caller carries on.
    world().analytics().logEvent(event);
    log().info(logLine);
  } catch (const std::exception& e) {
    log().error(std::string("Analytics: Error in Analytics: ") + e.what());
  }
}

void AnalyticsHandler::logLevelStarted(std::string Mode) {
  send("Mode_started_" + Mode, "Analytics: level_started" + Mode);
}

void AnalyticsHandler::logLevelStarted(std::string Mode, std::string levelNo) {
  // Mode "Bike" and level "3" give the event "Mode_started_Bikelevel_started_3", with no separator
  // after the mode, and the log line ending "level_startedBike_3".
  send("Mode_started_" + Mode + "level_started_" + levelNo, "Analytics: level_started" + Mode + "_" + levelNo);
}

void AnalyticsHandler::logLevelCompleted(std::string levelNo) {
  send("Level_completed_" + levelNo, "Analytics: level_completed_" + levelNo);
}

void AnalyticsHandler::logLevelCompleted(std::string Mode, std::string levelNo) {
  send("Mode_completed_" + Mode + "Level_completed_" + levelNo,
       "Analytics: level_completed_" + Mode + "_" + levelNo);
}

void AnalyticsHandler::logLevelFailed(int levelNo) {
  send("level_failed_" + std::to_string(levelNo), "Analytics: level_failed_" + std::to_string(levelNo));
}

void AnalyticsHandler::logLevelFailed(std::string Mode, std::string levelNo) {
  send("Mode_Failed_" + Mode + "Level_Failed_" + levelNo, "Analytics: level_Failed_" + Mode + "_" + levelNo);
}

}  // namespace rh

using rh::AnalyticsHandler;
RH_COMPONENT(AnalyticsHandler) {
  using S = std::string;
  // The casts pick one overload each, since the bare method name would be ambiguous.
  t.method("logLevelStarted", static_cast<void (AnalyticsHandler::*)(S)>(&AnalyticsHandler::logLevelStarted));
  t.method("logLevelStarted2", static_cast<void (AnalyticsHandler::*)(S, S)>(&AnalyticsHandler::logLevelStarted));
  t.method("logLevelCompleted", static_cast<void (AnalyticsHandler::*)(S)>(&AnalyticsHandler::logLevelCompleted));
  t.method("logLevelCompleted2", static_cast<void (AnalyticsHandler::*)(S, S)>(&AnalyticsHandler::logLevelCompleted));
  t.method("logLevelFailed", static_cast<void (AnalyticsHandler::*)(int)>(&AnalyticsHandler::logLevelFailed));
  t.method("logLevelFailed2", static_cast<void (AnalyticsHandler::*)(S, S)>(&AnalyticsHandler::logLevelFailed));
}
