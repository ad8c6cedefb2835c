// SPDX-License-Identifier: MIT
// Writes the truck transport scene (content/scenes/transport_mode.json): its HUD, cameras, weather
// objects and objective panel, and the 37 level templates the scene's spawner instantiates under
// "Levels", one a level (content/templates/TransportLevels/LevelN.json), each made from one short
// description below. Run from anywhere: transport_levels [CONTENT_DIR] (default: the source tree's
// content/).
//
// A level is a road from the start to a marker, with guide arrows, roadside scenery and parked
// traffic, and a mission that ends it. From level to level the routes grow longer and bend more,
// the road narrows, the markers tighten, the parked traffic crowds closer and the weather turns.
// Each mission family is a function that adds its vehicles and mission objects to the level; a new
// family is a new kind in the plan and a new function in kFamilies, nothing more.
// The time table is measured: the scene is first written with open time, the autopilot drives
// every level to its marker, and each of the ten slots gets the longest drive of its levels with a
// careful player's margin (tools/level_check checks the result); the stars of each level by the
// time left come from its own drive (levels::starTimes).
// Needs the engine (the drives run headless through the game's own scenes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "engine/core/scene_loader.h"
#include "tools/store_links.h"
#include "engine/core/world_internals.h"
#include "game/offroad/objective_statement.h"
#include "game/session/time_controller.h"
#include "platform/world.h"
#include "tools/level_json.h"

using namespace levels;
namespace fs = std::filesystem;
using rh::Vec3;

