// SPDX-License-Identifier: MIT
// The game's keys and game-controller buttons, in one table: which keys work which button of the
// interface (the scene generators put them on the buttons as KeyShortcut components), what the
// keys card in the pause panel lists and what --help prints. Driving keys are read by the vehicle
// itself and are listed here for the card and the help only. Every key named here is a key of the
// game that a player may bind to another physical key or button (kBindable, key_bindings.h); the
// names here are the defaults.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace rh {
class World;
}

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
  std::string_view text;
  std::array<std::string_view, 4> keys;  // key names, as in Action
  std::string_view pad;
};
inline constexpr Driving kDriving[] = {
    {"Accelerate", {"w", "up"}, "right trigger"},
    {"Brake, reverse", {"s", "down"}, "left trigger"},
    {"Steer", {"a", "d", "left", "right"}, "left stick"},
};

// The game's keys a player can bind to other keys and buttons (the settings' Controls page), each
// with what it does, the keyboard's first, then the controller's.
struct Bindable {
  std::string_view key;   // a key name of kActions or kDriving
  std::string_view text;  // what the Controls page calls it
};
inline constexpr Bindable kBindable[] = {
    {"w", "Accelerate"}, {"s", "Brake, reverse"}, {"a", "Steer left"}, {"d", "Steer right"},
    {"up", "Accelerate; garage: up"}, {"down", "Brake; garage: down"}, {"left", "Steer left; garage: previous"},
    {"right", "Steer right; garage: next"}, {"space", "Handbrake"}, {"escape", "Back, pause"},
    {"enter", "OK, next, fill up"}, {"p", "Pause / resume"}, {"r", "Restart the level"}, {"m", "Home (the menu)"},
    {"n", "Next level, next line"}, {"f", "Reset the vehicle"}, {"b", "Back to the road"}, {"c", "Change the camera"},
    {"h", "Horn"}, {"q", "Left indicator"}, {"e", "Right indicator"}, {"x", "Hazard lights"},
    {"k", "This card of keys"}, {"g", "More games"}, {"v", "The garage (from the menu)"},
    {"pad_a", "Handbrake, OK, next"}, {"pad_b", "Back, pause"}, {"pad_x", "Reset, more games"},
    {"pad_y", "Restart, garage"}, {"pad_back", "Home (the menu)"}, {"pad_start", "Pause / resume"},
    {"pad_leftstick", "Horn"}, {"pad_rightstick", "Change the camera"}, {"pad_leftshoulder", "Left indicator"},
    {"pad_rightshoulder", "Right indicator"}, {"pad_up", "Card of keys; garage: up"},
    {"pad_down", "Hazard lights; garage: down"}, {"pad_left", "Fill up; garage: previous"},
    {"pad_right", "Back to road; garage: next"},
};

// How keys are named: as the game binds them by default, by their US labels (the manual page, the
// generators' scenes), or through a player's bindings and by the keyboard layout's own names
// (platform/input.h's layoutLabel: the keys card, --help).
struct Naming {
  const Input* bindings = nullptr;  // the keys a player bound; the defaults when null
  bool layout = false;              // the layout's names rather than the US ones
  const World* language = nullptr;  // each key's name in the world's language ("Leertaste")
};

// The key names of `action` ("escape", "p", ...); every name of several actions, in order and
// without repeats. Empty for an unknown action.
std::vector<std::string> keysFor(std::initializer_list<std::string_view> actions);
// How a player reads the keyboard keys of `action` ("Esc, P") and its controller buttons ("Start, B").
std::string keyboardText(std::string_view action, Naming naming = {});
std::string padText(std::string_view action, Naming naming = {});
// The same for one key: what the physical key bound to the game's key `key` is called.
std::string keyText(Key key, Naming naming = {});
// The rows of a keys card: the driving keys, then `actions` in order.
struct CardRow {
  std::string text, keyboard, pad;
};
std::vector<CardRow> cardRows(std::initializer_list<std::string_view> actions, Naming naming = {});

// Every row: the driving keys, then every action of kActions (what the manual page lists).
std::vector<CardRow> allRows(Naming naming = {});
// The row of a keys card whose first column reads `text` (a Driving's or an Action's), if any.
std::optional<CardRow> rowFor(std::string_view text, Naming naming = {});
// The keys as --help lists them: one line an action, then the driving keys.
std::string helpText(Naming naming = {});

}  // namespace rh::keys
