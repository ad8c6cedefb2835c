// SPDX-License-Identifier: MIT
// Seeing which boxes block the route, learning how long each stays open, and the wait-or-go choice.
// Needs platform/math.h and the autopilot's no-hold value.
#include "engine/vehicles/obstacle_watch.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicles/autopilot.h"

namespace rh {

namespace {
// A box is looked at as points this far apart at most, on and inside it.
constexpr float kSampleSpacing = 0.25f;
// Stopping from speed for a wait that a closing obstacle asks for late.
constexpr float kComfortDecel = 2.0f;
}  // namespace

ObstacleWatch::ObstacleWatch(const ObstacleWatchDesc& desc) : desc_(desc) {}

void ObstacleWatch::setRoute(std::vector<Vec3> path) {
  path_ = std::move(path);
  for (Vec3& p : path_) p.y = 0;
  along_.assign(path_.size(), 0);
  for (size_t i = 1; i < path_.size(); ++i) along_[i] = along_[i - 1] + distance(path_[i - 1], path_[i]);
  segments_.clear();
  for (size_t s = 0; s + 1 < path_.size(); ++s) {
    const Vec3 a = path_[s], ab = path_[s + 1] - a;
    const float len2 = dot(ab, ab), len = std::sqrt(len2);
    segments_.push_back({a, ab, a + ab * 0.5f, len2, len, along_[s], 0.5f * len});
  }
  tracks_.clear();
  waiting_ = false;
}

template <class Keep>
void ObstacleWatch::visit(const ObstacleBox& box, const float* band, Keep&& keep) const {
  if (path_.size() < 2) return;
  const float reach = desc_.halfWidth + desc_.margin;
  const float radius = box.half.length();
  // Only the segments the box could reach at all. One whose middle is farther from the box's than
  // that reach and its own half length (with room for rounding) is passed over without a look.
  std::vector<NearSegment>& near = near_;
  near.clear();
  const Vec3 c{box.centre.x, 0, box.centre.z};
  for (const Segment& g : segments_) {
    const float mx = c.x - g.mid.x, mz = c.z - g.mid.z;
    const float bound = radius + reach + g.halfLen + 1e-3f * (1 + radius + reach + g.halfLen);
    if (mx * mx + mz * mz > bound * bound) continue;
    float t = g.len2 > 1e-9f ? std::clamp(dot(c - g.a, g.ab) / g.len2, 0.0f, 1.0f) : 0.0f;
    if (distance(c, g.a + g.ab * t) <= radius + reach) {
      // A point farther than this from the segment's middle is farther than `reach` from all of it
      // (with room for rounding), so the test below may pass over the segment for that point.
      const float far = reach + g.halfLen + 1e-3f * (1 + reach + g.len);
      near.push_back({g, far * far});
    }
  }
  if (near.empty()) return;
  int n[3];
  for (int k = 0; k < 3; ++k) {
    float h = k == 0 ? box.half.x : k == 1 ? box.half.y : box.half.z;
    n[k] = std::max(2, static_cast<int>(std::ceil(2 * h / kSampleSpacing)) + 1);
  }
  // Each point is the centre plus a step along each of the three axes, added in that order.
  const float half[3] = {box.half.x, box.half.y, box.half.z};
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<Vec3>& st = steps_[axis];
    st.resize(static_cast<size_t>(n[axis]));
    for (int i = 0; i < n[axis]; ++i)
      st[static_cast<size_t>(i)] = box.axes[axis] * ((-1 + 2.0f * i / (n[axis] - 1)) * half[axis]);
  }
  // The points go in slices across the box's longest axis. A slice lies within the other two half
  // sizes of its middle, so a segment beyond that of every point's reach (with room for rounding)
  // is not looked at for any point of the slice. Which point comes when changes nothing: the
  // stretch is the least and the most of what the points find.
  const int along = half[0] >= half[1] && half[0] >= half[2] ? 0 : half[1] >= half[2] ? 1 : 2;
  const int across1 = along == 0 ? 1 : 0, across2 = along == 2 ? 1 : 2;
  const float sliceRadius = half[across1] + half[across2] + 1e-3f * (1 + half[across1] + half[across2]);
  std::vector<const NearSegment*>& inSlice = inSlice_;
  int at[3];
  for (at[along] = 0; at[along] < n[along]; ++at[along]) {
    const Vec3 middle = box.centre + steps_[along][static_cast<size_t>(at[along])];
    inSlice.clear();
    for (const NearSegment& g : near) {
      const float mx = middle.x - g.seg.mid.x, mz = middle.z - g.seg.mid.z;
      const float limit = std::sqrt(g.far2) + sliceRadius;
      if (mx * mx + mz * mz <= limit * limit) inSlice.push_back(&g);
    }
    if (inSlice.empty()) continue;
    for (at[across1] = 0; at[across1] < n[across1]; ++at[across1])
      for (at[across2] = 0; at[across2] < n[across2]; ++at[across2]) {
        const Vec3 p = box.centre + steps_[0][static_cast<size_t>(at[0])] + steps_[1][static_cast<size_t>(at[1])] +
                       steps_[2][static_cast<size_t>(at[2])];
        if (band && (p.y < band[0] || p.y > band[1])) continue;
        Vec3 q{p.x, 0, p.z};
        float best = 1e30f, s = 0;
        for (const NearSegment* g : inSlice) {
          const float mx = q.x - g->seg.mid.x, mz = q.z - g->seg.mid.z;
          if (mx * mx + mz * mz > g->far2) continue;
          const Segment& e = g->seg;
          float t = e.len2 > 1e-9f ? std::clamp(dot(q - e.a, e.ab) / e.len2, 0.0f, 1.0f) : 0.0f;
          float d = distance(q, e.a + e.ab * t);
          if (d < best) best = d, s = e.along + t * e.len;
        }
        if (best < reach) keep(p.y, s);
      }
  }
}

