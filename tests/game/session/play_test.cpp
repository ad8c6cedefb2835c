// SPDX-License-Identifier: MIT
// roadhaul --play MODE:LEVEL: a level started as from the menu, headless, prints one result line.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Starts the built binary through a shell and judges it from outside, by its standard output, exit
// code and the saves it leaves. Error output is discarded, so it cannot disturb the exact text
// comparison. The status handed back is the raw wait status, to be decoded by the caller, and it
// keeps the caller's value if the pipe cannot be opened.
std::string run(const std::string& args, const fs::path& data, int& status) {
  std::string cmd =
      std::string(RH_BINARY) + " --headless " + args + " --data-dir " + data.string() + " 2>/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    status = pclose(p);
  }
  return out;
}

TEST(Play, PrintsExactlyOneResultLineAndExitsWithTheLevelsOutcome) {
  struct Case {
    const char* args;
    const char* printed;
    int code;  // 0 won, 1 lost, 3 still running
  } cases[] = {
      {"--play 4:0 --autopilot", "result: success\n", 0},
      {"--play 3:0 --autopilot", "result: success\n", 0},  // a car, then a motorbike
      {"--play 5:12 --autopilot", "result: success\n", 0},
      // A whole mission: the drive, then the cut-scene's fill button pressed as a player would.
      {"--play 1:0 --autopilot", "result: success\n", 0},
      {"--play 1:1 --autopilot", "result: success\n", 0},
      {"--play 4:9", "result: timeup\n", 1},               // nobody drives: the 60 s run out
      {"--play 5:0 --seconds 3", "result: running\n", 3},  // neither won nor lost in time
      {"--play 4:0 --seconds 0", "result: running\n", 3},
      // A whole mission: the drive, then the cut-scene's fill button pressed as a player would.
      {"--play 1:0 --autopilot", "result: success\n", 0},
      {"--play 1:1 --autopilot", "result: success\n", 0},
  };
  for (const auto& c : cases) {
    fs::path data = fs::temp_directory_path() / ("rh_play_" + std::to_string(::getpid()));
    fs::remove_all(data);
    int status = -1;
    EXPECT_EQ(run(c.args, data, status), c.printed) << c.args;
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.code) << c.args;
    fs::remove_all(data);
  }
}

TEST(Play, StoresThePickAsTheMenuWouldAndTheWinIsSaved) {
  fs::path data = fs::temp_directory_path() / ("rh_play_saves_" + std::to_string(::getpid()));
  fs::remove_all(data);
  int status = -1;
  ASSERT_EQ(run("--play 5:0 --autopilot", data, status), "result: success\n");
  // A second process reads the same directory, so this finds only what the first one wrote to
  // disk.
  std::string saves = run("--saves", data, status);
  for (const char* line : {"Coins\tint\t100\n", "Mode_Select\tint\t5\n",
                           "SelectedLevelIndexBikeParking\tint\t0\n", "UnlockedLevelsBikeParking\tint\t1\n"})
    EXPECT_NE(saves.find(line), std::string::npos) << line << " in\n" << saves;
  fs::remove_all(data);
}

}  // namespace
