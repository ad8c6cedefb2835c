// SPDX-License-Identifier: MIT
// The game's keys and game-controller buttons, in one table: which keys work which button of the
// interface (the scene generators put them on the buttons as KeyShortcut components), what the
// keys card in the pause panel lists and what --help prints. Driving keys are read by the vehicle
// itself and are listed here for the card and the help only.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rh::keys {

struct Action {
  std::string_view action;                // what the generators ask for ("pause")
  std::string_view text;                  // what the card and the help call it
  std::array<std::string_view, 4> keys;   // key names (platform/input.h); the rest empty
};

inline constexpr Action kActions[] = {
    {"back", "Back, close a panel", {"escape", "pad_b"}},
    {"pause", "Pause / resume", {"escape", "p", "pad_start", "pad_b"}},
    {"resume", "Resume", {"escape", "p", "pad_start", "pad_b"}},
    {"restart", "Restart the level", {"r", "pad_y"}},
    {"home", "Home (the menu)", {"m", "pad_back"}},
    {"next", "Next level", {"n", "enter", "pad_a"}},
    {"line", "Next line of the objective", {"n", "enter", "pad_a"}},
    {"reset", "Reset the vehicle", {"f", "pad_x"}},
    {"back_to_road", "Back to the road", {"b", "pad_right"}},
    {"camera", "Change the camera", {"c", "pad_rightstick"}},
    {"horn", "Horn", {"h", "pad_leftstick"}},
    {"indicator_left", "Left indicator", {"q", "pad_leftshoulder"}},
    {"indicator_right", "Right indicator", {"e", "pad_rightshoulder"}},
    {"hazard", "Hazard lights", {"x", "pad_down"}},
    {"handbrake", "Handbrake", {"space", "pad_a"}},
    {"fill", "Fill up at a filling bay", {"enter", "pad_left"}},
    {"keys", "This card of keys", {"k", "pad_up"}},
    {"confirm", "OK, play, yes", {"enter", "pad_a"}},
    {"more_games", "More games", {"g", "pad_x"}},
    {"garage", "The garage (from the menu)", {"v", "pad_y"}},
    {"choose_previous", "Garage: the item before", {"left", "pad_left"}},
    {"choose_next", "Garage: the next item", {"right", "pad_right"}},
    {"slot_previous", "Garage: the vehicle above", {"up", "pad_up"}},
    {"slot_next", "Garage: the vehicle below", {"down", "pad_down"}},
    {"garage_choose", "Garage: buy or put on", {"enter", "pad_a"}},
};

// Driving, read by the vehicle from the keyboard and the controller's stick and triggers.
struct Driving {
  std::string_view text, keyboard, pad;
};
inline constexpr Driving kDriving[] = {
    {"Accelerate", "W, \u2191", "right trigger"},
    {"Brake, reverse", "S, \u2193", "left trigger"},
    {"Steer", "A D, \u2190 \u2192", "left stick"},
};

// The key names of `action` ("escape", "p", ...); every name of several actions, in order and
// without repeats. Empty for an unknown action.
std::vector<std::string> keysFor(std::initializer_list<std::string_view> actions);
// How a player reads the keyboard keys of `action` ("Esc, P") and its controller buttons ("Start, B").
std::string keyboardText(std::string_view action);
std::string padText(std::string_view action);
// The rows of a keys card: the driving keys, then `actions` in order.
struct CardRow {
  std::string text, keyboard, pad;
};
std::vector<CardRow> cardRows(std::initializer_list<std::string_view> actions);

// Every row: the driving keys, then every action of kActions (what the manual page lists).
std::vector<CardRow> allRows();
// The keys as --help lists them: one line an action, then the driving keys.
std::string helpText();

}  // namespace rh::keys
