// SPDX-License-Identifier: MIT
// Writes the parking yards shared by truck parking and bike parking (content/templates/ParkingLevels/
// Level1..50.json) from one short description per level, and the two parking scenes that play them
// (content/scenes/parking_mode.json, bike_parking_mode.json), so every level and both HUDs stay
// consistent. Run from anywhere: parking_levels [CONTENT_DIR] [--scenes-only] (default: the source
// tree's content/; --scenes-only writes the two scenes and leaves the yards).
//
// A level is a drive from the spawn point along straights and arcs into a painted bay, lined with
// obstacles; from level to level the arcs tighten, the bays narrow, the obstacles crowd closer and
// the moving barriers multiply. Each yard is first written bare, driven by the autopilot with the
// truck and with the bike, and then lined at the level's clearance from the bodies of both along the
// lines they really drove, so every level can be won cleanly (tools/level_check checks it). The
// booms across the lane of the last levels of each run stand in the bare yard too: a first drive
// past them lifted tells when the human-like pilot's truck comes up to each, and each is then
// timed to have just come down by then, so its wait is about the same from run to run.
// Needs the engine (the drives run headless through the game's own scenes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "game/parking/fail.h"
#include "game/parking/fail_bike_parking.h"
#include "game/session/bike_fall.h"
#include "game/parking/time_controller_bike_parking.h"
#include "game/parking/time_controller_parking.h"
#include "platform/vehicles.h"
#include "platform/world.h"
#include "tools/level_json.h"
#include "tools/parking/yards.h"

#include "platform/math.h"

using json = nlohmann::ordered_json;
namespace fs = std::filesystem;
using rh::Vec3;

namespace {

// ---- the scenes ----------------------------------------------------------------------------------

using levels::binding;
using levels::button;
using levels::fill;
using levels::HudKit;
using levels::image;
using levels::label;
using levels::panel;
using levels::pedal;
using levels::ref;
using levels::rt;
using levels::shadow;
using levels::withKeys;

struct Mode {
  bool bike;
  std::string hud, spawner, timer;
  // Panel buttons call the HUD; the spawner gives pressed buttons their look.
  HudKit kit() const { return {"UiManager", hud, "GameController", spawner}; }
};

// The keys of this HUD, from the pause panel: one row a key, driving first.
json keysCard(const Mode& m) {
  if (m.bike)
    return levels::keysCard(m.kit(), "Canvas",
                            {"handbrake", "reset", "horn", "indicator_left", "indicator_right", "hazard", "pause", "restart",
                             "home", "next", "back", "keys"});
  return levels::keysCard(m.kit(), "Canvas",
                          {"handbrake", "reset", "camera", "horn", "indicator_left", "indicator_right", "hazard", "pause",
                           "restart", "home", "next", "back", "keys"});
}

json canvas(const Mode& m) {
  const std::string hud = m.hud;
  json c = levels::canvasRoot();

  // ---- the driving HUD ----
  json timer = levels::hudTimer();

  json stars = object("Stars");
  stars["components"] = {rt({0, 1}, {0, 1}, {20, -14}, {252, 88}, {0, 1}),
                         image("gen:panel", "#1d2b53cc", false)};
  json starList = json::array();
  for (int i = 0; i < 3; ++i) {
    json st = object("Star" + std::to_string(i + 1));
    st["components"] = {rt({0, 0.5f}, {0, 0.5f}, {48.0f + 78 * i, 0}, {70, 70}),
                        image("gen:round", "#0e1838", false)};
    st["children"] = {label("Glyph", "\u2605", 56, "#ffd21f", fill())};
    starList.push_back(st);
  }
  stars["children"] = starList;

  json pause = levels::pauseButton(m.kit(), "Canvas/PausePannel");

  // Both vehicles have the handbrake; the truck also has the on-screen wheel of the cab controls.
  json controls = levels::drivingControls(m.kit(), "Controls", true, !m.bike);

  json parkingImage = levels::parkedBanner(m.bike ? "BIKE PARKED!" : "TRUCK PARKED!", 56);

  json hit = object("HitEffect");
  hit["active"] = false;
  hit["components"] = {fill(), image(nullptr, "#ff20204d", false)};
  hit["children"] = {
      label("Text", "OUCH! -1 \u2605", 64, "#ffffff", rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {600, 100}))};

