// SPDX-License-Identifier: MIT
// A played session written down by the recorder replays to the same state: the same scene, saves,
// HUD result and the truck within a millimetre, from touches, keys and a game controller.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/recorder.h"
#include "app/scenario.h"
#include "engine/core/world_internals.h"
#include "engine/core/scene_loader.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "sdk/analytics/local_analytics.h"
#include "tests/engine/saves/store_test_support.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A player at the window: input arrives between frames, the recorder sees it before each step.
struct Player {
  World& w;
  Recorder& rec;
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      rec.beforeFrame();
      w.step(kFrame);
      rec.afterFrame();
    }
  }
  void touch(const char* path, PointerEvent::Type type, int id) {
    GameObject* o = w.findAny(path);
    ASSERT_NE(o, nullptr) << path;
    auto at = w.system<UiSystem>()->screenCenterOf(*o);
    ASSERT_TRUE(at) << path << " is not on screen";
    w.input().pushPointer({type, *at, id});
  }
};

int replay(const std::string& file, const std::string& dataDir, std::string& output) {
  Options o;
  o.headless = true;
  o.scenario = file;
  o.dataDir = dataDir;
  std::ostringstream out, err;
  int code = runScenarioProgram(o, out, err);
  output = out.str() + err.str();
  return code;
}

TEST(Recorder, TouchesKeysAndControllerReplayToTheSameState) {
  test::TempDir data, replayData, scripts;
  std::string script;
  {
    // The recording world is gone before the replay: the vehicle package's active-player handle is
    // one per process, as the game has one world.
    WorldOptions wo;
    wo.quietLog = true;
    wo.dataDir = data.path();
    World w(wo);
    LocalAnalytics::attach(w);
    ASSERT_TRUE(WorldInternals::loader(w).readBuildList());
    w.prefs().setInt("Mode_Select", 4);
    w.prefs().setInt("SelectedLevelIndexParking", 0);
    w.system<UiSystem>()->setScreenSize(1024, 768);
    ASSERT_TRUE(w.scenes().load("VedUvavedParkingMode"));
    Recorder rec(w, kFrame, "scene VedUvavedParkingMode");
    Player p{w, rec};
    p.frames(3);
    // The on-screen gas pedal held by a finger, a steer on the keyboard, a pause and resume by
    // mouse, a press and release of the handbrake key inside one frame, then a game controller.
    p.touch("Canvas/Hud/Controls/Gas", PointerEvent::Type::Down, 3);
    p.frames(50);
    w.input().setKey(Key::Left, true);
    p.frames(12);
    w.input().setKey(Key::Left, false);
    p.frames(30);
    p.touch("Canvas/Hud/Controls/Gas", PointerEvent::Type::Up, 3);
    p.touch("Canvas/Hud/Pause", PointerEvent::Type::Down, 0);
    p.touch("Canvas/Hud/Pause", PointerEvent::Type::Up, 0);
    p.frames(20);
    ASSERT_TRUE(w.findAny("Canvas/PausePannel")->activeInHierarchy()) << "the pause tap did not reach its button";
    p.touch("Canvas/PausePannel/Card/Resume", PointerEvent::Type::Down, 0);
    p.touch("Canvas/PausePannel/Card/Resume", PointerEvent::Type::Up, 0);
    p.frames(2);
    w.input().setKey(Key::Space, true);
    w.input().setKey(Key::Space, false);
    p.frames(5);
    w.input().padThrottle = 0.6f;
    w.input().padSteer = 0.3f;
    p.frames(40);
    w.input().padThrottle = 0;
    w.input().padSteer = 0;
    w.input().padBrake = 1;
    p.frames(40);

    script = rec.script();
    std::ostringstream err;
    ASSERT_TRUE(rec.write(scripts.file("session.scenario"), err)) << err.str();
  }
  for (const char* line :
       {"size 1024x768 scene VedUvavedParkingMode", "int Mode_Select 4", "pointer down", "pointer up", "key down left",
        "key up left", "key down space\nkey up space", "drive 0.6 0.3 0 0", "expect scene VedUvavedParkingMode",
        "expect field [UiManagerParking] UiManagerParking.result Playing", "expect inactive Canvas/PausePannel",
        "expect position PlayerTruck"})
    EXPECT_NE(script.find(line), std::string::npos) << "no \"" << line << "\" in\n" << script;
  std::string output;
  EXPECT_EQ(replay(scripts.file("session.scenario"), replayData.path(), output), 0) << output << "\n" << script;

  // The replay tells a changed session apart: a single frame more of gas moves the truck.
  std::string changed = script;
  size_t at = changed.find("frames 50");
  ASSERT_NE(at, std::string::npos) << script;
  changed.replace(at, 9, "frames 51");
  test::writeFile(scripts.file("changed.scenario"), changed);
  test::TempDir changedData;
  EXPECT_EQ(replay(scripts.file("changed.scenario"), changedData.path(), output), 1) << output;
  EXPECT_NE(output.find("position of PlayerTruck"), std::string::npos) << output;
}

// A level won by the autopilot, recorded headless, replays without it: its inputs are in the script.
TEST(Recorder, AutopilotDriveReplaysWithoutTheAutopilot) {
  test::TempDir data, replayData, scripts;
  std::string file = scripts.file("won.scenario");
  test::GameRun run = test::runGame("--play 4:0 --autopilot --record " + file + " --data-dir " + data.path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::ifstream in(file);
  std::stringstream script;
  script << in.rdbuf();
  for (const char* line :
       {"play 4:0", "drive vehicle PlayerTruck 1 0 0 0", "result Success", "expect active Canvas/CompletePannel",
        "expect int Coins 100", "expect position PlayerTruck"})
    EXPECT_NE(script.str().find(line), std::string::npos) << "no \"" << line << "\" in\n" << script.str();
  std::string output;
  EXPECT_EQ(replay(file, replayData.path(), output), 0) << output;
}

// A script's options line sets up its own run; a broken one is reported with the file.
TEST(Recorder, OptionsLineStartsTheRunItDescribes) {
  test::TempDir scripts, data;
  struct Case {
    const char* script;
    int code;
    const char* output;
  } cases[] = {
      {"options frame-time 0.02 scene VedUvavedParkingMode int Mode_Select 4 string Name \"A B\"\n"
       "frames 1\nexpect scene VedUvavedParkingMode\nexpect int Mode_Select 4\nexpect string Name \"A B\"\n"
       "wait 1\nexpect field [UiManagerParking] UiManagerParking.result Playing\n",
       0, "scenario passed"},
      {"# a comment first\noptions play 4:0\nuntil scene VedUvavedParkingMode within 30\n", 0, "scenario passed"},
      {"options frame-time 0\nframes 1\n", 2,
       ".scenario:1: options: frame-time expects seconds between 0.0001 and 1, got \"0\""},
      {"# first a comment\n\noptions size 10x10\n", 2, ".scenario:3: options: size expects WIDTHxHEIGHT"},
      {"options scene Nowhere\n", 2, "no scene Nowhere"},
      {"options colour red\n", 2, "unknown option \"colour\""},
      {"options int Coins lots\n", 2, "int Coins expects a whole number, got \"lots\""},
      {"options scene VedUvavedParkingMode play 4:0\n", 2, "scene and play cannot be used together"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string file = scripts.file("options" + std::to_string(n++) + ".scenario");
    test::writeFile(file, c.script);
    std::string output;
    EXPECT_EQ(replay(file, data.path() + "/" + std::to_string(n), output), c.code) << output;
    EXPECT_NE(output.find(c.output), std::string::npos) << output;
  }
}

}  // namespace
}  // namespace rh
