// SPDX-License-Identifier: MIT
// The local analytics queue: events are checked like a networked SDK checks them, kept in memory in
// logging order and appended to analytics.sqlite3 in the player's data folder one committed insert at
// a time, so the queue survives restarts and crashes; `roadhaul --analytics` prints it.
// Needs libsqlite3 (through engine/saves/sqlite_store.h) and rh::Log.
#pragma once

#include <memory>

#include "platform/analytics.h"

namespace rh {

class Log;
class World;

class LocalAnalytics final : public Analytics {
 public:
  explicit LocalAnalytics(Log& log);
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  // Opens (or creates) `dataDir/analytics.sqlite3` and loads the queue. A file that is not a readable queue
  // is moved aside to `analytics.sqlite3.broken-<UTC time>` (never deleted) with a warning. Returns false
  // when no file could be opened: events are then kept in memory for this run. Answers every pending
  // checkDependencies() call.
  bool open(const std::string& dataDir);
  void close();

  // A queue for `world`, opened in its data folder when it has one (else kept in memory), handed
  // to the world as its analytics service.
  static std::shared_ptr<LocalAnalytics> attach(World& world);

  void checkDependencies(std::function<void(bool ok)> done) override;
  void setCollectionEnabled(bool enabled) override;
  void logEvent(std::string_view name) override;
  std::vector<Event> events() const override;
  void printEvents(std::ostream& out) const override;
  size_t pendingCount() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rh
