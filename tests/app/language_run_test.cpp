// SPDX-License-Identifier: MIT
// The game in another language from the command line: the menu's Play button reads "SPIELEN" with
// --lang de while the label keeps the English the scene gave it, and a language the content has no
// catalogue for is refused before anything starts.
#include <gtest/gtest.h>

#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

TEST(LanguageRun, LangDeShowsTheMenuInGerman) {
  TempDir scripts, data;
  writeFile(scripts.file("menu.scenario"),
            "load MainMenuVedUvaved\nwait 2\n"
            "expect shown Canvas/MainMenu/Play/Label \"SPIELEN\"\n"
            "expect text Canvas/MainMenu/Play/Label \"PLAY\"\n"
            "expect shown Canvas/MainMenu/Settings/Label \"EINSTELLUNGEN\"\n"
            "tap Canvas/MainMenu/Settings\nwait 1\n"
            "expect shown Canvas/SettingsPanel/Card/Language/Button/Label \"Deutsch\"\n");
  GameRun r = runGame("--lang de --scenario " + scripts.file("menu.scenario") + " --data-dir " + data.path());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // Without --lang the same script sees English: --lang is for one run and is not saved.
  writeFile(scripts.file("en.scenario"),
            "load MainMenuVedUvaved\nwait 2\nexpect shown Canvas/MainMenu/Play/Label \"PLAY\"\nexpect string Language \"\"\n"
            "tap Canvas/MainMenu/Settings\nwait 1\ntap Canvas/SettingsPanel/Card/Language/Button\nwait 0.2\n"
            "expect shown Canvas/MainMenu/Play/Label \"SPIELEN\"\n");
  r = runGame("--scenario " + scripts.file("en.scenario") + " --data-dir " + data.path());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  // The choice made in the settings holds in the next run.
  writeFile(scripts.file("again.scenario"), "load MainMenuVedUvaved\nwait 2\nexpect shown Canvas/MainMenu/Play/Label \"SPIELEN\"\n");
  r = runGame("--scenario " + scripts.file("again.scenario") + " --data-dir " + data.path());
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(LanguageRun, AnUnknownLanguageIsRefused) {
  GameRun r = runGame("--lang xx --seconds 0");
  EXPECT_EQ(r.exitCode, 2) << r.output;
  EXPECT_NE(r.output.find("--lang xx: no catalogue"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(there are de, en, es)"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace rh::test
