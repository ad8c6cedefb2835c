// SPDX-License-Identifier: MIT
// The yards of tools/parking_levels.cpp: the table that describes each level, the lane's geometry,
// and the yard built along it (its bay, the obstacles lining the lane at the level's clearance
// from the bodies the pilots drove, the moving barriers, the booms, the scenery).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math.h"
#include "tools/level_json.h"

using json = nlohmann::ordered_json;
using rh::Vec3;

namespace {

// ---- the levels -------------------------------------------------------------------------------

// route: "S20" a straight of 20 m, "R90"/"L90" a right/left arc of 90 degrees at the level's
// radius; "B" a stop, after which the vehicle backs up, the arcs and straights then told in the
// direction it moves; the last straight leads into the bay. gap: metres from the lane's middle to
// the nearest obstacle, which also sets how close obstacles may come to the driven bodies
// (0.55 x (gap - 1.25), at least 0.6 m); bay: painted bay width; spacing: metres between lining
// obstacles; barriers: moving barriers beside the lane (each is built, or the generator fails);
// crossings: booms across the lane on the way to the bay that lift and fall on a cycle, to be timed
// (each is built, or the generator fails); lining: c cones, a parked cars, t parked trucks, w walls,
// one letter per obstacle in turn.
struct LevelDesc {
  std::string route;
  float radius;
  float gap;
  float bay;
  float spacing;
  int barriers;
  int crossings;
  const char* lining;
};

// How the bay is reached, by slot: straight ahead, turning in from the side, at an angle, or backed
// into after driving past it.
enum class BayKind { NoseIn, SideOn, Angled, Reverse };
const BayKind kBayBySlot[10] = {BayKind::NoseIn, BayKind::SideOn,  BayKind::Angled, BayKind::NoseIn,
                                BayKind::Reverse, BayKind::SideOn, BayKind::Angled, BayKind::Reverse,
                                BayKind::SideOn,  BayKind::Reverse};
const char* const kLiningByRun[5] = {"c", "cac", "caw", "acwt", "awta"};

// The level's description from its place: within each run of ten the route grows (more corners,
// longer straights) so the time to spare shrinks; from run to run the corners tighten, the lanes
// and bays narrow, the lining crowds closer and the barriers multiply. `variant` picks another
// turn sequence when a route would cross itself.
LevelDesc describe(int index, int variant = 0) {
  const int run = index / 10, slot = index % 10;
  LevelDesc d;
  d.radius = 16.0f - 1.2f * run - 0.12f * slot;
  d.gap = 5.4f - 0.5f * run - 0.04f * slot;
  d.bay = 6.4f - 0.35f * run - 0.03f * slot;
  d.spacing = 10.0f - 1.4f * run - 0.1f * slot;
  d.barriers = run == 0 ? 0 : std::min(run, 1 + slot / 3);  // longer routes have room for more
  // The last three levels of every run are reached through a boom to be timed; the very last of
  // all through two.
  d.crossings = slot >= 7 ? (index == 49 ? 2 : 1) : 0;
  d.lining = kLiningByRun[run];
  // Corners: one more every second slot, and one more from the third run on; straights lengthen
  // along the run. Lengths and angles follow the slot (so each slot's levels take about as long in
  // every run), the first straight grows by a metre a run (no two routes alike), and the turns'
  // directions are rolled.
  const int corners = 1 + slot / 2 + (run >= 2 ? 1 : 0);
  unsigned h = 2654435761u * static_cast<unsigned>(index + 1) + 40503u * static_cast<unsigned>(variant);
  auto roll = [&] {
    h = h * 1103515245u + 12345u;
    return (h >> 16) & 0x7fff;
  };
  std::ostringstream r;
  r << "S" << 14 + slot + run;
  int lastSign = (roll() & 1) ? 1 : -1;
  for (int c = 0; c < corners; ++c) {
    // Mostly alternating, so the yard winds on instead of closing in on itself.
    int sign = (roll() % 4 == 0) ? lastSign : -lastSign;
    lastSign = sign;
    int angle = c % 2 ? 45 : 90;
    r << " " << (sign > 0 ? "R" : "L") << angle << " S" << 10 + slot / 3 + c % 3;
  }
  switch (kBayBySlot[slot]) {
    case BayKind::NoseIn: r << " S" << 18 + slot; break;
    case BayKind::SideOn: r << " S" << 8 + slot << " " << ((roll() & 1) ? "R" : "L") << "90 S14"; break;
    case BayKind::Angled: r << " S" << 8 + slot << " " << ((roll() & 1) ? "R" : "L") << "45 S16"; break;
    case BayKind::Reverse: r << " S" << 16 + slot << " B " << ((roll() & 1) ? "R" : "L") << "90 S13"; break;
  }
  d.route = r.str();
  // The very first yard: straight ahead into the bay, to learn the pedals.
  if (index == 0) d.route = "S40";
  return d;
}

// The boom across the lane's cycle (content/animations/barrier_cross.json): shut, lifting, open,
// falling. A pilot is to come up to it this long after it shut, and then waits about kBoomWait.
const float kBoomCycle = 13.2f, kShutFor = 1.0f, kBoomWait = 3.8f;

// Spare time the human-like pilot should have, by slot: from about half the time at a run's first
// level to under a quarter at its last.
const float kSpareBySlot[10] = {0.58f, 0.54f, 0.50f, 0.46f, 0.42f, 0.38f, 0.34f, 0.29f, 0.23f, 0.15f};

// ---- geometry --------------------------------------------------------------------------------

using levels::Sample;

using levels::dirOf;
using levels::rightOf;

// The lane's middle line, every 0.5 m.
std::vector<Sample> tracePath(const LevelDesc& d) { return levels::tracePath(d.route, d.radius); }

float pathDistance(const std::vector<Sample>& path, Vec3 q, const Sample** nearest) {
  float best = 1e9f;
  for (const Sample& s : path) {
    float d = std::hypot(s.p.x - q.x, s.p.z - q.z);
    if (d < best) {
      best = d;
      *nearest = &s;
    }
  }
  return best;
}

// ---- JSON helpers ------------------------------------------------------------------------------

using levels::box;
using levels::object;
using levels::vec;
using levels::writeFile;

// shadow: the footprint of the shadow it casts, width and length (none when empty).
json mesh(const std::string& model, std::vector<std::string> materials, std::vector<float> shadow = {}) {
  json m{{"type", "MeshRenderer"}, {"mesh", model}, {"materials", materials}};
  if (!shadow.empty()) {
    m["castShadow"] = true;
    m["shadowSize"] = json::array({shadow[0], shadow[1]});
  }
  return m;
}

// ---- obstacles ---------------------------------------------------------------------------------

struct Placed {
  Vec3 p;
  float radius;
};

// Where a vehicle's body was at one moment of an autopilot drive: a rectangle on the ground.
struct Pose {
  Vec3 p, fwd, right;
  float halfWidth, halfLength;
};

// Distance from q to the body's rectangle (0 inside).
float outside(const Pose& v, Vec3 q) {
  Vec3 o = q - v.p;
  float dx = std::max(0.0f, std::fabs(o.x * v.right.x + o.z * v.right.z) - v.halfWidth);
  float dz = std::max(0.0f, std::fabs(o.x * v.fwd.x + o.z * v.fwd.z) - v.halfLength);
  return std::hypot(dx, dz);
}

const char* kCarColours[] = {"#d8232a", "#2a6fdb", "#f2f2f2", "#2b2b2b",
                             "#f5b400", "#1f9e5a", "#8a8f98", "#7b3fbf"};

struct Yard {
  const LevelDesc& d;
  int index;
  std::vector<Sample> path;
  std::vector<Placed> placed;
  std::vector<Pose> driven;  // the truck's and the bike's drives through the bare yard
  json hurdles = json::array();
  json barriers = json::array();
  // Booms across the lane: where each crosses the lane's middle, and (when they move) how far into
  // its cycle each starts; without starts they stand lifted and still.
  std::vector<Vec3> crossingMarks;
  const std::vector<float>* crossingStarts = nullptr;
  int serial = 0;
  unsigned rng;

