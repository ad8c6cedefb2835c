// SPDX-License-Identifier: MIT
// The physics world's bodies: shapes, creating and destroying bodies, their poses, motion, forces,
// freezing and materials.
#include "engine/physics/physics_internals.h"

namespace rh {

// Builds shape descriptions, turns them into Bullet shapes and bodies, and gives callers access to
// those bodies by id. An id pairs a slot index with a generation that rises on reuse, so an id
// kept from a destroyed body does not match its successor. Creation validates the description,
// fills a slot, then adds the body to the world; destruction undoes its joints, trigger
// attachments and contacts before freeing the slot. Calls with an id that finds no body do nothing
// or return a default. Frozen axes rest on Bullet's factors plus a remembered pose, which pose
// changes must refresh.
ShapeDesc ShapeDesc::box(Vec3 halfExtents, Vec3 offset, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Box;
  s.halfExtents = halfExtents;
  s.offset = offset;
  s.userData = userData;
  return s;
}

ShapeDesc ShapeDesc::sphere(float radius, Vec3 offset, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Sphere;
  s.radius = radius;
  s.offset = offset;
  s.userData = userData;
  return s;
}

ShapeDesc ShapeDesc::capsule(float radius, float height, Vec3 offset, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Capsule;
  s.radius = radius;
  s.height = height;
  s.offset = offset;
  s.userData = userData;
  return s;
}

ShapeDesc ShapeDesc::mesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices, uint64_t userData) {
  ShapeDesc s;
  s.type = ShapeType::Mesh;
  s.vertices = std::move(vertices);
  s.indices = std::move(indices);
  s.userData = userData;
  return s;
}

// Returns null and puts the reason in `why` when the description is unusable, leaving the caller
// to report it. The tests are written as !(x > 0) so that NaN is refused along with zero and
// negatives.
std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::makeShape(const ShapeDesc& s, bool forBody, std::string& why) {
  switch (s.type) {
    case ShapeType::Box:
      if (!(s.halfExtents.x > 0 && s.halfExtents.y > 0 && s.halfExtents.z > 0)) {
        why = "box half extents must be positive";
        return nullptr;
      }
      return std::make_unique<btBoxShape>(toBt(s.halfExtents));
    case ShapeType::Sphere:
      if (!(s.radius > 0)) {
        why = "sphere radius must be positive";
        return nullptr;
      }
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeType::Capsule:
      if (!(s.radius > 0)) {
        why = "capsule radius must be positive";
        return nullptr;
      }
      // Bullet's capsule height is the straight part between the caps.
      return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
    case ShapeType::Mesh: {
      if (!forBody) {
        why = "a trigger cannot be a mesh";
        return nullptr;
      }
      if (s.indices.empty() || s.indices.size() % 3 != 0) {
        why = "mesh indices must come in threes";
        return nullptr;
      }
      // Bullet reads vertices through these indices without checking them, so one past the end
      // would read outside the array.
      for (uint32_t i : s.indices)
        if (i >= s.vertices.size()) {
          why = "mesh index " + std::to_string(i) + " is past the " + std::to_string(s.vertices.size()) +
                " vertices";
          return nullptr;
        }
      return meshShape(s);
    }
  }
  why = "unknown shape type";
  return nullptr;
}

namespace {
// Hashes the raw bytes of vertices, then indices, to choose a cache bucket. Equal hashes do not
// prove equal meshes; Triangles::same() settles that.
uint64_t hashTriangles(const ShapeDesc& s) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(s.vertices.data(), s.vertices.size() * sizeof(Vec3));
  mix(s.indices.data(), s.indices.size() * sizeof(uint32_t));
  return h;
}