namespace {

// ---- the plan ------------------------------------------------------------------------------------

// The mission families of the mode; each is built by its own function below (kFamilies).
enum class Family { OilCollection, PumpFilling, VehicleChain, TwoBayRefuel, LifterDumper, BigTruck };
enum class Weather { Day, Rain, Snow, Night };

// route: "S60" a straight of 60 m, "R90"/"L90" a right/left bend of 90 degrees at `radius`;
// road: width of the road in metres; marker: width of the parking marker; traffic: parked cars per
// 100 m of straight road, on alternating sides at the road's edge.
struct LevelDesc {
  Family family;
  Weather weather;
  const char* route;
  float radius;
  float road;
  float marker;
  float traffic;
  const char* sentence;  // the objective panel's sentence
  const char* note;      // what the level asks of the player
};

const LevelDesc kLevels[37] = {
    // 0-5: one thing at a time, daylight, wide roads
    {Family::OilCollection, Weather::Day, "S220", 30, 11, 7.0f, 0,
     "Drive the tanker down the road to the green marker and collect the oil.",
     "straight road, oil collection: learn to drive and to park on a marker"},
    {Family::PumpFilling, Weather::Day, "S120 R90 S120", 30, 11, 6.9f, 0,
     "Take the oil to the fuel station and fill its pump.",
     "one wide bend, pump filling"},
    {Family::OilCollection, Weather::Day, "S100 L90 S100 R45 S80", 28, 10.5f, 6.8f, 0.5f,
     "Follow the arrows to the oil depot and fill up the tanker.", "two bends, first parked cars"},
    {Family::VehicleChain, Weather::Day, "S120 R90 S140", 28, 10.5f, 6.7f, 0.5f,
     "Deliver the tanker to the yard; a second truck takes over from there.",
     "vehicle chain: two trucks, one hand-over at a yard"},
    {Family::PumpFilling, Weather::Rain, "S100 R90 S80 L90 S100", 27, 10, 6.6f, 0.8f,
     "Rain on the road: brake early and fill the station's pump.", "first rain, S-bend"},
    {Family::TwoBayRefuel, Weather::Day, "S140 L90 S120", 27, 10, 6.5f, 0.8f,
     "Park each truck in its filling bay and refuel it.",
     "two-bay refuelling: fill button or wait, then the second tanker"},
    // 6-12: night and rain, longer roads
    {Family::OilCollection, Weather::Night, "S120 R90 S100 R90 S80", 26, 10, 6.4f, 1.0f,
     "Night shift: collect the oil at the depot before time runs out.", "first night, U-shaped route"},
    {Family::LifterDumper, Weather::Day, "S140 R45 S100 L45 S100", 26, 10, 6.3f, 1.0f,
     "Lead the way in the pickup to the depot gate; the lift truck takes over there.",
     "lifter: a pickup leads to the depot gate, the lifting truck takes over"},
    {Family::PumpFilling, Weather::Snow, "S120 L90 S120 R90 S80", 25, 9.5f, 6.2f, 1.0f,
     "Snow on the road: drive gently and fill the pump.", "first snow with fog"},
    {Family::BigTruck, Weather::Day, "S160 R90 S120 L45 S80", 25, 9.5f, 6.1f, 1.2f,
     "Drive the big truck to the depot and pick up the money on the way.",
     "big truck: money on the road, turn signals, connector at the depot"},
    {Family::OilCollection, Weather::Rain, "S140 L90 S100 L90 S100 R90 S80", 24, 9.5f, 6.0f, 1.2f,
     "Thunder and rain: bring the tanker to the oil depot.", "rain, three bends"},
    {Family::VehicleChain, Weather::Night, "S120 R90 S120 R45 S120", 24, 9.5f, 5.9f, 1.4f,
     "Hand the load from truck to truck along the chain of yards.",
     "vehicle chain at night"},
    {Family::PumpFilling, Weather::Day, "S100 R90 S100 L90 S100 L90 S100", 24, 9.5f, 5.8f, 1.4f,
     "The station is running dry: fill its pump.", "four straights, mixed bends"},
    // 13-24: all weathers, narrower roads, more traffic
    {Family::TwoBayRefuel, Weather::Rain, "S140 L90 S120 R90 S100", 23, 9, 5.7f, 1.5f,
     "Refuel both trucks in their bays, one after the other.",
     "two-bay refuelling in the rain"},
    {Family::OilCollection, Weather::Snow, "S120 R90 S120 L90 S120 R45 S80", 23, 9, 5.6f, 1.5f,
     "Snowy roads to the depot: collect the oil without sliding off.", "snow, long route"},
    {Family::LifterDumper, Weather::Night, "S140 L45 S120 R90 S120", 22, 9, 5.5f, 1.6f,
     "Night at the depot: drive the pickup to the gate, then the lift truck to its marker.",
     "lifter at night"},
    {Family::BigTruck, Weather::Rain, "S120 R90 S140 L90 S100 L45 S80", 22, 9, 5.4f, 1.6f,
     "Big truck in the rain: collect the money and reach the depot.",
     "big truck in the rain"},
    {Family::PumpFilling, Weather::Night, "S120 L90 S100 R90 S100 R90 S100", 21, 9, 5.3f, 1.7f,
     "Night delivery: fill the pump at the far station.", "night, three bends"},
    {Family::VehicleChain, Weather::Day, "S140 R90 S120 L90 S120 R90 S80", 21, 8.5f, 5.2f, 1.8f,
     "Drive each truck of the chain to its yard.",
     "vehicle chain, three bends"},
    {Family::OilCollection, Weather::Rain, "S120 L90 S120 L90 S100 R90 S100 R45 S80", 21, 8.5f, 5.1f, 1.8f,
     "Rain and narrow roads: collect the oil at the depot.", "rain, five bends"},
    {Family::TwoBayRefuel, Weather::Snow, "S140 R90 S120 L90 S140", 20, 8.5f, 5.0f, 1.9f,
     "Refuel both trucks in the snow.",
     "two-bay refuelling in the snow"},
    {Family::PumpFilling, Weather::Rain, "S120 R90 S120 R90 S100 L90 S120", 20, 8.5f, 4.9f, 2.0f,
     "Stormy night on the road: fill the pump.", "rain, hairpin and a bend"},
    {Family::LifterDumper, Weather::Snow, "S140 L90 S120 R45 S120 R45 S80", 20, 8.5f, 4.8f, 2.0f,
     "Snow at the depot: the pickup to the gate, then the lift truck to its marker.",
     "lifter in the snow"},
    {Family::OilCollection, Weather::Night, "S140 R90 S100 L90 S120 L90 S100 R90 S80", 19, 8.5f, 4.7f, 2.1f,
     "Collect the oil at night; the depot is far.", "night, long route"},
    {Family::BigTruck, Weather::Snow, "S160 L90 S120 R90 S120 R90 S100", 19, 8.5f, 4.6f, 2.2f,
     "Big truck on snow: pick up the money and reach the depot.",
     "big truck on snow"},
    // 25-36: long routes, tight markers, heavy traffic and weather
    {Family::VehicleChain, Weather::Rain, "S140 R90 S120 L90 S120 L90 S120 R90 S80", 18, 8, 4.5f, 2.3f,
     "Hand the load along the chain in the rain.",
     "vehicle chain of three trucks, rain"},
    {Family::PumpFilling, Weather::Snow, "S120 L90 S120 R90 S120 R90 S100 L45 S80", 18, 8, 4.4f, 2.4f,
     "Snow and fog: find the station and fill its pump.", "snow, five bends"},
    {Family::TwoBayRefuel, Weather::Night, "S140 R90 S140 L90 S120 L45 S100", 18, 8, 4.3f, 2.4f,
     "Refuel both trucks at night.",
     "two-bay refuelling at night"},
    {Family::OilCollection, Weather::Snow, "S140 L90 S120 R90 S120 R90 S120 L90 S100", 17, 8, 4.2f, 2.5f,
     "A snowy haul to the depot: collect the oil.", "snow, long route with four bends"},
    {Family::LifterDumper, Weather::Rain, "S140 R90 S120 L90 S140 R45 S120", 17, 8, 4.1f, 2.6f,
     "Rain at the depot: the pickup to the gate, then the lift truck to its marker.",
     "lifter in the rain, long route"},
    {Family::PumpFilling, Weather::Night, "S140 R90 S120 L90 S120 L90 S120 R90 S100", 17, 8, 4.0f, 2.7f,
     "The last station of the night needs oil: fill its pump.", "night, four bends"},
    {Family::BigTruck, Weather::Rain, "S160 L90 S140 R90 S120 L90 S120 R45 S80", 16, 8, 3.9f, 2.8f,
     "Big truck in the storm: money on the way, depot at the end.",
     "big truck in the storm"},
    {Family::VehicleChain, Weather::Snow, "S140 R90 S120 R90 S120 L90 S140 L90 S100", 16, 7.5f, 3.8f, 2.9f,
     "Drive every truck of the chain through the snow.",
     "vehicle chain of three trucks, snow"},
    {Family::OilCollection, Weather::Rain, "S140 L90 S120 R90 S140 R90 S120 L90 S120 R45 S80", 16, 7.5f, 3.7f, 3.0f,
     "The longest oil run, in the rain: collect the oil at the depot.", "rain, six bends"},
    {Family::TwoBayRefuel, Weather::Rain, "S160 R90 S140 L90 S120 R90 S120", 16, 7.5f, 3.6f, 3.0f,
     "Refuel both trucks in the storm.",
     "two-bay refuelling in the storm, narrow road"},
    {Family::PumpFilling, Weather::Snow, "S140 L90 S140 R90 S120 R90 S120 L90 S120 L45 S80", 16, 7.5f, 3.6f, 3.0f,
     "Deep winter: bring the oil to the mountain station and fill its pump.", "snow, six bends"},
    {Family::BigTruck, Weather::Night, "S160 R90 S140 L90 S140 L90 S120 R90 S120 R45 S80", 16, 7.5f, 3.6f, 3.0f,
     "The final run: the big truck, the money and the depot, at night.",
     "big truck at night, the longest route"},
};

// ---- geometry --------------------------------------------------------------------------------

struct Sample {
  Vec3 p;
  float heading;  // degrees, 0 = +Z, 90 = +X
  bool arc;
};

Vec3 dirOf(float headingDeg) {
  float h = headingDeg * rh::kDegToRad;
  return {std::sin(h), 0, std::cos(h)};
}
Vec3 rightOf(float headingDeg) {
  float h = headingDeg * rh::kDegToRad;
  return {std::cos(h), 0, -std::sin(h)};
}

// The road's middle line, every metre.
std::vector<Sample> tracePath(const LevelDesc& d) {
  std::vector<Sample> out;
  Vec3 p{0, 0, 0};
  float heading = 0;
  out.push_back({p, heading, false});
  std::istringstream in(d.route);
  std::string tok;
  while (in >> tok) {
    char kind = tok[0];
    float v = std::stof(tok.substr(1));
    if (kind == 'S') {
      int n = static_cast<int>(std::round(v));
      for (int i = 0; i < n; ++i) {
        p = p + dirOf(heading) * 1.0f;
        out.push_back({p, heading, false});
      }
    } else {
      float sign = kind == 'R' ? 1.0f : -1.0f;
      float length = d.radius * v * rh::kDegToRad;
      int n = std::max(2, static_cast<int>(std::round(length)));
      float step = sign * v / n;
      for (int i = 0; i < n; ++i) {
        float mid = heading + step * 0.5f;
        float chord = 2 * d.radius * std::sin(std::fabs(step) * 0.5f * rh::kDegToRad);
        p = p + dirOf(mid) * chord;
        heading += step;
        out.push_back({p, heading, true});
      }
    }
  }
  return out;
}

float distanceToPath(const std::vector<Sample>& path, Vec3 q) {
  float best = 1e9f;
  for (const Sample& s : path) best = std::min(best, std::hypot(s.p.x - q.x, s.p.z - q.z));
  return best;
}

const char* kCarColours[] = {"#d8232a", "#2a6fdb", "#f2f2f2", "#2b2b2b",
                             "#f5b400", "#1f9e5a", "#8a8f98", "#7b3fbf"};
const char* kWallColours[] = {"#c9b79c", "#b8c4cc", "#d8cfc0", "#a9b59a", "#c7a58f", "#9fb0c4"};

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
  json c = object("CutSceneCanvas");
  c["components"] = {json{{"type", "Canvas"}, {"sortingOrder", 3}},
                     json{{"type", "CanvasScaler"},
                          {"uiScaleMode", "ScaleWithScreenSize"},
                          {"referenceResolution", vec2(1280, 720)},
                          {"matchWidthOrHeight", 1},
                          {"adaptToAspect", true}},
                     json{{"type", "GraphicRaycaster"}}};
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

const char* weatherFlag(Weather w) {
  switch (w) {
    case Weather::Day: return "isDay";
    case Weather::Rain: return "isRain";
    case Weather::Snow: return "isSnow";
    case Weather::Night: return "isNight";
  }
  return "isDay";
}

// The road under the route: 10 m tiles on straights, short tiles along bends.
json roadTiles(const Level& lv) {
  json out = json::array();
  int n = 0;
  auto tile = [&](Vec3 a, Vec3 b, float width) {
    Vec3 mid = (a + b) * 0.5f;
    Vec3 dlt = b - a;
    float len = std::hypot(dlt.x, dlt.z);
    json t = object("Road" + std::to_string(++n));
    t["position"] = vec({mid.x, 0.02f, mid.z});
    t["rotation"] = vec({0, std::atan2(dlt.x, dlt.z) * rh::kRadToDeg, 0});
    t["scale"] = vec({width, 1, len});
    t["components"] = {mesh("plane", {"TransportRoad"})};
    out.push_back(t);
  };
  const auto& r = lv.route;
  size_t i = 0;
  // Behind the start, and on past the marker to the cut-scene's yard.
  tile(r.front().p - dirOf(0) * 12, r.front().p, lv.d.road);
  while (i + 1 < r.size()) {
    size_t j = i + 1;
    if (!r[j].arc) {
      while (j + 1 < r.size() && !r[j + 1].arc && j - i < 10) ++j;
    } else {
      while (j + 1 < r.size() && r[j + 1].arc && j - i < 3) ++j;
    }
    // Bend tiles overlap a little so the road shows no gaps on the outside.
    Vec3 a = r[i].p, b = r[j].p;
    if (r[j].arc) {
      Vec3 d = (b - a).normalized();
      a = a - d * 0.6f;
      b = b + d * 0.6f;
    }
    tile(a, b, lv.d.road);
    i = j;
  }
  tile(lv.marker, lv.marker + lv.fwd() * 30, lv.d.road + 2);
  return out;
}

// Guide arrows lying on the road every 30 m, pointing along it; their chevrons scroll.
json guideArrows(const Level& lv) {
  json out = json::array();
  float along = 0;
  Vec3 last = lv.route.front().p;
  float nextAt = 14;
  for (const Sample& s : lv.route) {
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along < nextAt) continue;
    if (std::hypot(s.p.x - lv.marker.x, s.p.z - lv.marker.z) < 16) break;
    nextAt += 30;
    json a = object("Arrow" + std::to_string(out.size() + 1));
    a["tag"] = "arrow";
    a["position"] = vec({s.p.x, 0.05f, s.p.z});
    // The chevrons point along the texture's U: turn the plane so U runs along the road.
    a["rotation"] = vec({0, s.heading - 90, 0});
    a["scale"] = vec({5, 1, 2.2f});
    a["components"] = {mesh("plane", {"RouteArrow"})};
    out.push_back(a);
  }
  return out;
}

