// SPDX-License-Identifier: MIT
// Writes the bike transport levels (content/templates/BikeTransportLevels/Level1..20.json) from one
// short description per level, and the scene that plays them (content/scenes/bike_transport_mode.json).
// Run from anywhere: bike_transport_levels [CONTENT_DIR] (default: the source tree's content/).
//
// A level is a chain of vehicles, cars and motorbikes, each parked side by side in its own street:
// the player drives the first along its street into a painted bay, then the next takes over, and so
// on. From level to level the chains grow, more legs are ridden on the motorbike, the bays narrow
// and the streets fill with cones and parked cars. Every leg carries the autopilot's route, which
// comes on with its parking point, so the level check can drive the chain vehicle by vehicle. The
// time of each of the ten slots is measured: the levels are written with a long time first, driven
// by the autopilot, and the slot then gets a margin over the slowest of its levels.
// Needs the engine (the drives run headless through the game's own scene).
#include <algorithm>
#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"
#include "tools/level_edge.h"
#include "tools/level_json.h"

using levels::box;
using levels::json;
using levels::mesh;
using levels::object;
using levels::vec;
using levels::vec2;
using levels::cabControls;
using levels::cabKit;
using levels::interstitialAd;
using levels::mediumRectangleAd;
using levels::steeringWheel;
using rh::Vec3;
namespace fs = std::filesystem;

namespace {

// ---- the levels -------------------------------------------------------------------------------

// chain: one letter per vehicle in driving order, c car, b motorbike. route: per leg, separated by
// '|': "S20" a straight of 20 m, "R45"/"L45" an arc of that many degrees at 15 m radius (a leg ends
// heading the way it started). gap: metres from the lane's middle to the lining; bay: painted bay
// width; lining: c cones, a parked cars, one letter per obstacle in turn ("" none); spacing: metres
// between lining obstacles; coins: pickups per leg.
struct LevelDesc {
  // Needs one letter for each '|' part of routes, since Builder looks up the letter by the number
  // of the route.
  const char* chain;
  // Turns within a leg must cancel out, as in "S20 R45 S6 L45 S20", where the heading goes 0, 45,
  // 0. The bay, its neighbours and the parking trigger all take the heading at the path's end.
  const char* routes;
  float gap;
  float bay;
  const char* lining;
  float spacing;
  int coins;
};

// Levels ten apart share one time slot: the entries at 0 and 10 use slot 0, those at 9 and 19 use
// slot 9. A change to one level can therefore change the time of its partner.
const LevelDesc kLevels[20] = {
    // 1-5: two vehicles, open streets; the police car is still behind
    {"cb", "S40|S40", 6.0f, 6.2f, "", 12, 1},
    {"bc", "S45|S20 R45 S6 L45 S20", 5.8f, 6.0f, "c", 14, 1},
    {"cb", "S20 L45 S6 R45 S22|S45", 5.6f, 5.9f, "c", 12, 2},
    {"bc", "S20 R45 S8 L45 S22|S18 L45 S8 R45 S22", 5.4f, 5.8f, "c", 11, 2},
    {"cbc", "S45|S48|S20 R45 S6 L45 S20", 5.2f, 5.7f, "c", 11, 1},
    // 6-10: three vehicles, S-bends, parked cars appear
    {"bcb", "S20 L45 S6 R45 S20|S48|S18 R45 S6 L45 S22", 5.0f, 5.6f, "ca", 10, 2},
    {"cbc", "S18 R45 S8 L45 S22|S20 L45 S8 R45 S20|S50", 4.9f, 5.5f, "ca", 10, 2},
    {"cbb", "S50|S18 R45 S6 L90 S6 R45 S22|S20 L45 S8 R45 S20", 4.8f, 5.4f, "ca", 9, 2},
    {"bcb", "S18 R45 S6 L90 S6 R45 S20|S20 R45 S8 L45 S22|S52", 4.7f, 5.3f, "cac", 9, 2},
    {"cbcb", "S45|S20 L45 S6 R45 S20|S18 R45 S8 L45 S20|S48", 4.6f, 5.2f, "ca", 9, 1},
    // 11-15: four vehicles, longer streets
    {"bcbc", "S20 R45 S6 L45 S22|S50|S18 L45 S8 R45 S22|S20 R45 S6 L45 S22", 4.5f, 5.1f, "cac", 8.5f, 2},
    {"cbbc", "S18 L45 S6 R45 S24|S18 R45 S6 L90 S6 R45 S20|S52|S20 L45 S8 R45 S22", 4.4f, 5.0f, "ca", 8.5f, 2},
    {"bcbb", "S52|S20 R45 S8 L45 S22|S18 L45 S6 R90 S6 L45 S22|S20 R45 S6 L45 S24", 4.3f, 4.95f, "cac", 8, 2},
    {"cbcb", "S20 R45 S6 L90 S6 R45 S22|S20 L45 S8 R45 S22|S54|S18 R45 S8 L45 S24", 4.2f, 4.9f, "aca", 8, 2},
    {"bbcb", "S18 L45 S8 R45 S24|S54|S20 R45 S6 L90 S6 R45 S20|S18 L45 S6 R45 S26", 4.1f, 4.85f, "cca", 8, 3},
    // 16-20: four vehicles, mostly motorbikes, tight bays, crowded streets
    {"bcbb", "S20 R45 S8 L45 S24|S18 L45 S6 R90 S6 L45 S22|S56|S20 R45 S6 L90 S6 R45 S22", 4.0f, 4.8f, "aca", 7.5f, 3},
    {"cbbb", "S56|S18 R45 S8 L45 S24|S20 L45 S6 R90 S6 L45 S22|S18 R45 S8 L45 S26", 3.95f, 4.75f, "acac", 7.5f, 3},
    {"bbcb", "S18 L45 S6 R90 S6 L45 S24|S20 R45 S8 L45 S24|S56|S18 L45 S8 R45 S26", 3.9f, 4.7f, "aca", 7, 3},
    {"bcbb", "S20 R45 S6 L90 S6 R45 S24|S56|S18 L45 S8 R45 S26|S20 R45 S6 L90 S6 R45 S24", 3.85f, 4.65f, "acca", 7, 3},
    {"bbbc", "S18 R45 S8 L45 S26|S20 L45 S6 R90 S6 L45 S24|S18 R45 S8 L45 S26|S58", 3.8f, 4.6f, "acac", 7, 3},
};

// How much of the slowest autopilot drive of a slot a player gets, slot by slot: less each slot.
float marginFactor(int slot) { return 2.0f - 0.035f * static_cast<float>(slot); }

const float kRadius = 15;
const float kBayLength = 10;
const char* kCarColours[] = {"#d8232a", "#2a6fdb", "#f2f2f2", "#2b2b2b",
                             "#f5b400", "#1f9e5a", "#8a8f98", "#7b3fbf"};
const char* kCarModels[] = {"car", "car_hatch", "car_pickup"};
const char* kColourNames[] = {"red", "blue", "white", "black", "yellow", "green", "grey", "purple"};

// Vehicle k of level `index` as the objective names it: "the red car", "the blue motorbike".
std::string vehicleName(const LevelDesc& d, int index, size_t k) {
  const bool car = d.chain[k] == 'c';
  const int colour = (index + static_cast<int>(k) * (car ? 3 : 5)) % 8;
  return std::string("the ") + kColourNames[colour] + (car ? " car" : " motorbike");
}
std::string driveVerb(const LevelDesc& d, size_t k) { return d.chain[k] == 'c' ? "Drive" : "Ride"; }

// The objective of level `index`: the chain in order, the first vehicle first. The first levels
// teach the chain on a page of its own.
std::string objectiveText(int index) {
  const LevelDesc& d = kLevels[index];
  const size_t n = std::char_traits<char>::length(d.chain);
  std::string out;
  if (index < 2)
    out = "Park every vehicle in its own yellow bay, one after the other. The arrow shows the way.\n\n";
  out += driveVerb(d, 0) + " " + vehicleName(d, index, 0) + " into its yellow bay";
  if (n == 2) out += "; then " + vehicleName(d, index, 1) + " takes over.";
  else out += "; " + std::to_string(n - 1) + " more vehicles wait after it.";
  return out;
}
// What the objective says once vehicle k (from the second on) is driven.
std::string handOverText(int index, size_t k) {
  const LevelDesc& d = kLevels[index];
  const bool last = k + 1 == std::char_traits<char>::length(d.chain);
  std::string s = "Now " + std::string(d.chain[k] == 'c' ? "drive " : "ride ") + vehicleName(d, index, k) + " into its yellow bay.";
  if (last && k > 1) s += " It is the last one.";
  return s;
}

// ---- geometry --------------------------------------------------------------------------------

using levels::dirOf;
using levels::rightOf;

using levels::Sample;

// An empty string gives no parts, and a separator at the very end adds no empty part after it.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) out.push_back(part);
  return out;
}

