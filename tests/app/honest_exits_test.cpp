// SPDX-License-Identifier: MIT
// The program's answers to a shell: no display gives a message and a non-zero exit at once instead
// of an invisible game; printing saves or events opens neither a window nor a sound device, and a
// headless run does not even load the window library.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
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

// What could not be done is never reported as done: each case fails with a message and the exit
// code that says so, quickly, and nothing hangs.
TEST(HonestExits, FailuresAreReportedAsFailures) {
  TempDir data;
  const std::string dir = data.path();
  // Something that is not a file where the save store belongs: SQLite would wait on a FIFO for good.
  const std::string fifoDir = data.file("fifo");
  fs::create_directories(fifoDir);
  ASSERT_EQ(mkfifo((fifoDir + "/saves.sqlite3").c_str(), 0600), 0);
  const std::string folderDir = data.file("folder");
  fs::create_directories(folderDir + "/analytics.sqlite3");
  // A data folder that cannot be made: its parent is a file.
  const std::string blocked = data.file("blocked");
  std::ofstream(blocked) << "x";
  // A content folder whose build list names no scene, or one name twice.
  const auto contentWith = [&](const std::string& name, const std::string& list) {
    const std::string c = data.file(name);
    fs::create_directories(c + "/scenes");
    std::ofstream(c + "/scenes/a.json") << R"({"objects": []})";
    std::ofstream(c + "/build.json") << list;
    return c;
  };
  const std::string empty = contentWith("empty", R"({"scenes": []})");
  const std::string twice = contentWith("twice", R"({"scenes": [{"name": "A", "file": "scenes/a.json"}, {"name": "A", "file": "scenes/a.json"}]})");
  const struct {
    std::string args;
    int code;
    const char* message;
  } cases[] = {
      {"--saves --data-dir " + fifoDir, 2, "is a named pipe (FIFO), not a file"},
      {"--headless --seconds 0.2 --data-dir " + fifoDir, 0, "is a named pipe (FIFO), not a file"},
      {"--analytics --data-dir " + folderDir, 2, "no analytics queue could be opened"},
      {"--saves --data-dir " + blocked + "/d", 2, "no save store could be opened"},
      {"--analytics --data-dir " + blocked + "/d", 2, "no analytics queue could be opened"},
      {"--headless --content-dir " + empty + " --data-dir " + dir, 2, "the build list names no scene"},
      {"--headless --play 4:0 --content-dir " + empty + " --data-dir " + dir, 2, "the build list names no scene"},
      {"--headless --check-content --content-dir " + empty + " --data-dir " + dir, 1, "the build list names no scene"},
      {"--headless --check-content --content-dir " + twice + " --data-dir " + dir, 1, "\"A\" is the name of an earlier scene too"},
      {"-u DISPLAY --scene MainMenuVedUvaved --screenshot /dev/full --after 0.1 --data-dir " + dir, 1, "could not write PNG, on /dev/full"},
      // Printed output that cannot be written (a full disk): the message goes the same way, so only
      // the exit code can tell.
      {"--help >/dev/full", 1, ""},
      {"--saves --data-dir " + dir + " >/dev/full", 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const auto start = std::chrono::steady_clock::now();
    std::string env = "SDL_AUDIODRIVER=dummy";
    std::string args = c.args;
    if (args.rfind("-u ", 0) == 0) {  // environment words go before the program
      env = "-u DISPLAY -u WAYLAND_DISPLAY " + env;
      args = args.substr(args.find(' ', 3) + 1);
    }
    GameRun r = runWith(env, args);
    EXPECT_EQ(r.exitCode, c.code) << r.output;
    if (*c.message) {
      EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "took its time";
  }
  struct stat st {};
  ASSERT_EQ(stat((fifoDir + "/saves.sqlite3").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "what the player put there is left as it is";
}

}  // namespace
}  // namespace rh::test
