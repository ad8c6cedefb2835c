// SPDX-License-Identifier: MIT
// Hostile command lines and scenario lines: empty values, numbers past their type, frame times that
// would never advance the game, waits that would never end. Each gets a message that names what is
// wrong; the program exits with 2 before it starts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/options.h"
#include "app/scenario.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace rh {
namespace {

// Checks refusals at three levels: parseOptions() called directly, the built program run through a
// shell, and Scenario::runText() on a World in this process. The tables pair an input with a piece
// of the expected message, matched as a substring, so a case fails both when the input is accepted
// and when it is refused for another reason. The two in-process tests end with accepted values at
// or near the limits, so a check that refused everything would not pass.
TEST(CommandLine, BadValuesAreRefusedWithAMessage) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--frame-time", "1e-300"}, "--frame-time expects seconds from 0.0001 to 1, got \"1e-300\""},
      {{"--frame-time", "0.00009"}, "--frame-time expects seconds from 0.0001 to 1"},
      {{"--frame-time", "1.5"}, "--frame-time expects seconds from 0.0001 to 1"},
      {{"--frame-time", "nan"}, "--frame-time expects"},
      {{"--seconds", "1e300"}, "--seconds expects a number of seconds from 0 to 1000000"},
      {{"--after", "-1"}, "--after expects"},
      {{"--memory-mb", "99999999999999999999"}, "--memory-mb expects a positive number of megabytes, got \"99999999999999999999\""},
      {{"--size", "99999999999999999999x720"}, "--size expects a size"},
      {{"--play", "4:99999999999999999999"}, "--play expects MODE:LEVEL"},
      {{"--scenario", ""}, "--scenario needs a file, got an empty value"},
      {{"--data-dir", ""}, "--data-dir needs a folder, got an empty value"},
      {{"--content-dir", ""}, "--content-dir needs a folder, got an empty value"},
      {{"--scene", ""}, "--scene needs a scene name, got an empty value"},
      {{"--lang", ""}, "--lang needs a language code, got an empty value"},
      {{"--lang", "de_DE.UTF-8"}, "--lang expects a language code such as en, de or es, got \"de_DE.UTF-8\""},
      {{"--lang", "../x"}, "--lang expects a language code"},
      {{"--scene-file", ""}, "--scene-file needs a file, got an empty value"},
      {{"--screenshot", ""}, "--screenshot needs a file name, got an empty value"},
      {{"--network", ""}, "--network needs none, carrier or local, got an empty value"},
      {{"--seconds", "0x10"}, "--seconds expects a number of seconds from 0 to 1000000, got \"0x10\""},
      {{"--after", "inf"}, "--after expects"},
      {{"--autopilot"}, "--autopilot chooses who drives a level: it needs --play MODE:LEVEL"},
      {{"--pilot", "human"}, "--pilot chooses who drives a level: it needs --play"},
      {{"--play", "4:0", "--pilot", "auto", "--pilot", "human"}, "--pilot: the pilot is already chosen by --pilot"},
      {{"--play", "4:0", "--autopilot", "--pilot", "human"}, "--pilot: the pilot is already chosen by --autopilot"},
  };
  for (const Case& c : cases) {
    std::string error;
    std::string line;
    // Joined only for the failure output; an empty argument shows up as an extra space.
    for (const std::string& a : c.args) line += a + " ";
    EXPECT_FALSE(parseOptions(c.args, error)) << line;
    EXPECT_NE(error.find(c.message), std::string::npos) << line << "\n  got: " << error;
  }
  std::string error;
  // The accepting side of the bounds: 0.0001 is the lowest frame time allowed, and
  // 9223372036854775807 is the largest signed 64-bit number, while the 20-digit value in the table
  // is past it.
  auto ok = parseOptions({"--frame-time", "0.0001", "--memory-mb", "9223372036854775807"}, error);
  ASSERT_TRUE(ok) << error;
  EXPECT_DOUBLE_EQ(ok->frameTime, 0.0001);
}