  json failFx = object("FailEffect");
  failFx["active"] = false;
  failFx["components"] = {fill(), image(nullptr, "#a0000066", false)};
  failFx["children"] = {label("Text", m.bike ? "YOU CRASHED!" : "TRUCK WRECKED!", 72, "#ffffff",
                              rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {760, 120}))};

  json startFx = object("StartEffect");
  startFx["active"] = false;
  startFx["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 150}, {900, 110}),
                           image("gen:panel", "#1d2b53e6", false), shadow(true)};
  // The line keeps a margin inside its box at its full size.
  startFx["children"] = {
      label("Text", m.bike ? "PARK THE BIKE IN THE YELLOW BAY" : "PARK THE TRUCK IN THE YELLOW BAY", 36,
            "#ffd21f", rt({0, 0}, {1, 1}, {0, 0}, {-72, -28}))};

  json level = label("LevelNumber", "LEVEL 1", 26, "#ffffff", rt({0.5f, 1}, {0.5f, 1}, {0, -114}, {240, 36}, {0.5f, 1}));
  json hudChildren = json::array({timer, level, stars, pause, controls, parkingImage, hit, failFx, startFx});
  hudChildren.push_back(levels::resetButton(m.kit()));
  json hudObj = object("Hud");
  hudObj["components"] = {fill()};
  hudObj["children"] = hudChildren;

  // ---- the panels ----
  levels::HudPanelsStyle style;
  style.pauseHintY = 40;
  style.failHint = "Mind the cones and barriers!";
  style.row = {170, 16, 30, 100};
  // Above the wallet and what the win earned ("+100"), the stars kept.
  levels::HudPanels panels = levels::hudPanels(
      m.kit(), style, {label("Stars", "\u2605\u2605\u2605", 44, "#ffd21f", rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 130}, {300, 48}))});
  // The steering buttons go while paused: the medium rectangle takes their corner.
  levels::hideWhileShown(panels.pause, {"Canvas/Hud/Controls/Steer/Left", "Canvas/Hud/Controls/Steer/Right"});
  // The truck's cab controls belong to the HUD, under the panels.
  c["children"] = {hudObj};
  c["children"].push_back(levels::cabControls());
  for (json* o : {&panels.pause, &panels.complete, &panels.fail}) c["children"].push_back(*o);
  c["children"].push_back(keysCard(m));
  return c;
}

json camera(const std::string& name, bool active, json extra) {
  json o = object(name);
  if (!active) o["active"] = false;
  json comps = json::array({json{{"type", "Camera"}, {"fieldOfView", 60}, {"farClip", 600}}});
  for (auto& e : extra) comps.push_back(e);
  o["components"] = comps;
  return o;
}

