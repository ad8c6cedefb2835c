// SPDX-License-Identifier: MIT
#include "engine/scene_physics/physics_system.h"

#include <algorithm>

#include "engine/core/world_internals.h"
#include "engine/render/models.h"
#include "engine/vehicles/vehicle.h"
#include "platform/physics.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace rh {

static RegisterSystem<PhysicsSystem> registration(10);

namespace {
bool samePose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
  return (a - b).length() < 1e-4f && std::fabs(std::fabs(dot(qa, qb)) - 1.0f) < 1e-6f;
}
Vec3 absScale(Vec3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
// A mesh collider's triangles at the object's scale: "plane" (the roads and grounds of the
// levels) is one flat quad; any other model name (hills, ridges) is that model's own triangles.
ShapeDesc meshShape(const std::string& name, Vec3 s) {
  if (name != "plane")
    if (std::optional<gfx::MeshData> model = gfx::models::build(name); model && !model->empty()) {
      std::vector<Vec3> vertices;
      vertices.reserve(model->vertices.size());
      for (const gfx::Vertex& v : model->vertices) vertices.push_back(v.position * s);
      return ShapeDesc::mesh(std::move(vertices), model->indices);
    }
  Vec3 h{0.5f * s.x, 0, 0.5f * s.z};
  return ShapeDesc::mesh({{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}}, {0, 2, 1, 0, 3, 2});
}

int depthOf(const GameObject* o) {
  int d = 0;
  for (const GameObject* p = o ? o->parent() : nullptr; p; p = p->parent()) ++d;
  return d;
}
}  // namespace

PhysicsSystem::PhysicsSystem(World& world) : System(world), physics_(std::make_unique<PhysicsWorld>(&world.log())) {}

PhysicsSystem::~PhysicsSystem() = default;

uint64_t PhysicsSystem::keyOf(Component& c) {
  auto it = keyByComponent_.find(&c);
  // A new component may sit where a destroyed one was: its key is only its own while the handle
  // under it still leads to it.
  if (it != keyByComponent_.end() && keys_[it->second].get() == &c) return it->second;
  uint64_t k = nextKey_++;
  keyByComponent_[&c] = k;
  keys_[k] = Handle<Component>(&c);
  return k;
}

void PhysicsSystem::forgetKey(const Component& c) {
  auto it = keyByComponent_.find(&c);
  if (it == keyByComponent_.end()) return;
  keys_.erase(it->second);
  keyByComponent_.erase(it);
}

Component* PhysicsSystem::fromKey(uint64_t key) const {
  auto it = keys_.find(key);
  return it == keys_.end() ? nullptr : it->second.get();
}

GameObject* PhysicsSystem::objectOf(const RayHit& hit) const {
  if (Component* c = fromKey(hit.shapeUserData)) return &c->gameObject();
  if (Component* c = fromKey(hit.bodyUserData)) return &c->gameObject();
  return nullptr;
}

PhysicsSystem::BodyRec* PhysicsSystem::recOfObject(const GameObject& o) {
  for (auto& b : bodies_)
    if (b->object.get() == &o) return b.get();
  return nullptr;
}

BodyId PhysicsSystem::bodyOf(const Rigidbody& rb) const {
  for (auto& b : bodies_)
    if (b->rb.get() == &rb) return b->id;
  return {};
}

BodyId PhysicsSystem::bodyOfObject(const GameObject& o) const {
  for (auto& b : bodies_)
    if (b->object.get() == &o) return b->id;
  return {};
}

// ---- announcements --------------------------------------------------------------------------------

void PhysicsSystem::wantBody(Rigidbody& rb) { pendingBodies_.emplace_back(&rb); }

