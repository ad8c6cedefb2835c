// SPDX-License-Identifier: MIT
// The analytics SDK as the game sees it: named events go to a queue that survives restarts. The
// implementation (sdk/analytics, a local queue that sends nothing anywhere) is plugged into the world by
// app/; a world without one drops every event and fails the dependency check.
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

class Analytics {
 public:
  struct Event {
    long long seq;  // 1, 2, 3... in logging order, continued across runs
    std::string name;
    std::string time;  // when it was logged, UTC ISO-8601 with milliseconds: 2024-05-01T12:30:05.123Z
  };

  virtual ~Analytics() = default;

  // Calls `done(true)` once the queue is open and saving (at once if it already is), `done(false)` when
  // there is nowhere to save to. Calls made before the queue is opened wait for it.
  virtual void checkDependencies(std::function<void(bool ok)> done) = 0;

  // While disabled, logged events are dropped. Enabled when created.
  virtual void setCollectionEnabled(bool enabled) = 0;

  // Queues the event, on disk before returning. A name must be 1 to 40 letters, digits or underscores,
  // starting with a letter; any other name is dropped with a warning in the log.
  virtual void logEvent(std::string_view name) = 0;

  // The queue, oldest first.
  virtual std::vector<Event> events() const = 0;
  // One line per event: `seq<TAB>time<TAB>name`, oldest first.
  virtual void printEvents(std::ostream& out) const = 0;
  virtual size_t pendingCount() const = 0;

  // The name rule logEvent() applies.
  static bool isValidEventName(std::string_view name);
};

}  // namespace rh
