// SPDX-License-Identifier: MIT
#include "engine/core/scheduler.h"

#include <algorithm>

#include "platform/world.h"

namespace rh {

namespace {
// Frame times are summed in double; a wait of 1 s over 60 frames of 1/60 s must not slip a frame.
constexpr double kEpsilon = 1e-6;
}  // namespace

Scheduler::~Scheduler() {
  // Routine frames may hold locals that refer to their components: end them first.
  routines_.clear();
}

void Scheduler::invoke(Component& c, std::string method, double at, float interval) {
  (running_ ? added_ : calls_).push_back({Handle<Component>(&c), &c, std::move(method), at, interval, seq_++});
}

void Scheduler::cancel(const Component& c) {
  for (auto* list : {&calls_, &added_})
    for (Call& k : *list)
      if (k.owner == &c) k.dead = true;
}

void Scheduler::cancel(const Component& c, std::string_view method) {
  for (auto* list : {&calls_, &added_})
    for (Call& k : *list)
      if (k.owner == &c && k.method == method) k.dead = true;
}

bool Scheduler::isInvoking(const Component& c, std::string_view method) const {
  for (const auto* list : {&calls_, &added_})
    for (const Call& k : *list)
      if (!k.dead && k.owner == &c && k.method == method) return true;
  return false;
}

size_t Scheduler::scheduledCount() const {
  size_t n = 0;
  for (const auto* list : {&calls_, &added_})
    for (const Call& k : *list) n += k.dead ? 0 : 1;
  return n;
}

void Scheduler::runDueCalls(double now) {
  // The list stays put while the calls run: new ones go to added_, cancelled ones are only marked.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].dead && calls_[i].at <= now + kEpsilon) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].at != calls_[b].at ? calls_[a].at < calls_[b].at : calls_[a].seq < calls_[b].seq;
  });
  running_ = true;
  for (size_t i : due) {
    // A repeating call shorter than the frame runs as often as it fell due, so it keeps to game
    // time and has nothing left over to run while the game is paused.
    while (!calls_[i].dead && calls_[i].at <= now + kEpsilon) {
      Call& k = calls_[i];
      if (k.interval < 0) k.dead = true;
      else k.at += std::max(k.interval, 1e-4f);
      Component* c = k.target.get();
      if (!c || c->destroyRequested()) {
        k.dead = true;
        break;
      }
      const MethodInfo* m = c->type().method(k.method);
      if (!m) {
        k.dead = true;
        world_.log().error("scheduler: " + c->type().name + " on \"" + c->gameObject().path() + "\" has no method \"" +
                           k.method + "\" to call");
        break;
      }
      world_.guarded("scheduled call", c, [&] { m->call(c, {}); });
    }
  }
  running_ = false;
  std::erase_if(calls_, [](const Call& k) { return k.dead; });
  for (Call& k : added_)
    if (!k.dead) calls_.push_back(std::move(k));
  added_.clear();
}

void Scheduler::start(Component& c, std::string name, Routine r) {
  if (!r.valid()) return;
  if (!c.gameObject().activeInHierarchy() || c.destroyRequested()) {
    world_.log().warn("routines: \"" + name + "\" not started, \"" + c.gameObject().path() + "\" is inactive");
    return;
  }
  auto run = std::make_unique<Running>();
  run->target = Handle<Component>(&c);
  run->owner = &c;
  run->name = std::move(name);
  run->routine = std::move(r);
  Running* raw = run.get();
  routines_.push_back(std::move(run));
  // A routine runs at once up to its first wait.
  bool threw = true;
  world_.guarded("routine", &c, [&] {
    raw->routine.resume();
    threw = false;
  });
  if (!raw->stopped && (threw || !arm(*raw))) raw->stopped = true;
  if (!resuming_) std::erase_if(routines_, [](const auto& x) { return x->stopped; });
}

void Scheduler::stop(const Component& c) {
  for (auto& r : routines_)
    if (r->owner == &c) r->stopped = true;
  if (!resuming_) std::erase_if(routines_, [](const auto& x) { return x->stopped; });
}

void Scheduler::stop(const Component& c, std::string_view name) {
  for (auto& r : routines_)
    if (r->owner == &c && r->name == name) r->stopped = true;
  if (!resuming_) std::erase_if(routines_, [](const auto& x) { return x->stopped; });
}

bool Scheduler::isRunning(const Component& c, std::string_view name) const {
  return std::any_of(routines_.begin(), routines_.end(),
                     [&](const auto& r) { return !r->stopped && r->owner == &c && r->name == name; });
}

bool Scheduler::arm(Running& r) {
  if (r.routine.done()) return false;
  RoutineWait& w = r.routine.wait();
  const Time& t = world_.time();
  r.startedFrame = t.frameCount();
  switch (w.kind) {
    case RoutineWait::Kind::Scaled: w.until = t.time() + w.seconds; break;
    case RoutineWait::Kind::Real: w.until = t.realTime() + w.seconds; break;
    case RoutineWait::Kind::None: w.kind = RoutineWait::Kind::Frame; break;  // a bare co_await of nothing
    default: break;
  }
  return true;
}

void Scheduler::resumeRoutines() {
  resuming_ = true;
  const Time& t = world_.time();
  // Routines started during this pass wait for the next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    Running* r = routines_[i].get();
    if (r->stopped) continue;
    Component* c = r->target.get();
    if (!c || c->destroyRequested()) { r->stopped = true; continue; }
    RoutineWait& w = r->routine.wait();
    bool ready = false;
    switch (w.kind) {
      case RoutineWait::Kind::Frame: ready = t.frameCount() > r->startedFrame; break;
      case RoutineWait::Kind::Scaled: ready = t.time() >= w.until - kEpsilon; break;
      case RoutineWait::Kind::Real: ready = t.realTime() >= w.until - kEpsilon; break;
      case RoutineWait::Kind::Until: {
        bool ok = false;
        world_.guarded("routine wait", c, [&] { ok = w.ready && w.ready(); });
        ready = ok;
        break;
      }
      case RoutineWait::Kind::None: ready = true; break;
    }
    if (!ready) continue;
    bool threw = true;
    world_.guarded("routine", c, [&] {
      r->routine.resume();
      threw = false;
    });
    if (r->stopped) continue;  // stopped itself while running
    if (threw || !arm(*r)) r->stopped = true;
  }
  resuming_ = false;
  std::erase_if(routines_, [](const auto& x) { return x->stopped; });
}

}  // namespace rh