void PhysicsSystem::dropBody(Rigidbody& rb) {
  std::erase_if(pendingBodies_, [&](const Handle<Rigidbody>& h) { return h.get() == &rb || !h; });
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it) {
    BodyRec& rec = **it;
    if (rec.rb.get() != &rb) continue;
    if (rec.vehicle) {  // the chassis stays with its vehicle
      rec.rb = nullptr;
      return;
    }
    for (auto& c : colliders_)
      if (c->owner == &rec) {
        unplace(*c);
        if (Collider* col = c->collider.get()) pendingColliders_.emplace_back(col);
      }
    if (!rec.id.isNull()) physics_->destroyBody(rec.id);
    bodies_.erase(it);
    break;
  }
  if (rb.destroyRequested()) forgetKey(rb);
}

void PhysicsSystem::wantCollider(Collider& c) { pendingColliders_.emplace_back(&c); }

void PhysicsSystem::dropCollider(Collider& c) {
  std::erase_if(pendingColliders_, [&](const Handle<Collider>& h) { return h.get() == &c || !h; });
  // Found by its map entry and emptied in place: the next step sweeps empty records out in one pass,
  // so tearing down a scene's colliders stays linear.
  if (auto it = recByCollider_.find(&c); it != recByCollider_.end()) {
    unplace(*it->second);
    it->second->collider = nullptr;
    it->second->key = nullptr;
    recByCollider_.erase(it);
    sweepColliders_ = true;
  }
  if (c.destroyRequested()) forgetKey(c);
}

void PhysicsSystem::wantVehicle(GameObject& object, std::function<void()> make) {
  pendingVehicles_.emplace_back(Handle<GameObject>(&object), std::move(make));
}

void PhysicsSystem::addVehicle(GameObject& object, Vehicle& vehicle, float restingHeight, std::function<void()> release,
                               std::function<void(float)> beforeStep) {
  removeVehicle(object);
  auto rec = std::make_unique<BodyRec>();
  rec->release = std::move(release);
  if (beforeStep) rec->stepListener = physics_->addStepListener(std::move(beforeStep));
  rec->object = &object;
  rec->id = vehicle.body();
  rec->vehicle = &vehicle;
  rec->offset = {0, restingHeight, 0};
  rec->lastPos = object.transform().position();
  rec->lastRot = object.transform().rotation();
  rec->rb = object.getComponent<Rigidbody>();
  BodyRec* raw = rec.get();
  bodies_.push_back(std::move(rec));
  if (Rigidbody* rb = raw->rb.get()) {
    physics_->setUserData(raw->id, keyOf(*rb));
    if (rb->kinematic_) physics_->setKinematic(raw->id, true);
    if (rb->constraints_) physics_->setConstraints(raw->id, rb->constraints_);
  } else {
    physics_->setUserData(raw->id, 0);
  }
  // Triggers on the vehicle ride on its chassis.
  for (Collider* c : object.getComponentsInChildren<Collider>()) pendingColliders_.emplace_back(c);
}

void PhysicsSystem::removeVehicle(GameObject& object) {
  for (auto it = bodies_.begin(); it != bodies_.end(); ++it) {
    if ((*it)->object.get() != &object || !(*it)->vehicle) continue;
    if ((*it)->stepListener) physics_->removeStepListener((*it)->stepListener);
    for (auto& c : colliders_)
      if (c->owner == it->get()) unplace(*c);
    bodies_.erase(it);  // the chassis body belongs to the vehicle, which destroys it
    return;
  }
}

// ---- building -------------------------------------------------------------------------------------

