// SPDX-License-Identifier: MIT
// Shared by the shell and start-up tests: game worlds over the shipped content, and runs of the game
// program itself for what has to survive a restart.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/scene_loader.h"
#include "engine/core/world_internals.h"
#include "platform/world.h"
#include "sdk/analytics/local_analytics.h"
#include "tests/engine/saves/store_test_support.h"

namespace rh::test {

constexpr float kFrame = 1.0f / 60.0f;

// A world over the game's own content and build list; saves in memory unless `dataDir` is given.
inline std::unique_ptr<World> gameWorld(const std::string& dataDir = {}) {
  WorldOptions o;
  o.quietLog = true;
  o.dataDir = dataDir;
  auto w = std::make_unique<World>(o);
  LocalAnalytics::attach(*w);
  if (!WorldInternals::loader(*w).readBuildList()) ADD_FAILURE() << "no build list";
  return w;
}

// Loads a scene of the build list; it has woken when this returns, and starts on the next step.
inline void loadScene(World& w, const std::string& name) {
  ASSERT_TRUE(w.scenes().load(name));
  w.step(kFrame);
  ASSERT_EQ(w.scenes().activeName(), name);
}

inline void steps(World& w, int frames) {
  for (int i = 0; i < frames; ++i) w.step(kFrame);
}

struct GameRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

// Runs the game program with `args` (headless is added) and waits for it.
inline GameRun runGame(const std::string& args) {
  GameRun r;
  std::string cmd = std::string(RH_BINARY) + " --headless " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs a scenario script (given as text) on the data folder `dataDir`.
inline GameRun runScenario(const TempDir& scripts, const std::string& name, const std::string& text,
                       const std::string& dataDir) {
  writeFile(scripts.file(name), text);
  return runGame("--scenario " + scripts.file(name) + " --data-dir " + dataDir);
}

}  // namespace rh::test
