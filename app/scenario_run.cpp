// SPDX-License-Identifier: MIT
// --scenario: a script run headless with fixed frames, or in a window (where it can take pictures).
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/game.h"
#include "app/options.h"
#include "app/play.h"
#include "app/scenario.h"
#include "game/shell/language.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_session.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

namespace fs = std::filesystem;

namespace {
// A data folder of a run's own, removed with everything in it when the run ends.
struct TempFolder {
  std::string path;
  bool make() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "roadhaul-scenario-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) return false;
    path = pattern;
    return true;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};
}  // namespace

int runScenarioProgram(const Options& given, std::ostream& out, std::ostream& err) {
  const std::string& file = given.scenario;
  std::error_code ec;
  std::ifstream in(file);
  if (!in || fs::is_directory(file, ec)) {
    err << file << ": cannot read the scenario\n";
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  std::optional<ScenarioOptions> so = scenarioOptions(text.str(), error);
  if (!error.empty()) {
    err << file << ":" << (so ? so->line : 1) << ": " << error << "\n";
    return 2;
  }

  // A script with an options line is self-contained: its frame time, its window size, and saves
  // that start with its entries only (in a fresh folder removed afterwards, unless one is given).
  Options o = given;
  TempFolder scratch;
  if (so) {
    if (so->frameTime) o.frameTime = *so->frameTime;
    if (so->size) std::tie(o.width, o.height) = *so->size;
    if (o.dataDir.empty()) {
      if (!scratch.make()) {
        err << "roadhaul: " << file << ": cannot make a data folder for the scenario under "
            << fs::temp_directory_path(ec) << "\n";
        return 2;
      }
      o.dataDir = scratch.path;
    }
  }
  auto world = makeGameWorld(o, err);
  if (!world) return 2;
  World& w = *world;
  if (so) {
    for (const ScenarioOptions::Entry& e : so->saves) {
      if (e.isInt) w.prefs().setInt(e.key, static_cast<int>(e.number));
      else w.prefs().setString(e.key, e.text);
    }
    // The language may be one of the entries.
    if (o.lang.empty()) language::show(w, language::chosen(w, "", false));
    if (so->size)
      if (UiSystem* ui = w.system<UiSystem>()) ui->setScreenSize(o.width, o.height);
  }

  std::optional<PlaySession> play;
  std::string scene = so && !so->scene.empty() ? so->scene : o.scene;
  if (so && so->playMode) {
    play.emplace(w, so->playMode, so->playLevel, false);
    play->begin();
  } else if (!o.sceneFile.empty() && !(so && !so->scene.empty())) {
    if (!fs::is_regular_file(o.sceneFile, ec)) {
      err << "roadhaul: --scene-file " << o.sceneFile << ": no such file\n";
      return 2;
    }
    w.scenes().loadFile(o.sceneFile);
  } else if (!scene.empty()) {
    if (w.scenes().indexOf(scene) < 0) {
      err << file << ": no scene " << scene << " in the build list\n";
      return 2;
    }
    w.scenes().load(scene);
  }

  const float dt = static_cast<float>(o.frameTime);
  auto afterStep = [&] {
    if (play) play->afterFrame(dt);
  };
  std::optional<WindowSession> window;
  std::function<void()> step = [&] {
    w.step(dt);
    afterStep();
  };
  if (!o.headless) {
    WindowOptions wo = windowOptions(o);
    wo.fixedFrameTime = o.frameTime;  // as fast as frames can be drawn, each of the script's frame time
    wo.screenshot.clear();
    window.emplace(w, wo);
    if (!window->open()) {
      err << "roadhaul: " << file << ": no window could be opened for the scenario (run it with --headless, or under a "
          << "display server)\n";
      return 2;
    }
    // A script runs ahead of real time: drawing every frame would cost far more than stepping,
    // so the window shows a few frames a second (a screenshot always draws the frame it takes).
    step = [&, lastDraw = std::chrono::steady_clock::time_point{}]() mutable {
      window->pollEvents();
      auto now = std::chrono::steady_clock::now();
      bool draw = now - lastDraw >= std::chrono::milliseconds(250);
      if (draw) lastDraw = now;
      window->frame(dt, afterStep, draw);
    };
  }
  // Without an options line the first scene has loaded before the first line, as it always has.
  if (!so) {
    step();
    if (w.quitRequested() && w.exitCode()) return w.exitCode();
  }

  Scenario s(w, step, dt);
  if (window)
    s.setScreenshot([&](const std::string& picture, std::string& why) {
      if (window->screenshot(picture)) return true;
      why = "expected a written picture, found an error: " +
            (w.log().lines().empty() ? std::string("?") : w.log().lines().back().text);
      return false;
    });
  bool ok = s.runText(text.str(), file, err);
  if (ok) out << "scenario passed: " << file << "\n";
  return ok ? 0 : 1;
}

}  // namespace rh