// Parked cars at the road's edge along straights, clear of the bends and of the start and marker.
json traffic(Level& lv) {
  json out = json::array();
  if (lv.d.traffic <= 0) return out;
  float spacing = 100.0f / lv.d.traffic;
  float along = 0, nextAt = 30;
  Vec3 last = lv.route.front().p;
  float side = 1;
  for (size_t i = 0; i < lv.route.size(); ++i) {
    const Sample& s = lv.route[i];
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along < nextAt) continue;
    bool nearBend = false;
    for (size_t k = (i > 12 ? i - 12 : 0); k < std::min(lv.route.size(), i + 13); ++k) nearBend |= lv.route[k].arc;
    if (nearBend || std::hypot(s.p.x - lv.marker.x, s.p.z - lv.marker.z) < 25) continue;
    nextAt = along + spacing;
    // On the verge, its inner side at the road's edge: a truck that wanders in its lane passes it.
    Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 1.0f));
    // Nothing that reaches back towards the road on another part of the route.
    if (distanceToPath(lv.route, at) < lv.d.road * 0.5f - 0.5f) continue;
    json car = object("ParkedCar" + std::to_string(out.size() + 1));
    car["tag"] = "Hurdles";
    car["position"] = vec(at);
    car["rotation"] = vec({0, s.heading + (side > 0 ? 0.0f : 180.0f), 0});
    car["components"] = {mesh(lv.next() % 3 ? "car" : "car_hatch", {kCarColours[lv.next() % 8], "#222428"}, true),
                         box({1.9f, 1.5f, 4.3f}, {0, 0.75f, 0})};
    out.push_back(car);
    side = -side;
  }
  return out;
}