json truck() {
  json t = object("PlayerTruck");
  t["tag"] = "Player";
  t["active"] = false;
  t["components"] = {
      json{{"type", "Rigidbody"}, {"mass", 8000}},
      box({2.5f, 2.6f, 8.4f}, {0, 1.3f, 0}),
      json{{"type", "CarController"}, {"kind", "Truck"}, {"engineVolume", 0.6f}},
      mesh("truck", {"#e8a317", "#d5d8dc"}, {2.6f, 8.6f}),
      json{{"type", "AudioSource"}, {"clip", "synth:crash"}, {"volume", 0.9f}},
      json{{"type", "ParkingPointColliderParking"}},
      json{{"type", "Fail"},
           {"override_material", {"HurdleFlash"}},
           {"image_stars", {"Canvas/Hud/Stars/Star1", "Canvas/Hud/Stars/Star2", "Canvas/Hud/Stars/Star3"}},
           {"hit_effects", "Canvas/Hud/HitEffect"},
           {"fail_effects", "Canvas/Hud/FailEffect"}}};
  // Seven parts; the controller adds "All Audio Sources" as the eighth, which a wreck switches off.
  json indicator = object("Indicator");
  indicator["position"] = vec({0, 5.2f, 0});
  indicator["rotation"] = vec({90, 0, 0});
  indicator["components"] = {mesh("arrow", {"#22e06b"})};
  json head = object("HeadLights");
  head["position"] = vec({0, 1.1f, 4.25f});
  head["scale"] = vec({2.0f, 0.25f, 0.1f});
  head["components"] = {mesh("box", {"LampGlow"})};
  json tail = object("TailLights");
  tail["position"] = vec({0, 1.0f, -4.25f});
  tail["scale"] = vec({2.1f, 0.2f, 0.1f});
  tail["components"] = {mesh("box", {"#d01818"})};
  json exhaust = object("Exhaust");
  exhaust["position"] = vec({-1.0f, 3.2f, 2.2f});
  exhaust["components"] = {json{
      {"type", "ParticleSystem"}, {"preset", "smoke"}, {"rate", 8}, {"size", 0.35f}, {"color", "#6b6b6b"}}};
  json beacon = object("Beacon");
  beacon["position"] = vec({0, 3.0f, 3.0f});
  beacon["scale"] = vec({0.5f, 0.2f, 0.3f});
  beacon["components"] = {mesh("box", {"#ff9d1c"})};
  json cam =
      camera("CamRotate", false, {json{{"type", "camrotate"}, {"Target", "PlayerTruck"}, {"speed", 4.5f}}});
  cam["position"] = vec({9, 5, -11});
  json win = object("WinParticles");
  win["active"] = false;
  win["position"] = vec({0, 7, 0});
  win["components"] = {
      json{{"type", "ParticleSystem"}, {"preset", "confetti"}, {"rate", 80}, {"area", vec({5, 0, 6})}}};
  // The cab controls' extra views, indicator lamps and wiper, with the tail lamps: the vehicle's
  // sound group stays its eighth part, which a crash switches off.
  json cab{{"name", "CabKit"}, {"template", "Vehicles/CabKitTruck"}, {"children", {tail}}};
  t["children"] = {indicator, head, exhaust, beacon, cam, win, cab};
  return t;
}

json bike() {
  json b = object("PlayerBike");
  b["tag"] = "Player";
  b["active"] = false;
  b["components"] = {
      json{{"type", "Rigidbody"}, {"mass", 250}},
      box({0.7f, 1.3f, 2.1f}, {0, 0.65f, 0}),
      json{{"type", "MotorbikeController"}},
      json{{"type", "BikeFall"}},
      json{{"type", "ParkingPointColliderBikeParking"}},
      json{{"type", "FailBikeParking"},
           {"override_material", {"HurdleFlash"}},
           {"image_stars", {"Canvas/Hud/Stars/Star1", "Canvas/Hud/Stars/Star2", "Canvas/Hud/Stars/Star3"}},
           {"hit_effects", "Canvas/Hud/HitEffect"},
           {"fail_effects", "Canvas/Hud/FailEffect"}}};
  // The body's parts: frame, headlamp and the rider (the third, who is gone after a wreck).
  json body = object("Body");
  json frame = object("Frame");
  frame["components"] = {mesh("motorbike", {"#d8232a", "#202226"}, {0.7f, 2.1f})};
  json lamp = object("Headlamp");
  lamp["position"] = vec({0, 0.95f, 0.95f});
  lamp["scale"] = vec({0.18f, 0.18f, 0.08f});
  lamp["components"] = {mesh("sphere", {"LampGlow"})};
  json rider = object("Rider");
  rider["position"] = vec({0, 0.35f, -0.15f});
  rider["components"] = {mesh("rider", {"#1f5fd1", "#f0c8a0"})};
  body["children"] = {frame, lamp, rider};
  json cam =
      camera("AnimateCam", false, {json{{"type", "camrotate"}, {"Target", "PlayerBike"}, {"speed", 2.5f}}});
  cam["position"] = vec({4, 2.2f, -5});
  json win = object("WinParticles");
  win["active"] = false;
  win["position"] = vec({0, 4, 0});
  win["components"] = {
      json{{"type", "ParticleSystem"}, {"preset", "confetti"}, {"rate", 60}, {"area", vec({2.5f, 0, 2.5f})}}};
  b["children"] = {body, cam, win};
  return b;
}