// The text goes through the shell, so a quoted '' in args arrives as a real empty argument, and
// 2>&1 folds error messages into the returned output. A code of -1 means that the pipe could not
// be opened or the program did not exit normally.
std::string run(const std::string& args, int& code) {
  FILE* p = popen((std::string(RH_BINARY) + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  // Longer lines arrive in pieces of at most 511 characters and are joined again by appending.
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  const int status = p ? pclose(p) : -1;
  // pclose() gives a wait status, not the exit code, so it has to be unpacked: on Linux an exit
  // with 2 arrives as 512.
  code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(CommandLine, TheProgramExitsWithTwoOnABadValueOrAnUnreadableScenario) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("rh-command-line-" + std::to_string(getpid()));
  // The folder must exist before the cases run, because one of them passes it as the scenario;
  // none.scenario is deliberately never created.
  std::filesystem::create_directories(dir);
  const struct {
    std::string args;
    const char* message;
  } cases[] = {
      {"--headless --frame-time 1e-300", "roadhaul: --frame-time expects seconds from 0.0001 to 1"},
      {"--headless --scenario " + dir.string(), "is a folder, not a scenario script"},
      {"--headless --scenario " + (dir / "none.scenario").string(), "no such file"},
      {"--headless --scenario ''", "--scenario needs a file, got an empty value"},
  };
  for (const auto& c : cases) {
    int code = 0;
    // Every run gets a data folder under the temporary one, which the cleanup at the end removes
    // with it.
    const std::string out = run(c.args + " --data-dir " + (dir / "data").string(), code);
    EXPECT_EQ(code, 2) << c.args << "\n" << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.args << "\n  got: " << out;
    // The right message and code are not enough: the output must not also claim a pass.
    EXPECT_EQ(out.find("scenario passed"), std::string::npos) << c.args;
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, ScenarioLinesPastTheirBoundsFailAtOnce) {
  WorldOptions o;
  o.quietLog = true;
  World w(o);
  int frames = 0;
  // The numbers sit just past a limit or far beyond it: 2147483648 is one more than the largest
  // signed 32-bit integer, 3600.5 is half a second over. No scene is loaded, so the call lines
  // must be refused for their argument although Canvas is not there.
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"wait 1e308", "wait 1e308: at most 3600 seconds in one line"},
      {"wait 3600.5", "at most 3600 seconds"},
      {"frames 1000001", "frames 1000001: at most 1000000 frames in one line"},
      {"frames 99999999999999999999", "frames N"},
      {"until scene X within 1e308", "within 1e308: at most 3600 seconds"},
      {"set int Coins 4294967296", "a whole number that fits 32 bits"},
      {"set int Coins 99999999999999999999", "set int|string KEY VALUE"},
      {"set int \"\" 1", "set int: the save key is empty"},
      {"set string \"\" x", "set string: the save key is empty"},
      {"call Canvas UiManager.Pause 2147483648", "argument 2147483648 does not fit a 32-bit integer"},
      {"call Canvas UiManager.Pause -99999999999999999999", "does not fit a 32-bit integer"},
      {"log \"\\q\"", "\\q is not an escape"},
      {"log \"a\\", "a quoted text"},
  };
  for (const auto& c : cases) {
    // Each case gets a new Scenario, but the World and the frame counter are shared, so the checks
    // after the loop cover all cases together.
    Scenario s(w, [&] { ++frames; w.step(1 / 60.0f); }, 1 / 60.0f);
    std::ostringstream err;
    EXPECT_FALSE(s.runText(c.line, "t.scenario", err)) << c.line;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << c.line << "\n  got: " << err.str();
  }
  // A bound noticed only while waiting would show here: 3600.5 seconds at 60 frames a second is
  // 216030 steps.
  EXPECT_EQ(frames, 0) << "nothing ran before the bound was checked";
  // A refused set line must not leave a value behind.
  EXPECT_EQ(w.prefs().getInt("Coins"), 0);
  // The largest signed 32-bit value is stored unchanged, and the counter, still 0 after the
  // refusals, ends at exactly the 3 frames asked for.
  Scenario s(w, [&] { ++frames; w.step(1 / 60.0f); }, 1 / 60.0f);
  std::ostringstream err;
  EXPECT_TRUE(s.runText("set int Coins 2147483647\nframes 3", "t.scenario", err)) << err.str();
  EXPECT_EQ(w.prefs().getInt("Coins"), 2147483647);
  EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace rh