// A mesh shape over its own copy of the triangles, kept indexed: each corner is stored once (not once
// a triangle), and the tree is built from the same triangles in the same order.
struct OwnedMeshShape : btBvhTriangleMeshShape {
  struct Triangles {
    std::vector<float> xyz;
    std::vector<uint32_t> indices;
    btTriangleIndexVertexArray array;
    explicit Triangles(const ShapeDesc& s) : indices(s.indices) {
      // The mesh description below stores raw pointers into xyz and indices, so both vectors must
      // be complete before it is filled and must not be resized afterwards.
      xyz.reserve(s.vertices.size() * 3);
      for (const Vec3& v : s.vertices) xyz.insert(xyz.end(), {v.x, v.y, v.z});
      btIndexedMesh m;
      m.m_numTriangles = static_cast<int>(indices.size() / 3);
      m.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
      m.m_triangleIndexStride = 3 * sizeof(uint32_t);
      m.m_numVertices = static_cast<int>(s.vertices.size());
      m.m_vertexBase = reinterpret_cast<const unsigned char*>(xyz.data());
      m.m_vertexStride = 3 * sizeof(float);
      m.m_indexType = PHY_INTEGER;
      m.m_vertexType = PHY_FLOAT;
      array.addIndexedMesh(m, PHY_INTEGER);
    }
    // Compares exactly, without tolerance. The size test comes first, so the loop cannot index
    // past xyz.
    bool same(const ShapeDesc& s) const {
      if (s.indices != indices || s.vertices.size() * 3 != xyz.size()) return false;
      for (size_t i = 0; i < s.vertices.size(); ++i)
        if (s.vertices[i].x != xyz[3 * i] || s.vertices[i].y != xyz[3 * i + 1] || s.vertices[i].z != xyz[3 * i + 2])
          return false;
      return true;
    }
  };
  std::unique_ptr<Triangles> triangles;
  // The base class is built before the member and keeps the address of the array. Moving the
  // unique_ptr leaves the Triangles where they are on the heap, so that address stays valid for
  // the shape's life.
  explicit OwnedMeshShape(std::unique_ptr<Triangles> t)
      : btBvhTriangleMeshShape(&t->array, true), triangles(std::move(t)) {}
};
}  // namespace

// Bodies with identical triangles share one shape and its tree. The cache holds weak pointers, so
// a shape dies with its last owner, and expired entries of a bucket are cleared when that bucket
// is next used.
std::shared_ptr<btCollisionShape> PhysicsWorld::Impl::meshShape(const ShapeDesc& s) {
  std::vector<std::weak_ptr<btBvhTriangleMeshShape>>& made = meshShapes[hashTriangles(s)];
  std::erase_if(made, [](const auto& w) { return w.expired(); });
  for (const auto& w : made)
    if (std::shared_ptr<btBvhTriangleMeshShape> shape = w.lock();
        shape && static_cast<const OwnedMeshShape&>(*shape).triangles->same(s))
      return shape;
  auto shape = std::make_shared<OwnedMeshShape>(std::make_unique<OwnedMeshShape::Triangles>(s));
  made.push_back(shape);
  return shape;
}

// Linear and angular factors from the freeze flags.
void PhysicsWorld::Impl::applyFactors(BodySlot& s) {
  // A factor of 0 blocks a world axis and 1 leaves it free.
  int f = s.constraints;
  s.body->setLinearFactor(btVector3((f & kFreezePositionX) ? 0.f : 1.f, (f & kFreezePositionY) ? 0.f : 1.f,
                                    (f & kFreezePositionZ) ? 0.f : 1.f));
  s.body->setAngularFactor(btVector3((f & kFreezeRotationX) ? 0.f : 1.f, (f & kFreezeRotationY) ? 0.f : 1.f,
                                     (f & kFreezeRotationZ) ? 0.f : 1.f));
}

// Remembers the pose that enforceConstraints() returns to. It must run after each deliberate move,
// or the frozen axes would snap back to the old place.
void PhysicsWorld::Impl::captureFrozen(BodySlot& s) {
  s.frozenPosition = s.body->getWorldTransform().getOrigin();
  s.frozenRotation = s.body->getWorldTransform().getRotation();
}

