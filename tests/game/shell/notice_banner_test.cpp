// SPDX-License-Identifier: MIT
// What the game could not do is said on screen: a link no program could open, and saves that
// cannot be written, in the menu and on the consent screen.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "game/shell/main_menu_handler.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "platform/ui_text.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

bool shown(World& w, const char* path) { return w.find(path) != nullptr; }
std::string textOf(World& w, const char* path) { return w.findAny(path)->getComponent<Text>()->text; }

TEST(NoticeBanner, ALinkNoProgramOpensIsSaidOnScreenForAWhile) {
  struct Case { const char* opener; bool startFails; } cases[] = {
      {"/nonexistent/link-opener", true},  // no opener installed
      {"false", false},                    // an opener that starts and then fails (no browser)
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opener);
    auto w = gameWorld();
    loadScene(*w, "MainMenuVedUvaved");
    steps(*w, 2);
    EXPECT_FALSE(shown(*w, "Canvas/Notices/Notice"));
    w->device().setLinkOpener(c.opener);
    w->device().overrideReachability(Reachability::ViaLocalNetwork);
    w->findAny("MenuManager")->getComponent<MainMenuHandler>()->moregames();
    EXPECT_EQ(w->device().notice().serial > 0, c.startFails);
    // Every frame reaps the openers that have ended, whoever runs the frames (the window, a
    // scenario in a window, a headless run); the wait is for the opener's process to end.
    for (int i = 0; i < 200 && w->device().notice().serial == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      steps(*w, 1);
    }
    steps(*w, 1);
    ASSERT_TRUE(shown(*w, "Canvas/Notices/Notice"));
    EXPECT_NE(textOf(*w, "Canvas/Notices/Notice/Text").find("https://www.example.com/roadhaul/more-games"), std::string::npos)
        << textOf(*w, "Canvas/Notices/Notice/Text");
    steps(*w, 60 * 4);
    EXPECT_TRUE(shown(*w, "Canvas/Notices/Notice"));
    steps(*w, 60 * 2);
    EXPECT_FALSE(shown(*w, "Canvas/Notices/Notice")) << "the notice goes after five seconds";
  }
}

TEST(NoticeBanner, AnUnwritableDataFolderShowsTheBannerInTheMenu) {
  TempDir dir;
  // A folder below a plain file can never be made, whoever runs the test (root ignores modes).
  writeFile(dir.file("file"), "not a folder");
  auto w = gameWorld(dir.file("file") + "/data");
  loadScene(*w, "MainMenuVedUvaved");
  steps(*w, 2);
  ASSERT_TRUE(shown(*w, "Canvas/Notices/SavesWarning"));
  EXPECT_NE(textOf(*w, "Canvas/Notices/SavesWarning/Text").find(dir.file("file") + "/data"), std::string::npos);
  // Progress still counts for this run.
  w->prefs().setInt("Coins", 300);
  EXPECT_EQ(w->prefs().getInt("Coins"), 300);

  // A folder that works shows no banner.
  TempDir good;
  auto ok = gameWorld(good.path());
  loadScene(*ok, "MainMenuVedUvaved");
  steps(*ok, 2);
  EXPECT_FALSE(shown(*ok, "Canvas/Notices/SavesWarning"));
  ok->prefs().setInt("Coins", 300);
  steps(*ok, 1);
  EXPECT_FALSE(shown(*ok, "Canvas/Notices/SavesWarning"));
}

}  // namespace
}  // namespace rh::test
