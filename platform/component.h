// SPDX-License-Identifier: MIT
// Components: the behaviour attached to scene objects.
//
// The engine calls, in this order over a component's life:
//   awake()     once, the first time its object is active in the hierarchy;
//   onEnable()  right after awake, and each time it becomes enabled on an active object;
//   start()     once, before its first update, only while enabled. Every component of a scene being
//               loaded is awake (and enabled) before any of them starts;
//   update(), lateUpdate()   once a frame while started, enabled and active; fixedUpdate() every
//               physics step;
//   onDisable() when it is disabled or its object leaves the active hierarchy, and before destruction;
//   onDestroy() once, when it is deleted at the end of the frame.
// Trigger and collision callbacks go to the enabled components of both objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace rh {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
struct TypeInfo;
class Log;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  World& world() const;
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool destroyRequested() const;

  // Scheduled calls: a method registered for this component's type, run by name after `delay`
  // seconds of scaled game time, optionally again every `interval` seconds. They survive disabling
  // and deactivation and end when cancelled or when the component is destroyed.
  void invoke(std::string_view method, float delay);
  void invokeRepeating(std::string_view method, float delay, float interval);
  void cancelInvoke();
  void cancelInvoke(std::string_view method);
  bool isInvoking(std::string_view method) const;

  // Timed routines. A routine stops when its object leaves the active hierarchy, when the
  // component is destroyed, or when stopped here. Starting a routine on an inactive object does
  // nothing (the routine is dropped).
  void startRoutine(std::string name, Routine routine);
  void startRoutine(Routine routine) { startRoutine({}, std::move(routine)); }
  void stopRoutine(std::string_view name);
  void stopAllRoutines();
  bool isRoutineRunning(std::string_view name) const;

  Log& log() const;

 protected:
  Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  // A type that does not override these leaves the frame's lists for them after its first call, so a
  // frame never visits components that have nothing to do in a phase.
  virtual void update() { phaseUnused(kUpdatePhase); }
  virtual void lateUpdate() { phaseUnused(kLatePhase); }
  virtual void fixedUpdate() { phaseUnused(kFixedPhase); }
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  virtual void onTriggerExit(Collider& /*other*/) {}
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  virtual void onCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class GameObject;
  friend class World;
  friend struct WorldInternals;

  enum : uint8_t { kFixedPhase, kUpdatePhase, kLatePhase, kPhaseCount };
  void phaseUnused(uint8_t phase) { unusedPhases_ |= static_cast<uint8_t>(1u << phase); }

  GameObject* gameObject_ = nullptr;
  size_t phaseSlot_[kPhaseCount] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};  // index in the world's phase lists
  uint8_t unusedPhases_ = 0;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyRequested_ = false;
  bool startQueued_ = false;
  size_t serial_ = 0;  // creation order: the stable update order
};

}  // namespace rh

#include "platform/registry.h"
// Components always come with their objects.
#include "platform/object.h"
