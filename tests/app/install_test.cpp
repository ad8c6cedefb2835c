// SPDX-License-Identifier: MIT
// The installed game: cmake --install puts the program, its content, a desktop entry and an icon
// under a prefix, and the program run from another folder finds its content beside itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;

GameRun shell(const std::string& cmd) {
  GameRun r;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Install, TheInstalledGameRunsHeadlessFromAnotherFolder) {
  TempDir prefix, elsewhere, data;
  GameRun install = shell(std::string("\"") + RH_CMAKE_COMMAND + "\" --install \"" + RH_BUILD_DIR + "\" --prefix \"" +
                          prefix.path() + "\" --strip");
  ASSERT_EQ(install.exitCode, 0) << install.output;
  const fs::path root = prefix.path();
  // bin/ and share/roadhaul/, or the Debian package's games/ and share/games/roadhaul/.
  const std::string bin = RH_INSTALL_BINDIR, content = RH_INSTALL_CONTENTDIR;
  for (const std::string& file : {bin + "/roadhaul", content + "/build.json", content + "/scenes/main_menu.json",
                                  content + "/shipped/ConsentS1.jpg"})
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  for (const char* file : {"share/applications/roadhaul.desktop",
                           "share/icons/hicolor/256x256/apps/roadhaul.png", "share/icons/hicolor/48x48/apps/roadhaul.png",
                           "share/icons/hicolor/scalable/apps/roadhaul.svg", "share/man/man6/roadhaul.6",
                           "share/metainfo/example.roadhaul.Roadhaul.metainfo.xml"})
    EXPECT_TRUE(fs::is_regular_file(root / file)) << file;
  uintmax_t size = 0;
  for (const auto& f : fs::recursive_directory_iterator(root))
    if (f.is_regular_file()) size += f.file_size();
#ifndef __SANITIZE_ADDRESS__  // an instrumented debug build is several times the size of the real one
  EXPECT_LT(size, 25u * 1024 * 1024) << "installed size";
#endif

  const std::string game = "cd \"" + elsewhere.path() + "\" && \"" + (root / bin / "roadhaul").string() + "\" --headless";
  GameRun play = shell(game + " --verbose --play 4:0 --autopilot --data-dir \"" + data.path() + "\"");
  EXPECT_EQ(play.exitCode, 0) << play.output;
  EXPECT_NE(play.output.find("result: success"), std::string::npos) << play.output;
  EXPECT_NE(play.output.find("game: content from " + (root / content).string()), std::string::npos)
      << "the content beside the installed program, not the source tree's";
  GameRun check = shell(game + " --check-content");
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace
}  // namespace rh::test
