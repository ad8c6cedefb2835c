// SPDX-License-Identifier: MIT
// Physics world on Bullet: the world, its fixed 60 Hz step in scaled time and the events of each step.
// Bodies, triggers and joints, contacts and ray queries are in physics_*.cpp beside it. Needs Bullet
// (single precision), platform/math.h, platform/log.h.
#include "engine/physics/physics_internals.h"

namespace rh {

void PhysicsWorld::Impl::step() {
  const float dt = kFixedDt;
  lastStep.clear();
  updateAttachedTriggers();
  for (uint32_t i : movingBodies) {
    BodySlot& s = bodies[i];
    s.preLinear = s.body->getLinearVelocity();
    s.preAngular = s.body->getAngularVelocity();
  }
  world.keepRestingShallow();  // scenery that has just come in is sorted in before the step searches it
  // Variable-step mode with exactly one fixed step: Bullet's own accumulator stays unused.
  world.stepSimulation(dt, 0, dt);
  for (uint32_t i : movingBodies) {
    BodySlot& s = bodies[i];
    if (s.type == BodyType::Dynamic && s.constraints != 0) enforceConstraints(s);
  }
  updateAttachedTriggers();  // so trigger poses read between steps match their bodies
  collectContacts();
  world.keepRestingShallow();
  ++steps;
}

PhysicsWorld::PhysicsWorld(Log* log) : impl_(std::make_unique<Impl>()) {
  impl_->log = log;
  // After bodies come to rest, Bullet re-sorts a hundredth of the resting tree every step until it
  // has been through all of it: with 10 000 boxes, 50 of a frame's 51 microseconds. The world builds
  // that tree again whenever it has changed by an eighth (keepRestingShallow), so one pass a step
  // is left.
  impl_->broadphase.m_fupdates = 0;
}

PhysicsWorld::~PhysicsWorld() {
  Impl& w = *impl_;
  for (JointSlot& j : w.joints)
    if (j.alive) w.world.removeConstraint(j.constraint.get());
  for (TriggerSlot& t : w.triggers)
    if (t.alive) w.world.removeCollisionObject(t.object.get());
  for (BodySlot& b : w.bodies)
    if (b.alive && b.type != BodyType::Static) w.world.removeRigidBody(b.body.get());
  // What is left is static: it pairs only with moving bodies, all gone, so nothing refers to it.
  // Taken out one by one, each would refit the broadphase tree above it; the trees go whole.
  if (w.broadphase.getOverlappingPairCache()->getNumOverlappingPairs() == 0) {
    w.world.releaseAll();
    return;
  }
  for (BodySlot& b : w.bodies)
    if (b.alive && b.type == BodyType::Static) w.world.removeRigidBody(b.body.get());
}

// --- Time ---

int PhysicsWorld::simulate(float scaledDt) {
  Impl& w = *impl_;
  if (!(scaledDt > 0)) return 0;
  const double fixed = kFixedDt;
  // A little slack so frame times that are whole multiples of the step (within float round-off)
  // run exactly that many steps.
  const double slack = 1e-6;
  w.accumulator += scaledDt;
  int n = 0;
  while (w.accumulator + slack >= fixed && n < kMaxStepsPerCall) {
    w.accumulator -= fixed;
    if (w.accumulator < 0) w.accumulator = 0;
    if (onFixedStep) onFixedStep(kFixedDt);
    for (size_t i = 0; i < w.listeners.size(); ++i) {
      // Copy: the listener may add or remove listeners, which can move the vector.
      auto fn = w.listeners[i].second;
      if (fn) fn(kFixedDt);
    }
    if (w.listenersDirty) {
      std::erase_if(w.listeners, [](const auto& l) { return !l.second; });
      w.listenersDirty = false;
    }
    w.step();
    ++n;
  }
  // Falling behind: drop the time that could not be simulated rather than spiral.
  if (w.accumulator + slack >= fixed) w.accumulator = 0;
  return n;
}

int PhysicsWorld::addStepListener(std::function<void(float)> listener) {
  int handle = impl_->nextListener++;
  impl_->listeners.emplace_back(handle, std::move(listener));
  return handle;
}

void PhysicsWorld::removeStepListener(int handle) {
  for (auto& l : impl_->listeners)
    if (l.first == handle) {
      l.second = nullptr;
      impl_->listenersDirty = true;
    }
}

size_t PhysicsWorld::stepListenerCount() const {
  size_t n = 0;
  for (const auto& l : impl_->listeners) n += l.second != nullptr;
  return n;
}

float PhysicsWorld::interpolationAlpha() const {
  return static_cast<float>(std::clamp(impl_->accumulator / kFixedDt, 0.0, 1.0));
}

uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->world.setGravity(toBt(g));
  for (BodySlot& s : impl_->bodies)
    if (s.alive && s.type == BodyType::Dynamic) {
      s.body->setGravity(toBt(g));
      s.body->activate();
    }
}

Vec3 PhysicsWorld::gravity() const { return toRh(impl_->world.getGravity()); }

// --- Events ---

std::vector<PhysicsEvent> PhysicsWorld::drainEvents() {
  std::vector<PhysicsEvent> out;
  out.swap(impl_->queue);
  return out;
}

size_t PhysicsWorld::pendingEventCount() const { return impl_->queue.size(); }

const std::vector<PhysicsEvent>& PhysicsWorld::lastStepEvents() const { return impl_->lastStep; }

void* PhysicsWorld::nativeWorld() const { return &impl_->world; }

std::weak_ptr<const void> PhysicsWorld::lifetime() const { return impl_->lifetime; }

void* PhysicsWorld::nativeBody(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->body.get() : nullptr;
}

}  // namespace rh