json scene(const Mode& m, const std::vector<int>& times) {
  json objects = json::array();
  json ground = object("Ground");
  ground["scale"] = vec({900, 1, 900});
  ground["components"] = {mesh("plane", {"GrassField"}), box({1, 1, 1}, {0, -0.5f, 0})};
  objects.push_back(ground);
  objects.push_back(object("LevelParent"));
  json start = object("DefaultStart");
  objects.push_back(start);

  json spawner = object("GameController");
  if (m.bike) {
    spawner["components"] = {json{{"type", m.spawner},
                                  {"LevelParent", "LevelParent"},
                                  {"StartPos", "DefaultStart"},
                                  {"vehicle", "PlayerBike"},
                                  {"bikeController", "Canvas/Hud/Controls"},
                                  {"bikeCamera", "BikeCamera"},
                                  {"animateCam", "PlayerBike/AnimateCam"}}};
  } else {
    spawner["components"] = {json{{"type", m.spawner},
                                  {"LevelParent", "LevelParent"},
                                  {"StartPos", "DefaultStart"},
                                  {"vehicle", "PlayerTruck"},
                                  {"CarController", "Canvas/Hud/Controls"},
                                  {"CarCamera", "CarCamera"},
                                  {"camrotate", "PlayerTruck/CamRotate"},
                                  {"winparticles", "PlayerTruck/WinParticles"}}};
  }
  objects.push_back(spawner);

  json hud = object("UiManager");
  json h = levels::sessionLinks(m.hud);
  h["soundFx"] = "SoundFx";
  levels::withWinCoins(h);
  h["failReasonText"] = "Canvas/FailPannel/Card/Hint";
  h["winStarsText"] = "Canvas/CompletePannel/Card/Stars";
  h["levelNumberText"] = "Canvas/Hud/LevelNumber";
  if (m.bike) {
    h["start_effect"] = "Canvas/Hud/StartEffect";
    h["winParticles"] = "PlayerBike/WinParticles";
  } else {
    h["starteffect"] = "Canvas/Hud/StartEffect";
  }
  hud["components"] = {h, json{{"type", "PanelSwitch"}}};
  objects.push_back(hud);

  json timer = levels::countdown(m.timer, "Canvas/FailPannel", "Canvas/CompletePannel", times);
  objects.push_back(timer);

  if (!m.bike) {
    json band = object("MaterialBand");
    band["components"] = {json{{"type", "changematerial"},
                               {"orignalmaterial", "ParkingBand"},
                               {"grey_material", "#8d9299"},
                               {"green_material", "#2fae4f"},
                               {"red_material", "#d8343a"},
                               {"orange_material", "#f08a1c"},
                               {"pink_material", "#f06aa8"},
                               {"black_material", "#2a2b30"},
                               {"purple_material", "#8a4fd8"},
                               {"yellow_material", "#f2c81f"},
                               {"blue_material", "#2f7fe0"}}};
    objects.push_back(band);
  }

  objects.push_back(levels::soundFx());

  if (m.bike) {
    objects.push_back(bike());
    json cam = camera(
        "BikeCamera", false,
        {json{{"type", "MotorbikeCamera"}, {"target", "PlayerBike"}, {"distance", 5.5f}, {"height", 2.4f}}});
    objects.push_back(cam);
  } else {
    objects.push_back(truck());
    json cam = camera("CarCamera", false,
                      {json{{"type", "FollowCamera"},
                            {"target", "PlayerTruck"},
                            {"distance", 14},
                            {"height", 6.5f},
                            {"pitchAngle", 14}}});
    objects.push_back(cam);
  }
  objects.push_back(canvas(m));
  return json{{"objects", objects}};
}

// One pilot's drive through level `index` of `mode` (4 truck, 5 bike): the body rectangles along
// the way and the seconds until it was parked; empty when it did not park cleanly.
struct Drive {
  std::vector<Pose> poses;
  float parkedAfter = 0;
  bool won = false;
  std::vector<float> reached;  // seconds from the yard's setting up until the body came near each mark
};