// Distance on the ground to the nearest sample, height ignored. It measures to points and not to
// the line between them, so it can come out slightly too large; with samples half a metre apart
// the error is a few millimetres at 5 m.
float pathDistance(const std::vector<Sample>& path, Vec3 q) {
  float best = 1e9f;
  for (const Sample& s : path) best = std::min(best, std::hypot(s.p.x - q.x, s.p.z - q.z));
  return best;
}

// Metres from the nearest lane to the hedge that edges the open ground, beyond the houses.
const float kEdgeOffset = 34;

// ---- one level -----------------------------------------------------------------------------------

struct Leg {
  char vehicle;
  std::vector<Sample> path;
  // All three lie on the last heading: bayFar is the end of the route, goal is 2 m before it and
  // bayCentre 5 m before it.
  Vec3 bayFar, bayCentre, goal;
  // Edges of the street's asphalt, from which kerbs, pavements and scenery are placed as well.
  float minX, maxX, minZ, maxZ;
};

struct Builder {
  // Held by reference, so the description must outlive the builder.
  const LevelDesc& d;
  // Counts from 0, while the level's object and its file are numbered from 1.
  int index;
  unsigned rng;
  std::vector<Leg> legs;
  // Shared by cones and parked cars, so no two hurdles of a level get the same number.
  int serial = 0;