// At night a street lamp is lit: its lamp glows and throws a pool of light on the road below.
json lampLight() {
  json bulb = object("Bulb");
  bulb["position"] = vec({0, 5.96f, 1.3f});
  bulb["scale"] = vec({0.26f, 0.06f, 0.5f});
  bulb["components"] = {mesh("box", {"LampGlow"})};
  json pool = object("Pool");
  pool["position"] = vec({0, 0.06f, 2.2f});
  pool["scale"] = vec({10, 1, 10});
  pool["components"] = {mesh("plane", {"LightPool"})};
  return json::array({bulb, pool});
}

// A vehicle's headlights at night: the light they throw on the road ahead.
json headlightBeams() {
  json beams = object("HeadlightBeams");
  beams["position"] = vec({0, 0.15f, 11});  // the body rides a little low on its springs
  beams["scale"] = vec({7, 1, 14});
  beams["components"] = {mesh("plane", {"HeadlightBeam"})};
  return beams;
}

// Trees, lamp posts and buildings beside the road, barriers on the outside of bends.
json scenery(Level& lv) {
  json out = json::array();
  int n = 0;
  float along = 0, nextAt = 8;
  Vec3 last = lv.route.front().p;
  std::vector<Vec3> placed;
  auto free = [&](Vec3 q, float r) {
    if (distanceToPath(lv.route, q) < lv.d.road * 0.5f + r) return false;
    if (std::hypot(q.x - lv.marker.x, q.z - lv.marker.z) < 30 + r) return false;
    for (Vec3 p : placed)
      if (std::hypot(p.x - q.x, p.z - q.z) < r + 3) return false;
    return true;
  };
  bool night = lv.d.weather == Weather::Night;
  bool snow = lv.d.weather == Weather::Snow;
  for (const Sample& s : lv.route) {
    along += std::hypot(s.p.x - last.x, s.p.z - last.z);
    last = s.p;
    if (along < nextAt) continue;
    nextAt += 12;
    for (float side : {-1.0f, 1.0f}) {
      unsigned pick = lv.next() % 10;
      if (s.arc) {
        // Barriers along bends keep the eye on the line.
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 1.2f));
        if (!free(at, 0.8f)) continue;
        json b = object("Barrier" + std::to_string(++n));
        b["position"] = vec(at);
        b["rotation"] = vec({0, s.heading, 0});
        b["components"] = {mesh("barrier", {"#e02020", "#ffffff"})};
        out.push_back(b);
        placed.push_back(at);
        continue;
      }
      if (pick < 5) {
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 4 + lv.next() % 5));
        if (!free(at, 2)) continue;
        json t = object("Tree" + std::to_string(++n));
        t["position"] = vec(at);
        t["rotation"] = vec({0, static_cast<float>(lv.next() % 360), 0});
        t["components"] = {mesh(snow || pick < 2 ? "tree_pine" : "tree",
                                {snow ? "#dfe8ee" : "#3f8f3a", "#6b4a2b"}, true)};
        out.push_back(t);
        placed.push_back(at);
      } else if (pick < 7) {
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 1.0f));
        if (!free(at, 0.5f)) continue;
        json l = object("LampPost" + std::to_string(++n));
        l["position"] = vec(at);
        l["rotation"] = vec({0, s.heading + (side > 0 ? -90.0f : 90.0f), 0});
        l["components"] = {mesh("lamp_post", {"#5a5f66", night ? "LampGlow" : "#fff4c2"})};
        if (night) l["children"] = lampLight();
        out.push_back(l);
        placed.push_back(at);
      } else {
        static const char* kinds[] = {"building_house", "building_shop", "building_warehouse", "building"};
        Vec3 at = s.p + rightOf(s.heading) * (side * (lv.d.road * 0.5f + 14));
        if (!free(at, 9)) continue;
        json b = object("Building" + std::to_string(++n));
        b["position"] = vec(at);
        b["rotation"] = vec({0, s.heading + (side > 0 ? -90.0f : 90.0f), 0});
        b["components"] = {mesh(kinds[lv.next() % 4], {kWallColours[lv.next() % 6], "#6d7580"}, true)};
        out.push_back(b);
        placed.push_back(at);
      }
    }
  }
  return out;
}

