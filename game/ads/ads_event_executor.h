// SPDX-License-Identifier: MIT
// The game's own main-thread executor: actions handed in from any thread run in a later frame, in
// order, outside the lock. Works whenever a scene holds the component; the queue is static.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"

namespace rh {

class AdsEventExecutor : public Component {
 public:
  static void ExecuteInUpdate(std::function<void()> action);
  // Wraps the invocation of a button-style event.
  static void InvokeInUpdate(const Event& event);
  static bool adEventsQueueEmpty();  // for tests

 protected:
  void update() override;

 private:
  static std::mutex& lock();
  static std::vector<std::function<void()>>& adEventsQueue();
  static bool empty_;
};

}  // namespace rh
