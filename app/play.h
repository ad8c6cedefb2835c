// --play MODE:LEVEL: starts a level the way a player does from the menu (the mode button, then the
// level button with its pick event and loading bar), optionally with the autopilot driving, and
// tells how the level ended. Works through the registry: the menu's and the HUDs' components are
// found and called by type and method name in whatever scene is loaded.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/handle.h"

namespace rh {

class World;
class Component;
struct Options;
class Recorder;

class PlaySession {
 public:
  // Level results as the runner prints them.
  static constexpr const char* kSuccess = "success";
  static constexpr const char* kFail = "fail";
  static constexpr const char* kTimeUp = "timeup";
  static constexpr const char* kRunning = "running";

  // Who drives the player's vehicle: the player (or a scenario), the autopilot, or the human-like
  // pilot on the on-screen buttons.
  enum class Pilot { None, Auto, Human };
  static const char* pilotName(Pilot p);

  PlaySession(World& world, int mode, int level, Pilot pilot, double limitSeconds = 600);
  PlaySession(World& world, int mode, int level, bool autopilot, double limitSeconds = 600)
      : PlaySession(world, mode, level, autopilot ? Pilot::Auto : Pilot::None, limitSeconds) {}

  // Loads the menu; the pick follows in the frames after it.
  void begin();
  // Called after every frame of `dt` seconds; true once the level has a result or the time limit
  // passed (then result() is "running").
  bool afterFrame(float dt);

  const std::string& result() const { return result_; }
  bool inLevel() const { return phase_ == Phase::Level; }
  double levelSeconds() const { return levelSeconds_; }
  bool autopilotAttached() const { return attached_; }  // a pilot (either kind) drives

 private:
  enum class Phase { Menu, Loading, Level, Done };
  void pick();
  void pressButtons();
  std::string levelResult();
  // The components afterFrame reads every frame, searched for again only once components were added
  // since (a scene load, a template): searching the whole scene each frame cost more than the frame.
  void refreshFound();

  World& world_;
  int mode_, level_;
  Pilot pilot_;
  double limit_;
  Phase phase_ = Phase::Menu;
  double phaseSeconds_ = 0, levelSeconds_ = 0;
  bool attached_ = false;
  std::string result_;
  size_t foundAt_ = static_cast<size_t>(-1);
  Handle<Component> hud_;
  Handle<Component> driver_;  // the pilot's component on the vehicle it drives now
  std::vector<Handle<Component>> presses_, controls_;
};

// The exit code of a --play run for its result: 0 success, 1 failure or time-up, 3 still running
// when the time given ended (or the level never loaded).
int playExitCode(const std::string& result);

// Runs --play to its end: headless, prints one "result: ..." line and returns playExitCode; in the
// window the game simply goes on after the result, and closing it gives the level's code.
// With a recorder, every frame's input and the autopilot's inputs go into it.
int runPlay(World& world, const Options& options, std::ostream& out, Recorder* recorder = nullptr);

}  // namespace rh
