// SPDX-License-Identifier: MIT
// Plays the levels of the modes asked for with the autopilot and the human-like pilot, headless, as a player starts them from
// the menu, and fails when a level cannot be won cleanly within its time: won, no rider fall, and
// in the parking modes no star lost. Prints, per level, the time allowed and the time used, and at
// the end the game time played against the CPU time it took. Levels are shared among several worker
// processes; each keeps the scenes and templates it has read for the levels after.
//
//   level_check [--jobs N] [--mode M[,M...]] [--levels FIRST-LAST] [--pilot auto|human|newcomer|both|all]
//               [--content DIR] [--ghosts DIR] [--verbose]
//
// The human-like pilot drives with the on-screen buttons, re-deciding every 0.2 s, as a careful
// player does; the newcomer drives the same way, slower to react and rougher in its aim, reads
// every objective page at 250 words a minute and presses reset when stuck. "both" plays every
// level with the autopilot and the human-like pilot, "all" with the newcomer too; several can be
// named with commas (auto,newcomer); without --pilot the autopilot alone. The autopilot and the
// human-like pilot must win every level; the newcomer levels 0 to 4 of every mode and at least
// 80 % of the levels of each mode checked. At the end every pilot's share of won levels per mode.
// --ghosts DIR keeps every winning drive as a ghost file, DIR/ghost-MODE-LEVEL-PILOT.rhghost, to
// race with `roadhaul --play MODE:LEVEL --ghost FILE`. The stars reported are the game's own: kept
// in the parking modes, by the time left in the route modes.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/play.h"
#include "game/session/best_run.h"
#include "game/session/ghost.h"
#include "game/shell/progress_record.h"
#include "platform/prefs.h"
#include "engine/core/content_cache.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/registry.h"
#include "platform/vehicles.h"
#include "platform/world.h"

namespace {

struct Job {
  int mode;
  int level;
};

// Per mode: how the report names it, its countdown, and the counter of obstacle hits (parking).
struct ModeCheck {
  const char* name;
  const char* countdown;
  const char* hitCounter;
  bool bike;
};
const ModeCheck kChecks[] = {
    {"truck transport", "TimeController", nullptr, false},
    {"offroad", "TimeControllerOffroad", nullptr, false},
    {"bike transport", "TimeControllerBike", nullptr, true},
    {"truck parking", "TimeControllerParking", "Fail", false},
    {"bike parking", "TimeControllerBikeParking", "FailBikeParking", true},
};

rh::Component* findByType(rh::GameObject* o, std::string_view type) {
  for (const auto& c : o->components())
    if (c->type().name == type) return c.get();
  for (rh::GameObject* child : o->children())
    if (rh::Component* c = findByType(child, type)) return c;
  return nullptr;
}
rh::Component* findByType(rh::World& w, std::string_view type) {
  for (rh::GameObject* r : w.roots())
    if (rh::Component* c = findByType(r, type)) return c;
  return nullptr;
}
template <class T>
T fieldOf(rh::Component* c, std::string_view field, T fallback) {
  const rh::FieldInfo* f = c ? c->type().field(field) : nullptr;
  return f ? *static_cast<T*>(f->address(c)) : fallback;
}
template <class T>
T fieldOf(rh::World& w, std::string_view type, std::string_view field, T fallback) {
  return fieldOf<T>(findByType(w, type), field, fallback);
}

// A component found by type, searched for again only after components were added: searching the
// whole scene every frame cost more than the frame.
class Found {
 public:
  rh::Component* get(rh::World& w, std::string_view type) {
    if (at_ != w.componentsMade()) {
      at_ = w.componentsMade();
      c_ = findByType(w, type);
    }
    return c_.get();
  }

