// SPDX-License-Identifier: MIT
// What a truck transport level is built in (Level), the player's tanker and the oil missions with
// their cut-scenes (collection at a depot, filling a station's pump), the markers and the
// autopilot's route.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/level_json.h"
#include "tools/transport/plan.h"

using namespace levels;
using rh::Vec3;

namespace {

// ---- one level ---------------------------------------------------------------------------------

// What a mission family gets to build its part of a level with.
struct Level {
  int index;
  const LevelDesc& d;
  std::string path;  // "Level1": the template's root, where references into the level start
  std::vector<Sample> route;
  Vec3 marker;     // the marker's centre
  float heading;   // of the last straight, into the marker
  json children = json::array();
  unsigned rng;

  Level(int i, const LevelDesc& desc)
      : index(i), d(desc), path("Level" + std::to_string(i + 1)), route(tracePath(desc)),
        rng(4321u + 131u * static_cast<unsigned>(i)) {
    const Sample& end = route.back();
    heading = end.heading;
    marker = end.p;
  }
  unsigned next() {
    rng = rng * 1103515245u + 12345u;
    return (rng >> 16) & 0x7fff;
  }
  Vec3 fwd() const { return dirOf(heading); }
  Vec3 right() const { return rightOf(heading); }
};

// The player's tanker: truck, tank, lights and the vehicle package's sounds (added by the
// controller as "All Audio Sources").
json tanker(const std::string& name, bool player, const char* cabColour) {
  json t = object(name);
  if (player) t["tag"] = "Player";
  t["components"] = {json{{"type", "Rigidbody"}, {"mass", 9000}, {"isKinematic", !player}},
                     box({2.5f, 3.4f, 8.4f}, {0, 1.7f, 0}),
                     json{{"type", "CarController"},
                          {"kind", "Truck"},
                          {"engineVolume", 0.6f},
                          {"playerVehicle", player}},
                     mesh("truck_cab", {cabColour}, true),
                     mesh("truck_chassis", {"#303236"}, true)};
  json tank = object("Tank");
  tank["components"] = {mesh("tanker_body", {"TankSteel"}, true)};
  json head = object("HeadLights");
  head["position"] = vec({0, 1.1f, 4.05f});
  head["scale"] = vec({2.0f, 0.25f, 0.1f});
  head["components"] = {mesh("box", {"LampGlow"})};
  json tail = object("TailLights");
  tail["position"] = vec({0, 1.0f, -4.05f});
  tail["scale"] = vec({2.1f, 0.2f, 0.1f});
  tail["components"] = {mesh("box", {"#d01818"})};
  t["children"] = {tank, head, tail};
  if (player) t["children"].push_back(cabKit(true));  // the cab controls' views, lamps and wiper
  return t;
}

// A round button of a cut-scene, on the cut-scene's own canvas; the level's root gives it its
// pressed look.
json cutSceneButton(const std::string& path, const std::string& caption, json onClick, float autopilotAfter) {
  const std::string root = path.substr(0, path.find('/'));
  json o = object(path.substr(path.rfind('/') + 1));
  o["active"] = false;
  json b{{"type", "Button"},
         {"onClick", onClick},
         {"onPress", {binding(root, "LevelController", "UIPressedEffect", {ref(path)})}},
         {"onRelease", {binding(root, "LevelController", "UIReleaseEffect", {ref(path)})}}};
  o["components"] = {rt({1, 0}, {1, 0}, {-60, 60}, {190, 190}, {1, 0}), image("gen:round", "#22b35e"), b,
                     shadow(false), json{{"type", "AutopilotPress"}, {"after", autopilotAfter}},
                     json{{"type", "KeyShortcut"}, {"keys", rh::keys::keysFor({"fill"})}}};
  o["children"] = {label("Label", caption, 44, "#ffffff", fill())};
  return o;
}

// The gauge panel of a cut-scene: a horizontal slider under a caption (the slider's parent is the panel).
json cutSceneGauge(const std::string& canvasPath, const std::string& caption, float value) {
  json panel = object("Gauge");
  panel["active"] = false;
  panel["components"] = {rt({0.5f, 0}, {0.5f, 0}, {0, 40}, {520, 96}, {0.5f, 0}),
                         image("gen:panel", "#1d2b53e6", false), shadow(true)};
  std::string bar = canvasPath + "/Gauge/Slider";
  json slider = object("Slider");
  slider["components"] = {rt({0, 0}, {1, 0}, {0, 18}, {-40, 30}, {0.5f, 0}), image("gen:panel", "#0b1530", false),
                          json{{"type", "Slider"},
                               {"interactable", false},
                               {"value", value},
                               {"fillRect", bar + "/Fill"}}};
  json fillBar = object("Fill");
  fillBar["components"] = {
      json{{"type", "RectTransform"}, {"anchorMin", vec2(0, 0)}, {"anchorMax", vec2(0, 1)}, {"sizeDelta", vec2(0, 0)}},
      image("gen:panel", "#ffb020", false)};
  slider["children"] = {fillBar};
  panel["children"] = {label("Caption", caption, 30, "#ffffff", rt({0, 1}, {1, 1}, {0, -6}, {0, 40}, {0.5f, 1})),
                       slider};
  return panel;
}

json cutSceneCanvas(json children) {
  json c = canvasRoot("CutSceneCanvas", 3);
  c["children"] = children;
  return c;
}

// How long the autopilot waits before it presses a cut-scene's fill button, as a player who reads
// the button first would.
constexpr float kAutopilotPress = 1.5f;

// The player's tanker at the start with its parking component, aimed at the level's cut-scene.
void addPlayerTanker(Level& lv, const std::string& cutSceneTruck, bool isTruck, bool isOilTrailer) {
  json t = tanker("PlayerTanker", true, "#e8a317");
  t["components"].push_back(json{{"type", "OilTruckParking"},
                                 {"ParkingPoint", lv.path + "/ParkingPoint"},
                                 {"CutScene", lv.path + "/CutScene"},
                                 {"CutSceneTruck", lv.path + "/CutScene/" + cutSceneTruck},
                                 {"isTruck", isTruck},
                                 {"isOilTrailer", isOilTrailer}});
  lv.children.push_back(t);
}

// Oil collection: past the marker, a depot with a gantry; the scripted tanker pulls in under the
// filling pipe, opens its cap and takes the oil.
void oilCollection(Level& lv) {
  const float pull = 16;  // the scripted tanker starts where the player parked
  addPlayerTanker(lv, "CutSceneTruck", true, false);
  std::string cs = lv.path + "/CutScene";
  json scene = object("CutScene");
  scene["active"] = false;
  scene["position"] = vec(lv.marker + lv.fwd() * pull);
  scene["rotation"] = vec({0, lv.heading, 0});

  json truck = tanker("CutSceneTruck", false, "#2a6fdb");
  truck["position"] = vec({0, 0, -pull});
  json cap = object("Cap");  // hinged at its edge, so it swings up to open
  cap["position"] = vec({-0.35f, 3.4f, -1.2f});
  json lid = object("Lid");
  lid["position"] = vec({0.35f, 0, 0});
  lid["scale"] = vec({0.7f, 0.12f, 0.7f});
  lid["components"] = {mesh("cylinder", {"#8a8f98"})};
  cap["children"] = {lid};
  truck["children"].push_back(cap);
  truck["components"].push_back(json{{"type", "CollectOil"},
                                     {"final_zPos", 0},
                                     {"t", 3},
                                     {"cap", cs + "/CutSceneTruck/Cap"},
                                     {"capRot", vec({0, 0, 110})},
                                     {"fillBtn", cs + "/CutSceneCanvas/FillButton"},
                                     {"oilParticles", cs + "/OilStream"},
                                     {"fillingPipe", cs + "/Gantry/FillingPipe"},
                                     {"fuelSlider", cs + "/CutSceneCanvas/Gauge/Slider"}});

  json gantry = object("Gantry");
  json legs = json::array();
  for (float x : {-3.2f, 3.2f}) {
    json leg = object(x < 0 ? "LeftLeg" : "RightLeg");
    leg["position"] = vec({x, 3.6f, -1.2f});
    leg["scale"] = vec({0.4f, 7.2f, 0.4f});
    leg["components"] = {mesh("box", {"#f2c81f"}, true)};
    legs.push_back(leg);
  }
  json beam = object("Beam");
  beam["position"] = vec({0, 7.3f, -1.2f});
  beam["scale"] = vec({7.0f, 0.5f, 0.6f});
  beam["components"] = {mesh("box", {"#f2c81f"}, true)};
  legs.push_back(beam);
  json pipe = object("FillingPipe");  // grows down from the beam as its Y scale goes to 1
  pipe["position"] = vec({0, 7.0f, -1.2f});
  pipe["scale"] = vec({1, 0.05f, 1});
  json pipeMesh = object("Hose");
  pipeMesh["position"] = vec({0, -1.7f, 0});
  pipeMesh["scale"] = vec({0.35f, 3.4f, 0.35f});
  pipeMesh["components"] = {mesh("cylinder", {"#30343a"})};
  pipe["children"] = {pipeMesh};
  legs.push_back(pipe);
  gantry["children"] = legs;

  json storage = object("StorageTank");
  storage["position"] = vec({13, 4, -1});
  storage["components"] = {mesh("cylinder", {"#d9dde2"}, true), box({1, 1, 1}, {0, 0, 0})};
  storage["scale"] = vec({6, 8, 6});
  json stream = object("OilStream");
  stream["active"] = false;
  stream["position"] = vec({0, 3.9f, -1.2f});
  stream["rotation"] = vec({90, 0, 0});  // the stream runs along the object's forward: down
  stream["components"] = {json{{"type", "ParticleSystem"},
                               {"preset", "oil"},
                               {"rate", 60},
                               {"size", 0.18f},
                               {"color", "#1c140c"},
                               {"area", vec({0.08f, 0, 0.08f})},
                               {"speed", 3},
                               {"lifetime", 0.4f}}};
  json pad = object("Pad");
  pad["position"] = vec({0, 0.02f, -4});
  pad["scale"] = vec({14, 1, 30});
  pad["components"] = {mesh("plane", {"YardAsphalt"})};
  scene["children"] = {pad, truck, gantry, storage, stream,
                       cutSceneCanvas({cutSceneButton(cs + "/CutSceneCanvas/FillButton", "FILL",
                                                      {binding(cs + "/CutSceneTruck", "CollectOil", "Fill")},
                                                      kAutopilotPress),
                                       cutSceneGauge(cs + "/CutSceneCanvas", "TANKER", 0)})};
  lv.children.push_back(scene);
}

// Pump filling: at the marker, a fuel station; the scripted tanker stands beside the pump and
// runs its pipe across to fill it.
void pumpFilling(Level& lv) {
  addPlayerTanker(lv, "CutSceneTruck", false, true);
  std::string cs = lv.path + "/CutScene";
  json scene = object("CutScene");
  scene["active"] = false;
  scene["position"] = vec(lv.marker);
  scene["rotation"] = vec({0, lv.heading, 0});
  json truck = tanker("CutSceneTruck", false, "#d8232a");
  truck["components"].push_back(json{{"type", "FillPumpOil"},
                                     {"pipe", cs + "/CutSceneTruck/Pipe"},
                                     {"fillBtn", cs + "/CutSceneCanvas/FillButton"},
                                     {"fuelSlider", cs + "/CutSceneCanvas/Gauge/Slider"}});
  json pipe = object("Pipe");  // local Y points across to the pump
  pipe["position"] = vec({1.2f, 1.2f, -1.6f});
  pipe["rotation"] = vec({0, 0, -90});
  pipe["scale"] = vec({1, 0.1f, 1});
  json hose = object("Hose");
  hose["position"] = vec({0, 1.6f, 0});
  hose["scale"] = vec({0.25f, 3.2f, 0.25f});
  hose["components"] = {mesh("cylinder", {"#30343a"})};
  pipe["children"] = {hose};
  truck["children"].push_back(pipe);

  json station = object("Station");
  json parts = json::array();
  for (int k = 0; k < 2; ++k) {
    json pump = object("Pump" + std::to_string(k + 1));
    pump["position"] = vec({4.6f, 0, -1.6f + 3.2f * k});
    pump["rotation"] = vec({0, 90, 0});
    pump["components"] = {mesh("pump", {"#e23b3b"}, true), box({0.96f, 1.9f, 0.5f}, {0, 0.95f, 0})};
    parts.push_back(pump);
  }
  json canopy = object("Canopy");
  canopy["position"] = vec({4.6f, 5.2f, 0});
  canopy["scale"] = vec({7, 0.5f, 12});
  canopy["components"] = {mesh("box", {"#f2f2f2"}, true)};
  parts.push_back(canopy);
  for (float z : {-5.0f, 5.0f}) {
    json post = object(z < 0 ? "PostA" : "PostB");
    post["position"] = vec({4.6f, 2.6f, z});
    post["scale"] = vec({0.4f, 5.2f, 0.4f});
    post["components"] = {mesh("box", {"#d8d8d8"}, true)};
    parts.push_back(post);
  }
  json shop = object("Shop");
  shop["position"] = vec({13, 0, 0});
  shop["rotation"] = vec({0, -90, 0});
  shop["components"] = {mesh("building_shop", {"#f5b400", "#6d7580"}, true)};
  parts.push_back(shop);
  station["children"] = parts;
  scene["children"] = {truck, station,
                       cutSceneCanvas({cutSceneButton(cs + "/CutSceneCanvas/FillButton", "FILL",
                                                      {binding(cs + "/CutSceneTruck", "FillPumpOil", "Fill")},
                                                      kAutopilotPress),
                                       cutSceneGauge(cs + "/CutSceneCanvas", "PUMP", 0)})};
  lv.children.push_back(scene);
}

// The marker: painted bay, a floating arrow, and the trigger (tagged `tag`) at its far half.
json markerObject(const std::string& name, Vec3 at, float heading, float width, const char* tag = "ParkPoint") {
  json marker = object(name);
  marker["position"] = vec(at);
  marker["rotation"] = vec({0, heading, 0});
  json bay = object("Bay");
  bay["position"] = vec({0, 0.04f, 0});
  bay["scale"] = vec({width / 4.5f, 1, 1});
  bay["components"] = {mesh("parking_bay_truck", {"#22e06b"})};
  json glow = object("Glow");
  glow["position"] = vec({0, 0.03f, 0});
  glow["scale"] = vec({width, 1, 12});
  glow["components"] = {mesh("plane", {"MarkerGlow"})};
  json sign = object("Sign");
  sign["position"] = vec({0, 5.5f, 0});
  sign["rotation"] = vec({90, 0, 0});
  sign["components"] = {mesh("arrow", {"#22e06b"})};
  json trigger = object(tag);
  trigger["tag"] = tag;
  trigger["position"] = vec({0, 0, 2.0f});
  trigger["components"] = {box({std::max(1.5f, width - 2.0f), 2.0f, 3.0f}, {0, 1.0f, 0}, true)};
  marker["children"] = {glow, bay, sign, trigger};
  return marker;
}

// The autopilot's route from route sample `from` to sample `to`: the road's middle every 4 m (3 m
// along bends), ending at `goal`, inside the trigger it drives to.
json autopilotRoute(const Level& lv, size_t from, size_t to, Vec3 goal) {
  json route = object("Route");
  route["components"] = {json{{"type", "AutopilotRoute"}, {"goalRadius", 1.5f}}};
  json points = json::array();
  float along = 0, nextAt = 4;
  Vec3 last = lv.route[from].p;
  Vec3 end = lv.route[to].p;
  for (size_t i = from; i <= to; ++i) {
    const Sample& s = lv.route[i];
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along + 1e-3f < nextAt || std::hypot(s.p.x - end.x, s.p.z - end.z) < 6) continue;
    nextAt = along + (s.arc ? 3.0f : 4.0f);
    json p = object("P" + std::to_string(points.size() + 1));
    p["position"] = vec(s.p);
    points.push_back(p);
  }
  json g = object("Goal");
  g["position"] = vec(goal);
  points.push_back(g);
  route["children"] = points;
  return route;
}

}  // namespace
