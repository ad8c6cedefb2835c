// SPDX-License-Identifier: MIT
#include "app/game.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <optional>

#include "app/play.h"
#include "app/recorder.h"
#include "app/scenario.h"
#include "app/ui_audit.h"
#include "engine/vehicles/vehicle_test.h"
#include "engine/window/sdl_input.h"
#include "engine/window/window_app.h"
#include "game/shell/language.h"
#include "game/session/best_run.h"
#include "game/shell/settings_panel.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "engine/ui/ui_system.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "sdk/ads/simulated_ads.h"
#include "sdk/analytics/local_analytics.h"

namespace rh {

namespace fs = std::filesystem;

WindowOptions windowOptions(const Options& o) {
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.sizeGiven = o.sizeGiven;
  wo.fullscreen = o.fullscreen;
  wo.msaa = o.msaa;
  wo.fps = o.fps;
  wo.overdraw = o.overdraw;
  wo.screenshot = o.screenshot;
  wo.after = o.after;
  // Screenshots are taken after fixed frames, so the same command gives the same picture; a
  // recording has fixed frames at the pace of real time, so that its replay steps the same frames.
  wo.fixedFrameTime = o.screenshot.empty() && o.record.empty() ? 0 : o.frameTime;
  wo.paced = !o.record.empty();
  wo.seconds = o.seconds.value_or(0);
  return wo;
}

std::string contentLocation(const std::string& given) {
  if (!given.empty()) return given;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const fs::path dir = exe.parent_path();
    // Installed (bin/ and share/roadhaul/, or games/ and share/games/roadhaul/), or in the build folder.
    for (const fs::path& candidate : {dir.parent_path() / "share" / "roadhaul", dir.parent_path() / "share" / "games" / "roadhaul",
                                      dir.parent_path() / "content"})
      if (fs::is_regular_file(candidate / "build.json", ec)) return candidate.string();
  }
  return std::string(RH_SOURCE_DIR) + "/content";
}

std::unique_ptr<World> makeGameWorld(const Options& o, std::ostream& err) {
  WorldOptions wo;
  wo.contentDir = contentLocation(o.contentDir);
  wo.dataDir = o.savesInMemory ? std::string() : o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  wo.cacheDir = o.savesInMemory ? std::string() : cacheDirFor(o.dataDir);
  // Printing saves or events, or checking content, needs neither a window nor a sound device.
  wo.headless = o.headless || o.printSaves || o.printAnalytics || o.checkContent;
  if (!o.contentDir.empty() && !fs::is_directory(o.contentDir)) {
    err << "roadhaul: --content-dir " << o.contentDir << ": no such folder\n";
    return nullptr;
  }
  auto world = std::make_unique<World>(wo);
  world->log().setVerbose(o.verbose);
  world->log().info("game: content from " + world->contentDir());
  // The interface is laid out for --size also without a window (headless runs, scenarios), so a
  // tap lands where it would on that screen; a window sets its real size again when it opens.
  if (UiSystem* ui = world->system<UiSystem>()) ui->setScreenSize(o.width, o.height);
  if (o.network) {
    world->device().overrideReachability(*o.network == "none"      ? Reachability::NotReachable
                                         : *o.network == "carrier" ? Reachability::ViaCarrierData
                                                                   : Reachability::ViaLocalNetwork);
  }
  if (o.memoryMB) world->device().overrideSystemMemoryMB(*o.memoryMB);
  SettingsPanel::applySaved(*world);
  if (!o.lang.empty() && !language::show(*world, o.lang)) {
    std::string have;
    for (const std::string& c : language::available(world->contentDir())) have += (have.empty() ? "" : ", ") + c;
    err << "roadhaul: --lang " << o.lang << ": no catalogue " << world->contentDir() << "/lang/" << o.lang
        << ".json (there are " << have << ")\n";
    return nullptr;
  }
  // Scripted runs (scenarios, the audit) read the same in every shell: they follow the saves and
  // --lang, never the environment.
  if (o.lang.empty()) language::show(*world, language::chosen(*world, "", o.scenario.empty() && !o.uiAudit));
  // The content check reports a broken build list with every other broken file.
  if (!o.checkContent && !WorldInternals::loader(*world).readBuildList()) {
    err << "roadhaul: the content has no readable build list\n";
    return nullptr;
  }
  LocalAnalytics::attach(*world);
  // The ads SDK with its simulated network; without a readable table every unit fills.
  ads::NetworkTable table;
  std::string why;
  if (!ads::loadNetworkTable(world->contentDir() + "/ads/network.json", table, why))
    world->log().warn("ads: " + why + "; every ad unit fills");
  ads::SimulatedAds::attach(*world, std::move(table));
  return world;
}

