// SPDX-License-Identifier: MIT
// The speed report: every figure of start-up, headless play, truck transport, loading, saving and
// growth in one run, each beside its target and, where one was measured before this work, as a
// ratio to it. CPU time throughout (user and system, every thread), so a loaded machine shifts the
// figures little. Each process figure is the median of a few runs. With --render it goes on to the
// window (software driver, offscreen): frames a second of each mode's heaviest level with one
// rasteriser thread (bench_level_frames), the peak memory of 20 s of play there, and the start
// with no caches (bench_window_start).
//
// usage: bench_report [RUNS] [--render]   (default 3 runs; run from the build tree, as
//        bench/bench_report; --render adds the figures in a window, which take minutes)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  bool ok = false;
  int exitCode = -1;
  double wallMs = 0, cpuMs = 0, peakMB = 0;
  std::string out;  // standard output and error
};

double monotonicSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Runs a program to its end, with `extraEnv` added to the environment and its output captured.
Run run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {}) {
  Run r;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string v = *e;
    const std::string key = v.substr(0, v.find('=') + 1);
    // A variable given in `extraEnv` replaces the inherited one (a program reads the first it finds).
    if (std::none_of(extraEnv.begin(), extraEnv.end(), [&](const std::string& x) { return x.rfind(key, 0) == 0; }))
      env.push_back(v);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> argv, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&fa, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&fa, pipeFds[0]);
  const double t0 = monotonicSeconds();
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    r.out = "cannot start " + args[0];
    return r;
  }
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  r.wallMs = (monotonicSeconds() - t0) * 1e3;
  r.cpuMs = (static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 +
             static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-3);
  r.peakMB = static_cast<double>(ru.ru_maxrss) / 1024.0;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.ok = WIFEXITED(status);
  return r;
}

// The run with the median CPU time of `n`.
// The median run by CPU time, and the fastest: on a shared machine the others' load only ever adds
// time, so the fastest is the nearest to what the work itself costs.
struct Spread {
  Run median, fastest;
};
Spread spread(int n, const std::function<Run()>& once) {
  std::vector<Run> runs;
  for (int i = 0; i < n; ++i) runs.push_back(once());
  std::sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.cpuMs < b.cpuMs; });
  return {runs[runs.size() / 2], runs.front()};
}
Run median(int n, const std::function<Run()>& once) { return spread(n, once).median; }

int missed = 0;

// One line: the figure, its target (met or not), and the ratio to the figure measured before.
void figure(const char* what, double value, const char* unit, double target, bool higherIsBetter, double before = 0) {
  const bool met = higherIsBetter ? value >= target : value <= target;
  if (!met) ++missed;
  std::printf("  %-58s %9.2f %-4s target %s %-8.4g %-4s", what, value, unit, higherIsBetter ? ">=" : "<=", target,
              met ? "met" : "MISSED");
  if (before > 0) std::printf("  before %.4g: %.2fx", before, value / before);
  std::printf("\n");
}

// A figure with no target of its own, reported beside the one that has.
void info(const char* what, double value, const char* unit, double before = 0) {
  std::printf("  %-58s %9.2f %-4s %-23s", what, value, unit, "");
  if (before > 0) std::printf("  before %.4g: %.2fx", before, value / before);
  std::printf("\n");
}

double number(const std::string& text, const std::string& pattern) {
  std::smatch m;
  if (std::regex_search(text, m, std::regex(pattern)) && m.size() > 1) return std::atof(m[1].str().c_str());
  return -1;
}

// Google Benchmark's JSON output: the counters of each benchmark by name.
nlohmann::json benchmarks(const std::string& program) {
  Run r = run({program, "--benchmark_format=json"});
  const size_t start = r.out.find('{');
  nlohmann::json out = nlohmann::json::object();
  if (start == std::string::npos) return out;
  const nlohmann::json j = nlohmann::json::parse(r.out.substr(start), nullptr, false);
  if (j.is_discarded() || !j.contains("benchmarks")) return out;
  for (const auto& b : j["benchmarks"]) out[b.value("name", std::string())] = b;
  return out;
}
double counter(const nlohmann::json& all, const std::string& prefix, const char* name, const std::string& suffix = "") {
  for (auto it = all.begin(); it != all.end(); ++it)
    if (it.key().rfind(prefix, 0) == 0 && it.key().size() >= suffix.size() &&
        it.key().compare(it.key().size() - suffix.size(), suffix.size(), suffix) == 0 && it->contains(name))
      return (*it)[name].get<double>();
  return -1;
}

