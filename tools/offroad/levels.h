// SPDX-License-Identifier: MIT
// The offroad levels of tools/offroad_levels.cpp: the table that describes them, the route's
// geometry, and the pieces a level is built of (ground, banks, barriers, fuel stops, trailers,
// coins, the destination), its intro fly-over and the environment every level copies.
#pragma once

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "tools/level_edge.h"
#include "tools/level_json.h"

using namespace levels;
using rh::Vec3;

namespace {

// ---- the levels -------------------------------------------------------------------------------

// route: "S60" a straight of 60 m, "R45"/"L45" a right/left arc of 45 degrees (radius 28 m).
// along: what stands on the route, by metres from the start: "H80:2:60" a bank 2 m high and 60 m
// long to climb, "B120" a barrier, "F150" a fuel station, "T40:1" a standing trailer whose
// connector is named 1, "M60" a row of coins, "K100" a checkpoint. fill: the level ends with a fuel
// fill in its closing scene.
struct LevelDesc {
  const char* route;
  const char* along;
  bool fill;
  const char* statement;
};

const LevelDesc kLevels[15] = {
    {"S130 R30 S60", "M40 H85:1.4:50 K130", false,
     "Drive over the little hill and park on the green marker."},
    {"S90 L40 S90", "H45:1.8:60 M105 B140", false,
     "Climb the bank, wait for the barrier to open and reach the yard."},
    {"S80 R45 S60 L45 S70", "M15 H40:2.0:60 K95 F130 B215", false,
     "Fill up at the fuel station on the way, then head for the barrier."},
    {"S100 R60 S80", "T35:0 M110 H160:1.2:50", true,
     "Hitch the trailer standing by the track and bring it to the depot for a fill."},
    {"S90 L30 S70 R30 S80", "B45 M95 H140:2.2:50 F210 K240", false,
     "The route is longer now: barrier first, then the hill and a fuel stop."},
    {"S110 R45 S70 L60 S70", "H55:2.4:70 B150 K175 M190 F255", false,
     "Steeper ground ahead. Keep the truck steady over the crest."},
    {"S80 L45 S80 R45 S90", "T35:1 M95 H142:1.3:60 B225 K260", true,
     "Pick up the trailer, climb with care and end with a fill at the depot."},
    {"S100 R60 S70 L60 S90", "H60:2.4:60 B145 F180 M215 H270:2.0:50", false,
     "Two hills and a fuel stop between them. Watch your time."},
    {"S90 L45 S80 R30 S70 L30 S60", "T35:2 B70 H152:1.3:60 K200 F240 M285", true,
     "A heavy trailer today: through the barrier, over the bank, refuel, and deliver."},
    {"S100 R45 S80 L45 S90 R30 S70", "H50:2.6:80 B140 F185 H270:2.2:70 M320 K350", false,
     "A long haul across the hills with a barrier and a fuel stop."},
    {"S110 L45 S90 R45 S90 L30 S80", "H55:2.6:80 B150 F195 K230 H289:2.4:70 M340 B375", false,
     "Two barriers and two big hills. Refuel halfway."},
    {"S90 R45 S80 L60 S90 R30 S80", "T35:0 B70 H152:1.4:60 M205 F240 B290 K320", true,
     "Hitch the trailer and take it through both barriers to the depot."},
    {"S100 L30 S90 R60 S80 L45 S90", "H50:2.8:80 B140 F180 H274:2.3:60 F360 M390 K410", false,
     "The steepest climbs yet, with two fuel stops on the way."},
    {"S90 R45 S90 L45 S90 R45 S80", "T35:1 B70 H157:1.5:70 M215 F245 B290 F355 M390", true,
     "A long trailer run: two barriers, a bank and two fuel stops."},
    {"S100 L45 S90 R60 S90 L30 S90 R30 S70", "T35:2 B75 H167:1.5:70 K225 F260 B310 H391:1.5:70 M445 F475 B500",
     true, "The last haul: the heaviest trailer over every kind of ground. Good luck, driver!"},
};

const float kArcRadius = 28;
const float kIntroSeconds = 5;
const float kTypingSpeed = 0.04f;
// The longest sentence (83 characters) is typed in about 4.2 s at 60 frames a second; the autopilot
// presses DRIVE once it is all on the card (a press while it types only shows the rest).
const float kReadSeconds = 5.5f;
const float kTrailerZ = -9.5f;  // where a hitched trailer hangs under the truck
const char* kTrailerColours[3] = {"#2f7fe0", "#d8343a", "#f2c81f"};

// ---- geometry --------------------------------------------------------------------------------


const Sample& at(const std::vector<Sample>& path, float along) {
  for (const Sample& s : path)
    if (s.along >= along) return s;
  return path.back();
}

// A bank across the route, as the "ridge" model draws it and its collider holds it.
struct Bank {
  Vec3 p;
  float heading, width, height, length;
  float heightAt(Vec3 q) const {
    Vec3 o = q - p;
    float x = (o.x * rightOf(heading).x + o.z * rightOf(heading).z) / width;
    float z = (o.x * dirOf(heading).x + o.z * dirOf(heading).z) / length;
    if (std::fabs(x) > 0.5f || std::fabs(z) > 0.5f) return 0;
    float a = std::clamp((0.5f - std::fabs(x)) / 0.2f, 0.0f, 1.0f);
    return height * (0.5f + 0.5f * std::cos(2 * rh::kPi * z)) * a * a * (3 - 2 * a);
  }
};

// Metres from the route's middle to the band of hills that edges the open ground.
const float kEdgeOffset = 36;

double r3(float f) { return std::round(static_cast<double>(f) * 1000.0) / 1000.0; }

// ---- the pieces of a level ---------------------------------------------------------------------

struct Level {
  const LevelDesc& d;
  int index;
  std::vector<Sample> path;
  std::vector<Bank> banks;
  unsigned rng;
  json children = json::array();
  std::string root;

