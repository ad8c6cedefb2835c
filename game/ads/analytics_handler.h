// SPDX-License-Identifier: MIT
// Starts the analytics SDK when the device is online, and offers level events for binding to scene
// events. The events the game itself sends (level picks, wins, losses) are logged by their senders.
// Needs: the world's analytics queue and the device's reachability.
//
// The registry calls methods by name only, so the two-argument forms are bound as
// "logLevelStarted2", "logLevelCompleted2" and "logLevelFailed2".
#pragma once

#include <string>

#include "platform/object.h"

namespace rh {

class AnalyticsHandler : public Component {
 public:
  static Handle<AnalyticsHandler> instance;

  // Each sends its event and writes its log line when the device is online, and nothing otherwise.
  void logLevelStarted(std::string Mode);                            // "Mode_started_<Mode>"
  void logLevelStarted(std::string Mode, std::string levelNo);       // "Mode_started_<Mode>level_started_<n>"
  void logLevelCompleted(std::string levelNo);                       // "Level_completed_<n>"
  void logLevelCompleted(std::string Mode, std::string levelNo);     // "Mode_completed_<Mode>Level_completed_<n>"
  void logLevelFailed(int levelNo);                                  // "level_failed_<n>"
  void logLevelFailed(std::string Mode, std::string levelNo);        // "Mode_Failed_<Mode>Level_Failed_<n>"

  // Online through the carrier's data network or a local network.
  bool InternetStatus() const;

 protected:
  void awake() override { instance = this; }
  void start() override;
  void onDisable() override;

 private:
  void send(const std::string& event, const std::string& logLine);
};

}  // namespace rh
