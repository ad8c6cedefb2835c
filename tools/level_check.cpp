// Plays the levels of the modes asked for on the autopilot, headless, as a player starts them from
// the menu, and fails when a level cannot be won cleanly within its time: won, no rider fall, and
// in the parking modes no star lost. Prints, per level, the time allowed and the time used. Levels
// are shared among several worker processes.
//
//   level_check [--jobs N] [--mode M[,M...]] [--levels FIRST-LAST] [--content DIR] [--verbose]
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
#include "game/shell/progress_record.h"
#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/registry.h"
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
T fieldOf(rh::World& w, std::string_view type, std::string_view field, T fallback) {
  rh::Component* c = findByType(w, type);
  const rh::FieldInfo* f = c ? c->type().field(field) : nullptr;
  return f ? *static_cast<T*>(f->address(c)) : fallback;
}

// One level; returns the report line, and whether it was won cleanly.
bool trace = false;

bool play(const std::string& content, const Job& job, bool verbose, std::string& line) {
  rh::WorldOptions wo;
  wo.contentDir = content;
  wo.quietLog = !verbose;
  rh::World w(wo);
  w.log().setVerbose(verbose);
  if (!rh::WorldInternals::loader(w).readBuildList()) {
    line = "no readable build list under " + content;
    return false;
  }
  rh::PlaySession session(w, job.mode, job.level, true, 600);
  session.begin();
  const float dt = 1.0f / 60.0f;
  float timeLeft = 0;
  const ModeCheck& mc = kChecks[job.mode - 1];
  const char* timer = mc.countdown;
  bool bike = mc.bike;
  float timeAllowed = -1;
  while (!w.quitRequested()) {
    w.step(dt);
    if (session.inLevel()) {
      timeLeft = fieldOf<float>(w, timer, "timeToCompleteLevel", timeLeft);
      if (timeAllowed < 0) timeAllowed = timeLeft;
    }
    if (session.afterFrame(dt)) break;
    if (trace && session.inLevel() && w.time().frameCount() % 15 == 0)
      if (rh::Component* v = findByType(w, bike ? "MotorbikeController" : "CarController")) {
        rh::Vec3 p = v->transform().position();
        rh::Vec3 f = v->transform().forward();
        std::printf("  t %5.2f  at %7.2f %7.2f  heading %6.1f\n", session.levelSeconds(), p.x, p.z,
                    std::atan2(f.x, f.z) * rh::kRadToDeg);
      }
  }
  int hits = mc.hitCounter ? fieldOf<int>(w, mc.hitCounter, "starscount", -1) : 0;
  int falls = fieldOf<int>(w, "BikeFall", "falls", 0);
  // Time used is the countdown's: a mission's closing cut-scene runs with the countdown stopped.
  bool clean = session.result() == rh::PlaySession::kSuccess && hits == 0 && falls == 0;
  char buf[240];
  std::snprintf(buf, sizeof buf, "%-15s level %2d: %-7s %5.1f s allowed, %5.1f s used, %5.1f s to spare, %d hit(s)%s%s",
                mc.name, job.level, session.result().c_str(), timeAllowed, timeAllowed - timeLeft, timeLeft, hits,
                falls > 0 ? ", rider fell" : "", clean ? "" : "  <-- not won cleanly");
  line = buf;
  return clean;
}

}  // namespace

int main(int argc, char** argv) {
  int jobs = std::clamp(static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)), 1, 8);
  std::vector<int> modes;
  int first = 0, last = 1 << 20;
  bool verbose = false;
  std::string content = std::string(RH_SOURCE_DIR) + "/content";
  auto usage = [] {
    std::cerr << "usage: level_check [--jobs N] [--mode M[,M...]] [--levels FIRST-LAST] [--content DIR] [--verbose]\n"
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
  std::vector<pid_t> workers;
  for (int k = 0; k < jobs; ++k) {
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("level_check: fork");
      return 2;
    }
    if (pid == 0) {
      int bad = 0;
      for (size_t i = static_cast<size_t>(k); i < all.size(); i += static_cast<size_t>(jobs)) {
        std::string line;
        if (!play(content, all[i], verbose, line)) ++bad;
        line += "\n";
        ssize_t ignored = write(STDOUT_FILENO, line.data(), line.size());
        (void)ignored;
      }
      std::fflush(stdout);
      _exit(bad ? 1 : 0);
    }
    workers.push_back(pid);
  }
  int failed = 0;
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  std::cout << (failed ? "levels: some levels cannot be won cleanly within their time\n"
                       : "levels: every level won cleanly within its time\n");
  return failed ? 1 : 0;
}