  // Stops (barriers, fuel stations, trailers) stand on a straight, 12 m clear of any turn, and a
  // bank lies wholly on one, so nothing has to be met half-way round a corner.
  bool straightAround(float along, float clear) const {
    float h = at(path, along).heading;
    return along - clear >= 0 && along + clear <= path.back().along &&
           std::fabs(at(path, along - clear).heading - h) < 0.01f && std::fabs(at(path, along + clear).heading - h) < 0.01f;
  }
  std::string misplaced() const {
    std::istringstream in(d.along);
    std::string tok;
    while (in >> tok) {
      float a = 0, h = 0, l = 0;
      std::sscanf(tok.c_str() + 1, "%f:%f:%f", &a, &h, &l);
      if (std::string("BFT").find(tok[0]) != std::string::npos && !straightAround(a, 12)) return tok;
      if (tok[0] == 'H' && !straightAround(a, l * 0.5f + 6)) return tok;
    }
    return {};
  }

  Level(const LevelDesc& desc, int i)
      : d(desc), index(i), path(levels::tracePath(desc.route, kArcRadius)), rng(4321u + 131u * i), root("Level" + std::to_string(i + 1)) {
    std::istringstream in(d.along);
    std::string tok;
    while (in >> tok)
      if (tok[0] == 'H') {
        float a = 0, h = 0, l = 0;
        std::sscanf(tok.c_str() + 1, "%f:%f:%f", &a, &h, &l);
        const Sample& s = at(path, a);
        banks.push_back({s.p, s.heading, 44, h, l});
      }
  }

  unsigned next() {
    rng = rng * 1103515245u + 12345u;
    return (rng >> 16) & 0x7fff;
  }
  float rnd() { return static_cast<float>(next()) / 32767.0f; }

  float ground(Vec3 q) const {
    float h = 0;
    for (const Bank& b : banks) h = std::max(h, b.heightAt(q));
    return h;
  }
  Vec3 onGround(Vec3 q) const { return {q.x, ground(q), q.z}; }