Drive drive(const std::string& content, int mode, int index, rh::PlaySession::Pilot pilot,
            const std::vector<Vec3>& marks = {}) {
  rh::WorldOptions wo;
  wo.contentDir = content;
  wo.quietLog = true;
  rh::World w(wo);
  Drive out;
  if (!rh::WorldInternals::loader(w).readBuildList()) return out;
  rh::PlaySession session(w, mode, index, pilot, 300);
  session.begin();
  const float dt = 1.0f / 60.0f;
  float allowed = -1, left = 0;
  const std::string yard = "LevelParent/Level" + std::to_string(index + 1);
  double setUp = -1;
  out.reached.assign(marks.size(), -1);
  while (!w.quitRequested()) {
    w.step(dt);
    if (setUp < 0 && w.find(yard)) setUp = w.time().time();
    if (session.inLevel()) {
      if (mode == 5) {
        if (auto* t = w.findComponent<rh::TimeControllerBikeParking>()) left = t->timeToCompleteLevel;
      } else if (auto* t = w.findComponent<rh::TimeControllerParking>()) {
        left = t->timeToCompleteLevel;
      }
      if (allowed < 0) allowed = left;
    }
    if (session.afterFrame(dt)) break;
    if (!session.autopilotAttached()) continue;
    rh::Component* v = mode == 5 ? static_cast<rh::Component*>(rh::MotorbikeController::activePlayer())
                                 : static_cast<rh::Component*>(rh::CarController::activePlayer());
    if (!v) continue;
    rh::Transform& t = v->transform();
    Vec3 f = t.forward(), r = t.right();
    f.y = r.y = 0;
    out.poses.push_back(
        {t.position(), f.normalized(), r.normalized(), mode == 5 ? 0.45f : 1.3f, mode == 5 ? 1.15f : 4.3f});
    for (size_t m = 0; m < marks.size(); ++m)
      if (out.reached[m] < 0 && std::hypot(t.position().x - marks[m].x, t.position().z - marks[m].z) <
                                    out.poses.back().halfLength + 3)
        out.reached[m] = static_cast<float>(w.time().time() - setUp);
  }
  int hits = 0, falls = 0;
  if (auto* f = w.findComponent<rh::Fail>(true)) hits = f->starscount;
  if (auto* f = w.findComponent<rh::FailBikeParking>(true)) hits = f->starscount;
  if (auto* b = w.findComponent<rh::BikeFall>(true)) falls = b->falls;
  out.won = session.result() == rh::PlaySession::kSuccess && hits == 0 && falls == 0;
  out.parkedAfter = allowed - left;
  if (!out.won) out.poses.clear();
  return out;
}

// True when the lane never comes back near itself: parts of the route more than 30 m apart along
// it keep room for their lining between them.
bool windsClear(const LevelDesc& d) {
  std::vector<Sample> path = tracePath(d);
  std::vector<float> along(path.size(), 0);
  for (size_t i = 1; i < path.size(); ++i)
    along[i] = along[i - 1] + std::hypot(path[i].p.x - path[i - 1].p.x, path[i].p.z - path[i - 1].p.z);
  // Backing into the bay swings back past the lane that led to the stop: that stretch is meant to
  // be near.
  float cusp = 1e9f;
  for (size_t i = 1; i < path.size(); ++i)
    if (path[i].reverse && !path[i - 1].reverse) cusp = along[i - 1];
  const float room = 2 * (d.gap + 5.0f);
  for (size_t i = 0; i < path.size(); i += 4)
    for (size_t j = i + 1; j < path.size(); j += 4) {
      if (along[j] - along[i] <= 30) continue;
      if (path[j].reverse && !path[i].reverse && cusp - along[i] < 45) continue;
      if (std::hypot(path[i].p.x - path[j].p.x, path[i].p.z - path[j].p.z) < room) return false;
    }
  return true;
}

