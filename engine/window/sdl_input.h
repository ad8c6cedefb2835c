// SPDX-License-Identifier: MIT
// Turns SDL events into the engine's input state: keys, mouse and touch as pointer events in window
// pixels, game controllers as driving inputs, the accelerometer as tilt.
#pragma once

#include <SDL_keycode.h>

#include <string>

#include "platform/input.h"

union SDL_Event;

namespace rh {

// Feeds one event into `input`. `width` and `height` are the window's size in pixels (touch
// positions arrive normalised). Returns false for a quit request.
bool feedEvent(const SDL_Event& e, Input& input, int width, int height);
// Opens the game controllers and the accelerometer SDL can see, and names keys by the layout (call
// once after SDL_Init).
void openInputDevices();
// What the keyboard's layout prints on the key at `key`'s position, by `keycodeFor` (the system's
// key map: SDL_GetKeyFromScancode); empty for a key that prints no character, and for a
// controller's button.
std::string layoutKeyName(Key key, SDL_Keycode (*keycodeFor)(SDL_Scancode));
// From now on keys read by the layout's names (see layoutLabel): call once SDL's video is up.
void useLayoutKeyNames();
// The same without a window, for text printed before one opens (--help): SDL's video is started
// when a display is set. False, and the US names stay, where none answers.
bool openLayoutKeyNames();

}  // namespace rh