json levelObject(int index) {
  const LevelDesc& d = kLevels[index];
  Level lv(index, d);
  json root = object("Level" + std::to_string(index + 1));
  root["active"] = false;
  root["components"] = {json{{"type", "LevelController"}, {weatherFlag(d.weather), true}}};

  json roads = object("Roads");
  roads["children"] = roadTiles(lv);
  lv.children.push_back(roads);
  json arrows = object("GuideArrows");
  arrows["children"] = guideArrows(lv);
  lv.children.push_back(arrows);
  json cars = object("Traffic");
  cars["children"] = traffic(lv);
  lv.children.push_back(cars);
  if (d.weather == Weather::Snow) {
    // Snow lies on the fields around a snowy route.
    json field = object("SnowField");
    field["position"] = vec({lv.marker.x * 0.5f, 0.01f, lv.marker.z * 0.5f});
    field["scale"] = vec({700, 1, 700});
    field["components"] = {mesh("plane", {"SnowField"})};
    lv.children.push_back(field);
  }
  json props = object("Scenery");
  props["children"] = scenery(lv);
  lv.children.push_back(props);

  lv.children.push_back(markerObject("ParkingPoint", lv.marker, lv.heading, d.marker));
  lv.children.push_back(autopilotRoute(lv, 0, lv.route.size() - 1, lv.marker + lv.fwd() * 2.0f));
  lv.children.push_back(guideArrow());

  kindOf(d.family).build(lv);
  if (d.weather == Weather::Night)
    for (json& o : lv.children)
      if (o.value("tag", "") == "Player") o["children"].push_back(headlightBeams());
  root["children"] = lv.children;
  return root;
}

// ---- the scene ---------------------------------------------------------------------------------

// Panel buttons call the HUD; the spawner gives pressed buttons their look.
const HudKit kKit{"UiManager", "UiManager", "GameController", "GameController"};

json button(const std::string& path, const std::string& caption, const char* colour, json rect, json onClick,
            int fontSize = 30, const char* sprite = "gen:button") {
  return button(kKit, path, caption, colour, rect, onClick, fontSize, sprite);
}

// The panels' cards, a little wider for the three-button rows.
json panel(const std::string& name, const std::string& title, const char* titleColour, json body) {
  return panel(name, title, titleColour, body, CardStyle{"#1d2b53f2", 640, 520});
}

// A row of panel buttons along the card's bottom; on a result panel the back key goes home.
json buttonRow(const std::string& panelPath, const std::vector<PanelButton>& buttons, bool resultPanel) {
  return buttonRow(kKit, panelPath, buttons, resultPanel, RowShape{176, 14, 36, 84});
}

json hudCanvas() {
  json c = object("Canvas");
  c["components"] = {json{{"type", "Canvas"}, {"sortingOrder", 1}},
                     json{{"type", "CanvasScaler"},
                          {"uiScaleMode", "ScaleWithScreenSize"},
                          {"referenceResolution", vec2(1280, 720)},
                          {"matchWidthOrHeight", 1},
                          {"adaptToAspect", true}},
                     json{{"type", "GraphicRaycaster"}}};

  json timer = object("Timer");
  timer["active"] = false;
  timer["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -14}, {250, 96}, {0.5f, 1}),
                         image("gen:panel", "#1d2b53e6"), shadow(true)};
  timer["children"] = {
      label("Caption", "TIME", 20, "#9fd3ff", rt({0, 1}, {1, 1}, {0, -6}, {0, 26}, {0.5f, 1})),
      label("TimeText", "00:00", 50, "#ffffff", rt({0, 0}, {1, 1}, {0, -10}, {0, -30}))};

  json coins = object("Coins");
  coins["components"] = {rt({0, 1}, {0, 1}, {20, -14}, {230, 80}, {0, 1}), image("gen:panel", "#1d2b53cc", false)};
  json coinIcon = object("CoinIcon");
  coinIcon["components"] = {rt({0, 0.5f}, {0, 0.5f}, {44, 0}, {56, 56}), image("gen:round", "#ffc21f", false)};
  coinIcon["children"] = {label("Glyph", "$", 36, "#8a5a00", fill())};
  coins["children"] = {coinIcon, levels::followsCoins(label("Amount", "0", 42, "#ffd21f", rt({0, 0}, {1, 1}, {40, 0}, {-90, 0})))};

  json pause = button("Canvas/Hud/Pause", "II", "#ff9d1c", rt({1, 1}, {1, 1}, {-20, -14}, {96, 96}, {1, 1}),
                      {binding("UiManager", "UiManager", "PauseButton")}, 40);
  pause["active"] = false;
  withKeysCardKey(withCabKeys(withKeys(pause, {"pause"}), "Canvas/CabControls"), "PanelsCanvas/PausePannel");
  json reset = button("Canvas/Hud/ResetButton", "\u21bb", "#2f8cff", rt({1, 1}, {1, 1}, {-20, -124}, {96, 96}, {1, 1}),
                      {binding("UiManager", "UiManager", "ResetPosition")}, 44);
  withKeys(reset, {"reset"});

  json controls = drivingControls(kKit, "Controls", true, true);

  json parkingImage = object("ParkingImage");
  parkingImage["active"] = false;
  // Under the timer, clear of the tanker the cut-scene fills in the middle of the screen.
  parkingImage["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -128}, {520, 90}, {0.5f, 1}),
                                image("gen:panel", "#22b35ef2", false), shadow(true)};
  parkingImage["children"] = {label("Text", "TRUCK PARKED!", 50, "#ffffff", fill())};
  // The objective card makes way while it shows, and comes back for the next leg.
  parkingImage["components"].push_back(json{{"type", "CoversHud"}, {"hide", {"Canvas/Hud/ObjectivePanel"}}});


  // The refuel button of the filling bays.
  json fillBtn = button("Canvas/Hud/FillButton", "FILL", "#22b35e", rt({1, 0}, {1, 0}, {-60, 260}, {170, 170}, {1, 0}),
                        {binding("GameController", "GameController", "Fill")}, 40, "gen:round");
  fillBtn["active"] = false;
  // The autopilot presses it as a player who reads it first would; the bay also starts by itself.
  fillBtn["components"].push_back(json{{"type", "AutopilotPress"}, {"after", kAutopilotPress}});
  withKeys(fillBtn, {"fill"});

  // The fuel gauge: a tube with a marker rising to the top (GameController::kGaugeFull), and the
  // percentage. It stands beside the cab panel's button and above the steering buttons, clear of
  // both and of the tanker in the middle of the screen.
  json filler = object("Filler");
  filler["active"] = false;
  filler["components"] = {rt({0, 0}, {0, 0}, {124, 206}, {96, 392}, {0, 0}),
                          image("gen:panel", "#1d2b53e6", false), shadow(true)};
  json tube = object("Tube");
  tube["components"] = {rt({0.5f, 0}, {0.5f, 0}, {0, 18}, {30, 310}, {0.5f, 0}), image("gen:panel", "#0b1530", false)};
  json level = object("FuelLevel");
  level["components"] = {rt({0.5f, 0}, {0.5f, 0}, {0, 0}, {50, 50}, {0.5f, 0}), image("gen:round", "#ffb020", false)};
  tube["children"] = {level};
  filler["children"] = {tube, label("Percent", "0%", 26, "#ffffff", rt({0, 1}, {1, 1}, {0, -8}, {-8, 44}, {0.5f, 1}))};

  json objective = levels::objectivePanel(kKit);

  json hud = object("Hud");
  hud["components"] = {fill(), levels::backToRoadWatch("Canvas/Hud")};
  // The refuelling bays' gauge (the slider's parent is the panel the bays switch).
  json gauge = cutSceneGauge("Canvas/Hud", "FUEL", 0);
  hud["children"] = {coins, timer, pause, reset, levels::backToRoadButton(kKit, "Canvas/Hud"), controls, parkingImage, fillBtn, filler, gauge, objective};
  c["children"] = {hud, cabControls()};
  return c;
}

