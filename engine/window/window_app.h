// SPDX-License-Identifier: MIT
// The windowed game: an SDL window with an OpenGL ES context, the frame loop with real frame times
// (or a fixed one for screenshots), input from the window, the scene drawn every frame. The loop
// keeps to the display's refresh rate when the swap does not wait for it, and sleeps while the
// window is minimised or hidden.
#pragma once

#include <functional>
#include <string>

namespace rh {

class World;

struct WindowOptions {
  int width = 1280, height = 720;
  bool sizeGiven = false;     // the size was asked for; else the window opens as it was last left
  bool fullscreen = false;
  std::string screenshot;  // write a PNG of the window after `after` seconds of game time, then stop
  double after = 3;
  double fixedFrameTime = 0;  // > 0: frames of this duration instead of real time (screenshots)
  // With a fixed frame time: wait for real time to catch up before each frame, so a player can
  // play (recordings); without it fixed frames run as fast as they can be drawn.
  bool paced = false;
  double seconds = 0;         // > 0: stop after this many seconds of game time
  int msaa = -1;              // samples per pixel; -1: 4 on a graphics card, none in software
  bool fps = false;           // show frames per second, frame CPU time and draw calls (also F3)
  bool overdraw = false;      // the renderer's overdraw view (no multisampling: it reads the counts back)
};

// The smallest window the layout is made for; smaller requests are raised to it.
constexpr int kMinWindowWidth = 480;
constexpr int kMinWindowHeight = 320;

// Why no window can be shown here, or empty when one can be tried: without a display (neither
// DISPLAY nor WAYLAND_DISPLAY) a window needs a video driver asked for by name (SDL_VIDEODRIVER,
// such as offscreen). `offscreenAllowed` (a screenshot, which needs no one to see the window):
// then the offscreen driver is chosen instead and the answer is empty.
std::string windowProblem(bool offscreenAllowed);

// Runs the world in a window until it quits, the window closes or the options say stop. `eachFrame`
// runs after every frame, `beforeFrame` after the window's input is read and before each step.
// Returns the process exit code (2 when no window could be opened).
int runWindow(World& world, const WindowOptions& options, const std::function<void()>& eachFrame = {},
              const std::function<void()>& beforeFrame = {});

}  // namespace rh