 private:
  size_t at_ = static_cast<size_t>(-1);
  rh::Handle<rh::Component> c_;
};

// Parsed scenes and templates, kept by each worker for every level it plays.
std::shared_ptr<rh::ContentCache> contentCache() {
  static auto cache = std::make_shared<rh::ContentCache>();
  return cache;
}

bool trace = false;
std::string ghostDir;  // --ghosts

// The vehicle the player drives now, as the pilots pick it.
rh::Component* tracedVehicle(bool bikeMode) {
  rh::Component* bike = rh::MotorbikeController::activePlayer();
  rh::Component* car = rh::CarController::activePlayer();
  if (bike && !bike->isActiveAndEnabled()) bike = nullptr;
  if (car && !car->isActiveAndEnabled()) car = nullptr;
  return bikeMode ? (bike ? bike : car) : (car ? car : bike);
}

// One drive through a level.
struct Run {
  std::string result;
  float allowed = -1;  // s
  float used = 0;      // s the countdown ran (it stops with the result, in parking once parked)
  float left = 0;      // s on the countdown at the end
  int hits = 0;
  int falls = 0;
  int stars = 0;           // as the game gave them for the win
  double gameSeconds = 0;  // the whole session: the menu, loading and the level
  bool clean() const { return result == rh::PlaySession::kSuccess && hits == 0 && falls == 0; }
};

Run drive(const std::string& content, const Job& job, rh::PlaySession::Pilot pilot, bool verbose) {
  Run run;
  rh::WorldOptions wo;
  wo.contentDir = content;
  wo.quietLog = !verbose;
  wo.contentCache = contentCache();
  rh::World w(wo);
  w.log().setVerbose(verbose);
  if (!rh::WorldInternals::loader(w).readBuildList()) {
    run.result = "no readable build list under " + content;
    return run;
  }
  rh::PlaySession session(w, job.mode, job.level, pilot, 600);
  session.begin();
  const float dt = 1.0f / 60.0f;
  float timeLeft = 0;
  const ModeCheck& mc = kChecks[job.mode - 1];
  Found countdown;
  while (!w.quitRequested()) {
    w.step(dt);
    if (session.inLevel()) {
      timeLeft = fieldOf<float>(countdown.get(w, mc.countdown), "timeToCompleteLevel", timeLeft);
      if (run.allowed < 0) run.allowed = timeLeft;
    }
    if (session.afterFrame(dt)) break;
    if (trace && session.inLevel() && w.time().frameCount() % 15 == 0)
      if (rh::Component* v = tracedVehicle(mc.bike)) {
        rh::Vec3 p = v->transform().position();
        rh::Vec3 f = v->transform().forward();
        std::printf("  t %5.2f  at %7.2f %7.2f  heading %6.1f\n", session.levelSeconds(), p.x, p.z,
                    std::atan2(f.x, f.z) * rh::kRadToDeg);
      }
  }
  run.gameSeconds = static_cast<double>(w.time().frameCount()) * dt;
  run.hits = mc.hitCounter ? fieldOf<int>(w, mc.hitCounter, "starscount", -1) : 0;
  run.falls = fieldOf<int>(w, "BikeFall", "falls", 0);
  run.result = session.result();
  run.left = timeLeft;
  run.used = run.allowed >= 0 ? run.allowed - timeLeft : static_cast<float>(session.levelSeconds());
  const rh::progress::ModeInfo& info = *rh::progress::modeInfo(job.mode);
  if (run.result == rh::PlaySession::kSuccess) run.stars = rh::progress::best(w.prefs(), info, job.level).stars;
  rh::BestRun* best = rh::BestRun::instance.get();
  if (!ghostDir.empty() && run.result == rh::PlaySession::kSuccess && best && best->recorded().samples.size() >= 2) {
    rh::ghost::Track track = best->recorded();
    track.timeMs = rh::progress::best(w.prefs(), info, job.level).timeMs;
    const std::string path = ghostDir + "/ghost-" + std::to_string(job.mode) + "-" + std::to_string(job.level) + "-" +
                             (pilot == rh::PlaySession::Pilot::Human ? "human" : "autopilot") + ".rhghost";
    std::string why;
    if (!rh::ghost::save(path, track, why)) std::fprintf(stderr, "level_check: \"%s\" %s\n", path.c_str(), why.c_str());
  }
  return run;
}

std::string describe(const char* who, const Run& r) {
  char buf[120];
  std::snprintf(buf, sizeof buf, ", %s %-7s %5.1f s, %d star(s)%s", who, r.result.c_str(), r.used, r.stars,
                r.falls > 0 ? ", rider fell" : "");
  return buf;
}

// The pilots a check can drive with, in the order of the report's columns.
struct PilotCheck {
  rh::PlaySession::Pilot pilot;
  const char* name;     // as --pilot names it
  const char* column;   // as the report line names it
};
const PilotCheck kPilots[] = {
    {rh::PlaySession::Pilot::Auto, "auto", "autopilot"},
    {rh::PlaySession::Pilot::Human, "human", "human-like"},
    {rh::PlaySession::Pilot::Newcomer, "newcomer", "newcomer"},
};
constexpr int kPilotCount = 3;
constexpr int kNewcomer = 2;
// The newcomer must win these levels of every mode, and this share of each mode's levels.
constexpr int kNewcomerFirstLevels = 5;
constexpr double kNewcomerShare = 0.8;

// What a worker sends back for every level it played.
struct Outcome {
  int mode = 0, level = 0;
  bool played[kPilotCount] = {};
  bool won[kPilotCount] = {};
  double gameSeconds = 0;
};

// One level with the pilots asked for; returns the report line and the outcome per pilot (won
// cleanly: won, no rider fall, no star lost).
Outcome play(const std::string& content, const Job& job, const bool (&pilots)[kPilotCount], bool verbose,
             std::string& line) {
  const ModeCheck& mc = kChecks[job.mode - 1];
  Outcome out;
  out.mode = job.mode;
  out.level = job.level;
  Run runs[kPilotCount];
  float allowed = -1;
  for (int p = 0; p < kPilotCount; ++p) {
    if (!pilots[p]) continue;
    runs[p] = drive(content, job, kPilots[p].pilot, verbose);
    out.played[p] = true;
    out.won[p] = runs[p].clean();
    out.gameSeconds += runs[p].gameSeconds;
    allowed = std::max(allowed, runs[p].allowed);
  }
  char buf[160];
  std::snprintf(buf, sizeof buf, "%-15s level %2d: %5.1f s allowed", mc.name, job.level, allowed);
  line = buf;
  std::string lost;
  for (int p = 0; p < kPilotCount; ++p) {
    if (!pilots[p]) continue;
    const Run& r = runs[p];
    line += describe(kPilots[p].column, r);
    if (p != 0 && r.result == rh::PlaySession::kSuccess && allowed > 0) {
      std::snprintf(buf, sizeof buf, ", %3.0f %% spare", 100.0 * std::max(0.0f, r.left) / allowed);
      line += buf;
    }
    if (!out.won[p]) lost += std::string(lost.empty() ? "" : ", ") + kPilots[p].column;
  }
  if (!lost.empty()) line += "  <-- not won cleanly by " + lost;
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  int jobs = std::clamp(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)), 1, 8);
  std::vector<int> modes;
  int first = 0, last = 1 << 20;
  bool verbose = false;
  bool pilots[kPilotCount] = {true, false, false};
  std::string content = std::string(RH_SOURCE_DIR) + "/content";
  auto usage = [] {
    std::cerr << "usage: level_check [--jobs N] [--mode M[,M...]] [--levels FIRST-LAST]\n"
                 "                   [--pilot auto|human|newcomer|both|all[,...]]\n"
                 "                   [--content DIR] [--ghosts DIR] [--verbose]\n"
                 "  modes: 1 truck transport, 2 offroad, 3 bike transport, 4 truck parking, 5 bike parking\n";
    return 2;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
    if (a == "--jobs")
      jobs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--mode") {
      std::stringstream list(next());
      for (std::string m; std::getline(list, m, ',');) {
        int mode = std::atoi(m.c_str());
        if (!rh::progress::modeInfo(mode)) return usage();
        modes.push_back(mode);
      }
    } else if (a == "--content")
      content = next();
    else if (a == "--verbose")
      verbose = true;
    else if (a == "--pilot") {
      std::fill(std::begin(pilots), std::end(pilots), false);
      std::stringstream list(next());
      bool any = false;
      for (std::string p; std::getline(list, p, ',');) {
        any = true;
        if (p == "both" || p == "all") {
          pilots[0] = pilots[1] = true;
          if (p == "all") pilots[kNewcomer] = true;
          continue;
        }
        auto named = std::find_if(std::begin(kPilots), std::end(kPilots), [&](const PilotCheck& c) { return p == c.name; });
        if (named == std::end(kPilots)) return usage();
        pilots[named - std::begin(kPilots)] = true;
      }
      if (!any) return usage();
    }
    else if (a == "--ghosts")
      ghostDir = next();
    else if (a == "--trace")
      trace = true;
    else if (a == "--levels") {
      std::string v = next();
      size_t dash = v.find('-');
      first = std::atoi(v.substr(0, dash).c_str());
      last = dash == std::string::npos ? first : std::atoi(v.substr(dash + 1).c_str());
    } else {
      return usage();
    }
  }
  if (modes.empty()) return usage();
  std::vector<Job> all;
  for (int mode : modes)
    for (int l = std::max(0, first); l <= std::min(rh::progress::lastIndex(*rh::progress::modeInfo(mode)), last); ++l)
      all.push_back({mode, l});

  std::cout.flush();
  // Each worker sends back the outcome of every level it played, for the shares and the speed line
  // at the end.
  int played[2];
  if (pipe(played) != 0) {
    std::perror("level_check: pipe");
    return 2;
  }
  std::vector<pid_t> workers;
  for (int k = 0; k < jobs; ++k) {
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("level_check: fork");
      return 2;
    }
    if (pid == 0) {
      close(played[0]);
      for (size_t i = static_cast<size_t>(k); i < all.size(); i += static_cast<size_t>(jobs)) {
        std::string line;
        const Outcome o = play(content, all[i], pilots, verbose, line);
        line += "\n";
        ssize_t ignored = write(STDOUT_FILENO, line.data(), line.size());
        // Smaller than the pipe's atomic size, so the workers' records never interleave.
        ignored = write(played[1], &o, sizeof o);
        (void)ignored;
      }
      std::fflush(stdout);
      _exit(0);
    }
    workers.push_back(pid);
  }
  close(played[1]);
  double gameSeconds = 0;
  std::vector<Outcome> outcomes;
  for (Outcome o; read(played[0], &o, sizeof o) == static_cast<ssize_t>(sizeof o);) {
    gameSeconds += o.gameSeconds;
    outcomes.push_back(o);
  }
  close(played[0]);
  int failed = 0;
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  if (outcomes.size() != all.size()) ++failed;  // a worker died on the way
  // Per mode and pilot: levels won of levels played. The autopilot and the human-like pilot must
  // win them all, the newcomer the first levels and its share.
  std::vector<std::string> lostFirst;
  for (int mode : modes) {
    std::string row;
    for (int p = 0; p < kPilotCount; ++p) {
      if (!pilots[p]) continue;
      int n = 0, won = 0;
      for (const Outcome& o : outcomes) {
        if (o.mode != mode || !o.played[p]) continue;
        ++n;
        won += o.won[p] ? 1 : 0;
        if (!o.won[p] && (p != kNewcomer || o.level < kNewcomerFirstLevels)) {
          ++failed;
          if (p == kNewcomer) lostFirst.push_back(std::string(kChecks[mode - 1].name) + " level " + std::to_string(o.level));
        }
      }
      if (n == 0) continue;
      const double share = static_cast<double>(won) / n;
      if (p == kNewcomer && share < kNewcomerShare) ++failed;
      char buf[96];
      std::snprintf(buf, sizeof buf, "%s%s %d/%d (%.0f %%)", row.empty() ? "" : ", ", kPilots[p].column, won, n,
                    100.0 * share);
      row += buf;
    }
    std::printf("share: %-15s %s\n", kChecks[mode - 1].name, row.c_str());
  }
  for (const std::string& l : lostFirst) std::printf("levels: the newcomer must win %s\n", l.c_str());
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const double cpu = static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
                     static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) * 1e-6;
  std::printf("levels: %zu runs played %.1f s of game time in %.2f s of CPU: %.0fx real time\n",
              all.size() * static_cast<size_t>(std::count(std::begin(pilots), std::end(pilots), true)), gameSeconds, cpu, cpu > 0 ? gameSeconds / cpu : 0.0);
  std::fflush(stdout);
  std::cout << (failed ? "levels: some levels cannot be won cleanly within their time\n"
                       : pilots[kNewcomer] ? "levels: every level won cleanly within its time, the newcomer's share aside\n"
                                           : "levels: every level won cleanly within its time\n");
  return failed ? 1 : 0;
}