// Factors stop the solver moving frozen axes; this also holds them against round-off and
// against anything that wrote a velocity directly.
void PhysicsWorld::Impl::enforceConstraints(BodySlot& s) {
  int f = s.constraints;
  btRigidBody* b = s.body.get();
  btTransform t = b->getWorldTransform();
  btVector3 p = t.getOrigin();
  btVector3 v = b->getLinearVelocity();
  btVector3 w = b->getAngularVelocity();
  if (f & kFreezePositionX) { p.setX(s.frozenPosition.x()); v.setX(0); }
  if (f & kFreezePositionY) { p.setY(s.frozenPosition.y()); v.setY(0); }
  if (f & kFreezePositionZ) { p.setZ(s.frozenPosition.z()); v.setZ(0); }
  if (f & kFreezeRotationX) w.setX(0);
  if (f & kFreezeRotationY) w.setY(0);
  if (f & kFreezeRotationZ) w.setZ(0);
  t.setOrigin(p);
  // Orientation is restored only when the three rotation axes are all frozen. With one or two
  // frozen, their spin is zeroed but the rotation itself is left alone, since a quaternion has no
  // separate part for one axis.
  if ((f & kFreezeRotation) == kFreezeRotation) t.setRotation(s.frozenRotation);
  b->setWorldTransform(t);
  // The interpolation pose is set too, so the correction does not look like movement to Bullet.
  b->setInterpolationWorldTransform(t);
  b->setLinearVelocity(v);
  b->setAngularVelocity(w);
}

// --- Bodies ---

