// SPDX-License-Identifier: MIT
// The roadhaul program: one world, run headless with a fixed frame time or in a window.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "app/options.h"

namespace rh {

class World;

// Runs the program for parsed options; returns the process exit code.
int runGame(const Options& options, std::ostream& out, std::ostream& err);

struct WindowOptions;
// The window settings the command line asks for.
WindowOptions windowOptions(const Options& options);

// Where the game's content is: `given` (--content-dir) when set; else share/roadhaul beside the
// program's own folder (an installed game: bin/../share/roadhaul); else content/ beside it (a build
// folder inside the source tree); else the source tree it was built from.
std::string contentLocation(const std::string& given);

// A world set up as the game sets it up: content, build list, saves, device overrides.
std::unique_ptr<World> makeGameWorld(const Options& options, std::ostream& err);

}  // namespace rh
