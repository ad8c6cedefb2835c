// The windowed game: an SDL window with an OpenGL ES context, the frame loop with real frame times
// (or a fixed one for screenshots and recordings), input from the window, the scene drawn every
// frame.
#pragma once

#include <functional>
#include <memory>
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
};

// One window showing a world, stepped frame by frame by its owner (the frame loop below, or a
// scenario script run in a window).
class WindowSession {
 public:
  WindowSession(World& world, const WindowOptions& options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Opens the window; false (with the reason in the log) when none can be opened.
  bool open();
  // Feeds the window's pending events into the world's input; false once the window was closed.
  bool pollEvents();
  // Steps the world one frame of `dt` seconds and draws it (unless `draw` is false); `afterStep`
  // runs between the two.
  void frame(double dt, const std::function<void()>& afterStep = {}, bool draw = true);
  // Draws the world as it stands and writes the picture as a PNG.
  bool screenshot(const std::string& file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Runs the world in a window until it quits, the window closes or the options say stop.
// `beforeFrame` runs after the window's input is read and before each step, `eachFrame` after each
// step. Returns the process exit code (2 when no window could be opened).
int runWindow(World& world, const WindowOptions& options, const std::function<void()>& eachFrame = {},
              const std::function<void()>& beforeFrame = {});

}  // namespace rh