// The heaviest level of each mode, as --play numbers it, and what was measured there before this
// round: frames a second with one rasteriser thread, and the windowed peak memory (0: not measured).
struct Heaviest {
  const char* play;
  double fpsBefore, windowedPeakBefore;
};
constexpr Heaviest kHeaviest[] = {{"1:36", 47, 173}, {"2:14", 39, 155}, {"3:19", 52, 0}, {"4:38", 45, 154}, {"5:49", 50, 0}};
// A window on the software driver, with no display needed.
std::vector<std::string> offscreen(int rasteriserThreads) {
  return {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=" + std::to_string(rasteriserThreads)};
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  bool render = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--render") render = true;
    else runs = std::max(1, std::atoi(argv[i]));
  }
  const fs::path benchDir = fs::absolute(fs::path(argv[0])).parent_path();
  const fs::path buildDir = benchDir.parent_path();
  const std::string game = (buildDir / "roadhaul").string();
  const std::string levelCheck = (buildDir / "level_check").string();
  const fs::path data = fs::temp_directory_path() / ("rh-bench-report-" + std::to_string(getpid()));
  char host[256] = "?";
  gethostname(host, sizeof host);
  std::printf("roadhaul speed report: %d run(s) per process figure, %ld processors online, load average ",
              runs, sysconf(_SC_NPROCESSORS_ONLN));
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) std::printf("%.1f %.1f %.1f", load[0], load[1], load[2]);
  std::printf("\n\n");

  std::printf("Start, headless (process start to the first menu frame, and out):\n");
  {
    auto start = [&] {
      return run({game, "--headless", "--scene", "MainMenuVedUvaved", "--seconds", "0.000001", "--data-dir", data.string()});
    };
    fs::remove_all(data);
    Run first = start();  // makes the save store, which waits for the disk
    Run again = median(runs, start);
    info("first start (a new data folder): CPU", first.cpuMs, "ms");
    info("first start: wall", first.wallMs, "ms");
    figure("later start: CPU", again.cpuMs, "ms", 6, false, 8.7);
    info("later start: wall", again.wallMs, "ms");
  }

  std::printf("\nTruck transport, its heaviest level (a whole --play 1:36 --autopilot --seconds 20 --headless process):\n");
  {
    const Run r = median(std::max(runs, 5), [&] {
      fs::remove_all(data);
      return run({game, "--play", "1:36", "--autopilot", "--headless", "--seconds", "20", "--data-dir", data.string()});
    });
    // 20 s of game time, the loading included, against the process's CPU time.
    figure("real time multiple (20 s of game time / CPU time)", 20000 / r.cpuMs, "x", 1500, true, 565);
    info("CPU", r.cpuMs, "ms");
    figure("peak memory", r.peakMB, "MB", 20, false, 32);
  }

  std::printf("\nHeadless play, a whole --play 4:39 --autopilot --headless process:\n");
  {
    // Seven runs at least: a run is short, and the machine's load swings from one to the next.
    const int n = std::max(runs, 7);
    const Spread s = spread(n, [&] {
      fs::remove_all(data);
      return run({game, "--play", "4:39", "--autopilot", "--headless", "--verbose", "--data-dir", data.string()});
    });
    const Run& r = s.median;
    const double level = number(r.out, "success after ([0-9.]+) s");
    // 1000 times real time: a millisecond of CPU per second of the level.
    figure("CPU", r.cpuMs, "ms", level > 0 ? level : 0, false);
    if (level > 0) {
      figure("real time multiple (the level's game time / CPU time)", level * 1000 / r.cpuMs, "x", 1000, true, 83);
      const std::string fastest = "the fastest of the " + std::to_string(n) + " runs: CPU";
      info(fastest.c_str(), s.fastest.cpuMs, "ms");
      info("the fastest run as a multiple of real time", level * 1000 / s.fastest.cpuMs, "x");
    } else {
      std::printf("  the level did not end in success:\n%s\n", r.out.c_str());
    }
    figure("peak memory", r.peakMB, "MB", 40, false, 42);
  }

  std::printf("\nHeadless play, truck transport's heaviest level: a whole --play 1:36 --autopilot --seconds 20\n"
              "--headless process, loading included:\n");
  {
    const Spread s = spread(std::max(runs, 7), [&] {
      fs::remove_all(data);
      return run({game, "--play", "1:36", "--autopilot", "--seconds", "20", "--headless", "--data-dir", data.string()});
    });
    const Run& r = s.median;
    figure("CPU", r.cpuMs, "ms", 20000.0 / 1500, false);
    figure("real time multiple (20 s of the level / CPU time)", 20000 / r.cpuMs, "x", 1500, true, 564);
    info("the fastest run as a multiple of real time", 20000 / s.fastest.cpuMs, "x");
    figure("peak memory", r.peakMB, "MB", 20, false, 32);
  }

  std::printf("\nLevel check, truck parking, one worker process on one core:\n");
  {
    Run r = run({levelCheck, "--jobs", "1", "--mode", "4"});
    const double x = number(r.out, "CPU: ([0-9.]+)x real time");
    if (x > 0) figure("real time multiple", x, "x", 1000, true, 222);
    else std::printf("  no speed line from the level check:\n%s\n", r.out.c_str());
    if (r.exitCode != 0) std::printf("  the level check failed: some levels cannot be won cleanly\n");
  }

  std::printf("\nLoading (CPU; cold: first load in a process, warm: a later load of the same files):\n");
  {
    const auto all = benchmarks((benchDir / "bench_scene_load").string());
    info("menu, cold", counter(all, "BM_LoadCold/menu", "cpu_ms"), "ms", 171);
    figure("menu, warm", counter(all, "BM_LoadWarm/menu", "cpu_ms"), "ms", 10, false, 47);
    info("truck parking scene and its heaviest level, cold", counter(all, "BM_LoadCold/truck_parking", "cpu_ms"), "ms");
    figure("truck parking scene and its heaviest level, warm", counter(all, "BM_LoadWarm/truck_parking", "cpu_ms"), "ms", 10, false);
    figure("truck transport scene and its heaviest level, cold", counter(all, "BM_LoadCold/truck_transport", "cpu_ms"), "ms", 3,
           false, 9.6);
    info("truck transport scene and its heaviest level, warm", counter(all, "BM_LoadWarm/truck_transport", "cpu_ms"), "ms");
  }

  std::printf("\nOne committed save write against a bare SQLite upsert (CPU, medians of five, one run):\n");
  {
    const auto all = benchmarks((benchDir / "bench_save_write").string());
    const double prefs = counter(all, "PrefsSetInt", "cpu_time", "_median");
    const double bare = counter(all, "BareSqliteUpsert", "cpu_time", "_median");
    info("Prefs::setInt", prefs / 1e3, "us");
    info("bare upsert", bare / 1e3, "us");
    if (prefs > 0 && bare > 0) figure("ratio", prefs / bare, "", 1.1, false, 1.19);
    else std::printf("  no figures from bench_save_write\n");
  }

  std::printf("\nGrowth from 100 to 10 000 static objects (1.0 = linear):\n");
  {
    const auto all = benchmarks((benchDir / "bench_scene_growth").string());
    figure("frame", counter(all, "BM_SceneGrowth", "frame_growth"), "", 1.2, false, 2.3);
    figure("load", counter(all, "BM_SceneGrowth", "load_growth"), "", 1.2, false, 2.5);
    figure("teardown", counter(all, "BM_SceneGrowth", "teardown_growth"), "", 1.2, false, 1.25);
  }
  fs::remove_all(data);

  // ---- In a window -----------------------------------------------------------------------------
  // On the software driver, offscreen. Frame rates come from bench_level_frames, the windowed start
  // from bench_window_start; both take minutes, so they run with --render.
  std::printf("\nIn a window (software driver, 1280x720, no multisampling):\n");
  const fs::path levelFrames = benchDir / "bench_level_frames", windowStart = benchDir / "bench_window_start";
  if (!render) {
    std::printf("  run with --render for frame rates, windowed memory and the windowed start (minutes)\n");
  } else {
    for (const Heaviest& h : kHeaviest) {
      const std::string what = std::string("level ") + h.play + ", one rasteriser thread: frames a second";
      const Run r = run({levelFrames.string(), "60", h.play}, offscreen(1));
      const double fps = number(r.out, "heaviest level [0-9]+: ([0-9.]+) fps");
      if (fps > 0) figure(what.c_str(), fps, "fps", 60, true, h.fpsBefore);
      else std::printf("  %s: no figure from bench_level_frames:\n%s\n", what.c_str(), r.out.c_str());
    }
    for (const Heaviest& h : kHeaviest) {
      const std::string what = std::string("level ") + h.play + ", 20 s of play: peak memory";
      fs::remove_all(data);
      const Run r = run({game, "--play", h.play, "--autopilot", "--seconds", "20", "--data-dir", data.string()}, offscreen(4));
      // 0 won, 1 lost, 3 still going after the 20 s: each is a run; anything else is a failure.
      if (r.exitCode == 0 || r.exitCode == 1 || r.exitCode == 3)
        figure(what.c_str(), r.peakMB, "MB", 120, false, h.windowedPeakBefore);
      else std::printf("  %s: the game failed (exit %d):\n%s\n", what.c_str(), r.exitCode, r.out.c_str());
    }
    const Run r = run({windowStart.string()});
    const double cpu = number(r.out, "first start \\(no caches\\) +[0-9.]+ ms wall +([0-9.]+) ms CPU");
    if (cpu > 0) figure("start with no caches, CPU of every thread", cpu, "ms", 250, false, 323);
    std::printf("  bench_window_start:\n%s", r.out.c_str());
  }
  fs::remove_all(data);

  std::printf("\n%s\n", missed ? "report: some targets are missed (marked MISSED)" : "report: every target met");
  return 0;
}