void PhysicsSystem::build(BodyRec& rec) {
  rec.stamp = 0;
  rec.rebuild = false;
  Rigidbody* rb = rec.rb.get();
  GameObject* obj = rec.object.get();
  if (!rb || !obj) return;
  Vec3 vel, ang;
  if (!rec.id.isNull()) {
    vel = physics_->linearVelocity(rec.id);
    ang = physics_->angularVelocity(rec.id);
    physics_->destroyBody(rec.id);
  }
  Transform& tr = obj->transform();
  BodyDesc d;
  d.type = rb->kinematic_ ? BodyType::Kinematic : BodyType::Dynamic;
  d.mass = std::max(rb->mass, 0.001f);
  d.position = tr.position();
  d.rotation = tr.rotation();
  d.linearDamping = std::clamp(rb->drag, 0.0f, 1.0f);
  d.angularDamping = std::clamp(rb->angularDrag, 0.0f, 1.0f);
  d.constraints = rb->constraints_;
  d.userData = keyOf(*rb);
  Quat inv = d.rotation.conjugate();
  for (auto& c : colliders_) {
    Collider* col = c->collider.get();
    if (c->owner != &rec || !col || col->isTrigger) continue;
    Transform& ct = col->gameObject().transform();
    Vec3 s = absScale(ct.lossyScale());
    ShapeDesc sh;
    if (auto* b = dynamic_cast<BoxCollider*>(col)) sh = ShapeDesc::box(b->size * s * 0.5f);
    else if (auto* sp = dynamic_cast<SphereCollider*>(col)) sh = ShapeDesc::sphere(sp->radius * std::max({s.x, s.y, s.z}));
    else if (auto* cp = dynamic_cast<CapsuleCollider*>(col)) sh = ShapeDesc::capsule(cp->radius * std::max(s.x, s.z), cp->height * s.y);
    else continue;  // meshes are static only
    sh.offset = inv * (ct.transformPoint(col->center) - d.position);
    sh.rotation = (inv * ct.rotation()).normalized();
    sh.userData = keyOf(*col);
    d.friction = col->friction;
    d.restitution = col->bounciness;
    d.shapes.push_back(sh);
  }
  // A body with only trigger volumes still needs a shape to exist: a small ball at its origin.
  if (d.shapes.empty()) d.shapes.push_back(ShapeDesc::sphere(0.05f));
  rec.id = physics_->createBody(d);
  rb->body = rec.id.index;
  if (!rec.id.isNull()) {
    physics_->setLinearVelocity(rec.id, vel);
    physics_->setAngularVelocity(rec.id, ang);
  }
  rec.lastPos = d.position;
  rec.lastRot = d.rotation;
  for (auto& c : colliders_)
    if (c->owner == &rec && c->collider && c->collider->isTrigger) {
      unplace(*c);
      place(*c);
    }
}

void PhysicsSystem::unplace(ColliderRec& rec) {
  holdersStale_ = true;
  // A static body touches only moving ones, so when the whole world goes it is left for the physics
  // world to let go of with the rest of the scenery at once.
  if (!rec.staticBody.isNull() && !WorldInternals::ending(world())) physics_->destroyBody(rec.staticBody);
  if (!rec.trigger.isNull()) physics_->destroyTrigger(rec.trigger);
  if (rec.owner && !rec.owner->vehicle && rec.collider && !rec.collider->isTrigger) rec.owner->rebuild = true;
  rec.staticBody = {};
  rec.trigger = {};
  rec.owner = nullptr;
}