  Builder(const LevelDesc& desc, int i) : d(desc), index(i), rng(4321u + 613u * static_cast<unsigned>(i)) {
    std::vector<std::string> routes = split(d.routes, '|');
    float nextX = 0;
    for (size_t k = 0; k < routes.size(); ++k) {
      Leg leg;
      leg.vehicle = d.chain[k];
      // Where the street would lie from x = 0, then moved to its place beside the last one.
      std::vector<Sample> probe = levels::tracePath(routes[k], kRadius);
      float lo = 1e9f, hi = -1e9f;
      for (const Sample& s : probe) lo = std::min(lo, s.p.x), hi = std::max(hi, s.p.x);
      float x = k == 0 ? 0 : nextX - (lo - halfStreet());
      leg.path = levels::tracePath(routes[k], kRadius, 0.5f, {x, 0, 0});
      const Sample& end = leg.path.back();
      Vec3 fwd = dirOf(end.heading);
      leg.bayFar = end.p;
      leg.bayCentre = end.p - fwd * (kBayLength * 0.5f);
      leg.goal = end.p - fwd * 2.0f;
      while (leg.path.size() > 2 && std::hypot(leg.path.back().p.x - leg.goal.x, leg.path.back().p.z - leg.goal.z) < 2.0f)
        leg.path.pop_back();
      leg.minX = 1e9f, leg.maxX = -1e9f, leg.minZ = -8, leg.maxZ = -1e9f;
      for (const Sample& s : leg.path) {
        leg.minX = std::min(leg.minX, s.p.x), leg.maxX = std::max(leg.maxX, s.p.x);
        leg.maxZ = std::max(leg.maxZ, s.p.z);
      }
      leg.minX -= halfStreet(), leg.maxX += halfStreet(), leg.maxZ = leg.bayFar.z + 6;
      nextX = leg.maxX + 4;  // a pavement between two streets
      legs.push_back(leg);
    }
  }

  // Half the width of a street around its lane's middle.
  float halfStreet() const { return d.gap + 5.5f; }

  // A linear congruential generator giving 0 to 32767. Unsigned overflow wraps by definition, and
  // the result comes from the upper bits because the low bits of such a generator repeat after
  // short periods.
  unsigned next() {
    rng = rng * 1103515245u + 12345u;
    return (rng >> 16) & 0x7fff;
  }

  json hurdle(char kind, Vec3 at, float heading) {
    std::string n = std::to_string(++serial);
    json o;
    if (kind == 'c') {
      o = object("Cone" + n);
      o["tag"] = "Hurdles";
      o["position"] = vec(at);
      // Light and loose: a vehicle that runs wide knocks a cone over rather than sticking on it.
      o["components"] = {json{{"type", "Rigidbody"}, {"mass", 4}}, mesh("traffic_cone", {"#ff6a13", "#ffffff"}),
                         box({0.55f, 0.8f, 0.55f}, {0, 0.4f, 0})};
    } else {
      o = object("ParkedCar" + n);
      o["tag"] = "Hurdles";
      o["position"] = vec(at);
      o["rotation"] = vec({0, heading, 0});
      o["components"] = {mesh(kCarModels[next() % 3], {kCarColours[next() % 8], "#222428"}, true),
                         box({2.0f, 1.5f, 4.5f}, {0, 0.75f, 0})};
    }
    return o;
  }

  // Cones and parked cars along both sides of a street, clear of its lane by the level's gap (a
  // little more for a motorbike leg: a rider touching one falls).
  void line(const Leg& leg, json& out) {
    // Besides saving work, this keeps the remainder by lining.size() below from dividing by zero.
    if (!*d.lining) return;
    const std::string lining = d.lining;
    const float gap = d.gap + (leg.vehicle == 'b' ? 0.4f : 0.0f);
    size_t k = 0;
    float along = 0, nextAt = 10;
    Vec3 last = leg.path.front().p;
    for (const Sample& s : leg.path) {
      along += std::hypot(s.p.x - last.x, s.p.z - last.z);
      last = s.p;
      if (along < nextAt) continue;
      // Stops once a planned spot comes within 12 m of the goal, which leaves the approach and the
      // bay to the cars that street() parks beside it.
      if (std::hypot(s.p.x - leg.goal.x, s.p.z - leg.goal.z) < kBayLength + 2) break;
      // Counts on from the planned distance and not from the sample reached, so the half metre
      // sampling does not add up along the street.
      nextAt += d.spacing;
      for (float side : {-1.0f, 1.0f}) {
        // The letter is used up even when its obstacle is left out below. Two letters go to each
        // spot, left side first: "ca" puts cones left and cars right throughout, while "cac" gives
        // c and a, then c and c, then a and c.
        char kind = lining[k++ % lining.size()];
        if (s.arc) kind = 'c';  // long obstacles only along straights
        // Half the obstacle's width, added so that the gap is measured to its near side. With a
        // gap of 5 m beside a car's lane, a parked car's middle lies 6 m from the lane's middle.
        float half = kind == 'a' ? 1.0f : 0.3f;
        Vec3 at = s.p + rightOf(s.heading) * (side * (gap + half));
        // Keep the whole body of a parked car off the lane, arcs included.
        bool clear = true;
        // Tests rear, middle and front of a car, 2.3 m being just over half its 4.5 m length; for
        // a cone all three points coincide. The 0.05 m allowance keeps rounding from rejecting an
        // obstacle that stands exactly at the gap.
        float reach = kind == 'a' ? 2.3f : 0.0f;
        for (float t : {-1.0f, 0.0f, 1.0f})
          clear = clear && pathDistance(leg.path, at + dirOf(s.heading) * (reach * t)) >= gap + half - 0.05f;
        // An obstacle too near the lane is left out, not moved, so a bend may have fewer of them
        // than the spacing suggests.
        if (!clear) continue;
        out.push_back(hurdle(kind, at, s.heading));
      }
    }
  }