BodyId PhysicsWorld::createBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  std::string where = "on body with user data " + std::to_string(desc.userData);
  if (desc.shapes.empty()) {
    w.error("PHYSICS: cannot create a body without shapes, " + where);
    return {};
  }
  if (desc.type != BodyType::Static && !(desc.mass > 0)) {
    w.error("PHYSICS: a dynamic or kinematic body needs a positive mass, " + where);
    return {};
  }
  for (const ShapeDesc& s : desc.shapes)
    if (s.type == ShapeType::Mesh && desc.type != BodyType::Static) {
      w.error("PHYSICS: mesh shapes are for static bodies only, " + where);
      return {};
    }

  uint32_t index;
  if (!w.freeBodies.empty()) {
    index = w.freeBodies.back();
    w.freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(w.bodies.size());
    w.bodies.emplace_back();
  }
  BodySlot& s = w.bodies[index];
  // The generation is read before the slot is reset and written back after, because resetting
  // would start it over and let old ids match again.
  uint32_t generation = s.generation + 1;
  s = BodySlot{};
  s.generation = generation;

  // A lone shape without offset or rotation serves as the body's shape directly. Anything else
  // needs a compound to carry each child's transform.
  const bool single = desc.shapes.size() == 1 && isIdentity(desc.shapes[0].offset, desc.shapes[0].rotation);
  std::unique_ptr<btCompoundShape> compound;
  if (!single) {
    compound = std::make_unique<btCompoundShape>(true, static_cast<int>(desc.shapes.size()));
    s.children.reserve(desc.shapes.size());
    s.shapeUserData.reserve(desc.shapes.size());
  }
  for (const ShapeDesc& sd : desc.shapes) {
    std::string why;
    auto shape = w.makeShape(sd, true, why);
    if (!shape) {
      w.error("PHYSICS: " + why + ", " + where);
      s = BodySlot{};
      // The raised generation is kept even though no body was made, and the slot goes back to the
      // free list.
      s.generation = generation;
      w.freeBodies.push_back(index);
      return {};
    }
    if (single) {
      s.root = std::move(shape);
      s.soleShapeData = sd.userData;
    } else {
      // The compound stores a bare pointer, so s.children must keep the child alive. User data is
      // pushed in the same order, keeping its index equal to the child's.
      compound->addChildShape(toBt(sd.offset, sd.rotation), shape.get());
      s.children.push_back(std::move(shape));
      s.shapeUserData.push_back(sd.userData);
    }
  }
  if (!single) s.root = std::move(compound);
  s.compound = !single;
  s.type = desc.type;
  // Kinematic bodies keep their mass and inertia here although Bullet is given zero below, so
  // setKinematic() can make them dynamic later.
  s.mass = desc.type == BodyType::Static ? 0.0f : desc.mass;
  if (s.mass > 0) s.root->calculateLocalInertia(s.mass, s.inertia);
  s.userData = desc.userData;
  s.neverSleep = desc.neverSleep;
  s.constraints = desc.constraints & kFreezeAll;

  const bool dynamic = desc.type == BodyType::Dynamic;
  btRigidBody::btRigidBodyConstructionInfo ci(dynamic ? s.mass : 0.0f, nullptr, s.root.get(),
                                              dynamic ? s.inertia : btVector3(0, 0, 0));
  // No motion state is passed, so Bullet takes the starting pose from this field.
  ci.m_startWorldTransform = toBt(desc.position, desc.rotation);
  ci.m_friction = desc.friction;
  ci.m_restitution = desc.restitution;
  ci.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
  ci.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
  s.body = std::make_unique<btRigidBody>(ci);
  btRigidBody* b = s.body.get();
  if (desc.type == BodyType::Kinematic) {
    // Bullet marks a massless body as static; that flag has to go before the kinematic one can
    // take its place.
    b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    b->setActivationState(DISABLE_DEACTIVATION);
  } else if (dynamic && desc.neverSleep) {
    b->setActivationState(DISABLE_DEACTIVATION);
  }
  if (desc.continuousCollision && dynamic) {
    // Sizes the sweep from the thinnest side of the bounding box: a side of 0.4 gives a motion
    // threshold of 0.2 and a swept sphere of radius 0.16, which fits inside the body.
    btVector3 mn, mx;
    s.root->getAabb(btTransform::getIdentity(), mn, mx);
    btVector3 size = mx - mn;
    float smallest = std::min({size.x(), size.y(), size.z()});
    b->setCcdMotionThreshold(smallest * 0.5f);
    b->setCcdSweptSphereRadius(smallest * 0.4f);
  }
  // Contact collection finds the slot again through this index, and the tag tells bodies from
  // triggers.
  b->setUserIndex(static_cast<int>(index));
  b->setUserIndex2(kTagBody);
  s.alive = true;
  w.addToWorld(s);
  w.applyFactors(s);
  w.captureFrozen(s);
  ++w.liveBodies;
  if (s.type != BodyType::Static)
    w.movingBodies.insert(std::lower_bound(w.movingBodies.begin(), w.movingBodies.end(), index), index);
  return {index, generation};
}

// What refers to the body is dealt with while the body still exists: joints, attached triggers,
// then contacts. After that it leaves the world and its slot is cleared.
void PhysicsWorld::destroyBody(BodyId id) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  for (uint32_t j = 0; j < w.joints.size(); ++j) {
    JointSlot& js = w.joints[j];
    if (js.alive && (js.a == id || js.b == id)) destroyJoint({j, js.generation});
  }
  for (TriggerSlot& t : w.triggers)
    if (t.alive && t.attached == id) {
      // The trigger stays where it is: its present world pose, with the shape offset taken out,
      // becomes its own before the link to the body is cut.
      t.local = t.object->getWorldTransform() * t.shapeOffset.inverse();
      t.attached = {};
    }
  // In trigger pairs (kind 0) `a` is a trigger index, so comparing it with a body index would end
  // unrelated contacts.
  w.exitContacts([&](const ContactKey& k) { return k.kind == 0 ? k.b == id.index : (k.a == id.index || k.b == id.index); });
  w.world.removeRigidBody(s->body.get());
  if (s->type != BodyType::Static)
    if (auto at = std::lower_bound(w.movingBodies.begin(), w.movingBodies.end(), id.index);
        at != w.movingBodies.end() && *at == id.index)
      w.movingBodies.erase(at);
  uint32_t generation = s->generation;
  *s = BodySlot{};
  s->generation = generation;
  w.freeBodies.push_back(id.index);
  --w.liveBodies;
}

