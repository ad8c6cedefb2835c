// SPDX-License-Identifier: MIT
// Writes the offroad mode from one short description per level: the fifteen level templates
// (content/templates/OffroadLevels/Level1..15.json), their intro fly-overs (content/animations/
// offroad_intro_N.json), the environment every level copies, the three trailers a truck can hitch,
// and the scene that plays them (content/scenes/offroad_mode.json), so every level and the HUD stay
// consistent. Run from anywhere: offroad_levels [CONTENT_DIR] (default: the source tree's content/).
//
// A level is a drive along straights and arcs over rough ground: banks to climb, barriers that
// open as the truck arrives, fuel stations, a trailer to hitch, coins, checkpoints, and the marked
// destination with its closing scene. From level to level the route grows, the banks rise, and
// trailers, barriers and fuel stops come more often. Each level is driven by the autopilot, and the
// countdown's ten slots are set from the slowest drive of the levels sharing each slot, with a
// margin for a careful player. Needs the engine (the drives run headless through the game's scenes).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/play.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/math.h"
#include "platform/world.h"
#include "tools/level_json.h"
#include "tools/offroad/levels.h"

using namespace levels;
namespace fs = std::filesystem;
using rh::Vec3;

namespace {

// ---- the scene ----------------------------------------------------------------------------------

const char* kHud = "GameManagerOffroad";

// Buttons call the HUD, which also gives them their press look.
const HudKit kKit{"GameManager", kHud, "GameManager", kHud};

// Fills in the kit and one click binding, so a caller gives just the name of the HUD method to
// run. The path is the button's full place in the scene and must match where it is put in the
// tree.
json button(const std::string& path, const std::string& caption, const char* colour, json rect,
            const std::string& method, int fontSize = 30) {
  return button(kKit, path, caption, colour, rect, {binding("GameManager", kHud, method)}, fontSize);
}

json canvas() {
  json c = levels::canvasRoot();
  json timer = levels::hudTimer("#2b2118e6", "#ffd59a");
  json coinBar = levels::coinBar({"CoinBar", "#2b2118cc", 38, "Coins", 44, 36, -90});

  json coinFx = object("CoinEffect");
  coinFx["active"] = false;
  coinFx["components"] = {rt({0, 1}, {0, 1}, {260, -24}, {150, 60}, {0, 1})};
  coinFx["children"] = {label("Text", "+10", 44, "#7dffa8", fill())};

  json pause = levels::pauseButton(kKit, "Canvas/PausePanel");
  json reset = levels::resetButton(kKit);

  json controls = drivingControls(kKit, "Controls", true, true);

  json parkingImage = levels::parkedBanner("DELIVERED!", 56, 600);


  json fuelPanel = object("FuelPanel");
  fuelPanel["active"] = false;
  fuelPanel["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {520, 90}), image("gen:panel", "#2b2118e6", false),
                             shadow(true)};
  json gaugeBack = object("GaugeBack");
  gaugeBack["components"] = {rt({0, 0}, {1, 0}, {0, 16}, {-40, 30}, {0.5f, 0}), image("gen:panel", "#0d0a07", false)};
  json gauge = object("FuelSlider");
  gauge["components"] = {rt({0, 0}, {1, 0}, {0, 16}, {-40, 30}, {0.5f, 0}),
                         json{{"component", "Image"},
                              {"sprite", "gen:panel"},
                              {"color", "#f2c81f"},
                              {"type", "Filled"},
                              {"fillMethod", "Horizontal"},
                              {"fillAmount", 0},
                              {"raycastTarget", false}}};
  fuelPanel["children"] = {label("Caption", "REFUELLING", 28, "#ffd59a", rt({0, 1}, {1, 1}, {0, -6}, {0, 34}, {0.5f, 1})),
                           gaugeBack, gauge};

  json hud = object("Hud");
  hud["components"] = {fill(), levels::backToRoadWatch("Canvas/Hud")};
  hud["children"] = {coinBar, coinFx, timer, pause, reset, levels::backToRoadButton(kKit, "Canvas/Hud"),
                     controls, parkingImage, fuelPanel};

  // The objective panel: the sentence typed out, and the button that starts the drive.
  json objective = object("ObjectivePanel");
  objective["active"] = false;
  objective["components"] = {fill(), image(nullptr, "#00000066"),
                             json{{"type", "AudioSource"}, {"clip", "synth:typing"}, {"loop", true}, {"volume", 0.6f}}};
  json card = object("Card");
  card["components"] = {rt({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 20}, {760, 360}), image("gen:panel", "#2b2118f2"),
                        shadow(true)};
  json header = object("Header");
  header["components"] = {rt({0.5f, 1}, {0.5f, 1}, {0, -10}, {700, 80}, {0.5f, 1}), image("gen:panel", "#e8a317")};
  header["children"] = {label("Title", "OBJECTIVE", 44, "#ffffff", fill())};
  // The autopilot reads the whole sentence, as a player would, before it starts the drive.
  json closeButton = button("Canvas/ObjectivePanel/Card/Close", "DRIVE!", "#22b35e",
                            rt({0.5f, 0}, {0.5f, 0}, {0, 26}, {240, 84}, {0.5f, 0}), "OffPanal", 34);
  closeButton["components"].push_back(json{{"type", "AutopilotPress"}, {"after", kReadSeconds}});
  withKeys(closeButton, {"confirm"});
  json objText = label("ObjectiveText", "", 36, "#ffffff", rt({0, 0}, {1, 1}, {0, 10}, {-80, -220}), "MiddleLeft");
  card["children"] = {header, objText,
                      closeButton};
  objective["children"] = {card};

  json fade = object("FadePannel");
  fade["active"] = false;
  fade["components"] = {fill(), image(nullptr, "#000000f0")};

  levels::HudPanelsStyle style;
  style.pause = "PausePanel";
  style.complete = "CompletePanel";
  style.fail = "FailPanel";
  style.pauseHint = "The hills will wait for you.";
  style.pauseHintColour = "#ffe3c2";
  style.failHint = "Out of time! Try a steadier line.";
  style.card = CardStyle{"#2b2118f2"};  // the mode's earth colours
  style.coinRowColour = "#140f0a";
  levels::HudPanels panels = levels::hudPanels(kKit, style);
  c["children"] = {hud,           cabControls(), objective, fade, panels.pause, panels.complete, panels.fail,
                   keysCard(kKit, "Canvas",
                            {"handbrake", "reset", "back_to_road", "camera", "horn", "indicator_left", "indicator_right",
                             "hazard", "pause", "restart", "home", "next", "confirm", "back", "keys"})};
  return c;
}

json scene(const std::vector<int>& times, const std::vector<double>& stars = {}) {
  json objects = json::array();
  objects.push_back(object("LevelParent"));
  json originals = object("Originals");
  originals["active"] = false;
  json env = object("Environment");
  env["template"] = "OffroadLevels/Environment";
  originals["children"] = {env};
  objects.push_back(originals);

  json gm = object("GameManager");
  gm["components"] = {json{{"type", kHud},
                           {"LevelParent", "LevelParent"},
                           {"enviournment", "Originals/Environment"},
                           {"VehicleController", "Canvas/Hud/Controls"},
                           {"VehicleCamera", "VehicleCamera"},
                           {"followCam", "VehicleCamera"},
                           {"Pause", "Canvas/Hud/Pause"},
                           {"Timer", "Canvas/Hud/Timer"},
                           {"PausePanel", "Canvas/PausePanel"},
                           {"CompletePanel", "Canvas/CompletePanel"},
                           {"FailPanel", "Canvas/FailPanel"},
                           {"FadePannel", "Canvas/FadePannel"},
                           {"ParkingImage", "Canvas/Hud/ParkingImage"},
                           {"soundFX", "SoundFx"},
                           {"coinsParticles", "Canvas/Hud/CoinEffect"},
                           {"coinstxt", "Canvas/Hud/CoinBar/Coins"},
                           {"wincoinstxt", "Canvas/CompletePanel/Card/CoinRow/WinCoins"}, {"winEarnedText", "Canvas/CompletePanel/Card/CoinRow/Earned"},
                           {"animateArrowMat", "OffroadArrow"},
                           {"animateSpeed", 4},
                           {"fuelSlider", "Canvas/Hud/FuelPanel/FuelSlider"},
                           {"ObjectivePanel", "Canvas/ObjectivePanel"},
                           {"ObjectiveTxt", "Canvas/ObjectivePanel/Card/ObjectiveText"},
                           {"TypingSpeed", kTypingSpeed}},
                      json{{"type", "PanelSwitch"}}};
  objects.push_back(gm);

  json timer = levels::countdown("TimeControllerOffroad", "Canvas/FailPanel", "Canvas/CompletePanel", times, stars);
  objects.push_back(timer);

  objects.push_back(levels::soundFx());

  json cam = camera("VehicleCamera", true, 0,
                    {json{{"type", "FollowCamera"}, {"distance", 23}, {"height", 10}, {"pitchAngle", 16}}});
  cam["position"] = vec({0, 7, -16});
  objects.push_back(cam);
  objects.push_back(canvas());
  return json{{"objects", objects}};
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content;
  if (!levels::contentFolder(argc, argv, "offroad_levels", content)) return 2;
  const std::string banner = "// Made by tools/offroad_levels.cpp: change the description there and run it again.\n";
  bool ok = true;
  ok &= writeFile(content / "templates" / "OffroadLevels" / "Environment.json", banner, environmentTemplate());
  for (int n = 0; n < 3; ++n)
    ok &= writeFile(content / "templates" / "OffroadLevels" / ("Trailer" + std::to_string(n) + ".json"), banner,
                    trailerTemplate(n));
  for (int i = 0; i < 15 && ok; ++i) {
    // Each character waits whole frames: a sentence typed after the autopilot's press would never
    // start the drive.
    const float typed = static_cast<float>(std::string_view(kLevels[i].statement).size()) *
                        std::ceil(kTypingSpeed * 60.0f) / 60.0f;
    if (typed > kReadSeconds - 0.5f) {
      std::cerr << "offroad_levels: level " << i << ": the statement takes " << typed
                << " s to type; the autopilot reads for only " << kReadSeconds << " s\n";
      return 1;
    }
    Level lv(kLevels[i], i);
    if (std::string bad = lv.misplaced(); !bad.empty()) {
      std::cerr << "offroad_levels: level " << i << ": \"" << bad << "\" is not on a straight with room around it\n";
      return 1;
    }
    ok &= writeFile(content / "animations" / ("offroad_intro_" + std::to_string(i + 1) + ".json"), banner,
                    introAnimation(lv));
    ok &= writeFile(content / "templates" / "OffroadLevels" / ("Level" + std::to_string(i + 1) + ".json"), banner,
                    levelTemplate(i));
  }
  // Drive every level with all the time in the world, then give each slot the slowest of its
  // levels' drives, half as much again and 15 s more: room for a careful player and a newcomer's
  // reading. Each level's stars by the time left come from its own drive.
  ok &= writeFile(content / "scenes" / "offroad_mode.json", banner, scene(std::vector<int>(10, 900)));
  std::vector<int> times(10, 0);
  std::vector<double> drives;
  for (int i = 0; i < 15 && ok; ++i) {
    float used = static_cast<float>(levels::autopilotSeconds(content.string(), 2, i, 900));
    drives.push_back(used);
    std::cout << "offroad_levels: level " << i << " driven in " << used << " s\n";
    if (used < 0) {
      std::cerr << "offroad_levels: the autopilot could not win level " << i << "\n";
      ok = false;
      break;
    }
    // And the time a newcomer reads the objective beyond the autopilot's own read.
    const float reading = std::max(
        0.0f, static_cast<float>(rh::newcomerPageSeconds(kLevels[i].statement, kTypingSpeed, 0)) - kReadSeconds);
    int want = static_cast<int>(std::ceil((used * 1.5f + 15 + reading) / 5)) * 5;
    times[static_cast<size_t>(i % 10)] = std::max(times[static_cast<size_t>(i % 10)], want);
  }
  if (ok) ok &= writeFile(content / "scenes" / "offroad_mode.json", banner, scene(times, starTimes(drives, times)));
  std::cout << (ok ? "offroad_levels: wrote 15 offroad levels and the scene under " : "offroad_levels: FAILED under ")
            << content.string() << "\n";
  return ok ? 0 : 1;
}
