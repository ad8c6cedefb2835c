// SPDX-License-Identifier: MIT
// What the browser backend exchanges with the page around the canvas (app/web/shell.js): the tilt
// from the device's orientation, and word of the first frame shown and of the game's end.
#pragma once

namespace rh {

class Input;

// From now on the device's orientation (where it has a sensor and the page may read it) sets the
// tilt of `input`: gravity in the axes of the screen as it is turned, in g, as the desktop's
// accelerometer does.
void watchSensors(Input& input);

// Tells the page that the first frame is on screen (it measures the start and hides its loading text).
void browserFirstFrame();
// Tells the page that the game has quit (a page cannot close itself: it offers to start again).
void browserQuit();

}  // namespace rh
