// SPDX-License-Identifier: MIT
// Input state for one frame: keys, pointer (mouse or touch) events for the interface, the tilt
// sensor and the driving inputs of game controllers. The window fills it from the system; the
// headless runner fills it from scenario scripts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace rh {

// Keyboard keys the game uses, then the buttons of a game controller (which act like keys).
enum class Key {
  Up, Down, Left, Right, W, A, S, D, Space, Escape, Enter, H, C, R, P, M, Q, E, X, F, N, K, G, B, V,
  // The rest of the keyboard, free for a player to bind the game's keys to.
  I, J, L, O, T, U, Y, Z, Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Tab, Backspace, LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F12, Insert, Delete, Home, End, PageUp, PageDown,
  Comma, Period, Slash, Semicolon, Apostrophe, LeftBracket, RightBracket, Minus, Equals, Backslash, Grave,
  PadA, PadB, PadX, PadY, PadBack, PadStart, PadLeftStick, PadRightStick, PadLeftShoulder,
  PadRightShoulder, PadUp, PadDown, PadLeft, PadRight,
  PadGuide, PadMisc, PadPaddle1, PadPaddle2, PadPaddle3, PadPaddle4, PadTouchpad,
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
    {Key::I, "i", "I"}, {Key::J, "j", "J"}, {Key::L, "l", "L"}, {Key::O, "o", "O"}, {Key::T, "t", "T"},
    {Key::U, "u", "U"}, {Key::Y, "y", "Y"}, {Key::Z, "z", "Z"}, {Key::Num0, "0", "0"}, {Key::Num1, "1", "1"},
    {Key::Num2, "2", "2"}, {Key::Num3, "3", "3"}, {Key::Num4, "4", "4"}, {Key::Num5, "5", "5"},
    {Key::Num6, "6", "6"}, {Key::Num7, "7", "7"}, {Key::Num8, "8", "8"}, {Key::Num9, "9", "9"},
    {Key::Tab, "tab", "Tab"}, {Key::Backspace, "backspace", "Backspace"}, {Key::LeftShift, "left_shift", "Left Shift"},
    {Key::RightShift, "right_shift", "Right Shift"}, {Key::LeftCtrl, "left_ctrl", "Left Ctrl"},
    {Key::RightCtrl, "right_ctrl", "Right Ctrl"}, {Key::LeftAlt, "left_alt", "Left Alt"},
    {Key::RightAlt, "right_alt", "Right Alt"}, {Key::F1, "f1", "F1"}, {Key::F2, "f2", "F2"}, {Key::F3, "f3", "F3"},
    {Key::F4, "f4", "F4"}, {Key::F5, "f5", "F5"}, {Key::F6, "f6", "F6"}, {Key::F7, "f7", "F7"}, {Key::F8, "f8", "F8"},
    {Key::F9, "f9", "F9"}, {Key::F10, "f10", "F10"}, {Key::F12, "f12", "F12"}, {Key::Insert, "insert", "Insert"},
    {Key::Delete, "delete", "Delete"}, {Key::Home, "home", "Home"}, {Key::End, "end", "End"},
    {Key::PageUp, "page_up", "Page Up"}, {Key::PageDown, "page_down", "Page Down"}, {Key::Comma, "comma", ","},
    {Key::Period, "period", "."}, {Key::Slash, "slash", "/"}, {Key::Semicolon, "semicolon", ";"},
    {Key::Apostrophe, "apostrophe", "'"}, {Key::LeftBracket, "left_bracket", "["},
    {Key::RightBracket, "right_bracket", "]"}, {Key::Minus, "minus", "-"}, {Key::Equals, "equals", "="},
    {Key::Backslash, "backslash", "\\"}, {Key::Grave, "grave", "`"},
    {Key::PadA, "pad_a", "A"}, {Key::PadB, "pad_b", "B"}, {Key::PadX, "pad_x", "X"},
    {Key::PadY, "pad_y", "Y"}, {Key::PadBack, "pad_back", "Back"}, {Key::PadStart, "pad_start", "Start"},
    {Key::PadLeftStick, "pad_leftstick", "L3"}, {Key::PadRightStick, "pad_rightstick", "R3"},
    {Key::PadLeftShoulder, "pad_leftshoulder", "LB"}, {Key::PadRightShoulder, "pad_rightshoulder", "RB"},
    {Key::PadUp, "pad_up", "D-pad \u2191"}, {Key::PadDown, "pad_down", "D-pad \u2193"},
    {Key::PadLeft, "pad_left", "D-pad \u2190"}, {Key::PadRight, "pad_right", "D-pad \u2192"},
    {Key::PadGuide, "pad_guide", "Guide"}, {Key::PadMisc, "pad_misc", "Share"},
    {Key::PadPaddle1, "pad_paddle1", "Paddle 1"}, {Key::PadPaddle2, "pad_paddle2", "Paddle 2"},
    {Key::PadPaddle3, "pad_paddle3", "Paddle 3"}, {Key::PadPaddle4, "pad_paddle4", "Paddle 4"},
    {Key::PadTouchpad, "pad_touchpad", "Touchpad"},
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

// What the keyboard's own layout prints on the key at a position: the window puts in the system's
// key map once it is open (on AZERTY the key at W's place is "Z"); where none is known (headless,
// before a window, a key that prints nothing) a key reads by its US label in kKeyNames.
using KeyLabeller = std::string (*)(Key);
inline KeyLabeller& keyLabeller() {
  static KeyLabeller labeller = nullptr;
  return labeller;
}
inline std::string layoutLabel(Key key) {
  if (KeyLabeller l = keyLabeller())
    if (std::string s = l(key); !s.empty()) return s;
  return std::string(keyInfo(key).label);
}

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
  // What the keyboard and the controllers report, by position: `physical` works the game's key
  // that is bound to it (by default itself; see bind). While a binding is being chosen
  // (setCapturing) a press works nothing and is kept for takeCaptured instead.
  void press(Key physical, bool pressed) {
    if (capturing_) {
      if (pressed && !captured_) captured_ = physical;
      return;
    }
    for (size_t k = 0; k < bound_.size(); ++k)
      if (bound_[k] == physical) setKey(static_cast<Key>(k), pressed);
  }
  // The physical key or button that works the game's key `k`.
  Key boundTo(Key k) const { return bound_[idx(k)]; }
  // The game's key that `physical` works, if any.
  std::optional<Key> boundFrom(Key physical) const {
    for (size_t k = 0; k < bound_.size(); ++k)
      if (bound_[k] == physical) return static_cast<Key>(k);
    return std::nullopt;
  }
  // Rebinding: `physical` works the game's key `k` from now on (a key still held is let go). Refusing
  // a key that another game key has is the caller's part.
  void bind(Key k, Key physical) {
    setKey(k, false);
    bound_[idx(k)] = physical;
  }
  void resetBindings() {
    for (size_t k = 0; k < bound_.size(); ++k) bind(static_cast<Key>(k), static_cast<Key>(k));
  }
  void setCapturing(bool on) {
    capturing_ = on;
    captured_.reset();
  }
  bool capturing() const { return capturing_; }
  std::optional<Key> takeCaptured() { return std::exchange(captured_, std::nullopt); }
  // Every key let go (the window lost the focus).
  void releaseAll() {
    for (size_t k = 0; k < held_.size(); ++k) setKey(static_cast<Key>(k), false);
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
  static constexpr std::array<Key, static_cast<size_t>(Key::Count)> identity() {
    std::array<Key, static_cast<size_t>(Key::Count)> a{};
    for (size_t k = 0; k < a.size(); ++k) a[k] = static_cast<Key>(k);
    return a;
  }
  std::array<bool, static_cast<size_t>(Key::Count)> held_{}, down_{}, up_{}, taken_{};
  std::array<Key, static_cast<size_t>(Key::Count)> bound_ = identity();
  bool capturing_ = false;
  std::optional<Key> captured_;
  std::vector<PointerEvent> pointer_;
  std::optional<Vec2> pointerPos_;
  std::optional<Vec3> accel_;
};

}  // namespace rh
