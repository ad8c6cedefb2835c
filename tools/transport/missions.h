// SPDX-License-Identifier: MIT
// The truck transport missions with vehicles of their own (chains of trucks, two-bay refuelling,
// the lifter and dumper, the big truck), and the table of every mission family.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/level_json.h"
#include "tools/transport/cut_scenes.h"

using namespace levels;
using rh::Vec3;

namespace {

// ---- missions with vehicles of their own: chains, two-bay refuelling, lifter, big truck ----------

// A truck of the missions below: its model `body` (cab, chassis and load), lights and four small
// parts, so that its eighth child is the roof beacon, the part the refuelling bays and the lifter
// switch off on arrival. The vehicle package adds "All Audio Sources" after these.
json missionTruck(const std::string& name, json body, bool active = true,
                  const char* kind = "Truck", float mass = 9000) {
  json t = object(name);
  t["tag"] = "Player";
  if (!active) t["active"] = false;
  t["components"] = {json{{"type", "Rigidbody"}, {"mass", mass}},
                     box({2.5f, 3.4f, 8.4f}, {0, 1.7f, 0}),
                     json{{"type", "CarController"}, {"kind", kind}, {"engineVolume", 0.6f}}};
  auto part = [](const char* n, Vec3 at, Vec3 scale, const char* model, const char* colour) {
    json o = object(n);
    o["position"] = vec(at);
    o["scale"] = vec(scale);
    o["components"] = {mesh(model, {colour})};
    return o;
  };
  json beacon = part("Beacon", {0, 3.3f, 2.6f}, {0.5f, 0.22f, 0.3f}, "box", "LampGlow");
  t["children"] = {body,
                   part("HeadLights", {0, 1.1f, 4.05f}, {2.0f, 0.25f, 0.1f}, "box", "LampGlow"),
                   part("TailLights", {0, 1.0f, -4.05f}, {2.1f, 0.2f, 0.1f}, "box", "#d01818"),
                   part("MirrorL", {-1.4f, 2.3f, 3.2f}, {0.1f, 0.4f, 0.25f}, "box", "#303236"),
                   part("MirrorR", {1.4f, 2.3f, 3.2f}, {0.1f, 0.4f, 0.25f}, "box", "#303236"),
                   part("Exhaust", {-1.1f, 2.6f, 2.1f}, {0.16f, 1.6f, 0.16f}, "cylinder", "#8a8f98"),
                   part("Bumper", {0, 0.55f, 4.2f}, {2.4f, 0.25f, 0.15f}, "box", "#d5d8dc"),
                   beacon,
                   cabKit(true)};  // after the beacon: the cab controls' views, lamps and wiper
  return t;
}

// A truck's model: cab and chassis with what it carries on its bed.
json truckBody(const char* name, const char* cabColour, json load) {
  json b = object(name);
  b["components"] = {mesh("truck_cab", {cabColour}, true), mesh("truck_chassis", {"#303236"}, true)};
  b["children"] = load;
  return b;
}
json tankLoad() {
  json tank = object("Tank");
  tank["components"] = {mesh("tanker_body", {"TankSteel"}, true)};
  return json::array({tank});
}
json carrierLoad(const char* colour) {
  json frame = object("Carrier");
  frame["components"] = {mesh("transporter_body", {colour}, true)};
  return json::array({frame});
}

// Arc length of the route at each of its samples.
std::vector<float> arcLengths(const Level& lv) {
  std::vector<float> out{0};
  for (size_t i = 1; i < lv.route.size(); ++i) {
    const Vec3 a = lv.route[i - 1].p, b = lv.route[i].p;
    out.push_back(out.back() + std::hypot(b.x - a.x, b.z - a.z));
  }
  return out;
}

// The straight sample nearest `fraction` of the route with `before` m of straight road behind it
// and `after` m ahead: where a vehicle of a chain stops and the next one starts.
size_t yardSample(const Level& lv, float fraction, float before, float after) {
  std::vector<float> arc = arcLengths(lv);
  float want = arc.back() * fraction;
  auto straightAround = [&](size_t i) {
    for (size_t k = 0; k < lv.route.size(); ++k)
      if (lv.route[k].arc && arc[k] > arc[i] - before && arc[k] < arc[i] + after) return false;
    return arc[i] > before && arc[i] + after < arc.back();
  };
  size_t best = 0;
  float bestGap = 1e9f;
  for (size_t i = 0; i < lv.route.size(); ++i)
    if (straightAround(i) && std::fabs(arc[i] - want) < bestGap) {
      bestGap = std::fabs(arc[i] - want);
      best = i;
    }
  return best;
}

// The sample `metres` further along the route than `from`.
size_t sampleAhead(const Level& lv, size_t from, float metres) {
  std::vector<float> arc = arcLengths(lv);
  size_t i = from;
  while (i + 1 < lv.route.size() && arc[i] < arc[from] + metres) ++i;
  return i;
}

// The level object's child named `name`, taken out of the level.
json takeChild(Level& lv, const std::string& name) {
  for (size_t i = 0; i < lv.children.size(); ++i)
    if (lv.children[i]["name"] == name) {
      json out = lv.children[i];
      lv.children.erase(lv.children.begin() + static_cast<long>(i));
      return out;
    }
  return json();
}

// Parked cars and roadside props within `radius` of `at` go, so a stop, a start or a truck pulled
// over there has room.
void clearAround(Level& lv, Vec3 at, float radius) {
  for (json& group : lv.children) {
    if (group["name"] != "Traffic" && group["name"] != "Scenery") continue;
    json kept = json::array();
    for (json& c : group["children"]) {
      Vec3 p{c["position"][0].get<float>(), 0, c["position"][2].get<float>()};
      if (std::hypot(p.x - at.x, p.z - at.z) >= radius) kept.push_back(c);
    }
    group["children"] = kept;
  }
}

// A vehicle at a route sample, facing along the road.
void placeAt(json& vehicle, const Sample& s) {
  vehicle["position"] = vec(s.p);
  vehicle["rotation"] = vec({0, s.heading, 0});
}

// A stop's group: its marker and the route the vehicle that parks there drives. Switched off when
// that vehicle parks, on when the vehicle before hands over, so the autopilot always follows the
// route of the vehicle being driven.
json stopGroup(const Level& lv, const std::string& name, bool active, json marker, size_t from, size_t to) {
  json g = object(name);
  if (!active) g["active"] = false;
  const Sample& s = lv.route[to];
  marker["name"] = "Marker";
  g["children"] = {marker, autopilotRoute(lv, from, to, s.p + dirOf(s.heading) * 2.0f)};
  return g;
}

// Cheering figures beside the road before a stop: one of them, picked at random, jumps up for 2 s
// when the player's vehicle passes.
json cheeringFans(const Level& lv, size_t at) {
  const Sample& s = lv.route[at];
  json fans = object("Fans");
  fans["position"] = vec(s.p);
  fans["rotation"] = vec({0, s.heading, 0});
  json figures = json::array(), refs = json::array();
  const char* shirts[] = {"#e23b3b", "#2f8cff", "#22b35e"};
  for (int k = 0; k < 3; ++k) {
    json f = object("Fan" + std::to_string(k + 1));
    f["active"] = false;
    f["position"] = vec({-(lv.d.road * 0.5f + 2.0f), 0, -4.0f + 4.0f * k});
    f["rotation"] = vec({0, 90, 0});
    f["components"] = {mesh("rider", {shirts[k], "#f2f2f2"}, true)};
    figures.push_back(f);
    refs.push_back(lv.path + "/Fans/Fan" + std::to_string(k + 1));
  }
  json trigger = object("Cheer");
  trigger["components"] = {box({lv.d.road, 3, 3}, {0, 1.5f, 0}, true), json{{"type", "rampjump"}, {"Girl", refs}}};
  figures.push_back(trigger);
  fans["children"] = figures;
  return fans;
}

// Vehicle chain: two trucks (three on the longest routes) share the route; each drives its part to
// a yard, parks, and 2 s later the next one takes over just past it while the parked one pulls over
// to the roadside.
void vehicleChain(Level& lv) {
  const int n = lv.index >= 25 ? 3 : 2;
  json finalMarker = takeChild(lv, "ParkingPoint");
  takeChild(lv, "Route");
  std::vector<size_t> stops;
  for (int k = 1; k < n; ++k) stops.push_back(yardSample(lv, static_cast<float>(k) / n, 20, 34));
  stops.push_back(lv.route.size() - 1);
  const char* cabs[] = {"#e8a317", "#2a6fdb", "#1f9e5a"};
  const char* carriers[] = {"#d8232a", "#f5b400", "#7b3fbf"};
  const char* cabNames[] = {"yellow", "blue", "green"};
  auto stopName = [&](int k) { return k == n - 1 ? std::string("ParkingPoint") : "Yard" + std::to_string(k + 1); };
  size_t from = 0;
  for (int k = 0; k < n; ++k) {
    const std::string name = "Truck" + std::to_string(k + 1);
    json load = k == 0 ? tankLoad() : carrierLoad(carriers[k]);
    json truck = missionTruck(name, truckBody("Body", cabs[k], load), k == 0);
    placeAt(truck, lv.route[from]);
    const Sample& stop = lv.route[stops[k]];
    json marker = k == n - 1 ? finalMarker : markerObject("Marker", stop.p, stop.heading, lv.d.marker);
    lv.children.push_back(stopGroup(lv, stopName(k), k == 0, marker, from, stops[k]));
    if (k < n - 1) {
      // Parked, the truck pulls over onto the roadside, clear of the next one's road.
      Vec3 aside = stop.p + rightOf(stop.heading) * (lv.d.road * 0.5f + 2.6f);
      truck["components"].push_back(json{{"type", "PakingPointfor1stVehcile"},
                                         {"Nextcar", lv.path + "/Truck" + std::to_string(k + 2)},
                                         {"Next_ParkingPoint", lv.path + "/" + stopName(k + 1)},
                                         {"ParkingPoint", lv.path + "/" + stopName(k)},
                                         {"parkingPos", vec(aside)},
                                         {"nextObjective", std::string("Now drive the ") + cabNames[k + 1] + " truck " +
                                                               (k + 2 == n ? "to the last marker." : "to the next yard.")}});
      clearAround(lv, stop.p, 30);
      from = sampleAhead(lv, stops[k], 16);
      clearAround(lv, lv.route[from].p, 14);
    } else {
      truck["components"].push_back(
          json{{"type", "PakingPointfor2ndVehcile"}, {"ParkingPoint", lv.path + "/" + stopName(k)}});
    }
    lv.children.push_back(truck);
  }
  lv.children.push_back(cheeringFans(lv, sampleAhead(lv, 0, 40)));
}

// A fuel station beside a bay, copied from its template where the bay's stand is.
json fuelStationStand(const Level& lv, const std::string& name, const Sample& s) {
  json stand = object(name);
  stand["position"] = vec(s.p - rightOf(s.heading) * (lv.d.road * 0.5f + 4.5f));
  stand["rotation"] = vec({0, s.heading, 0});
  stand["components"] = {json{{"type", "instenciat"}, {"env", "TransportProps/FuelStation"}}};
  return stand;
}

// Checkpoint gates on the road between two samples: only the next one shows, with a colour-cycling
// arrow over it, and each passed gate reveals the one after it.
json checkpointGates(const Level& lv, size_t from, size_t to, int count) {
  json gates = object("Checkpoints");
  json list = json::array();
  std::vector<float> arc = arcLengths(lv);
  for (int k = 0; k < count; ++k) {
    float want = arc[from] + (arc[to] - arc[from]) * (k + 1) / (count + 1);
    size_t i = from;
    while (i < to && arc[i] < want) ++i;
    const Sample& s = lv.route[i];
    const std::string name = "Gate" + std::to_string(k + 1);
    json g = object(name);
    if (k > 0) g["active"] = false;
    g["position"] = vec(s.p);
    g["rotation"] = vec({0, s.heading, 0});
    json activate{{"type", "Activate"}};
    if (k + 1 < count) activate["checkPoint"] = lv.path + "/Checkpoints/Gate" + std::to_string(k + 2);
    else activate["isLast"] = true;
    g["components"] = {box({lv.d.road, 3, 1.5f}, {0, 1.5f, 0}, true),
                       json{{"type", "AudioSource"}, {"clip", "synth:checkpoint"}, {"volume", 0.8f}},
                       json{{"type", "checkpoint"}, {"CheckPointSound", lv.path + "/Checkpoints/" + name}}, activate};
    json posts = json::array();
    for (float side : {-1.0f, 1.0f}) {
      json post = object(side < 0 ? "PostL" : "PostR");
      post["position"] = vec({side * (lv.d.road * 0.5f + 0.3f), 1.6f, 0});
      post["scale"] = vec({0.3f, 3.2f, 0.3f});
      post["components"] = {mesh("box", {"#ffd21f"})};
      posts.push_back(post);
    }
    json arrow = object("Arrow");
    arrow["position"] = vec({0, 4.2f, 0});
    arrow["rotation"] = vec({90, 0, 0});
    arrow["components"] = {mesh("arrow", {"#ffffff"}),
                           json{{"type", "Indicator"},
                                {"arrow", lv.path + "/Checkpoints/" + name + "/Arrow"},
                                {"col", {"#ffd21f", "#ff8a1f", "#ff3b3b", "#ff8a1f"}}}};
    posts.push_back(arrow);
    g["children"] = posts;
    list.push_back(g);
  }
  gates["children"] = list;
  return gates;
}

// Two-bay refuelling: two tankers, each driven into its filling bay, where the fill button (or
// 5 s of waiting) runs the fuel gauge; after the first, the second takes over just past its bay.
// The gauge is the HUD's, which the spawner gives the bays (a level names nothing outside itself).
void twoBayRefuel(Level& lv) {
  json finalMarker = takeChild(lv, "ParkingPoint");
  takeChild(lv, "Route");
  const size_t bay1 = yardSample(lv, 0.5f, 20, 34), last = lv.route.size() - 1;
  const size_t start2 = sampleAhead(lv, bay1, 16);
  clearAround(lv, lv.route[bay1].p, 30);
  clearAround(lv, lv.route[start2].p, 14);
  json first = missionTruck("Tanker1", truckBody("Body", "#e8a317", tankLoad()));
  placeAt(first, lv.route[0]);
  first["components"].push_back(json{{"type", "ParkingCollider1st"},
                                     {"Nextcar", lv.path + "/Tanker2"},
                                     {"Next_ParkingPoint", lv.path + "/Bay2"},
                                     {"ParkingPoint", lv.path + "/Bay1"}});
  json second = missionTruck("Tanker2", truckBody("Body", "#d8232a", tankLoad()), false);
  placeAt(second, lv.route[start2]);
  second["components"].push_back(
      json{{"type", "ParkingCollider2nd"}, {"ParkingPoint", lv.path + "/Bay2"}});
  const Sample& s1 = lv.route[bay1];
  lv.children.push_back(stopGroup(lv, "Bay1", true, markerObject("Marker", s1.p, s1.heading, lv.d.marker), 0, bay1));
  lv.children.push_back(stopGroup(lv, "Bay2", false, finalMarker, start2, last));
  lv.children.push_back(fuelStationStand(lv, "Station1", s1));
  lv.children.push_back(fuelStationStand(lv, "Station2", lv.route[last]));
  lv.children.push_back(checkpointGates(lv, sampleAhead(lv, 0, 20), bay1 > 24 ? bay1 - 24 : bay1, 3));
  lv.children.push_back(first);
  lv.children.push_back(second);
}

// The depot gate of a lifter level: two sliding doors that stand open while anything is near.
json depotGate(const Level& lv, const Sample& s) {
  json gate = object("DepotGate");
  gate["position"] = vec(s.p);
  gate["rotation"] = vec({0, s.heading, 0});
  const std::string path = lv.path + "/DepotGate";
  json children = json::array();
  for (float side : {-1.0f, 1.0f}) {
    const char* name = side < 0 ? "LeftDoor" : "RightDoor";
    json door = object(name);
    door["position"] = vec({side * lv.d.road * 0.25f, 0, 0});
    door["components"] = {json{{"type", "Animator"}, {"controller", side < 0 ? "door_slide_left" : "door_slide_right"}}};
    json panel = object("Panel");
    json leaf = object("Leaf");
    leaf["position"] = vec({0, 1.6f, 0});
    leaf["scale"] = vec({lv.d.road * 0.5f, 3.2f, 0.2f});
    leaf["components"] = {mesh("box", {"#f2c81f"}, true)};
    panel["children"] = {leaf};
    door["children"] = {panel};
    children.push_back(door);
    json post = object(side < 0 ? "PostL" : "PostR");
    post["position"] = vec({side * (lv.d.road * 0.5f + 0.4f), 2.0f, 0});
    post["scale"] = vec({0.5f, 4.0f, 0.5f});
    post["components"] = {mesh("box", {"#5a5f66"}, true)};
    children.push_back(post);
  }
  // The doors see a vehicle coming from 10 m out and close behind it.
  json sensor = object("Sensor");
  sensor["components"] = {box({lv.d.road, 3, 20}, {0, 1.5f, 0}, true),
                          json{{"type", "doorclose"}, {"leftdoor", path + "/LeftDoor"}, {"rightdoor", path + "/RightDoor"}}};
  children.push_back(sensor);
  gate["children"] = children;
  return gate;
}

// The lifting truck's models: the lifter, whose lift rises, and the loaded dumper it becomes.
// The mast is stretched upright so that the lift's rise (local Y 0.35 to 1.15) carries the crate
// 2 m up, clear above the cab; what stands on the lift is shrunk back by the same factor.
constexpr float kMastStretch = 2.5f;
json lifterBody() {
  json b = truckBody("LifterBody", "#f5b400", json::array());
  json mast = object("Mast");
  mast["position"] = vec({0, 1.0f, -1.4f});
  mast["scale"] = vec({1, kMastStretch, 1});
  json frame = object("Frame");
  frame["scale"] = vec({0.62f, 1.0f / kMastStretch, 0.62f});
  frame["components"] = {mesh("lift_frame", {"#5a5f66"}, true)};
  json lift = object("Lift");
  lift["position"] = vec({0, 0.35f, 0});
  lift["components"] = {json{{"type", "Animator"}, {"controller", "lift_idle"}}};
  json deck = object("Deck");
  deck["scale"] = vec({0.62f, 1.0f / kMastStretch, 0.62f});
  deck["components"] = {mesh("lift", {"#f5b400"}, true)};
  json crate = object("Crate");
  crate["position"] = vec({0, 0.9f / kMastStretch, 0});
  crate["scale"] = vec({1.8f, 1.5f / kMastStretch, 3.2f});
  crate["components"] = {mesh("box", {"#9b6a3c"}, true)};
  lift["children"] = {deck, crate};
  mast["children"] = {frame, lift};
  b["children"] = {mast};
  return b;
}
// The dumper tips as it comes (animation "dumper_tip", 2.6 s, inside the 3 s before the level is
// won): its bed swings up about the rear hinge, the load slides out and a heap grows behind.
json loadedDumper() {
  json hinge = object("Tipper");  // the bed's pivot at its rear edge
  hinge["position"] = vec({0, 1.4f, -4.0f});
  json bed = object("Bed");
  bed["position"] = vec({0, 0.6f, 2.6f});
  bed["scale"] = vec({2.4f, 1.2f, 5.2f});
  bed["components"] = {mesh("box", {"#f2c81f"}, true)};
  json pile = object("Load");
  pile["position"] = vec({0, 1.4f, 2.6f});
  pile["scale"] = vec({2.1f, 0.9f, 4.6f});
  pile["components"] = {mesh("sphere", {"#6b4a2b"}, true)};
  hinge["children"] = {bed, pile};
  json heap = object("Heap");
  heap["position"] = vec({0, 0, -6.2f});
  heap["scale"] = vec({0.01f, 0.01f, 0.01f});
  heap["components"] = {mesh("sphere", {"#6b4a2b"}, true)};
  json d = truckBody("LoadedDumper", "#f5b400", json::array({hinge, heap}));
  d["components"].push_back(json{{"type", "Animator"}, {"controller", "dumper_tip"}});
  d["active"] = false;
  return d;
}

// Lifter and dumper: a pickup leads to the depot gate, where the lifting truck takes over; at the
// marker it raises its lift, is swapped for the loaded dumper, and the level is won. The spawner
// gives both vehicles the HUD's driving controls.
void lifterDumper(Level& lv) {
  json finalMarker = takeChild(lv, "ParkingPoint");
  takeChild(lv, "Route");
  const size_t gate = yardSample(lv, 0.45f, 24, 34), last = lv.route.size() - 1;
  const size_t start2 = sampleAhead(lv, gate, 14);
  clearAround(lv, lv.route[gate].p, 30);
  clearAround(lv, lv.route[start2].p, 14);
  const Sample& g = lv.route[gate];

  json leader = object("Pickup");
  leader["tag"] = "Player";
  placeAt(leader, lv.route[0]);
  leader["components"] = {json{{"type", "Rigidbody"}, {"mass", 1800}},
                          box({1.9f, 1.65f, 4.86f}, {0, 0.82f, 0}),
                          json{{"type", "CarController"}, {"kind", "Car"}, {"engineVolume", 0.5f}},
                          mesh("car_pickup", {"#2a6fdb", "#222428"}, true),
                          json{{"type", "Lifter"},
                               {"Nextcar", lv.path + "/LiftTruck"},
                               {"Next_ParkingPoint", lv.path + "/ParkingPoint"},
                               {"ParkingPoint", lv.path + "/GateStop"},
                               {"nextObjective", "Now drive the lift truck to the green marker by the dumper."}}};
  // The hand-over trigger lies across the road just inside the gate.
  json hurdle = object("Handover");
  hurdle["tag"] = "Hurdles";
  hurdle["position"] = vec(g.p);
  hurdle["rotation"] = vec({0, g.heading, 0});
  hurdle["components"] = {box({lv.d.road, 2, 2}, {0, 1, 0}, true)};

  json truck = missionTruck("LiftTruck", lifterBody(), false);
  truck["children"].push_back(loadedDumper());
  placeAt(truck, lv.route[start2]);
  const std::string t = lv.path + "/LiftTruck";
  truck["components"].push_back(json{{"type", "LifterFinalPoint"},
                                     {"ParkingPoint", lv.path + "/ParkingPoint"},
                                     {"dumperCar", t + "/LoadedDumper"},
                                     {"liftercar", t + "/LifterBody"},
                                     {"lifter", t + "/LifterBody/Mast/Lift"},
                                     {"liftView", t + "/LiftView"}});
  // From behind, the follow camera would see the tip end on: this one watches from the side.
  json view = object("LiftView");
  view["active"] = false;
  view["position"] = vec({-15, 7, -2.5f});
  view["rotation"] = vec({18, 80, 0});
  view["components"] = {json{{"type", "Camera"}, {"fieldOfView", 55}, {"depth", 1}, {"farClip", 600}}};
  truck["children"].push_back(view);
  json stop = object("GateStop");
  json glow = object("Glow");
  glow["position"] = vec(g.p + Vec3{0, 0.03f, 0});
  glow["rotation"] = vec({0, g.heading, 0});
  glow["scale"] = vec({lv.d.road - 1, 1, 6});
  glow["components"] = {mesh("plane", {"MarkerGlow"})};
  stop["children"] = {glow, autopilotRoute(lv, 0, gate, g.p + dirOf(g.heading) * 1.0f)};
  lv.children.push_back(stop);
  lv.children.push_back(hurdle);
  lv.children.push_back(depotGate(lv, lv.route[sampleAhead(lv, gate, 4)]));
  lv.children.push_back(stopGroup(lv, "ParkingPoint", false, finalMarker, start2, last));
  lv.children.push_back(leader);
  lv.children.push_back(truck);
}

// Stars over the depot: they come up one after another, and again each time the player brakes.
json depotStars(const Level& lv) {
  json stars = object("DepotStars");
  stars["position"] = vec(lv.marker + lv.fwd() * 10 + Vec3{0, 7, 0});
  stars["rotation"] = vec({0, lv.heading + 180, 0});
  json list = json::array(), refs = json::array();
  for (int k = 0; k < 3; ++k) {
    json s = object("Star" + std::to_string(k + 1));
    s["position"] = vec({-2.2f + 2.2f * k, k == 1 ? 0.6f : 0.0f, 0});
    s["scale"] = vec({1.6f, 1.6f, 1.6f});
    s["components"] = {mesh("star", {"#ffd21f"})};
    list.push_back(s);
    refs.push_back(lv.path + "/DepotStars/Star" + std::to_string(k + 1));
  }
  stars["components"] = {json{{"type", "starFxController"}, {"starFX", refs}, {"ea", 3}, {"delay", 0.5f}}};
  stars["children"] = list;
  return stars;
}

// The depot's trailer with its loading ramp: its two planks swing down when the big truck rolls
// up to it, holding the truck a moment.
json depotTrailer(const Level& lv) {
  json trailer = object("DepotTrailer");
  trailer["position"] = vec(lv.marker + lv.fwd() * 12);
  trailer["rotation"] = vec({0, lv.heading + 180, 0});
  const std::string path = lv.path + "/DepotTrailer";
  json ramp = object("Ramp");
  ramp["position"] = vec({0, 1.35f, -4.3f});
  ramp["components"] = {json{{"type", "Animator"}, {"controller", "ramp_slide"}}};
  json planks = json::array();
  for (float x : {-0.7f, 0.7f}) {
    json p = object(x < 0 ? "Plank1" : "Plank2");
    p["position"] = vec({x, 0, 0});
    p["rotation"] = vec({-80, 0, 0});
    json board = object("Board");
    board["position"] = vec({0, 0, -1.6f});
    board["scale"] = vec({0.9f, 0.08f, 3.2f});
    board["components"] = {mesh("box", {"#8a8f98"})};
    p["children"] = {board};
    planks.push_back(p);
  }
  ramp["children"] = planks;
  trailer["components"] = {mesh("trailer", {"#2a6fdb", "#303236"}, true),
                           json{{"type", "levelobjects"}, {"plank1", path + "/Ramp/Plank1"}, {"plank2", path + "/Ramp/Plank2"}}};
  trailer["children"] = {ramp};
  return trailer;
}

// Big truck: money on the road pays 50 coins a note, each bend announces itself with the turn
// signal, and the depot's connector at the end wins the level.
void bigTruck(Level& lv) {
  // The marker's trigger is the connector the truck backs its load onto.
  for (json& c : lv.children)
    if (c["name"] == "ParkingPoint")
      for (json& part : c["children"])
        if (part["name"] == "ParkPoint") {
          part["name"] = "Connector";
          part["tag"] = "Connector";
        }
  json truck = missionTruck("BigTruck", truckBody("Body", "#7b3fbf", carrierLoad("#d5d8dc")), true,
                            "Truck", 12000);
  placeAt(truck, lv.route[0]);
  truck["components"].push_back(json{{"type", "Big_Truck_Manager"}});
  lv.children.push_back(truck);

  std::vector<float> arc = arcLengths(lv);
  json money = object("Money");
  json notes = json::array();
  float nextAt = 30;
  for (size_t i = 0; i < lv.route.size(); ++i) {
    if (arc[i] < nextAt || arc[i] > arc.back() - 30) continue;
    nextAt = arc[i] + 34;
    const Sample& s = lv.route[i];
    json m = object("Cash" + std::to_string(notes.size() + 1));
    m["tag"] = "Money";
    m["position"] = vec(s.p + Vec3{0, 1.6f, 0});
    m["rotation"] = vec({0, s.heading, 0});
    m["scale"] = vec({1.4f, 1.4f, 1.4f});
    m["components"] = {mesh("coin", {"#ffc21f"}), box({2.4f, 2.0f, 1.2f}, {0, 0, 0}, true)};
    notes.push_back(m);
  }
  money["children"] = notes;
  lv.children.push_back(money);

  json turns = object("Turns");
  json zones = json::array();
  for (size_t i = 1; i < lv.route.size(); ++i) {
    if (!lv.route[i].arc || lv.route[i - 1].arc) continue;
    const Sample& s = lv.route[i > 8 ? i - 8 : i];
    json z = object("Turn" + std::to_string(zones.size() + 1));
    z["tag"] = "Turn";
    z["position"] = vec(s.p);
    z["rotation"] = vec({0, s.heading, 0});
    z["components"] = {box({lv.d.road, 3, 2}, {0, 1.5f, 0}, true),
                       json{{"type", "AudioSource"}, {"clip", "synth:indicator"}, {"volume", 0.7f}}};
    zones.push_back(z);
  }
  turns["children"] = zones;
  lv.children.push_back(turns);

  // The ramp's trigger lies on the road before the connector.
  const Sample& r = lv.route[lv.route.size() - 1 > 14 ? lv.route.size() - 15 : 0];
  json rampTrigger = object("RampTrigger");
  rampTrigger["position"] = vec(r.p);
  rampTrigger["rotation"] = vec({0, r.heading, 0});
  rampTrigger["components"] = {box({lv.d.road, 3, 2}, {0, 1.5f, 0}, true),
                               json{{"type", "truckanimation"},
                                    {"player", lv.path + "/BigTruck"},
                                    {"truckplank", lv.path + "/DepotTrailer/Ramp"}}};
  lv.children.push_back(rampTrigger);
  lv.children.push_back(depotTrailer(lv));
  lv.children.push_back(depotStars(lv));
}

struct FamilyKind {
  Family family;
  const char* name;
  void (*build)(Level&);
};
const FamilyKind kFamilies[] = {
    {Family::OilCollection, "oil collection", oilCollection},
    {Family::PumpFilling, "pump filling", pumpFilling},
    {Family::VehicleChain, "vehicle chain", vehicleChain},
    {Family::TwoBayRefuel, "two-bay refuelling", twoBayRefuel},
    {Family::LifterDumper, "lifter and dumper", lifterDumper},
    {Family::BigTruck, "big truck", bigTruck},
};
const FamilyKind& kindOf(Family f) {
  for (const FamilyKind& k : kFamilies)
    if (k.family == f) return k;
  return kFamilies[0];
}

}  // namespace
