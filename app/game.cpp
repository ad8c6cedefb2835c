#include "app/game.h"

#include <filesystem>
#include <iostream>

#include "app/play.h"
#include "app/scenario.h"
#include "engine/vehicles/vehicle_test.h"
#include "engine/window/window_app.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "engine/ui/ui_system.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {

namespace fs = std::filesystem;

WindowOptions windowOptions(const Options& o) {
  WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.fullscreen = o.fullscreen;
  wo.screenshot = o.screenshot;
  wo.after = o.after;
  // Screenshots are taken after fixed frames, so the same command gives the same picture.
  wo.fixedFrameTime = o.screenshot.empty() ? 0 : o.frameTime;
  wo.seconds = o.seconds.value_or(0);
  return wo;
}

std::unique_ptr<World> makeGameWorld(const Options& o, std::ostream& err) {
  WorldOptions wo;
  wo.contentDir = o.contentDir;
  wo.dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
  wo.headless = o.headless;
  if (!o.contentDir.empty() && !fs::is_directory(o.contentDir)) {
    err << "roadhaul: --content-dir " << o.contentDir << ": no such folder\n";
    return nullptr;
  }
  auto world = std::make_unique<World>(wo);
  world->log().setVerbose(o.verbose);
  // The interface is laid out for --size also without a window (headless runs, scenarios), so a
  // tap lands where it would on that screen; a window sets its real size again when it opens.
  if (UiSystem* ui = world->system<UiSystem>()) ui->setScreenSize(o.width, o.height);
  if (o.network) {
    world->device().overrideReachability(*o.network == "none"      ? Reachability::NotReachable
                                         : *o.network == "carrier" ? Reachability::ViaCarrierData
                                                                   : Reachability::ViaLocalNetwork);
  }
  if (o.memoryMB) world->device().overrideSystemMemoryMB(*o.memoryMB);
  if (!WorldInternals::loader(*world).readBuildList()) {
    err << "roadhaul: the content has no readable build list\n";
    return nullptr;
  }
  return world;
}

int runGame(const Options& o, std::ostream& out, std::ostream& err) {
  if (o.help) {
    out << usage();
    return 0;
  }
  if (o.version) {
    out << "roadhaul " << RH_VERSION << "\n";
    return 0;
  }
  if (!o.vehicleTest.empty()) return runVehicleTest(o.vehicleTest, out);
  auto world = makeGameWorld(o, err);
  if (!world) return 2;
  World& w = *world;

  if (o.printSaves) {
    printEntries(w.prefs(), out);
    return 0;
  }
  if (o.printAnalytics) {
    w.analytics().printEvents(out);
    return 0;
  }
  if (o.checkContent) {
    std::string report;
    int broken = WorldInternals::loader(w).checkAll(report);
    out << report;
    out << (broken ? std::to_string(broken) + " broken file(s)\n" : "content: every scene and template loads\n");
    return broken ? 1 : 0;
  }

  if (!o.play.empty()) return runPlay(w, o, out);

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
  } else if (o.scenario.empty()) {
    w.scenes().load(0);
  }

  const float dt = static_cast<float>(o.frameTime);
  auto step = [&] { w.step(dt); };
  step();  // the first scene loads at the end of this frame
  if (w.quitRequested() && w.exitCode()) return w.exitCode();

  if (!o.scenario.empty()) {
    Scenario s(w, step, dt);
    bool ok = s.runFile(o.scenario, err);
    if (ok) out << "scenario passed: " << o.scenario << "\n";
    return ok ? 0 : 1;
  }

  if (!o.headless) return runWindow(w, windowOptions(o));
  const double limit = o.seconds.value_or(10.0);
  for (double t = 0; t < limit && !w.quitRequested(); t += dt) step();
  return w.exitCode();
}

}  // namespace rh