  json vehicle(size_t k) {
    const Leg& leg = legs[k];
    const bool car = leg.vehicle == 'c';
    const bool last = k + 1 == legs.size();
    json v = object("Vehicle" + std::to_string(k + 1));
    v["tag"] = "Player";
    if (k > 0) v["active"] = false;
    v["position"] = vec(leg.path.front().p);
    json link{{"type", last ? "BikeTransport2nd" : "BikeTransport1st"},
              {"ParkingPoint", "../ParkingPoint" + std::to_string(k + 1)}};
    if (!last) {
      const Leg& n = legs[k + 1];
      link["Nextcar"] = "../Vehicle" + std::to_string(k + 2);
      link["Next_ParkingPoint"] = "../ParkingPoint" + std::to_string(k + 2);
      Vec3 park = leg.bayCentre + dirOf(leg.path.back().heading) * 0.5f;
      link["parkingPos"] = vec({park.x, 0, park.z});
      link["nextObjective"] = handOverText(index, k + 1);
      (void)n;
    }
    if (car) {
      v["components"] = {json{{"type", "Rigidbody"}, {"mass", 1200}},
                         box({2.0f, 1.5f, 4.5f}, {0, 0.75f, 0}),
                         json{{"type", "CarController"}, {"kind", "Car"}, {"engineVolume", 0.5f}},
                         mesh(kCarModels[k % 3], {kCarColours[(index + 3 * k) % 8], "#222428"}, true),
                         link,
                         json{{"type", "newpick"}}};
    } else {
      v["components"] = {json{{"type", "Rigidbody"}, {"mass", 250}}, box({0.7f, 1.3f, 2.1f}, {0, 0.65f, 0}),
                         json{{"type", "MotorbikeController"}}, json{{"type", "BikeFall"}}, link,
                         json{{"type", "newpick"}}};
    }
    json children = json::array();
    if (!car) {
      // The model comes first: its children are where the motorbike's sound group may sit.
      json body = object("Body");
      json frame = object("Frame");
      frame["components"] = {mesh("motorbike", {kCarColours[(index + 5 * k) % 8], "#202226"}, true)};
      json lamp = object("Headlamp");
      lamp["position"] = vec({0, 0.95f, 0.95f});
      lamp["scale"] = vec({0.18f, 0.18f, 0.08f});
      lamp["components"] = {mesh("sphere", {"LampGlow"})};
      json rider = object("Rider");
      rider["position"] = vec({0, 0.35f, -0.15f});
      rider["components"] = {mesh("rider", {"#1f5fd1", "#f0c8a0"})};
      body["children"] = {frame, lamp, rider};
      children.push_back(body);
    }
    json indicator = object("Indicator");
    indicator["position"] = vec({0, car ? 3.2f : 2.8f, 0});
    indicator["rotation"] = vec({90, 0, 0});
    indicator["scale"] = vec({0.6f, 0.6f, 0.6f});
    indicator["components"] = {mesh("arrow", {"#22e06b"})};
    children.push_back(indicator);
    // Guide arrows on the ground ahead, scrolling towards the street.
    json arrow = object("GuideArrow");
    arrow["tag"] = "arrow";
    // The stripe's chevrons run along the plane's X axis: turned a quarter, they point ahead.
    arrow["position"] = vec({0, 0.06f, car ? 5.5f : 3.5f});
    arrow["rotation"] = vec({0, 90, 0});
    arrow["scale"] = vec({3.5f, 1, car ? 1.6f : 1.0f});
    arrow["components"] = {mesh("plane", {car ? "ChainArrow" : "ChainArrowBike"})};
    children.push_back(arrow);
    if (car) children.push_back(cabKit(false));  // the cab views and lamps of the cab controls
    v["children"] = children;
    return v;
  }

