// SPDX-License-Identifier: MIT
// A picked level's analytics event and stored index survive the game being killed right after.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>

#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(LevelPickDurability, EventAndIndexSurviveAKill) {
  TempDir data, scripts;
  writeFile(scripts.file("pick.scenario"),
            "set int UnlockedLevels 5\n"
            "load MainMenuVedUvaved\n"
            "tap Canvas/MainMenu/Play\n"
            "tap Canvas/ModePanel/Modes/TruckTransport\n"
            "tap Canvas/TruckTransportLevels/Grid/Level5\n"
            "log picked\n"
            "wait 3600\n");  // at most an hour a line: a longer wait would end the script at once
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], 2);
    close(out[0]);
    execl(RH_BINARY, RH_BINARY, "--headless", "--verbose", "--scenario", scripts.file("pick.scenario").c_str(),
          "--data-dir", data.path().c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  // Kill it as soon as the pick is made, in the middle of its loading bar.
  std::string seen;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (seen.find("scenario: picked") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) continue;
    char buf[4096];
    ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    seen.append(buf, static_cast<size_t>(n));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(out[0]);
  ASSERT_NE(seen.find("scenario: picked"), std::string::npos) << seen;
  ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended by itself:\n" << seen;

  GameRun events = runGame("--analytics --data-dir " + data.path());
  EXPECT_EQ(events.exitCode, 0);
  EXPECT_NE(events.output.find("\tSelected_Mode_1_Level_5\n"), std::string::npos) << events.output;
  GameRun saved = runGame("--saves --data-dir " + data.path());
  EXPECT_NE(saved.output.find("SelectedLevelIndex\tint\t5\n"), std::string::npos) << saved.output;
}

}  // namespace
}  // namespace rh::test
