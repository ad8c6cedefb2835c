// The analytics SDK: named events go to a local queue (analytics.sqlite3 in the player's data folder) that
// survives restarts and crashes; `roadhaul --analytics` prints it. Behaves like a networked analytics SDK
// (dependency check, collection switch, name rules) without sending anything anywhere.
// Call from the main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rh {

class Log;

class Analytics {
 public:
  struct Event {
    long long seq;  // 1, 2, 3... in logging order, continued across runs
    std::string name;
    std::string time;  // when it was logged, UTC ISO-8601 with milliseconds: 2024-05-01T12:30:05.123Z
  };

  explicit Analytics(Log& log);
  ~Analytics();
  Analytics(const Analytics&) = delete;
  Analytics& operator=(const Analytics&) = delete;

  // Opens (or creates) `dataDir/analytics.sqlite3` and loads the queue. A file that is not a readable queue
  // is moved aside to `analytics.sqlite3.broken-<UTC time>` (never deleted) with a warning. Returns false
  // when no file could be opened: events are then kept in memory for this run. Answers every pending
  // checkDependencies() call.
  bool open(const std::string& dataDir);
  void close();

  // Calls `done(true)` once the queue is open and saving (at once if it already is), `done(false)` when
  // open() found no file to save to. Calls made before open() wait for it.
  void checkDependencies(std::function<void(bool ok)> done);

  // While disabled, logged events are dropped. Enabled when created.
  void setCollectionEnabled(bool enabled);

  // Queues the event, on disk before returning. A name must be 1 to 40 letters, digits or underscores,
  // starting with a letter; any other name is dropped with a warning in the log.
  void logEvent(std::string_view name);

  // The queue, oldest first.
  std::vector<Event> events() const;
  // One line per event: `seq<TAB>time<TAB>name`, oldest first.
  void printEvents(std::ostream& out) const;
  size_t pendingCount() const;

  // The name rule logEvent() applies.
  static bool isValidEventName(std::string_view name);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace rh
