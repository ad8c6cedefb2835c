// SPDX-License-Identifier: MIT
// Physics components: rigid bodies, colliders, triggers and joints, simulated at a fixed rate in
// scaled game time (a time scale of 0 stops the world).
//
// Colliders on an object with a Rigidbody, or under one, move with that body; colliders with no
// Rigidbody above them are static. A trigger collider has no contact response: it reports enter and
// exit. Enter/exit and collision callbacks go to the enabled components of both objects, and of the
// rigid body's object when the collider sits on a child, with the other collider as argument.
#pragma once

#include <string>

#include "platform/component.h"

namespace rh {

class Rigidbody;

// Constraint flags, as the game combines them (10 = freeze position X and Z).
enum RigidbodyConstraints : int {
  FreezeNone = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 2 + 4 + 8,
  FreezeRotation = 16 + 32 + 64,
  FreezeAll = 126,
};

class Rigidbody : public Component {
 public:
  float mass = 1;      // kg
  float drag = 0.05f;  // linear damping
  float angularDrag = 0.1f;
  bool useGravity = true;

  bool isKinematic() const { return kinematic_; }
  // Switchable at any time: a moving body made kinematic stops where it is; made dynamic again it
  // falls and moves under forces from where it stands.
  void setKinematic(bool kinematic);
  int constraints() const { return constraints_; }
  void setConstraints(int flags);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 v);
  void addForce(Vec3 force);
  void addImpulse(Vec3 impulse);
  // Moves the body at once, velocities kept (use setVelocity to stop it).
  void teleport(Vec3 position, Quat rotation);

  // Physics side.
  bool kinematic_ = false;
  int constraints_ = 0;
  unsigned body = 0;  // the physics world's id, 0 while it has none

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center;
  float friction = 0.8f;
  float bounciness = 0;

  // The rigid body this collider moves with: on its object or a parent; nullptr when static.
  Rigidbody* attachedRigidbody() const;

  unsigned shape = 0;  // the physics world's id of this collider's shape or trigger volume

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;  // along the object's Y axis, end to end
};

// A static collider made from a model's triangles at its object's scale (terrain: "hill",
// "ridge"); "plane", or a name the model library does not know, is one flat quad (roads, grounds).
class MeshCollider : public Collider {
 public:
  std::string mesh = "plane";
};

// What a collision callback receives.
struct Collision {
  GameObject* gameObject = nullptr;  // the other object (its rigid body's, when it has one)
  Collider* collider = nullptr;      // the other collider
  Rigidbody* rigidbody = nullptr;    // the other rigid body, if any
  Vec3 point;
  float relativeSpeed = 0;  // m/s at first contact
};

// Ties this object's rigid body to another at a pivot (the trailer hitch): a ball joint that lets
// the trailer swing and pitch behind the truck.
class CharacterJoint : public Component {
 public:
  Handle<Rigidbody> connectedBody;
  Vec3 anchor;           // pivot in this object's space
  Vec3 connectedAnchor;  // pivot in the connected body's object space

  // Connects (or reconnects) to `body` at the next physics step; the pivot keeps the bodies where
  // they are then. The joint is made again whenever one of its bodies is (a vehicle switched off
  // and on again), and goes while this component is off.
  void connect(Rigidbody* body);
  unsigned long long joint = 0;  // the physics world's id, 0 while not connected

 protected:
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
};

}  // namespace rh
