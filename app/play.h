// SPDX-License-Identifier: MIT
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
class GameObject;
struct Options;
class Recorder;

class PlaySession {
 public:
  // Level results as the runner prints them.
  static constexpr const char* kSuccess = "success";
  static constexpr const char* kFail = "fail";
  static constexpr const char* kTimeUp = "timeup";
  static constexpr const char* kRunning = "running";

  // Who drives the player's vehicle: the player (or a scenario), the autopilot, the human-like
  // pilot on the on-screen buttons, or the newcomer: the human-like pilot with a slower reaction
  // (0.3 s) and a rough aim (a seeded error of up to 8 degrees at every look), who reads every
  // objective page at 250 words a minute before going on and presses reset after 5 s stuck.
  enum class Pilot { None, Auto, Human, Newcomer };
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
  // The newcomer's eyes and fingers off the vehicle: reading the objective pages and pressing on,
  // and reset once stuck. True while a page is being read (the pilot holds nothing then).
  bool readObjective();
  void resetWhenStuck(GameObject* vehicle);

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
  std::vector<Handle<GameObject>> objectives_;  // every objective panel, shown or not
  // The page being read: its text, when it showed, when it last changed (still typing), and how
  // many pages were pressed on.
  std::string page_;
  double pageShown_ = 0, pageChanged_ = 0;
  int pagesRead_ = 0;
  // How far along the route the vehicle was when it last made progress, and when.
  float stuckProgress_ = 0;
  double stuckSince_ = 0;
  Handle<GameObject> stuckVehicle_;
};

// Seconds a newcomer takes to read `text` at 250 words a minute.
double readingSeconds(const std::string& text);
// Seconds a newcomer spends on an objective page of `text` typed one character every
// `typingSeconds` after a pause of `typingStarts`: read along as it types, pressed on once it is
// read and the typing has stopped for a moment. The generators give level times this much more.
double newcomerPageSeconds(const std::string& text, double typingSeconds, double typingStarts);

// The exit code of a --play run for its result: 0 success, 1 failure or time-up, 3 still running
// when the time given ended (or the level never loaded).
int playExitCode(const std::string& result);

// Runs --play to its end: headless, prints one "result: ..." line and returns playExitCode; in the
// window the game simply goes on after the result, and closing it gives the level's code.
// With a recorder, every frame's input and the autopilot's inputs go into it.
int runPlay(World& world, const Options& options, std::ostream& out, Recorder* recorder = nullptr);

}  // namespace rh