  Yard(const LevelDesc& desc, int i) : d(desc), index(i), path(tracePath(desc)), rng(1234u + 977u * i) {}

  unsigned next() {
    rng = rng * 1103515245u + 12345u;
    return (rng >> 16) & 0x7fff;
  }

  // How far an obstacle of `radius` at q must keep from the lane's middle: the lane gap, more on
  // the inside of arcs (the truck's rear wheels cut inside) and a little on the outside.
  // An obstacle's whole footprint: points along its length, each `halfWidth` wide.
  bool clearFootprint(Vec3 at, float heading, char kind, float extra = 0) const {
    float halfLength = kind == 'a' ? 2.25f : kind == 't' ? 4.2f : kind == 'w' ? 1.8f : 0;
    for (float t : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f})
      if (!clearPoint(at + dirOf(heading) * (halfLength * t), halfWidthOf(kind), extra)) return false;
    for (const Placed& o : placed)
      if (std::hypot(o.p.x - at.x, o.p.z - at.z) < (o.radius + radiusOf(kind)) * 0.9f) return false;
    return true;
  }

  bool clear(Vec3 q, float radius, float extra = 0) const {
    if (!clearPoint(q, radius, extra)) return false;
    for (const Placed& o : placed)
      if (std::hypot(o.p.x - q.x, o.p.z - q.z) < (o.radius + radius) * 0.9f) return false;
    return true;
  }

