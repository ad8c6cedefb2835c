// SPDX-License-Identifier: MIT
// Animators: keyframed states defined in content/animations/<controller>.json move, turn, scale and
// switch parts of an object (doors, ramps, barriers, lifts, cut-scenes). States loop or play once;
// transitions follow bool parameters. An animator advances in scaled time while it is enabled.
//
// A controller file:
//   {"default": "Closed",
//    "parameters": {"open": false},
//    "states": {
//      "Closed": {"loop": true, "tracks": []},
//      "Open": {"length": 1.5, "tracks": [
//         {"path": "Door", "property": "rotation", "keys": [[0, [0, 0, 0]], [1.5, [0, 90, 0]]]},
//         {"path": "Lamp", "property": "active", "keys": [[0, false], [1.0, true]]}]}},
//    "transitions": [{"from": "Closed", "to": "Open", "when": "open", "is": true}]}
// Track paths are relative to the animator's object ("." is the object itself); properties are
// position, rotation (Euler degrees), scale (local values) and active.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"

namespace rh {

struct AnimatorController;

class Animator : public Component {
 public:
  std::string controller;  // file name under content/animations/, without .json
  float speed = 1;
  // Seconds into the default state at wake: animators of one controller need not move in step.
  float startTime = 0;

  // Plays a state from its start.
  void Play(const std::string& state);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  const std::string& currentState() const { return state_; }
  float stateTime() const { return time_; }
  bool stateFinished() const { return finished_; }
  // The state on show loops and moves, turns or scales something: a barrier on a cycle, say.
  bool cycling() const;
  float stateLength() const;  // seconds of the state on show at speed 1 (0: none)
  int playCount() const { return plays_; }

  // Engine side: one step of `dt` scaled seconds.
  void advance(float dt);
  // For the content check, once woken: what is wrong with this animator's controller here (it could
  // not be read, a track's path finds no object below this one), one message each.
  std::vector<std::string> problems() const;

 protected:
  void awake() override;

 private:
  void apply();
  std::shared_ptr<const AnimatorController> ctrl_;
  std::map<std::string, bool> params_;
  std::string state_;
  float time_ = 0;
  bool finished_ = false;
  int plays_ = 0;
};

}  // namespace rh