// The result panels, on their own canvas: the HUD switches it to its camera after a win.
json panelsCanvas() {
  json c = object("PanelsCanvas");
  c["components"] = {json{{"type", "Canvas"}, {"sortingOrder", 2}},
                     json{{"type", "CanvasScaler"},
                          {"uiScaleMode", "ScaleWithScreenSize"},
                          {"referenceResolution", vec2(1280, 720)},
                          {"matchWidthOrHeight", 1},
                          {"adaptToAspect", true}},
                     json{{"type", "GraphicRaycaster"}}};
  json pauseBody = buttonRow("PanelsCanvas/PausePannel",
                             {{"Resume", "ResumeButton"}, {"Restart", "RestartButton"}, {"Home", "HomeButton"}}, false);
  pauseBody.push_back(label("Hint", "Take a breath, driver.", 30, "#cfe3ff",
                            rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {520, 80})));
  pauseBody.push_back(keysButton(kKit, "PanelsCanvas/PausePannel", "PanelsCanvas", -58));
  json pausePanel = panel("PausePannel", "PAUSED", "#2f8cff", pauseBody);

  json completeBody = buttonRow("PanelsCanvas/CompletePannel",
                                {{"Restart", "RestartButton"},
                                 {"Continue", "victory_continue", "OK", "#2f8cff"},
                                 {"Next", "NextLevelButton"}},
                                true);
  completeBody.back()["active"] = false;  // shown 2 s after the win
  completeBody.push_back(coinRow(80));
  completeBody.push_back(winTime(-6));
  json completePanel = panel("CompletePannel", "LEVEL COMPLETE!", "#22b35e", completeBody);

  // Behind the complete panel's OK: on to the next level, home, or the maker's other games.
  json successBody = buttonRow("PanelsCanvas/Success",
                                {{"Home", "HomeButton"}, {"MoreApps", "moreapps", "MORE GAMES", "#8a56e8"}, {"Next", "NextLevelButton"}},
                                true);
  successBody.push_back(label("Hint", "Delivered! The next job is waiting.", 32, "#d0ffd8",
                              rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {560, 90})));
  json successPanel = panel("Success", "WELL DONE!", "#22b35e", successBody);

  json failBody = buttonRow("PanelsCanvas/FailPannel", {{"Restart", "RestartButton"}, {"Home", "HomeButton"}}, true);
  failBody.push_back(label("Hint", "The oil did not arrive in time.", 30, "#ffd0d0",
                           rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 30}, {560, 80})));
  failBody.push_back(levels::timeUpLine());
  json failPanel = panel("FailPannel", "LEVEL FAILED", "#e23b3b", failBody);
  // An interstitial when a result panel opens; the medium rectangle while paused.
  pausePanel["components"].push_back(mediumRectangleAd());
  completePanel["components"].push_back(interstitialAd());
  // Behind the card, the emoji burst that greets a win.
  completePanel["children"].insert(completePanel["children"].begin(), fromTemplate("EmojiBurst", "Hud/EmojiBurst"));
  failPanel["components"].push_back(interstitialAd());
  c["children"] = {pausePanel, completePanel, successPanel, failPanel,
                   keysCard(kKit, "PanelsCanvas",
                            {"handbrake", "fill", "reset", "camera", "horn", "indicator_left", "indicator_right",
                             "hazard", "pause", "line", "restart", "home", "next", "more_games", "confirm", "back", "keys"})};
  return c;
}

json particles(const std::string& name, bool active, Vec3 at, json ps) {
  json o = object(name);
  if (!active) o["active"] = false;
  o["position"] = vec(at);
  ps["type"] = "ParticleSystem";
  o["components"] = {ps};
  return o;
}