  json parkingPoint(size_t k) {
    const Leg& leg = legs[k];
    const float heading = leg.path.back().heading;
    Vec3 fwd = dirOf(heading);
    json pp = object("ParkingPoint" + std::to_string(k + 1));
    // Inactive in step with its vehicle, so the first leg's bay and route are the only ones
    // present at the start.
    if (k > 0) pp["active"] = false;
    // The trigger near the bay's far end, so the vehicle is inside the lines when it touches it.
    json park = object("ParkPoint");
    park["tag"] = "ParkPoint";
    // Centred 3 m before the far end and 3 m long, so a vehicle coming in meets it 4.5 m before
    // the end, after more than half of the 10 m bay.
    park["position"] = vec(leg.bayFar - fwd * 3.0f);
    park["rotation"] = vec({0, heading, 0});
    // Narrower than the paint by 1.6 m: a 6.2 m bay gets a trigger of 4.6 m, a 4.6 m bay one of
    // 3.0 m. The lower limit of 1.2 m keeps the width positive if a much narrower bay is
    // described.
    park["components"] = {box({std::max(1.2f, d.bay - 1.6f), 2.0f, 3.0f}, {0, 1.0f, 0}, true)};
    json marker = object("Marker");
    marker["position"] = vec({0, 3.4f, -1.5f});
    marker["rotation"] = vec({90, 0, 0});
    marker["components"] = {mesh("arrow", {"#ffd21f"})};
    json glow = object("Glow");
    // Two metres behind the trigger's centre is 5 m before the bay's far end, which is the middle
    // of the bay.
    glow["position"] = vec({0, 0.04f, -2.0f});
    glow["scale"] = vec({(d.bay - 0.6f) / 10.0f, 1, (kBayLength - 1) / 10.0f});
    glow["components"] = {mesh("plane", {"BayGlow"})};
    park["children"] = {marker, glow};

    // The autopilot's route of this leg: the lane's middle every 3 m (2 m on arcs), then the goal.
    json route = object("Route");
    route["components"] = {json{{"type", "AutopilotRoute"}, {"goalRadius", 1.5f}}};
    json points = json::array();
    // The first point comes 3 m after the start, so the vehicle is not sent to the place where it
    // already stands.
    float along = 0, nextAt = 3;
    Vec3 last = leg.path.front().p;
    for (const Sample& s : leg.path) {
      along += std::hypot(s.p.x - last.x, s.p.z - last.z);
      last = s.p;
      // The small allowance accepts a sum of half metre steps that rounding left just under the
      // target.
      if (along + 1e-3f < nextAt) continue;
      // Counts from the sample reached, so points can lie further apart than asked. On a 45 degree
      // turn four steps make 1.96 m, just short of 2, so the fifth is taken at about 2.45 m.
      nextAt = along + (s.arc ? 2.0f : 3.0f);
      // Leaves out points crowding the goal on either side, so the route does not run past it and
      // turn back. They get no number either, which keeps P1, P2 and so on without gaps.
      if (std::hypot(leg.goal.x - s.p.x, leg.goal.z - s.p.z) < 3) continue;
      json p = object("P" + std::to_string(points.size() + 1));
      p["position"] = vec(s.p);
      points.push_back(p);
    }
    // Always added, and always last, so even a very short leg has somewhere to go.
    json g = object("Goal");
    g["position"] = vec(leg.goal);
    points.push_back(g);
    route["children"] = points;
    pp["children"] = {park, route};
    return pp;
  }

  // The cars in the neighbouring bays go into the caller's hurdles and not under the street, so
  // they end up in the same group as the lining.
  json street(size_t k, json& hurdles) {
    const Leg& leg = legs[k];
    const float heading = leg.path.back().heading;
    Vec3 fwd = dirOf(heading), right = rightOf(heading);
    json s = object("Street" + std::to_string(k + 1));
    json asphalt = object("Asphalt");
    // The flat pieces are stacked by height so that no two share a plane: asphalt at 0.01, bay
    // lines and pavement at 0.02, the bay's glow at 0.04 and the guide arrows at 0.06.
    asphalt["position"] = vec({(leg.minX + leg.maxX) * 0.5f, 0.01f, (leg.minZ + leg.maxZ) * 0.5f});
    asphalt["scale"] = vec({leg.maxX - leg.minX, 1, leg.maxZ - leg.minZ});
    asphalt["components"] = {mesh("plane", {"YardAsphalt"})};
    json kids = json::array({asphalt});
    // Kerbs along both long sides.
    int kerbs = 0;
    for (float x : {leg.minX, leg.maxX})
      for (float z = leg.minZ + 2; z < leg.maxZ - 1; z += 4) {
        // Numbered across both sides of the street. For z = -8 to 46 each side gets 13 kerbs, from
        // -6 to 42.
        json kerb = object("Kerb" + std::to_string(++kerbs));
        kerb["position"] = vec({x, 0, z});
        kerb["rotation"] = vec({0, 0, 0});
        kerb["components"] = {mesh("kerb", {"#9aa0a8", "#f4f4f4"})};
        kids.push_back(kerb);
      }
    // The painted bay and its neighbours, with parked cars in the neighbouring bays.
    for (int n = -1; n <= 1; ++n) {
      // The neighbours come out as NeighbourBay1 and NeighbourBay3; number 2 would be the painted
      // bay in the middle.
      json lines = object(n == 0 ? "Bay" : "NeighbourBay" + std::to_string(n + 2));
      // Bay centres lie one bay width plus 1.8 m apart, so narrower bays also bring the parked
      // neighbours closer: 8 m in the first level, 6.4 m in the last.
      lines["position"] = vec(leg.bayCentre + right * (static_cast<float>(n) * (d.bay + 1.8f)) + Vec3{0, 0.02f, 0});
      lines["rotation"] = vec({0, heading, 0});
      lines["scale"] = vec({d.bay / 4.0f, 1, kBayLength / 8.0f});
      lines["components"] = {mesh("parking_bay", {n == 0 ? "#ffd21f" : "#f4f4f4"})};
      kids.push_back(lines);
      if (n != 0)
        hurdles.push_back(hurdle('a', leg.bayCentre + fwd * 1.5f + right * (static_cast<float>(n) * (d.bay + 1.8f)),
                                 heading));
    }
    s["children"] = kids;
    return s;
  }