  // Distance from q to the route's middle line.
  float offRoute(Vec3 q) const {
    float best = 1e9f;
    for (const Sample& s : path) best = std::min(best, std::hypot(s.p.x - q.x, s.p.z - q.z));
    return best;
  }

  json terrain() {
    json t = object("Terrain");
    json list = json::array();
    int n = 0;
    for (const Bank& b : banks) {
      json o = object("Bank" + std::to_string(++n));
      o["position"] = vec(b.p);
      o["rotation"] = vec({0, b.heading, 0});
      o["scale"] = vec({b.width, b.height, b.length});
      o["components"] = {mesh("ridge", {"#e4dcae"}), json{{"type", "MeshCollider"}, {"mesh", "ridge"}}};
      list.push_back(o);
    }
    // Rough ground beside the track: rocks and bushes near it, trees further out. Nothing of it
    // stops a vehicle.
    const Sample& end = path.back();
    int rocks = 0, trees = 0;
    for (float a = 8; a < end.along; a += 9) {
      const Sample& s = at(path, a);
      for (float side : {-1.0f, 1.0f}) {
        Vec3 q = s.p + rightOf(s.heading) * (side * (7.5f + 3 * rnd())) + dirOf(s.heading) * (4 * rnd() - 2);
        if (offRoute(q) < 7) continue;
        json rock = object("Rock" + std::to_string(++rocks));
        float size = 0.8f + 1.4f * rnd();
        rock["position"] = vec(onGround(q) + Vec3{0, size * 0.2f, 0});
        rock["rotation"] = vec({0, 360 * rnd(), 0});
        rock["scale"] = vec({size * 1.3f, size * 0.7f, size});
        // Scenery: a flattened rock beside the track must not hold up a truck that runs wide.
        rock["components"] = {mesh("sphere", {next() % 2 ? "#8b8478" : "#a39a8a"})};
        list.push_back(rock);
        Vec3 far = s.p + rightOf(s.heading) * (side * (16 + 14 * rnd()));
        if (offRoute(far) < 14 || next() % 3 == 0) continue;
        json tree = object("Tree" + std::to_string(++trees));
        tree["position"] = vec(onGround(far));
        tree["rotation"] = vec({0, 360 * rnd(), 0});
        float ts = 0.9f + 0.6f * rnd();
        tree["scale"] = vec({ts, ts, ts});
        tree["components"] = {mesh(next() % 2 ? "tree_pine" : "tree", {"#ffffff"}, true)};
        list.push_back(tree);
      }
    }
    // A soft edge: a band of hills on both sides beyond the trees, so a truck that leaves the track
    // meets rising ground within sight of it rather than endless grass.
    int hills = 0;
    for (float a = 0; a <= end.along; a += 9) {
      const Sample& s = at(path, a);
      for (float side : {-1.0f, 1.0f}) {
        Vec3 q = s.p + rightOf(s.heading) * (side * kEdgeOffset);
        if (offRoute(q) < kEdgeOffset - 4) continue;  // the inside of a bend: the band there stands further out
        const float h = 2.6f + 0.8f * rnd();
        list.push_back(edgeHill(++hills, onGround(q), s.heading, h));
      }
    }
    t["children"] = list;
    return t;
  }

  // Guide arrows on the track, every 12 m; their material scrolls.
  json arrows() {
    json a = object("RouteArrows");
    json list = json::array();
    int n = 0;
    for (float s = 12; s < path.back().along - 10; s += 12) {
      const Sample& p = at(path, s);
      json o = object("Arrow" + std::to_string(++n));
      o["position"] = vec(onGround(p.p) + Vec3{0, 0.08f, 0});
      o["rotation"] = vec({0, p.heading, 0});
      o["scale"] = vec({1.2f, 1, 1.2f});
      o["components"] = {mesh("arrow", {"OffroadArrow"})};
      list.push_back(o);
    }
    a["children"] = list;
    return a;
  }

