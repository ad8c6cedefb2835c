// SPDX-License-Identifier: MIT
// Writes the truck transport scene (content/scenes/transport_mode.json): its HUD, cameras, weather
// objects and objective panel, and the 37 level templates the scene's spawner instantiates under
// "Levels", one a level (content/templates/TransportLevels/LevelN.json), each made from one short
// description in tools/transport/plan.h. Run from anywhere: transport_levels [CONTENT_DIR] (default: the source tree's
// content/).
//
// A level is a road from the start to a marker, with guide arrows, roadside scenery and parked
// traffic, and a mission that ends it. From level to level the routes grow longer and bend more,
// the road narrows, the markers tighten, the parked traffic crowds closer and the weather turns.
// Each mission family is a function that adds its vehicles and mission objects to the level
// (tools/transport/cut_scenes.h, missions.h); a new family is a new kind in the plan and a new
// function in kFamilies, nothing more. tools/transport/scenery.h puts a whole level together.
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
#include "game/session/objective_statement.h"
#include "game/truck_transport/time_controller.h"
#include "platform/world.h"
#include "tools/level_json.h"
#include "tools/transport/scenery.h"

using namespace levels;
namespace fs = std::filesystem;
using rh::Vec3;

namespace {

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
  json c = canvasRoot();
  json timer = hudTimer();
  CoinBarStyle wallet;
  wallet.glyphSize = 36;
  wallet.value = "Amount";
  wallet.valueX = 40;
  wallet.valueWidth = -90;
  json coins = coinBar(wallet);
  json pause = pauseButton(kKit, "PanelsCanvas/PausePannel");
  json reset = resetButton(kKit);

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
  json c = canvasRoot("PanelsCanvas", 2);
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
                            {"handbrake", "fill", "reset", "back_to_road", "camera", "horn", "indicator_left", "indicator_right",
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

  objects.push_back(countdown("TimeController", "PanelsCanvas/FailPannel", "PanelsCanvas/CompletePannel",
                              std::vector<int>(times, times + 10), stars));

  std::vector<std::string> sentences;
  for (const LevelDesc& d : kLevels) sentences.push_back(d.sentence);
  objects.push_back(levels::objectiveStatement(sentences));

  objects.push_back(soundFx());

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
// when it never arrives. The countdown stops when the truck parks on the marker, or at the latest
// with the win.
float driveToMarker(const std::string& content, int index) {
  return static_cast<float>(autopilotSeconds(content, 1, index, 400, [](const rh::PlaySession& session, bool done) {
    return (session.inLevel() || done) && session.levelSeconds() > 0.5 && rh::TimeController::isGameOver;
  }));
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
      "// Made by tools/transport_levels.cpp from tools/transport/plan.h: change the description there and run it again.\n";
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
  // A careful player drives slower than the autopilot: 70 % longer (a newcomer following the guide
  // arrow takes the long levels no faster), plus a start, plus the
  // time a newcomer reads the objective (the autopilot drives on while it types).
  int times[10];
  for (int s = 0; s < 10; ++s) {
    float reading = 0;
    for (int i = s; i < 37; i += 10) reading = std::max(reading, objectiveReadingSeconds(kLevels[i].sentence));
    times[s] = static_cast<int>(std::ceil((longest[s] * 1.7f + 15 + reading) / 5) * 5);
  }
  bool ok = writeFile(file, banner, scene(times, starTimes(drives, std::vector<int>(times, times + 10))));
  std::printf("transport_levels: %s %s\n", ok ? "wrote" : "FAILED to write", file.string().c_str());
  return ok ? 0 : 1;
}
