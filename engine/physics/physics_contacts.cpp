// SPDX-License-Identifier: MIT
// The physics world's contacts: after every step, the narrow phase's manifolds become one contact per
// pair, and the changes from the step before become enter and exit events.
#include "engine/physics/physics_internals.h"

namespace rh {

// Turns Bullet's manifolds into at most one contact per pair and reports what changed since the
// step before. Each manifold yields its deepest point, stored under a key that does not depend on
// the order Bullet lists the two objects in. Sorted by key, the new list is merged with the
// previous one: a pair missing now gives an exit, a new pair close enough gives an enter, and a
// continuing pair keeps its first record. The kept list must stay sorted for the next merge.
void PhysicsWorld::Impl::emit(const std::pair<ContactKey, ContactInfo>& c, bool enter) {
  PhysicsEvent e;
  const ContactInfo& i = c.second;
  if (c.first.kind == 0) {
    e.type = enter ? PhysicsEventType::TriggerEnter : PhysicsEventType::TriggerExit;
    e.trigger = i.trigger;
    e.triggerUserData = i.triggerUserData;
  } else {
    e.type = enter ? PhysicsEventType::CollisionEnter : PhysicsEventType::CollisionExit;
    e.otherBody = i.other;
    e.otherBodyUserData = i.otherUserData;
    e.otherShapeUserData = i.otherShapeUserData;
    e.normal = i.normal;
    e.relativeSpeed = i.relativeSpeed;
  }
  e.body = i.body;
  e.bodyUserData = i.bodyUserData;
  e.shapeUserData = i.shapeUserData;
  e.point = i.point;
  queue.push_back(e);
  lastStep.push_back(e);
}

// Velocity at a point is linear plus spin crossed with the arm: (1, 0, 0) with spin (0, 0, 2) and
// arm (0, 1, 0) gives (-1, 0, 0). It uses the stored pre-velocities, not the body's current ones,
// which the solver may already have changed.
btVector3 PhysicsWorld::Impl::velocityAt(const BodySlot& s, const btVector3& point) const {
  if (s.type == BodyType::Static) return btVector3(0, 0, 0);
  return s.preLinear + s.preAngular.cross(point - s.body->getCenterOfMassPosition());
}

void PhysicsWorld::Impl::collectContacts() {
  found.clear();
  int count = dispatcher.getNumManifolds();
  for (int m = 0; m < count; ++m) {
    btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    int n = manifold->getNumContacts();
    // A manifold may exist without contact points when only the bounding boxes overlap.
    if (n == 0) continue;
    const btCollisionObject* o0 = manifold->getBody0();
    const btCollisionObject* o1 = manifold->getBody1();
    int tag0 = o0->getUserIndex2(), tag1 = o1->getUserIndex2();
    // Distance is negative in penetration, so the smallest value is the deepest point.
    int best = 0;
    for (int i = 1; i < n; ++i)
      if (manifold->getContactPoint(i).getDistance() < manifold->getContactPoint(best).getDistance()) best = i;
    const btManifoldPoint& pt = manifold->getContactPoint(best);
    ContactInfo info;
    info.distance = pt.getDistance();
    btVector3 point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
    info.point = toRh(point);
    ContactKey key{};
    if (tag0 == kTagBody && tag1 == kTagBody) {
      uint32_t i0 = static_cast<uint32_t>(o0->getUserIndex()), i1 = static_cast<uint32_t>(o1->getUserIndex());
      bool firstIs0 = i0 < i1;
      // The lower index goes first, so a pair has the same key whichever way round Bullet holds
      // it. Shape indices and the normal are swapped to match.
      uint32_t a = firstIs0 ? i0 : i1, b = firstIs0 ? i1 : i0;
      const BodySlot& sa = bodies[a];
      const BodySlot& sb = bodies[b];
      key = {1, a, b};
      info.body = bodyIdOf(a);
      info.bodyUserData = sa.userData;
      info.shapeUserData = sa.shapeData(firstIs0 ? pt.m_index0 : pt.m_index1);
      info.other = bodyIdOf(b);
      info.otherUserData = sb.userData;
      info.otherShapeUserData = sb.shapeData(firstIs0 ? pt.m_index1 : pt.m_index0);
      // Bullet's normal points from body 1 towards body 0.
      info.normal = toRh(firstIs0 ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB);
      info.relativeSpeed = (velocityAt(sa, point) - velocityAt(sb, point)).length();
    } else if ((tag0 == kTagTrigger && tag1 == kTagBody) || (tag0 == kTagBody && tag1 == kTagTrigger)) {
      bool trigger0 = tag0 == kTagTrigger;
      uint32_t t = static_cast<uint32_t>((trigger0 ? o0 : o1)->getUserIndex());
      uint32_t b = static_cast<uint32_t>((trigger0 ? o1 : o0)->getUserIndex());
      const TriggerSlot& ts = triggers[t];
      // A trigger does not report the body it is attached to.
      if (ts.attached == bodyIdOf(b)) continue;
      const BodySlot& bs = bodies[b];
      key = {0, t, b};
      info.trigger = triggerIdOf(t);
      info.triggerUserData = ts.userData;
      info.body = bodyIdOf(b);
      info.bodyUserData = bs.userData;
      info.shapeUserData = bs.shapeData(trigger0 ? pt.m_index1 : pt.m_index0);
    } else {
      continue;
    }
    found.emplace_back(key, info);
  }
  // One entry per pair (a multi-shape body yields several manifolds): keep the deepest.
  std::stable_sort(found.begin(), found.end(), [](const auto& l, const auto& r) {
    // Ordering by distance within a key matters: unique() below keeps the first of each run, which
    // is then the deepest.
    if (l.first != r.first) return l.first < r.first;
    return l.second.distance < r.second.distance;
  });
  found.erase(std::unique(found.begin(), found.end(), [](const auto& l, const auto& r) { return l.first == r.first; }),
              found.end());

  // Merge with the contacts of the previous step: exits first, then enters, each in key order.
  ContactList next;
  next.reserve(found.size());
  std::vector<size_t> entering;
  size_t i = 0, j = 0;
  while (i < contacts.size() || j < found.size()) {
    // Example: with A and B before and B and C now, A exits, B is kept and C may enter.
    if (j == found.size() || (i < contacts.size() && contacts[i].first < found[j].first)) {
      emit(contacts[i], false);
      ++i;
    } else if (i == contacts.size() || found[j].first < contacts[i].first) {
      // The distance limit applies to entering alone; a pair already in contact stays while its
      // manifold has points. One refused here is not recorded, so it is tested afresh next step.
      if (found[j].second.distance < kEnterDistance) {
        entering.push_back(next.size());
        next.push_back(found[j]);
      }
      ++j;
    } else {
      next.push_back(contacts[i]);  // still touching: keep what was reported at Enter
      ++i;
      ++j;
    }
  }
  // Enters wait until the merge is done, so the exits of this step come first in the queue.
  for (size_t k : entering) emit(next[k], true);
  contacts.swap(next);
}

}  // namespace rh