  json coins() {
    json out = json::array();
    int n = 0;
    for (const Leg& leg : legs) {
      for (int c = 0; c < d.coins; ++c) {
        // Spreads the coins from 30 to 75 percent of the path, clear of the start and the bay:
        // three coins land at 0.3, 0.525 and 0.75. The max() avoids dividing by zero for a single
        // coin, which gets its own place at 0.45.
        float at = 0.3f + 0.45f * static_cast<float>(c) / static_cast<float>(std::max(1, d.coins - 1));
        if (d.coins == 1) at = 0.45f;
        // The fraction is of the number of samples, which is close to a fraction of the length
        // because the samples are about evenly spaced. The index stays below the path's size since
        // the fraction is under 1.
        const Sample& s = leg.path[static_cast<size_t>(at * static_cast<float>(leg.path.size() - 1))];
        json coin = object("Coin" + std::to_string(++n));
        coin["tag"] = "Money";
        coin["position"] = vec(s.p + Vec3{0, 1.1f, 0});
        coin["rotation"] = vec({0, s.heading + 90, 0});
        coin["components"] = {mesh("coin", {"#ffc21f"}),
                              json{{"type", "SphereCollider"}, {"radius", 0.9f}, {"isTrigger", true}}};
        out.push_back(coin);
      }
    }
    return out;
  }

  json scenery() {
    json props = json::array();
    // One count for lamp posts, buildings and trees, which keeps their names apart. Along the
    // outer sides its parity also chooses between tree and building, so a different number of lamp
    // posts can swap them.
    int t = 0;
    // Streets are laid towards +X, so the first and last legs hold the outer edges. The far end
    // has to be searched for, as any leg may be the longest.
    float minX = legs.front().minX, maxX = legs.back().maxX, maxZ = -1e9f;
    for (const Leg& l : legs) maxZ = std::max(maxZ, l.maxZ);
    // Pavement between the streets, with lamp posts.
    for (size_t k = 0; k + 1 < legs.size(); ++k) {
      float x = (legs[k].maxX + legs[k + 1].minX) * 0.5f;
      json walk = object("Pavement" + std::to_string(k + 1));
      // Every pavement runs from z = -8 to the end of the longest street, so it also passes
      // streets that end earlier.
      walk["position"] = vec({x, 0.02f, (-8 + maxZ) * 0.5f});
      walk["scale"] = vec({legs[k + 1].minX - legs[k].maxX, 1, maxZ + 8});
      walk["components"] = {mesh("plane", {"Pavement"})};
      props.push_back(walk);
      for (float z = 0; z < maxZ - 4; z += 16) {
        json lamp = object("LampPost" + std::to_string(++t));
        lamp["position"] = vec({x, 0, z});
        lamp["components"] = {mesh("lamp_post", {"#5a5f66", "#fff4c2"})};
        props.push_back(lamp);
      }
    }
    // Houses and shops along the far end and the outer sides, trees between them.
    const char* buildings[] = {"building_house", "building_shop", "building_tower", "building_warehouse"};
    const char* walls[] = {"#c9b79c", "#b8c4cf", "#d9a38f", "#a9b89a"};
    // The row stands 12 m past the longest street and is turned by 180 degrees, back towards the
    // streets.
    for (float x = minX + 6; x < maxX; x += 16) {
      json b = object("Building" + std::to_string(++t));
      b["position"] = vec({x, 0, maxZ + 12});
      b["rotation"] = vec({0, 180, 0});
      b["components"] = {mesh(buildings[next() % 4], {walls[next() % 4], "#6d7580"}, true)};
      props.push_back(b);
    }
    for (float z = 4; z < maxZ; z += 14) {
      for (float x : {minX - 10, maxX + 10}) {
        ++t;
        json b = object(((t & 1) ? "Tree" : "Building") + std::to_string(t));
        b["position"] = vec({x, 0, z});
        b["rotation"] = vec({0, x < minX ? 90.0f : -90.0f, 0});
        if (t & 1) {
          b["components"] = {mesh("tree", {"#3f8f3a", "#6b4a2b"}, true)};
        } else {
          b["components"] = {mesh(buildings[next() % 4], {walls[next() % 4], "#6d7580"}, true)};
        }
        props.push_back(b);
      }
    }
    json s = object("Scenery");
    s["children"] = props;
    return s;
  }

  // A soft edge beyond the houses: a hedge round every street and the ground before the start,
  // with rough ground before it, so a driver who leaves the streets is slowed and stopped within
  // sight of them.
  json edge() const {
    std::vector<std::vector<Vec3>> routes;
    for (const Leg& leg : legs) {
      std::vector<Vec3> r;
      for (const Sample& s : leg.path) r.push_back(s.p);
      r.push_back(leg.bayFar);
      routes.push_back(r);
    }
    levels::EdgeStyle style;
    style.offset = kEdgeOffset;
    // A hedge, not offroad's hills: a car at town speed runs over a mound.
    style.kind = levels::EdgeKind::Hedge;
    style.width = 1.6f;
    style.low = 1.7f;
    style.high = 2.1f;
    style.colour = "#3f7d3a";
    style.seed = 97u + static_cast<unsigned>(index);
    // Rough ground from just beyond the asphalt to the hedge: a bike that leaves the street at
    // full speed comes to the hedge at a crawl, and its rider stays on.
    style.roughClear = halfStreet() + 1.5f;
    style.rough = style.offset - style.width * 0.5f - style.roughClear;
    return levels::softEdge(routes, style);
  }

  json level() {
    json children = json::array();
    json hurdles = json::array();
    for (size_t k = 0; k < legs.size(); ++k) children.push_back(street(k, hurdles));
    for (const Leg& leg : legs) line(leg, hurdles);
    for (size_t k = 0; k < legs.size(); ++k) children.push_back(vehicle(k));
    for (size_t k = 0; k < legs.size(); ++k) children.push_back(parkingPoint(k));
    json h = object("Hurdles");
    h["children"] = hurdles;
    children.push_back(h);
    json c = object("Coins");
    c["children"] = coins();
    children.push_back(c);
    children.push_back(scenery());
    children.push_back(edge());
    children.push_back(levels::guideArrow());
    json root = object("Level" + std::to_string(index + 1));
    root["children"] = children;
    return json{{"object", root}};
  }
};

