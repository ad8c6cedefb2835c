// The program's answers to a shell: no display gives a message and a non-zero exit at once instead
// of an invisible game; printing saves or events opens neither a window nor a sound device, and a
// headless run does not even load the window library.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/shell/shell_test_support.h"

namespace rh::test {
namespace {

namespace fs = std::filesystem;

// Runs the game program (not headless) under `env` with `args`, killed after 20 s if it hangs.
GameRun runWith(const std::string& env, const std::string& args) {
  GameRun r;
  std::string cmd = "env " + env + " timeout 20 " + std::string(RH_BINARY) + " " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[512];
  while (fgets(buf, sizeof buf, p)) r.output += buf;
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(HonestExits, WithoutADisplayTheGameSaysSoAndStops) {
  TempDir data;
  const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy";
  for (const char* args : {"", "--play 4:0", "--scene MainMenuVedUvaved --fullscreen"}) {
    SCOPED_TRACE(args);
    GameRun r = runWith(noDisplay, std::string(args) + " --data-dir " + data.path());
    EXPECT_NE(r.exitCode, 124) << "still running after 20 s";
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no display to open a window on"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("--headless"), std::string::npos) << "says what to do instead";
  }
  // A display that nobody answers: SDL would fall back to drawing off screen by itself.
  GameRun gone = runWith("-u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4321 SDL_AUDIODRIVER=dummy",
                         "--scene MainMenuVedUvaved --data-dir " + data.path());
  EXPECT_EQ(gone.exitCode, 2) << gone.output;
  EXPECT_NE(gone.output.find("no display answered"), std::string::npos) << gone.output;
  // Asked for by name, the offscreen driver draws (for pictures), and the run ends as told.
  GameRun shot = runWith(noDisplay + " SDL_VIDEODRIVER=offscreen",
                         "--scene MainMenuVedUvaved --seconds 0.5 --data-dir " + data.path());
  EXPECT_EQ(shot.exitCode, 0) << shot.output;
  // A screenshot needs nobody to see the window: it draws off screen by itself.
  const std::string png = data.file("shot.png");
  GameRun picture = runWith(noDisplay, "--scene MainMenuVedUvaved --screenshot " + png + " --after 0.2 --data-dir " + data.path());
  EXPECT_EQ(picture.exitCode, 0) << picture.output;
  EXPECT_TRUE(fs::is_regular_file(png));
}

TEST(HonestExits, PrintingSavesOrEventsOpensNoSoundDevice) {
  TempDir data;
  for (const char* what : {"--saves", "--analytics"}) {
    SCOPED_TRACE(what);
    // The disk driver writes its file the moment a device is opened.
    const std::string wav = data.file("sound.raw");
    GameRun r = runWith("-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + wav,
                        std::string(what) + " --data-dir " + data.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(fs::exists(wav)) << "a sound device was opened";
    EXPECT_EQ(r.output.find("audio"), std::string::npos) << r.output;
  }
}

// SDL and the forty-odd libraries it needs are opened only for a window or a sound device.
TEST(HonestExits, AHeadlessRunNeverLoadsTheWindowOrGlLibraries) {
  TempDir data;
  GameRun r = runWith("LD_DEBUG=files", "--headless --play 4:1 --seconds 0.5 --data-dir " + data.path());
  EXPECT_EQ(r.exitCode, 3) << "still going after half a second of the level";
  ASSERT_NE(r.output.find("libBulletDynamics"), std::string::npos) << "the loader lists what it loads";
  EXPECT_EQ(r.output.find("libSDL2"), std::string::npos) << "SDL was loaded";
  EXPECT_EQ(r.output.find("libepoxy"), std::string::npos) << "the GL loader was loaded";
}

}  // namespace
}  // namespace rh::test