namespace {
// Widens the stretch [from, to] to take in `s`; the first one found sets it.
void widen(float s, bool& any, float& from, float& to) {
  from = any ? std::min(from, s) : s;
  to = any ? std::max(to, s) : s;
  any = true;
}
}  // namespace

void ObstacleWatch::heightBand(float baseY, float band[2]) const {
  band[0] = baseY + desc_.bottom - desc_.margin;
  band[1] = baseY + desc_.top + desc_.margin;
}

bool ObstacleWatch::blocks(const ObstacleBox& box, float baseY, float& from, float& to) const {
  float band[2];
  heightBand(baseY, band);
  bool any = false;
  visit(box, band, [&](float, float s) { widen(s, any, from, to); });
  return any;
}

bool ObstacleWatch::blocksStill(Track& t, const ObstacleBox& box, float baseY, float& from, float& to) const {
  // A box seen where it was at the last look (a boom at rest) is tested from what was found of
  // each of its points then: whether a point is within the corridor's width, and where along the
  // route, does not change with the vehicle's height, which only says which points count.
  const bool still = t.poseKnown && box.centre == t.pose.centre && box.half == t.pose.half &&
                     box.axes[0] == t.pose.axes[0] && box.axes[1] == t.pose.axes[1] && box.axes[2] == t.pose.axes[2];
  t.pose = box;
  t.poseKnown = true;
  if (!still) {
    t.pointsKnown = false;
    return blocks(box, baseY, from, to);
  }
  if (!t.pointsKnown) {
    t.points.clear();
    visit(box, nullptr, [&](float y, float s) { t.points.push_back({y, s}); });
    t.pointsKnown = true;
  }
  float band[2];
  heightBand(baseY, band);
  bool any = false;
  for (const auto& [y, s] : t.points)
    if (y >= band[0] && y <= band[1]) widen(s, any, from, to);
  return any;
}

bool ObstacleWatch::within(Vec3 pivot, float reach, float& from, float& to) const {
  // Where it could lie right across the body's corridor: a boom long enough to bar the lane, not
  // a gate beside it that could at most brush its edge.
  const float r = reach - desc_.halfWidth - desc_.margin;
  if (r <= 0) return false;
  const Vec3 c{pivot.x, 0, pivot.z};
  bool any = false;
  for (const Segment& g : segments_) {
    // A segment whose middle is out of reach by more than its half length has no point in reach.
    const float mx = c.x - g.mid.x, mz = c.z - g.mid.z;
    const float bound = r + g.halfLen + 1e-3f * (1 + r + g.len);
    if (mx * mx + mz * mz > bound * bound) continue;
    const int n = std::max(1, static_cast<int>(std::ceil(g.len / kSampleSpacing)));
    for (int k = 0; k <= n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      if (distance(c, g.a + g.ab * t) > r) continue;
      widen(g.along + t * g.len, any, from, to);
    }
  }
  return any;
}

