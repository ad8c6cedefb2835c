// The windowed game: an SDL window with an OpenGL ES context, the frame loop with real frame times
// (or a fixed one for screenshots), input from the window, the scene drawn every frame.
#pragma once

#include <functional>
#include <string>

namespace rh {

class World;

struct WindowOptions {
  int width = 1280, height = 720;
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
};

// Runs the world in a window until it quits, the window closes or the options say stop. `eachFrame`
// runs after every frame, `beforeFrame` after the window's input is read and before each step.
// Returns the process exit code (2 when no window could be opened).
int runWindow(World& world, const WindowOptions& options, const std::function<void()>& eachFrame = {},
              const std::function<void()>& beforeFrame = {});

}  // namespace rh
