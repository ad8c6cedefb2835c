// SPDX-License-Identifier: MIT
// Consent across runs of the game on one data folder: asked on the first run, skipped on the next,
// asked again after it was withdrawn.
#include <gtest/gtest.h>

#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(ConsentRestart, AskedOnceThenSkippedUntilWithdrawn) {
  TempDir data, scripts;
  struct Step { const char* name; const char* script; } runs[] = {
      {"first",
       "load 0\n"
       "until active Canvas/ConsentUntick within 0.5\n"
       "tap Canvas/ConsentUntick/TickBox\n"
       "tap Canvas/ConsentTick/Ok\n"
       "until scene MainMenuVedUvaved within 5.1\n"},
      {"second",  // no consent screen, no picture asked for; then the consent is withdrawn
       "load 0\n"
       "frames 3\n"
       "expect inactive Canvas/ConsentUntick\n"
       "expect active Canvas/UserSplash\n"
       "expect field Canvas/ConsentUntick Image.sprite null\n"
       "expect field Canvas/ConsentTick Image.sprite null\n"
       "call Startup AdsConsentFirstController.On_withdraw\n"
       "expect int ConsentAd 0\n"
       "until scene MainMenuVedUvaved within 5\n"},
      {"third",
       "load 0\n"
       "until active Canvas/ConsentUntick within 0.5\n"
       "expect inactive Canvas/UserSplash\n"},
  };
  for (const Step& s : runs) {
    GameRun r = runScenario(scripts, std::string(s.name) + ".scenario", s.script, data.path());
    EXPECT_EQ(r.exitCode, 0) << s.name << " run:\n" << r.output;
  }
}

}  // namespace
}  // namespace rh::test
