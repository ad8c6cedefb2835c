// SPDX-License-Identifier: MIT
// Recordings of played sessions: what the player did (keys, touches and clicks, game controllers,
// tilt) and what the autopilot gave the vehicle, frame by frame, written as a scenario script that
// starts the same way and ends with checks of the state reached. Replayed headless with the same
// frame time it reaches the same state, so any session a player plays becomes a test.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace rh {

class World;

class Recorder {
 public:
  // `start` is how the run begins, as options words ("scene NAME" or "play M:N"); the frame time
  // and the save entries as they are now go into the script's options line.
  Recorder(World& world, double frameTime, std::string start);

  // Call with the input the coming frame will read (after the window's events, before the step).
  void beforeFrame();
  // Call after each step: the autopilot's inputs of that frame.
  void afterFrame();

  // The script so far, with the closing checks of the state reached.
  std::string script() const;
  // Writes script() to `file`; false with a message on `err` when it cannot.
  bool write(const std::string& file, std::ostream& err) const;

  long long frameCount() const { return frames_; }

 private:
  void flush();

  World& world_;
  double frameTime_;
  std::string start_;
  std::vector<std::string> saves_;  // options words of the entries at the start
  std::optional<Vec2> size_, shownSize_;
  std::vector<std::string> lines_;  // the body: commands and frame counts
  std::vector<std::string> frameLines_;
  long long pendingFrames_ = 0, frames_ = 0;
  std::array<bool, static_cast<size_t>(Key::Count)> held_{};
  std::vector<int> pointersDown_;
  float padSteer_ = 0, padThrottle_ = 0, padBrake_ = 0;
  bool padHandbrake_ = false;
  std::optional<Vec3> tilt_;
  // The autopilot's last inputs as written, and to which vehicle.
  std::string drivenPath_;
  std::string lastVehicle_;  // the player's vehicle in the latest frame that had one
  std::array<float, 4> driven_{};
  long long autopilotSteps_ = -1;
};

}  // namespace rh