// The 50 descriptions: the first variant of each whose lane winds clear of itself; no two alike.
std::vector<LevelDesc> describeAll() {
  std::vector<LevelDesc> out;
  for (int i = 0; i < 50; ++i) {
    LevelDesc d = describe(i);
    int variant = 1;
    for (; variant < 200 && !windsClear(d); ++variant) d = describe(i, variant);
    if (std::getenv("PL_DEBUG")) std::fprintf(stderr, "level %d variant %d clear %d %s\n", i + 1, variant, windsClear(d), d.route.c_str());
    out.push_back(d);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  // --check-barriers ROUTE N [CROSSINGS]: only builds the barriers (and booms across the lane) of a
  // level with that route (and the first level's other figures) and tells whether all fit; exit 1
  // when they do not.
  if ((argc == 4 || argc == 5) && std::string(argv[1]) == "--check-barriers") {
    LevelDesc d = describe(0);
    d.route = argv[2];
    d.barriers = std::atoi(argv[3]);
    d.crossings = argc == 5 ? std::atoi(argv[4]) : 0;
    std::istringstream tokens(d.route);
    for (std::string tok; tokens >> tok;) {
      char* end = nullptr;
      const bool number = tok.size() > 1 && std::strtof(tok.c_str() + 1, &end) > 0 && *end == '\0';
      if (tok != "B" && !((tok[0] == 'S' || tok[0] == 'R' || tok[0] == 'L') && number)) {
        std::cerr << "parking_levels: route \"" << d.route << "\": \"" << tok
                  << "\" is not a piece (S metres, R or L degrees, B)\n";
        return 2;
      }
    }
    const std::vector<Pose> faraway = {{{1e4f, 0, 1e4f}, {0, 0, 1}, {1, 0, 0}, 1, 1}};
    bool built = !levelTemplate(d, 0, faraway).is_null();
    std::cout << (built ? "parking_levels: every barrier placed\n" : "");
    return built ? 0 : 1;
  }
  // parking_levels [CONTENT_DIR] [--scenes-only]: the scenes alone need no drives; they keep the slot
  // times the last full run measured (read back from the source tree's scenes).
  std::vector<std::string> args(argv + 1, argv + argc);
  const bool scenesOnly = std::erase(args, std::string("--scenes-only")) > 0;
  fs::path content = !args.empty() ? fs::path(args[0]) : fs::path(RH_SOURCE_DIR) / "content";
  const std::string banner =
      "// Made by tools/parking_levels.cpp: change the description there and run it again.\n";
  bool ok = true;
  Mode truckMode{false, "UiManagerParking", "GameControllerParking", "TimeControllerParking"};
  Mode bikeMode{true, "UiManagerBikeParking", "GameControllerBikeParking", "TimeControllerBikeParking"};
  if (scenesOnly) {
    auto measured = [&](const char* file, const char* timer) {
      std::ifstream in(fs::path(RH_SOURCE_DIR) / "content" / "scenes" / file);
      json j = json::parse(in, nullptr, false, true);
      if (!j.is_discarded())
        for (const json& o : j["objects"])
          for (const json& c : o.value("components", json::array()))
            if (c.value("type", "") == timer) return c["timeToCompleteLevels"].get<std::vector<int>>();
      return std::vector<int>(10, 60);
    };
    // Read both before writing either (the same file may be read and written).
    const std::vector<int> truckTimes = measured("parking_mode.json", "TimeControllerParking");
    const std::vector<int> bikeTimes = measured("bike_parking_mode.json", "TimeControllerBikeParking");
    ok &= writeFile(content / "scenes" / "parking_mode.json", banner, scene(truckMode, truckTimes));
    ok &= writeFile(content / "scenes" / "bike_parking_mode.json", banner, scene(bikeMode, bikeTimes));
    std::cout << (ok ? "parking_levels: wrote 2 scenes under " : "parking_levels: FAILED under ") << content.string() << "\n";
    return ok ? 0 : 1;
  }
  const std::vector<LevelDesc> levels = describeAll();
  for (size_t i = 0; i < levels.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (levels[i].route == levels[j].route) {
        std::cerr << "parking_levels: levels " << j + 1 << " and " << i + 1 << " share the route \"" << levels[i].route
                  << "\"\n";
        return 1;
      }
  // The drives run with room to spare; the times are set from them at the end.
  const std::vector<int> roomy(10, 600);
  ok &= writeFile(content / "scenes" / "parking_mode.json", banner, scene(truckMode, roomy));
  ok &= writeFile(content / "scenes" / "bike_parking_mode.json", banner, scene(bikeMode, roomy));
  using Pilot = rh::PlaySession::Pilot;
  std::vector<float> truckHuman(50, 0), bikeHuman(50, 0), truckNewcomer(50, 0), bikeNewcomer(50, 0);
  for (int i = 0; i < 50 && ok; ++i) {
    const LevelDesc& d = levels[static_cast<size_t>(i)];
    fs::path file = content / "templates" / "ParkingLevels" / ("Level" + std::to_string(i + 1) + ".json");
    // The bare yard first: the lining keeps clear of the lines both pilots drive in it, truck and bike.
    std::vector<Vec3> marks;
    const json bare = levelTemplate(d, i, {}, nullptr, &marks);
    if (bare.is_null()) {
      ok = false;
      break;
    }
    ok &= writeFile(file, banner, bare);
    // Booms across the lane are timed so that a player driving as the human-like pilot does in the
    // truck finds each just shut: first a drive past them standing lifted, then they move.
    std::vector<float> starts;
    if (!marks.empty()) {
      Drive past = drive(content.string(), 4, i, Pilot::Human, marks);
      float late = 0;  // the waits at the booms before
      std::vector<size_t> order(marks.size());
      for (size_t m = 0; m < order.size(); ++m) order[m] = m;
      std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return past.reached[a] < past.reached[b]; });
      starts.assign(marks.size(), 0);
      for (size_t m : order) {
        const float at = std::max(0.0f, past.reached[m]) + late;
        starts[m] = std::fmod(std::fmod(kShutFor - at, kBoomCycle) + kBoomCycle, kBoomCycle);
        late += kBoomWait;
      }
      ok &= writeFile(file, banner, levelTemplate(d, i, {}, &starts));
    }
    std::vector<Pose> driven;
    for (int mode : {4, 5})
      for (Pilot pilot : {Pilot::Auto, Pilot::Human, Pilot::Newcomer}) {
        Drive r = drive(content.string(), mode, i, pilot);
        // The newcomer's rougher line widens the lane where it wins the bare yard; where it does
        // not, the yard is still lined for the other two.
        if (pilot == Pilot::Newcomer) {
          if (r.won) (mode == 5 ? bikeNewcomer : truckNewcomer)[static_cast<size_t>(i)] = r.parkedAfter;
          driven.insert(driven.end(), r.poses.begin(), r.poses.end());
          continue;
        }
        if (!r.won) {
          std::cerr << "parking_levels: " << rh::PlaySession::pilotName(pilot) << " could not park the "
                    << (mode == 5 ? "bike" : "truck") << " in level " << i + 1 << " (\"" << d.route << "\")\n";
          ok = false;
        }
        if (pilot == Pilot::Human) (mode == 5 ? bikeHuman : truckHuman)[static_cast<size_t>(i)] = r.parkedAfter;
        driven.insert(driven.end(), r.poses.begin(), r.poses.end());
      }
    if (!ok) break;
    json level = levelTemplate(d, i, driven, marks.empty() ? nullptr : &starts);
    if (level.is_null()) {
      ok = false;
      break;
    }
    ok &= writeFile(file, banner, level);
  }
  // Each slot's time leaves the human-like pilot the slot's share to spare on the slowest of its
  // five levels, and the newcomer a tenth of its own drive.
  auto times = [](const std::vector<float>& used, const std::vector<float>& newcomer) {
    std::vector<int> t(10, 0);
    for (int i = 0; i < 50; ++i) {
      int slot = i % 10;
      const size_t k = static_cast<size_t>(i);
      t[static_cast<size_t>(slot)] =
          std::max({t[static_cast<size_t>(slot)], static_cast<int>(std::ceil(used[k] / (1.0f - kSpareBySlot[slot]))),
                    static_cast<int>(std::ceil(newcomer[k] * 1.1f))});
    }
    return t;
  };
  if (ok) {
    const std::vector<int> truckTimes = times(truckHuman, truckNewcomer), bikeTimes = times(bikeHuman, bikeNewcomer);
    ok &= writeFile(content / "scenes" / "parking_mode.json", banner, scene(truckMode, truckTimes));
    ok &= writeFile(content / "scenes" / "bike_parking_mode.json", banner, scene(bikeMode, bikeTimes));
    for (int i = 0; i < 50; ++i) {
      const size_t k = static_cast<size_t>(i % 10);
      std::printf("level %2d  %-52s %-8s truck %5.1f of %3d s (%2.0f %% spare)  bike %5.1f of %3d s (%2.0f %% spare)\n",
                  i + 1, levels[static_cast<size_t>(i)].route.c_str(),
                  std::string(static_cast<size_t>(levels[static_cast<size_t>(i)].crossings), 'X').c_str(), truckHuman[static_cast<size_t>(i)],
                  truckTimes[k], 100 * (1 - truckHuman[static_cast<size_t>(i)] / truckTimes[k]),
                  bikeHuman[static_cast<size_t>(i)], bikeTimes[k],
                  100 * (1 - bikeHuman[static_cast<size_t>(i)] / bikeTimes[k]));
    }
  }
  std::cout << (!ok ? "parking_levels: FAILED under " : "parking_levels: wrote 50 parking yards and 2 scenes under ")
            << content.string() << "\n";
  return ok ? 0 : 1;
}
