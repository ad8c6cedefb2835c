// SPDX-License-Identifier: MIT
// Windowed start-up: process start to the first menu frame on screen, in a real window on the
// offscreen (software) driver, as wall time and as processor time of every thread. Three starts:
// the very first (no program cache of ours, no shader cache of the driver's), a warm second start
// (both caches from the run before), and a start with only the driver's cache (ours emptied), which
// shows what the program cache adds. Each figure is the median of several starts. Then the peak
// memory of windowed play on a heavy truck parking level.
// usage: bench_window_start [STARTS]   (default 5)
#include <spawn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kTargetMs = 300;
constexpr double kTargetPeakMB = 150;

double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec * 1e-9;
}

struct Start {
  bool ok = false;
  double wallMs = 0, cpuMs = 0;
  double peakMB = 0;  // the process's peak resident memory
  double programsMs = 0;  // the renderer's shader programs, compiled or loaded
};

// One start of the game; its log tells when the first frame was shown.
Start start(const std::string& game, const fs::path& data, const fs::path& driverCache, const fs::path& logFile,
            std::vector<std::string> args = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("SDL_VIDEODRIVER=", 0) && v.rfind("SDL_AUDIODRIVER=", 0) && v.rfind("MESA_SHADER_CACHE_DIR=", 0) && v.rfind("LP_NUM_THREADS=", 0) &&
        v.rfind("DISPLAY=", 0))
      env.push_back(v);
  }
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("MESA_SHADER_CACHE_DIR=" + driverCache.string());
  env.push_back("LP_NUM_THREADS=4");
  if (args.empty()) args = {"--scene", "MainMenuVedUvaved", "--seconds", "0.000001"};
  args.insert(args.begin(), game);
  for (const char* a : {"--verbose", "--data-dir"}) args.push_back(a);
  args.push_back(data.string());
  std::vector<char*> argv, envp;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_addopen(&io, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
  const double t0 = monotonicSeconds();
  pid_t pid = 0;
  Start s;
  if (posix_spawn(&pid, game.c_str(), &io, nullptr, argv.data(), envp.data()) != 0) return s;
  posix_spawn_file_actions_destroy(&io);
  int status = 0;
  rusage use{};
  wait4(pid, &status, 0, &use);
  std::ifstream in(logFile);
  double programsMs = 0;
  for (std::string line; std::getline(in, line);) {
    double cpu = 0, mono = 0;
    if (auto p = line.find(" compiled, in "); p != std::string::npos && line.find("RENDER: ") != std::string::npos)
      programsMs = std::atof(line.c_str() + p + 14);
    auto at = line.find("first frame shown, ");
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, "first frame shown, %lf ms of processor time (monotonic clock %lf s)", &cpu,
                    &mono) == 2) {
      s = {true, (mono - t0) * 1e3, cpu, 0};
    }
  }
  s.peakMB = use.ru_maxrss / 1024.0;
  s.programsMs = programsMs;
  return s;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::string game = (self.parent_path().parent_path() / "roadhaul").string();
  if (!fs::exists(game)) {
    std::fprintf(stderr, "bench_window_start: no game at %s\n", game.c_str());
    return 1;
  }
  const fs::path root = fs::temp_directory_path() / ("rh_bench_window_start-" + std::to_string(getpid()));
  std::vector<double> wall[3], cpu[3], programs[3];
  for (int i = 0; i < starts; ++i) {
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path data = root / "data", driver = root / "mesa", log = root / "log.txt";
    Start first = start(game, data, driver, log);
    Start warm = start(game, data, driver, log);
    fs::remove_all(data / "cache" / "shader-cache");  // the cache of a run with --data-dir
    Start driverOnly = start(game, data, driver, log);
    if (!first.ok || !warm.ok || !driverOnly.ok) {
      std::fprintf(stderr, "bench_window_start: a start showed no frame (log in %s)\n", log.c_str());
      return 1;
    }
    const Start* runs[3] = {&first, &warm, &driverOnly};
    for (int k = 0; k < 3; ++k) {
      wall[k].push_back(runs[k]->wallMs);
      cpu[k].push_back(runs[k]->cpuMs);
      programs[k].push_back(runs[k]->programsMs);
    }
  }
  // Peak memory of windowed play: a heavy truck parking level, driven for 20 s.
  fs::create_directories(root);
  Start play = start(game, root / "data", root / "mesa", root / "log.txt",
                     {"--play", "4:37", "--autopilot", "--seconds", "20"});
  fs::remove_all(root);
  const char* names[3] = {"first start (no caches)      ", "second start (warm caches)   ",
                          "driver's shader cache only   "};
  std::printf("windowed start to the first menu frame, software driver, median of %d starts:\n", starts);
  // The target is the time a player waits for the menu, from process start; the CPU time is of all
  // threads, the driver's rasteriser threads and the sound being made among them.
  for (int k = 0; k < 3; ++k)
    std::printf("  %s %6.0f ms wall  %6.0f ms CPU (all threads)   target %.0f ms wall: %s\n", names[k],
                median(wall[k]), median(cpu[k]), kTargetMs, median(wall[k]) <= kTargetMs ? "met" : "missed");
  std::printf("  second / first start (CPU): %.2f\n", median(cpu[1]) / std::max(median(cpu[0]), 1e-9));
  std::printf("  shader programs: %.1f ms compiled cold, %.1f ms from the program cache, %.1f ms compiled with only "
              "the driver's cache (%.2f)\n",
              median(programs[0]), median(programs[1]), median(programs[2]),
              median(programs[1]) / std::max(median(programs[2]), 1e-9));
  std::printf("windowed play, truck parking level 37 for 20 s: peak memory %.0f MB, target %.0f MB: %s\n",
              play.peakMB, kTargetPeakMB, play.peakMB <= kTargetPeakMB ? "met" : "missed");
  return 0;
}