void PhysicsSystem::place(ColliderRec& rec) {
  Collider* col = rec.collider.get();
  if (!col) return;
  holdersStale_ = true;
  GameObject& o = col->gameObject();
  Transform& ct = o.transform();
  Vec3 s = absScale(ct.lossyScale());
  // Which body does it belong to?
  BodyRec* owner = nullptr;
  for (GameObject* p = &o; p && !owner; p = p->parent()) owner = recOfObject(*p);
  if (owner && !owner->vehicle && owner->rb && col->attachedRigidbody() != owner->rb.get()) owner = nullptr;
  rec.owner = owner;
  ShapeDesc sh;
  if (auto* b = dynamic_cast<BoxCollider*>(col)) sh = ShapeDesc::box(b->size * s * 0.5f);
  else if (auto* sp = dynamic_cast<SphereCollider*>(col)) sh = ShapeDesc::sphere(sp->radius * std::max({s.x, s.y, s.z}));
  else if (auto* cp = dynamic_cast<CapsuleCollider*>(col)) sh = ShapeDesc::capsule(cp->radius * std::max(s.x, s.z), cp->height * s.y);
  else if (auto* m = dynamic_cast<MeshCollider*>(col)) {
    sh = meshShape(m->mesh, s);
  }
  sh.userData = keyOf(*col);
  Vec3 centre = ct.transformPoint(col->center);
  if (col->isTrigger) {
    if (sh.type == ShapeType::Mesh) sh = ShapeDesc::box({0.5f * s.x, 0.05f, 0.5f * s.z});
    TriggerDesc t;
    t.shape = sh;
    t.userData = keyOf(*col);
    if (owner) {
      if (owner->rebuild || owner->id.isNull()) {  // attached when the body is built
        waitingTriggers_.push_back(&rec);
        return;
      }
      Vec3 bodyPos = physics_->position(owner->id);
      Quat bodyRot = physics_->rotation(owner->id);
      t.attachedTo = owner->id;
      t.position = bodyRot.conjugate() * (centre - bodyPos);
      t.rotation = (bodyRot.conjugate() * ct.rotation()).normalized();
    } else {
      t.position = centre;
      t.rotation = ct.rotation();
    }
    rec.trigger = physics_->createTrigger(t);
  } else if (owner) {
    if (!owner->vehicle) owner->rebuild = true;  // part of the owner's compound body
  } else {
    BodyDesc d;
    d.type = BodyType::Static;
    d.position = centre;
    d.rotation = ct.rotation();
    d.friction = col->friction;
    d.restitution = col->bounciness;
    d.userData = keyOf(*col);
    d.shapes.push_back(sh);
    rec.staticBody = physics_->createBody(d);
  }
  rec.lastPos = ct.position();
  rec.lastRot = ct.rotation();
}

// ---- the step -------------------------------------------------------------------------------------