  bool clearPoint(Vec3 q, float radius, float extra) const {
    // Behind the spawn point and around the start the vehicle is still straightening out.
    if (std::hypot(q.x, q.z) < 7) return false;
    const Sample* near = nullptr;
    if (pathDistance(path, q, &near) - radius < d.gap + extra) return false;
    // Clear of the bodies of the truck and the bike all along the lines they really drive.
    float margin = std::max(0.6f, (d.gap - 1.25f) * 0.55f) + extra;
    for (const Pose& v : driven)
      if (outside(v, q) - radius < margin) return false;
    return true;
  }

  void addHurdle(char kind, Vec3 at, float heading) {
    std::string n = std::to_string(++serial);
    json o;
    Vec3 rot{0, heading, 0};
    switch (kind) {
      case 'c':
        o = object("Cone" + n);
        o["tag"] = "Hurdles";
        o["position"] = vec(at);
        o["components"] = {mesh("traffic_cone", {"#ff6a13", "#ffffff"}),
                           box({0.55f, 0.8f, 0.55f}, {0, 0.4f, 0})};
        break;
      case 'a':
        o = object("ParkedCar" + n);
        o["tag"] = "Hurdles";
        o["position"] = vec(at);
        o["rotation"] = vec(rot);
        o["components"] = {mesh("car", {kCarColours[next() % 8], "#222428"}, {2.0f, 4.5f}),
                           box({2.0f, 1.5f, 4.5f}, {0, 0.75f, 0})};
        break;
      case 't':
        o = object("ParkedTruck" + n);
        o["tag"] = "Hurdles";
        o["position"] = vec(at);
        o["rotation"] = vec(rot);
        o["components"] = {mesh("truck", {kCarColours[next() % 8], "#303236"}, {2.6f, 8.6f}),
                           box({2.5f, 3.2f, 8.4f}, {0, 1.6f, 0})};
        break;
      default:  // wall
        o = object("Wall" + n);
        o["tag"] = "Hurdles";
        o["position"] = vec(at);
        o["rotation"] = vec(rot);
        o["scale"] = vec({0.4f, 1.1f, 3.6f});  // its length along the lane
        o["components"] = {mesh("wall", {"ParkingBand", "#e8e4da"}), box({1, 1, 1}, {0, 0.5f, 0})};
        break;
    }
    hurdles.push_back(o);
  }

