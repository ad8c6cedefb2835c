// SPDX-License-Identifier: MIT
// The main-thread executor: work posted from any thread (the ad SDK raises its events on a thread
// of its own) runs on the main thread during a later frame, in posting order, outside the lock.
#pragma once

#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace rh {

class MainThreadExecutor {
 public:
  void post(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  // Runs what was posted before this call; work posted while it runs waits for the next frame.
  // An item that throws is reported to `onError` and the rest still run.
  void runPending(const std::function<void(const std::exception&)>& onError = {}) {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(queue_);
    }
    for (auto& w : batch) {
      try {
        w();
      } catch (const std::exception& e) {
        if (onError) onError(e);
      }
    }
  }
  size_t pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace rh