bool PhysicsWorld::isValid(BodyId id) const { return impl_->body(id) != nullptr; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }

// An id without a body reads as Static, so call isValid() when the difference matters.
BodyType PhysicsWorld::bodyType(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->type : BodyType::Static;
}

uint64_t PhysicsWorld::userData(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->userData : 0;
}

void PhysicsWorld::setUserData(BodyId id, uint64_t userData) {
  if (BodySlot* s = impl_->body(id)) s->userData = userData;
}

float PhysicsWorld::mass(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->mass : 0.0f;
}

Vec3 PhysicsWorld::position(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getWorldTransform().getOrigin()) : Vec3{};
}

Quat PhysicsWorld::rotation(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getWorldTransform().getRotation()) : Quat{};
}

// Teleports the body: current and interpolation poses change together, so no velocity is derived
// from the jump. Velocities already set are kept.
void PhysicsWorld::setPose(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  btTransform t = toBt(position, rotation);
  s->body->setWorldTransform(t);
  s->body->setInterpolationWorldTransform(t);
  // The bounding box is refreshed at once, so the broad phase need not wait for the next step to
  // know the new place.
  w.world.updateSingleAabb(s->body.get());
  if (s->type != BodyType::Static) s->body->activate(true);
  w.captureFrozen(*s);
  ++s->revision;
}

void PhysicsWorld::setPosition(BodyId id, Vec3 p) { setPose(id, p, rotation(id)); }
void PhysicsWorld::setRotation(BodyId id, Quat r) { setPose(id, position(id), r); }

// For a kinematic body that should push others as it travels, unlike setPose(). Other types fall
// back to a teleport, and the kinematic path leaves the revision alone.
void PhysicsWorld::movePose(BodyId id, Vec3 position, Quat rotation) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  if (s->type != BodyType::Kinematic) {
    setPose(id, position, rotation);
    return;
  }
  // The interpolation transform keeps the old pose, so the step derives the kinematic velocity.
  s->body->setWorldTransform(toBt(position, rotation));
  w.captureFrozen(*s);
}

Vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getLinearVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->body->getAngularVelocity()) : Vec3{};
}

Vec3 PhysicsWorld::pointVelocity(BodyId id, Vec3 p) const {
  const BodySlot* s = impl_->body(id);
  // Bullet wants the offset from the centre of mass, in world axes, so the world point is made
  // relative first.
  return s ? toRh(s->body->getVelocityInLocalPoint(toBt(p) - s->body->getCenterOfMassPosition())) : Vec3{};
}

void PhysicsWorld::setLinearVelocity(BodyId id, Vec3 v) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  // Multiplying by the factor drops the frozen axes: (3, 2, 0) with Y frozen becomes (3, 0, 0).
  s->body->setLinearVelocity(toBt(v) * s->body->getLinearFactor());
  s->body->activate(true);
  ++s->revision;
}

void PhysicsWorld::setAngularVelocity(BodyId id, Vec3 v) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->setAngularVelocity(toBt(v) * s->body->getAngularFactor());
  s->body->activate(true);
  ++s->revision;
}

// Forces add up in Bullet until the next step uses them. Bodies that are not dynamic ignore the
// call, and the revision does not change.
void PhysicsWorld::addForce(BodyId id, Vec3 f) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyCentralForce(toBt(f));
  s->body->activate();
}

void PhysicsWorld::addForceAtPoint(BodyId id, Vec3 f, Vec3 p) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  // The lever arm runs from the centre of mass to the world point: a force (0, 0, 10) applied 2
  // along x adds the torque (0, -20, 0).
  s->body->applyForce(toBt(f), toBt(p) - s->body->getCenterOfMassPosition());
  s->body->activate();
}

void PhysicsWorld::addTorque(BodyId id, Vec3 t) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyTorque(toBt(t));
  s->body->activate();
}