  static float radiusOf(char kind) {
    switch (kind) {
      case 'c':
        return 0.35f;
      case 'a':
        return 2.3f;
      case 't':
        return 4.3f;
      default:
        return 1.9f;
    }
  }
  static float halfWidthOf(char kind) {
    switch (kind) {
      case 'c':
        return 0.3f;
      case 'a':
        return 1.0f;
      case 't':
        return 1.25f;
      default:
        return 0.2f;
    }
  }

  // Lines both sides of the lane with the lining pattern, every `spacing` metres.
  void line() {
    const std::string lining = d.lining;
    size_t k = 0;
    float along = 0;
    Vec3 last = path.front().p;
    float nextAt = 6;
    for (const Sample& s : path) {
      along += std::hypot(s.p.x - last.x, s.p.z - last.z);
      last = s.p;
      if (along < nextAt) continue;
      if (&s == &path.back()) break;
      nextAt += d.spacing;
      for (float side : {-1.0f, 1.0f}) {
        char kind = lining[k++ % lining.size()];
        // Long obstacles only on straights, lying along the lane.
        if (s.arc && kind != 'c') kind = 'c';
        // At the lane's edge, or a little further out where the driven line swings wide.
        for (float push = 0; push <= 2.01f; push += 0.5f) {
          Vec3 at = s.p + rightOf(s.heading) * (side * (d.gap + halfWidthOf(kind) + push));
          if (!clearFootprint(at, s.heading, kind)) continue;
          addHurdle(kind, at, s.heading);
          placed.push_back({at, radiusOf(kind)});
          break;
        }
      }
    }
  }

  // Moving barriers at side openings along straights, beyond the lining: a boom on a post that
  // lifts or swings away from the lane, or stands still. The boom itself is the "barrier" trigger
  // and carries the animation, so what a vehicle touches is where the boom is. Returns how many
  // were built; every one the description asks for must be.
  int addBarriers() {
    int made = 0;
    for (size_t i = path.size() / 5; i < path.size() * 4 / 5 && made < d.barriers; i += 7) {
      const Sample& s = path[i];
      if (s.arc || s.reverse) continue;
      float side = (next() & 1) ? 1.0f : -1.0f;
      // At the lane's edge, or a little further out where a driven line swings wide.
      Vec3 at;
      bool ok = false;
      for (float push = 0; push <= 1.51f && !ok; push += 0.5f) {
        at = s.p + rightOf(s.heading) * (side * (d.gap + 1.4f + push));
        ok = true;
        for (float t : {-1.0f, 0.0f, 1.0f}) ok = ok && clear(at + dirOf(s.heading) * (1.6f * t), 0.5f, 0.8f);
      }
      if (!ok) continue;
      std::string n = std::to_string(made + 1);
      json b = object("Barrier" + n);
      b["position"] = vec(at);
      b["rotation"] = vec({0, s.heading + (side > 0 ? 90.0f : -90.0f), 0});
      json post = object("Post");
      post["position"] = vec({-1.5f, 0, 0});
      post["scale"] = vec({0.25f, 1.1f, 0.25f});
      post["components"] = {mesh("box", {"#5a5f66"})};
      json pole = object("Pole");
      pole["tag"] = "barrier";
      pole["position"] = vec({-1.5f, 1.0f, 0});
      pole["components"] = {box({3.2f, 0.6f, 0.6f}, {1.5f, 0, 0}, true), mesh("barrier", {"#e02020", "#ffffff"})};
      // Two of three barriers move: a lifting boom, a swinging gate; the third stands still.
      if (made % 3 != 2)
        pole["components"].push_back(json{{"type", "Animator"},
                                          {"controller", made % 3 ? "barrier_swing" : "barrier_lift"},
                                          {"speed", 0.6f + 0.1f * static_cast<float>(index % 5)}});
      b["children"] = {post, pole};
      barriers.push_back(b);
      placed.push_back({at, 2.0f});
      ++made;
      i += 20;
    }
    return made;
  }