// ---- the scene -----------------------------------------------------------------------------------

using levels::fill;
using levels::HudKit;
using levels::label;
using levels::rt;

// Used both as the component's type in scene() and as the target of the button bindings, so the
// two cannot drift apart. The spawner's name below works the same way.
const char* kHud = "UiManagerBike";
const char* kSpawner = "GameControllerBike";
// Panel buttons call the HUD; the spawner gives pressed buttons their look.
const HudKit kKit{"UiManager", kHud, "GameController", kSpawner};

// The cars' driving controls carry the handbrake and the on-screen wheel; the motorbike steers with
// buttons or tilt.
json controlSet(const std::string& name, bool car) { return levels::drivingControls(kKit, name, car, car); }

json canvas() {
  json c = levels::canvasRoot();
  json coins = levels::coinBar();
  json plus = label("PickupFlash", "+100", 34, "#7dffa8", rt({1, 0.5f}, {1, 0.5f}, {60, 0}, {110, 60}));
  plus["active"] = false;
  coins["children"].push_back(plus);

  json parkingImage = levels::parkedBanner("PARKED!", 60);
  // The objective card makes way while it shows, and comes back naming the next vehicle.
  parkingImage["components"].push_back(json{{"type", "CoversHud"}, {"hide", {"Canvas/Hud/ObjectivePanel"}}});

  json hudObj = object("Hud");
  hudObj["components"] = {fill(), levels::backToRoadWatch("Canvas/Hud")};
  hudObj["children"] = {levels::hudTimer(), coins, levels::pauseButton(kKit, "Canvas/PausePannel"),
                        levels::resetButton(kKit), levels::backToRoadButton(kKit, "Canvas/Hud"),
                        controlSet("CarControls", true), controlSet("BikeControls", false), parkingImage,
                        levels::objectivePanel(kKit)};

  levels::HudPanelsStyle style;
  style.failHint = "Every vehicle to its bay, in time!";
  levels::HudPanels panels = levels::hudPanels(kKit, style);
  // The steering buttons go while paused: the medium rectangle takes their corner.
  levels::hideWhileShown(panels.pause, {"Canvas/Hud/CarControls/Steer/Left", "Canvas/Hud/CarControls/Steer/Right",
                                        "Canvas/Hud/BikeControls/Steer/Left", "Canvas/Hud/BikeControls/Steer/Right"});
  c["children"] = {hudObj, cabControls(), panels.pause, panels.complete, panels.fail,
                   levels::keysCard(kKit, "Canvas",
                                    {"handbrake", "reset", "back_to_road", "camera", "horn", "indicator_left", "indicator_right",
                                     "hazard", "pause", "restart", "home", "next", "back", "keys"})};
  return c;
}

