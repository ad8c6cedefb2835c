// SPDX-License-Identifier: MIT
// The window on a real X server (Xvfb, when installed): full screen takes the desktop's own size
// even without a window manager to resize it, and a window asked smaller than the layout is made
// for is raised to the minimum size.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/window/window_app.h"
#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

// Width and height of a PNG file, from its header.
std::pair<int, int> pngSize(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  in.read(reinterpret_cast<char*>(h), sizeof h);
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return {be(16), be(20)};
}

TEST(WindowX11, FullScreenFillsTheDesktopAndSmallWindowsKeepTheMinimum) {
  const std::string display = std::string("sh ") + RH_TEST_DIR + "/../scripts/virtual-display.sh 1600x900 ";
  if (std::system((display + "true").c_str()) != 0) GTEST_SKIP() << "no virtual display server starts here";
  TempDir data;
  struct Case { const char* args; int w, h; } cases[] = {
      {"--fullscreen", 1600, 900},
      {"--size 320x240", kMinWindowWidth, kMinWindowHeight},
      {"--size 1024x768", 1024, 768},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string png = data.file("shot.png");
    std::remove(png.c_str());
    const std::string cmd = "timeout 60 " + display + "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
                            std::string(RH_BINARY) + " --scene MainMenuVedUvaved " + c.args + " --screenshot " + png +
                            " --after 0.3 --data-dir " + data.path() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(pngSize(png), std::make_pair(c.w, c.h));
  }
}

}  // namespace
}  // namespace rh::test