  // Booms across the lane on the way to the bay, on a post beyond one edge, that lift clear and
  // fall again on a cycle of game time: the way is shut for a few seconds, then open long enough
  // for the truck to pass from a standstill. The boom is the "barrier" trigger and carries the
  // animation, so touching it costs a star like any obstacle. Each stands across a straight with
  // room to stop before it and to get through it before the next turn, well before the bay (or
  // the stop to back up), its latest such place; a second is at least 25 m before the first.
  // Placed from the lane alone, so the bare yard the pilots first drive has them too. Returns how
  // many were built.
  int addCrossings() {
    const float stopRoom = 7, passRoom = 6, bayRoom = 16;
    std::vector<float> along(path.size(), 0);
    for (size_t i = 1; i < path.size(); ++i)
      along[i] = along[i - 1] + std::hypot(path[i].p.x - path[i - 1].p.x, path[i].p.z - path[i - 1].p.z);
    // The end of driving forwards: the goal, or where the vehicle stops to back up.
    float forwardEnd = along.back();
    for (size_t i = 1; i < path.size(); ++i)
      if (path[i].reverse && !path[i - 1].reverse) {
        forwardEnd = along[i - 1];
        break;
      }
    const float reach = d.gap + 0.5f;  // the post's distance from the lane's middle
    int made = 0;
    float lastAt = 1e9f;
    for (size_t i = path.size(); i-- > 0 && made < d.crossings;) {
      const Sample& s = path[i];
      if (s.reverse || along[i] < 15 || along[i] > forwardEnd - bayRoom || along[i] > lastAt - 25) continue;
      // A straight stretch around it, one heading, driven forwards.
      bool straight = true;
      for (size_t j = 0; j < path.size() && straight; ++j) {
        const float rel = along[j] - along[i];
        if (rel < -stopRoom || rel > passRoom) continue;
        straight = !path[j].arc && !path[j].reverse && std::fabs(path[j].heading - s.heading) < 0.5f;
      }
      if (!straight) continue;
      // The boom's line must cross only this part of the lane, and its ends keep clear of what
      // stands already.
      bool clearOfLane = true;
      for (float t = -reach; t <= reach + 0.01f && clearOfLane; t += 0.5f) {
        Vec3 q = s.p + rightOf(s.heading) * t;
        for (size_t j = 0; j < path.size() && clearOfLane; ++j)
          if (std::fabs(along[j] - along[i]) > 12 &&
              std::hypot(path[j].p.x - q.x, path[j].p.z - q.z) < d.gap + 2)
            clearOfLane = false;
      }
      const float side = (next() & 1) ? 1.0f : -1.0f;
      const Vec3 post = s.p + rightOf(s.heading) * (side * reach);
      const Vec3 tip = s.p - rightOf(s.heading) * (side * (reach - 0.2f));
      bool roomy = clearOfLane;
      for (const Placed& o : placed)
        for (Vec3 q : {post, tip})
          if (std::hypot(o.p.x - q.x, o.p.z - q.z) < o.radius + 1.2f) roomy = false;
      if (!roomy) continue;

      const std::string n = std::to_string(made + 1);
      json c = object("Crossing" + n);
      c["position"] = vec(post);
      // Its X axis points across the lane, from the post to the far edge.
      c["rotation"] = vec({0, s.heading + (side > 0 ? 180.0f : 0.0f), 0});
      json pillar = object("Post");
      pillar["position"] = vec({0, 0.5f, 0});
      pillar["scale"] = vec({0.3f, 1.0f, 0.3f});
      pillar["components"] = {mesh("box", {"#5a5f66"})};
      // The boom turns about its housing on the post; the housing (a cube, the same to the eye at
      // every quarter turn) is what flashes when the boom is hit.
      const float length = 2 * reach - 0.2f, k = 0.6f;  // k: the housing's size and the boom's scale
      json boom = object("Boom");
      boom["tag"] = "barrier";
      boom["position"] = vec({0, 1.1f, 0});
      boom["scale"] = vec({k, k, k});
      boom["components"] = {mesh("box", {"#f2c81f"}),
                            box({length / k, 0.45f / k, 0.45f / k}, {(0.3f + length * 0.5f) / k, 0, 0}, true)};
      if (crossingStarts && static_cast<size_t>(made) < crossingStarts->size()) {
        json animator{{"type", "Animator"}, {"controller", "barrier_cross"}};
        const float start = (*crossingStarts)[static_cast<size_t>(made)];
        if (start > 0) animator["startTime"] = std::round(static_cast<double>(start) * 100) / 100;
        boom["components"].push_back(animator);
      } else {
        boom["rotation"] = vec({0, 0, 90});
      }
      json stripes = json::array();
      const int pieces = std::max(2, static_cast<int>(std::round(length / 0.6f)));
      const float piece = length / static_cast<float>(pieces);
      for (int p = 0; p < pieces; ++p) {
        json st = object("Stripe" + std::to_string(p + 1));
        st["position"] = vec({(0.3f + piece * (static_cast<float>(p) + 0.5f)) / k, 0, 0});
        st["scale"] = vec({piece / k, 0.14f / k, 0.14f / k});
        st["components"] = {mesh("box", {p % 2 ? "#ffffff" : "#e02020"})};
        stripes.push_back(st);
      }
      boom["children"] = stripes;
      c["children"] = {pillar, boom};
      barriers.push_back(c);
      placed.push_back({post, 1.0f});
      placed.push_back({tip, 1.0f});
      crossingMarks.push_back(s.p);
      lastAt = along[i];
      ++made;
    }
    return made;
  }
};