// A camera rig with the win confetti and the pickup sparkle in front of it.
json cameraRig(const std::string& name, json rigComponent) {
  json o = object(name);
  // Both rigs, and the effects inside them, start inactive. The spawner is given the rigs by name,
  // and the HUD gets the effects as paths like "CarCamera/Confetti".
  o["active"] = false;
  o["components"] = {json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClip", 600}}, rigComponent};
  json confetti = object("Confetti");
  confetti["active"] = false;
  confetti["position"] = vec({0, 3, 6});
  confetti["components"] = {json{{"type", "ParticleSystem"}, {"preset", "confetti"}, {"rate", 90}, {"area", vec({4, 0, 2})}}};
  json sparkle = object("CoinSparkle");
  sparkle["active"] = false;
  sparkle["position"] = vec({0, 0.6f, 9});
  sparkle["components"] = {json{{"type", "ParticleSystem"},
                                {"preset", "coins"},
                                {"rate", 30},
                                {"size", 0.12f},
                                {"color", "#ffd21f"},
                                {"area", vec({1.5f, 0, 1})}}};
  o["children"] = {confetti, sparkle};
  return o;
}

json policeCar() {
  json p = object("PoliceCar");
  // The car belongs to the scene and not to a level, so one place has to suit all twenty. Every
  // first leg begins with a straight of at least 18 m, so at z = 10 the lane is still at x = 0,
  // well to the right of the car.
  p["position"] = vec({-9, 0, 10});
  p["rotation"] = vec({0, 10, 0});
  p["components"] = {mesh("car", {"#f4f4f4", "#1a1c20"}, true), box({2.0f, 1.5f, 4.5f}, {0, 0.75f, 0}),
                     json{{"type", "AudioSource"}, {"clip", "synth:siren"}, {"loop", true}, {"playOnAwake", true}, {"volume", 0.35f}},
                     json{{"type", "Animator"}, {"controller", "siren_blink"}}};
  json bar = object("LightBar");
  bar["position"] = vec({0, 1.55f, 0});
  bar["scale"] = vec({1.3f, 0.12f, 0.3f});
  bar["components"] = {mesh("box", {"#202226"})};
  json red = object("SirenRed");
  red["position"] = vec({-0.35f, 1.68f, 0});
  red["scale"] = vec({0.5f, 0.16f, 0.28f});
  red["components"] = {mesh("box", {"SirenRed"})};
  json blue = object("SirenBlue");
  blue["position"] = vec({0.35f, 1.68f, 0});
  blue["scale"] = vec({0.5f, 0.16f, 0.28f});
  blue["components"] = {mesh("box", {"SirenBlue"})};
  json stripe = object("Stripe");
  stripe["position"] = vec({0, 0.75f, 0});
  stripe["scale"] = vec({2.05f, 0.18f, 3.6f});
  stripe["components"] = {mesh("box", {"#1d4fd8"})};
  p["children"] = {bar, red, blue, stripe};
  return p;
}

json scene(const std::vector<int>& times, const std::vector<double>& stars = {}) {
  json objects = json::array();
  json ground = object("Ground");
  ground["scale"] = vec({900, 1, 900});
  ground["components"] = {mesh("plane", {"GrassField"}), box({1, 1, 1}, {0, -0.5f, 0})};
  objects.push_back(ground);
  objects.push_back(object("LevelParent"));

  json spawner = object("GameController");
  spawner["components"] = {json{{"type", kSpawner},
                                {"LevelParent", "LevelParent"},
                                {"CarController", "Canvas/Hud/CarControls"},
                                {"CarCamera", "CarCamera"},
                                {"BikeController", "Canvas/Hud/BikeControls"},
                                {"BikeCamera", "BikeCamera"},
                                {"animateArrowMat", "ChainArrow"},
                                {"animateArrowMat1", "ChainArrowBike"},
                                {"animateSpeed", 2}}};
  objects.push_back(spawner);

  json hud = object("UiManager");
  json links = levels::sessionLinks(kHud);
  links["SoundFx"] = "SoundFx";
  levels::withWinCoins(links);
  links["coinstxt"] = "Canvas/Hud/Coins/Value";
  links["policesiren"] = "PoliceCar";
  links["cam"] = "BikeCamera";
  links["followcam"] = "CarCamera";
  links["confettiFx"] = {"CarCamera/Confetti", "BikeCamera/Confetti"};
  links["power_particles"] = {"CarCamera/CoinSparkle", "BikeCamera/CoinSparkle", "Canvas/Hud/Coins/PickupFlash"};
  hud["components"] = {links, json{{"type", "PanelSwitch"}}};
  objects.push_back(hud);

  json timer = levels::countdown("TimeControllerBike", "Canvas/FailPannel", "Canvas/CompletePannel", times, stars);
  objects.push_back(timer);

  std::vector<std::string> sentences;
  for (int i = 0; i < 20; ++i) sentences.push_back(objectiveText(i));
  objects.push_back(levels::objectiveStatement(sentences));

  objects.push_back(levels::soundFx());
  objects.push_back(policeCar());
  objects.push_back(cameraRig("CarCamera", json{{"type", "FollowCamera"}, {"distance", 9}, {"height", 3.6f}, {"pitchAngle", 12}}));
  objects.push_back(cameraRig("BikeCamera", json{{"type", "MotorbikeCamera"}, {"distance", 5.5f}, {"height", 2.4f}}));
  objects.push_back(canvas());
  return json{{"objects", objects}};
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content;
  if (!levels::contentFolder(argc, argv, "bike_transport_levels", content)) return 2;
  const std::string banner = "// Made by tools/bike_transport_levels.cpp: change the description there and run it again.\n";
  const fs::path sceneFile = content / "scenes" / "bike_transport_mode.json";
  // A long time for every slot first, so the measuring drives never run out of it.
  bool ok = levels::writeFile(sceneFile, banner, scene(std::vector<int>(10, 600)));
  for (int i = 0; i < 20 && ok; ++i) {
    fs::path file = content / "templates" / "BikeTransportLevels" / ("Level" + std::to_string(i + 1) + ".json");
    ok &= levels::writeFile(file, banner, Builder(kLevels[i], i).level());
  }
  std::vector<double> slowest(10, 0), drives;
  for (int i = 0; i < 20 && ok; ++i) {
    double used = levels::autopilotSeconds(content.string(), 3, i, 590);
    drives.push_back(used);
    if (used < 0) {
      std::cerr << "bike_transport_levels: the autopilot could not win level " << i << "\n";
      ok = false;
      break;
    }
    std::cout << "level " << i << ": " << used << " s by autopilot\n";
    slowest[static_cast<size_t>(i % 10)] = std::max(slowest[static_cast<size_t>(i % 10)], used);
  }
  std::vector<int> times;
  for (int s = 0; s < 10; ++s) {
    // And the newcomer's reading of the objective's pages, at the start and at every hand-over (the
    // autopilot drives on while they type).
    float reading = 0;
    for (int i = s; i < 20; i += 10) {
      float level = levels::objectiveReadingSeconds(objectiveText(i));
      for (size_t k = 1; k < std::char_traits<char>::length(kLevels[i].chain); ++k)
        level += levels::objectiveReadingSeconds(handOverText(i, k), false);
      reading = std::max(reading, level);
    }
    times.push_back(5 * static_cast<int>(std::ceil((slowest[static_cast<size_t>(s)] * marginFactor(s) + reading) / 5.0)));
  }
  if (ok) ok &= levels::writeFile(sceneFile, banner, scene(times, levels::starTimes(drives, times)));
  std::cout << (ok ? "bike_transport_levels: wrote 20 levels and the scene under " : "bike_transport_levels: FAILED under ")
            << content.string() << "\n";
  return ok ? 0 : 1;
}
