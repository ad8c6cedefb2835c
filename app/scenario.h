// SPDX-License-Identifier: MIT
// Scenario scripts: plain-text walks through the game for tests, bots and demos. See
// docs/scenarios.md for the language.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace rh {

class World;
struct Options;
class GameObject;
class Component;
struct TypeInfo;

// What a script's first line may fix about its run, so it runs the same from the test suite and by
// hand: `options frame-time 0.02 size 1280x720 scene NAME play 4:0 int KEY N string KEY "TEXT"`.
struct ScenarioOptions {
  std::optional<double> frameTime;
  std::optional<std::pair<int, int>> size;
  std::string scene;          // a scene of the build list to start in
  int playMode = 0, playLevel = 0;  // play M:N: start a level from the menu as --play does
  struct Entry {
    std::string key;
    bool isInt = false;
    long long number = 0;
    std::string text;
  };
  std::vector<Entry> saves;   // the save entries the run starts with (and no others)
  int line = 0;               // where the options line is
};

// Reads the options line of a script: nullopt when the first line is not one; `error` set when it
// is one but broken (the options' `line` then says where).
std::optional<ScenarioOptions> scenarioOptions(const std::string& text, std::string& error);

class Scenario {
 public:
  // `step` runs one frame of the game (the runner's frame time).
  Scenario(World& world, std::function<void()> step, float frameTime);

  // Writes a picture of the window; false with `error` set when it cannot (no window: headless).
  using Screenshot = std::function<bool(const std::string& file, std::string& error)>;
  void setScreenshot(Screenshot s) { screenshot_ = std::move(s); }

  // Runs every line of `file`. On the first failed check prints "FILE:LINE: ..." to `err` and
  // returns false. An options line at the top has been applied by the runner and is skipped.
  bool runFile(const std::string& file, std::ostream& err);
  bool runText(const std::string& text, const std::string& name, std::ostream& err);

 private:
  bool line(std::vector<std::string>& words, std::string& failure);
  bool check(const std::vector<std::string>& words, size_t from, std::string& failure);
  bool setField(const std::vector<std::string>& w, std::string& failure);
  void frames(long long n);
  void stepOnce();
  void holdVehicleInput();

  World& world_;
  std::function<void()> step_;
  float frameTime_;
  Screenshot screenshot_;
  // drive vehicle: inputs given to one vehicle before every frame, as the autopilot gives them.
  struct HeldInput {
    std::string path;
    float throttle = 0, steer = 0, brake = 0, handbrake = 0;
  };
  std::optional<HeldInput> held_;
};

// Runs the script of --scenario: applies its options line, starts the world (in a window without
// --headless) and runs every line. Returns the exit code: 0 passed, 1 a check failed, 2 bad input.
int runScenarioProgram(const Options& options, std::ostream& out, std::ostream& err);

// Splits a script line into words: spaces separate, "double quotes" keep spaces (with \" and \\),
// and # starts a comment outside quotes.
std::vector<std::string> splitWords(const std::string& line, std::string& error);
// A word written so that splitWords reads it back unchanged (quoted when it needs to be).
std::string scenarioWord(const std::string& text);
// A text always in quotes, read back by splitWords as a string ("12" stays text).
std::string scenarioQuoted(const std::string& text);

// The object a script means by `address`: a path from a root ("Canvas/Hud/Pause"), or "[TYPE]" for
// the first object with a component of that type, optionally followed by a path below it
// ("[CarController]/All Audio Sources"). Active objects are preferred to inactive ones.
GameObject* findAddressed(World& world, const std::string& address);
// What a failure says when findAddressed finds nothing (an unknown type named as such).
std::string missingObject(const std::string& address);

}  // namespace rh
