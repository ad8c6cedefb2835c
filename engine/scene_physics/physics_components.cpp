// SPDX-License-Identifier: MIT
// Rigid bodies, colliders and joints: thin components that announce themselves to the physics system.
#include "engine/scene_physics/physics_system.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace rh {

namespace {
// Callers use the result unchecked, relying on the system that physics_system.cpp registers.
PhysicsSystem* sys(const Component& c) { return c.world().system<PhysicsSystem>(); }
}  // namespace

// ---- Rigidbody ----

void Rigidbody::onEnable() { sys(*this)->wantBody(*this); }
// The body's colliders are queued again, so the next fixed step places them as static or under
// another body. A vehicle's chassis stays and only loses its link to this component.
void Rigidbody::onDisable() { sys(*this)->dropBody(*this); }
// Needed even after a disable: the key is forgotten only once destruction has been requested.
void Rigidbody::onDestroy() { sys(*this)->dropBody(*this); }

// The member is kept as well because the body is not built until a fixed step, and build() reads
// it then.
void Rigidbody::setKinematic(bool kinematic) {
  kinematic_ = kinematic;
  PhysicsSystem* s = sys(*this);
  BodyId id = s->bodyOf(*this);
  if (!id.isNull()) s->physics().setKinematic(id, kinematic);
}

void Rigidbody::setConstraints(int flags) {
  constraints_ = flags;
  PhysicsSystem* s = sys(*this);
  BodyId id = s->bodyOf(*this);
  if (!id.isNull()) s->physics().setConstraints(id, flags);
}

Vec3 Rigidbody::velocity() const {
  BodyId id = sys(*this)->bodyOf(*this);
  return id.isNull() ? Vec3{} : sys(*this)->physics().linearVelocity(id);
}
// Without a body the value is dropped, not stored, so a velocity set before the first fixed step
// after enabling has no effect.
void Rigidbody::setVelocity(Vec3 v) {
  BodyId id = sys(*this)->bodyOf(*this);
  if (!id.isNull()) sys(*this)->physics().setLinearVelocity(id, v);
}
Vec3 Rigidbody::angularVelocity() const {
  BodyId id = sys(*this)->bodyOf(*this);
  return id.isNull() ? Vec3{} : sys(*this)->physics().angularVelocity(id);
}
void Rigidbody::setAngularVelocity(Vec3 v) {
  BodyId id = sys(*this)->bodyOf(*this);
  if (!id.isNull()) sys(*this)->physics().setAngularVelocity(id, v);
}
void Rigidbody::addForce(Vec3 f) {
  BodyId id = sys(*this)->bodyOf(*this);
  if (!id.isNull()) sys(*this)->physics().addForce(id, f);
}
void Rigidbody::addImpulse(Vec3 i) {
  BodyId id = sys(*this)->bodyOf(*this);
  if (!id.isNull()) sys(*this)->physics().addImpulse(id, i);
}
// Only the transform moves here; syncIn() sees its new change stamp and carries the body along at
// the next fixed step.
void Rigidbody::teleport(Vec3 position, Quat rotation) { transform().setPositionAndRotation(position, rotation); }

// ---- Collider ----

Rigidbody* Collider::attachedRigidbody() const {
  // Starts at the collider's own object, and a disabled rigid body is passed over in favour of one
  // higher up.
  for (GameObject* o = &gameObject(); o; o = o->parent())
    if (auto* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

void Collider::onEnable() { sys(*this)->wantCollider(*this); }
void Collider::onDisable() { sys(*this)->dropCollider(*this); }
void Collider::onDestroy() { sys(*this)->dropCollider(*this); }

// ---- CharacterJoint ----

void CharacterJoint::connect(Rigidbody* body) {
  // With no body given, the joint pins to a fixed point in the world. An inactive joint is
  // announced later by onEnable().
  connectedBody = body;
  if (isActiveAndEnabled()) sys(*this)->wantJoint(*this);
}

void CharacterJoint::onEnable() { sys(*this)->wantJoint(*this); }

void CharacterJoint::onDisable() { sys(*this)->dropJoint(*this); }

void CharacterJoint::onDestroy() { onDisable(); }

}  // namespace rh

using namespace rh;

RH_COMPONENT(Rigidbody) {
  // build() raises the mass to at least 0.001, so 0 still gives a valid dynamic body.
  t.field("mass", &Rigidbody::mass).atLeast(0);
  // Clamped to 0..1 when the body is built: 2.5 acts as 1.
  t.field("drag", &Rigidbody::drag);
  t.field("angularDrag", &Rigidbody::angularDrag);
  t.field("useGravity", &Rigidbody::useGravity);
  t.field("isKinematic", &Rigidbody::kinematic_);
  t.field("constraints", &Rigidbody::constraints_);
}

RH_COMPONENT(Collider) {
  t.field("isTrigger", &Collider::isTrigger);
  t.field("center", &Collider::center);
  t.field("friction", &Collider::friction);
  t.field("bounciness", &Collider::bounciness);
}

RH_COMPONENT(BoxCollider) {
  t.inherit<Collider>();
  t.field("size", &BoxCollider::size).atLeast(0);
}

RH_COMPONENT(SphereCollider) {
  t.inherit<Collider>();
  // Scaled by the largest axis: radius 0.5 at scale (1, 2, 3) gives 1.5.
  t.field("radius", &SphereCollider::radius).atLeast(0);
}

RH_COMPONENT(CapsuleCollider) {
  t.inherit<Collider>();
  t.field("radius", &CapsuleCollider::radius).atLeast(0);
  t.field("height", &CapsuleCollider::height).atLeast(0);
}

RH_COMPONENT(MeshCollider) {
  t.inherit<Collider>();
  // Solid meshes are static only; build() leaves them out of a moving body's shapes.
  t.field("mesh", &MeshCollider::mesh);
}

RH_COMPONENT(CharacterJoint) {
  t.field("connectedBody", &CharacterJoint::connectedBody);
  t.field("anchor", &CharacterJoint::anchor);
  t.field("connectedAnchor", &CharacterJoint::connectedAnchor);
}