int runGame(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.help) {
    // The keys by what this keyboard's layout prints on them, where a display tells.
    openLayoutKeyNames();
    out << usage();
    return 0;
  }
  if (o.manPage) {
    out << manPage();
    return 0;
  }
  if (o.version) {
    out << "roadhaul " << RH_VERSION << "\n";
    return 0;
  }
  if (!o.vehicleTest.empty()) return runVehicleTest(o.vehicleTest, out);
  if (o.uiAudit) return runUiAudit(o, out, err);
  // Said before anything loads, so a shell without a display gets its answer at once.
  const bool window = !o.headless && !o.printSaves && !o.printAnalytics && !o.checkContent && o.scenario.empty();
  if (window) {
    if (std::string problem = windowProblem(!o.screenshot.empty()); !problem.empty()) {
      err << "roadhaul: " << problem << "\n";
      return 2;
    }
  }
  if (!o.scenario.empty()) {
    std::error_code ec;
    if (!fs::is_regular_file(o.scenario, ec) || access(o.scenario.c_str(), R_OK) != 0) {
      err << "roadhaul: --scenario " << o.scenario << ": " << (fs::is_directory(o.scenario, ec) ? "is a folder, not a scenario script" : fs::exists(o.scenario, ec) ? "cannot be read" : "no such file") << "\n";
      return 2;
    }
  }
  if (!o.scenario.empty() && !o.printSaves && !o.printAnalytics && !o.checkContent && o.play.empty())
    return runScenarioProgram(o, out, err);
  auto world = makeGameWorld(o, err);
  if (!world) return 2;
  World& w = *world;

  // Printing a store that could not be opened would print nothing and look like an empty one.
  if (o.printSaves) {
    if (w.prefs().path().empty()) {
      err << "roadhaul: --saves: no save store could be opened in " << w.options().dataDir << " (see the message above)\n";
      return 2;
    }
    printEntries(w.prefs(), out);
    return 0;
  }
  if (o.printAnalytics) {
    bool saving = false;
    w.analytics().checkDependencies([&](bool ok) { saving = ok; });
    if (!saving) {
      err << "roadhaul: --analytics: no analytics queue could be opened in " << w.options().dataDir << " (see the message above)\n";
      return 2;
    }
    w.analytics().printEvents(out);
    return 0;
  }
  if (o.checkContent) {
    std::string report;
    int broken = WorldInternals::loader(w).checkAll(report);
    // The simulated ad network's table, where there is one: a plain start only warns about a broken
    // one and lets every unit fill.
    ads::NetworkTable table;
    std::string why;
    if (const std::string file = w.contentDir() + "/ads/network.json";
        fs::exists(fs::symlink_status(file)) && !ads::loadNetworkTable(file, table, why)) {
      report += why + "\n";
      ++broken;
    }
    out << report;
    out << (broken ? std::to_string(broken) + " broken file(s)\n" : "content: every scene and template loads\n");
    return broken ? 1 : 0;
  }

  std::optional<Recorder> recorder;
  auto finish = [&](int code) {
    if (recorder && !recorder->write(o.record, err)) return code ? code : 1;
    return code;
  };
  if (!o.play.empty()) {
    BestRun::ghostOverride = {o.ghost, o.playMode, o.playLevel};
    if (!o.record.empty()) recorder.emplace(w, o.frameTime, "play " + o.play);
    return finish(runPlay(w, o, out, recorder ? &*recorder : nullptr));
  }

  // The first scene: the start-up scene (build position 0) unless told otherwise.
  if (!o.sceneFile.empty()) {
    if (!fs::is_regular_file(o.sceneFile)) {
      err << "roadhaul: --scene-file " << o.sceneFile << ": no such file\n";
      return 2;
    }
    w.scenes().loadFile(o.sceneFile);
  } else if (!o.scene.empty()) {
    if (w.scenes().indexOf(o.scene) < 0) {
      err << "roadhaul: --scene " << o.scene << ": no such scene in the build list (";
      for (size_t i = 0; i < w.scenes().buildList().size(); ++i) err << (i ? ", " : "") << w.scenes().buildList()[i].name;
      err << ")\n";
      return 2;
    }
    w.scenes().load(o.scene);
  } else {
    w.scenes().load(0);
  }
  if (!o.record.empty()) {
    const auto& builds = w.scenes().buildList();
    std::string first = !o.scene.empty() ? o.scene : builds.empty() ? "" : builds[0].name;
    recorder.emplace(w, o.frameTime, "scene " + scenarioWord(first));
  }

  const float dt = static_cast<float>(o.frameTime);
  auto before = [&] { if (recorder) recorder->beforeFrame(); };
  auto after = [&] { if (recorder) recorder->afterFrame(); };
  before();
  w.step(dt);  // the first scene loads at the end of this frame
  after();
  if (w.quitRequested() && w.exitCode()) return finish(w.exitCode());

  if (!o.headless) return finish(runWindow(w, windowOptions(o), after, before));
  const double limit = o.seconds.value_or(10.0);
  for (double t = 0; t < limit && !w.quitRequested(); t += dt) {
    before();
    w.step(dt);
    after();
  }
  return finish(w.exitCode());
}

}  // namespace rh
