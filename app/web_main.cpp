// SPDX-License-Identifier: MIT
// roadhaul in the browser: the page (app/web/shell.js) has mounted the saved data folder and passes
// the command line (content and data folders, the network's state, any options in the page's
// address). The game starts in its start-up scene and the browser drives its frames from then on.
//
// The page, and its tests, may also ask what the game shows through two calls, in the words of
// the scenario language's checks (docs/scenarios.md): rh_web_check("expect scene NAME") and
// rh_web_where("Canvas/MainMenu/Play") for where on the canvas an object is shown, and
// rh_web_pose("PlayerTruck") for where an object stands in the world.
#include <emscripten.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/game.h"
#include "app/options.h"
#include "app/scenario.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_app.h"
#include "platform/object.h"
#include "platform/world.h"

namespace {

rh::World* gWorld = nullptr;  // the page's one world, alive as long as the page
std::string gAnswer;           // the last answer handed to the page

}  // namespace

extern "C" {

// Runs one scenario check ("expect ...") on the world as it stands. Returns "" when it holds, else
// what was expected and what was found.
EMSCRIPTEN_KEEPALIVE const char* rh_web_check(const char* line) {
  if (!gWorld) return (gAnswer = "the game has not started").c_str();
  const std::string text = line ? line : "";
  if (text.rfind("expect ", 0) != 0) return (gAnswer = "only expect lines are checked here: " + text).c_str();
  rh::Scenario scenario(*gWorld, [] {}, 0);
  std::ostringstream err;
  gAnswer = scenario.runText(text, "page", err) ? "" : err.str();
  while (!gAnswer.empty() && gAnswer.back() == '\n') gAnswer.pop_back();
  return gAnswer.c_str();
}

// Where the object at `path` is shown: "X Y" in canvas pixels (its centre), or "" when it is not
// on screen.
EMSCRIPTEN_KEEPALIVE const char* rh_web_where(const char* path) {
  gAnswer.clear();
  if (!gWorld || !path) return gAnswer.c_str();
  rh::GameObject* o = rh::findAddressed(*gWorld, path);
  rh::UiSystem* ui = gWorld->system<rh::UiSystem>();
  if (o && ui)
    if (auto at = ui->screenCenterOf(*o)) gAnswer = std::to_string(at->x) + " " + std::to_string(at->y);
  return gAnswer.c_str();
}

// Where the object at `path` stands in the world: "X Y Z" metres and its Euler angles "X Y Z" in
// degrees, or "" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* rh_web_pose(const char* path) {
  gAnswer.clear();
  if (!gWorld || !path) return gAnswer.c_str();
  if (rh::GameObject* o = rh::findAddressed(*gWorld, path)) {
    const rh::Vec3 p = o->transform().position(), e = o->transform().eulerAngles();
    gAnswer = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z) + " " + std::to_string(e.x) +
              " " + std::to_string(e.y) + " " + std::to_string(e.z);
  }
  return gAnswer.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = rh::parseOptions(args, error);
  if (!options) {
    std::cerr << "roadhaul: " << error << "\n";
    return 2;
  }
  // Kept for the life of the page: the browser calls each frame after main has returned.
  static rh::Options kept = *options;
  std::unique_ptr<rh::World> world = rh::makeGameWorld(kept, std::cerr);
  if (!world) return 2;
  gWorld = world.release();
  gWorld->scenes().load(0);
  gWorld->step(static_cast<float>(kept.frameTime));  // the start-up scene loads at the end of this frame
  return rh::runWindow(*gWorld, rh::windowOptions(kept));
}
