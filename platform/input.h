// SPDX-License-Identifier: MIT
// Input state for one frame: keys, pointer (mouse or touch) events for the interface, the tilt
// sensor and the driving inputs of game controllers. The window fills it from the system; the
// headless runner fills it from scenario scripts.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace rh {

// Keyboard keys the game uses, then the buttons of a game controller (which act like keys).
enum class Key {
  Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter, H, C, R, P, M, Q, E, X, F, N, K, G, B, V,
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftStick, PadRightStick, PadLeftShoulder,
  PadRightShoulder, PadUp, PadDown, PadLeft, PadRight,
  Count
};

// Keys by name, as scene files and scenario scripts write them ("escape", "p", "pad_start"), and
// as a player reads them ("Esc", "P", "Start").
struct KeyName {
  Key key;
  std::string_view name;
  std::string_view label;
};
inline constexpr KeyName kKeyNames[] = {
    {Key::Up, "up", "\u2191"}, {Key::Down, "down", "\u2193"}, {Key::Left, "left", "\u2190"},
    {Key::Right, "right", "\u2192"}, {Key::W, "w", "W"}, {Key::A, "a", "A"}, {Key::S, "s", "S"},
    {Key::D, "d", "D"}, {Key::Space, "space", "Space"}, {Key::Escape, "escape", "Esc"},
    {Key::Enter, "enter", "Enter"}, {Key::H, "h", "H"}, {Key::C, "c", "C"}, {Key::R, "r", "R"},
    {Key::P, "p", "P"}, {Key::M, "m", "M"}, {Key::Q, "q", "Q"}, {Key::E, "e", "E"}, {Key::X, "x", "X"},
    {Key::F, "f", "F"}, {Key::N, "n", "N"}, {Key::K, "k", "K"}, {Key::G, "g", "G"}, {Key::B, "b", "B"}, {Key::V, "v", "V"},
    {Key::PadA, "pad_a", "A"}, {Key::PadB, "pad_b", "B"}, {Key::PadX, "pad_x", "X"},
    {Key::PadY, "pad_y", "Y"}, {Key::PadBack, "pad_back", "Back"}, {Key::PadStart, "pad_start", "Start"},
    {Key::PadLeftStick, "pad_leftstick", "L3"}, {Key::PadRightStick, "pad_rightstick", "R3"},
    {Key::PadLeftShoulder, "pad_leftshoulder", "LB"}, {Key::PadRightShoulder, "pad_rightshoulder", "RB"},
    {Key::PadUp, "pad_up", "D-pad \u2191"}, {Key::PadDown, "pad_down", "D-pad \u2193"},
    {Key::PadLeft, "pad_left", "D-pad \u2190"}, {Key::PadRight, "pad_right", "D-pad \u2192"},
};
inline constexpr bool keyNamesInOrder() {
  for (size_t i = 0; i < std::size(kKeyNames); ++i)
    if (static_cast<size_t>(kKeyNames[i].key) != i) return false;
  return std::size(kKeyNames) == static_cast<size_t>(Key::Count);
}
static_assert(keyNamesInOrder(), "every key has a name, in the order of Key");
inline std::optional<Key> keyByName(std::string_view name) {
  for (const KeyName& k : kKeyNames)
    if (k.name == name) return k.key;
  return std::nullopt;
}
inline const KeyName& keyInfo(Key key) { return kKeyNames[static_cast<size_t>(key)]; }
// A game controller's button rather than a key of the keyboard.
inline bool isPadButton(Key key) { return key >= Key::PadA; }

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
  // The back key: Escape on desktop, B on a game controller.
  bool backPressed() const { return keyDown(Key::Escape) || keyDown(Key::PadB); }
  // A key press an interface button took this frame (its KeyShortcut worked it).
  void markTaken(Key k) { taken_[idx(k)] = true; }
  bool taken(Key k) const { return taken_[idx(k)]; }
  // The back key when no button took it: what is left for the application itself (quitting from
  // a screen with nothing to go back to). The interface works keys before components update.
  bool backUnhandled() const {
    return (keyDown(Key::Escape) && !taken(Key::Escape)) || (keyDown(Key::PadB) && !taken(Key::PadB));
  }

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
    taken_.fill(false);
  }

 private:
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{}, taken_{};
  std::vector<PointerEvent> pointer_;
  std::optional<Vec2> pointerPos_;
  std::optional<Vec3> accel_;
};

}  // namespace rh