json scene(const int times[10], const std::vector<double>& stars = {}) {
  json objects = json::array();
  json env = object("Environment");
  env["components"] = {json{{"type", "SceneEnvironment"},
                            {"skybox", "SkyCity"},
                            {"ambientLight", "#c8c8d0"},
                            {"fog", false},
                            {"fogColor", "#d6dde4"},
                            {"fogStart", 25},
                            {"fogEnd", 170}}};
  objects.push_back(env);
  json ground = object("Ground");
  ground["scale"] = vec({1400, 1, 1400});
  ground["components"] = {mesh("plane", {"GrassField"}), box({1, 1, 1}, {0, -0.5f, 0})};
  objects.push_back(ground);

  // An empty, inactive stand-in for each level; the spawner puts the level played in its place
  // when the scene wakes.
  std::vector<std::string> levelPaths;
  json levels = object("Levels");
  json levelList = json::array();
  for (int i = 0; i < 37; ++i) {
    json standIn = object("Level" + std::to_string(i + 1));
    standIn["active"] = false;
    levelList.push_back(standIn);
    levelPaths.push_back("Levels/Level" + std::to_string(i + 1));
  }
  levels["children"] = levelList;

  json spawner = object("GameController");
  spawner["components"] = {json{{"type", "GameController"},
                                {"Levels", levelPaths},
                                {"LevelParent", "Levels"},
                                {"HudGauge", "Canvas/Hud/Gauge/Slider"},
                                {"CarController", "Canvas/Hud/Controls"},
                                {"CarCamera", "CarCamera"},
                                {"fillBtn", "Canvas/Hud/FillButton"},
                                {"animateArrowMat", "RouteArrow"},
                                {"animateSpeed", 2.5f},
                                {"road", "gen:road"},
                                {"snow_road", "gen:snow_road"},
                                {"roadMat", "TransportRoad"},
                                {"snow_Particles", "CarCamera/Weather/SnowParticles"},
                                {"Rain_Particles", "CarCamera/Weather/RainParticles"},
                                {"rain_Ripples", "CarCamera/Weather/RainParticles/RainRipples"},
                                {"Thunder_Particles", "CarCamera/Weather/ThunderParticles"},
                                {"city", "SkyCity"},
                                {"rainy", "SkyRainy"},
                                {"winter", "SkyWinter"},
                                {"night", "SkyNight"},
                                {"FuelFiller", "Canvas/Hud/Filler/Tube/FuelLevel"},
                                {"Filler", "Canvas/Hud/Filler"},
                                {"progressTxt", "Canvas/Hud/Filler/Percent"}}};
  json hud = object("UiManager");
  hud["components"] = {json{{"type", "UiManager"},
                            {"Pause", "Canvas/Hud/Pause"},
                            {"PausePannel", "PanelsCanvas/PausePannel"},
                            {"CompletePannel", "PanelsCanvas/CompletePannel"},
                            {"FailPannel", "PanelsCanvas/FailPannel"},
                            {"Timer", "Canvas/Hud/Timer"},
                            {"ParkingImage", "Canvas/Hud/ParkingImage"},
                            {"soundFx", "SoundFx"},
                            {"wincoinstxt", "PanelsCanvas/CompletePannel/Card/CoinRow/WinCoins"}, {"winEarnedText", "PanelsCanvas/CompletePannel/Card/CoinRow/Earned"},
                            {"coinstxt", "Canvas/Hud/Coins/Amount"},
                            {"success", "PanelsCanvas/Success"},
                            {"nextBtn", "PanelsCanvas/CompletePannel/Card/Next"},
                            {"panels_Canvas", "PanelsCanvas"},
                            {"canvas_camera", "CanvasCamera"},
                            {"victory_Effect", "CanvasCamera/VictoryEffect"},
                            {"Gold_Coins", "CarCamera/Gold_Coins"},
                            {"Power_Particles", "CarCamera/Power_Particles"},
                            {"moreAppsUrl", links::kMoreGamesLink}},
                       json{{"type", "PanelSwitch"}}};
  // The HUD wakes first: the spawner instantiates the level of its index as it wakes.
  objects.push_back(hud);
  objects.push_back(spawner);

  json timer = object("TimeController");
  timer["components"] = {json{{"type", "TimeController"},
                              {"timecounterText", "Canvas/Hud/Timer/TimeText"},
                              {"TimeUptext", "PanelsCanvas/FailPannel/Card/TimeUp/TimeUpText"},
                              {"WintimeText", "PanelsCanvas/CompletePannel/Card/WinTime"},
                              {"timeToCompleteLevels", std::vector<int>(times, times + 10)},
                              {"starTimes", stars}}};
  objects.push_back(timer);

  std::vector<std::string> sentences;
  for (const LevelDesc& d : kLevels) sentences.push_back(d.sentence);
  objects.push_back(levels::objectiveStatement(sentences));

  json sfx = object("SoundFx");
  sfx["components"] = {json{{"type", "AudioSource"}, {"clip", "synth:click"}, {"volume", 0.8f}}};
  objects.push_back(sfx);

  objects.push_back(levels);

  // The follow camera carries the weather and the celebration effects, so they are where the
  // player looks.
  json cam = object("CarCamera");
  cam["active"] = false;
  cam["components"] = {json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClip", 700}},
                       json{{"type", "FollowCamera"}, {"distance", 15}, {"height", 7}, {"pitchAngle", 14}}};
  json weather = object("Weather");
  json rain = particles("RainParticles", false, {0, 6, 7},
                        json{{"preset", "rain"}, {"rate", 2400}, {"area", vec({6, 0, 8})}, {"speed", 14},
                             {"lifetime", 0.45f}, {"size", 0.05f}, {"color", "#d6e2f0c0"}, {"maxParticles", 2400}});
  rain["children"] = {particles("RainRipples", true, {0, -6.5f, 6},
                                json{{"preset", "sparks"}, {"rate", 60}, {"area", vec({9, 0, 9})}, {"speed", 0.3f},
                                     {"lifetime", 0.35f}, {"size", 0.12f}, {"color", "#d8e6f4a0"}, {"gravity", vec({0, 0, 0})}})};
  json thunder = particles("ThunderParticles", false, {0, 30, 60},
                           json{{"preset", "sparks"}, {"rate", 6}, {"area", vec({30, 4, 4})}, {"speed", 0.5f},
                                {"lifetime", 0.25f}, {"size", 2.5f}, {"color", "#f4f6ffe0"}});
  thunder["components"].push_back(json{{"type", "AudioSource"}, {"clip", "synth:thunder"}, {"volume", 0.9f}});
  json snow = particles("SnowParticles", false, {0, 8, 8},
                        json{{"preset", "snow"}, {"rate", 160}, {"area", vec({18, 0, 18})}, {"speed", 1.2f},
                             {"lifetime", 5}, {"size", 0.12f}, {"color", "#ffffff"}, {"maxParticles", 900}});
  weather["children"] = {rain, thunder, snow};
  json victory = particles("VictoryEffect", false, {0, 4, 10},
                           json{{"preset", "confetti"}, {"rate", 90}, {"area", vec({6, 0, 3})}});
  json gold = particles("Gold_Coins", false, {0, 3, 9},
                        json{{"preset", "coins"}, {"rate", 30}, {"area", vec({3, 0, 2})}, {"size", 0.35f}});
  json power = particles("Power_Particles", false, {0, 2, 8}, json{{"preset", "stars"}, {"rate", 40}});
  cam["children"] = {weather, gold, power};
  objects.push_back(cam);

  json canvasCam = object("CanvasCamera");
  canvasCam["active"] = false;
  canvasCam["position"] = vec({0, 30, -60});
  canvasCam["rotation"] = vec({12, 0, 0});
  canvasCam["components"] = {json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClip", 900}, {"depth", 1}}};
  // The win effect shows through the result camera, which takes over after a win.
  canvasCam["children"] = {victory};
  objects.push_back(canvasCam);

  objects.push_back(hudCanvas());
  objects.push_back(panelsCanvas());
  return json{{"objects", objects}};
}

// How long the autopilot takes from the start of level `index` to its marker, seconds; negative
// when it never arrives.
float driveToMarker(const std::string& content, int index) {
  rh::WorldOptions wo;
  wo.contentDir = content;
  wo.quietLog = true;
  rh::World w(wo);
  if (!rh::WorldInternals::loader(w).readBuildList()) return -1;
  rh::PlaySession session(w, 1, index, true, 400);
  session.begin();
  const float dt = 1.0f / 60.0f;
  while (!w.quitRequested()) {
    w.step(dt);
    bool done = session.afterFrame(dt);
    // The countdown stops when the truck parks on the marker, or at the latest with the win.
    if ((session.inLevel() || done) && session.levelSeconds() > 0.5 && rh::TimeController::isGameOver)
      return static_cast<float>(session.levelSeconds());
    if (done) break;
  }
  return -1;
}

// The fuel station beside a refuelling bay, a template the bays copy (instenciat).
json fuelStationTemplate() {
  json station = object("FuelStation");
  json parts = json::array();
  auto part = [&](const char* name, Vec3 at, Vec3 scale, json m) {
    json o = object(name);
    o["position"] = vec(at);
    o["scale"] = vec(scale);
    o["components"] = {m};
    parts.push_back(o);
  };
  for (int k = 0; k < 2; ++k) {
    json pump = object("Pump" + std::to_string(k + 1));
    pump["position"] = vec({0.8f, 0, -2.0f + 4.0f * k});
    pump["rotation"] = vec({0, 90, 0});
    pump["components"] = {mesh("pump", {"#e23b3b"}, true)};
    parts.push_back(pump);
  }
  part("Canopy", {0, 5.2f, 0}, {6, 0.5f, 10}, mesh("box", {"#f2f2f2"}, true));
  part("PostA", {-1.5f, 2.6f, -4.2f}, {0.4f, 5.2f, 0.4f}, mesh("box", {"#d8d8d8"}, true));
  part("PostB", {-1.5f, 2.6f, 4.2f}, {0.4f, 5.2f, 0.4f}, mesh("box", {"#d8d8d8"}, true));
  part("Sign", {-1.5f, 6.4f, 0}, {0.3f, 1.4f, 3.2f}, mesh("box", {"#22b35e"}, true));
  station["children"] = parts;
  return json{{"object", station}};
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content;
  if (!levels::contentFolder(argc, argv, "transport_levels", content)) return 2;
  const std::string banner =
      "// Made by tools/transport_levels.cpp: change the description there and run it again.\n";
  fs::path file = content / "scenes" / "transport_mode.json";
  if (!writeFile(content / "templates" / "TransportProps" / "FuelStation.json", banner, fuelStationTemplate())) return 1;
  for (int i = 0; i < 37; ++i)
    if (!writeFile(content / "templates" / "TransportLevels" / ("Level" + std::to_string(i + 1) + ".json"), banner,
                   json{{"object", levelObject(i)}}))
      return 1;
  // First with open time, so every drive reaches its marker.
  int open[10];
  std::fill(open, open + 10, 600);
  if (!writeFile(file, banner, scene(open))) return 1;
  float longest[10] = {};
  std::vector<double> drives;
  for (int i = 0; i < 37; ++i) {
    float used = driveToMarker(content.string(), i);
    std::printf("level %2d (%s): %5.1f s to the marker\n", i, kindOf(kLevels[i].family).name, used);
    if (used < 0) {
      std::cerr << "transport_levels: the autopilot could not drive level " << i << " to its marker\n";
      return 1;
    }
    longest[i % 10] = std::max(longest[i % 10], used);
    drives.push_back(used);
  }
  // A careful player drives slower than the autopilot: half as long again, plus a start, plus the
  // time a newcomer reads the objective (the autopilot drives on while it types).
  int times[10];
  for (int s = 0; s < 10; ++s) {
    float reading = 0;
    for (int i = s; i < 37; i += 10) reading = std::max(reading, objectiveReadingSeconds(kLevels[i].sentence));
    times[s] = static_cast<int>(std::ceil((longest[s] * 1.5f + 15 + reading) / 5) * 5);
  }
  bool ok = writeFile(file, banner, scene(times, starTimes(drives, std::vector<int>(times, times + 10))));
  std::printf("transport_levels: %s %s\n", ok ? "wrote" : "FAILED to write", file.string().c_str());
  return ok ? 0 : 1;
}
