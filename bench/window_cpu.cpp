// SPDX-License-Identifier: MIT
// Processor time of the windowed game in the menu, without vsync: a scripted minute (open the
// modes, a level grid, the shop, back out again) in a real window on the offscreen driver, whose
// swap never waits. Prints the CPU seconds used per second of play, every thread counted.
// usage: bench_window_cpu [SECONDS]   (default 60; needs no display)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/options.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_app.h"
#include "platform/world.h"

namespace {

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Step {
  double at;
  const char* tap;
};
// Round and round the menu's panels, a step every few seconds.
const Step kScript[] = {{3, "Canvas/MainMenu/Play"},          {6, "Canvas/ModePanel/Modes/TruckParking"},
                        {10, "Canvas/TruckParkingLevels/Back"}, {13, "Canvas/ModePanel/Back"},
                        {16, "Canvas/MainMenu/Shop"},           {19, "Canvas/ShopPanel/Card/Close"}};
constexpr double kRound = 22;

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 60;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const std::string data = (std::filesystem::temp_directory_path() / "rh_bench_window_cpu").string();
  std::filesystem::remove_all(data);
  rh::Options o;
  o.dataDir = data;
  o.seconds = seconds;
  auto world = rh::makeGameWorld(o, std::cerr);
  if (!world) return 1;
  rh::World& w = *world;
  w.scenes().load("MainMenuVedUvaved");
  w.step(1.0f / 60);
  rh::UiSystem* ui = w.system<rh::UiSystem>();
  size_t next = 0;
  double roundStart = 0;
  long frames = 0;
  const double cpu0 = cpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  int code = rh::runWindow(w, rh::windowOptions(o), [&] {
    ++frames;
    double t = w.time().realTime() - roundStart;
    if (t >= kScript[next].at) {
      if (rh::GameObject* target = w.find(kScript[next].tap)) ui->tap(*target);
      if (++next == std::size(kScript)) {
        next = 0;
        roundStart += kRound;
      }
    }
  });
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  const double cpu = cpuSeconds() - cpu0;
  std::printf("menu, %.0f s in a window without vsync: %.1f CPU seconds, %.2f cores, %ld frames (%.0f a second)\n",
              wall, cpu, cpu / wall, frames, frames / wall);
  std::filesystem::remove_all(data);
  return code;
}