bool ObstacleWatch::reachStretch(Track& t, const ObstacleBox& box, float& from, float& to) const {
  // The route stays as it is between looks, and so does a boom's post: worked out again only when
  // what turns it has moved or reaches further.
  if (!t.reachKnown || !(t.reachPivot == box.pivot) || t.reachOf != box.reach) {
    t.reachKnown = true;
    t.reachPivot = box.pivot;
    t.reachOf = box.reach;
    t.reachAny = within(box.pivot, box.reach, t.reachFrom, t.reachTo);
  }
  from = t.reachFrom;
  to = t.reachTo;
  return t.reachAny;
}

float ObstacleWatch::passSeconds(float dist, float speed) const {
  const float a = std::max(0.1f, desc_.setOffAccel);
  const float v0 = std::max(0.0f, speed);
  const float vmax = std::max(desc_.passSpeed, v0);
  dist = std::max(0.0f, dist);
  float t;
  const float d1 = (vmax * vmax - v0 * v0) / (2 * a);  // gathering speed
  if (dist <= d1) t = (std::sqrt(v0 * v0 + 2 * a * dist) - v0) / a;
  else t = (vmax - v0) / a + (dist - d1) / vmax;
  return desc_.reaction + t;
}

float ObstacleWatch::openLeft(const Track& t, float now) const {
  if (t.blocked || t.changedAt < 0 || t.openFor < 0) return -1;
  return t.openFor - (now - t.changedAt);
}

float ObstacleWatch::look(float now, float progress, float speed, float baseY, const std::vector<ObstacleBox>& boxes) {
  float hold = Autopilot::kNoHold;
  waiting_ = false;
  for (const ObstacleBox& box : boxes) {
    Track& t = tracks_[box.id];
    float from = 0, to = 0;
    const bool blocked = blocksStill(t, box, baseY, from, to);
    if (blocked) {
      t.from = t.everBlocked ? std::min(t.from, from) : from;
      t.to = t.everBlocked ? std::max(t.to, to) : to;
      t.everBlocked = true;
    }
    if (t.seen && blocked != t.blocked) {
      // A closing after an opening seen: the opening lasted that long, give or take one look.
      if (blocked && t.changedAt >= 0) {
        const float open = now - t.changedAt - desc_.lookInterval;
        t.openFor = t.openFor < 0 ? open : std::min(t.openFor, open);
      }
      t.changedAt = now;
    }
    t.blocked = blocked;
    t.seen = true;
    if (t.firstSeen < 0) t.firstSeen = now;
    if (!t.everBlocked) {
      // Not seen on the route yet: one that could swing onto it is kept clear of until it has
      // gone round its cycle once without doing so.
      float reachFrom = 0, reachTo = 0;
      if (box.reach > 0 && box.period > 0 && now - t.firstSeen < box.period + desc_.lookInterval &&
          reachStretch(t, box, reachFrom, reachTo) &&
          progress - desc_.halfLength <= reachTo + desc_.margin &&
          progress + desc_.halfLength < reachFrom - desc_.margin) {
        const float waitAt = reachFrom - desc_.stopGap - desc_.halfLength;
        if (waitAt < hold) {
          hold = waitAt;
          waiting_ = true;
          waitingFor_ = box.id;
        }
      }
      continue;
    }

    const float front = progress + desc_.halfLength, rear = progress - desc_.halfLength;
    if (rear > t.to + desc_.margin) {  // through
      t.going = false;
      continue;
    }
    const float waitAt = t.from - desc_.stopGap - desc_.halfLength;
    const float pass = passSeconds(t.to + desc_.margin + desc_.halfLength - progress, speed);
    const float left = openLeft(t, now);
    if (front > t.from - desc_.margin) {
      t.going = true;  // already under it: stopping here is the one thing worse than going on
    } else if (t.going) {
      // Gone for it, but it will close first: stop again if that can still be done short of it.
      const bool canStop = speed * speed / (2 * kComfortDecel) < waitAt - progress;
      if (left < pass && canStop) t.going = false;
    } else {
      t.going = left > desc_.safety * pass;
    }
    if (!t.going && waitAt < hold) {
      hold = waitAt;
      waiting_ = true;
      waitingFor_ = box.id;
    }
  }
  return hold;
}

bool ObstacleWatch::stretch(uint64_t id, float& from, float& to) const {
  auto it = tracks_.find(id);
  if (it == tracks_.end() || !it->second.everBlocked) return false;
  from = it->second.from;
  to = it->second.to;
  return true;
}

float ObstacleWatch::openSeconds(uint64_t id) const {
  auto it = tracks_.find(id);
  return it == tracks_.end() ? -1.0f : it->second.openFor;
}

}  // namespace rh
