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
  tracks_.clear();
  waiting_ = false;
}

bool ObstacleWatch::blocks(const ObstacleBox& box, float baseY, float& from, float& to) const {
  if (path_.size() < 2) return false;
  const float reach = desc_.halfWidth + desc_.margin;
  const float low = baseY + desc_.bottom - desc_.margin, high = baseY + desc_.top + desc_.margin;
  const float radius = box.half.length();
  // Only the segments the box could reach at all.
  std::vector<NearSegment>& near = near_;
  near.clear();
  for (size_t s = 0; s + 1 < path_.size(); ++s) {
    Vec3 a = path_[s], ab = path_[s + 1] - a;
    Vec3 c{box.centre.x, 0, box.centre.z};
    float len2 = dot(ab, ab);
    float t = len2 > 1e-9f ? std::clamp(dot(c - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (distance(c, a + ab * t) <= radius + reach) near.push_back({a, ab, len2, std::sqrt(len2), along_[s]});
  }
  if (near.empty()) return false;
  int n[3];
  for (int k = 0; k < 3; ++k) {
    float h = k == 0 ? box.half.x : k == 1 ? box.half.y : box.half.z;
    n[k] = std::max(2, static_cast<int>(std::ceil(2 * h / kSampleSpacing)) + 1);
  }
  bool any = false;
  for (int i = 0; i < n[0]; ++i)
    for (int j = 0; j < n[1]; ++j)
      for (int k = 0; k < n[2]; ++k) {
        float u = -1 + 2.0f * i / (n[0] - 1), v = -1 + 2.0f * j / (n[1] - 1), w = -1 + 2.0f * k / (n[2] - 1);
        Vec3 p = box.centre + box.axes[0] * (u * box.half.x) + box.axes[1] * (v * box.half.y) +
                 box.axes[2] * (w * box.half.z);
        if (p.y < low || p.y > high) continue;
        Vec3 q{p.x, 0, p.z};
        float best = 1e30f, s = 0;
        for (const NearSegment& g : near) {
          float t = g.len2 > 1e-9f ? std::clamp(dot(q - g.a, g.ab) / g.len2, 0.0f, 1.0f) : 0.0f;
          float d = distance(q, g.a + g.ab * t);
          if (d < best) best = d, s = g.along + t * g.len;
        }
        if (best >= reach) continue;
        from = any ? std::min(from, s) : s;
        to = any ? std::max(to, s) : s;
        any = true;
      }
  return any;
}

bool ObstacleWatch::within(Vec3 pivot, float reach, float& from, float& to) const {
  // Where it could lie right across the body's corridor: a boom long enough to bar the lane, not
  // a gate beside it that could at most brush its edge.
  const float r = reach - desc_.halfWidth - desc_.margin;
  if (r <= 0) return false;
  const Vec3 c{pivot.x, 0, pivot.z};
  bool any = false;
  for (size_t s = 0; s + 1 < path_.size(); ++s) {
    const Vec3 a = path_[s], ab = path_[s + 1] - a;
    const float len = std::sqrt(dot(ab, ab));
    const int n = std::max(1, static_cast<int>(std::ceil(len / kSampleSpacing)));
    for (int k = 0; k <= n; ++k) {
      const float t = static_cast<float>(k) / static_cast<float>(n);
      if (distance(c, a + ab * t) > r) continue;
      const float at = along_[s] + t * len;
      from = any ? std::min(from, at) : at;
      to = any ? std::max(to, at) : at;
      any = true;
    }
  }
  return any;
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
    const bool blocked = blocks(box, baseY, from, to);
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
          within(box.pivot, box.reach, reachFrom, reachTo) &&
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
