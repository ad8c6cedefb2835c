// SPDX-License-Identifier: MIT
// The physics world's triggers (sensor volumes, posed or following a body) and joints.
#include "engine/physics/physics_internals.h"

namespace rh {

// Poses each live attached trigger as body pose * local * shapeOffset. step() calls it on both
// sides of the simulation, so a trigger whose body was moved between steps is already in place
// when pairs are searched. A trigger with a null attachment is skipped and keeps the pose it was
// last given.
void PhysicsWorld::Impl::updateAttachedTriggers() {
  for (TriggerSlot& t : triggers) {
    if (!t.alive || t.attached.isNull()) continue;
    const BodySlot* b = body(t.attached);
    // A destroyed body no longer resolves here, even if its slot has been reused, because the
    // generation differs. The object's pose includes the shape offset, so the offset is undone to
    // get the trigger's own pose: with the object at x = 13 and an offset of 1, local becomes 12.
    if (!b) {
      // The body is gone: stay where it was last seen.
      t.local = t.object->getWorldTransform() * t.shapeOffset.inverse();
      // With the attachment cleared, local is read as a world pose from now on, and later passes
      // skip this trigger.
      t.attached = {};
      continue;
    }
    t.object->setWorldTransform(b->body->getWorldTransform() * t.local * t.shapeOffset);
  }
}

// --- Triggers ---

TriggerId PhysicsWorld::createTrigger(const TriggerDesc& desc) {
  Impl& w = *impl_;
  std::string where = "on trigger with user data " + std::to_string(desc.userData);
  // Every check that can fail comes before a slot is taken, so a refused trigger uses up no slot
  // and the caller gets a null id.
  if (desc.shape.type == ShapeType::Mesh) {
    w.error("PHYSICS: a trigger must be a box, sphere or capsule, " + where);
    return {};
  }
  if (!desc.attachedTo.isNull() && !w.body(desc.attachedTo)) {
    w.error("PHYSICS: a trigger cannot follow a body that does not exist, " + where);
    return {};
  }
  std::string why;
  auto shape = w.makeShape(desc.shape, false, why);
  if (!shape) {
    w.error("PHYSICS: " + why + ", " + where);
    return {};
  }
  uint32_t index;
  if (!w.freeTriggers.empty()) {
    index = w.freeTriggers.back();
    w.freeTriggers.pop_back();
  } else {
    index = static_cast<uint32_t>(w.triggers.size());
    w.triggers.emplace_back();
  }
  TriggerSlot& t = w.triggers[index];
  // Raising the generation makes ids from the slot's earlier use stop resolving: a slot freed at
  // generation 3 comes back as 4. A fresh slot starts at 1, since 0 marks a null id.
  uint32_t generation = t.generation + 1;
  t = TriggerSlot{};
  t.generation = generation;
  t.alive = true;
  t.shape = std::move(shape);
  t.userData = desc.userData;
  t.attached = desc.attachedTo;
  t.local = toBt(desc.position, desc.rotation);
  t.shapeOffset = toBt(desc.shape.offset, desc.shape.rotation);
  t.object = std::make_unique<btCollisionObject>();
  // Bullet keeps only the raw pointer, so the slot's shared pointer has to hold the shape for as
  // long as the object uses it.
  t.object->setCollisionShape(t.shape.get());
  // Kinematic-flagged so Bullet treats a moving trigger as moved by us; no contact response so it
  // pushes nothing; always active so pairs with sleeping bodies keep being tested.
  t.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
  t.object->setActivationState(DISABLE_DEACTIVATION);
  t.object->setUserIndex(static_cast<int>(index));
  t.object->setUserIndex2(kTagTrigger);
  // Without a body the identity takes its place, which makes local a world pose.
  const BodySlot* b = w.body(t.attached);
  t.object->setWorldTransform((b ? b->body->getWorldTransform() : btTransform::getIdentity()) * t.local *
                              t.shapeOffset);
  w.world.addCollisionObject(t.object.get(), kGroupSensor, kMaskSensor);
  return {index, generation};
}

void PhysicsWorld::destroyTrigger(TriggerId id) {
  Impl& w = *impl_;
  TriggerSlot* t = w.trigger(id);
  if (!t) return;
  // Exits are emitted while the slot is still filled in. Contacts are keyed by slot index alone,
  // so one left behind would pass to the next trigger given this slot.
  w.exitContacts([&](const ContactKey& k) { return k.kind == 0 && k.a == id.index; });
  // The world holds a raw pointer to the object, so it is taken out before the slot reset frees
  // it.
  w.world.removeCollisionObject(t->object.get());
  uint32_t generation = t->generation;
  *t = TriggerSlot{};
  // The generation survives the reset so that the next createTrigger in this slot can count on
  // from it.
  t->generation = generation;
  w.freeTriggers.push_back(id.index);
}

bool PhysicsWorld::isValid(TriggerId id) const { return impl_->trigger(id) != nullptr; }

void PhysicsWorld::setTriggerPose(TriggerId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  TriggerSlot* t = w.trigger(id);
  if (!t) return;
  // The pose is relative to the body while the trigger is attached, otherwise in world space.
  t->local = toBt(position, rotation);
  const BodySlot* b = w.body(t->attached);
  t->object->setWorldTransform((b ? b->body->getWorldTransform() : btTransform::getIdentity()) * t->local *
                               t->shapeOffset);
  w.world.placeBounds(t->object.get());
}

void PhysicsWorld::attachTrigger(TriggerId id, BodyId body, Vec3 localPosition, Quat localRotation) {
  Impl& w = *impl_;
  TriggerSlot* t = w.trigger(id);
  if (!t) return;
  // A stale body id is refused before anything changes, leaving the old attachment in force. A
  // null id is allowed and detaches the trigger.
  if (!body.isNull() && !w.body(body)) {
    w.error("PHYSICS: cannot attach a trigger to a body that does not exist, on trigger with user data " +
            std::to_string(t->userData));
    return;
  }
  // The trigger must not report the body it now rides on.
  if (!body.isNull()) w.exitContacts([&](const ContactKey& k) { return k.kind == 0 && k.a == id.index && k.b == body.index; });
  // Set before the pose, because setTriggerPose reads the attachment to decide which space the
  // position and rotation are in.
  t->attached = body;
  setTriggerPose(id, localPosition, localRotation);
}

Vec3 PhysicsWorld::triggerPosition(TriggerId id) const {
  const TriggerSlot* t = impl_->trigger(id);
  // Gives the world position even for an attached trigger, with the shape's own offset taken out
  // again.
  return t ? toRh((t->object->getWorldTransform() * t->shapeOffset.inverse()).getOrigin()) : Vec3{};
}

Quat PhysicsWorld::triggerRotation(TriggerId id) const {
  const TriggerSlot* t = impl_->trigger(id);
  return t ? toRh((t->object->getWorldTransform() * t->shapeOffset.inverse()).getRotation()) : Quat{};
}

uint64_t PhysicsWorld::userData(TriggerId id) const {
  const TriggerSlot* t = impl_->trigger(id);
  return t ? t->userData : 0;
}

// --- Joints ---

JointId PhysicsWorld::createJoint(BodyId bodyA, BodyId bodyB, Vec3 pivotInA, Vec3 pivotInB, JointKind kind) {
  Impl& w = *impl_;
  BodySlot* a = w.body(bodyA);
  BodySlot* b = bodyB.isNull() ? nullptr : w.body(bodyB);
  // A null bodyB means a joint to the world, while a bodyB that is set but no longer alive is an
  // error.
  if (!a || (!bodyB.isNull() && !b) || bodyA == bodyB) {
    w.error("PHYSICS: a joint needs two different live bodies (or one and the world), on body with user data " +
            std::to_string(a ? a->userData : 0));
    return {};
  }
  std::unique_ptr<btTypedConstraint> c;
  if (kind == JointKind::Ball) {
    if (b) {
      c = std::make_unique<btPoint2PointConstraint>(*a->body, *b->body, toBt(pivotInA), toBt(pivotInB));
    } else {
      auto p2p = std::make_unique<btPoint2PointConstraint>(*a->body, toBt(pivotInA));
      // The one-body constructor takes the world pivot from where the body is now. This replaces
      // it with the caller's point, in world space.
      p2p->setPivotB(toBt(pivotInB));
      c = std::move(p2p);
    }
  } else {
    // Bullet hinges turn about the frame's Z axis: turn Z onto Y.
    btQuaternion zToY(btVector3(1, 0, 0), -SIMD_HALF_PI);
    // Turning by -90 degrees about X takes (0, 0, 1) to (0, 1, 0), so the hinge axis is the local
    // Y of each body, or the world's Y when there is no second body.
    btTransform frameA(zToY, toBt(pivotInA)), frameB(zToY, toBt(pivotInB));
    if (b) {
      c = std::make_unique<btHingeConstraint>(*a->body, *b->body, frameA, frameB);
    } else {
      auto hinge = std::make_unique<btHingeConstraint>(*a->body, frameA);
      hinge->setFrames(frameA, frameB);
      c = std::move(hinge);
    }
  }
  uint32_t index;
  if (!w.freeJoints.empty()) {
    index = w.freeJoints.back();
    w.freeJoints.pop_back();
  } else {
    index = static_cast<uint32_t>(w.joints.size());
    w.joints.emplace_back();
  }
  JointSlot& j = w.joints[index];
  uint32_t generation = j.generation + 1;
  j = JointSlot{};
  j.generation = generation;
  j.alive = true;
  j.constraint = std::move(c);
  // Ids rather than pointers, so destroyJoint can tell whether each end still exists.
  j.a = bodyA;
  j.b = bodyB;
  // Ten solver passes leave a swinging joint a hand's width apart; joints are few, so give them more.
  j.constraint->setOverrideNumSolverIterations(40);
  // The true turns off collisions between the two linked bodies.
  w.world.addConstraint(j.constraint.get(), true);
  a->body->activate(true);
  if (b) b->body->activate(true);
  w.world.markStale();  // either end may be a static body, now awake
  return {index, generation};
}

void PhysicsWorld::destroyJoint(JointId id) {
  Impl& w = *impl_;
  JointSlot* j = w.joint(id);
  if (!j) return;
  // Removed from the world before the reset below frees the constraint.
  w.world.removeConstraint(j->constraint.get());
  // Sleeping ends are woken so they respond to losing the joint; an end that is gone or is the
  // world resolves to null and is skipped.
  if (BodySlot* a = w.body(j->a)) a->body->activate(true);
  if (BodySlot* b = w.body(j->b)) b->body->activate(true);
  w.world.markStale();
  uint32_t generation = j->generation;
  *j = JointSlot{};
  j->generation = generation;
  w.freeJoints.push_back(id.index);
}

bool PhysicsWorld::isValid(JointId id) const { return impl_->joint(id) != nullptr; }

}  // namespace rh