  json barrier(const Sample& s, int n) {
    json b = object("Barrier" + std::to_string(n));
    b["position"] = vec(onGround(s.p));
    b["rotation"] = vec({0, s.heading, 0});
    std::string path = root + "/Barriers/Barrier" + std::to_string(n) + "/Pivot";
    // The trigger lies before the bar, so the truck is held in front of it while it swings up.
    b["components"] = {box({7, 3, 2}, {0, 1.5f, -5.5f}, true),
                       json{{"type", "BarrierGate"}, {"barrier", path}}};
    json postL = object("PostLeft");
    postL["position"] = vec({-4.3f, 0.7f, 0});  // the box model is centred: its foot on the ground
    postL["scale"] = vec({0.4f, 1.4f, 0.4f});
    postL["components"] = {mesh("box", {"#e8e4da"}), box({1, 1, 1}, {0, 0, 0})};
    postL["children"] = json::array();
    json postR = postL;
    postR["name"] = "PostRight";
    postR["position"] = vec({4.3f, 0.7f, 0});
    // The bar swings about its right end: a turn of -90 degrees about Z lifts it upright.
    json pivot = object("Pivot");
    pivot["position"] = vec({4.3f, 1.2f, 0});
    json bar = object("Bar");
    bar["position"] = vec({-4.3f, 0, 0});
    bar["scale"] = vec({8.6f, 0.22f, 0.22f});
    bar["components"] = {mesh("box", {"#e02020"})};
    json stripe = object("Stripe");
    stripe["scale"] = vec({0.3f, 1.05f, 1.05f});
    stripe["components"] = {mesh("box", {"#ffffff"})};
    bar["children"] = {stripe};
    pivot["children"] = {bar};
    b["children"] = {postL, postR, pivot};
    return b;
  }

  json fuelStation(const Sample& s, int n) {
    json f = object("FuelStop" + std::to_string(n));
    f["position"] = vec(onGround(s.p));
    f["rotation"] = vec({0, s.heading, 0});
    // Well clear of the track, so that no chase camera trailing the truck passes its canopy.
    json building = object("Station");
    building["position"] = vec({9.5f, 0, 0});
    building["components"] = {mesh("fuel_station", {"#d8343a", "#ffffff"}, true)};
    // The stop itself: a pad on the track; the marker goes when the truck arrives.
    json marker = object("FuelMarker");
    json pad = object("Pad");
    pad["tag"] = "fillfuel";
    pad["position"] = vec({0, 0.05f, 0});
    pad["scale"] = vec({4, 1, 6});
    pad["components"] = {mesh("plane", {"#f2c81f"}), box({1, 3, 1}, {0, 1.5f, 0}, true)};
    json sign = object("Sign");
    sign["position"] = vec({0, 5.5f, 0});
    sign["rotation"] = vec({90, 0, 0});
    sign["scale"] = vec({1.4f, 1, 1.4f});
    sign["components"] = {mesh("arrow", {"#f2c81f"})};
    marker["children"] = {pad, sign};
    f["children"] = {building, marker};
    return f;
  }

  json standingTrailer(const Sample& s, int number) {
    // Beside the track, with its connector reaching over it: the truck drives up and hitches.
    json t = object("StandingTrailer");
    Vec3 side = rightOf(s.heading) * 7.0f;
    t["position"] = vec(onGround(s.p + side));
    t["rotation"] = vec({0, s.heading, 0});
    t["components"] = {mesh("trailer", {kTrailerColours[number], "#303236"}, true),
                       box({2.5f, 3.3f, 8.6f}, {0, 1.65f, 0})};
    json connector = object(std::to_string(number));
    connector["tag"] = "Connector";
    connector["position"] = vec({-7.0f, 0, 0});
    connector["components"] = {box({5, 3, 2}, {0, 1.5f, 0}, true)};
    json ring = object("HitchMarker");
    ring["position"] = vec({0, 0.04f, 0});
    ring["scale"] = vec({4, 1, 2});
    ring["components"] = {mesh("plane", {kTrailerColours[number]})};
    json sign = object("Sign");
    sign["position"] = vec({0, 5.0f, 0});
    sign["rotation"] = vec({90, 0, 0});
    sign["components"] = {mesh("arrow", {kTrailerColours[number]})};
    connector["children"] = {ring, sign};
    t["children"] = {connector};
    return t;
  }