void PhysicsSystem::syncIn() {
  // New rigid bodies first, so colliders announced with them join them.
  std::vector<Handle<Rigidbody>> bodies = std::exchange(pendingBodies_, {});
  for (auto& h : bodies) {
    Rigidbody* rb = h.get();
    if (!rb || !rb->isActiveAndEnabled() || rb->destroyRequested()) continue;
    if (BodyRec* v = recOfObject(rb->gameObject()); v && v->vehicle) {
      v->rb = rb;
      physics_->setUserData(v->id, keyOf(*rb));
      physics_->setKinematic(v->id, rb->kinematic_);
      physics_->setConstraints(v->id, rb->constraints_);
      continue;
    }
    // A vehicle's rigid body is its chassis, made by its controller.
    GameObject& ro = rb->gameObject();
    if (ro.getComponent<CarController>() || ro.getComponent<MotorbikeController>()) continue;
    if (bodyOf(*rb).isNull() && std::none_of(bodies_.begin(), bodies_.end(), [&](auto& b) { return b->rb.get() == rb; })) {
      auto rec = std::make_unique<BodyRec>();
      rec->rb = rb;
      rec->object = &rb->gameObject();
      rec->rebuild = true;
      bodies_.push_back(std::move(rec));
      // Static colliders that now fall under this body move over to it.
      for (auto& c : colliders_)
        if (!c->owner && c->collider && c->collider->attachedRigidbody() == rb) {
          unplace(*c);
          pendingColliders_.emplace_back(c->collider.get());
        }
    }
  }
  auto placePending = [this] {
    std::vector<Handle<Collider>> cols = std::exchange(pendingColliders_, {});
    recByCollider_.reserve(recByCollider_.size() + cols.size());  // a scene's worth at once, without rehashing as it goes
    for (auto& h : cols) {
      Collider* c = h.get();
      if (!c || !c->isActiveAndEnabled() || c->destroyRequested()) continue;
      ColliderRec*& rec = recByCollider_[c];
      if (rec && rec->collider.get() != c) {  // a destroyed collider's record, not yet swept
        rec->key = nullptr;
        rec = nullptr;
        sweepColliders_ = true;
      }
      if (!rec) {
        colliders_.push_back(std::make_unique<ColliderRec>());
        rec = colliders_.back().get();
        rec->collider = c;
        rec->key = c;
        rec->order = nextColliderOrder_++;
      }
      unplace(*rec);
      place(*rec);
    }
  };
  placePending();
  for (auto& b : bodies_)
    if (b->rebuild) build(*b);
  // Vehicles whose objects went inactive leave; new ones come in over the ground now in place.
  std::vector<std::function<void()>> releases;
  for (auto& b : bodies_)
    if (b->vehicle && b->release && (!b->object || !b->object->activeInHierarchy())) releases.push_back(b->release);
  for (auto& r : releases) r();
  auto vehicles = std::exchange(pendingVehicles_, {});
  for (auto& [obj, make] : vehicles)
    if (obj && obj->activeInHierarchy()) make();
  if (!vehicles.empty()) placePending();
  // Triggers that waited for their body to be built.
  if (!waitingTriggers_.empty()) {
    std::vector<ColliderRec*> waiting = std::exchange(waitingTriggers_, {});
    std::sort(waiting.begin(), waiting.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
    waiting.erase(std::unique(waiting.begin(), waiting.end()), waiting.end());
    for (ColliderRec* c : waiting)
      if (c->collider && c->collider->isTrigger && c->owner && c->trigger.isNull()) {
        if (c->owner->id.isNull()) waitingTriggers_.push_back(c);
        else place(*c);
      }
  }

  // Objects moved by the game (a spawn point, a tween, an animation) carry their bodies along.
  for (auto& b : bodies_) {
    GameObject* o = b->object.get();
    if (!o || b->id.isNull()) continue;
    Transform& t = o->transform();
    const uint64_t stamp = t.changeStamp();
    if (stamp == b->stamp) continue;  // nothing but the physics moved it
    b->stamp = stamp;
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (samePose(p, q, b->lastPos, b->lastRot)) continue;
    Vec3 bp = p + q * b->offset;
    if (physics_->isKinematic(b->id)) physics_->movePose(b->id, bp, q);
    else physics_->setPose(b->id, bp, q);
    b->lastPos = p;
    b->lastRot = q;
  }
  // Static colliders mostly stay put: only those at or under an object whose transform changed are
  // read again, so a frame costs the same however many stand still.
  if (const uint64_t changes = WorldInternals::parentChanges(world());
      holdersStale_ || changes != holdersParentChanges_) {
    staticHolders_.clear();
    staticHolders_.reserve(colliders_.size());
    for (const auto& c : colliders_) {
      if (!c->collider || c->owner) continue;
      // Up to the first object already held: everything above it is held too.
      const GameObject* p = &c->collider->gameObject();
      while (p && staticHolders_.insert(p).second) p = p->parent();
    }
    holdersStale_ = false;
    holdersParentChanges_ = changes;
  }
  std::vector<ColliderRec*>& moved = movedColliders_;
  moved.clear();
  std::vector<GameObject*>& walk = walk_;
  WorldInternals::takeMoved(world(), walk);
  while (!walk.empty()) {
    GameObject* o = walk.back();
    walk.pop_back();
    if (!staticHolders_.contains(o)) continue;  // no static collider at or below it
    for (const auto& comp : o->components())
      if (auto it = recByCollider_.find(comp.get()); it != recByCollider_.end() && it->second->collider.get() == comp.get())
        moved.push_back(it->second);
    walk.insert(walk.end(), o->children().begin(), o->children().end());
  }
  // In the order the colliders were placed, each once, as they were read before.
  std::sort(moved.begin(), moved.end(), [](const ColliderRec* a, const ColliderRec* b) { return a->order < b->order; });
  moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
  for (ColliderRec* c : moved) {
    Collider* col = c->collider.get();
    if (!col || c->owner) continue;
    Transform& t = col->gameObject().transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (samePose(p, q, c->lastPos, c->lastRot)) continue;
    Vec3 centre = t.transformPoint(col->center);
    if (!c->staticBody.isNull()) physics_->setPose(c->staticBody, centre, q);
    if (!c->trigger.isNull()) physics_->setTriggerPose(c->trigger, centre, q);
    c->lastPos = p;
    c->lastRot = q;
  }
  connectJoints();
}

void PhysicsSystem::wantJoint(CharacterJoint& joint) {
  for (const JointRec& r : joints_)
    if (r.joint.get() == &joint) return;
  joints_.push_back({Handle<CharacterJoint>(&joint), {}, {}, {}});
}

void PhysicsSystem::dropJoint(CharacterJoint& joint) {
  std::erase_if(joints_, [&](JointRec& r) {
    if (r.joint && r.joint.get() != &joint) return false;
    physics_->destroyJoint(r.id);
    return true;
  });
  joint.joint = 0;
}

void PhysicsSystem::connectJoints() {
  for (JointRec& r : joints_) {
    CharacterJoint* j = r.joint.get();
    if (!j) continue;
    Rigidbody* other = j->connectedBody.get();
    BodyId a = bodyOfObject(j->gameObject());
    BodyId b = other ? bodyOfObject(other->gameObject()) : BodyId{};
    if (physics_->isValid(r.id) && r.a == a && r.b == b) continue;
    physics_->destroyJoint(r.id);
    r.id = {};
    j->joint = 0;
    if (a.isNull() || (other && b.isNull())) continue;  // made once both bodies are in the world
    // The pivot at the joint's anchor, where the bodies stand now, in both bodies' frames.
    Vec3 pivot = j->transform().transformPoint(j->anchor);
    Vec3 inA = physics_->rotation(a).conjugate() * (pivot - physics_->position(a));
    Vec3 inB = other ? physics_->rotation(b).conjugate() * (pivot - physics_->position(b)) : pivot;
    r.id = physics_->createJoint(a, b, inA, inB, JointKind::Ball);
    r.a = a;
    r.b = b;
    j->joint = (static_cast<unsigned long long>(r.id.generation) << 32) | r.id.index;
  }
}

void PhysicsSystem::syncOut() {
  // Parents first: a body under another body (a trailer hitched under its truck) is written after
  // the one that carries it, so moving the parent does not shift the child off its own pose.
  std::vector<BodyRec*> order;
  for (auto& b : bodies_) order.push_back(b.get());
  std::stable_sort(order.begin(), order.end(),
                   [](BodyRec* x, BodyRec* y) { return depthOf(x->object.get()) < depthOf(y->object.get()); });
  for (BodyRec* b : order) {
    GameObject* o = b->object.get();
    if (!o || b->id.isNull() || physics_->isKinematic(b->id) || !o->activeInHierarchy()) continue;
    Quat q = physics_->rotation(b->id);
    Vec3 p = physics_->position(b->id) - q * b->offset;
    o->transform().setPosition(p);
    o->transform().setRotation(q);
    b->lastPos = o->transform().position();
    b->lastRot = o->transform().rotation();
    b->stamp = o->transform().changeStamp();
  }
}

void PhysicsSystem::fixedPhase(float dt) {
  // Records of colliders that left (dropped, or destroyed with their object) go in one pass, and
  // only in a step after one did.
  if (std::exchange(sweepColliders_, false)) {
    std::erase_if(waitingTriggers_, [](const ColliderRec* c) { return !c->collider; });
    std::erase_if(colliders_, [&](auto& c) {
      if (c->collider) return false;
      unplace(*c);
      if (c->key) recByCollider_.erase(c->key);
      return true;
    });
  }
  syncIn();
  physics_->simulate(dt);
  syncOut();
  for (const PhysicsEvent& e : physics_->drainEvents()) dispatch(e);
}

void PhysicsSystem::dispatch(const PhysicsEvent& e) {
  World& w = world();
  // The collider of one side: the shape's own, else the first solid collider of the body's object.
  auto colliderOf = [&](uint64_t bodyKey, uint64_t shapeKey) -> Collider* {
    if (auto* c = dynamic_cast<Collider*>(fromKey(shapeKey))) return c;
    Component* b = fromKey(bodyKey);
    if (auto* c = dynamic_cast<Collider*>(b)) return c;
    if (b)
      for (Collider* c : b->gameObject().getComponents<Collider>())
        if (!c->isTrigger) return c;
    return nullptr;
  };
  auto objectsOf = [&](Collider* c, uint64_t bodyKey) {
    std::vector<GameObject*> out;
    if (c) out.push_back(&c->gameObject());
    if (Component* b = fromKey(bodyKey); b && std::find(out.begin(), out.end(), &b->gameObject()) == out.end())
      out.push_back(&b->gameObject());
    return out;
  };
  auto each = [&](const std::vector<GameObject*>& objects, const char* what, const std::function<void(Component&)>& fn) {
    for (GameObject* o : objects) {
      std::vector<Component*> comps;
      for (auto& c : o->components()) comps.push_back(c.get());
      for (Component* c : comps)
        if (c->isActiveAndEnabled() && !c->destroyRequested()) w.guarded(what, c, [&] { fn(*c); });
    }
  };
  if (e.type == PhysicsEventType::TriggerEnter || e.type == PhysicsEventType::TriggerExit) {
    auto* trig = dynamic_cast<Collider*>(fromKey(e.triggerUserData));
    Collider* body = colliderOf(e.bodyUserData, e.shapeUserData);
    if (!trig) return;
    bool enter = e.type == PhysicsEventType::TriggerEnter;
    std::vector<GameObject*> trigSide = objectsOf(trig, 0);
    if (auto* rb = trig->attachedRigidbody(); rb && std::find(trigSide.begin(), trigSide.end(), &rb->gameObject()) == trigSide.end())
      trigSide.push_back(&rb->gameObject());
    std::vector<GameObject*> bodySide = objectsOf(body, e.bodyUserData);
    if (body)
      each(trigSide, enter ? "onTriggerEnter" : "onTriggerExit", [&](Component& c) {
        enter ? WorldInternals::triggerEnter(c, *body) : WorldInternals::triggerExit(c, *body);
      });
    each(bodySide, enter ? "onTriggerEnter" : "onTriggerExit", [&](Component& c) {
      enter ? WorldInternals::triggerEnter(c, *trig) : WorldInternals::triggerExit(c, *trig);
    });
    return;
  }
  bool enter = e.type == PhysicsEventType::CollisionEnter;
  Collider* a = colliderOf(e.bodyUserData, e.shapeUserData);
  Collider* b = colliderOf(e.otherBodyUserData, e.otherShapeUserData);
  auto describe = [&](Collider* c, uint64_t bodyKey) {
    Collision k;
    k.collider = c;
    k.rigidbody = dynamic_cast<Rigidbody*>(fromKey(bodyKey));
    k.gameObject = k.rigidbody ? &k.rigidbody->gameObject() : c ? &c->gameObject() : nullptr;
    if (!k.gameObject)
      if (Component* x = fromKey(bodyKey)) k.gameObject = &x->gameObject();
    k.point = e.point;
    k.relativeSpeed = e.relativeSpeed;
    return k;
  };
  Collision aboutB = describe(b, e.otherBodyUserData), aboutA = describe(a, e.bodyUserData);
  if (!aboutA.gameObject || !aboutB.gameObject) return;
  each(objectsOf(a, e.bodyUserData), enter ? "onCollisionEnter" : "onCollisionExit", [&](Component& c) {
    enter ? WorldInternals::collisionEnter(c, aboutB) : WorldInternals::collisionExit(c, aboutB);
  });
  each(objectsOf(b, e.otherBodyUserData), enter ? "onCollisionEnter" : "onCollisionExit", [&](Component& c) {
    enter ? WorldInternals::collisionEnter(c, aboutA) : WorldInternals::collisionExit(c, aboutA);
  });
}

}  // namespace rh
