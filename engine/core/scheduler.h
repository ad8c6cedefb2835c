// SPDX-License-Identifier: MIT
// Scheduled calls by method name and timed routines of every component of a world.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/routine.h"

namespace rh {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();
  // Forgets everything (the world is going away).
  void clear() { routines_.clear(); calls_.clear(); }

  void invoke(Component& c, std::string method, double at, float interval);
  void cancel(const Component& c);
  void cancel(const Component& c, std::string_view method);
  bool isInvoking(const Component& c, std::string_view method) const;
  // Runs the calls due by scaled time `now`: in due order, then in the order they were scheduled.
  // Calls scheduled while this runs wait for a later frame.
  void runDueCalls(double now);
  size_t scheduledCount() const;

  void start(Component& c, std::string name, Routine r);
  void stop(const Component& c);
  void stop(const Component& c, std::string_view name);
  bool isRunning(const Component& c, std::string_view name) const;
  // Resumes the routines whose wait is over.
  void resumeRoutines();
  size_t routineCount() const { return routines_.size(); }

 private:
  struct Call {
    Handle<Component> target;
    const Component* owner;  // identity for cancelling, never dereferenced
    std::string method;
    double at;
    float interval;  // < 0: once
    unsigned long long seq;
    bool dead = false;  // cancelled or done; removed after the pass
  };
  struct Running {
    Handle<Component> target;
    const Component* owner;
    std::string name;
    Routine routine;
    unsigned long long startedFrame;
    bool stopped = false;
  };
  // Arms the wait the routine just yielded; returns false when the routine has finished.
  bool arm(Running& r);
  World& world_;
  std::vector<Call> calls_;
  std::vector<Call> added_;  // scheduled while the due calls run: they wait for a later frame
  bool running_ = false;
  std::vector<std::unique_ptr<Running>> routines_;
  unsigned long long seq_ = 0;
  bool resuming_ = false;
};

}  // namespace rh