  json coins(const Sample& s, int n) {
    json row = object("Coins" + std::to_string(n));
    json list = json::array();
    for (int k = 0; k < 3; ++k) {
      const Sample& c = at(path, s.along + 5.0f * k);
      json coin = object("Coin" + std::to_string(k + 1));
      coin["tag"] = "Money";
      coin["position"] = vec(onGround(c.p) + Vec3{0, 1.4f, 0});
      coin["rotation"] = vec({0, c.heading, 0});
      coin["components"] = {mesh("coin", {"#ffffff"}), box({3, 2.4f, 1.2f}, {0, 0, 0}, true)};
      list.push_back(coin);
    }
    row["children"] = list;
    return row;
  }

  json checkpoint(const Sample& s, int n) {
    json c = object("Checkpoint" + std::to_string(n));
    c["position"] = vec(onGround(s.p));
    c["rotation"] = vec({0, s.heading, 0});
    c["components"] = {box({8, 4, 1.5f}, {0, 2, 0}, true),
                       json{{"type", "AudioSource"}, {"clip", "synth:checkpoint"}, {"volume", 0.7f}}};
    json l = object("FlagLeft");
    l["position"] = vec({-4.5f, 0, 0});
    l["scale"] = vec({0.25f, 4, 0.25f});
    l["components"] = {mesh("box", {"#22e06b"})};
    json r = l;
    r["name"] = "FlagRight";
    r["position"] = vec({4.5f, 0, 0});
    json top = object("Banner");
    top["position"] = vec({0, 4, 0});
    top["scale"] = vec({9.2f, 0.6f, 0.15f});
    top["components"] = {mesh("box", {"#22e06b"})};
    c["children"] = {l, r, top};
    return c;
  }
};

// The player's truck, with what an offroad level asks of it.
json truck(const Level& lv) {
  json t = object("Truck");
  t["tag"] = "Player";
  t["components"] = {json{{"type", "Rigidbody"}, {"mass", 8000}},
                     box({2.5f, 2.6f, 8.4f}, {0, 1.3f, 0}),
                     json{{"type", "CarController"}, {"kind", "Truck"}, {"engineVolume", 0.6f}},
                     mesh("truck", {"#e8a317", "#d5d8dc"}, true),
                     json{{"type", "DestinationPoint"}, {"fuelfill", lv.d.fill}, {"zpos", kTrailerZ}},
                     json{{"type", "FuelFill"}},
                     json{{"type", "CoinsCollector"}},
                     json{{"type", "AttatchTrailer"},
                          {"trailers", {"OffroadLevels/Trailer0", "OffroadLevels/Trailer1", "OffroadLevels/Trailer2"}},
                          {"zpos", kTrailerZ}}};
  json head = object("HeadLights");
  head["position"] = vec({0, 1.1f, 4.25f});
  head["scale"] = vec({2.0f, 0.25f, 0.1f});
  head["components"] = {mesh("box", {"LampGlow"})};
  json exhaust = object("Exhaust");
  exhaust["position"] = vec({-1.0f, 3.2f, 2.2f});
  exhaust["components"] = {json{
      {"type", "ParticleSystem"}, {"preset", "smoke"}, {"rate", 8}, {"size", 0.35f}, {"color", "#6b6b6b"}}};
  t["children"] = {head, exhaust, cabKit(true)};  // the cab controls' views, lamps and wiper
  return t;
}

// Euler angles (degrees) that look from `from` at `to`, yaw kept near `nearYaw`.
Vec3 lookAngles(Vec3 from, Vec3 to, float nearYaw) {
  Vec3 d = (to - from).normalized();
  float yaw = std::atan2(d.x, d.z) * rh::kRadToDeg;
  while (yaw - nearYaw > 180) yaw -= 360;
  while (yaw - nearYaw < -180) yaw += 360;
  float pitch = -std::asin(std::clamp(d.y, -1.0f, 1.0f)) * rh::kRadToDeg;
  return {pitch, yaw, 0};
}

// The intro: a camera flies back along the route from the destination to the waiting truck.
json introAnimation(const Level& lv) {
  json pos = json::array(), rot = json::array();
  const int keys = 6;
  float yaw = lv.path.back().heading + 180;
  for (int k = 0; k <= keys; ++k) {
    float t = kIntroSeconds * k / keys;
    Vec3 from, to;
    if (k == keys) {
      from = {0, 6, -15};
      to = {0, 1.5f, 6};
    } else {
      float a = lv.path.back().along * (1.0f - static_cast<float>(k) / keys);
      const rh::Vec3 p = at(lv.path, a).p;
      const rh::Vec3 ahead = at(lv.path, std::max(0.0f, a - 30)).p;
      from = lv.onGround(p) + Vec3{0, 24 - 2.0f * k, 0} + rightOf(at(lv.path, a).heading) * 14.0f;
      to = lv.onGround(ahead);
    }
    Vec3 e = lookAngles(from, to, yaw);
    yaw = e.y;
    pos.push_back(json::array({r3(t), vec(from)}));
    rot.push_back(json::array({r3(t), vec(e)}));
  }
  return json{{"default", "FlyOver"},
              {"parameters", json::object()},
              {"states",
               {{"FlyOver",
                 {{"length", kIntroSeconds},
                  {"tracks",
                   {json{{"path", "."}, {"property", "position"}, {"keys", pos}},
                    json{{"path", "."}, {"property", "rotation"}, {"keys", rot}}}}}}}},
              {"transitions", json::array()}};
}

json camera(const std::string& name, bool active, float depth, json extra = json::array()) {
  json o = object(name);
  if (!active) o["active"] = false;
  json comps = json::array({json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClip", 900}, {"depth", depth}}});
  for (auto& e : extra) comps.push_back(e);
  o["components"] = comps;
  return o;
}

// The depot's garage, in the depot's own frame (its front at +Z, the marker 22 m out at x = 4): a
// double door over the roller door that swings open as the truck rolls into the forecourt. Each
// leaf hangs from a hinge frame turned so that the door's own Z axis is the hinge's vertical.
json garage() {
  json g = object("Garage");
  g["components"] = {box({16, 5, 42}, {4, 2.5f, 29}, true)};  // the forecourt and the last 28 m of the track
  json opening = object("Opening");  // the dark inside, seen through the open doors
  opening["position"] = vec({0, 2.25f, 8.05f});
  opening["scale"] = vec({6, 4.5f, 0.02f});
  opening["components"] = {mesh("box", {"#1b1d22"})};
  json leaves = json::array({opening});
  for (int side : {-1, 1}) {
    std::string name = side < 0 ? "LeftDoor" : "RightDoor";
    json hinge = object(name + "Hinge");
    hinge["position"] = vec({3.0f * side, 0, 8.1f});
    hinge["rotation"] = vec({side < 0 ? -90.0f : 90.0f, 0, 0});
    json door = object(name);
    json leaf = object("Leaf");
    leaf["position"] = vec({-1.5f * side, 0.06f * side, 2.2f * -side});
    leaf["scale"] = vec({2.96f, 0.12f, 4.4f});
    leaf["components"] = {mesh("box", {"#b8412f"})};
    door["children"] = {leaf};
    hinge["children"] = {door};
    leaves.push_back(hinge);
    g["components"].push_back(json{{"type", "GarageAnim"}, {"GarageDoor", "./" + name + "Hinge/" + name}});
  }
  g["children"] = leaves;
  return g;
}

json levelTemplate(int index) {
  Level lv(kLevels[index], index);
  const Sample& end = lv.path.back();
  // The destination: the truck stops inside the marker, 6 m before the route's end.
  const Sample& goalS = at(lv.path, end.along - 6);
  Vec3 goal = lv.onGround(goalS.p);

  json children = json::array();
  children.push_back(lv.terrain());
  children.push_back(lv.arrows());

  json barriers = object("Barriers"), fuel = object("FuelStops"), coins = object("Money"),
       checkpoints = object("Checkpoints");
  json bl = json::array(), fl = json::array(), ml = json::array(), kl = json::array(), extra = json::array();
  std::istringstream in(lv.d.along);
  std::string tok;
  while (in >> tok) {
    float a = std::stof(tok.substr(1));
    const Sample& s = at(lv.path, a);
    switch (tok[0]) {
      case 'B': bl.push_back(lv.barrier(s, static_cast<int>(bl.size()) + 1)); break;
      case 'F': fl.push_back(lv.fuelStation(s, static_cast<int>(fl.size()) + 1)); break;
      case 'M': ml.push_back(lv.coins(s, static_cast<int>(ml.size()) + 1)); break;
      case 'K': kl.push_back(lv.checkpoint(s, static_cast<int>(kl.size()) + 1)); break;
      case 'T': extra.push_back(lv.standingTrailer(s, std::stoi(tok.substr(tok.find(':') + 1)))); break;
      default: break;
    }
  }
  barriers["children"] = bl;
  fuel["children"] = fl;
  coins["children"] = ml;
  // Checkpoints show one at a time: each one passed reveals the next.
  for (size_t k = 0; k < kl.size(); ++k) {
    if (k > 0) kl[k]["active"] = false;
    json act{{"type", "Activate"}, {"isLast", k + 1 == kl.size()}};
    if (k + 1 < kl.size()) act["checkPoint"] = lv.root + "/Checkpoints/Checkpoint" + std::to_string(k + 2);
    kl[k]["components"].push_back(json{{"type", "checkpoint"}, {"CheckPointSound", "."}});
    kl[k]["components"].push_back(act);
  }
  checkpoints["children"] = kl;
  children.push_back(barriers);
  children.push_back(fuel);
  children.push_back(coins);
  children.push_back(checkpoints);
  for (auto& e : extra) children.push_back(e);

  // The destination marker; the whole marker goes when the truck arrives.
  json dest = object("Destination");
  dest["position"] = vec(goal);
  dest["rotation"] = vec({0, goalS.heading, 0});
  json park = object("ParkPoint");
  park["tag"] = "ParkPoint";
  park["components"] = {box({4, 3, 5}, {0, 1.5f, 0}, true)};
  json bay = object("Bay");
  bay["position"] = vec({0, 0.04f, 0});
  bay["components"] = {mesh("parking_bay_truck", {"#22e06b"})};
  json sign = object("Sign");
  sign["position"] = vec({0, 6, 0});
  sign["rotation"] = vec({90, 0, 0});
  sign["scale"] = vec({1.6f, 1, 1.6f});
  sign["components"] = {mesh("arrow", {"#22e06b"})};
  dest["children"] = {park, bay, sign};
  children.push_back(dest);

  // The depot at the destination, and the closing scene that takes the truck in.
  json depot = object("Depot");
  depot["position"] = vec(goal + dirOf(goalS.heading) * 22.0f + rightOf(goalS.heading) * 4.0f);
  depot["rotation"] = vec({0, goalS.heading + 180, 0});
  depot["components"] = {mesh("building_warehouse", {"#c9b79c", "#6d7580"}, true)};
  depot["children"] = {garage()};
  children.push_back(depot);
  json endScene = object("EndCutScene");
  endScene["active"] = false;
  endScene["position"] = vec(goal);
  endScene["rotation"] = vec({0, goalS.heading, 0});
  json endCam = camera("EndCamera", true, 5,
                       {json{{"type", "camrotate"}, {"Target", lv.root + "/Truck"}, {"speed", 3.5f}}});
  endCam["position"] = vec({9, 5, 11});
  json endChildren = json::array({endCam});
  if (lv.d.fill) {
    json pump = object("Pump");
    pump["position"] = vec({-2.6f, 0, 1.5f});
    pump["rotation"] = vec({0, 90, 0});
    pump["components"] = {mesh("pump", {"#d8343a"}, true)};
    endChildren.push_back(pump);
  }
  endScene["children"] = endChildren;
  children.push_back(endScene);
  json confetti = object("Confetti");
  confetti["active"] = false;
  confetti["position"] = vec(goal + Vec3{0, 8, 0});
  confetti["components"] = {
      json{{"type", "ParticleSystem"}, {"preset", "confetti"}, {"rate", 90}, {"area", vec({7, 0, 9})}}};
  children.push_back(confetti);

  // The intro fly-over.
  json intro = camera("IntroCutScene", false, 5,
                      {json{{"type", "Animator"}, {"controller", "offroad_intro_" + std::to_string(index + 1)}}});
  children.push_back(intro);

  children.push_back(truck(lv));

  // The autopilot's route: the track's middle every 3 m, through every stop, ending in the marker.
  json route = object("Route");
  route["components"] = {json{{"type", "AutopilotRoute"}, {"goalRadius", 1.5f}}};
  json points = json::array();
  for (float a = 3; a < goalS.along - 2; a += 3) {
    json p = object("P" + std::to_string(points.size() + 1));
    p["position"] = vec(lv.onGround(at(lv.path, a).p));
    points.push_back(p);
  }
  json g = object("Goal");
  g["position"] = vec(goal);
  points.push_back(g);
  route["children"] = points;
  children.push_back(route);
  children.push_back(guideArrow());

  json root = object(lv.root);
  root["components"] = {json{{"type", "LevelManager"},
                             {"activecutScene", lv.root + "/IntroCutScene"},
                             {"endcutScene", lv.root + "/EndCutScene"},
                             {"activeVehicle", lv.root + "/Truck"},
                             {"levelStatement", lv.d.statement},
                             {"confettiFx", lv.root + "/Confetti"},
                             {"startLevelTime", kIntroSeconds}}};
  root["children"] = children;
  return json{{"object", root}};
}

// A trailer to hitch: hung under the truck by its holder, its body on wheels with a joint at the
// drawbar's eye.
json trailerTemplate(int n) {
  json holder = object("Trailer");
  holder["tag"] = "Trailer";
  json body = object("Body");
  body["position"] = vec({0, 1.1f, 0});
  body["components"] = {json{{"type", "Rigidbody"}, {"mass", 5000}},
                        box({2.4f, 2.4f, 7.2f}, {0, 1.5f, -0.6f}),
                        json{{"type", "CarController"}, {"kind", "Trailer"}, {"playerVehicle", false}},
                        json{{"type", "CharacterJoint"}, {"anchor", vec({0, 0.7f, 4.6f})}}};
  json model = object("Model");
  model["position"] = vec({0, 0, -0.85f});
  model["components"] = {mesh("trailer", {kTrailerColours[n], "#303236"}, true)};
  body["children"] = {model};
  holder["children"] = {body};
  return json{{"object", holder}};
}

// What every level copies: the wide ground and the hills around it.
json environmentTemplate() {
  json env = object("Environment");
  json ground = object("Ground");
  ground["scale"] = vec({1400, 1, 1400});
  ground["components"] = {mesh("plane", {"OffroadGround"}), box({1, 1, 1}, {0, -0.5f, 0})};
  json hills = object("FarHills");
  json list = json::array();
  unsigned rng = 777;
  auto rnd = [&rng] {
    rng = rng * 1103515245u + 12345u;
    return static_cast<float>((rng >> 16) & 0x7fff) / 32767.0f;
  };
  for (int k = 0; k < 16; ++k) {
    float ang = 360.0f * k / 16 + 10 * rnd();
    Vec3 p = dirOf(ang) * (430 + 80 * rnd()) + Vec3{0, 0, 200};
    json h = object("Hill" + std::to_string(k + 1));
    h["position"] = vec(p);
    h["scale"] = vec({160 + 80 * rnd(), 30 + 35 * rnd(), 160 + 80 * rnd()});
    h["components"] = {mesh("hill", {"#ffffff"})};
    list.push_back(h);
  }
  hills["children"] = list;
  env["children"] = {ground, hills};
  return json{{"object", env}};
}

}  // namespace
