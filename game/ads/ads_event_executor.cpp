// SPDX-License-Identifier: MIT
#include "game/ads/ads_event_executor.h"

namespace rh {

// Actions from any thread collect in one queue, and update() swaps the whole batch out before
// running it. An action may therefore queue another without deadlocking on the mutex, and the new
// one waits for a later update().
bool AdsEventExecutor::empty_ = true;

std::mutex& AdsEventExecutor::lock() {
  static std::mutex m;
  return m;
}

std::vector<std::function<void()>>& AdsEventExecutor::adEventsQueue() {
  static std::vector<std::function<void()>> queue;
  return queue;
}

bool AdsEventExecutor::adEventsQueueEmpty() {
  std::lock_guard guard(lock());
  return empty_;
}

void AdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
  std::lock_guard guard(lock());
  adEventsQueue().push_back(std::move(action));
  empty_ = false;
}

void AdsEventExecutor::InvokeInUpdate(const Event& event) {
  // The queued action holds its own copy, so the caller's event need not live until then.
  Event copy = event;
  ExecuteInUpdate([copy] { copy.invoke(); });
}

void AdsEventExecutor::update() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard guard(lock());
    if (empty_) return;
    batch.swap(adEventsQueue());
    empty_ = true;
  }
  for (auto& action : batch)
    if (action) action();
}

}  // namespace rh

using rh::AdsEventExecutor;
RH_COMPONENT(AdsEventExecutor) {}
