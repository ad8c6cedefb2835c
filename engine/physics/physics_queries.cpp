// SPDX-License-Identifier: MIT
// The physics world's ray queries, walking the broadphase's trees themselves.
#include "engine/physics/physics_internals.h"

namespace rh {

// --- Queries ---

namespace {

// Ray queries walk the broadphase themselves: Bullet's iterative convex ray test loses precision
// on large boxes (tens of centimetres on a 1 km ground box, a miss on larger ones), which made
// wheels on a box-shaped road jitter. Boxes are tested exactly here; other shapes go to Bullet.
struct RayQuery : btBroadphaseRayCallback {
  btVector3 from, to;
  const btCollisionObject* ignore;
  float best = 1.0f;
  const btCollisionObject* hitObject = nullptr;
  btVector3 hitNormal{0, 1, 0};
  int hitChild = -1;

  RayQuery(const btVector3& f, const btVector3& t, const btCollisionObject* ig) : from(f), to(t), ignore(ig) {
    btVector3 dir = (to - from);
    btScalar len = dir.length();
    dir = len > 0 ? dir / len : btVector3(0, -1, 0);
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0.0;
    }
    m_lambda_max = len;
  }

  // Exact segment test against a box; a ray starting inside reports nothing.
  void testBox(const btBoxShape* box, const btTransform& t, const btCollisionObject* obj, int child) {
    btTransform inv = t.inverse();
    btVector3 p0 = inv * from, p1 = inv * to, d = p1 - p0;
    btVector3 h = box->getHalfExtentsWithMargin();
    float tmin = 0, tmax = 1;
    int axis = -1;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(d[i]) < 1e-12f) {
        if (p0[i] < -h[i] || p0[i] > h[i]) return;
        continue;
      }
      float t1 = (-h[i] - p0[i]) / d[i], t2 = (h[i] - p0[i]) / d[i];
      float s = -1;
      if (t1 > t2) {
        std::swap(t1, t2);
        s = 1;
      }
      if (t1 > tmin) {
        tmin = t1;
        axis = i;
        sign = s;
      }
      tmax = std::min(tmax, t2);
      if (tmin > tmax) return;
    }
    if (axis < 0 || tmin >= best) return;
    btVector3 n(0, 0, 0);
    n[axis] = sign;
    best = tmin;
    hitObject = obj;
    hitNormal = t.getBasis() * n;
    hitChild = child;
  }

  void testShape(const btCollisionShape* shape, const btTransform& t, const btCollisionObject* obj, int child) {
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      testBox(static_cast<const btBoxShape*>(shape), t, obj, child);
      return;
    }
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_closestHitFraction = best;
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, t, cb);
    if (cb.hasHit() && cb.m_closestHitFraction < best) {
      best = cb.m_closestHitFraction;
      hitObject = obj;
      hitNormal = cb.m_hitNormalWorld;
      hitChild = child;
    }
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (best <= 0) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers (the sensor group) and anything without contact response are looked through.
    if (!(proxy->m_collisionFilterGroup & kMaskRay) || obj == ignore || !obj->hasContactResponse()) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& t = obj->getWorldTransform();
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        testShape(compound->getChildShape(i), t * compound->getChildTransform(i), obj, i);
    } else {
      testShape(shape, t, obj, -1);
    }
    return true;
  }
};

// Depth first over one of the broadphase's trees, children taken in the order Bullet's own ray walk
// takes them, on a stack kept between calls: `enters` says whether a node's bounds are of interest,
// and `reach` is given each leaf whose bounds are. Any two walks meet the leaves they share in the
// same order.
template <class Enters, class Reach>
void walkTree(const btDbvt& tree, std::vector<const btDbvtNode*>& stack, Enters enters, Reach reach) {
  if (!tree.m_root) return;
  stack.assign(1, tree.m_root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!enters(node)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      reach(node);
    }
  }
}

// Whether the query's segment touches a node's bounds, as Bullet's ray walk tests it.
bool rayTouches(const RayQuery& q, const btDbvtNode* node) {
  const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
  btScalar tmin = 1;
  return btRayAabb2(q.from, q.m_rayDirectionInverse, q.m_signs, bounds, tmin, 0, q.m_lambda_max);
}

void processLeaf(RayQuery& q, const btDbvtNode* leaf) { q.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }

}  // namespace

std::optional<RayHit> PhysicsWorld::raycast(Vec3 from, Vec3 to, BodyId ignore) const {
  const Impl& w = *impl_;
  const BodySlot* ig = w.body(ignore);
  RayQuery q(toBt(from), toBt(to), ig ? ig->body.get() : nullptr);
  // Bullet's broadphase ray walk sizes a fresh stack of 128 entries for each tree on every call,
  // which cost more than the walk itself for a wheel's short ray.
  for (const btDbvt* tree : {&w.broadphase.m_sets[0], &w.broadphase.m_sets[1]})
    walkTree(*tree, w.rayStack, [&](const btDbvtNode* n) { return rayTouches(q, n); },
             [&](const btDbvtNode* leaf) { processLeaf(q, leaf); });
  return w.hitOf(q);
}

void PhysicsWorld::gatherNear(Vec3 boxMin, Vec3 boxMax, std::vector<const void*>& near) const {
  const Impl& w = *impl_;
  near.clear();
  const btDbvtVolume box = btDbvtVolume::FromMM(toBt(boxMin), toBt(boxMax));
  for (const btDbvt* tree : {&w.broadphase.m_sets[0], &w.broadphase.m_sets[1]})
    walkTree(*tree, w.rayStack, [&](const btDbvtNode* n) { return Intersect(n->volume, box); },
             [&](const btDbvtNode* leaf) { near.push_back(leaf); });
}

std::optional<RayHit> PhysicsWorld::raycastNear(const std::vector<const void*>& near, Vec3 from, Vec3 to,
                                                BodyId ignore) const {
  const Impl& w = *impl_;
  const BodySlot* ig = w.body(ignore);
  RayQuery q(toBt(from), toBt(to), ig ? ig->body.get() : nullptr);
  // A leaf a ray's walk reaches is one the segment's bounds touch, so it is among these; and the
  // walk's tests of the nodes above a leaf pass whenever the leaf's own does, since each node's
  // bounds hold its children's. Testing the leaf alone picks the same leaves, in the same order.
  for (const void* entry : near) {
    const auto* leaf = static_cast<const btDbvtNode*>(entry);
    if (rayTouches(q, leaf)) processLeaf(q, leaf);
  }
  return w.hitOf(q);
}

}  // namespace rh