// The level's template; `driven` empty gives the bare yard the autopilot first drives through.
// `starts`: how far into its cycle each boom across the lane starts (nullptr: they stand lifted);
// `marks`, when given, receives where they cross the lane's middle.
json levelTemplate(const LevelDesc& d, int index, const std::vector<Pose>& driven,
                   const std::vector<float>* starts = nullptr, std::vector<Vec3>* marks = nullptr) {
  Yard y(d, index);
  y.driven = driven;
  y.crossingStarts = starts;
  const Sample& end = y.path.back();
  Vec3 fwd = dirOf(end.heading), right = rightOf(end.heading);
  const float bayLength = 12;
  // The path ends at the bay's far end; the bay lies along the last straight.
  Vec3 bayFar = end.p;
  Vec3 bayCentre = bayFar - fwd * (bayLength * 0.5f);
  Vec3 goal = bayFar - fwd * 2.0f;
  // The path stops at the goal: trim what runs past it.
  while (y.path.size() > 2 && std::hypot(y.path.back().p.x - goal.x, y.path.back().p.z - goal.z) < 2.0f &&
         dot(y.path.back().p - goal, fwd) > -0.01f)
    y.path.pop_back();

  // Neighbouring bays and the back wall come first: the lining must not crowd them.
  json neighbours = json::array();
  // Cars in the neighbouring bays, parked nose in at the far end.
  for (float side : {-1.0f, 1.0f}) {
    Vec3 at = bayCentre + fwd * 2.5f + right * (side * (d.bay * 0.5f + 0.9f + 1.0f));
    y.addHurdle('a', at, end.heading);
    y.placed.push_back({at, Yard::radiusOf('a')});
  }
  Vec3 back = bayFar + fwd * 1.6f;
  y.addHurdle('w', back, end.heading);
  y.placed.push_back({back, 1.9f});
  // Booms across the lane stand in the bare yard too: the pilots' drives wait for them.
  const int crossed = y.addCrossings();
  if (marks) *marks = y.crossingMarks;
  if (crossed < d.crossings) {
    std::cerr << "parking_levels: level " << index + 1 << " (\"" << d.route << "\"): room for only " << crossed
              << " of its " << d.crossings << " boom(s) across the lane\n";
    return json();
  }
  if (!driven.empty()) {
    const int built = y.addBarriers();
    if (built < d.barriers) {
      // A level the description asks barriers of is never shipped without them.
      std::cerr << "parking_levels: level " << index + 1 << " (\"" << d.route << "\"): room for only " << built
                << " of its " << d.barriers << " barrier(s)\n";
      return json();
    }
    y.line();
  }

  json children = json::array();
  json spawn = object("Spawn_Point");
  spawn["position"] = vec({0, 0, 0});
  spawn["rotation"] = vec({0, 0, 0});
  children.push_back(spawn);

  // The yard's asphalt and kerbs around the path's box.
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  for (const Sample& s : y.path) {
    minX = std::min(minX, s.p.x), maxX = std::max(maxX, s.p.x);
    minZ = std::min(minZ, s.p.z), maxZ = std::max(maxZ, s.p.z);
  }
  minX -= 14, maxX += 14, minZ -= 14, maxZ += 14;
  Vec3 centre{(minX + maxX) * 0.5f, 0.01f, (minZ + maxZ) * 0.5f};
  json yard = object("Yard");
  json asphalt = object("Asphalt");
  asphalt["position"] = vec(centre);
  asphalt["scale"] = vec({maxX - minX, 1, maxZ - minZ});
  asphalt["components"] = {mesh("plane", {"YardAsphalt"})};
  json yardChildren = json::array({asphalt});
  int kerbs = 0;
  auto kerbLine = [&](Vec3 a, Vec3 b) {
    Vec3 dlt = b - a;
    float len = std::hypot(dlt.x, dlt.z);
    int n = static_cast<int>(len / 4);
    for (int i = 0; i < n; ++i) {
      Vec3 p = a + dlt * ((i + 0.5f) / n);
      json k = object("Kerb" + std::to_string(++kerbs));
      k["position"] = vec(p);
      // The kerb model is long along its own Z: turned to the edge's direction it runs along it.
      k["rotation"] = vec({0, std::atan2(dlt.x, dlt.z) * rh::kRadToDeg, 0});
      k["components"] = {mesh("kerb", {"ParkingBand", "#f4f4f4"})};
      yardChildren.push_back(k);
    }
  };
  kerbLine({minX, 0, minZ}, {maxX, 0, minZ});
  kerbLine({maxX, 0, minZ}, {maxX, 0, maxZ});
  kerbLine({maxX, 0, maxZ}, {minX, 0, maxZ});
  kerbLine({minX, 0, maxZ}, {minX, 0, minZ});
  // Painted bay with its neighbours' lines.
  for (int k = -1; k <= 1; ++k) {
    json lines = object(k == 0 ? "Bay" : "NeighbourBay" + std::to_string(k + 2));
    lines["position"] = vec(bayCentre + right * (k * (d.bay + 1.8f)) + Vec3{0, 0.02f, 0});
    lines["rotation"] = vec({0, end.heading, 0});
    lines["scale"] = vec({d.bay / 4.0f, 1, bayLength / 8.0f});
    lines["components"] = {mesh("parking_bay", {k == 0 ? "#ffd21f" : "#f4f4f4"})};
    yardChildren.push_back(lines);
  }
  yard["children"] = yardChildren;
  children.push_back(yard);

  // The goal: a trigger at the bay's far end, so the vehicle is inside the lines when it touches it.
  json park = object("ParkPoint");
  park["tag"] = "ParkPoint";
  park["position"] = vec(bayFar - fwd * 2.5f);
  park["rotation"] = vec({0, end.heading, 0});
  park["components"] = {box({std::max(1.2f, d.bay - 1.2f), 2.0f, 3.0f}, {0, 1.0f, 0}, true)};
  json arrow = object("Arrow");
  arrow["position"] = vec({0, 3.2f, -2.5f});
  arrow["rotation"] = vec({90, 0, 0});
  arrow["components"] = {mesh("arrow", {"#ffd21f"})};
  park["children"] = {arrow};
  children.push_back(park);

  json hurdles = object("Hurdles");
  hurdles["children"] = y.hurdles;
  children.push_back(hurdles);
  json barriers = object("Barriers");
  barriers["children"] = y.barriers;
  children.push_back(barriers);

  // The pilots' route: the lane's middle every 3 m (2 m on arcs), ending at the goal. Where the
  // vehicle stops to back up, that point is on the route, and the points after it are driven in
  // reverse.
  json route = object("Route");
  json points = json::array();
  float along = 0, nextAt = 3;
  int reverseFrom = -1;
  Vec3 last = y.path.front().p;
  for (size_t i = 0; i < y.path.size(); ++i) {
    const Sample& s = y.path[i];
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    const bool cusp = !s.reverse && i + 1 < y.path.size() && y.path[i + 1].reverse;
    if (s.reverse && reverseFrom < 0) reverseFrom = static_cast<int>(points.size());
    if (along + 1e-3f < nextAt && !cusp) continue;
    nextAt = along + (s.arc ? 2.0f : 3.0f);
    if (dot(goal - s.p, fwd) < 1.0f && !s.arc && &s != &y.path.front() &&
        std::hypot(goal.x - s.p.x, goal.z - s.p.z) < 3)
      continue;
    json p = object("P" + std::to_string(points.size() + 1));
    p["position"] = vec(s.p);
    points.push_back(p);
  }
  json g = object("Goal");
  g["position"] = vec(goal);
  points.push_back(g);
  json routeComponent{{"type", "AutopilotRoute"}, {"goalRadius", 1.5f}};
  if (reverseFrom >= 0) routeComponent["reverseFrom"] = reverseFrom;
  route["components"] = {routeComponent};
  route["children"] = points;
  children.push_back(route);
  children.push_back(levels::guideArrow());

  // Guide arrows painted on the lane every 9 m, pointing the way to drive (backwards where the
  // vehicle is to back up): what a player reads the route from.
  json arrows = object("GuideArrows");
  json arrowList = json::array();
  float alongArrow = 0, nextArrow = 8;
  Vec3 lastArrow = y.path.front().p;
  for (const Sample& s : y.path) {
    alongArrow += std::hypot(s.p.x - lastArrow.x, s.p.z - lastArrow.z);
    lastArrow = s.p;
    if (alongArrow < nextArrow || std::hypot(s.p.x - bayCentre.x, s.p.z - bayCentre.z) < bayLength * 0.5f + 3) continue;
    nextArrow = alongArrow + 9;
    json a = object("GuideArrow" + std::to_string(arrowList.size() + 1));
    a["position"] = vec(s.p + Vec3{0, 0.04f, 0});
    a["rotation"] = vec({0, s.heading, 0});  // a flat chevron pointing along the lane
    a["scale"] = vec({1.2f, 1, 1.2f});
    a["components"] = {mesh("arrow", {s.reverse ? "#ff9d1c" : "#f4f4f4"})};
    arrowList.push_back(a);
  }
  arrows["children"] = arrowList;
  children.push_back(arrows);

  // Scenery outside the kerbs: trees, lamp posts, a building.
  json scenery = object("Scenery");
  json props = json::array();
  int t = 0;
  for (float x = minX; x <= maxX; x += 9) {
    for (float z : {minZ - 4, maxZ + 4}) {
      json tree = object("Tree" + std::to_string(++t));
      tree["position"] = vec({x, 0, z});
      tree["rotation"] = vec({0, static_cast<float>(y.next() % 360), 0});
      tree["components"] = {mesh("tree", {"#3f8f3a", "#6b4a2b"}, {3.0f, 3.0f})};
      props.push_back(tree);
    }
  }
  for (float z = minZ + 6; z <= maxZ - 6; z += 16) {
    for (float x : {minX + 1.2f, maxX - 1.2f}) {
      json lamp = object("LampPost" + std::to_string(++t));
      lamp["position"] = vec({x, 0, z});
      lamp["components"] = {mesh("lamp_post", {"#5a5f66", "#fff4c2"})};
      props.push_back(lamp);
    }
  }
  json building = object("Depot");
  building["position"] = vec({maxX + 14, 0, centre.z});
  building["rotation"] = vec({0, -90, 0});
  building["scale"] = vec({1.4f, 1, 1.2f});
  building["components"] = {mesh("building", {"#c9b79c", "#6d7580"}, {12.0f, 10.0f})};
  props.push_back(building);
  scenery["children"] = props;
  children.push_back(scenery);

  json root = object("Level" + std::to_string(index + 1));
  root["children"] = children;
  return json{{"object", root}};
}

}  // namespace
