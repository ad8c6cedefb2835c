// Input state for one frame: keys, pointer (mouse or touch) events for the interface, the tilt
// sensor and the driving inputs of game controllers. The window fills it from the system; the
// headless runner fills it from scenario scripts.
#pragma once

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace rh {

enum class Key { Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter, H, C, R, P, M, Count };

struct PointerEvent {
  enum class Type { Down, Up, Move };
  Type type;
  Vec2 position;  // window pixels, origin top left
  int id = 0;     // 0 for the mouse, touch ids otherwise
};

class Input {
 public:
  bool key(Key k) const { return held_[idx(k)]; }
  bool keyDown(Key k) const { return down_[idx(k)]; }
  bool keyUp(Key k) const { return up_[idx(k)]; }
  void setKey(Key k, bool pressed) {
    if (pressed && !held_[idx(k)]) down_[idx(k)] = true;
    if (!pressed && held_[idx(k)]) up_[idx(k)] = true;
    held_[idx(k)] = pressed;
  }
  // The back key: Escape on desktop.
  bool backPressed() const { return keyDown(Key::Escape); }

  void pushPointer(PointerEvent e) { pointer_.push_back(e); }
  std::vector<PointerEvent> takePointerEvents() { return std::exchange(pointer_, {}); }
  std::optional<Vec2> pointerPosition() const { return pointerPos_; }
  void setPointerPosition(std::optional<Vec2> p) { pointerPos_ = p; }

  // Device tilt: gravity in device axes (x to the right of the screen), in g. Absent on desktop.
  std::optional<Vec3> acceleration() const { return accel_; }
  void setAcceleration(std::optional<Vec3> a) { accel_ = a; }

  // Game controller: left stick X (-1..1), triggers (0..1), handbrake button.
  float padSteer = 0, padThrottle = 0, padBrake = 0;
  bool padHandbrake = false;

  // Called by the engine at the end of each frame: key edges last one frame.
  void endFrame() {
    down_.fill(false);
    up_.fill(false);
  }

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{};
  std::vector<PointerEvent> pointer_;
  std::optional<Vec2> pointerPos_;
  std::optional<Vec3> accel_;
};

}  // namespace rh
