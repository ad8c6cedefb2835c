// SPDX-License-Identifier: MIT
// Turns SDL events into the engine's input state: keys, mouse and touch as pointer events in window
// pixels, game controllers as driving inputs, the accelerometer as tilt.
#pragma once

union SDL_Event;

namespace rh {

class Input;

// Feeds one event into `input`. `width` and `height` are the window's size in pixels (touch
// positions arrive normalised). Returns false for a quit request.
bool feedEvent(const SDL_Event& e, Input& input, int width, int height);
// Opens the game controllers and the accelerometer SDL can see (call once after SDL_Init).
void openInputDevices();

}  // namespace rh
