// SPDX-License-Identifier: MIT
// One window showing a world, stepped frame by frame by its owner: a scenario script run in a window,
// which takes screenshots of what it shows. (The game's own frame loop is runWindow.)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/window/window_app.h"

namespace rh {

class World;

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

}  // namespace rh