void PhysicsWorld::addImpulse(BodyId id, Vec3 i) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  // Unlike a force, an impulse changes the velocity immediately.
  s->body->applyCentralImpulse(toBt(i));
  s->body->activate();
}

void PhysicsWorld::addImpulseAtPoint(BodyId id, Vec3 i, Vec3 p) {
  BodySlot* s = impl_->body(id);
  if (!s || s->type != BodyType::Dynamic) return;
  s->body->applyImpulse(toBt(i), toBt(p) - s->body->getCenterOfMassPosition());
  s->body->activate();
}

Vec3 PhysicsWorld::localInertia(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? toRh(s->inertia) : Vec3{};
}

void PhysicsWorld::setKinematic(BodyId id, bool kinematic) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s || s->type == BodyType::Static) return;
  // Asking for the present type returns early, so velocities and accumulated forces survive a
  // redundant call.
  if ((s->type == BodyType::Kinematic) == kinematic) return;
  btRigidBody* b = s->body.get();
  // Flags alone leave Bullet half-dynamic; out of the world, change everything, then back in with
  // the group of the new type.
  w.world.removeRigidBody(b);
  // Old motion is wiped so that none carries over into the new type; the body starts at rest where
  // it stands.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->clearForces();
  b->setInterpolationWorldTransform(b->getWorldTransform());
  b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  if (kinematic) {
    b->setMassProps(0, btVector3(0, 0, 0));
    b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
    b->forceActivationState(DISABLE_DEACTIVATION);
    s->type = BodyType::Kinematic;
  } else {
    b->setCollisionFlags(b->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                    btCollisionObject::CF_STATIC_OBJECT));
    b->setMassProps(s->mass, s->inertia);
    b->updateInertiaTensor();
    // The plain setter does not replace DISABLE_DEACTIVATION, which the kinematic state left
    // behind; without forcing, the body could not fall asleep again.
    b->forceActivationState(s->neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    b->setDeactivationTime(0);
    s->type = BodyType::Dynamic;
  }
  w.addToWorld(*s);
  w.applyFactors(*s);
  w.captureFrozen(*s);
  b->activate(true);
  ++s->revision;
}

bool PhysicsWorld::isKinematic(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s && s->type == BodyType::Kinematic;
}

// Axes are frozen at the pose the body has now, not at the one where it was created. A dynamic
// body loses its velocity on those axes at once and is woken.
void PhysicsWorld::setConstraints(BodyId id, int flags) {
  Impl& w = *impl_;
  BodySlot* s = w.body(id);
  if (!s) return;
  s->constraints = flags & kFreezeAll;
  w.applyFactors(*s);
  w.captureFrozen(*s);
  if (s->type == BodyType::Dynamic) {
    w.enforceConstraints(*s);
    s->body->activate(true);
  }
}

int PhysicsWorld::constraints(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->constraints : 0;
}

void PhysicsWorld::setMaterial(BodyId id, float friction, float restitution) {
  if (BodySlot* s = impl_->body(id)) {
    s->body->setFriction(friction);
    s->body->setRestitution(restitution);
  }
}

void PhysicsWorld::setDamping(BodyId id, float linear, float angular) {
  if (BodySlot* s = impl_->body(id))
    s->body->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

void PhysicsWorld::wake(BodyId id) {
  BodySlot* s = impl_->body(id);
  if (s && s->type != BodyType::Static) s->body->activate(true);
}

bool PhysicsWorld::isSleeping(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  // Static and kinematic bodies report false here even when at rest.
  return s && s->type == BodyType::Dynamic && !s->body->isActive();
}

// Rises on teleports, direct velocity changes and type switches, so a caller can notice them by
// comparing values. Forces, impulses and kinematic moves do not count.
uint32_t PhysicsWorld::revision(BodyId id) const {
  const BodySlot* s = impl_->body(id);
  return s ? s->revision : 0;
}

}  // namespace rh
