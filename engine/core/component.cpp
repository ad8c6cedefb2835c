// SPDX-License-Identifier: MIT
#include "engine/core/scheduler.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"

namespace rh {

// Ties a component to its game object, its world and that world's scheduler. The accessors go
// through gameObject_ unchecked, so the component must be attached before they are used.
// setEnabled() picks the lifecycle callbacks to run, using flags that record which have already
// run or been queued. Delayed calls and routines are handed to the scheduler with the component
// and a name, and are cancelled the same way.
Scheduler& schedulerOf(World& w);

Component::~Component() = default;

void WorldInternals::triggerEnter(Component& c, Collider& other) { c.onTriggerEnter(other); }
void WorldInternals::triggerExit(Component& c, Collider& other) { c.onTriggerExit(other); }
void WorldInternals::collisionEnter(Component& c, const Collision& other) { c.onCollisionEnter(other); }
void WorldInternals::collisionExit(Component& c, const Collision& other) { c.onCollisionExit(other); }

Transform& Component::transform() const { return gameObject_->transform(); }
World& Component::world() const { return gameObject_->world(); }
Log& Component::log() const { return gameObject_->world().log(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

bool Component::destroyRequested() const { return destroyRequested_ || gameObject_->destroyRequested(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The new flag is already stored, but no callback runs while the object is inactive, being
  // destroyed or held back.
  if (!gameObject_->activeInHierarchy() || destroyRequested() || WorldInternals::activationHeld(world())) return;
  World& w = world();
  if (enabled) {
    // A component that has not woken yet leaves its whole first activation to wakeComponent().
    if (!awoken_) {
      WorldInternals::wakeComponent(*this);
      return;
    }
    if (!enableCalled_) {
      enableCalled_ = true;
      w.guarded("onEnable", this, [&] { onEnable(); });
    }
    if (!started_ && !startQueued_) {
      // Set until then, so switching off and on again before the start does not queue the
      // component twice.
      startQueued_ = true;
      w.startQueue_.push_back(this);
    }
  } else if (enableCalled_) {
    // Cleared before the callback, so a setEnabled() call made inside onDisable() sees the current
    // state.
    enableCalled_ = false;
    w.guarded("onDisable", this, [&] { onDisable(); });
  }
}

void Component::invoke(std::string_view method, float delay) {
  // The due time is absolute: a delay of 2.5 at time 10 is due at 12.5. The -1 takes the place of
  // a repeat interval.
  schedulerOf(world()).invoke(*this, std::string(method), world().time().time() + delay, -1);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
  schedulerOf(world()).invoke(*this, std::string(method), world().time().time() + delay, interval);
}

void Component::cancelInvoke() { schedulerOf(world()).cancel(*this); }
void Component::cancelInvoke(std::string_view method) { schedulerOf(world()).cancel(*this, method); }
bool Component::isInvoking(std::string_view method) const { return schedulerOf(world()).isInvoking(*this, method); }

void Component::startRoutine(std::string name, Routine routine) {
  schedulerOf(world()).start(*this, std::move(name), std::move(routine));
}
void Component::stopRoutine(std::string_view name) { schedulerOf(world()).stop(*this, name); }
void Component::stopAllRoutines() { schedulerOf(world()).stop(*this); }
bool Component::isRoutineRunning(std::string_view name) const { return schedulerOf(world()).isRunning(*this, name); }

}  // namespace rh
